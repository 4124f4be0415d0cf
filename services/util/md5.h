// MD5 digest of a byte range as 32 upper-case hexadecimal characters, as the
// ad and statistics services send it.
#pragma once

#include <cstdint>
#include <string>

namespace vexo {

// False (and `hex` untouched) without data or when the system's hashing
// fails. `data` may point at zero bytes when `length` is 0.
bool Md5Hex(const void* data, uint64_t length, std::wstring& hex);

}  // namespace vexo
