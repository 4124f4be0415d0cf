/*
 * Builds seed server addresses and looks up one file in the server's JSON manifest. The lookup
 * checks the manifest's frame first, then scans for the hash, then validates the matching record
 * in full. The caller's entry is written only when all of that succeeded.
 */
#include "standins/net/seed_manifest.h"

#include "standins/net/json_value.h"

#include <cctype>

namespace vexo::net {

std::string ManifestUrl(const std::string& base, unsigned int pieceSize) {
    return base + "/manifest?piece=" + std::to_string(pieceSize);
}

std::string SeedFileUrl(const std::string& base, const std::string& hash) {
    return base + "/hash/" + hash;
}

ManifestLookup FindInManifest(const std::string& json, const std::string& hash,
                              ManifestEntry* out) {
    JValue root;
    if (!JValue::Parse(json, &root)) return ManifestLookup::Malformed;
    const JValue* piece = root.Find("piece");
    const JValue* files = root.Find("files");
    long long pieceSize = 0;
    // The cap of 64 MiB also makes the later narrowing to unsigned int lossless.
    if (!piece || !piece->AsInteger(&pieceSize) || pieceSize <= 0 || pieceSize > (64 << 20) ||
        !files || files->kind() != JValue::Kind::Array)
        return ManifestLookup::Malformed;
    for (const JValue& file : files->elements()) {
        const JValue* fileHash = file.Find("hash");
        // Records without a usable hash are passed over; they do not spoil the rest of the
        // manifest.
        if (!fileHash || fileHash->kind() != JValue::Kind::String) continue;
        std::string lower = fileHash->str();
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Only the manifest's side is folded, so the caller must pass the hash in lower case.
        if (lower != hash) continue;

        const JValue* size = file.Find("size");
        const JValue* pieces = file.Find("pieces");
        long long bytes = 0;
        // From here on the record is the wanted one, so a defect ends the search as Malformed
        // instead of moving on.
        if (!size || !size->AsInteger(&bytes) || bytes < 0 || !pieces ||
            pieces->kind() != JValue::Kind::Array)
            return ManifestLookup::Malformed;
        // Rounds up for a short last piece: 10 bytes in pieces of 4 give (10 + 3) / 4 = 3. An
        // empty file must list no pieces.
        unsigned long long count =
            (static_cast<unsigned long long>(bytes) + pieceSize - 1) / pieceSize;
        if (pieces->elements().size() != count) return ManifestLookup::Malformed;
        ManifestEntry entry;
        entry.size = static_cast<unsigned long long>(bytes);
        entry.pieceSize = static_cast<unsigned int>(pieceSize);
        entry.pieces.resize(pieces->elements().size());
        for (size_t i = 0; i < entry.pieces.size(); ++i) {
            const JValue& digest = pieces->elements()[i];
            if (digest.kind() != JValue::Kind::String ||
                !ParseDigestHex(digest.str(), &entry.pieces[i]))
                return ManifestLookup::Malformed;
        }
        *out = std::move(entry);
        return ManifestLookup::Found;
    }
    return ManifestLookup::NotListed;
}

}  // namespace vexo::net
