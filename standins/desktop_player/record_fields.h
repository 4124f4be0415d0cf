// Reads the fixed-size text fields of the plug-in's records: wide texts and
// ANSI texts that end at a zero or at the field's end, and byte tails shown
// as hex.
#pragma once

#include <cstddef>
#include <string>

namespace vexo::desktop {

// Wide text of a field of `chars` characters, as UTF-8.
std::string WideField(const wchar_t* field, size_t chars);
// ANSI (current code page) text of a field of `bytes` bytes, as UTF-8.
std::string AnsiField(const char* field, size_t bytes);
// Hex of `bytes` without its trailing zero bytes (a mostly empty record
// stays short in the log).
std::string HexWithoutZeroTail(const void* data, size_t bytes);
// True when every byte is zero.
bool AllZero(const void* data, size_t bytes);

}  // namespace vexo::desktop
