/*
 * Steps from one marker segment to the next until a frame header gives the size, and gives up at a
 * scan, a stray byte or the end of the data.
 */
#include "standins/media/jpeg_probe.h"

namespace vexo::media {

bool ProbeJpegSize(const unsigned char* data, size_t size, int* width, int* height) {
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
    size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF) return false;
        unsigned char marker = data[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length field
            at += 2;
            continue;
        }
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA) return false;
        // The big-endian length counts its own two bytes but not the marker, hence the minimum of
        // 2 and the extra 2 when skipping.
        size_t length = static_cast<size_t>(data[at + 2]) << 8 | data[at + 3];
        if (length < 2 || at + 2 + length > size) return false;
        // C4, C8 and CC lie within the range but do not start a frame.
        bool frameHeader = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                           marker != 0xCC;
        if (frameHeader) {
            if (length < 8) return false;
            // Bytes 01 0E give 270.
            const unsigned char* p = data + at + 4;  // precision, height, width
            *height = p[1] << 8 | p[2];
            *width = p[3] << 8 | p[4];
            return *width > 0 && *height > 0;
        }
        at += 2 + length;
    }
    return false;
}

}  // namespace vexo::media
