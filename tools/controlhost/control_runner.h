// Runs control-host commands against the control, as a page's script
// would: every access goes through the control's IDispatch (names resolved
// with GetIDsOfNames unless a DISPID is given) and prints one line with its
// result and HRESULT. The run stops at the first failed expectation,
// time-out or picture that could not be saved.
#pragma once

#include "tools/controlhost/control_commands.h"
#include "tools/controlhost/control_instance.h"
#include "tools/controlhost/line_sink.h"
#include "tools/pagehost/event_recorder.h"

#include <windows.h>

#include <vector>

namespace vexo::controlhost {

class ControlRunner {
public:
    // `frame` is the page window a screenshot shows.
    ControlRunner(ControlInstance& control, pagehost::EventRecorder& events, HWND frame, LineSink say)
        : control_(control), events_(events), frame_(frame), say_(std::move(say)) {}

    // True when every command ran and every expectation held; otherwise
    // failedLine() says where the run stopped.
    bool Run(const std::vector<ControlCommand>& commands);
    int failedLine() const { return failedLine_; }

private:
    bool Step(const ControlCommand& command);
    bool Access(const ControlCommand& command);
    bool Expect(const ControlCommand& command);
    bool WaitEvent(const ControlCommand& command);
    bool Screenshot(const ControlCommand& command);
    void Say(const std::string& line) {
        if (say_) say_(line);
    }

    ControlInstance& control_;
    pagehost::EventRecorder& events_;
    HWND frame_;
    LineSink say_;
    int failedLine_ = 0;
};

}  // namespace vexo::controlhost
