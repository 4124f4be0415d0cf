/*
 * Unscrambles a file and hands its text to the XML parser, choosing the wide or the byte loader by
 * the first two bytes.
 */
#include "services/scrambled/scrambled_xml.h"

#include "services/scrambled/scrambled_file.h"

namespace vexo {

bool LoadScrambledXml(const std::wstring& path, CXmlDoc& doc) {
    std::string plain;
    if (!ReadScrambledFile(path, &plain)) return false;
    if (plain.size() >= 2 && plain[0] == '<' && plain[1] == '\0') {
        // Byte pairs are joined low byte first; an odd last byte is dropped by the division.
        std::wstring text(plain.size() / 2, L'\0');
        for (size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<wchar_t>(static_cast<unsigned char>(plain[2 * i]) |
                                           static_cast<unsigned char>(plain[2 * i + 1]) << 8);
        return doc.LoadXml(text);
    }
    // std::string keeps a zero after its bytes: the text is zero-terminated.
    return doc.LoadXmlBytes(plain.c_str());
}

}  // namespace vexo
