/*
 * Defines the DOMDocument class ids and decides which to try first by probing the registry. An
 * open key shows only that a class is registered, not that it can be created, hence the fallbacks
 * after the first choice.
 */
#include "services/xml/dom_classes.h"

#include "platform/handle.h"

#include <string>

namespace vexo {

const CLSID kClsidDomDocument60 = {0x88d96a05, 0xf192, 0x11d4,
                                   {0xa6, 0x5f, 0x00, 0x40, 0x96, 0x32, 0x51, 0xe5}};
const CLSID kClsidDomDocument50 = {0x88d969e5, 0xf192, 0x11d4,
                                   {0xa6, 0x5f, 0x00, 0x40, 0x96, 0x32, 0x51, 0xe5}};
const CLSID kClsidDomDocument40 = {0x88d969c0, 0xf192, 0x11d4,
                                   {0xa6, 0x5f, 0x00, 0x40, 0x96, 0x32, 0x51, 0xe5}};
const CLSID kClsidDomDocument30 = {0xf5078f32, 0xc551, 0x11d3,
                                   {0x89, 0xb9, 0x00, 0x00, 0xf8, 0x1f, 0xe2, 0x21}};

bool IsClassRegistered(const CLSID& id) {
    wchar_t braced[40] = {};
    // A braced GUID takes 38 characters plus the terminator, so 40 is enough.
    if (::StringFromGUID2(id, braced, 40) == 0) return false;
    std::wstring path = std::wstring(L"CLSID\\") + braced;
    UniqueRegKey key;
    return ::RegOpenKeyW(HKEY_CLASSES_ROOT, path.c_str(), key.put()) == ERROR_SUCCESS;
}

std::vector<CLSID> DomCreationOrder(const std::function<bool(const CLSID&)>& isRegistered) {
    const CLSID* newestFirst[] = {&kClsidDomDocument60, &kClsidDomDocument50,
                                  &kClsidDomDocument40, &kClsidDomDocument30};
    CLSID chosen = kClsidDomDocument30;
    for (const CLSID* id : newestFirst) {
        if (isRegistered(*id)) {
            chosen = *id;
            break;
        }
    }
    // The chosen class shows up twice. With 5.0 the newest registered, the order is 5.0, 3.0, 4.0,
    // 5.0, 6.0.
    return {chosen, kClsidDomDocument30, kClsidDomDocument40, kClsidDomDocument50,
            kClsidDomDocument60};
}

}  // namespace vexo
