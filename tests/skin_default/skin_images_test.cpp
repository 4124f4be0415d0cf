// The default skin's images: each one the file names exists and decodes,
// its frames divide it evenly and match the element they are drawn into
// pixel for pixel, no image lies unused, and the build lays the skin out
// byte for byte as committed, the logo one folder above it.
#include "tests/skin_default/default_skin.h"

#include "platform/gdi/gdiplus_object.h"
#include "platform/gdi/gdiplus_session.h"
#include "platform/handle.h"
#include "platform/text.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace vexo;
using vexo::test::ChildElements;
using vexo::test::DefaultSkin;
using vexo::test::DefaultSkinBuilt;
using vexo::test::DefaultSkinSource;
using vexo::test::ReadFileBytes;
using vexo::test::SkinElement;

namespace {

struct Size {
    int width = 0;
    int height = 0;
};

// One image attribute of one element and how its picture is cut.
struct ImageUse {
    std::wstring element;  // id, or the tag when there is none
    std::wstring attribute;
    std::wstring path;
    int columns = 1;
    int rows = 1;
};

const std::set<std::wstring> kButtonTags = {L"btn", L"text_btn", L"textex_btn", L"step_btn"};

// Every image attribute the element's class reads, with its frame layout.
std::vector<ImageUse> ImagesOf(const SkinElement& e) {
    CXmlNode node = e.node;
    const std::wstring name = e.id.empty() ? e.tag : e.id;
    std::vector<ImageUse> uses;
    auto add = [&](const std::wstring& attribute, int columns, int rows) {
        const std::wstring path = node.GetAttribute(attribute);
        if (!path.empty()) uses.push_back({name, attribute, path, columns, rows});
    };
    if (kButtonTags.count(e.tag)) {
        add(L"image", 5, 1);
        add(L"image_left", 5, 1);
        add(L"image_right", 5, 1);
        add(L"imagearrow", 2, 1);
    } else if (e.tag == L"check_btn") {
        add(L"image", 4, 3);
    } else if (e.tag == L"pic") {
        add(L"image", node.GetAttributeInt(L"imagenum", 1), 1);
    } else if (e.tag == L"slider" || e.tag == L"playslider") {
        add(L"image0", 5, 1);  // thumb
        for (int i = 1; i <= 5; ++i) add(FormatW(L"image%d", i), 1, 1);
    } else if (e.tag == L"volumebtn") {
        add(L"image0", 5, 1);  // thumb
        for (int i = 1; i <= 4; ++i) add(FormatW(L"image%d", i), 1, 1);
        // The speaker looks become the mute button's image: button strips.
        for (int i = 5; i <= 9; ++i) add(FormatW(L"image%d", i), 5, 1);
    } else if (e.tag == L"combox") {
        add(L"btImg", 5, 1);
    } else {
        add(L"image", 1, 1);
    }
    return uses;
}

std::wstring WithBackslashes(std::wstring path) {
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    return path;
}

std::vector<std::wstring> PngFilesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    UniqueFind find(::FindFirstFileW((folder + L"\\*.png").c_str(), &data));
    if (!find) return names;
    do names.push_back(data.cFileName);
    while (::FindNextFileW(find.get(), &data));
    return names;
}

class SkinImages : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gdiplus.Start());
        ASSERT_TRUE(skin.Load()) << "cannot read the default skin";
    }

    // The decoded size, or 0 × 0 when the file is missing or no image.
    Size SizeOf(const std::wstring& path) {
        auto known = sizes.find(path);
        if (known != sizes.end()) return known->second;
        Size size;
        Gdiplus::GpImage* image = nullptr;
        const std::wstring file = DefaultSkinSource() + L"\\" + WithBackslashes(path);
        if (gp::GdipLoadImageFromFile(file.c_str(), &image) == Ok) {
            GdipImage owned(image);
            ImageSize s = GetImageSize(image);
            size = {static_cast<int>(s.width), static_cast<int>(s.height)};
        }
        return sizes[path] = size;
    }

    std::vector<ImageUse> AllUses() {
        std::vector<ImageUse> all;
        for (const SkinElement& e : skin.Elements())
            for (const ImageUse& use : ImagesOf(e)) all.push_back(use);
        return all;
    }

    const SkinElement& Only(const std::wstring& id) {
        std::vector<const SkinElement*> found = skin.WithId(id);
        EXPECT_EQ(found.size(), 1u) << "id '" << id << "'";
        return *found.at(0);
    }

    GdiplusSession gdiplus;
    DefaultSkin skin;
    std::map<std::wstring, Size> sizes;
};

}  // namespace

TEST_F(SkinImages, EveryImageDecodesAndItsFramesDivideIt) {
    const std::vector<ImageUse> uses = AllUses();
    EXPECT_GT(uses.size(), 40u);
    for (const ImageUse& use : uses) {
        SCOPED_TRACE(testing::Message() << use.element << " " << use.attribute << "=" << use.path);
        EXPECT_EQ(use.path.find(L'\\'), std::wstring::npos) << "paths use forward slashes";
        const Size size = SizeOf(use.path);
        ASSERT_GT(size.width, 0) << "missing or not an image";
        ASSERT_GT(size.height, 0);
        ASSERT_GE(use.columns, 1);
        EXPECT_EQ(size.width % use.columns, 0) << size.width << " px in " << use.columns << " frames";
        EXPECT_EQ(size.height % use.rows, 0) << size.height << " px in " << use.rows << " rows";
    }
}

// Buttons and check boxes stretch their frame over their rectangle: a frame
// of another size would be drawn blurred.
TEST_F(SkinImages, ButtonFramesHaveTheSizeOfTheirButton) {
    int checked = 0;
    for (const SkinElement& e : skin.Elements()) {
        if (!kButtonTags.count(e.tag) && e.tag != L"check_btn") continue;
        CXmlNode node = e.node;
        const Size size = SizeOf(node.GetAttribute(L"image"));
        const int columns = e.tag == L"check_btn" ? 4 : 5, rows = e.tag == L"check_btn" ? 3 : 1;
        SCOPED_TRACE(testing::Message() << "<" << e.tag << " id='" << e.id << "'>");
        EXPECT_EQ(node.GetAttributeFloat(L"width", 0), size.width / columns);
        EXPECT_EQ(node.GetAttributeFloat(L"height", 0), size.height / rows);
        ++checked;
    }
    EXPECT_GT(checked, 30);
}

// The seek bar draws the big look from row 0 of its strips and the mini look
// from row "miniH", each as high as the bar; the download map is "miniH"
// rows of the downloaded image; the thumb is as high as the bar.
TEST_F(SkinImages, SeekBarStripsHoldBothLooks) {
    CXmlNode seek = Only(L"mediaPos").node;
    const int height = static_cast<int>(seek.GetAttributeFloat(L"height", 0));
    const int mini = seek.GetAttributeInt(L"miniH", 0);
    ASSERT_GT(mini, 0);
    for (const wchar_t* strip : {L"image1", L"image2", L"image4", L"image5"})
        EXPECT_EQ(SizeOf(seek.GetAttribute(strip)).height, mini + height) << strip;
    EXPECT_EQ(SizeOf(seek.GetAttribute(L"image3")).height, mini);
    EXPECT_EQ(SizeOf(seek.GetAttribute(L"image0")).height, height);
}

TEST_F(SkinImages, SliderThumbsAreAsHighAsTheirSlider) {
    for (const wchar_t* id : {L"2t3d_lider", L"2t3d_lider1"}) {
        CXmlNode slider = Only(id).node;
        EXPECT_EQ(SizeOf(slider.GetAttribute(L"image0")).height, slider.GetAttributeFloat(L"height", 0)) << id;
    }
}

// The volume bar hands its speaker looks (slots 5 to 9) to the mute button
// as the level changes, and its track pieces line up on one band.
TEST_F(SkinImages, VolumeLooksFitTheMuteButtonAndTheTrackIsOneBand) {
    CXmlNode volume = Only(L"volume").node;
    CXmlNode mute = Only(L"mute").node;
    const Size button = SizeOf(mute.GetAttribute(L"image"));
    EXPECT_EQ(volume.GetAttributeInt(L"imagenum", 0), 10);
    for (int slot = 5; slot <= 9; ++slot) {
        const Size look = SizeOf(volume.GetAttribute(FormatW(L"image%d", slot)));
        EXPECT_EQ(look.width, button.width) << "slot " << slot;
        EXPECT_EQ(look.height, button.height) << "slot " << slot;
    }
    const int band = SizeOf(volume.GetAttribute(L"image2")).height;
    for (const wchar_t* piece : {L"image1", L"image3", L"image4"})
        EXPECT_EQ(SizeOf(volume.GetAttribute(piece)).height, band) << piece;
    // The thumb's half frame is where the left cap ends: it must hold it.
    EXPECT_GE(SizeOf(volume.GetAttribute(L"image0")).width / 10, SizeOf(volume.GetAttribute(L"image1")).width);
}

TEST_F(SkinImages, EveryImageInTheFolderIsUsed) {
    std::set<std::wstring> used;
    for (const ImageUse& use : AllUses()) used.insert(use.path);
    const std::vector<std::wstring> files = PngFilesIn(DefaultSkinSource() + L"\\images");
    EXPECT_GT(files.size(), 40u);
    for (const std::wstring& name : files) EXPECT_TRUE(used.count(L"images/" + name)) << name << " is not used";
}

// The play window looks for the logo in Skins\, one folder above the skin.
TEST_F(SkinImages, LogoIsAnImageThatFitsTheSmallestPlayArea) {
    const Size logo = SizeOf(L"logo.png");
    ASSERT_GT(logo.width, 0);
    EXPECT_LE(logo.width, 320);
    EXPECT_LE(logo.height, 180 - 40);
}

// What the installer copies: Skins\logo.png and Skins\Common\ with the file
// and every image, the same bytes as committed and nothing else.
TEST_F(SkinImages, BuildLaysTheSkinOutAsInstalled) {
    const std::wstring built = DefaultSkinBuilt(), source = DefaultSkinSource();
    const std::string xml = ReadFileBytes(source + L"\\skin_insert.xml");
    ASSERT_FALSE(xml.empty());
    EXPECT_EQ(ReadFileBytes(built + L"\\Common\\skin_insert.xml"), xml);
    const std::string logo = ReadFileBytes(source + L"\\logo.png");
    ASSERT_FALSE(logo.empty());
    EXPECT_EQ(ReadFileBytes(built + L"\\logo.png"), logo);
    const std::vector<std::wstring> committed = PngFilesIn(source + L"\\images");
    for (const std::wstring& name : committed) {
        const std::string bytes = ReadFileBytes(source + L"\\images\\" + name);
        ASSERT_FALSE(bytes.empty()) << name;
        EXPECT_EQ(ReadFileBytes(built + L"\\Common\\images\\" + name), bytes) << name;
    }
    EXPECT_EQ(PngFilesIn(built + L"\\Common\\images").size(), committed.size());
    EXPECT_TRUE(PngFilesIn(built + L"\\Common").empty()) << "the logo belongs one folder up";
}
