// Paints a laid-out mock tree roughly as the player's widgets will: windows
// fill their background, pictures tile or show their frame, buttons show
// one state frame, texts use the face and colour of their style, and the
// seek bar, volume bar, sliders and drop-down follow the widgets' drawing
// rules. What the player would set (texts, states, positions) comes from
// the scene.
#pragma once

#include "tools/skingen/mock_tree.h"

#include <map>
#include <set>
#include <string>

namespace vexo::skingen {

struct MockScene {
    std::set<std::wstring> hidden;                // ids not drawn, with what they hold
    std::map<std::wstring, int> frame;            // button state frame (0 normal, 1 hover, 2 pressed, 3 disabled)
    std::map<std::wstring, int> checked;          // check-box mark row (0 none, 1 checked, 2 half)
    std::map<std::wstring, std::wstring> text;    // texts and captions by id
    bool seekEnabled = true;                      // a disabled seek bar shows its track only
    bool bigSeek = false;
    int seekThumbFrame = 0;
    float seek = 0.35f, loaded = 0.62f;
    float skipStart = 0.04f, skipEnd = 0.93f;
    int volume = 70;
    bool volumeShown = false;
    std::map<std::wstring, float> sliders;        // 2D-to-3D sliders by id
    std::wstring comboText;
    bool picture = true;                          // a picture plays; else the logo on black
};

void PaintMock(Gdiplus::GpGraphics* g, MockSkin& skin, MockNode& root, const MockScene& scene,
               const std::wstring& logoPath);

}  // namespace vexo::skingen
