/*
 * Derives a file name from a link by text work alone, without touching the disk. TorrentFileName
 * takes the last path part, cleans it of characters Windows refuses, splits off the ending and
 * then adjusts the stem for device names and length. Percent escapes are not decoded, so "%20"
 * stays as it is.
 */
#include "controller/links/torrent_file_name.h"

#include "platform/text.h"

namespace vexo {

const wchar_t kFallbackTorrentName[] = L"download.torrent";

namespace {

constexpr wchar_t kSuffix[] = L".torrent";
constexpr size_t kSuffixLength = sizeof kSuffix / sizeof kSuffix[0] - 1;

const wchar_t* const kDeviceNames[] = {
    L"con",  L"prn",  L"aux",  L"nul",  L"com1", L"com2", L"com3", L"com4",
    L"com5", L"com6", L"com7", L"com8", L"com9", L"lpt1", L"lpt2", L"lpt3",
    L"lpt4", L"lpt5", L"lpt6", L"lpt7", L"lpt8", L"lpt9",
};

bool IsReserved(wchar_t c) {
    return c < 0x20 || c == 0x7F || std::wstring(L"<>:\"/\\|?*").find(c) != std::wstring::npos;
}

// The path's last part: the scheme and host are skipped, the query and
// fragment cut off.
std::wstring LastPathPart(const std::wstring& link) {
    size_t start = 0;
    const size_t scheme = link.find(L"://");
    if (scheme != std::wstring::npos) {
        const size_t path = link.find(L'/', scheme + 3);
        start = path == std::wstring::npos ? link.size() : path;
    }
    const size_t end = link.find_first_of(L"?#", start);
    const std::wstring path = link.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
    const size_t slash = path.rfind(L'/');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// The system drops trailing dots and blanks from a name it creates.
void TrimEnd(std::wstring& text) {
    while (!text.empty() && (text.back() == L'.' || text.back() == L' ')) text.pop_back();
}

std::wstring Cleaned(const std::wstring& part) {
    std::wstring out;
    for (wchar_t c : part) {
        if (IsReserved(c)) c = L'_';
        // Compares with what is already in out, so "a...b" shrinks to "a.b".
        if (c == L'.' && !out.empty() && out.back() == L'.') continue;
        out += c;
    }
    const size_t first = out.find_first_not_of(L' ');
    out.erase(0, first == std::wstring::npos ? out.size() : first);
    TrimEnd(out);
    return out;
}

bool EndsWithSuffix(const std::wstring& name) {
    return name.size() >= kSuffixLength &&
           LowerCase(name.substr(name.size() - kSuffixLength)) == kSuffix;
}

// The system takes the part before the first dot, blanks trimmed, as a
// device name whatever follows it.
bool NamesDevice(const std::wstring& stem) {
    std::wstring base = LowerCase(stem.substr(0, stem.find(L'.')));
    while (!base.empty() && base.back() == L' ') base.pop_back();
    for (const wchar_t* device : kDeviceNames)
        if (base == device) return true;
    return false;
}

}  // namespace

std::wstring TorrentFileName(const std::wstring& link) {
    const std::wstring name = Cleaned(LastPathPart(link));
    // The ending is taken off in any case and put back in lower case at the end, so "A.TORRENT"
    // becomes "A.torrent" and a cut never costs the ending.
    std::wstring stem = EndsWithSuffix(name) ? name.substr(0, name.size() - kSuffixLength) : name;
    if (NamesDevice(stem)) stem.insert(0, L"_");
    // 120 less the 8 of the suffix leaves 112 for the stem. The "_" goes in before this cut, so it
    // counts towards the limit; the trim comes after it because a cut can leave a dot or blank at
    // the stem's end.
    if (stem.size() > kMaxTorrentNameChars - kSuffixLength)
        stem.resize(kMaxTorrentNameChars - kSuffixLength);
    TrimEnd(stem);
    return stem.empty() ? std::wstring(kFallbackTorrentName) : stem + kSuffix;
}

}  // namespace vexo
