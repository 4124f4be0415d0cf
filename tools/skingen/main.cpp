// skingen: draws the default skin's images and, on request, the sheets to
// look at them. Exit code 0 when everything was written, 1 otherwise, 2 for
// a wrong command line.
#include "tools/skingen/bar_mock.h"
#include "tools/skingen/contact_sheet.h"
#include "tools/skingen/image_catalog.h"
#include "tools/skingen/png_file.h"
#include "tools/skingen/skingen_args.h"

#include "platform/gdi/gdiplus_session.h"

#include <windows.h>

#include <cstdio>

namespace {

// Makes the contact sheet and three bar mock-ups from the skin folder, and goes on after a failure
// so that each one is reported.
bool WritePreview(const vexo::skingen::SkingenArgs& args) {
    using namespace vexo::skingen;
    ::CreateDirectoryW(args.previewDir.c_str(), nullptr);
    bool ok = true;
    // Captures ok by reference, so one failed sheet makes the final result false whatever the
    // later ones do.
    auto write = [&](const vexo::GdipBitmap& bitmap, const wchar_t* name) {
        const std::wstring path = args.previewDir + L"\\" + name;
        if (!bitmap || !vexo::SavePng(bitmap.get(), path)) {
            std::fwprintf(stderr, L"skingen: cannot make %ls\n", path.c_str());
            ok = false;
        }
    };
    write(MakeContactSheet(args.skinDir), L"contact_sheet.png");
    write(MakeBarMock(args.skinDir, 320, 180), L"mock_320.png");
    write(MakeBarMock(args.skinDir, 640, 360), L"mock_640.png");
    write(MakeBarMock(args.skinDir, 1280, 720), L"mock_1280.png");
    return ok;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    vexo::skingen::SkingenArgs args;
    // Checked before GDI+ starts, so a wrong command line writes nothing.
    if (!vexo::skingen::ParseSkingenArgs(argc, argv, &args)) return 2;
    // Lives until wmain returns, outlasting the bitmaps made in the calls below.
    vexo::GdiplusSession gdiplus;
    if (!gdiplus.Start()) {
        std::fwprintf(stderr, L"skingen: GDI+ did not start\n");
        return 1;
    }
    bool ok = vexo::skingen::WriteSkinImages(args.skinDir);
    // WritePreview stands first in the condition so that it still runs when some skin images
    // failed.
    if (!args.previewDir.empty()) ok = WritePreview(args) && ok;
    return ok ? 0 : 1;
}
