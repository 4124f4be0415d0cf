/*
 * Writes and removes the registry entries through which browsers discover the control. Writing
 * goes from fixed key names and the class id to whole paths, creating keys as needed; removal
 * walks the same paths from the deepest key upwards, because only keys without subkeys are
 * deleted. Failures are dropped in the small helpers, so one refused key does not stop the rest.
 * Both directions build their paths with the same functions and must stay in step.
 */
#include "hosts/registration/browser_keys.h"

#include "hosts/registration/registration_ids.h"
#include "hosts/registration/registry_keys.h"
#include "platform/handle.h"
#include "vexo_insert.h"

#include <cwchar>

namespace vexo {
namespace {

constexpr wchar_t kExtKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Ext";
constexpr wchar_t kPreApprovedKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Ext\\PreApproved";
constexpr wchar_t kStatsKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Ext\\Stats";
constexpr wchar_t kPluginsKey[] = L"SOFTWARE\\MozillaPlugins";
constexpr wchar_t kContentTypeKey[] = L"MIME\\Database\\Content Type";

// The roots that hold an all-sites entry, in the order they are written.
const HKEY kAllowedDomainsRoots[] = {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE};

std::wstring ClassId() {
    // Room for 38 characters, a GUID with its braces and hyphens, plus the terminator.
    wchar_t text[39];
    BracedGuid(CLSID_VexoCtrl, text);
    return text;
}

// Stats\{class id}\iexplore\AllowedDomains\*, relative to the Ext key.
std::wstring AllowedDomainsPath() {
    wchar_t path[128];
    std::swprintf(path, 128, L"Stats\\%ls\\iexplore\\AllowedDomains\\*", ClassId().c_str());
    return path;
}

// The joined path and its terminator have to fit in 512 characters.
std::wstring Join(const wchar_t* parent, const std::wstring& child) {
    wchar_t path[512];
    std::swprintf(path, 512, L"%ls\\%ls", parent, child.c_str());
    return path;
}

// Creates the child only where the parent already exists, so a system without the Ext keys gains
// none. The child may span several levels, since RegCreateKeyExW creates the missing ones between.
void CreateKeyBelow(HKEY root, const wchar_t* parent, const std::wstring& child) {
    UniqueRegKey opened;
    if (::RegOpenKeyExW(root, parent, 0, KEY_ALL_ACCESS, opened.put()) != ERROR_SUCCESS) return;
    UniqueRegKey created;
    ::RegCreateKeyExW(opened.get(), child.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, created.put(), nullptr);
}

// Unlike CreateKeyBelow, this creates the whole path when it is missing. The stored size is in
// bytes and includes the terminator: "1.2.3" takes 6 characters, or 12 bytes.
void WriteString(HKEY root, const std::wstring& path, const wchar_t* name, const std::wstring& text) {
    UniqueRegKey key;
    if (::RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, key.put(), nullptr) !=
        ERROR_SUCCESS) {
        return;
    }
    ::RegSetValueExW(key.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                     static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

void DeleteChild(HKEY root, const std::wstring& parent, const wchar_t* child) {
    UniqueRegKey key;
    if (::RegOpenKeyExW(root, parent.c_str(), 0, KEY_WRITE, key.put()) != ERROR_SUCCESS) return;
    DeleteKeyIfLeaf(key.get(), child);
}

// False also when the key exists but cannot be opened for reading.
bool KeyExists(HKEY root, const std::wstring& path) {
    UniqueRegKey key;
    return ::RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, key.put()) == ERROR_SUCCESS;
}

}  // namespace

void WriteBrowserKeys(const std::wstring& modulePath) {
    const std::wstring classId = ClassId();
    CreateKeyBelow(HKEY_LOCAL_MACHINE, kPreApprovedKey, classId);

    const std::wstring allowed = AllowedDomainsPath();
    for (HKEY root : kAllowedDomainsRoots) {
        // An entry that is already there is left as it is. The "*" is a literal key name to the
        // registry, not a pattern.
        if (!KeyExists(root, Join(kExtKey, allowed))) CreateKeyBelow(root, kExtKey, allowed);
    }

    wchar_t description[64];
    std::swprintf(description, 64, L"VexoInsert %d.%d Plugin", kVersionMajor, kVersionMinor);
    wchar_t version[32];
    std::swprintf(version, 32, L"%d.%d.%d", kVersionMajor, kVersionMinor, kVersionBuild);
    const std::wstring plugin = Join(kPluginsKey, kPluginId);
    // The slash within a MIME type does not split the key, as the registry separates levels by
    // backslash only.
    const std::wstring mimeType = Join(Join(plugin.c_str(), L"MimeTypes").c_str(), kPluginMimeType);
    const struct {
        HKEY root;
        // A reference member: the path joined in the last row is a temporary, and brace
        // initialisation keeps it alive as long as the array.
        const std::wstring& path;
        const wchar_t* name;
        std::wstring text;
    } values[] = {
        {HKEY_LOCAL_MACHINE, plugin, L"Description", description},
        {HKEY_LOCAL_MACHINE, plugin, L"Path", modulePath},
        {HKEY_LOCAL_MACHINE, plugin, L"ProductName", description},
        {HKEY_LOCAL_MACHINE, plugin, L"Vendor", L"Vexo, Inc."},
        {HKEY_LOCAL_MACHINE, plugin, L"Version", version},
        {HKEY_LOCAL_MACHINE, mimeType, L"Description", L"VexoInsert"},
        {HKEY_CLASSES_ROOT, Join(kContentTypeKey, kPluginMimeType), L"CLSID", classId},
    };
    for (const auto& v : values) WriteString(v.root, v.path, v.name, v.text);
}

void RemoveBrowserKeys() {
    const std::wstring plugin = Join(kPluginsKey, kPluginId);
    // The order matters: the type's key goes first, then MimeTypes, then the plug-in's key, each
    // becoming a leaf once its child is gone. If another type is registered under MimeTypes, that
    // key and the plug-in's key stay.
    DeleteChild(HKEY_LOCAL_MACHINE, Join(plugin.c_str(), L"MimeTypes"), kPluginMimeType);
    DeleteChild(HKEY_LOCAL_MACHINE, plugin, L"MimeTypes");
    DeleteChild(HKEY_LOCAL_MACHINE, kPluginsKey, kPluginId);
    DeleteChild(HKEY_CLASSES_ROOT, kContentTypeKey, kPluginMimeType);

    const std::wstring classId = ClassId();
    DeleteChild(HKEY_LOCAL_MACHINE, kPreApprovedKey, classId.c_str());

    // The all-sites entry, then each of its parents up to the class id's key,
    // as long as nothing else lives below them.
    const std::wstring allowed = AllowedDomainsPath();
    for (HKEY root : kAllowedDomainsRoots) {
        // Without the all-sites entry this root is skipped, and any parent keys found there stay.
        if (!KeyExists(root, Join(kExtKey, allowed))) continue;
        UniqueRegKey stats;
        if (::RegOpenKeyExW(root, kStatsKey, 0, KEY_ALL_ACCESS, stats.put()) != ERROR_SUCCESS) continue;
        std::wstring path = classId + L"\\iexplore\\AllowedDomains\\*";
        // Shortens the path by one level per pass: {id}\iexplore\AllowedDomains\*, then
        // {id}\iexplore\AllowedDomains, {id}\iexplore and {id}. The delete comes before the
        // separator test, so the class id's key gets its turn too, while Stats itself is never a
        // target. A level that has other subkeys stays, and so do its parents.
        for (;;) {
            DeleteKeyIfLeaf(stats.get(), path.c_str());
            const size_t last = path.rfind(L'\\');
            if (last == std::wstring::npos) break;
            path.resize(last);
        }
    }
}

}  // namespace vexo
