/*
 * Splits the command line at white space and tries each word as one of two time options. Both
 * start from their defaults, and a later valid word replaces an earlier one.
 */
#include "standins/terminal/terminal_options.h"

#include "standins/terminal/terminal_protocol.h"

#include <cwchar>
#include <cwctype>
#include <string>

namespace vexo::terminal {

namespace {

bool ReadOption(const std::wstring& word, const wchar_t* name, DWORD* value) {
    size_t n = std::wcslen(name);
    if (word.size() <= n + 1 || (word[0] != L'/' && word[0] != L'-')) return false;
    // For "/linger:500" the name has 6 letters, the colon sits at index 7 and the digits start at
    // 8. Case is ignored.
    if (_wcsnicmp(word.c_str() + 1, name, n) != 0 || word[n + 1] != L':') return false;
    const wchar_t* digits = word.c_str() + n + 2;
    wchar_t* end = nullptr;
    unsigned long v = std::wcstoul(digits, &end, 10);
    // Rejects missing digits, trailing text and more than an hour, leaving the previous value in
    // place.
    if (end == digits || *end != L'\0' || v > 3600000) return false;
    *value = v;
    return true;
}

}  // namespace

TerminalOptions ParseTerminalOptions(const wchar_t* commandLine) {
    TerminalOptions options{kDefaultLingerMs, kDefaultIdleMs};
    std::wstring line = commandLine ? commandLine : L"";
    size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && std::iswspace(line[pos])) ++pos;
        size_t end = pos;
        while (end < line.size() && !std::iswspace(line[end])) ++end;
        std::wstring word = line.substr(pos, end - pos);
        if (!ReadOption(word, L"linger", &options.lingerMs))
            ReadOption(word, L"idle", &options.idleMs);
        pos = end;
    }
    return options;
}

}  // namespace vexo::terminal
