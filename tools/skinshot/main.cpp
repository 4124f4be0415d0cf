// skinshot: the default (or any) skin laid out at a given size under a real
// window, with element states set from the command line, saved as a PNG.
#include "platform/com.h"
#include "platform/gdi/image_codec.h"
#include "platform/gdi/gdiplus_session.h"
#include "skin/buttons/button_elements.h"
#include "skin/skin_arg.h"
#include "skin/skin_command.h"
#include "skin/sliders/skin_play_slider.h"
#include "skin/sliders/slider_elements.h"
#include "skin/text/text_elements.h"
#include "skin/windows/player_windows.h"
#include "tools/skinshot/shot_args.h"
#include "tools/skinshot/shot_player.h"
#include "tools/skinshot/window_shot.h"

#include <cstdio>
#include <cwchar>
#include <vector>

using namespace vexo;
using namespace vexo::skinshot;

namespace {

// Handles what is already queued for this thread and returns rather than waiting. wmain calls it
// once after the build and once after the changes, so that posted messages reach their windows
// before the picture is taken.
void PumpMessages() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// "1" (or "#") marks a piece on disk, anything else a missing one; most
// significant bit first, as the network engine hands the map over.
std::vector<uint8_t> MapBits(const std::wstring& pattern) {
    // Rounds up to whole bytes: a pattern of 10 characters needs (10 + 7) / 8 = 2 bytes, an empty
    // one none.
    std::vector<uint8_t> bits((pattern.size() + 7) / 8, 0);
    // Character i lands in byte i / 8, counted from the top bit: "1#01" sets 0x80, 0x40 and 0x10,
    // which makes 0xD0.
    for (size_t i = 0; i < pattern.size(); ++i)
        if (pattern[i] == L'1' || pattern[i] == L'#') bits[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
    return bits;
}

// A false result does not end the run: wmain goes on with the remaining changes, still saves the
// picture and then exits with 1.
bool Apply(ShotPlayer& player, const ElementChange& change) {
    std::vector<ISkin*> all = player.FindAll(change.id);
    if (all.empty()) {
        std::fwprintf(stderr, L"skinshot: no element \"%ls\"\n", change.id.c_str());
        return false;
    }
    // Kinds other than kState act on the first match alone, in the order FindAll walks the tree.
    ISkin* element = all.front();
    switch (change.kind) {
    case ElementChange::kState:  // a state goes to every element of that id
        for (ISkin* each : all) each->SetState(change.state);
        return true;
    case ElementChange::kText:
        element->DoCommand(kCmdText, ArgFromPointer(change.value.c_str()), 0);
        return true;
    case ElementChange::kPos: {
        // The element is handed only the address of this local, which lives until the call has
        // returned.
        float pos = std::wcstof(change.value.c_str(), nullptr);
        element->DoCommand(kCmdSetPos, 0, ArgFromPointer(&pos));
        return true;
    }
    case ElementChange::kBig:  // the seek bar's look while the pointer is over the control bar
        element->DoCommand(kCmdSetBig, 1, 0);
        return true;
    case ElementChange::kMap: {
        auto* bar = dynamic_cast<CSkinPlaySlider*>(AsSkinCtrl(element));
        if (!bar) {
            std::fwprintf(stderr, L"skinshot: \"%ls\" is not a seek bar\n", change.id.c_str());
            return false;
        }
        std::vector<uint8_t> bits = MapBits(change.value);
        // The piece count is the pattern's length, not eight per byte, because the last byte may
        // be padded: 10 characters are 10 pieces in 2 bytes.
        bar->SetDownloadMap(bits.data(), static_cast<int>(change.value.size()), static_cast<int>(bits.size()), 0, 0);
        return true;
    }
    }
    return false;
}

// The build's skin: this program sits in <build>\tools\skinshot\.
std::wstring DefaultInstallDir() {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir = path;
    // Cuts the file name and two folders: D:\b\tools\skinshot\skinshot.exe becomes D:\b. Without a
    // backslash left, find_last_of gives npos and the text stays as it is.
    for (int up = 0; up < 3 && !dir.empty(); ++up) dir = dir.substr(0, dir.find_last_of(L'\\'));
    return dir;
}

// ...\Skins\Common -> the installation folder the loader wants.
bool InstallDirOf(const std::wstring& skinDir, std::wstring& installDir) {
    const std::wstring tail = L"\\skins\\common";
    // Keeps the subtraction below from wrapping, and refuses a path that is nothing but the tail,
    // which would leave an empty installation folder.
    if (skinDir.size() <= tail.size()) return false;
    std::wstring end = skinDir.substr(skinDir.size() - tail.size());
    // Only the copy is lowered, so the comparison ignores case while installDir keeps the spelling
    // it was given.
    for (wchar_t& c : end) c = static_cast<wchar_t>(::towlower(c));
    if (end != tail) return false;
    installDir = skinDir.substr(0, skinDir.size() - tail.size());
    return true;
}

}  // namespace

// Exits with 2 when the arguments or the form of the skin folder are refused, with 1 when
// start-up, the build, a change or the saving fails, and with 0 otherwise.
int wmain(int argc, wchar_t** argv) {
    ShotArgs args;
    std::wstring error;
    if (!ParseShotArgs(argc, argv, args, error)) {
        std::fwprintf(stderr, L"skinshot: %ls\n%ls", error.c_str(), kUsage);
        return 2;
    }
    std::wstring installDir = DefaultInstallDir();
    if (!args.skinDir.empty() && !InstallDirOf(args.skinDir, installDir)) {
        std::fwprintf(stderr, L"skinshot: the skin folder must be <install>\\Skins\\Common: %ls\n",
                      args.skinDir.c_str());
        return 2;
    }

    // Declared ahead of the player and the bitmap, so COM and GDI+ outlive both on every way out,
    // the early returns included.
    ComScope com;
    GdiplusSession gdiplus;
    if (!gdiplus.Start()) {
        std::fwprintf(stderr, L"skinshot: GDI+ did not start\n");
        return 1;
    }
    RegisterTextElements();
    RegisterButtonElements();
    RegisterSliderElements();
    RegisterPlayerWindows();

    int rc = 0;
    {
        ShotPlayer player;
        if (!player.Build(installDir, args.width, args.height, error)) {
            std::fwprintf(stderr, L"skinshot: %ls\n", error.c_str());
            return 1;
        }
        PumpMessages();
        // Comes before the changes wherever --fullscreen stood on the command line, so a --state,
        // --show or --hide for one of the full-screen buttons has the last word over
        // SetFullScreen.
        if (args.fullScreen) player.SetFullScreen(true);
        for (const ElementChange& change : args.changes)
            if (!Apply(player, change)) rc = 1;
        PumpMessages();
        GdipBitmap shot = ShootWindows(player.hwnd(), player.registry());
        if (!SavePng(shot.get(), args.out)) {
            std::fwprintf(stderr, L"skinshot: cannot write %ls\n", args.out.c_str());
            rc = 1;
        }
    }
    return rc;
}
