// GDI+ started for the lifetime of an owner: GdiplusStartup in Start,
// GdiplusShutdown when the owner goes. Every GDI+ object must be gone first.
#pragma once

#include "platform/gdi/gdiplus_api.h"

namespace vexo {

class GdiplusSession {
public:
    GdiplusSession() = default;
    GdiplusSession(const GdiplusSession&) = delete;
    GdiplusSession& operator=(const GdiplusSession&) = delete;
    ~GdiplusSession() { Stop(); }

    bool Start();
    void Stop();
    bool started() const { return token_ != 0; }

private:
    ULONG_PTR token_ = 0;
};

}  // namespace vexo
