// Generated files for download tests and the facts tests check about them.
#pragma once

#include <string>

namespace vexo::test {

// `size` bytes that differ from piece to piece (a simple generator seeded
// by `seed`), so a piece written at the wrong place shows.
std::string MakeContent(size_t size, unsigned seed);

// Writes `bytes` to "<folder>\<name>"; the path, or empty on failure.
std::wstring WriteContentFile(const std::wstring& folder, const std::wstring& name,
                              const std::string& bytes);

// The hash our seed servers give a file: SHA-1 hex of "<name>|<size>".
std::string SeedHashOf(const std::string& utf8Name, size_t size);

// "vexo://<size>|<hash>|<name>|"
std::string ProductLink(size_t size, const std::string& hash, const std::string& name);

}  // namespace vexo::test
