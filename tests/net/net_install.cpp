/*
 * Gives a test its own copy of the engine library in a temporary folder and manages the engine
 * made from it. The constructor copies the module, Load opens that copy, finds the three exports
 * and creates the engine, and Unload takes it down in reverse. The handle from Load is what Unload
 * passes back, and the destructor calls Unload too, so a test may do so earlier.
 */
#include "tests/net/net_install.h"

#include "platform/text.h"
#include "tests/net/module_paths.h"

namespace vexo::test {

NetInstall::NetInstall() {
    ::CopyFileW(BesideTestProgram(kNetEngineModule).c_str(), dir_.File(kNetEngineModule).c_str(),
                FALSE);
}

NetInstall::~NetInstall() { Unload(); }

bool NetInstall::WriteIni(const std::string& text) {
    std::wstring wide = L"\xFEFF" + ToWide(text, CP_UTF8);
    // Takes the wide characters as they lie in memory, low byte first: "A" is written as FF FE 41
    // 00.
    std::string bytes(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(wchar_t));
    return WriteFileBytes(dir_.File(L"VexoNet.ini"), bytes);
}

bool NetInstall::Load() {
    module_.reset(::LoadLibraryExW(dir_.File(kNetEngineModule).c_str(), nullptr,
                                   LOAD_WITH_ALTERED_SEARCH_PATH));
    if (!module_) return false;
    auto init = reinterpret_cast<InitVexoNetFn>(
        reinterpret_cast<void*>(::GetProcAddress(module_.get(), kExportInitVexoNet)));
    clear_ = reinterpret_cast<ClearVexoNetFn>(
        reinterpret_cast<void*>(::GetProcAddress(module_.get(), kExportClearVexoNet)));
    taskFilePath_ = reinterpret_cast<VexoNetTaskFilePathFn>(
        reinterpret_cast<void*>(::GetProcAddress(module_.get(), VEXO_NET_TASK_FILE_PATH_EXPORT)));
    if (!init || !clear_ || !taskFilePath_) return false;
    handle_ = init(&engine_);
    return engine_ != nullptr && handle_ != 0;
}

void NetInstall::Unload() {
    // Runs before the module is released because clear_ points into it; zeroing the handle makes a
    // second Unload skip this call.
    if (clear_ && handle_) clear_(handle_, 0);
    handle_ = 0;
    engine_ = nullptr;
    module_.reset();
}

std::wstring NetInstall::TaskFile(const std::string& hash) const {
    wchar_t path[MAX_PATH * 2] = {};
    if (!taskFilePath_ || taskFilePath_(hash.c_str(), path, MAX_PATH * 2) != 0) return {};
    return path;
}

std::string SeedsSection(const std::wstring& first, const std::wstring& second) {
    std::string text = "[seeds]\r\nseed1=" + ToBytes(first, CP_UTF8) + "\r\n";
    if (!second.empty()) text += "seed2=" + ToBytes(second, CP_UTF8) + "\r\n";
    return text;
}

}  // namespace vexo::test
