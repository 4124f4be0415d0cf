// Reads the version resource of an executable: named version strings and the
// fixed file version as text.
#pragma once

#include <string>

namespace vexo {

// The version string `name` ("ProductVersion", "FileVersion", ...) in the
// first language and code page the file lists under its translations; empty
// when the file has no version resource or no such string.
std::wstring GetVersionString(const std::wstring& file, const std::wstring& name);

// "a.b.c.d" of the fixed file version; empty without a version resource.
std::wstring GetFileVersionText(const std::wstring& file);

}  // namespace vexo
