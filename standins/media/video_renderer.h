// Shows the current picture in the player's video window: composes it with
// its black bars into a back buffer and copies that to the window, from the
// playback thread for new frames and from the player's threads for repaints.
// Never sends a message to the window, so a UI thread that waits for the
// playback thread cannot deadlock with it. Thread-safe.
#pragma once

#include "standins/media/picture.h"

#include "platform/gdi/gdi_object.h"

#include "controller/engine_interfaces.h"

#include <mutex>

namespace vexo::media {

class VideoRenderer {
public:
    VideoRenderer() = default;
    VideoRenderer(const VideoRenderer&) = delete;
    VideoRenderer& operator=(const VideoRenderer&) = delete;

    void SetWindow(HWND window);
    void SetAspect(int aspect, bool stretch);
    void Aspect(int* aspect, bool* stretch);

    // A new current picture, painted at once (or, while the window is
    // hidden, at the first repaint once it is shown).
    void Show(Picture picture, MediaTime position);
    // Forgets the picture (media closed); the window is painted black.
    void Clear();
    // Paints again: the whole window, or the part of it in area. The picture
    // is scaled again only when the window's size changed since.
    void Repaint(const RECT* area);

    bool PictureSize(int* width, int* height);
    // The current picture as shown (filters applied) for GetSnapshot.
    unsigned char* Snapshot(int* size);

    void SetEnhance(bool on);
    bool enhance();
    void Set3D(int mode, float parallax);

private:
    void RebuildShown();
    void PaintLocked(const RECT* area);
    // The picture and its bars into the back buffer, selected into memory.
    void Compose(HDC memory, int width, int height);
    bool EnsureBuffer(int width, int height);

    std::mutex mutex_;
    HWND window_ = nullptr;
    int aspect_ = kAspectDefault;
    bool stretch_ = false;
    Picture decoded_;
    Picture shown_;
    MediaTime position_ = 0;
    bool enhance_ = false;
    int mode3D_ = 0;
    float parallax_ = 0;

    // The back buffer: the window's picture and bars are composed here first.
    UniqueBitmap buffer_;
    int bufferWidth_ = 0;
    int bufferHeight_ = 0;
    // The buffer holds the current picture at the window's size. Scaling is
    // most of a paint's cost, so a repaint of an unchanged picture only copies.
    bool composed_ = false;
};

}  // namespace vexo::media
