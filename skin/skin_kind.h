// Element kinds: the class numbers GetKind answers. Kinds 21 to 24 are
// windows wherever the toolkit asks whether an element is a window.
#pragma once

namespace vexo {

constexpr int kSkinKindPlain = 0;          // CSkinCtrl, CSkinVolumeCtrls
constexpr int kSkinKindText = 1;           // CSkinText, CSkinLinkText
constexpr int kSkinKindImage = 2;          // CSkinImage
constexpr int kSkinKindButton = 3;         // CSkinButton
constexpr int kSkinKindTextButton = 4;     // CSkinButton_Text, CSkinButton_TextEx
constexpr int kSkinKindStepButton = 5;     // CSkinButton_Step
constexpr int kSkinKindCheckButton = 7;    // CSkinButton_Check
constexpr int kSkinKindSlider = 8;         // CSkinSlider
constexpr int kSkinKindCombobox = 18;      // CSkinCombobox
constexpr int kSkinKindSubview = 21;       // a window or root whose tree came from a "subview" element
constexpr int kSkinKindOwnerSupplied = 22; // never deleted by Unload
constexpr int kSkinKindVideoWindow = 23;   // CVideoWnd
constexpr int kSkinKindWindow = 24;        // CSkinWindow, CPlayWnd, C3DTransform as created
constexpr int kSkinKindVolume = 29;        // CSkinVolume
constexpr int kSkinKindForeign = 30;       // never deleted by Unload
constexpr int kSkinKindPlaySlider = 32;    // CSkinPlaySlider

constexpr bool IsWindowKind(int kind) { return kind >= kSkinKindSubview && kind <= kSkinKindWindow; }

}  // namespace vexo
