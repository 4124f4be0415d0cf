// The seek bar's images. The bar element is kSeekHeight pixels high; its
// images hold the big look in rows 0.. and the mini look from row
// kSeekMiniHeight ("miniH") on, so both looks share rows 10 and 11, which
// stay empty in both. The band is 4 pixels (rows 4-7) in the big look and 2
// (rows 2-3) in the mini look; the round thumb is centred on the big band.
#pragma once

#include "platform/gdi/gdiplus_object.h"

namespace vexo::skingen {

constexpr int kSeekHeight = 12;
constexpr int kSeekMiniHeight = 10;

GdipBitmap MakeSeekTrack();       // background of the whole bar
GdipBitmap MakeSeekPlayed();      // played part, stretched
GdipBitmap MakeSeekPlayedEnd();   // right end of the played part
// Fill of the download map. The map is kSeekMiniHeight rows high and is
// scaled to 8 rows (big) or 4 rows (mini) from the top, which puts rows 5-9
// of this image exactly on the band of either look.
GdipBitmap MakeSeekDownloaded();
GdipBitmap MakeSeekSkipMark();    // credits marks
GdipBitmap MakeRoundThumb();      // 5 frames of 12 × 12 (seek bar and volume)

}  // namespace vexo::skingen
