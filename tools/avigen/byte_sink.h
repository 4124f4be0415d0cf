// Where a clip's bytes go: a file on disk or a string in memory. The writer
// appends, then goes back to fill in sizes it only knows at the end.
#pragma once

#include "platform/handle.h"

#include <cstdint>
#include <string>

namespace vexo::avigen {

class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual bool Append(const std::string& bytes) = 0;
    virtual bool Overwrite(uint64_t offset, const std::string& bytes) = 0;
    virtual bool Truncate(uint64_t size) = 0;
    virtual uint64_t Size() const = 0;
};

class MemorySink : public ByteSink {
public:
    bool Append(const std::string& bytes) override;
    bool Overwrite(uint64_t offset, const std::string& bytes) override;
    bool Truncate(uint64_t size) override;
    uint64_t Size() const override { return bytes_.size(); }
    std::string& bytes() { return bytes_; }

private:
    std::string bytes_;
};

// Creates (or replaces) the file; Discard() deletes it, for failed writes.
class FileSink : public ByteSink {
public:
    explicit FileSink(const std::wstring& path);
    bool ok() const { return static_cast<bool>(file_); }
    bool Append(const std::string& bytes) override;
    bool Overwrite(uint64_t offset, const std::string& bytes) override;
    bool Truncate(uint64_t size) override;
    uint64_t Size() const override { return size_; }
    void Discard();

private:
    bool Seek(uint64_t offset);

    std::wstring path_;
    UniqueFile file_;
    uint64_t size_ = 0;
};

}  // namespace vexo::avigen
