// A Win32 critical section and its scope lock; the lock may be taken again by
// the thread that holds it.
#pragma once

#include <windows.h>

namespace vexo {

class CriticalSection {
public:
    CriticalSection() { ::InitializeCriticalSection(&section_); }
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;
    ~CriticalSection() { ::DeleteCriticalSection(&section_); }

    void Enter() { ::EnterCriticalSection(&section_); }
    bool TryEnter() { return ::TryEnterCriticalSection(&section_) != FALSE; }
    void Leave() { ::LeaveCriticalSection(&section_); }

private:
    CRITICAL_SECTION section_;
};

class CriticalSectionLock {
public:
    explicit CriticalSectionLock(CriticalSection& section) : section_(section) { section_.Enter(); }
    CriticalSectionLock(const CriticalSectionLock&) = delete;
    CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;
    ~CriticalSectionLock() { section_.Leave(); }

private:
    CriticalSection& section_;
};

}  // namespace vexo
