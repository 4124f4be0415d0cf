#include "controller/machine/instance_table.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace vexo {

namespace {

// Fixed names every process of the product opens: player instances in any
// browser and the desktop player.
constexpr wchar_t kMappingName[] = L"VexoInstanceTable-{E9C2D9C9-BFFA-45C9-A42E-E8D39B867398}";
constexpr wchar_t kMutexName[] = L"VexoInstanceTableLock-{0656612E-1CCE-4C55-AE4D-733D23C0E881}";

// Holds the table's mutex for one access. An abandoned mutex (a player died
// while holding it) is ours now; the block may be half-written, but every
// access clamps what it reads, so going on is safe.
class TableLock {
public:
    explicit TableLock(HANDLE mutex) : mutex_(mutex) {
        DWORD result = ::WaitForSingleObject(mutex_, kInstanceTableWaitMs);
        held_ = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
    }
    TableLock(const TableLock&) = delete;
    TableLock& operator=(const TableLock&) = delete;
    ~TableLock() {
        if (held_) ::ReleaseMutex(mutex_);
    }
    bool held() const { return held_; }

private:
    HANDLE mutex_;
    bool held_ = false;
};

// Another process may have written anything into the count.
int ClampedCount(const InstanceTableBlock* block) {
    int count = block->count;
    if (count < 0) return 0;
    if (count > kInstanceTableCapacity) return kInstanceTableCapacity;
    return count;
}

unsigned int KeyValue(HWND key) {
    return static_cast<unsigned int>(reinterpret_cast<std::uintptr_t>(key));
}

int FindEntry(const InstanceTableBlock* block, int count, HWND key) {
    for (int i = 0; i < count; ++i) {
        if (block->entries[i].key == KeyValue(key)) return i;
    }
    return -1;
}

}  // namespace

std::wstring InstanceTableMappingName(const std::wstring& nameSuffix) {
    return kMappingName + nameSuffix;
}

std::wstring InstanceTableMutexName(const std::wstring& nameSuffix) {
    return kMutexName + nameSuffix;
}

CInstanceTable::CInstanceTable(const std::wstring& nameSuffix) : nameSuffix_(nameSuffix) {}

bool CInstanceTable::Open() {
    if (IsOpen()) return true;
    UniqueHandle mutex(
        ::CreateMutexW(nullptr, FALSE, InstanceTableMutexName(nameSuffix_).c_str()));
    if (!mutex) return false;
    // Page-file backed: the block lives as long as some process has it open
    // and starts out zero, that is with no entries.
    UniqueHandle mapping(::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                              sizeof(InstanceTableBlock),
                                              InstanceTableMappingName(nameSuffix_).c_str()));
    if (!mapping) return false;
    UniqueMappedView view(::MapViewOfFile(mapping.get(), FILE_MAP_READ | FILE_MAP_WRITE, 0, 0,
                                          sizeof(InstanceTableBlock)));
    if (!view) return false;
    mutex_ = std::move(mutex);
    mapping_ = std::move(mapping);
    view_ = std::move(view);
    return true;
}

bool CInstanceTable::Register(HWND key) {
    if (!IsOpen()) return false;
    TableLock lock(mutex_.get());
    if (!lock.held()) return false;
    InstanceTableBlock* block = Block();
    int count = ClampedCount(block);
    if (count >= kInstanceTableCapacity) return false;
    InstanceRecord& entry = block->entries[count];
    std::memset(&entry, 0, sizeof entry);
    entry.key = KeyValue(key);
    block->count = count + 1;
    return true;
}

bool CInstanceTable::Remove(HWND key) {
    if (!IsOpen()) return false;
    TableLock lock(mutex_.get());
    if (!lock.held()) return false;
    InstanceTableBlock* block = Block();
    int count = ClampedCount(block);
    int index = FindEntry(block, count, key);
    if (index < 0) return false;
    int last = count - 1;
    if (index != last) block->entries[index] = block->entries[last];
    block->count = last;
    return true;
}

bool CInstanceTable::Update(HWND key, int state) {
    if (!IsOpen()) return false;
    TableLock lock(mutex_.get());
    if (!lock.held()) return false;
    InstanceTableBlock* block = Block();
    int index = FindEntry(block, ClampedCount(block), key);
    if (index < 0) return false;
    InstanceRecord& entry = block->entries[index];
    entry.state = state;
    // The player keeps no text of its own here; the field is rewritten as an
    // empty text, bounded by the field so nothing beyond it is touched.
    const char empty[] = "";
    std::strncpy(entry.text, empty, sizeof entry.text);
    return true;
}

bool CInstanceTable::Read(std::vector<InstanceEntry>* out) {
    if (!out || !IsOpen()) return false;
    TableLock lock(mutex_.get());
    if (!lock.held()) return false;
    const InstanceTableBlock* block = Block();
    int count = ClampedCount(block);
    out->clear();
    out->reserve(count);
    for (int i = 0; i < count; ++i) {
        const InstanceRecord& record = block->entries[i];
        InstanceEntry entry;
        entry.key = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(record.key));
        entry.state = record.state;
        entry.text.assign(record.text, ::strnlen(record.text, sizeof record.text));
        out->push_back(std::move(entry));
    }
    return true;
}

}  // namespace vexo
