// A local media file: every byte is there from the start.
#pragma once

#include "standins/media/byte_source.h"

#include "platform/handle.h"

#include <string>

namespace vexo::media {

class FileSource : public ByteSource {
public:
    // False when the file cannot be opened for reading.
    bool Open(const std::wstring& path);

    uint64_t Size() override { return size_; }
    bool Complete() override { return true; }
    bool Has(uint64_t offset, uint64_t length) override;
    uint64_t ContiguousFrom(uint64_t offset) override;
    bool ReadAt(uint64_t offset, void* buffer, uint32_t length) override;
    void Refresh() override {}

private:
    UniqueFile file_;
    uint64_t size_ = 0;
};

// Reads exactly length bytes at offset from an open file handle.
bool ReadFileAt(HANDLE file, uint64_t offset, void* buffer, uint32_t length);

}  // namespace vexo::media
