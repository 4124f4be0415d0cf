/*
 * Starts GDI+ at most once per object and shuts it down once, with a nonzero token_ marking the
 * running state.
 */
#include "platform/gdi/gdiplus_session.h"

namespace vexo {

bool GdiplusSession::Start() {
    if (token_) return true;
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Ok) return false;
    token_ = token;
    return true;
}

void GdiplusSession::Stop() {
    if (!token_) return;
    Gdiplus::GdiplusShutdown(token_);
    token_ = 0;
}

}  // namespace vexo
