// The reference count our container's COM objects share. The control may
// hold them past any one call, so each object lives on the heap and goes
// with its last reference; `live()` lets the host see whether the control
// gave every reference back.
#pragma once

#include <windows.h>

namespace vexo::controlhost {

class RefCount {
public:
    ULONG AddRef() { return static_cast<ULONG>(::InterlockedIncrement(&count_)); }
    // The count after the release; the caller deletes the object at 0.
    ULONG Release() { return static_cast<ULONG>(::InterlockedDecrement(&count_)); }
    ULONG live() const { return static_cast<ULONG>(count_); }

private:
    LONG count_ = 1;  // the creator's reference
};

}  // namespace vexo::controlhost
