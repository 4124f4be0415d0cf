/*
 * Writes a clip into a temporary folder of its own and derives its seed-server names from the file
 * name and byte count.
 */
#include "tests/player_world/clip_file.h"

#include "tools/seed/seed_task.h"

namespace vexo::test {

avigen::ClipOptions ShortClipOptions() { return SmallClip(3.0, 320, 240); }

ClipFile::ClipFile(const avigen::ClipOptions& options, const std::wstring& name) : name_(name) {
    // Without a temporary folder no clip is written and ok_ is false.
    ok_ = !dir_.path().empty() && MakeClip(dir_.File(name), options, &clip_);
}

std::string ClipFile::TaskHash() const { return seed::SeedTaskHash(name_, clip_.info.fileBytes); }

std::wstring ClipFile::ProductLink() const {
    return seed::SeedTaskLink(name_, clip_.info.fileBytes);
}

}  // namespace vexo::test
