// Where the bytes of an open media file come from: a local file (all there) or
// a network task's file that fills while it downloads. The demuxer asks what
// is on disk before it reads, so it never decodes bytes that have not arrived.
#pragma once

#include <cstdint>

namespace vexo::media {

class ByteSource {
public:
    virtual ~ByteSource() = default;

    // Bytes the file will have when complete; 0 while not known yet.
    virtual uint64_t Size() = 0;
    // True once every byte of the file is on disk.
    virtual bool Complete() = 0;
    // True when [offset, offset + length) is on disk.
    virtual bool Has(uint64_t offset, uint64_t length) = 0;
    // Bytes on disk without a gap from offset onward.
    virtual uint64_t ContiguousFrom(uint64_t offset) = 0;
    // Reads exactly length bytes; false when they are not (all) there.
    virtual bool ReadAt(uint64_t offset, void* buffer, uint32_t length) = 0;
    // Asks the provider again what has arrived; cheap to call often.
    virtual void Refresh() = 0;
};

}  // namespace vexo::media
