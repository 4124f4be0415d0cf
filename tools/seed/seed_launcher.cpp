/*
 * Runs the seed server as a child process and talks to it over loopback HTTP. Start makes a
 * temporary folder, passes its file paths on the command line, polls the port file there, then
 * opens the lifeline connection and keeps it. Stop asks for an orderly end over HTTP and, where
 * there is a process handle, terminates a process that stays. Both finish through Cleanup, which
 * saves the output before deleting the folder, so Output answers before and after the end.
 */
#include "tools/seed/seed_launcher.h"

#include "platform/text.h"

#include <cstdlib>
#include <cwchar>

namespace vexo::seed {

namespace {
const wchar_t kPortFile[] = L"port.txt";
const wchar_t kOutputFile[] = L"output.txt";

// One argument in the quoting CommandLineToArgvW (and Wine, for Unix
// programs) reads back as the same text.
std::wstring Quote(const std::wstring& arg) {
    std::wstring out = L"\"";
    // Backslashes are held back until the next character is known, since they are special only
    // before a quote. For a\"b the one backslash becomes 1 * 2 + 1 = 3, followed by the quote; in
    // a\b it stays single.
    size_t slashes = 0;
    for (wchar_t ch : arg) {
        if (ch == L'\\') {
            ++slashes;
            continue;
        }
        out.append(ch == L'"' ? slashes * 2 + 1 : slashes, L'\\');
        slashes = 0;
        out += ch;
    }
    out.append(slashes * 2, L'\\');
    return out + L"\"";
}

std::string ReadSmallFile(const std::wstring& path) {
    // Full sharing lets the server write, rename or delete the file while it is read here. A file
    // that cannot be opened reads as empty, like one with nothing in it yet.
    UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return {};
    std::string out;
    char buffer[4096];
    DWORD got = 0;
    // The size is tested before each read, so the result can pass 1 MiB by less than one buffer.
    while (out.size() < (1u << 20) && ::ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) &&
           got > 0)
        out.append(buffer, got);
    return out;
}

bool MakeFolder(std::wstring* out) {
    wchar_t base[MAX_PATH];
    if (!::GetTempPathW(MAX_PATH, base)) return false;
    static LONG counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The temporary path already ends in a backslash. The process id separates running
        // processes and the counter separates servers within one; a folder left behind under the
        // same name just costs another attempt.
        std::wstring name = FormatW(L"%lsvexo-seed-%lu-%ld", base, ::GetCurrentProcessId(),
                                    ::InterlockedIncrement(&counter));
        if (::CreateDirectoryW(name.c_str(), nullptr)) {
            *out = name;
            return true;
        }
        if (::GetLastError() != ERROR_ALREADY_EXISTS) return false;
    }
    return false;
}

bool SendAll(SOCKET s, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // A send may take only part of the bytes, so the loop continues from where the last one
        // stopped.
        int n = ::send(s, bytes.data() + done, static_cast<int>(bytes.size() - done), 0);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Reads until the peer closes, the time-out passes or `until` shows up.
std::string ReceiveUntil(SOCKET s, const std::string& until) {
    std::string got;
    char buffer[1024];
    for (;;) {
        // The whole text is searched, not just the last piece, because the marker may be split
        // between two receives. An empty marker means reading until the peer closes or a receive
        // fails.
        if (!until.empty() && got.find(until) != std::string::npos) break;
        int n = ::recv(s, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        got.append(buffer, static_cast<size_t>(n));
    }
    return got;
}
}  // namespace

UniqueSocket ConnectLoopback(unsigned short port, DWORD timeoutMs) {
    UniqueSocket s(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    if (!s) return s;
    DWORD t = timeoutMs;
    ::setsockopt(s.get(), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&t), sizeof t);
    ::setsockopt(s.get(), SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&t), sizeof t);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = ::htons(port);
    to.sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
    if (::connect(s.get(), reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) s.reset();
    return s;
}

std::wstring UnixPath(const std::wstring& path) {
    if (path.empty() || path[0] == L'/') return path;
    using ToUnix = char*(__cdecl*)(const wchar_t*);
    // Only Wine exports this function, so it is looked up at run time. The string it returns comes
    // from the process heap and must be freed there.
    auto toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix) return path;  // not under Wine
    char* unix = toUnix(path.c_str());
    if (!unix) return path;
    std::wstring out = ToWide(unix, CP_UTF8);
    ::HeapFree(::GetProcessHeap(), 0, unix);
    return out;
}

std::wstring DefaultSeedScript() {
    wchar_t data[MAX_PATH * 2];
    DWORD n = ::GetEnvironmentVariableW(L"VEXO_TEST_DATA", data, MAX_PATH * 2);
    // The call returns 0 for an unset variable and the needed size when the buffer is too small;
    // both fall through to the built-in path.
    if (n > 0 && n < MAX_PATH * 2) {
        // <root>/tests/data -> <root>/tools/seed/seed_server.py
        std::wstring root = UnixPath(data);
        while (!root.empty() && root.back() == L'/') root.pop_back();
        // Each round drops one component: /src/tests/data becomes /src/tests, then /src. A path
        // with too few slashes becomes empty and leaves the choice to the built-in path.
        for (int up = 0; up < 2; ++up) {
            size_t slash = root.find_last_of(L'/');
            root = slash == std::wstring::npos ? std::wstring() : root.substr(0, slash);
        }
        if (!root.empty()) return root + L"/tools/seed/seed_server.py";
    }
    return ToWide(VEXO_SEED_SCRIPT, CP_UTF8);
}

SeedServer::SeedServer() = default;

SeedServer::~SeedServer() { Stop(); }

std::wstring SeedServer::BaseUrl() const { return FormatW(L"http://127.0.0.1:%u", port_); }

std::string SeedServer::Output() const {
    return folder_.empty() ? finalOutput_ : ReadSmallFile(folder_ + L"\\" + kOutputFile);
}

bool SeedServer::Start(const SeedOptions& o, std::wstring* error) {
    // A second Start first ends the server of the previous one, so the members describe one server
    // at a time.
    Stop();
    if (!winsock_.ok()) {
        *error = L"Winsock did not start";
        return false;
    }
    if (!MakeFolder(&folder_)) {
        *error = L"cannot make a folder for the seed server";
        return false;
    }
    const std::wstring portFile = folder_ + L"\\" + kPortFile;
    // The server writes its output to a file of its own: a Unix program
    // started under Wine would otherwise write into (and hold open) the
    // output pipes of whoever started this process.
    std::wstring line = Quote(o.python) + L" " +
                        Quote(UnixPath(o.script.empty() ? DefaultSeedScript() : o.script)) +
                        L" --port 0 --port-file " + Quote(UnixPath(portFile)) + L" --log-file " +
                        Quote(UnixPath(folder_ + L"\\" + kOutputFile));
    for (const std::wstring& f : o.files) line += L" --file " + Quote(UnixPath(f));
    for (const std::wstring& d : o.dirs) line += L" --dir " + Quote(UnixPath(d));
    if (o.rate) line += FormatW(L" --rate %u", o.rate);
    if (o.totalRate) line += FormatW(L" --total-rate %u", o.totalRate);
    if (o.lifetimeSeconds) line += FormatW(L" --lifetime %u", o.lifetimeSeconds);
    for (const std::wstring& a : o.extraArgs) line += L" " + Quote(a);

    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
    // constant.
    if (!::CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                          nullptr, &si, &pi)) {
        *error = FormatW(L"cannot start %ls (error %lu)", o.python.c_str(), ::GetLastError());
        Cleanup();
        return false;
    }
    // Wine starts a Unix program without a process handle; a Windows Python
    // comes with one, and a job ends it with this process.
    process_.reset(pi.hProcess);
    UniqueHandle thread(pi.hThread);
    if (process_) {
        job_.reset(::CreateJobObjectW(nullptr, nullptr));
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limit{};
        // Closing the last handle to the job kills the process in it, which also covers this
        // program ending without a call to Stop.
        limit.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (job_) {
            ::SetInformationJobObject(job_.get(), JobObjectExtendedLimitInformation, &limit,
                                      sizeof limit);
            ::AssignProcessToJobObject(job_.get(), process_.get());
        }
    }

    DWORD started = ::GetTickCount();
    unsigned long port = 0;
    for (;;) {
        std::string text = ReadSmallFile(portFile);
        // Only text ending in a line break counts, so a half-written number is never taken for the
        // port.
        if (!text.empty() && text.back() == '\n') {
            port = std::strtoul(text.c_str(), nullptr, 10);
            break;
        }
        bool ended = process_ && ::WaitForSingleObject(process_.get(), 0) == WAIT_OBJECT_0;
        // The unsigned difference stays right when the tick count wraps to 0. Without a process
        // handle an early exit goes unnoticed, and the time-out alone ends the wait.
        if (ended || ::GetTickCount() - started > o.startTimeoutMs) break;
        ::Sleep(20);
    }
    if (port == 0 || port > 65535) {
        *error = L"the seed server did not start: " + ToWide(Output(), CP_UTF8);
        Cleanup();
        return false;
    }
    // The port is stored before the lifeline is tried, so that Stop can still send the quit
    // request if that step fails.
    port_ = static_cast<unsigned short>(port);

    lifeline_ = ConnectLoopback(port_, 10000);
    if (!lifeline_ ||
        !SendAll(lifeline_.get(), "GET /lifeline HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n") ||
        ReceiveUntil(lifeline_.get(), "alive\n").find("alive\n") == std::string::npos) {
        *error = L"the seed server does not answer on its lifeline";
        Stop();
        return false;
    }
    return true;
}

void SeedServer::Stop() {
    if (port_ != 0) {
        UniqueSocket s = ConnectLoopback(port_, 5000);
        if (s && SendAll(s.get(), "POST /quit HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n"
                                  "Connection: close\r\n\r\n"))
            ReceiveUntil(s.get(), "");
        // The server closes the lifeline as the last thing it does.
        if (lifeline_) ReceiveUntil(lifeline_.get(), "");
    }
    // A process that has not ended 5 seconds after the request is terminated; without a handle
    // this step is skipped.
    if (process_ && ::WaitForSingleObject(process_.get(), 5000) != WAIT_OBJECT_0)
        ::TerminateProcess(process_.get(), 1);
    Cleanup();
}

void SeedServer::Cleanup() {
    // The output must be read before its file is deleted below. Clearing folder_ at the end makes
    // Output switch to this copy.
    if (!folder_.empty()) finalOutput_ = ReadSmallFile(folder_ + L"\\" + kOutputFile);
    lifeline_.reset();
    // Closing the job ends a process still in it, as after a failed start.
    job_.reset();
    process_.reset();
    port_ = 0;
    if (!folder_.empty()) {
        for (const wchar_t* name : {kPortFile, kOutputFile, L"port.txt.tmp"})
            ::DeleteFileW((folder_ + L"\\" + name).c_str());
        ::RemoveDirectoryW(folder_.c_str());
        folder_.clear();
    }
}

}  // namespace vexo::seed
