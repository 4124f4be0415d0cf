// The keys browsers read besides the COM class: the pre-approval and
// all-sites entries of the ActiveX browser, the plug-in entry the other
// browsers scan, and the MIME type's class. All best-effort: a key that
// cannot be written never makes registration fail.
#pragma once

#include <string>

namespace vexo {

void WriteBrowserKeys(const std::wstring& modulePath);
void RemoveBrowserKeys();

}  // namespace vexo
