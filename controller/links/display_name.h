// The name shown and reported for a media link (task list, statistics,
// snapshots, MainInfo), taken from the link text itself.
#pragma once

#include <string>

namespace vexo {

// Read from a lower-case copy of the link, so the name is lower-case too:
// - "vexo://": the third "|"-separated field (between the second and third
//   "|", or to the end when there is no third);
// - "vxhtp://": the text after the last backslash, a trailing "|" dropped;
// - "http://": the text after the last "/"; unless the last two "/" enclose
//   a 40-character hash segment, cut further to what follows its last "=";
// - "vxlive": the text after the last "|", a trailing "|" dropped;
// - anything else: empty without a "."; otherwise the text after the last
//   "/" or, without one, after the last backslash.
// A rule whose separator is missing takes the whole text it looks at.
std::wstring DisplayName(const std::wstring& mediaUrl);

}  // namespace vexo
