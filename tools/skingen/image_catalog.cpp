/*
 * Holds the table that ties each skin image to the function drawing it, and writes the whole set
 * to disk. WriteSkinImages walks the table from SkinImages, calls each entry's make function and
 * saves the bitmap under the entry's relative path. The table holds plain function pointers, so
 * sizes and tones are fixed in BarIcon instances or in small lambdas. GDI+ has to be running
 * before the images are made.
 */
#include "tools/skingen/image_catalog.h"

#include "tools/skingen/backgrounds.h"
#include "tools/skingen/button_strip.h"
#include "tools/skingen/glyphs.h"
#include "tools/skingen/logo.h"
#include "tools/skingen/panel_images.h"
#include "tools/skingen/png_file.h"
#include "tools/skingen/seek_images.h"
#include "tools/skingen/volume_images.h"

#include <windows.h>

#include <cstdio>

namespace vexo::skingen {

namespace {

// Icon buttons of both bars share one cell size, so one image serves both.
constexpr int kIcon = 28;

// Binds painter and tone as template arguments, because the make field of CatalogImage is a plain
// function pointer taking no arguments and cannot carry them at run time. A new bar icon then
// needs only its painter named in the table.
template <GlyphPainter Glyph, Tone T = Tone::Plain>
GdipBitmap BarIcon() {
    return IconButtonStrip(kIcon, kIcon, Glyph, T);
}

}  // namespace

// Returns a reference to one shared table, so callers can keep pointers to its entries for the
// rest of the run.
const std::vector<CatalogImage>& SkinImages() {
    // Built on the first call. The lambdas capture nothing, which is what lets them convert to the
    // function pointer in make; one that captured a variable would not compile here. The column
    // and row counts describe the frames inside the finished bitmap, so they must change together
    // with the function that draws it: a button strip is 5 by 1, while the check box has 4 state
    // columns and 3 mark rows.
    static const std::vector<CatalogImage> images = {
        // Control bar.
        {L"images/bar_bg.png", 1, 1, L"control bar (tiled)", MakeControlBarBackground},
        {L"images/btn_play.png", 5, 1, L"play", BarIcon<PaintPlay>},
        {L"images/btn_pause.png", 5, 1, L"pause", BarIcon<PaintPause>},
        {L"images/speaker_3.png", 5, 1, L"mute / volume 66+", BarIcon<PaintSpeaker3>},
        {L"images/speaker_2.png", 5, 1, L"volume 33-65", BarIcon<PaintSpeaker2>},
        {L"images/speaker_1.png", 5, 1, L"volume 2-32", BarIcon<PaintSpeaker1>},
        {L"images/speaker_0.png", 5, 1, L"volume 0-1", BarIcon<PaintSpeaker0>},
        {L"images/speaker_muted.png", 5, 1, L"unmute / muted", BarIcon<PaintSpeakerMuted>},
        {L"images/btn_fullscreen.png", 5, 1, L"full screen", BarIcon<PaintFullscreen>},
        {L"images/btn_exitfullscreen.png", 5, 1, L"leave full screen", BarIcon<PaintExitFullscreen>},
        {L"images/thumb_round.png", 5, 1, L"seek and volume thumb", MakeRoundThumb},
        {L"images/seek_track.png", 1, 1, L"seek track (big/mini)", MakeSeekTrack},
        {L"images/seek_downloaded.png", 1, 1, L"downloaded", MakeSeekDownloaded},
        {L"images/seek_played.png", 1, 1, L"played", MakeSeekPlayed},
        {L"images/seek_played_end.png", 1, 1, L"played end", MakeSeekPlayedEnd},
        {L"images/seek_skip.png", 1, 1, L"credits mark", MakeSeekSkipMark},
        {L"images/vol_cap_left.png", 1, 1, L"volume left cap", MakeVolumeCapLeft},
        {L"images/vol_track.png", 1, 1, L"volume track", MakeVolumeTrack},
        {L"images/vol_cap_right.png", 1, 1, L"volume right cap", MakeVolumeCapRight},
        {L"images/vol_level.png", 1, 1, L"volume level", MakeVolumeLevel},
        // Play-area tool bar.
        {L"images/fbar_bg.png", 1, 1, L"tool bar (tiled)", MakeToolBarBackground},
        {L"images/btn_screenshot.png", 5, 1, L"snapshot", BarIcon<PaintCamera>},
        {L"images/btn_enhance.png", 5, 1, L"enhance: off", BarIcon<PaintSparkleOutline>},
        {L"images/btn_enhance_close.png", 5, 1, L"enhance: on", BarIcon<PaintSparkleFilled, Tone::Active>},
        {L"images/btn_2t3d.png", 5, 1, L"2D to 3D", BarIcon<Paint3D>},
        {L"images/btn_speed_open.png", 5, 1, L"speed-up: off", BarIcon<PaintBoltOutline>},
        {L"images/btn_speed_shut.png", 5, 1, L"speed-up: on", BarIcon<PaintBoltFilled, Tone::Active>},
        // Notes, ads, the private-list tip, the credits box.
        {L"images/note_accent.png", 1, 1, L"note stripe", MakeNoteAccent},
        {L"images/btn_close_ad.png", 5, 1, L"close ad",
         [] { return IconButtonStrip(24, 24, PaintCross, Tone::Plain, Backdrop::Boxed); }},
        {L"images/tip_bg.png", 1, 1, L"tip strip (tiled)", MakeTipBackground},
        {L"images/tip_shield.png", 1, 1, L"private list", MakeShield},
        {L"images/btn_tip_move.png", 5, 1, L"tip action", [] { return PlateButtonStrip(96, 22, Plate::Primary); }},
        {L"images/btn_close_small.png", 5, 1, L"close (small)",
         [] { return IconButtonStrip(16, 16, PaintCross, Tone::Plain); }},
        {L"images/skip_bg.png", 1, 1, L"credits box", MakeSkipBox},
        {L"images/btn_skip.png", 5, 1, L"skip", [] { return PlateButtonStrip(56, 22, Plate::Primary); }},
        {L"images/btn_notskip.png", 5, 1, L"do not skip", [] { return PlateButtonStrip(56, 22, Plate::Secondary); }},
        {L"images/check.png", 4, 3, L"check box", [] { return CheckBoxGrid(14); }},
        // The 2D-to-3D panel.
        {L"images/panel3d_bg.png", 1, 1, L"3D panel", MakePanelBackground},
        {L"images/combo_field.png", 1, 1, L"drop-down field", MakeComboField},
        {L"images/combo_drop.png", 5, 1, L"drop-down button", MakeComboDrop},
        {L"images/slider_thumb.png", 5, 1, L"slider thumb", MakeSliderThumb},
        {L"images/slider_track.png", 1, 1, L"slider track", MakeSliderTrack},
        {L"images/btn_restore.png", 5, 1, L"restore default",
         [] { return IconButtonStrip(16, 16, PaintRestore, Tone::Plain); }},
        {L"images/info.png", 1, 1, L"format help", MakeInfoSign},
        // Drawn on black where no picture is; looked for one folder above
        // the skin (the build copies it there).
        {L"logo.png", 1, 1, L"logo", MakeLogo},
    };
    // Nothing is drawn by asking for the table; a bitmap comes into being when an entry's make
    // function is called.
    return images;
}

// Creates the skin folder before its images folder, since CreateDirectoryW makes one level at a
// time; the parent of skinDir must already exist. The results are ignored because an existing
// folder also counts as a failure there, and a folder that is really absent shows up when the
// files are saved.
bool WriteSkinImages(const std::wstring& skinDir) {
    ::CreateDirectoryW(skinDir.c_str(), nullptr);
    ::CreateDirectoryW((skinDir + L"\\images").c_str(), nullptr);
    bool ok = true;
    // Carries on after a failure, so one run reports every image that could not be made.
    for (const CatalogImage& image : SkinImages()) {
        // The bitmap is released at the end of each pass, so the whole set is never held in memory
        // at once.
        GdipBitmap bitmap = image.make();
        // Table paths use a forward slash after the images folder, which Windows file calls accept
        // beside the backslash added here. An entry without a folder, such as logo.png, lands
        // directly in skinDir.
        const std::wstring path = skinDir + L"\\" + image.file;
        // An empty bitmap from a failed drawing is caught first, so SavePng receives only a real
        // one.
        if (!bitmap || !SavePng(bitmap.get(), path)) {
            std::fwprintf(stderr, L"skingen: cannot make %ls\n", path.c_str());
            ok = false;
        }
    }
    return ok;
}

}  // namespace vexo::skingen
