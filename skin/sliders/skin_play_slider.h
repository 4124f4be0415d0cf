// CSkinPlaySlider (tag "playslider"): the seek bar. Over its background it
// draws the download map, the played part, the skip-credits marks and the
// thumb, in a mini look or (with "SetBig") a big one taken from other rows of
// the same images. It keeps two section points for the controller and, while
// the controller asks for it, reports its painting and the mouse inside it.
#pragma once

#include "skin/sliders/download_map.h"
#include "skin/sliders/skin_slider.h"

#include <atomic>
#include <cstdint>

namespace vexo {

// A section point that is not set.
constexpr float kSectionPointUnset = -1.0f;

class CSkinPlaySlider : public CSkinSlider {
public:
    CSkinPlaySlider();

    int Parse(CXmlNode& node, IVexoCallBack* owner) override;
    // Lets go of the images and the download map as well.
    void Unload() override;
    // Horizontal bars only: a vertical seek bar draws nothing.
    void Paint(Gdiplus::GpGraphics* graphics) override;
    int DoCommand(const wchar_t* name, int wParam, int lParam) override;
    bool OnMouseLeave() override;
    bool OnMouseMove(int x, int y) override;
    // The mini look shows no thumb, and a thumb that is not shown is not hit.
    bool HitThumb(int x, int y) override;

    // The controller's operations. The map may be set from any thread: it
    // takes only the map's own lock.
    void SetDownloadMap(const uint8_t* bits, int pieceCount, int byteLength, uint32_t value1, uint32_t value2);
    void ClearDownloadMap();  // as "ClearLoadInfo"
    DownloadMap& Map() { return map_; }
    // Reporting on: kMsgSeekBarPaint on every paint, kMsgSeekBarMouse on
    // every move inside the bar and when the mouse leaves it.
    void SetPositionReporting(bool on) { reporting_ = on ? 1 : 0; }
    bool PositionReporting() const { return reporting_ != 0; }
    float SectionStart() const { return sectionStart_; }
    float SectionEnd() const { return sectionEnd_; }
    bool SectionDragging() const { return sectionDragging_ != 0; }
    bool IsSectionStyle() const { return sectionStyle_ != 0; }
    bool IsBig() const { return big_ != 0; }
    int MiniHeight() const { return miniHeight_; }
    int ThumbOffset() const { return thumbOffset_; }

protected:
    ~CSkinPlaySlider() override = default;
    // Half a thumb frame at either end: travel := width - 2 x thumb offset.
    void RefreshTravel() override;

private:
    // The first row of the images' look in use: the big look from row 0,
    // the mini look from row "miniH".
    int SourceRow() const;
    bool ThumbShown() const { return big_ || miniHeight_ <= 0; }
    void PaintBar(Gdiplus::GpGraphics* graphics);
    void PaintPlayed(Gdiplus::GpGraphics* g, int row);
    void PaintSkipMarks(Gdiplus::GpGraphics* g, int row);

    int thumbOffset_ = 0;
    int miniHeight_ = 0;
    float sectionStart_ = kSectionPointUnset;
    float sectionEnd_ = kSectionPointUnset;
    int sectionDragging_ = 0;
    int sectionStyle_ = 0;
    int big_ = 0;
    DownloadMap map_;
    std::atomic<uint8_t> reporting_{0};
};

}  // namespace vexo
