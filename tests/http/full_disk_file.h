// A file name on which every write fails as on a full disk: a link in /tmp to
// Linux's /dev/full. Wine cannot make symbolic links, so Linux's ln does.
#pragma once

#include <string>

namespace vexo::test {

class FullDiskFile {
public:
    FullDiskFile();  // path() is empty when the link could not be made
    FullDiskFile(const FullDiskFile&) = delete;
    FullDiskFile& operator=(const FullDiskFile&) = delete;
    ~FullDiskFile();  // removes the link (never the device)

    const std::wstring& path() const { return path_; }

private:
    std::string unixPath_;
    std::wstring path_;
};

}  // namespace vexo::test
