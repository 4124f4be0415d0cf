// The keyword check: does a media link, a text or a web address stand on a
// block list of the scrambled keywords file? The file is read anew at every
// call, so a changed file counts from the next call on; callable on any
// thread that may create COM objects.
#pragma once

#include <string>

namespace vexo {

constexpr int kKeywordModeLink = 0;     // the subject is a media link
constexpr int kKeywordModeText = 1;     // the subject is a text
constexpr int kKeywordModeAddress = 2;  // the subject is a web address

// 1 when a piece of some list matches, 0 otherwise; also 0 when the file is
// missing, not scrambled or not XML, and for any other mode.
int MatchKeywords(const std::wstring& keywordsFile, const std::wstring& subject, int mode);

}  // namespace vexo
