// What a part of the registry holds, as a value that tests compare: every
// key below the named roots with its values. Key and value names are kept
// in lower case (the registry ignores their case), data as written.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace vexo::test {

// Value name ("" for the default value) to its data: the text of a string,
// otherwise "type <n>: <hex bytes>".
using KeyValues = std::map<std::wstring, std::wstring>;
// Full key path ("HKCR\clsid\{...}") to its values.
using RegistryTree = std::map<std::wstring, KeyValues>;

struct SnapshotRoot {
    HKEY root;
    std::wstring path;
};

// Adds the keys at and below each root (nothing for a root that is missing).
RegistryTree Snapshot(const std::vector<SnapshotRoot>& roots);

// For building expected trees: a key without values, or one value of a key
// (adding the key when it is new).
void AddKey(RegistryTree* tree, const std::wstring& path);
void AddValue(RegistryTree* tree, const std::wstring& path, const std::wstring& name, const std::wstring& data);

// One line per difference ("missing", "unexpected", "differs"); empty when equal.
std::string Differences(const RegistryTree& expected, const RegistryTree& actual);

// "HKCR", "HKLM", "HKCU" for a predefined key.
std::wstring RootName(HKEY root);

// Deletes root\path with everything below it; true when it is gone.
bool DeleteTree(HKEY root, const std::wstring& path);
// Creates root\path with its missing parents; true when it exists.
bool CreateKey(HKEY root, const std::wstring& path);
bool SetString(HKEY root, const std::wstring& path, const wchar_t* name, const std::wstring& text);
bool KeyExists(HKEY root, const std::wstring& path);

}  // namespace vexo::test
