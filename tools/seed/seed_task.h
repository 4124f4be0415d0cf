// The task hash and product link the seed server gives a file it serves with
// --file, for tests and demos that build links to served media.
#pragma once

#include <cstdint>
#include <string>

namespace vexo::seed {

// Lower-case hex SHA-1 of "<name>|<size>" with the name in UTF-8; empty when
// hashing is not available.
std::string SeedTaskHash(const std::wstring& fileName, uint64_t size);
// "vexo://<size>|<hash>|<name>|"
std::wstring SeedTaskLink(const std::wstring& fileName, uint64_t size);

}  // namespace vexo::seed
