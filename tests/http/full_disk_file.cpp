#include "tests/http/full_disk_file.h"

#include "platform/handle.h"
#include "platform/text.h"

#include <vector>

namespace vexo::test {

namespace {

// Starts a Linux program. Wine returns no handle to wait on for one, so
// callers poll for its effect.
bool StartLinux(const std::wstring& command) {
    std::vector<wchar_t> line(command.begin(), command.end());
    line.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process))
        return false;
    UniqueHandle processHandle(process.hProcess);
    UniqueHandle threadHandle(process.hThread);
    return true;
}

bool Opens(const std::wstring& path) {
    return static_cast<bool>(UniqueFile(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr,
                                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                                      nullptr)));
}

// Polls (bounded) until the name opens, or no longer opens.
bool WaitUntilOpens(const std::wstring& path, bool wanted) {
    for (int i = 0; i < 200; ++i) {
        if (Opens(path) == wanted) return true;
        ::Sleep(50);
    }
    return false;
}

}  // namespace

FullDiskFile::FullDiskFile() {
    unixPath_ = FormatA("/tmp/vexo-full-%lu-%lu", ::GetCurrentProcessId(), ::GetTickCount());
    std::wstring path = L"Z:" + ToWide(unixPath_);
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    if (!StartLinux(FormatW(L"Z:\\bin\\ln -s /dev/full %hs", unixPath_.c_str()))) return;
    if (WaitUntilOpens(path, true)) path_ = path;
}

FullDiskFile::~FullDiskFile() {
    // rm removes the link itself; the device stays.
    if (StartLinux(FormatW(L"Z:\\bin\\rm -f %hs", unixPath_.c_str())) && !path_.empty())
        WaitUntilOpens(path_, false);
}

}  // namespace vexo::test
