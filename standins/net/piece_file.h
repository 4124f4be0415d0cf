// A task's file in the downloads folder: "<name>.!mv" while pieces arrive
// (created at its full size, pieces written at their offsets), renamed to
// "<name>" when the last piece is in.
#pragma once

#include "platform/handle.h"

#include <mutex>
#include <string>

namespace vexo::net {

class PieceFile {
public:
    PieceFile(std::wstring folder, std::wstring name);
    PieceFile(const PieceFile&) = delete;
    PieceFile& operator=(const PieceFile&) = delete;

    // Creates the folder and "<name>.!mv" of `size` bytes (an existing one is
    // started afresh). False when it cannot be made.
    bool Create(unsigned long long size);
    bool Write(unsigned long long offset, const std::string& bytes);
    // Closes the file and renames it to its final name, replacing an older
    // file of that name. False when the rename failed (a reader may hold the
    // file without sharing deletion); call again later.
    bool Finish();
    // Closes the file and deletes it under either name.
    void Remove();
    // Closes the file, leaving it where it is.
    void Close();

    // Where the data is now: the final path once Finish succeeded.
    std::wstring CurrentPath() const;
    const std::wstring& name() const { return name_; }
    std::wstring PartialPath() const { return folder_ + L"\\" + name_ + L".!mv"; }
    std::wstring FinalPath() const { return folder_ + L"\\" + name_; }

private:
    mutable std::mutex lock_;
    std::wstring folder_;
    std::wstring name_;
    UniqueFile file_;
    bool finished_ = false;
};

// Creates `folder` and its missing parents; true when it exists afterwards.
bool MakeFolders(const std::wstring& folder);

}  // namespace vexo::net
