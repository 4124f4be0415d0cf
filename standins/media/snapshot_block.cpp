/*
 * Turns a picture of 32-bit pixels into one CoTaskMemAlloc block that holds a header, 24-bit rows
 * and the play position. The function works out the sizes first, fills the block front to back,
 * and sets *size only on success, so a caller must look at the returned pointer before the size.
 */
#include "standins/media/snapshot_block.h"

#include <cstring>

namespace vexo::media {

unsigned char* MakeSnapshotBlock(const Picture& picture, MediaTime position, int* size) {
    if (picture.empty()) return nullptr;
    // Bitmap rows fill whole groups of four bytes: a width of 5 needs 15 bytes and gets a stride
    // of 16. The earlier memset leaves the padding zero.
    const uint32_t stride = (static_cast<uint32_t>(picture.width) * 3 + 3) & ~3u;
    const uint32_t pixelBytes = stride * static_cast<uint32_t>(picture.height);
    const uint32_t total = SnapshotBlockSize(pixelBytes);
    auto* block = static_cast<unsigned char*>(::CoTaskMemAlloc(total));
    if (!block) return nullptr;
    std::memset(block, 0, total);
    SnapshotHeader head{};
    head.info.biSize = sizeof(BITMAPINFOHEADER);
    head.info.biWidth = picture.width;
    head.info.biHeight = picture.height;  // positive: bottom row first
    head.info.biPlanes = 1;
    head.info.biBitCount = 24;
    head.info.biCompression = BI_RGB;
    head.info.biSizeImage = pixelBytes;
    std::memcpy(block, &head, sizeof head);
    unsigned char* bits = block + kSnapshotPixelOffset;
    for (int y = 0; y < picture.height; ++y) {
        const uint32_t* src = &picture.pixels[static_cast<size_t>(picture.height - 1 - y) * picture.width];
        unsigned char* dst = bits + static_cast<size_t>(y) * stride;
        for (int x = 0; x < picture.width; ++x) {
            dst[3 * x] = static_cast<unsigned char>(src[x]);
            dst[3 * x + 1] = static_cast<unsigned char>(src[x] >> 8);
            dst[3 * x + 2] = static_cast<unsigned char>(src[x] >> 16);
        }
    }
    // Copied as bytes because pixelBytes is only sure to be a multiple of 4.
    std::memcpy(bits + pixelBytes, &position, sizeof position);
    *size = static_cast<int>(total);
    return block;
}

}  // namespace vexo::media
