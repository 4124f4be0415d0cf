// What the sliders and the volume controls tell their owner: the codes their
// notifications carry (the message is the command number of the element's
// id) and the seek bar's and the volume group's own messages.
#pragma once

namespace vexo {

// Slider and seek-bar notification codes (wparam). The press, drag and
// release carry a pointer to the slider's float position in lparam; the
// skip-mark codes carry the mark.
constexpr int kSliderLeave = 0;        // the mouse left while not pressed
constexpr int kSliderEnter = 1;        // the mouse entered, not on a skip mark
constexpr int kSliderPress = 2;        // left press on the track or the thumb
constexpr int kSliderRelease = 3;      // release after a press
constexpr int kSliderDrag = 4;         // a drag moved the position
constexpr int kSkipMarkEnter = -1;     // the mouse entered over a skip mark
constexpr int kSkipMarkMove = -2;      // the mouse moves over a skip mark
constexpr int kSkipMarkPress = -3;     // left press on a skip mark
constexpr int kSkipMarkRelease = -4;   // release after a press on a skip mark

// The skip marks (lparam of the skip-mark codes).
constexpr int kSkipMarkNone = -1;
constexpr int kSkipMarkEnd = 0;
constexpr int kSkipMarkStart = 1;

// Volume bar notifications with wparam 0 carry one of these in lparam; a
// change of the volume carries the speaker image for the new level in wparam
// and the volume in lparam.
constexpr int kVolumeLeave = 0;             // the mouse left while not pressed
constexpr int kVolumeEnter = 1;             // the mouse entered the bar
constexpr int kVolumeReleasedOutside = 2;   // left release outside the bar

// The volume group sends this message itself (not its command number) with
// wparam 1 when the mouse enters the group and 0 when it leaves.
constexpr int kMsgVolumeGroupHover = 0x100B;  // 4107

// The seek bar's position reports, sent only while reporting is on:
constexpr int kMsgSeekBarPaint = 0x4007;  // 16391 (GDI+ graphics of the bar's surface, 0) before the thumb is drawn
constexpr int kMsgSeekBarMouse = 0x4008;  // 16392 (x, y) on every move inside the bar
constexpr int kSeekBarMouseLeft = -9999;  // x and y of kMsgSeekBarMouse when the mouse leaves

}  // namespace vexo
