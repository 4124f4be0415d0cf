/*
 * Reads the settings from VexoNet.ini in a given folder into a NetConfig. LoadNetConfig goes
 * through the sections using three helpers: trimmed text, a number with a range, and all values of
 * a section. A missing file or a bad entry is no error: each setting then keeps a default, and the
 * seed list or ad text stays empty. ModuleFolder finds the folder of a loaded module.
 */
#include "standins/net/net_config.h"

#include "platform/text.h"

#include <algorithm>
#include <vector>

namespace vexo::net {

namespace {

std::wstring ReadText(const std::wstring& file, const wchar_t* section, const wchar_t* key) {
    std::vector<wchar_t> buffer(4096);
    DWORD n = ::GetPrivateProfileStringW(section, key, L"", buffer.data(),
                                         static_cast<DWORD>(buffer.size()), file.c_str());
    // The returned count leaves out the terminator, so it is the exact length of the value.
    std::wstring value(buffer.data(), n);
    size_t a = value.find_first_not_of(L" \t");
    size_t b = value.find_last_not_of(L" \t");
    return a == std::wstring::npos ? std::wstring() : value.substr(a, b - a + 1);
}

// A number in [low, high], or `fallback` when absent or out of range.
long ReadNumber(const std::wstring& file, const wchar_t* section, const wchar_t* key, long fallback,
                long low, long high) {
    std::wstring text = ReadText(file, section, key);
    if (text.empty()) return fallback;
    wchar_t* end = nullptr;
    long v = std::wcstol(text.c_str(), &end, 10);
    // The whole text must be a number, so "10s" gives the fallback. Values out of range are not
    // clamped: 64 with a limit of 32 also gives the fallback. Overflow ends here too, because
    // wcstol then returns the extreme long, which lies outside the ranges used below.
    if (*end != L'\0' || v < low || v > high) return fallback;
    return v;
}

// Every value of the section, in file order (the key names do not matter).
std::vector<std::wstring> SectionValues(const std::wstring& file, const wchar_t* section) {
    std::vector<wchar_t> buffer(32768);
    DWORD n = ::GetPrivateProfileSectionW(section, buffer.data(), static_cast<DWORD>(buffer.size()),
                                          file.c_str());
    std::vector<std::wstring> values;
    // The section arrives as strings laid end to end, each with its own terminator, and an empty
    // string closes the list.
    for (const wchar_t* p = buffer.data(); p < buffer.data() + n && *p; p += wcslen(p) + 1) {
        std::wstring line = p;
        size_t eq = line.find(L'=');
        if (eq == std::wstring::npos || line[0] == L';') continue;
        std::wstring value = line.substr(eq + 1);
        size_t a = value.find_first_not_of(L" \t");
        size_t b = value.find_last_not_of(L" \t");
        if (a != std::wstring::npos) values.push_back(value.substr(a, b - a + 1));
    }
    return values;
}

}  // namespace

std::wstring ModuleFolder(HMODULE module) {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        DWORD n = ::GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        // A truncated path returns a count equal to the buffer size, so only a smaller count
        // proves that the path is complete.
        if (n < path.size()) {
            std::wstring full(path.data(), n);
            size_t slash = full.find_last_of(L"\\/");
            return slash == std::wstring::npos ? std::wstring() : full.substr(0, slash);
        }
        // Doubling from 260 gives 33280 as the last size tried, above the longest path Windows
        // supports.
        if (path.size() >= 32768) return {};
        path.resize(path.size() * 2);
    }
}

NetConfig LoadNetConfig(const std::wstring& folder) {
    NetConfig config;
    std::wstring file = folder + L"\\VexoNet.ini";
    for (const std::wstring& seed : SectionValues(file, L"seeds")) {
        std::string base = ToBytes(seed);
        while (!base.empty() && base.back() == '/') base.pop_back();
        // Seeds are stored without trailing slashes; an entry made only of slashes ends up empty
        // and is dropped.
        if (!base.empty()) config.seeds.push_back(base);
    }
    config.downloadsFolder = ReadText(file, L"downloads", L"path");
    if (config.downloadsFolder.empty()) config.downloadsFolder = folder + L"\\Downloads";
    while (config.downloadsFolder.size() > 3 &&
           (config.downloadsFolder.back() == L'\\' || config.downloadsFolder.back() == L'/'))
        config.downloadsFolder.pop_back();

    // The struct's own defaults serve as fallbacks here, while the timeouts below state theirs in
    // the call.
    config.connections = ReadNumber(file, L"net", L"connections", config.connections, 1, 32);
    config.perSeed = ReadNumber(file, L"net", L"per_seed", config.perSeed, 1, 32);
    config.idleTimeoutMs = ReadNumber(file, L"net", L"timeout_ms", 10000, 100, 600000);
    config.requestTimeoutMs = ReadNumber(file, L"net", L"request_ms", 60000, 100, 3600000);
    config.terminalWaitMs = ReadNumber(file, L"terminal", L"wait_ms", 10000, 0, 600000);
    config.bufferAd = ReadText(file, L"ads", L"buffer");
    config.pauseAd = ReadText(file, L"ads", L"pause");
    config.textAd = ReadText(file, L"ads", L"text");
    // Only 1 turns a switch on; 0, a word like "yes" or a missing key leaves it off.
    config.announceOpening = ReadNumber(file, L"engine", L"announce_opening", 0, 0, 1) == 1;
    config.cloudOffered = ReadNumber(file, L"engine", L"cloud", 0, 0, 1) == 1;
    // The range starts at 0, so the cast to unsigned cannot wrap; the upper limit is 104857600.
    config.liveRate =
        static_cast<unsigned int>(ReadNumber(file, L"live", L"rate", 65536, 0, 100 << 20));
    return config;
}

}  // namespace vexo::net
