// The plug-in's decoder for text that arrives from the page (string
// arguments, start-up parameters, the page address): UTF-8 bytes to UTF-16
// with percent escapes resolved in the same left-to-right pass. "%u" escapes
// are left in place for the controller's own decoding. A sequence that is
// cut short or malformed ends the text there.
#pragma once

#include <cstddef>
#include <string>

namespace vexo::script {

std::wstring DecodeScriptText(const char* bytes, std::size_t length);
inline std::wstring DecodeScriptText(const std::string& bytes) { return DecodeScriptText(bytes.data(), bytes.size()); }

// UTF-16 to UTF-8, each code unit on its own (1, 2 or 3 bytes): what the
// page receives from a string result.
std::string EncodeScriptText(const std::wstring& text);

}  // namespace vexo::script
