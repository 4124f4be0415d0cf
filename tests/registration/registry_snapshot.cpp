/*
 * Turns parts of the registry into a tree in memory, with lower-cased key paths that each hold
 * their values as text, and reports how two such trees differ. Snapshot opens the roots and Walk
 * descends through them, while AddKey and AddValue build expected trees by hand. Both sides fold
 * names in the same way, so lookups match as the registry's own do, but data keeps its case. The
 * other functions change or probe real keys and tell success by a bool.
 */
#include "tests/registration/registry_snapshot.h"

#include "platform/handle.h"

#include <cwctype>
#include <sstream>

namespace vexo::test {
namespace {

std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

// Strings are shown as they are and other types as their number and bytes, so a REG_DWORD of 1
// becomes "type 4: 01 00 00 00". A value of the wrong type therefore does not pass for the
// expected string.
std::wstring DataText(DWORD type, const std::vector<BYTE>& data) {
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), data.size() / sizeof(wchar_t));
        // The stored terminating null is part of what was written; show its absence.
        if (!text.empty() && text.back() == L'\0') {
            text.pop_back();
        } else {
            text += L"<no terminating null>";
        }
        return text;
    }
    std::wstring text = L"type " + std::to_wstring(type) + L":";
    const wchar_t* digits = L"0123456789abcdef";
    for (BYTE b : data) {
        text += L' ';
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

void Walk(HKEY key, const std::wstring& path, RegistryTree* tree) {
    // Makes the entry before any value is read, so a key without values still appears in the tree.
    KeyValues& values = (*tree)[path];
    std::wstring name(16384, L'\0');  // the longest value name
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = static_cast<DWORD>(name.size());
        DWORD type = 0;
        DWORD size = 0;
        // This first call passes no data buffer and only learns the size and type. The loop ends
        // at the first index that yields no value.
        if (::RegEnumValueW(key, i, name.data(), &nameLength, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) break;
        std::vector<BYTE> data(size);
        // The length is both input and output. The first call replaced it with the name's own
        // length, which leaves no room for the terminating null, so it has to be reset.
        nameLength = static_cast<DWORD>(name.size());
        ::RegEnumValueW(key, i, name.data(), &nameLength, nullptr, &type, data.data(), &size);
        data.resize(size);
        values[Lower(name.substr(0, nameLength))] = DataText(type, data);
    }
    std::vector<std::wstring> children;
    for (DWORD i = 0;; ++i) {
        // A key name has at most 255 characters, plus the terminating null.
        wchar_t name[256];
        DWORD nameLength = 256;
        if (::RegEnumKeyExW(key, i, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        children.emplace_back(name);
    }
    for (const std::wstring& child : children) {
        UniqueRegKey sub;
        if (::RegOpenKeyExW(key, child.c_str(), 0, KEY_READ, sub.put()) == ERROR_SUCCESS) {
            Walk(sub.get(), path + L"\\" + Lower(child), tree);
        }
    }
}

std::string Narrow(const std::wstring& text) {
    std::string out;
    // Used for the report alone. Trees are compared as wide text, so two values that differ only
    // outside ASCII are still found, though they may print alike.
    for (wchar_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

}  // namespace

std::wstring RootName(HKEY root) {
    if (root == HKEY_CLASSES_ROOT) return L"HKCR";
    if (root == HKEY_LOCAL_MACHINE) return L"HKLM";
    if (root == HKEY_CURRENT_USER) return L"HKCU";
    return L"HK?";
}

RegistryTree Snapshot(const std::vector<SnapshotRoot>& roots) {
    RegistryTree tree;
    for (const SnapshotRoot& r : roots) {
        UniqueRegKey key;
        // A root that cannot be opened adds nothing, so a key created later shows up as unexpected
        // and one deleted later as missing.
        if (::RegOpenKeyExW(r.root, r.path.c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS) continue;
        Walk(key.get(), Lower(RootName(r.root) + L"\\" + r.path), &tree);
    }
    return tree;
}

// The lookup alone creates the entry, and a key already in the tree keeps its values.
void AddKey(RegistryTree* tree, const std::wstring& path) { (*tree)[Lower(path)]; }

void AddValue(RegistryTree* tree, const std::wstring& path, const std::wstring& name, const std::wstring& data) {
    (*tree)[Lower(path)][Lower(name)] = data;
}

// Returns an empty string for equal trees and otherwise one line per difference. The first loop
// finds what is missing, changed or extra within expected keys, and the second finds keys that
// were not expected.
std::string Differences(const RegistryTree& expected, const RegistryTree& actual) {
    std::ostringstream out;
    for (const auto& [path, values] : expected) {
        auto found = actual.find(path);
        if (found == actual.end()) {
            out << "missing key " << Narrow(path) << "\n";
            // Without the key, each of its values would be reported too, so one line stands for
            // them all.
            continue;
        }
        for (const auto& [name, data] : values) {
            auto value = found->second.find(name);
            if (value == found->second.end()) {
                out << "missing value " << Narrow(path) << " [" << Narrow(name) << "]\n";
            } else if (value->second != data) {
                out << "value " << Narrow(path) << " [" << Narrow(name) << "] is \"" << Narrow(value->second)
                    << "\", expected \"" << Narrow(data) << "\"\n";
            }
        }
        for (const auto& [name, data] : found->second) {
            if (!values.count(name)) {
                out << "unexpected value " << Narrow(path) << " [" << Narrow(name) << "] = \"" << Narrow(data)
                    << "\"\n";
            }
        }
    }
    for (const auto& [path, values] : actual) {
        if (!expected.count(path)) out << "unexpected key " << Narrow(path) << "\n";
    }
    return out.str();
}

bool DeleteTree(HKEY root, const std::wstring& path) {
    const LSTATUS status = ::RegDeleteTreeW(root, path.c_str());
    // A key that is already gone counts as deleted, which lets cleanup run whatever a test has
    // left.
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

bool CreateKey(HKEY root, const std::wstring& path) {
    UniqueRegKey key;
    // Missing parent keys are created along the way, and an existing key is simply opened.
    return ::RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, key.put(), nullptr) ==
           ERROR_SUCCESS;
}

bool SetString(HKEY root, const std::wstring& path, const wchar_t* name, const std::wstring& text) {
    UniqueRegKey key;
    if (::RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, key.put(), nullptr) !=
        ERROR_SUCCESS) {
        return false;
    }
    // The size is in bytes and includes the terminating null, so "kept" is stored as (4 + 1) * 2 =
    // 10 bytes. DataText would mark a string stored without it. An empty name sets the key's
    // default value.
    return ::RegSetValueExW(key.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                            static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

bool KeyExists(HKEY root, const std::wstring& path) {
    UniqueRegKey key;
    // Any failure to open the key for reading counts as absent, not only a missing key.
    return ::RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, key.put()) == ERROR_SUCCESS;
}

}  // namespace vexo::test
