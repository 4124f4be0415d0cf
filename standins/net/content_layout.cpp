/*
 * Does the arithmetic between units, hashes and map pieces for content of a known size.
 * UnitSizeForHashSpan picks a unit size that starts each unit on a hash boundary, and Verify
 * relies on that when it turns a byte offset into a hash index.
 */
#include "standins/net/content_layout.h"

#include "standins/common/net_task_file.h"

#include <algorithm>
#include <utility>

namespace vexo::net {

namespace {
constexpr unsigned int kPieceSize = VEXO_NET_PIECE_SIZE;
constexpr unsigned int kMaxUnitSize = 16u << 20;
}  // namespace

unsigned int UnitSizeForHashSpan(unsigned int hashSpan) {
    if (hashSpan == 0) return 0;
    if (kPieceSize % hashSpan == 0) return kPieceSize;
    if (hashSpan % kPieceSize == 0 && hashSpan <= kMaxUnitSize) return hashSpan;
    return 0;
}

ContentLayout::ContentLayout(unsigned long long size, unsigned int unitSize, unsigned int hashSpan,
                             std::vector<Sha1Digest> hashes)
    : size_(size), unitSize_(unitSize), hashSpan_(hashSpan), hashes_(std::move(hashes)) {
    // Rounds up so that a short tail gets a unit of its own: 10 bytes in units of 4 make 3.
    // unitSize must not be 0 here.
    unitCount_ = static_cast<unsigned int>((size_ + unitSize_ - 1) / unitSize_);
    pieceCount_ = static_cast<unsigned int>((size_ + kPieceSize - 1) / kPieceSize);
}

unsigned long long ContentLayout::UnitOffset(unsigned int unit) const {
    return static_cast<unsigned long long>(unit) * unitSize_;
}

unsigned int ContentLayout::UnitLength(unsigned int unit) const {
    unsigned long long offset = UnitOffset(unit);
    if (offset >= size_) return 0;
    return static_cast<unsigned int>(std::min<unsigned long long>(unitSize_, size_ - offset));
}

bool ContentLayout::Verify(unsigned int unit, const std::string& data) const {
    if (unit >= unitCount_ || data.size() != UnitLength(unit)) return false;
    if (hashes_.empty()) return true;
    unsigned long long offset = UnitOffset(unit);
    // With units of 4 bytes and hashes over 2, unit 3 starts at byte 12 and is checked against
    // hashes 6 and 7.
    for (size_t at = 0; at < data.size(); at += hashSpan_) {
        size_t index = static_cast<size_t>((offset + at) / hashSpan_);
        if (index >= hashes_.size()) return false;
        size_t length = std::min<size_t>(hashSpan_, data.size() - at);
        Sha1Digest digest;
        if (!Sha1Of(data.data() + at, length, &digest) || digest != hashes_[index]) return false;
    }
    return true;
}

unsigned int ContentLayout::UnitOfPiece(unsigned int piece) const {
    // Widened to 64 bits first, since the byte offset of a late piece can exceed 32 bits.
    return static_cast<unsigned int>(static_cast<unsigned long long>(piece) * kPieceSize /
                                     unitSize_);
}

}  // namespace vexo::net
