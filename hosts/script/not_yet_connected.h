// The script members and start-up parameters that the page can name but the
// controller has no operation for yet. Their bindings fail (members) or
// ignore the value (start-up parameters) until the controller grows one.
#pragma once

#include <cstddef>

namespace vexo::script {

extern const char* const kMembersNotYetConnected[];
extern const std::size_t kMembersNotYetConnectedCount;
extern const char* const kStartupParametersNotYetConnected[];
extern const std::size_t kStartupParametersNotYetConnectedCount;

bool MemberNotYetConnected(const char* pluginName);
bool StartupParameterNotYetConnected(const char* name);

}  // namespace vexo::script
