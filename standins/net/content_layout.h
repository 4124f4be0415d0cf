// How a task's bytes are cut up: fetch units (what one range request asks
// for), the hashes that check them, and the fixed-size pieces of the map the
// player and our media engine see.
#pragma once

#include "standins/net/sha1.h"

#include <string>
#include <vector>

namespace vexo::net {

class ContentLayout {
public:
    ContentLayout() = default;
    // `hashes` each cover `hashSpan` bytes (the last one less); empty hashes
    // mean the content can be checked only for its length. unitSize must be
    // a multiple of the map's piece size, or equal to it.
    ContentLayout(unsigned long long size, unsigned int unitSize, unsigned int hashSpan,
                  std::vector<Sha1Digest> hashes);

    unsigned long long size() const { return size_; }
    unsigned int unitSize() const { return unitSize_; }
    unsigned int unitCount() const { return unitCount_; }
    unsigned long long UnitOffset(unsigned int unit) const;
    unsigned int UnitLength(unsigned int unit) const;
    bool hashed() const { return !hashes_.empty(); }

    // True when `data` is unit `unit` exactly: the right length and, when
    // hashes are known, every hash over it matching.
    bool Verify(unsigned int unit, const std::string& data) const;

    // Pieces of the map (VEXO_NET_PIECE_SIZE bytes each).
    unsigned int pieceCount() const { return pieceCount_; }
    unsigned int UnitOfPiece(unsigned int piece) const;

private:
    unsigned long long size_ = 0;
    unsigned int unitSize_ = 0;
    unsigned int unitCount_ = 0;
    unsigned int pieceCount_ = 0;
    unsigned int hashSpan_ = 0;
    std::vector<Sha1Digest> hashes_;
};

// The unit size for content whose hashes each cover `hashSpan` bytes: the
// map's piece size when hashSpan divides it, hashSpan itself when it is a
// multiple of it (up to 16 MB); 0 when the two cannot be lined up.
unsigned int UnitSizeForHashSpan(unsigned int hashSpan);

}  // namespace vexo::net
