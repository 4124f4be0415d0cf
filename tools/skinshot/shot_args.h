// skinshot's command line: the skin, the size, and what to set on which
// element before the picture is taken.
#pragma once

#include <string>
#include <vector>

namespace vexo::skinshot {

struct ElementChange {
    enum Kind { kState, kText, kPos, kMap, kBig } kind;
    std::wstring id;
    std::wstring value;  // the text, the number or the map pattern
    int state = 0;
};

struct ShotArgs {
    std::wstring skinDir;  // ...\Skins\Common; empty: the build's default skin
    std::wstring out = L"skinshot.png";
    int width = 640;
    int height = 360;
    bool fullScreen = false;
    std::vector<ElementChange> changes;  // in command-line order
};

// False (with a message) when an argument is not understood.
bool ParseShotArgs(int argc, wchar_t** argv, ShotArgs& args, std::wstring& error);

// A Unix path ("/work/x") as Wine's Windows path ("Z:\work\x"); other paths
// with forward slashes turned round.
std::wstring WindowsPath(const std::wstring& path);

extern const wchar_t kUsage[];

}  // namespace vexo::skinshot
