// A network engine that supports nothing: every slot answers
// kEngineUnsupported. Test doubles derive from it and override the few
// operations they play.
#pragma once

#include "controller/engine_interfaces.h"

namespace vexo::test {

// Each slot returns the code and does nothing else, so no argument is looked at: a null pointer or
// an unknown task name gets the same answer. The override keyword turns a changed signature in
// INetEngine into a compile error here instead of a silent new method.
class UnsupportedNetEngine : public INetEngine {
public:
    // The number in a Reserved name is the slot's position, counted from zero over the whole list:
    // TaskOpening stands between Reserved1 and Reserved3 and so is slot 2. The order of these
    // overrides does not set the call table; the base declaration does.
    int Reserved0() override { return kEngineUnsupported; }
    int Reserved1() override { return kEngineUnsupported; }
    int TaskOpening(const char*) override { return kEngineUnsupported; }
    int Reserved3() override { return kEngineUnsupported; }
    int Reserved4() override { return kEngineUnsupported; }
    int SetTaskPaused(const char*, int) override { return kEngineUnsupported; }
    int Reserved6() override { return kEngineUnsupported; }
    int Reserved7() override { return kEngineUnsupported; }
    // The out structure is left as the caller passed it, so the return code has to be checked
    // before reading it. The same holds for GetEngineFlags, GetPieceMap and GetTaskInfo.
    int QueryCloudStatus(CloudStatus*) override { return kEngineUnsupported; }
    int Start() override { return kEngineUnsupported; }
    // The writable char buffer stays untouched, as it does in AddLiveTask.
    int AddTask(const char*, char*, const char*, int) override { return kEngineUnsupported; }
    int Reserved11() override { return kEngineUnsupported; }
    int Reserved12() override { return kEngineUnsupported; }
    int Reserved13() override { return kEngineUnsupported; }
    int GetEngineFlags(EngineFlags*) override { return kEngineUnsupported; }
    int Reserved15() override { return kEngineUnsupported; }
    int Reserved16() override { return kEngineUnsupported; }
    int Reserved17() override { return kEngineUnsupported; }
    int StopTask(const char*, int) override { return kEngineUnsupported; }
    int SetPlayingTask(const char*, int) override { return kEngineUnsupported; }
    int Reserved20() override { return kEngineUnsupported; }
    int Reserved21() override { return kEngineUnsupported; }
    int Reserved22() override { return kEngineUnsupported; }
    int Reserved23() override { return kEngineUnsupported; }
    int Reserved24() override { return kEngineUnsupported; }
    int GetPieceMap(const char*, unsigned char*, int*) override { return kEngineUnsupported; }
    int Reserved26() override { return kEngineUnsupported; }
    int GetTaskInfo(const char*, TaskInfo*) override { return kEngineUnsupported; }
    int Reserved28() override { return kEngineUnsupported; }
    int Reserved29() override { return kEngineUnsupported; }
    int AddTorrentTask(const wchar_t*, TorrentTaskResult*, int*) override { return kEngineUnsupported; }
    int Reserved31() override { return kEngineUnsupported; }
    int Reserved32() override { return kEngineUnsupported; }
    int Reserved33() override { return kEngineUnsupported; }
    int Reserved34() override { return kEngineUnsupported; }
    int Reserved35() override { return kEngineUnsupported; }
    int BufferAdQuery(int, const char*, int*, wchar_t*) override { return kEngineUnsupported; }
    int Reserved37() override { return kEngineUnsupported; }
    int Reserved38() override { return kEngineUnsupported; }
    int AddLiveTask(const char*, char*, int) override { return kEngineUnsupported; }
    int Reserved40() override { return kEngineUnsupported; }
    int DeleteTask(const char*) override { return kEngineUnsupported; }
    int Reserved42() override { return kEngineUnsupported; }
    int ReportPlayRate(const char*, int) override { return kEngineUnsupported; }

protected:
    // Being protected, it keeps outside code from deleting a double through a pointer to this
    // class and from declaring a bare UnsupportedNetEngine as a local. Derived doubles can still
    // be created and destroyed as their own type.
    ~UnsupportedNetEngine() = default;
};

}  // namespace vexo::test
