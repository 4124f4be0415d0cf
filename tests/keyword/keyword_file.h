// Scrambled "Playlist" files for tests, written the way the configuration
// files are: XML text in UTF-16 little-endian inside the envelope.
#pragma once

#include <string>
#include <vector>

namespace vexo::test {

// The UTF-16 little-endian bytes of a wide text, without a mark.
std::string Utf16Bytes(const std::wstring& text);

// `xml` in the envelope, at `path`; false when it could not be written.
bool WriteScrambledXml(const std::wstring& path, const std::wstring& xml);

// A keywords file whose root holds one element per (tag, text) pair.
struct KeywordList {
    std::wstring tag;
    std::wstring text;
};
bool WriteKeywordsFile(const std::wstring& path, const std::vector<KeywordList>& lists);

}  // namespace vexo::test
