// The DOMDocument classes of the XML component versions the player can use,
// and the order in which a document is created from them.
#pragma once

#include <objbase.h>

#include <functional>
#include <vector>

namespace vexo {

// The vendor's published class ids (defined here; no import library has them).
extern const CLSID kClsidDomDocument60;
extern const CLSID kClsidDomDocument50;
extern const CLSID kClsidDomDocument40;
extern const CLSID kClsidDomDocument30;

// True when HKEY_CLASSES_ROOT\CLSID\{id} exists.
bool IsClassRegistered(const CLSID& id);

// The classes to try, in order: the newest registered version (6.0, 5.0,
// 4.0, 3.0; 3.0 when none is registered), then every version from 3.0 up as
// fallbacks. The registry test is a parameter so the choice can be checked
// for machines other than this one.
std::vector<CLSID> DomCreationOrder(
    const std::function<bool(const CLSID&)>& isRegistered = IsClassRegistered);

}  // namespace vexo
