// The plain file name a torrent link's download is saved under in the
// temporary folder: the link's own name, made safe to create there.
#pragma once

#include <string>

namespace vexo {

// Used when the link gives nothing usable.
extern const wchar_t kFallbackTorrentName[];
constexpr size_t kMaxTorrentNameChars = 120;

// The last "/"-separated part of the link's path (before any "?" or "#"),
// with every control character, "<>:\"/\\|?*" and each run of dots made
// one "_" or one ".", leading blanks and trailing dots and blanks removed,
// the stem cut so the name has at most kMaxTorrentNameChars characters,
// ".torrent" added when it does not end so, and a "_" put before a stem that
// names a device (CON, PRN, AUX, NUL, COM1..9, LPT1..9). Never empty: a
// link without a name gives kFallbackTorrentName.
std::wstring TorrentFileName(const std::wstring& link);

}  // namespace vexo
