// The machine-wide table of running players: every player instance and the
// desktop player keep one entry each (host window, play state, a text) in a
// named shared memory block guarded by a named mutex, so each can see what
// the others are doing.
#pragma once

#include "controller/machine/mapped_view.h"
#include "platform/handle.h"

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

namespace vexo {

constexpr int kInstanceTableCapacity = 100;
constexpr int kInstanceTextLength = 40;
// How long an access waits for the other processes before it gives up.
constexpr DWORD kInstanceTableWaitMs = 5000;

// The shared block, byte for byte as every process of the product sees it.
#pragma pack(push, 1)
struct InstanceRecord {
    unsigned int key;                 // 0  the host window handle
    int state;                        // 4  play state; 0 when registered
    char text[kInstanceTextLength];   // 8  zero when registered
};
struct InstanceTableBlock {
    int count;                                       // 0  entries in use, 0..100
    InstanceRecord entries[kInstanceTableCapacity];  // 4
};
#pragma pack(pop)
static_assert(sizeof(InstanceRecord) == 48, "InstanceRecord layout");
static_assert(sizeof(InstanceTableBlock) == 4804 && offsetof(InstanceTableBlock, entries) == 4,
              "InstanceTableBlock layout");

// One entry as Read reports it.
struct InstanceEntry {
    HWND key = nullptr;
    int state = 0;
    std::string text;  // the field's bytes up to the first zero (at most 40)
};

// Names of the shared objects. The player uses the empty suffix; a test
// passes one of its own so that test processes running side by side on one
// wineserver never share a table.
std::wstring InstanceTableMappingName(const std::wstring& nameSuffix = L"");
std::wstring InstanceTableMutexName(const std::wstring& nameSuffix = L"");

class CInstanceTable {
public:
    explicit CInstanceTable(const std::wstring& nameSuffix = L"");
    CInstanceTable(const CInstanceTable&) = delete;
    CInstanceTable& operator=(const CInstanceTable&) = delete;

    // Creates or opens the mutex and the shared block and maps the block.
    // True when already open.
    bool Open();
    bool IsOpen() const { return static_cast<bool>(view_); }

    // Each operation below takes the mutex (waiting at most
    // kInstanceTableWaitMs) and returns false when the table is not open or
    // the wait ran out.

    // Appends a zeroed entry for key; false when the table is full.
    bool Register(HWND key);
    // Takes the entry of key out, moving the last entry into its place;
    // false when key has no entry.
    bool Remove(HWND key);
    // Records the play state of key's entry and clears its text; false when
    // key has no entry.
    bool Update(HWND key, int state);
    // Every entry in use, in table order.
    bool Read(std::vector<InstanceEntry>* out);

private:
    InstanceTableBlock* Block() const { return static_cast<InstanceTableBlock*>(view_.get()); }

    std::wstring nameSuffix_;
    UniqueHandle mutex_;
    UniqueHandle mapping_;
    UniqueMappedView view_;
};

}  // namespace vexo
