// skinshot run as a person would run it: it writes a PNG in which the play
// area shows the logo on black and the control bar is drawn at the bottom.
#include "platform/handle.h"
#include "tests/skin/skin_test_support.h"

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::test;

namespace {

std::wstring WindowsPath(const char* unix) {
    std::wstring out = L"Z:";
    for (const char* p = unix; *p; ++p) out += (*p == '/') ? L'\\' : static_cast<wchar_t>(*p);
    return out;
}

// Runs skinshot with the arguments; its exit code, or -1 when it did not run.
int RunSkinshot(const std::wstring& arguments) {
    std::wstring command = L"\"" + WindowsPath(VEXO_SKINSHOT_PROGRAM) + L"\" " + arguments;
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    if (!::CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
    ::CloseHandle(pi.hThread);
    ::WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(pi.hProcess, &code);
    ::CloseHandle(pi.hProcess);
    return static_cast<int>(code);
}

class Skinshot : public SkinTest {
protected:
    GdipBitmap LoadShot(const std::wstring& path) {
        Gdiplus::GpBitmap* raw = nullptr;
        if (gp::GdipCreateBitmapFromFile(path.c_str(), &raw) != Ok) return GdipBitmap();
        return GdipBitmap(raw);
    }
    // Pixels of a band that are not black.
    static int LitPixels(Gdiplus::GpBitmap* shot, int left, int top, int right, int bottom, int step = 2) {
        int lit = 0;
        for (int y = top; y < bottom; y += step)
            for (int x = left; x < right; x += step)
                if ((PixelOf(shot, x, y) & 0xFFFFFF) != 0) ++lit;
        return lit;
    }
    TempDir dir_;
};

TEST_F(Skinshot, DrawsTheControlBarAndTheLogo) {
    const std::wstring out = dir_.File(L"normal.png");
    ASSERT_EQ(RunSkinshot(L"--size 640x360 --out \"" + out + L"\""), 0);
    GdipBitmap shot = LoadShot(out);
    ASSERT_TRUE(shot);
    ImageSize size = GetImageSize(shot.get());
    EXPECT_EQ(size.width, 640u);
    EXPECT_EQ(size.height, 360u);
    // The bar: its background everywhere, and buttons at both ends.
    EXPECT_GT(LitPixels(shot.get(), 0, 320, 640, 360), 320 * 20 / 4 * 9 / 10);
    EXPECT_GT(LitPixels(shot.get(), 8, 328, 36, 356, 1), 40) << "the play button";
    EXPECT_GT(LitPixels(shot.get(), 604, 328, 632, 356, 1), 40) << "the full-screen button";
    // The play area is black at its corners, with the logo in the middle.
    EXPECT_EQ(PixelOf(shot.get(), 5, 300) & 0xFFFFFF, 0u);
    EXPECT_EQ(PixelOf(shot.get(), 635, 50) & 0xFFFFFF, 0u);
    EXPECT_GT(LitPixels(shot.get(), 220, 130, 420, 190), 200) << "the logo";
}

TEST_F(Skinshot, ShowsTheBufferingNoteAndTheFullScreenBarWhenAsked) {
    const std::wstring plain = dir_.File(L"plain.png"), noted = dir_.File(L"noted.png");
    ASSERT_EQ(RunSkinshot(L"--size 640x360 --out \"" + plain + L"\""), 0);
    ASSERT_EQ(RunSkinshot(L"--size 640x360 --fullscreen --show noteBar --text \"notetxt=正在缓冲：42 %\" --out \"" +
                          noted + L"\""),
              0);
    GdipBitmap a = LoadShot(plain), b = LoadShot(noted);
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    // The note bar: top right, 240 x 26 at 10 from the edges.
    EXPECT_EQ(LitPixels(a.get(), 390, 10, 630, 36), 0);
    EXPECT_GT(LitPixels(b.get(), 390, 10, 630, 36), 240 * 26 / 4 * 9 / 10);
    // The full-screen bar: top left, 162 x 32 at (3, 2).
    EXPECT_EQ(LitPixels(a.get(), 3, 2, 165, 34), 0);
    EXPECT_GT(LitPixels(b.get(), 3, 2, 165, 34), 162 * 32 / 4 * 9 / 10);
}

TEST_F(Skinshot, RefusesWhatItDoesNotUnderstand) {
    EXPECT_EQ(RunSkinshot(L"--size 0x10"), 2);
    EXPECT_EQ(RunSkinshot(L"--frobnicate"), 2);
    EXPECT_EQ(RunSkinshot(L"--out \"" + dir_.File(L"x.png") + L"\" --state nosuchid=3"), 1);
}

}  // namespace
