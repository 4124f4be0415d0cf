/*
 * Reads a button's attributes, carries out its named commands and turns mouse events into state
 * changes and notifications. State such as hover_, pressed_, chosen_ and the fade bits is changed
 * here and marked dirty for a later paint. The mouse handlers follow one pattern: check
 * MouseAllowed, change state under OwnerWindowLock, leave the lock's scope, then call Notify. Keep
 * that order when adding a handler, because the owner may act on the button, or even unload it,
 * while it answers.
 */
#include "skin/buttons/skin_button.h"

#include "skin/owner_window_lock.h"
#include "skin/skin_arg.h"
#include "skin/skin_command.h"
#include "skin/skin_cursor.h"
#include "skin/skin_image.h"
#include "skin/skin_kind.h"
#include "skin/skin_state.h"
#include "skin/skin_store.h"
#include "skin/text/skin_text.h"

#include <cwchar>

namespace vexo {

namespace {

constexpr wchar_t kCaptionId[] = L"txt";

}  // namespace

CSkinButton::CSkinButton() { kind_ = kSkinKindButton; }

// A virtual call in a destructor does not reach overrides in derived classes, so this runs
// CSkinButton's own Unload. Whatever a derived class adds must be released by that class.
CSkinButton::~CSkinButton() { Unload(); }

int CSkinButton::Parse(CXmlNode& node, IVexoCallBack* owner) {
    OwnerWindowLock lock(owner_);
    CSkinCtrl::Parse(node, owner);
    imagePath_ = node.GetAttribute(L"image");
    // A parsed button fades only when the skin asks for it: a missing "auto" gives 0, although the
    // field starts as 1.
    auto_ = node.GetAttributeInt(L"auto", 0) != 0 ? 1 : 0;
    clickThroughAlpha_ = node.GetAttributeBool(L"canClickAlpha", false) ? 1 : 0;
    dragEvents_ = node.GetAttributeBool(L"bdrag", false) ? 1 : 0;
    moveShow_ = node.GetAttributeBool(L"moveshow", false) ? 1 : 0;
    pressOffset_ = node.GetAttributeBool(L"bDownMove", true) ? 1 : 0;

    // Both caps make a three-part button; one alone is ignored.
    leftCap_.reset();
    rightCap_.reset();
    leftImagePath_ = node.GetAttribute(L"image_left");
    const std::wstring right = node.GetAttribute(L"image_right");
    if (!leftImagePath_.empty() && !right.empty()) {
        LoadSkinImage(SkinPath(leftImagePath_), leftCap_);
        LoadSkinImage(SkinPath(right), rightCap_);
    }
    // Naming both images is not enough; both must also have loaded. If one fails, the other is
    // dropped below, so threePart_ is 1 exactly when both caps are held.
    threePart_ = leftCap_ && rightCap_ ? 1 : 0;
    if (!threePart_) {
        leftCap_.reset();
        rightCap_.reset();
    }
    return 1;
}

void CSkinButton::Unload() {
    leftCap_.reset();
    rightCap_.reset();
    threePart_ = 0;
    CSkinCtrl::Unload();
}

// Handlers that already hold the lock call CSkinCtrl::SetState directly instead of this override.
void CSkinButton::SetState(int code) {
    OwnerWindowLock lock(owner_);
    CSkinCtrl::SetState(code);
}

// The first child with the id "txt" wins, whatever its kind. Derived buttons override this to name
// another caption child, and CaptionText and the text command follow them.
ISkin* CSkinButton::TextChild() const {
    for (const Child& c : children_) {
        std::wstring id;
        c.element->GetId(id);
        if (id == kCaptionId) return c.element;
    }
    return nullptr;
}

// The kind is checked before the cast, because a "txt" child may be some other element; that case
// gives null, as does having no such child.
CSkinText* CSkinButton::CaptionText() const {
    ISkin* child = TextChild();
    return child && child->GetKind() == kSkinKindText ? static_cast<CSkinText*>(AsSkinCtrl(child)) : nullptr;
}

// The result is 0 for every command, and unknown names are ignored. "SendMsg" is handled before
// the lock is taken, so the owner is notified without it.
int CSkinButton::DoCommand(const wchar_t* name, int wParam, int lParam) {
    if (!name) return 0;
    if (std::wcscmp(name, kCmdSendMsg) == 0) {
        Notify(kButtonRelease, 0);
        return 0;
    }
    OwnerWindowLock lock(owner_);
    if (std::wcscmp(name, kCmdSetChoose) == 0) {
        chosen_ = wParam != 0 ? 1 : 0;
        MarkDirty();
    } else if (std::wcscmp(name, kCmdSetImage) == 0) {
        // A private copy: the sender keeps its bitmap. Three-part buttons
        // keep their parts.
        Gdiplus::GpBitmap* bitmap = PointerFromArg<Gdiplus::GpBitmap>(wParam);
        // The old image is replaced only when the copy succeeded; a failed copy leaves the button
        // looking as before.
        if (bitmap && !threePart_) {
            if (GdipBitmap copy = CopyArgbBitmap(bitmap)) mainImage_ = std::move(copy);
            MarkDirty();
        }
    } else if (std::wcscmp(name, kCmdSetBkColor) == 0) {
        // The colour a button without an image is filled with.
        if (const uint32_t* colour = PointerFromArg<const uint32_t>(wParam)) {
            flatColour_ = *colour;
            bgColour_ = *colour;
            MarkDirty();
        }
    } else if (std::wcscmp(name, kCmdText) == 0) {
        // The text must reach the child first and its cached layout must go before Layout runs, so
        // that the new layout is made from the new text.
        if (ISkin* child = TextChild()) {
            child->DoCommand(kCmdText, wParam, lParam);
            AsSkinCtrl(child)->ClearLayoutCache();
            child->Layout(cx_, cy_);
            MarkDirty();
        }
    } else if (std::wcscmp(name, kCmdReNormal) == 0) {
        // Only the mouse state is cleared; chosen_ and the fade bits stay as they are.
        hover_ = 0;
        pressed_ = 0;
        MarkDirty();
    }
    return 0;
}

// Besides answering, a hit on an enabled button sets the skin cursor, so calling this is not free
// of side effects.
bool CSkinButton::HitTest(int x, int y) {
    if (!visible_ || !InShowArea() || !Rect().Contains(x, y)) return false;
    if (mainImage_ && !clickThroughAlpha_) {
        // The hit mask is the last frame: a transparent pixel there lets the
        // click through. A pixel that cannot be read counts as opaque.
        const unsigned frameWidth = GetImageSize(mainImage_.get()).width / kButtonFrameCount;
        // In a strip 500 pixels wide each frame is 100 wide, so a mouse 10 pixels from the
        // button's left edge reads column 10 + 4 * 100 = 410. Only alpha 0 lets the click through;
        // the faintest visible pixel still takes it.
        const int column = (x - left_) + static_cast<int>(frameWidth) * kButtonFrameHitMask, row = y - top_;
        ARGB pixel = 0;
        if (gp::GdipBitmapGetPixel(mainImage_.get(), column, row, &pixel) == Ok && (pixel >> 24) == 0) return false;
    }
    if (cursorIndex_ != kSkinCursorArrow && !disabled_) SetSkinCursor(cursorIndex_);
    return true;
}

bool CSkinButton::MouseAllowed() const { return !disabled_ && visible_ && InShowArea(); }

bool CSkinButton::OnMouseEnter(int x, int y) {
    if (!MouseAllowed()) return false;
    bool hit = false;
    {
        OwnerWindowLock lock(owner_);
        CSkinCtrl::SetState(kSkinStateHoverOn);
        hit = HitTest(x, y);
        if (hit) {
            if (auto_) animationFlags_ = (animationFlags_ | (kFadeIn | kFadeHoverPhase | kFadeHoverFrame)) ^
                                         (kFadeIdle | kFadeOut);
            MarkDirty();
            // Entering over a transparent pixel is no hit: hover_ stays as it was and the caller
            // gets false.
            hover_ = 1;
        }
    }
    if (hit && dragEvents_) Notify(kButtonEnter, 0);
    return hit;
}

bool CSkinButton::OnMouseLeave() {
    if (!MouseAllowed()) return false;
    {
        OwnerWindowLock lock(owner_);
        // Only a button that faded in fades out: one the mouse entered while
        // it could not take it has no fade to turn round.
        if (auto_ && (animationFlags_ & kFadeHoverPhase))
            animationFlags_ = (animationFlags_ ^ (kFadeIn | kFadeHoverPhase)) | kFadeOut;
        // pressed_ is left alone, so a drag that began on the button goes on through OnCaptureMove
        // after the mouse has left.
        hover_ = 0;
        MarkDirty();
    }
    // The owner gets the same code 0 for a leave as for a click, so with "bdrag" the code alone
    // does not tell them apart.
    if (dragEvents_) Notify(kButtonClick, 0);
    return true;
}

bool CSkinButton::OnLButtonDown(int x, int y) {
    if (!MouseAllowed()) return false;
    bool hit = false;
    {
        OwnerWindowLock lock(owner_);
        hit = HitTest(x, y);
        if (hit) {
            // This is the reference for OnCaptureMove, which reports a drag only when x differs
            // from the last one. After a press at 100, moves to 100, 103 and 103 bring a single
            // kButtonDrag with 103.
            pressX_ = x;
            pressed_ = 1;
            MarkDirty();
            chosen_ = 1;  // stays chosen until "SetChoose" clears it
        } else {
            pressed_ = 0;
        }
    }
    if (hit && dragEvents_) Notify(kButtonPress, x);
    return hit;
}

bool CSkinButton::OnCaptureMove(int x, int) {
    if (!MouseAllowed()) return false;
    if (dragEvents_ && pressed_ && x != pressX_) {
        pressX_ = x;
        Notify(kButtonDrag, x);
    }
    return false;  // the window goes on with hover handling
}

bool CSkinButton::OnLButtonUp(int x, int y) {
    if (!MouseAllowed()) {
        // A button disabled or hidden while held must not stay pressed.
        pressed_ = 0;
        pressX_ = 0;
        return false;
    }
    bool released = false, clicked = false;
    {
        OwnerWindowLock lock(owner_);
        // With "bdrag" the release is reported even when the mouse is no longer over the button,
        // provided it was pressed; the hit test below decides only about the click.
        if (pressed_ && dragEvents_) {
            pressed_ = 0;
            pressX_ = 0;
            MarkDirty();
            released = true;
        }
        CSkinCtrl::SetState(kSkinStateReleased);
        clicked = HitTest(x, y);
        if (auto_ && (animationFlags_ & kFadeHoverPhase))
            animationFlags_ = (animationFlags_ ^ (kFadeIn | kFadeHoverPhase)) | kFadeOut;
        if (!dragEvents_) {
            pressed_ = 0;
            pressX_ = 0;
            MarkDirty();
        }
    }
    // Every state change is made before the owner hears of it: the owner
    // may unload the button in its answer.
    LifeToken::Watch watch = life_.Observe();
    if (released) Notify(kButtonRelease, x);
    // A drag button released over itself at x = 40 sends kButtonRelease with 40, then kButtonClick
    // with 0. The watch was taken before the first of them, as the button may be gone afterwards;
    // after the second, no member is touched.
    if (clicked && watch.Alive()) Notify(kButtonClick, 0);
    return true;
}

}  // namespace vexo
