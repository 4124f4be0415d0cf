// Conversions between wide text and byte text in a given code page, and
// printf-style formatting of wide text (write %ls for wide arguments), and
// letter case.
#pragma once

#include <windows.h>

#include <string>

namespace vexo {

std::wstring ToWide(const std::string& bytes, UINT codePage = CP_ACP);
std::string ToBytes(const std::wstring& text, UINT codePage = CP_ACP);

// Letter case, character by character (links, names and tags compared
// without regard to case).
std::wstring LowerCase(std::wstring text);
std::wstring UpperCase(std::wstring text);
bool EqualNoCase(const std::wstring& a, const std::wstring& b);

std::wstring FormatW(const wchar_t* format, ...);
std::string FormatA(const char* format, ...);

}  // namespace vexo
