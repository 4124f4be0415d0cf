/*
 * Converts text between wide and byte form, folds and compares letter case, and formats
 * printf-style. The conversions and FormatA measure the result first and then fill a string of
 * that size, while FormatW retries with larger buffers. A failure comes back as an empty string,
 * just as empty input does.
 */
#include "platform/text.h"

#include <cwctype>

#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <vector>

namespace vexo {

std::wstring ToWide(const std::string& bytes, UINT codePage) {
    if (bytes.empty()) return {};
    // The explicit length, instead of -1, converts embedded nulls too and leaves the terminator
    // out of `n`.
    int n = ::MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()),
                                  nullptr, 0);
    if (n <= 0) return {};
    std::wstring out(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), &out[0], n);
    return out;
}

std::string ToBytes(const std::wstring& text, UINT codePage) {
    if (text.empty()) return {};
    int n = ::WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()),
                                  nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), &out[0], n,
                          nullptr, nullptr);
    return out;
}

// vswprintf gives no length for a too-small buffer, so grow until it fits.
std::wstring LowerCase(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

std::wstring UpperCase(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
    return text;
}

bool EqualNoCase(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    return true;
}

std::wstring FormatW(const wchar_t* format, ...) {
    std::vector<wchar_t> buffer(256);
    for (;;) {
        va_list args;
        va_start(args, format);
        int n = std::vswprintf(buffer.data(), buffer.size(), format, args);
        va_end(args);
        if (n >= 0 && static_cast<size_t>(n) < buffer.size())
            return std::wstring(buffer.data(), static_cast<size_t>(n));
        // Sizes run 256, 1024, 4096 and on to 16777216 characters. If the last also fails the
        // result is empty, so a format error, which looks like a short buffer, cannot loop
        // forever.
        if (buffer.size() >= (1u << 24)) return {};
        buffer.resize(buffer.size() * 4);
    }
}

std::string FormatA(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list probe;
    // Measuring consumes its list, so it gets a copy and `args` stays fresh for the real
    // formatting.
    va_copy(probe, args);
    int n = std::vsnprintf(nullptr, 0, format, probe);
    va_end(probe);
    std::string out;
    if (n > 0) {
        // One extra place for the terminator vsnprintf writes: "abc" needs 4, then is cut to 3.
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(&out[0], out.size(), format, args);
        out.resize(static_cast<size_t>(n));
    }
    va_end(args);
    return out;
}

}  // namespace vexo
