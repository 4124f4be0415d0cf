// The address of the page the element is on: the top window's location, as
// found from the instance's window through its chain of parents.
#pragma once

#include "hosts/plugin/browser_refs.h"

#include <string>

namespace vexo::plugin {

// Frames deeper than this are not followed: the address stays unknown.
constexpr int kMaxFrameDepth = 32;
// A longer href is not taken as the page address.
constexpr uint32_t kMaxPageAddressBytes = 4094;

struct PageAddress {
    ObjectRef topLocation;  // null when no top window was found
    std::wstring href;      // decoded; empty when unknown
};

PageAddress FindPageAddress(NPP instance);

}  // namespace vexo::plugin
