/*
 * Keeps a picture in three stages and paints the last one: decoded_ as it arrived, shown_ with the
 * filters applied, and the back buffer with shown_ scaled between its bars. Each public method
 * takes mutex_, changes the state, and clears composed_ when the back buffer no longer matches;
 * PaintLocked then composes only if needed and copies to the window. The mutex is not recursive,
 * so code that holds it must call the private helpers and not another public method.
 */
#include "standins/media/video_renderer.h"

#include "standins/media/frame_placement.h"
#include "standins/media/picture_filters.h"
#include "standins/media/snapshot_block.h"

#include "platform/gdi/device_context.h"

#include <algorithm>
#include <cmath>

namespace vexo::media {


void VideoRenderer::SetWindow(HWND window) {
    std::lock_guard<std::mutex> lock(mutex_);
    window_ = window;
    composed_ = false;
    PaintLocked(nullptr);
}

void VideoRenderer::SetAspect(int aspect, bool stretch) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Setting the same values again keeps the composed buffer, so the paint below is only a copy.
    if (aspect != aspect_ || stretch != stretch_) composed_ = false;
    aspect_ = aspect;
    stretch_ = stretch;
    PaintLocked(nullptr);
}

void VideoRenderer::Aspect(int* aspect, bool* stretch) {
    std::lock_guard<std::mutex> lock(mutex_);
    *aspect = aspect_;
    *stretch = stretch_;
}

void VideoRenderer::Show(Picture picture, MediaTime position) {
    std::lock_guard<std::mutex> lock(mutex_);
    decoded_ = std::move(picture);
    position_ = position;
    RebuildShown();
    composed_ = false;
    PaintLocked(nullptr);
}

void VideoRenderer::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    decoded_ = Picture{};
    shown_ = Picture{};
    position_ = 0;
    composed_ = false;
    PaintLocked(nullptr);
}

void VideoRenderer::Repaint(const RECT* area) {
    std::lock_guard<std::mutex> lock(mutex_);
    PaintLocked(area);
}

bool VideoRenderer::PictureSize(int* width, int* height) {
    std::lock_guard<std::mutex> lock(mutex_);
    *width = decoded_.width;
    *height = decoded_.height;
    return !decoded_.empty();
}

// The snapshot has the picture's own size, without the window's scaling and bars. An empty picture
// gives null.
unsigned char* VideoRenderer::Snapshot(int* size) {
    std::lock_guard<std::mutex> lock(mutex_);
    return MakeSnapshotBlock(shown_, position_, size);
}

void VideoRenderer::SetEnhance(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Without a change there is no need to run the filter over the whole picture again.
    if (enhance_ == on) return;
    enhance_ = on;
    RebuildShown();
    composed_ = false;
    PaintLocked(nullptr);
}

bool VideoRenderer::enhance() {
    std::lock_guard<std::mutex> lock(mutex_);
    return enhance_;
}

void VideoRenderer::Set3D(int mode, float parallax) {
    std::lock_guard<std::mutex> lock(mutex_);
    mode3D_ = mode;
    parallax_ = parallax;
    RebuildShown();
    composed_ = false;
    PaintLocked(nullptr);
}

void VideoRenderer::RebuildShown() {
    // Starts from the decoded picture each time, so filters do not pile up on an already filtered
    // one and switching them off brings the plain picture back.
    shown_ = decoded_;
    if (shown_.empty()) return;
    if (enhance_) EnhancePicture(&shown_);
    // The parallax is a per-cent share of the picture width.
    if (mode3D_ != 0) {
        // With a parallax of 2.5 and a width of 1280 the shift is 32 pixels. A parallax that
        // rounds to 0 takes one per cent of the width instead, here 12 pixels, and at least 1.
        int shift = static_cast<int>(std::lround(parallax_ * shown_.width / 100.0f));
        AnaglyphPicture(&shown_, shift != 0 ? shift : std::max(1, shown_.width / 100));
    }
}

bool VideoRenderer::EnsureBuffer(int width, int height) {
    // The stored size counts only while buffer_ is set. After a failed creation buffer_ is empty,
    // so the next paint tries again.
    if (buffer_ && width == bufferWidth_ && height == bufferHeight_) return true;
    buffer_.reset();
    composed_ = false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the rows run from the top down.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    buffer_.reset(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!buffer_) return false;
    bufferWidth_ = width;
    bufferHeight_ = height;
    return true;
}

// Expects the back buffer to be selected into memory already. The black fill comes first, so
// whatever the picture does not cover stays black, and with no picture the whole window does.
void VideoRenderer::Compose(HDC memory, int width, int height) {
    ::PatBlt(memory, 0, 0, width, height, BLACKNESS);
    if (!shown_.empty()) {
        RECT to = PlacePicture(width, height, shown_.width, shown_.height, aspect_, stretch_);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = shown_.width;
        info.bmiHeader.biHeight = -shown_.height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        ::SetStretchBltMode(memory, HALFTONE);
        ::SetBrushOrgEx(memory, 0, 0, nullptr);
        ::StretchDIBits(memory, to.left, to.top, to.right - to.left, to.bottom - to.top, 0, 0, shown_.width,
                        shown_.height, shown_.pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    }
    composed_ = true;
}

// The caller must hold mutex_. Each early return leaves composed_ as it stands, so a change made
// while the window is hidden is still composed at the next paint that gets through.
void VideoRenderer::PaintLocked(const RECT* area) {
    // A hidden window is painted when it is shown (the player asks for a
    // repaint then): scaling a picture nobody sees would only delay the next.
    if (!window_ || !::IsWindow(window_) || !::IsWindowVisible(window_)) return;
    RECT client{};
    if (!::GetClientRect(window_, &client)) return;
    const int width = client.right - client.left, height = client.bottom - client.top;
    if (width <= 0 || height <= 0 || !EnsureBuffer(width, height)) return;
    MemoryDC memory(nullptr);
    if (!memory) return;
    // Declared after memory, so it is destroyed before the device context it works on.
    SelectedObject selected(memory.get(), buffer_.get());
    if (!composed_) Compose(memory.get(), width, height);
    RECT target = client;
    if (area) {
        // An area that lies wholly outside the client area leaves target at the full client
        // rectangle.
        RECT part{};
        if (::IntersectRect(&part, area, &client)) target = part;
    }
    WindowDC dc(window_);
    if (!dc) return;
    ::BitBlt(dc.get(), target.left, target.top, target.right - target.left,
             target.bottom - target.top, memory.get(), target.left, target.top, SRCCOPY);
}

}  // namespace vexo::media
