/*
 * Builds keyword files for the tests by composing XML, turning it into bytes and wrapping those in
 * the scrambled envelope.
 */
#include "tests/keyword/keyword_file.h"

#include "services/scrambled/scrambled_file.h"

namespace vexo::test {

std::string Utf16Bytes(const std::wstring& text) {
    std::string bytes;
    for (wchar_t c : text) {
        // Low byte first: U+4F60 becomes 60 4F.
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>((c >> 8) & 0xFF);
    }
    return bytes;
}

bool WriteScrambledXml(const std::wstring& path, const std::wstring& xml) {
    return WriteScrambledFile(path, Utf16Bytes(xml));
}

bool WriteKeywordsFile(const std::wstring& path, const std::vector<KeywordList>& lists) {
    std::wstring xml = L"<?xml version=\"1.0\"?>\r\n<keywords>\r\n";
    // Tags and texts go in unescaped, so callers must avoid markup characters such as "<" and "&".
    for (const KeywordList& list : lists)
        xml += L"  <" + list.tag + L">" + list.text + L"</" + list.tag + L">\r\n";
    xml += L"</keywords>\r\n";
    return WriteScrambledXml(path, xml);
}

}  // namespace vexo::test
