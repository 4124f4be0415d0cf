// File helpers for laying out folders in tests: a whole folder copied, a
// chain of folders created, text written as UTF-16LE with a byte-order mark.
#pragma once

#include <string>

namespace vexo::test {

// Creates `folder` and every missing folder above it; true when it exists afterwards.
bool MakeFolders(const std::wstring& folder);
// Copies every file and folder under `from` into `to` (created when missing).
bool CopyFolder(const std::wstring& from, const std::wstring& to);
// UTF-8 text written as UTF-16LE after the bytes FF FE, the form the
// installer writes VexoNet.ini in, which GetPrivateProfileStringW reads.
bool WriteUtf16File(const std::wstring& path, const std::string& utf8);

}  // namespace vexo::test
