// A single-file torrent as this engine uses it: the item, its size, the
// piece hashes, the web seeds ("url-list") and the info-hash that names the
// task.
#pragma once

#include "standins/net/sha1.h"

#include <string>
#include <vector>

namespace vexo::net {

struct TorrentFile {
    std::string infoHashHex;  // 40 lower-case hex digits: SHA-1 of the bencoded info dictionary
    std::wstring name;        // the item's file name (from UTF-8)
    unsigned long long length = 0;
    unsigned int pieceLength = 0;
    std::vector<Sha1Digest> pieces;
    std::vector<std::string> webSeeds;  // file addresses, ready to GET
};

enum class TorrentError { None, Unreadable, NotBencode, NotTorrent, MultiFile, BadPieces };

// Parses the text of a .torrent file.
TorrentError ParseTorrent(const std::string& text, TorrentFile* out);

// Reads and parses a .torrent file (at most 8 MB).
TorrentError LoadTorrent(const std::wstring& path, TorrentFile* out);

}  // namespace vexo::net
