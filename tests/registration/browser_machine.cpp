/*
 * Creates the registry containers that a test needs and notes the topmost key that was missing for
 * each. The destructor deletes just those keys, so what was there before stays.
 */
#include "tests/registration/browser_machine.h"

#include "tests/registration/registry_snapshot.h"

namespace vexo::test {

BrowserMachine::BrowserMachine() {
    const std::pair<HKEY, std::wstring> containers[] = {
        {HKEY_LOCAL_MACHINE, std::wstring(kExtKey) + L"\\PreApproved"},
        {HKEY_LOCAL_MACHINE, std::wstring(kExtKey) + L"\\Stats"},
        {HKEY_CURRENT_USER, std::wstring(kExtKey) + L"\\Stats"},
        {HKEY_LOCAL_MACHINE, L"SOFTWARE\\MozillaPlugins"},
        {HKEY_CLASSES_ROOT, L"MIME\\Database\\Content Type"},
    };
    for (const auto& [root, path] : containers) {
        // The shortest leading part of the path that is missing is what this adds.
        for (size_t end = path.find(L'\\');; end = path.find(L'\\', end + 1)) {
            const std::wstring part = path.substr(0, end);
            if (!KeyExists(root, part)) {
                // Must be noted before CreateKey below makes the key. If Ext is missing, the first
                // container notes Ext and the second then only Ext\Stats.
                created_.emplace_back(root, part);
                break;
            }
            if (end == std::wstring::npos) break;
        }
        ok_ = CreateKey(root, path) && ok_;
    }
}

BrowserMachine::~BrowserMachine() {
    // Goes backwards so that a key noted later, which may lie under an earlier one, is deleted
    // first.
    for (auto it = created_.rbegin(); it != created_.rend(); ++it) DeleteTree(it->first, it->second);
}

}  // namespace vexo::test
