/*
 * Turns a .torrent file into the checked TorrentFile the engine works from. LoadTorrent reads the
 * whole file into memory and hands the text to ParseTorrent, which decodes it, checks the fields
 * of the info dictionary, slices the piece hashes, gathers the web seeds and hashes the info
 * bytes. The result is built in a local object and moved to the caller only at the end, so a
 * failed parse leaves the caller's object as it was.
 */
#include "standins/net/torrent_file.h"

#include "platform/handle.h"
#include "platform/text.h"
#include "standins/net/bencode.h"

#include <algorithm>
#include <cwchar>

namespace vexo::net {

namespace {

constexpr DWORD kMaxTorrentBytes = 8u << 20;

// A web seed for a single-file torrent names the file itself, or a folder
// (ending in "/") that holds it under the torrent's name.
std::string WebSeedAddress(const std::string& url, const std::string& utf8Name) {
    // For the name "a.bin", a seed ending in "files/" becomes "files/a.bin", while one ending in
    // "files/b.bin" is used as it is.
    if (!url.empty() && url.back() == '/') return url + utf8Name;
    return url;
}

// The name comes from the torrent, so separators, drive colons and dot names are refused here;
// otherwise it could point outside the folder it is joined to.
bool SafeFileName(const std::wstring& name) {
    if (name.empty() || name == L"." || name == L"..") return false;
    for (wchar_t c : name)
        if (c < 32 || wcschr(L"\\/:*?\"<>|", c)) return false;
    return true;
}

}  // namespace

TorrentError ParseTorrent(const std::string& text, TorrentFile* out) {
    BValue root;
    if (!ParseBencode(text, &root)) return TorrentError::NotBencode;
    const BValue* info = root.Find("info");
    if (!info || info->kind() != BValue::Kind::Dict) return TorrentError::NotTorrent;
    if (info->Find("files")) return TorrentError::MultiFile;

    const BValue* name = info->Find("name.utf-8");
    // The UTF-8 variant wins when it is a byte string; a missing or wrongly typed one falls back
    // to the plain name.
    if (!name || name->kind() != BValue::Kind::Bytes) name = info->Find("name");
    const BValue* length = info->Find("length");
    const BValue* pieceLength = info->Find("piece length");
    const BValue* pieces = info->Find("pieces");
    if (!name || name->kind() != BValue::Kind::Bytes || !length ||
        length->kind() != BValue::Kind::Integer || !pieceLength ||
        pieceLength->kind() != BValue::Kind::Integer || !pieces ||
        pieces->kind() != BValue::Kind::Bytes)
        return TorrentError::NotTorrent;

    TorrentFile torrent;
    torrent.name = ToWide(name->bytes(), CP_UTF8);
    if (!SafeFileName(torrent.name) || length->integer() <= 0) return TorrentError::NotTorrent;
    torrent.length = static_cast<unsigned long long>(length->integer());
    // The upper limit of 64 MB also makes the narrowing to unsigned int below lossless.
    if (pieceLength->integer() <= 0 || pieceLength->integer() > (64 << 20))
        return TorrentError::BadPieces;
    torrent.pieceLength = static_cast<unsigned int>(pieceLength->integer());
    // Rounds up, since the last piece may be short: 100000 bytes in pieces of 32768 give 132767 /
    // 32768 = 4 pieces, so the hash string must be 80 bytes long.
    unsigned long long count = (torrent.length + torrent.pieceLength - 1) / torrent.pieceLength;
    if (pieces->bytes().size() != count * 20) return TorrentError::BadPieces;
    torrent.pieces.resize(static_cast<size_t>(count));
    for (size_t i = 0; i < torrent.pieces.size(); ++i)
        std::copy_n(pieces->bytes().data() + 20 * i, 20, torrent.pieces[i].begin());

    if (const BValue* urls = root.Find("url-list")) {
        if (urls->kind() == BValue::Kind::Bytes && !urls->bytes().empty())
            torrent.webSeeds.push_back(WebSeedAddress(urls->bytes(), name->bytes()));
        if (urls->kind() == BValue::Kind::List)
            for (const BValue& url : urls->list())
                if (url.kind() == BValue::Kind::Bytes && !url.bytes().empty())
                    torrent.webSeeds.push_back(WebSeedAddress(url.bytes(), name->bytes()));
    }

    // Hashes the info dictionary's bytes exactly as they stand in the input, by the offsets the
    // parser kept. Encoding it again could change the bytes and so the task's identity.
    torrent.infoHashHex = Sha1Hex(text.data() + info->begin(), info->end() - info->begin());
    if (torrent.infoHashHex.empty()) return TorrentError::Unreadable;
    *out = std::move(torrent);
    return TorrentError::None;
}

TorrentError LoadTorrent(const std::wstring& path, TorrentFile* out) {
    UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return TorrentError::Unreadable;
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0 ||
        size.QuadPart > kMaxTorrentBytes)
        return TorrentError::Unreadable;
    std::string text(static_cast<size_t>(size.QuadPart), '\0');
    DWORD got = 0;
    // A short read counts as a failure, so a truncated text is never parsed.
    if (!::ReadFile(file.get(), &text[0], static_cast<DWORD>(text.size()), &got, nullptr) ||
        got != text.size())
        return TorrentError::Unreadable;
    return ParseTorrent(text, out);
}

}  // namespace vexo::net
