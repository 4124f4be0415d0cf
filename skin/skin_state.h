// The state codes of ISkin::SetState (also the lparam of the "SetState"
// string command).
#pragma once

namespace vexo {

constexpr int kSkinStateDisable = 0;   // disabled := 1
constexpr int kSkinStateEnable = 1;    // disabled := 0
constexpr int kSkinStateHoverOff = 2;  // hover := 0
constexpr int kSkinStateHoverOn = 3;   // hover := 1
constexpr int kSkinStatePressed = 4;   // pressed := 1
constexpr int kSkinStateReleased = 5;  // pressed := 0
constexpr int kSkinStateShow = 6;      // visible := 1, always dirty
constexpr int kSkinStateHide = 7;      // visible := 0, hover := 0, not dirty

}  // namespace vexo
