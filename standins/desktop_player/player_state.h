// What the desktop player stand-in remembers between commands: its private
// list, the acceleration switch, the plug-in windows it knows and the
// answers it gives.
#pragma once

#include <windows.h>

#include <set>
#include <string>
#include <vector>

namespace vexo::desktop {

// Answers that are settings rather than state; each has a name for the
// command line and the control channel.
enum class Reply {
    Snapshot,        // 0x200 without data: 1 lets the plug-in take a snapshot
    HandOffPrepare,  // 0x200 with a hand-off record
    HandOff,         // 0 with a hand-off record: 1 = playback taken over
    PlayQuery,       // the timer query: 1 makes the plug-in show the speed-mode note
    Records,         // play information, cloud, text, snapshot and tag records
    Count,
};

const char* ReplyName(Reply reply);
// False when `name` is no reply name.
bool ReplyByName(const std::string& name, Reply* reply);

class PlayerState {
public:
    PlayerState();

    int reply(Reply which) const { return replies_[static_cast<int>(which)]; }
    void SetReply(Reply which, int value) { replies_[static_cast<int>(which)] = value; }

    bool IsPrivate(const std::string& taskHash) const { return private_.count(taskHash) != 0; }
    void AddPrivate(const std::string& taskHash) { private_.insert(taskHash); }

    bool acceleration() const { return acceleration_; }
    void SetAcceleration(bool on) { acceleration_ = on; }

    // Plug-in host windows, learnt from their notices; kept in arrival order.
    void AddHost(HWND host);
    void RemoveHost(HWND host);
    // Posts `message` to every known host that still exists (forgetting the
    // others); returns the hosts it was posted to.
    std::vector<HWND> PostToHosts(UINT message, WPARAM wParam, LPARAM lParam);

private:
    int replies_[static_cast<int>(Reply::Count)];
    std::set<std::string> private_;
    bool acceleration_ = false;
    std::vector<HWND> hosts_;
};

}  // namespace vexo::desktop
