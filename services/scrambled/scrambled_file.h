// The scrambled envelope of the "Playlist" configuration files: a length
// byte k = L mod 4 before and after the plain text's L bytes, whose whole
// 32-bit words are rotated and XORed with a key word (scramble_key.h).
#pragma once

#include <string>

namespace vexo {

// Files larger than this are not configuration files and are refused.
constexpr size_t kScrambledFileLimit = 4u << 20;

// The plain bytes, cut after the last ">" and the byte that follows it (the
// high byte of a UTF-16 ">"). False when the file cannot be read, is larger
// than the limit, its two length bytes disagree or do not fit its size, or
// its text holds no ">".
bool ReadScrambledFile(const std::wstring& path, std::string* plain);
// Creates or replaces the file; false when it cannot be written whole.
bool WriteScrambledFile(const std::wstring& path, const std::string& plain);

}  // namespace vexo
