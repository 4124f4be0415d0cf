// The canonical text of a product link: the form the player hands on and
// records for a file it knows by size, task hash and name.
#pragma once

#include <string>

namespace vexo {

// "vexo://<size>|<hash>|<name>|"; empty unless the size is not 0, the hash
// has exactly 40 characters and the name is not empty.
std::wstring ProductLinkText(unsigned long long size, const std::string& hash,
                             const std::wstring& name);

}  // namespace vexo
