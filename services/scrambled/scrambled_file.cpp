/*
 * Converts between plain text and the scrambled envelope, working on whole files in memory.
 * Reading checks the two length bytes, XORs and then rotates each word left, and cuts the text
 * after its last ">". Writing applies the inverse steps in the opposite order, so a change to one
 * direction needs the matching change in the other.
 */
#include "services/scrambled/scrambled_file.h"

#include "platform/handle.h"
#include "services/scrambled/scramble_key.h"

#include <cstdint>
#include <cstring>

namespace vexo {

namespace {

// `bits` must be 1..31: with 0 the other shift would be by 32, which is undefined for a 32-bit
// word.
uint32_t RotateLeft(uint32_t word, unsigned bits) { return (word << bits) | (word >> (32 - bits)); }
uint32_t RotateRight(uint32_t word, unsigned bits) { return (word >> bits) | (word << (32 - bits)); }

// Assembles the word byte by byte, low byte first, because the payload starts at offset 1 and is
// not aligned. The unsigned type keeps bytes above 127 from being sign-extended.
uint32_t ReadWord(const char* bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

void WriteWord(uint32_t word, char* bytes) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((word >> (8 * i)) & 0xFF);
}

// The size limit is checked before memory is reserved, and it also keeps the size within a DWORD.
// A short read counts as failure; an empty file succeeds without a read.
bool ReadWholeFile(const std::wstring& path, std::string* bytes) {
    UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    LARGE_INTEGER size = {};
    if (!::GetFileSizeEx(file.get(), &size) || size.QuadPart > static_cast<LONGLONG>(kScrambledFileLimit))
        return false;
    bytes->assign(static_cast<size_t>(size.QuadPart), '\0');
    DWORD got = 0;
    if (!bytes->empty() &&
        (!::ReadFile(file.get(), &(*bytes)[0], static_cast<DWORD>(bytes->size()), &got, nullptr) ||
         got != bytes->size()))
        return false;
    return true;
}

}  // namespace

bool ReadScrambledFile(const std::wstring& path, std::string* plain) {
    plain->clear();
    std::string file;
    // At least the two length bytes must be there, or the subtraction below would wrap.
    if (!ReadWholeFile(path, &file) || file.size() < 2) return false;
    const size_t length = file.size() - 2;
    const unsigned char head = static_cast<unsigned char>(file.front());
    const unsigned char tail = static_cast<unsigned char>(file.back());
    // A plain XML file starts with "<" and ends with ">" or a line break:
    // neither is a length byte.
    if (head != tail || head != length % 4) return false;

    std::string out(length, '\0');
    // A 12-byte file has length 10: both length bytes are 2, two words are unscrambled and 2 bytes
    // remain.
    const size_t words = length / 4;
    for (size_t i = 0; i < words; ++i)
        WriteWord(RotateLeft(ReadWord(&file[1 + 4 * i]) ^ kScrambleKeyWord, kScrambleRotation), &out[4 * i]);
    // The last 0 to 3 bytes do not fill a word and are stored unscrambled.
    std::memcpy(&out[4 * words], &file[1 + 4 * words], length % 4);

    const size_t close = out.rfind('>');
    if (close == std::string::npos) return false;
    // With 10 bytes and the last ">" at 7, 9 bytes stay; with it at 9 there is no following byte
    // and all 10 stay.
    out.resize(close + 2 < out.size() ? close + 2 : out.size());
    *plain = std::move(out);
    return true;
}

bool WriteScrambledFile(const std::wstring& path, const std::string& plain) {
    // Leaves room for the two length bytes, so that ReadScrambledFile accepts the size of what is
    // written here.
    if (plain.size() > kScrambledFileLimit - 2) return false;
    const size_t words = plain.size() / 4;
    std::string file(plain.size() + 2, '\0');
    file.front() = file.back() = static_cast<char>(plain.size() % 4);
    for (size_t i = 0; i < words; ++i)
        WriteWord(RotateRight(ReadWord(&plain[4 * i]), kScrambleRotation) ^ kScrambleKeyWord, &file[1 + 4 * i]);
    std::memcpy(&file[1 + 4 * words], plain.data() + 4 * words, plain.size() % 4);

    UniqueFile out(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                 nullptr));
    if (!out) return false;
    DWORD written = 0;
    return ::WriteFile(out.get(), file.data(), static_cast<DWORD>(file.size()), &written, nullptr) &&
           written == file.size();
}

}  // namespace vexo
