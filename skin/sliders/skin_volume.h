// CSkinVolume (tag "volumebtn"): the volume bar, 0 to 100, with a track made
// of caps, body and level fill, a thumb, and an optional speaker button (its
// first child, when that is a button) whose icon follows the level and the
// mute state. It can be faded with "SetAlpha".
#pragma once

#include "skin/skin_ctrl.h"

namespace vexo {

// The bar's image slots ("imagenum" and "image%d").
constexpr int kVolumeImageThumb = 0;        // 5 frames: normal, hovered, pressed, ...
constexpr int kVolumeImageLeftCap = 1;
constexpr int kVolumeImageBody = 2;
constexpr int kVolumeImageRightCap = 3;
constexpr int kVolumeImageFill = 4;
constexpr int kVolumeImageSpeakerSilent = 5;   // volume 0 to 1
constexpr int kVolumeImageSpeakerLow = 6;      // 2 to 32
constexpr int kVolumeImageSpeakerMiddle = 7;   // 33 to 65
constexpr int kVolumeImageSpeakerHigh = 8;     // 66 and above
constexpr int kVolumeImageSpeakerMuted = 9;
constexpr int kVolumeImageCount = 10;

constexpr int kVolumeMax = 100;
// "GetImg" level of the muted icon.
constexpr int kVolumeLevelMuted = -1;

// The image slot of the speaker icon for a volume level (kVolumeLevelMuted
// for the muted one).
int SpeakerImageSlot(int level);

class CSkinVolume : public CSkinCtrl {
public:
    CSkinVolume();

    int Parse(CXmlNode& node, IVexoCallBack* owner) override;
    void Unload() override;
    int Layout(int parentWidth, int parentHeight) override;
    void Paint(Gdiplus::GpGraphics* graphics) override;
    void SetState(int code) override;
    int DoCommand(const wchar_t* name, int wParam, int lParam) override;
    bool HitTest(int x, int y) override { return Rect().Contains(x, y); }
    bool Tick() override { return visible_ && TakeDirty(); }
    bool OnMouseEnter(int x, int y) override;
    bool OnMouseLeave() override;
    bool OnLButtonDown(int x, int y) override;
    bool OnLButtonUp(int x, int y) override;
    bool OnCaptureMove(int x, int y) override;
    bool OnMouseMove(int x, int y) override;

    int Volume() const { return volume_; }
    bool IsMuted() const { return muted_ != 0; }
    float Alpha() const { return alpha_; }
    int ImageCount() const { return imageCount_; }
    bool HasSpeakerButton() const { return hasSpeaker_ != 0; }
    int TrackStart() const { return trackStart_; }
    int TrackLength() const { return trackLength_; }
    Gdiplus::GpBitmap* Image(int slot) const;
    // The speaker icon for a level ("GetImg").
    Gdiplus::GpBitmap* SpeakerImage(int level) const { return Image(SpeakerImageSlot(level)); }
    // Thumb and track, in the parent's coordinates.
    SkinRect ThumbRect() const;
    SkinRect TrackRect() const;

protected:
    ~CSkinVolume() override = default;

private:
    ISkin* Speaker() const;
    bool HitSpeaker(int x, int y) const;
    void RefreshTrack();
    // Gives the speaker button the icon of the current level or of muting.
    void RefreshSpeakerImage();
    int ThumbImageWidth() const;
    int LevelPixels() const;
    // Applies a volume the user picked and tells the owner.
    void PickVolume(int v);

    // Fields in the order the design lists them.
    int volume_ = 0;
    GdipBitmap images_[kVolumeImageCount];
    int pressX_ = 0;
    int imageCount_ = 0;
    int hasSpeaker_ = 0;
    int muted_ = 0;
    int trackLength_ = 0;
    int trackStart_ = 0;
    int speakerHovered_ = 0;
    float alpha_ = 1.0f;
    int speakerPressed_ = 0;   // the speaker button has the press
    int speakerImageSlot_ = -1; // the icon the speaker button was given last
};

}  // namespace vexo
