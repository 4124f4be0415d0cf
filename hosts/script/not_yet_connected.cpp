#include "hosts/script/not_yet_connected.h"

#include <cstring>
#include <windows.h>

namespace vexo::script {

// Plug-in names of the members whose rows carry no operation.
const char* const kMembersNotYetConnected[] = {
    "vexotextadurl",      "enabletextad",
    "set_vxmplus_tagid", "vxmreadmovielist", "vxmreadtag",
};
const std::size_t kMembersNotYetConnectedCount = sizeof kMembersNotYetConnected / sizeof *kMembersNotYetConnected;

// Start-up parameters stored directly into controller fields that have no
// host-facing setter yet, or whose setter is one of the members above.
const char* const kStartupParametersNotYetConnected[] = {
    "EnableTextAd", "VexoTextAdUrl",
};
const std::size_t kStartupParametersNotYetConnectedCount =
    sizeof kStartupParametersNotYetConnected / sizeof *kStartupParametersNotYetConnected;

namespace {
bool Listed(const char* const* list, std::size_t count, const char* name) {
    for (std::size_t i = 0; i < count; ++i)
        if (::lstrcmpiA(list[i], name) == 0) return true;
    return false;
}
}  // namespace

bool MemberNotYetConnected(const char* pluginName) {
    return Listed(kMembersNotYetConnected, kMembersNotYetConnectedCount, pluginName);
}

bool StartupParameterNotYetConnected(const char* name) {
    return Listed(kStartupParametersNotYetConnected, kStartupParametersNotYetConnectedCount, name);
}

}  // namespace vexo::script
