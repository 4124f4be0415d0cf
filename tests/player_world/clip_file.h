// A generated Motion-JPEG AVI clip in a folder of its own, for local-file
// playback and for seed servers to serve: its path, its bytes, what the
// writer says it holds, and the names the network side knows it by.
#pragma once

#include "tests/media/media_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tools/avigen/avi_clip.h"

#include <string>

namespace vexo::test {

// Three seconds of 320x240 at 25 frames per second, no sound.
avigen::ClipOptions ShortClipOptions();

class ClipFile {
public:
    explicit ClipFile(const avigen::ClipOptions& options = ShortClipOptions(),
                      const std::wstring& name = L"clip.avi");
    ClipFile(const ClipFile&) = delete;
    ClipFile& operator=(const ClipFile&) = delete;

    // False when the writer refused (the reason went to stderr).
    bool ok() const { return ok_; }
    const std::wstring& name() const { return name_; }
    const std::wstring& path() const { return clip_.path; }
    const std::string& bytes() const { return clip_.bytes; }
    const avigen::ClipInfo& info() const { return clip_.info; }
    const Clip& clip() const { return clip_; }

    // The seed servers' task hash of the file and the product link that
    // downloads it from them ("vexo://<size>|<hash>|<name>|").
    std::string TaskHash() const;
    std::wstring ProductLink() const;

private:
    TempDir dir_;
    std::wstring name_;
    Clip clip_;
    bool ok_ = false;
};

}  // namespace vexo::test
