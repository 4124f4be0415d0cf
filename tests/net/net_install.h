// An install folder of one test: a copy of VexoNet.dll with the VexoNet.ini
// the test writes, loaded as the player loads it (LoadLibraryW from that
// folder, the exports by name, the engine used only through its slots).
#pragma once

#include "controller/engine_interfaces.h"
#include "platform/handle.h"
#include "standins/common/net_task_file.h"
#include "tests/support/temp_dir.h"

#include <string>

namespace vexo::test {

class NetInstall {
public:
    NetInstall();
    NetInstall(const NetInstall&) = delete;
    NetInstall& operator=(const NetInstall&) = delete;
    ~NetInstall();

    // VexoNet.ini from UTF-8 text, written as UTF-16LE with a byte-order
    // mark (the form the installer writes).
    bool WriteIni(const std::string& text);
    // Loads the library and makes the engine; the engine is not started.
    bool Load();
    // _ClearVexoNet and FreeLibrary.
    void Unload();

    INetEngine* engine() const { return engine_; }
    VexoNetTaskFilePathFn taskFilePath() const { return taskFilePath_; }
    const std::wstring& folder() const { return dir_.path(); }
    std::wstring Downloads() const { return dir_.File(L"Downloads"); }
    // The file path the engine reports for a task; empty for none.
    std::wstring TaskFile(const std::string& hash) const;

private:
    TempDir dir_;
    UniqueModule module_;
    ClearVexoNetFn clear_ = nullptr;
    VexoNetTaskFilePathFn taskFilePath_ = nullptr;
    INetEngine* engine_ = nullptr;
    int handle_ = 0;
};

// "[seeds]" lines for these base addresses.
std::string SeedsSection(const std::wstring& first, const std::wstring& second = L"");

}  // namespace vexo::test
