/*
 * Implements a volume bar made of a track with caps and fill, a thumb and an optional speaker
 * button as its first child. Parse and Layout work out the track's start and length, which
 * painting, hit tests and the mouse arithmetic all share. The SetPos command changes the volume
 * without a notification, while presses and drags go through PickVolume, which sends one. Both
 * then let RefreshSpeakerImage give the button the icon for the level, or the muted one. Points
 * arrive in the coordinates of left_ and top_ and are made relative to the bar before the button
 * gets them.
 */
#include "skin/sliders/skin_volume.h"

#include "skin/owner_window_lock.h"
#include "skin/skin_arg.h"
#include "skin/skin_command.h"
#include "skin/skin_image.h"
#include "skin/skin_kind.h"
#include "skin/skin_state.h"
#include "skin/sliders/skin_slider.h"
#include "skin/sliders/slider_drawing.h"
#include "skin/sliders/slider_fraction.h"
#include "skin/sliders/slider_notify.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <string>

namespace vexo {

namespace {

// Pixels between the speaker button and the track.
constexpr int kSpeakerGap = 5;

// A command name that is an image path, which the numbered images of the
// skin arrive as.
bool IsImagePath(const wchar_t* name) {
    const size_t n = std::wcslen(name);
    if (n < 4) return false;
    // The last four characters are compared in lower case, so a name ending in ".PNG" counts as
    // well.
    std::wstring ext(name + n - 4);
    for (wchar_t& c : ext) c = static_cast<wchar_t>(std::towlower(c));
    return ext == L".bmp" || ext == L".jpg" || ext == L".png";
}

int ClampVolume(int v) { return std::clamp(v, 0, kVolumeMax); }

}  // namespace

int SpeakerImageSlot(int level) {
    // Comes first, because the muted marker is itself a number and would otherwise fall into one
    // of the ranges below.
    if (level == kVolumeLevelMuted) return kVolumeImageSpeakerMuted;
    if (level <= 1) return kVolumeImageSpeakerSilent;
    // Levels 2 to 32 are low, 33 to 65 middle and anything higher is high; 0 and 1 share the
    // silent icon.
    if (level <= 32) return kVolumeImageSpeakerLow;
    if (level <= 65) return kVolumeImageSpeakerMiddle;
    return kVolumeImageSpeakerHigh;
}

CSkinVolume::CSkinVolume() { kind_ = kSkinKindVolume; }

Gdiplus::GpBitmap* CSkinVolume::Image(int slot) const {
    return slot >= 0 && slot < kVolumeImageCount ? images_[slot].get() : nullptr;
}

int CSkinVolume::ThumbImageWidth() const { return ImageWidth(images_[kVolumeImageThumb].get()); }

ISkin* CSkinVolume::Speaker() const {
    // A button counts as the speaker only as the first child. It is looked up on each call instead
    // of being stored, so no pointer to it can outlive the child list.
    if (children_.empty()) return nullptr;
    ISkin* first = children_.front().element;
    return first->GetKind() == kSkinKindButton ? first : nullptr;
}

bool CSkinVolume::HitSpeaker(int x, int y) const {
    ISkin* speaker = Speaker();
    // Children are placed relative to the bar, so its corner is taken off the point first.
    return speaker && speaker->IsVisible() && speaker->HitTest(x - left_, y - top_);
}

int CSkinVolume::Parse(CXmlNode& node, IVexoCallBack* owner) {
    OwnerWindowLock lock(owner_);
    for (GdipBitmap& image : images_) image.reset();
    // No slot has the number -1, so the next RefreshSpeakerImage cannot mistake the button's icon
    // for the current one.
    speakerImageSlot_ = -1;
    CSkinCtrl::Parse(node, owner);  // offers the numbered images through DoCommand
    imageCount_ = node.GetAttributeInt(L"imagenum", 0);
    // These steps need the children and images that the base parse has just brought in: the track
    // depends on the thumb and the speaker, the icon on the speaker images.
    hasSpeaker_ = Speaker() != nullptr;
    RefreshTrack();
    RefreshSpeakerImage();
    MarkDirty();
    return 1;
}

void CSkinVolume::Unload() {
    for (GdipBitmap& image : images_) image.reset();
    speakerHovered_ = speakerPressed_ = 0;
    speakerImageSlot_ = -1;
    CSkinCtrl::Unload();
    hasSpeaker_ = 0;
}

int CSkinVolume::Layout(int parentWidth, int parentHeight) {
    const int changed = CSkinCtrl::Layout(parentWidth, parentHeight);
    // Must follow the base layout, since the track is derived from the bar's place and size and
    // the speaker's width.
    RefreshTrack();
    return changed;
}

void CSkinVolume::RefreshTrack() {
    // Without a thumb image the track still has a length (with a thumb of no
    // width), so the bar can be clicked and nothing divides by zero.
    const int frame = ThumbImageWidth() / kThumbFrameCount;
    ISkin* speaker = Speaker();
    const int speakerWidth = speaker ? AsSkinCtrl(speaker)->Rect().width : 0;
    if (speaker) {
        // The start includes left_, so it is not relative to the bar. With a bar 200 wide, a 60
        // wide thumb image and a 20 wide speaker, the track starts 25 pixels in and is 200 - 12 -
        // 20 - 5 = 163 long.
        trackStart_ = left_ + speakerWidth + kSpeakerGap;
        trackLength_ = cx_ - frame - speakerWidth - kSpeakerGap;
    } else {
        trackStart_ = left_;
        trackLength_ = cx_ - frame;
    }
}

int CSkinVolume::LevelPixels() const {
    // Multiplied before dividing, since the integer quotient of volume and maximum would be 0 for
    // any volume below the maximum.
    return volume_ >= kVolumeMax ? trackLength_ : trackLength_ * volume_ / kVolumeMax;
}

SkinRect CSkinVolume::ThumbRect() const {
    const int th = ImageHeight(images_[kVolumeImageThumb].get());
    // The same place that Paint gives the thumb, but with the bar's corner added, as the mouse
    // handlers need it.
    return SkinRect{trackStart_ + trackLength_ * volume_ / kVolumeMax, top_ + (cy_ - th) / 2,
                    ThumbImageWidth() / kThumbFrameCount, th};
}

SkinRect CSkinVolume::TrackRect() const {
    // The track is as high as its caps; a track drawn without caps takes
    // the whole bar's height, or it could never be clicked.
    const int capHeight = ImageHeight(images_[kVolumeImageLeftCap].get());
    const int h = capHeight > 0 ? capHeight : cy_;
    // Shifted by half a thumb frame, so the area covers the places the thumb's centre can take and
    // a click puts the centre under the mouse.
    return SkinRect{trackStart_ + ThumbImageWidth() / 10, top_ + (cy_ - h) / 2, trackLength_, h};
}

void CSkinVolume::RefreshSpeakerImage() {
    ISkin* speaker = Speaker();
    if (!speaker) return;
    // Mute overrides the level but leaves volume_ alone, so unmuting brings back the icon for the
    // old volume.
    const int slot = muted_ ? kVolumeImageSpeakerMuted : SpeakerImageSlot(volume_);
    Gdiplus::GpBitmap* image = images_[slot].get();
    // The button keeps a copy of its own: it is given one only on a change.
    if (slot == speakerImageSlot_ || !image) return;
    // The slot is noted only after an image was handed over. If the image is missing, the old icon
    // and the old slot stay, and a later call tries again.
    speaker->DoCommand(kCmdSetImage, ArgFromPointer(image), 0);
    speakerImageSlot_ = slot;
}

void CSkinVolume::Paint(Gdiplus::GpGraphics* graphics) {
    if (!visible_ || !graphics) return;
    SliderSurface surface(cx_, cy_);
    // Without a surface the bar itself is skipped, but the base class still paints the button
    // below.
    if (surface) {
        Gdiplus::GpGraphics* g = surface.graphics();
        Gdiplus::GpBitmap* thumb = images_[kVolumeImageThumb].get();
        Gdiplus::GpBitmap* leftCap = images_[kVolumeImageLeftCap].get();
        Gdiplus::GpBitmap* body = images_[kVolumeImageBody].get();
        Gdiplus::GpBitmap* fill = images_[kVolumeImageFill].get();
        Gdiplus::GpBitmap* rightCap = images_[kVolumeImageRightCap].get();
        // Half a thumb frame: track and fill are drawn from the thumb's centre, not from its left
        // edge.
        const int t = ThumbImageWidth() / 10;
        const int ty = leftCap ? (cy_ - ImageHeight(leftCap)) / 2 : 0;
        const int level = LevelPixels();
        const int x0 = trackStart_ - left_;  // the track start, relative to the bar

        auto whole = [](Gdiplus::GpBitmap* image) { return SkinRect{0, 0, ImageWidth(image), ImageHeight(image)}; };
        // Leaves out the last column of a picture that gets stretched, but keeps at least one.
        auto strip = [](Gdiplus::GpBitmap* image) {
            return SkinRect{0, 0, std::max(1, ImageWidth(image) - 1), ImageHeight(image)};
        };
        DrawImagePart(g, leftCap, SkinRect{x0 + t - ImageWidth(leftCap), ty, ImageWidth(leftCap), ImageHeight(leftCap)},
                      whole(leftCap));
        // The extra column makes the body meet the right cap. On a 200 wide bar without a speaker
        // and with 12 wide frames, the length is 188, the body covers columns 6 to 194 and the cap
        // starts at 194.
        DrawImagePart(g, body, SkinRect{x0 + t, ty, trackLength_ + 1, ImageHeight(body)}, strip(body));
        // Drawn over the body and ending at the thumb's centre; at volume 0 a single column
        // remains there.
        DrawImagePart(g, fill, SkinRect{x0 + t, ty, level + 1, ImageHeight(fill)}, strip(fill));
        DrawImagePart(g, rightCap, SkinRect{cx_ - t, ty, ImageWidth(rightCap), ImageHeight(rightCap)}, whole(rightCap));
        // A press wins over hovering.
        const int frame = pressed_ ? kThumbFramePressed : hover_ ? kThumbFrameHovered : kThumbFrameNormal;
        const int fw = ThumbImageWidth() / kThumbFrameCount, th = ImageHeight(thumb);
        DrawImagePart(g, thumb, SkinRect{x0 + level, (cy_ - th) / 2, fw, th}, SkinRect{frame * fw, 0, fw, th});
        // The alpha is applied to the composed bar as a whole, so overlapping pieces do not show
        // through each other. The button is painted afterwards, without it.
        surface.CopyTo(graphics, left_, top_, alpha_);
    }
    CSkinCtrl::Paint(graphics);  // the speaker button, relative to the bar
}

void CSkinVolume::SetState(int code) {
    OwnerWindowLock lock(owner_);
    CSkinCtrl::SetState(code);
    if (code == kSkinStateDisable || code == kSkinStateHide) {
        // Its handlers are silent now: no release would end the drag.
        pressed_ = 0;
        hover_ = 0;
        MarkDirty();
    }
}

int CSkinVolume::DoCommand(const wchar_t* name, int wParam, int lParam) {
    // Here -1 means that the name was not handled, while 0 means handled, even if the argument was
    // ignored.
    if (!name) return -1;
    OwnerWindowLock lock(owner_);
    if (std::wcscmp(name, kCmdSetPos) == 0) {
        // The volume comes as a plain integer in lParam, not as a pointer to a float as the
        // slider's SetPos takes it. Values out of range are clamped, and an unchanged one causes
        // no repaint.
        const int v = ClampVolume(lParam);
        if (v != volume_) {
            volume_ = v;
            MarkDirty();
            RefreshSpeakerImage();
        }
        return 0;
    }
    if (std::wcscmp(name, kCmdGetPos) == 0) return volume_;
    if (std::wcscmp(name, kCmdGetImg) == 0) return ArgFromPointer(SpeakerImage(wParam));
    if (std::wcscmp(name, kCmdSetMute) == 0) {
        // Values other than 0 and 1 are ignored, so muted_ stays a plain flag.
        if (lParam == 0 || lParam == 1) {
            muted_ = lParam;
            MarkDirty();
            RefreshSpeakerImage();
        }
        return 0;
    }
    if (std::wcscmp(name, kCmdSetAlpha) == 0) {
        const float* value = PointerFromArg<const float>(lParam);
        // NaN has to be refused here, because std::clamp would let it through: its comparisons
        // with NaN are all false.
        if (value && !std::isnan(*value)) {
            alpha_ = std::clamp(*value, 0.0f, 1.0f);
            MarkDirty();
        }
        return 0;
    }
    if (IsImagePath(name)) {
        // wParam is the image slot. The range is checked before it is used as an index, and a
        // failed load asks for no repaint.
        if (wParam >= 0 && wParam < kVolumeImageCount && LoadSkinImage(name, images_[wParam])) {
            if (wParam == speakerImageSlot_) speakerImageSlot_ = -1;  // the button needs the new icon
            MarkDirty();
        }
        return 0;
    }
    return -1;
}

// ---------------------------------------------------------------------------
// Mouse. The speaker button gets coordinates relative to the bar.

void CSkinVolume::PickVolume(int v) {
    // The new volume is stored before the notification, so a receiver that asks for the position
    // in return gets the new value. Callers pass a clamped value that differs from the current
    // one.
    volume_ = v;
    MarkDirty();
    RefreshSpeakerImage();
    Notify(ArgFromPointer(SpeakerImage(v)), v);
}

bool CSkinVolume::OnMouseEnter(int x, int y) {
    OwnerWindowLock lock(owner_);
    if (!visible_ || disabled_ || !HitTest(x, y)) return true;
    if (ThumbRect().Contains(x, y)) {
        hover_ = 1;
        MarkDirty();
    }
    if (HitSpeaker(x, y)) {
        // HitSpeaker was true, so Speaker() is not null here.
        Speaker()->OnMouseEnter(x - left_, y - top_);
        speakerHovered_ = 1;
    }
    Notify(0, kVolumeEnter);
    return true;
}

bool CSkinVolume::OnMouseMove(int x, int y) {
    OwnerWindowLock lock(owner_);
    if (!visible_ || disabled_ || !HitTest(x, y)) return false;
    const int onThumb = ThumbRect().Contains(x, y);
    // Repaints only when the mouse crosses the thumb's edge, not on each move.
    if (onThumb != hover_) {
        hover_ = onThumb;
        MarkDirty();
    }
    const bool onSpeaker = HitSpeaker(x, y);
    // The button gets its enter and leave from these changes while the mouse stays inside the bar;
    // speakerHovered_ makes sure each is sent once per crossing.
    if (onSpeaker && !speakerHovered_) {
        Speaker()->OnMouseEnter(x - left_, y - top_);
        speakerHovered_ = 1;
        MarkDirty();
    } else if (!onSpeaker && speakerHovered_) {
        if (ISkin* speaker = Speaker()) speaker->OnMouseLeave();
        speakerHovered_ = 0;
        MarkDirty();
    }
    return false;
}

bool CSkinVolume::OnMouseLeave() {
    OwnerWindowLock lock(owner_);
    if (!visible_ || disabled_) return true;
    hover_ = 0;
    if (ISkin* speaker = Speaker()) speaker->OnMouseLeave();
    speakerHovered_ = 0;
    // During a drag the leave is held back; a release outside the bar sends kVolumeReleasedOutside
    // instead.
    if (!pressed_) Notify(0, kVolumeLeave);
    MarkDirty();
    return true;
}

bool CSkinVolume::OnLButtonDown(int x, int y) {
    OwnerWindowLock lock(owner_);
    if (!visible_ || disabled_ || !HitTest(x, y)) return true;
    // The thumb is tried before the track it lies on, so grabbing it does not change the volume by
    // itself.
    if (ThumbRect().Contains(x, y)) {
        hover_ = 0;
        pressed_ = 1;
        pressX_ = x;
        MarkDirty();
    } else if (trackLength_ > 0 && TrackRect().Contains(x, y)) {
        // Counts from the thumb's centre at volume 0. With the track starting at 25, a 60 wide
        // thumb image and a length of 160, a press at 111 gives 80 * 100 / 160 = 50.
        const int v = ClampVolume(RoundHalfUp((x - trackStart_ - ThumbImageWidth() / 10) * 100.0 / trackLength_));
        pressX_ = x;
        // A drag may follow any press on the track.
        pressed_ = 1;
        if (v != volume_) PickVolume(v);
    } else if (HitSpeaker(x, y)) {
        Speaker()->OnLButtonDown(x - left_, y - top_);
        // pressed_ stays 0, so moving the mouse after a press on the button does not drag the
        // volume.
        speakerPressed_ = 1;
    }
    return true;
}

bool CSkinVolume::OnCaptureMove(int x, int) {
    OwnerWindowLock lock(owner_);
    if (!visible_ || disabled_ || !pressed_ || trackLength_ <= 0) return false;
    // Moved from the thumb's centre, in volume steps.
    const double centre = ThumbImageWidth() / 10 + trackLength_ * volume_ / kVolumeMax + trackStart_;
    // On a 200 long track, 10 pixels right of the centre at volume 40 gives 5 + 40 = 45. The
    // distance is taken from the thumb's place and not from the last mouse point, so slow moves
    // too small for a step add up.
    const int v = ClampVolume(RoundHalfUp((x - centre) * 100.0 / trackLength_ + volume_));
    if (v != volume_) {
        pressX_ = x;
        PickVolume(v);
    }
    return false;
}

bool CSkinVolume::OnLButtonUp(int x, int y) {
    OwnerWindowLock lock(owner_);
    if (!visible_ || disabled_) return true;
    if (!HitTest(x, y)) Notify(0, kVolumeReleasedOutside);
    // The speaker button hears the release of the press it had, wherever the
    // mouse is now; the button itself decides whether that was a click.
    if (speakerPressed_) {
        if (ISkin* speaker = Speaker()) speaker->OnLButtonUp(x - left_, y - top_);
        speakerPressed_ = 0;
    }
    // Cleared for any release, whether the press was on the thumb, the track or the button.
    pressed_ = 0;
    MarkDirty();
    return true;
}

}  // namespace vexo
