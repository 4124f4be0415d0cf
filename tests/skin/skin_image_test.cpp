// Skin images: a file is decoded once per process however many elements and
// players show it, every element still gets a bitmap object of its own over
// the one copy of the pixels, the pixels are those of the file, and a file
// rewritten on disk is read again.
#include "skin/decoded_images.h"
#include "skin/skin_image.h"
#include "skin/skin_loader.h"
#include "skin/skin_store.h"
#include "skin/skin_window.h"
#include "platform/gdi/image_codec.h"
#include "platform/text.h"
#include "tests/skin/skin_test_support.h"
#include "tests/support/temp_dir.h"

#include <memory>

using namespace vexo;
using namespace vexo::test;

namespace {

using ElementPtr = std::unique_ptr<CSkinCtrl, SkinDeleter>;

class SkinImageTest : public SkinTest {
protected:
    std::wstring Path(const wchar_t* name) const { return folder_.SkinDir() + name; }
    SkinFolder folder_;
};

// Where the pixels of a bitmap lie, as GDI+ hands them out for reading.
const void* PixelsOf(Gdiplus::GpBitmap* bitmap) {
    ImageSize size = GetImageSize(bitmap);
    Gdiplus::GpRect all(0, 0, static_cast<INT>(size.width), static_cast<INT>(size.height));
    Gdiplus::BitmapData data = {};
    if (gp::GdipBitmapLockBits(bitmap, &all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Ok)
        return nullptr;
    const void* bits = data.Scan0;
    gp::GdipBitmapUnlockBits(bitmap, &data);
    return bits;
}

TEST_F(SkinImageTest, PixelsAreTheFilesWithFullyTransparentOnesCleared) {
    struct Case {
        const char* what;
        ARGB written;
        ARGB loaded;
    } cases[] = {
        {"opaque", 0xFF3366CC, 0xFF3366CC},
        {"half transparent", 0x80FF8000, 0x80FF8000},
        {"nearly transparent", 0x0100FF00, 0x0100FF00},
        // Drawn onto a transparent bitmap, such a pixel leaves nothing behind.
        {"fully transparent", 0x00FF0000, 0x00000000},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring name = FormatW(L"colour%d.png", n++);
        ASSERT_TRUE(folder_.WriteImage(name, 3, 2, c.written));
        GdipBitmap image;
        ASSERT_TRUE(LoadSkinImage(Path(name.c_str()), image));
        ImageSize size = GetImageSize(image.get());
        EXPECT_EQ(size.width, 3u);
        EXPECT_EQ(size.height, 2u);
        EXPECT_EQ(PixelOf(image.get(), 0, 0), c.loaded);
        EXPECT_EQ(PixelOf(image.get(), 2, 1), c.loaded);
    }
}

TEST_F(SkinImageTest, AFileIsDecodedOnceAndEveryLoadGetsItsOwnBitmapOverTheSamePixels) {
    ASSERT_TRUE(folder_.WriteImage(L"a.png", 4, 4, 0xFF00FF00));
    const unsigned before = DecodedImageFileCount();
    GdipBitmap first, second;
    ASSERT_TRUE(LoadSkinImage(Path(L"a.png"), first));
    ASSERT_TRUE(LoadSkinImage(Path(L"a.png"), second));
    EXPECT_EQ(DecodedImageFileCount(), before + 1);
    ASSERT_NE(first.get(), second.get()) << "two threads may draw them at once";
    EXPECT_NE(PixelsOf(first.get()), nullptr);
    EXPECT_EQ(PixelsOf(first.get()), PixelsOf(second.get())) << "the pixels are kept twice";
    EXPECT_EQ(PixelOf(second.get(), 3, 3), 0xFF00FF00u);

    // A bitmap to change is a copy of its own.
    GdipBitmap copy = CopyArgbBitmap(first.get());
    ASSERT_TRUE(copy);
    EXPECT_NE(PixelsOf(copy.get()), PixelsOf(first.get()));
    ASSERT_EQ(gp::GdipBitmapSetPixel(copy.get(), 1, 1, 0xFFFF0000), Ok);
    EXPECT_EQ(PixelOf(first.get(), 1, 1), 0xFF00FF00u);
}

TEST_F(SkinImageTest, ARewrittenFileIsDecodedAgain) {
    ASSERT_TRUE(folder_.WriteImage(L"a.png", 4, 4, 0xFF0000FF));
    GdipBitmap image;
    ASSERT_TRUE(LoadSkinImage(Path(L"a.png"), image));
    // Another size, so the file differs even where write times are coarse.
    ASSERT_TRUE(folder_.WriteImage(L"a.png", 5, 3, 0xFFFFFF00));
    const unsigned before = DecodedImageFileCount();
    GdipBitmap changed;
    ASSERT_TRUE(LoadSkinImage(Path(L"a.png"), changed));
    EXPECT_EQ(DecodedImageFileCount(), before + 1);
    EXPECT_EQ(GetImageSize(changed.get()).width, 5u);
    EXPECT_EQ(PixelOf(changed.get(), 4, 2), 0xFFFFFF00u);
    EXPECT_EQ(PixelOf(image.get(), 3, 3), 0xFF0000FFu) << "the bitmap made before lost its pixels";
}

TEST_F(SkinImageTest, AMissingOrUnreadableFileLeavesTheImageAsItWas) {
    ASSERT_TRUE(folder_.WriteImage(L"a.png", 2, 2, 0xFF123456));
    HANDLE file = ::CreateFileW(Path(L"bad.png").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ::WriteFile(file, "not a picture", 13, &written, nullptr);
    ::CloseHandle(file);

    for (const wchar_t* name : {L"missing.png", L"bad.png"}) {
        SCOPED_TRACE(name);
        GdipBitmap image;
        ASSERT_TRUE(LoadSkinImage(Path(L"a.png"), image));
        Gdiplus::GpBitmap* kept = image.get();
        EXPECT_FALSE(LoadSkinImage(Path(name), image));
        EXPECT_EQ(image.get(), kept);
    }
}

// The decoder is chosen by what the file holds, not by its name: a skin may
// carry BMP or JPEG pictures, and a picture saved under the wrong extension.
TEST_F(SkinImageTest, FilesAreDecodedByTheirContentWhateverTheirName) {
    Gdiplus::GpBitmap* raw = nullptr;
    ASSERT_EQ(gp::GdipCreateBitmapFromScan0(6, 4, 0, PixelFormat32bppARGB, nullptr, &raw), Ok);
    GdipBitmap source(raw);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) gp::GdipBitmapSetPixel(source.get(), x, y, 0xFF2040C0);
    CLSID bmp = {};
    ASSERT_TRUE(FindImageEncoder(L"image/bmp", &bmp));
    std::string jpeg;
    ASSERT_TRUE(EncodeJpeg(source.get(), 95, &jpeg));
    ASSERT_TRUE(folder_.WriteImage(L"real.png", 6, 4, 0xFF2040C0));
    ASSERT_EQ(gp::GdipSaveImageToFile(source.get(), Path(L"picture.bmp").c_str(), &bmp, nullptr), Ok);
    ASSERT_EQ(gp::GdipSaveImageToFile(source.get(), Path(L"bitmap_named.png").c_str(), &bmp, nullptr), Ok);
    ASSERT_TRUE(WriteFileBytes(Path(L"jpeg_named.png"), jpeg));
    ASSERT_TRUE(::CopyFileW(Path(L"real.png").c_str(), Path(L"png_named.bmp").c_str(), FALSE));

    struct Case {
        const wchar_t* name;
        int tolerance;  // JPEG is lossy
    } cases[] = {{L"real.png", 0}, {L"picture.bmp", 0}, {L"bitmap_named.png", 0}, {L"jpeg_named.png", 8},
                 {L"png_named.bmp", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GdipBitmap image;
        ASSERT_TRUE(LoadSkinImage(Path(c.name), image));
        EXPECT_EQ(GetImageSize(image.get()).width, 6u);
        EXPECT_EQ(GetImageSize(image.get()).height, 4u);
        const ARGB pixel = PixelOf(image.get(), 3, 2);
        EXPECT_EQ(pixel >> 24, 0xFFu);
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(static_cast<int>((pixel >> shift) & 0xFF), (0x2040C0 >> shift) & 0xFF, c.tolerance);
    }
}

// A file that starts like a PNG but breaks off is refused, not half drawn.
TEST_F(SkinImageTest, ATruncatedPngIsRefused) {
    ASSERT_TRUE(folder_.WriteImage(L"whole.png", 40, 30, 0xFF808080));
    const std::string bytes = ReadFileBytes(Path(L"whole.png"));
    ASSERT_GT(bytes.size(), 40u);
    for (size_t keep : {size_t{8}, size_t{33}, bytes.size() / 2}) {
        SCOPED_TRACE(keep);
        const std::wstring name = FormatW(L"cut%u.png", static_cast<unsigned>(keep));
        ASSERT_TRUE(WriteFileBytes(Path(name.c_str()), bytes.substr(0, keep)));
        GdipBitmap image;
        EXPECT_FALSE(LoadSkinImage(Path(name.c_str()), image));
        EXPECT_FALSE(image);
    }
}

// The fill sets every pixel to the colour, alpha included, over whatever the
// bitmap held: a half-transparent background must not blend with the last frame.
TEST_F(SkinImageTest, FillSetsEveryPixelWithoutBlending) {
    const ARGB colours[] = {0xFF102030, 0x80FF0000, 0x00000000, 0x01FFFFFF};
    for (ARGB colour : colours) {
        SCOPED_TRACE(testing::Message() << std::hex << colour);
        GdipBitmap bitmap = NewArgbBitmap(7, 5);
        ASSERT_TRUE(bitmap);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) gp::GdipBitmapSetPixel(bitmap.get(), x, y, 0xFF00FF00);
        ASSERT_TRUE(FillArgbBitmap(bitmap.get(), colour));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) ASSERT_EQ(PixelOf(bitmap.get(), x, y), colour) << x << "," << y;
    }
    EXPECT_FALSE(FillArgbBitmap(nullptr, 0xFF000000));
}

// Two players of one process load the same skin: its images are decoded by
// the first only, and both trees draw the same pixels through bitmaps of
// their own.
TEST_F(SkinImageTest, TwoLoadedSkinsShareTheDecodedImages) {
    ASSERT_TRUE(folder_.WriteImage(L"red.png", 6, 4, 0xFFFF0000));
    ASSERT_TRUE(folder_.WriteImage(L"half.png", 3, 3, 0x8000FF00));
    ASSERT_TRUE(folder_.WriteSkin(
        "<skin><template/><views><view>"
        "<pic id='one' image='red.png'/><pic id='two' image='half.png'/><pic id='three' image='red.png'/>"
        "</view></views></skin>"));
    HWND host = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(host, nullptr);

    const unsigned before = DecodedImageFileCount();
    struct Player {
        RecordingOwner owner;
        CWindowRegistry registry;
        ElementPtr root{TestBlock::Make()};
    } players[2];
    for (Player& p : players) {
        p.owner.registry = &p.registry;
        p.owner.window = host;
        ASSERT_TRUE(LoadSkin(folder_.installDir(), SkinRoot{p.root.get(), &p.owner, &p.registry, host}));
    }
    EXPECT_EQ(DecodedImageFileCount(), before + 2) << "two files, decoded once each";

    for (const wchar_t* id : {L"one", L"two", L"three"}) {
        SCOPED_TRACE(id);
        auto* a = AsSkinCtrl(players[0].root->FindChild(id));
        auto* b = AsSkinCtrl(players[1].root->FindChild(id));
        ASSERT_TRUE(a && b && a->MainImage() && b->MainImage());
        EXPECT_NE(a->MainImage(), b->MainImage());
        EXPECT_EQ(PixelsOf(a->MainImage()), PixelsOf(b->MainImage()));
        ImageSize size = GetImageSize(a->MainImage());
        ASSERT_EQ(size.width, GetImageSize(b->MainImage()).width);
        ASSERT_EQ(size.height, GetImageSize(b->MainImage()).height);
        for (int y = 0; y < static_cast<int>(size.height); ++y)
            for (int x = 0; x < static_cast<int>(size.width); ++x)
                ASSERT_EQ(PixelOf(a->MainImage(), x, y), PixelOf(b->MainImage(), x, y)) << x << "," << y;
    }
    EXPECT_EQ(PixelOf(AsSkinCtrl(players[1].root->FindChild(L"two"))->MainImage(), 1, 1), 0x8000FF00u);
    for (Player& p : players) p.root.reset();
    ::DestroyWindow(host);
}

TEST_F(SkinImageTest, ImagesOutliveTheSkinStoreAndTheNextPlayerFindsThemDecoded) {
    ASSERT_TRUE(folder_.WriteImage(L"a.png", 2, 2, 0xFF0000FF));
    GdipBitmap image;
    ASSERT_TRUE(LoadSkinImage(Path(L"a.png"), image));
    const unsigned before = DecodedImageFileCount();
    ReleaseSkinStore();
    EXPECT_EQ(PixelOf(image.get(), 1, 1), 0xFF0000FFu) << "an element's image lost its pixels";
    GdipBitmap again;
    ASSERT_TRUE(LoadSkinImage(Path(L"a.png"), again));
    EXPECT_EQ(DecodedImageFileCount(), before);
    EXPECT_EQ(PixelOf(again.get(), 0, 0), 0xFF0000FFu);
}

// A subview's own image becomes its window's first back buffer when the
// sizes agree, and the window paints into it: that must never reach the
// pixels other elements show.
TEST_F(SkinImageTest, AWindowPaintingItsBackBufferLeavesTheSkinImageAlone) {
    ASSERT_TRUE(folder_.WriteImage(L"bg.png", 40, 30, 0xFF00FF00));
    SetSkinLocation(folder_.installDir());
    HWND host = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(host, nullptr);
    RecordingOwner owner;
    owner.window = host;
    auto* window = new CSkinWindow();
    ASSERT_TRUE(window->CreateSkinWindow(host, kSkinWindowVisibleStyle));
    window->SetOwner(&owner);
    CXmlNode node = ParseNode(L"<subview image='bg.png' width='40' height='30' bgcolor='FFFF0000'/>");
    window->Parse(node, &owner);
    window->Layout(100, 100);
    window->Render();
    EXPECT_EQ(PixelOf(window->BackBuffer(), 5, 5), 0xFFFF0000u);

    GdipBitmap image;
    ASSERT_TRUE(LoadSkinImage(Path(L"bg.png"), image));
    EXPECT_EQ(PixelOf(image.get(), 5, 5), 0xFF00FF00u) << "the window painted into the skin image";
    window->Unload();
    window->Destroy();
    ::DestroyWindow(host);
}

}  // namespace
