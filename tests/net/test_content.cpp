/*
 * Makes reproducible file contents, writes them to disk, and builds the hash and link texts that
 * go with them.
 */
#include "tests/net/test_content.h"

#include "standins/net/sha1.h"
#include "tests/support/temp_dir.h"

namespace vexo::test {

std::string MakeContent(size_t size, unsigned seed) {
    std::string out(size, '\0');
    // Unsigned arithmetic wraps by definition, so a seed gives the same bytes on each run; seed 0
    // starts at state 1.
    unsigned state = seed * 2654435761u + 1;
    for (size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        // Takes bits 16 to 23, because the lowest bits of such a generator repeat after short
        // periods.
        out[i] = static_cast<char>(state >> 16);
    }
    return out;
}

std::wstring WriteContentFile(const std::wstring& folder, const std::wstring& name,
                              const std::string& bytes) {
    std::wstring path = folder + L"\\" + name;
    return WriteFileBytes(path, bytes) ? path : std::wstring();
}

std::string SeedHashOf(const std::string& utf8Name, size_t size) {
    std::string text = utf8Name + "|" + std::to_string(size);
    return net::Sha1Hex(text.data(), text.size());
}

std::string ProductLink(size_t size, const std::string& hash, const std::string& name) {
    return "vexo://" + std::to_string(size) + "|" + hash + "|" + name + "|";
}

}  // namespace vexo::test
