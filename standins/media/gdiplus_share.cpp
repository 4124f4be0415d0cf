#include "standins/media/gdiplus_share.h"

#include "platform/gdi/gdiplus_session.h"

#include <mutex>

namespace vexo::media {

namespace {
std::mutex g_mutex;
int g_users = 0;
// Never destroyed: shutting GDI+ down while the library unloads is not allowed.
GdiplusSession* g_session = new GdiplusSession;
}  // namespace

bool AcquireGdiplus() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_users == 0 && !g_session->Start()) return false;
    ++g_users;
    return true;
}

void ReleaseGdiplus() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_users == 0) return;
    if (--g_users == 0) g_session->Stop();
}

}  // namespace vexo::media
