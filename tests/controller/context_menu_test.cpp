// The context menu as the language module holds it, its marks for each
// state of the player, and the audio-stream items a stream list adds.
#include "controller/context_menu.h"
#include "tests/controller/menu_items.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace vexo::test {
namespace {

// The language module the build put beside this program, as the player
// loads it: resources only.
class LanguageModule {
public:
    // Builds the path from the length GetModuleFileNameW returns. If that call fails, the length
    // is 0 and the folder part is empty. No failure is reported here: get() simply returns
    // whatever LoadLibraryExW gave, and the fixture's SetUp is where a null is caught.
    LanguageModule() {
        wchar_t path[MAX_PATH] = {};
        const DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
        std::wstring file(path, n);
        // Cutting at the last backslash drops the program's own name: C:\t\tests.exe becomes C:\t,
        // and the module's name is then appended.
        file = file.substr(0, file.rfind(L'\\')) + L"\\zh_CN.dll";
        // As a data file the module is only mapped for its resources; none of its code runs.
        module_ = ::LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }
    ~LanguageModule() {
        if (module_) ::FreeLibrary(module_);
    }
    HMODULE get() const { return module_; }

private:
    HMODULE module_ = nullptr;
};

class ContextMenuTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes the framework skip the test body, so the tests below use
    // menu_.handle() without checking it again. The module is checked before Load so that a
    // missing DLL is told apart from a menu that would not load.
    void SetUp() override {
        ASSERT_NE(language_.get(), nullptr) << "zh_CN.dll beside the test program";
        ASSERT_TRUE(menu_.Load(language_.get()));
        ASSERT_NE(menu_.handle(), nullptr);
    }
    // Declared before menu_ and therefore destroyed after it, so the module stays loaded for the
    // whole life of the menu read from it.
    LanguageModule language_;
    CContextMenu menu_;
};

TEST_F(ContextMenuTest, HoldsTheItemsOfTheLanguageModuleInOrder) {
    struct Expected { UINT id; const wchar_t* text; };  // text null: a separator
    const Expected expected[] = {
        {IDM_PLAY_PAUSE, L"播放/暂停"}, {IDM_MUTE, L"静音"}, {0, nullptr},
        {IDM_ORIGINAL_SIZE, L"原始尺寸"}, {IDM_FULL_NORMAL, L"全屏(普通模式)"}, {IDM_FULL_CINEMA, L"全屏(影院模式)"},
        {0, nullptr},
        {IDM_ASPECT_DEFAULT, L"默认比例"}, {IDM_ASPECT_4X3, L"4:3"}, {IDM_ASPECT_16X9, L"16:9"}, {0, nullptr},
        {IDM_CHANNEL_STEREO, L"立体声"}, {IDM_CHANNEL_LEFT, L"左声道"}, {IDM_CHANNEL_RIGHT, L"右声道"},
        {IDM_CHANNEL_MIXED, L"混合声道"}, {IDM_CHANNEL_SURROUND, L"5.1环绕"}, {0, nullptr},
        {IDM_ACCELERATION, L"映旋云加速"}, {0, nullptr},
        {IDM_REPORT_PAGE, L"举报"}, {IDM_HAND_OFF, L"在映旋中播放"},
    };
    const std::vector<MenuItem> items = MenuItems(menu_.handle());
    // Fatal, because the loop indexes expected by the menu's own count: with more than the 21
    // entries of the table it would read past the end.
    ASSERT_EQ(items.size(), sizeof expected / sizeof *expected);
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].separator, expected[i].text == nullptr);
        // A separator's row has no text to compare, and building a string from the null pointer
        // would be undefined, so the row ends here.
        if (!expected[i].text) continue;
        EXPECT_EQ(items[i].id, expected[i].id);
        EXPECT_EQ(items[i].text, expected[i].text);
    }
}

TEST_F(ContextMenuTest, MarksFollowThePlayerState) {
    // One state of the player and the marks it must give. The three UINTs each name the one item
    // expected to be checked in its group.
    struct Case {
        const char* name;
        MenuMarks marks;
        const wchar_t* playText;
        bool playGrayed;
        UINT size, aspect, channel;
    };
    // Fills the marks from positional arguments to keep the table short. In the rows below aspect
    // runs 0, 1, 2 for default, 4:3 and 16:9, and channel 0 to 4 for stereo, left, right, mixed
    // and surround.
    auto marks = [](int state, bool live, bool mute, bool full, bool cinema, int aspect, int channel,
                    bool offered) {
        MenuMarks m;
        m.playState = state;
        m.live = live;
        m.mute = mute;
        m.full = full;
        m.cinema = cinema;
        m.aspectMode = aspect;
        m.soundChannel = channel;
        m.channelsOffered = offered;
        return m;
    };
    // The play item reads 暂停 for states 3 and 4 and 播放 for 0, 2 and 10. The cinema row sets both
    // full and cinema and expects IDM_FULL_CINEMA; full alone gives IDM_FULL_NORMAL. Only the live
    // row grays the play item.
    const Case cases[] = {
        {"stopped", marks(0, false, false, false, false, 0, 0, false), L"播放", false,
         IDM_ORIGINAL_SIZE, IDM_ASPECT_DEFAULT, IDM_CHANNEL_STEREO},
        {"playing muted 4:3 left", marks(3, false, true, false, false, 1, 1, true), L"暂停", false,
         IDM_ORIGINAL_SIZE, IDM_ASPECT_4X3, IDM_CHANNEL_LEFT},
        {"buffering full 16:9 surround", marks(4, false, false, true, false, 2, 4, true), L"暂停", false,
         IDM_FULL_NORMAL, IDM_ASPECT_16X9, IDM_CHANNEL_SURROUND},
        {"paused cinema mixed", marks(2, false, true, true, true, 0, 3, true), L"播放", false,
         IDM_FULL_CINEMA, IDM_ASPECT_DEFAULT, IDM_CHANNEL_MIXED},
        {"live playing right", marks(3, true, false, false, false, 0, 2, false), L"暂停", true,
         IDM_ORIGINAL_SIZE, IDM_ASPECT_DEFAULT, IDM_CHANNEL_RIGHT},
        {"opening", marks(10, false, false, false, false, 0, 0, true), L"播放", false,
         IDM_ORIGINAL_SIZE, IDM_ASPECT_DEFAULT, IDM_CHANNEL_STEREO},
    };
    // One menu through all the cases: each refresh has to undo the last.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        menu_.Refresh(c.marks);
        const HMENU m = menu_.handle();
        const MenuItem play = ItemOf(m, IDM_PLAY_PAUSE);
        EXPECT_EQ(play.text, c.playText);
        EXPECT_EQ(play.grayed, c.playGrayed);
        EXPECT_EQ(ItemOf(m, IDM_MUTE).checked, c.marks.mute);
        EXPECT_FALSE(ItemOf(m, IDM_MUTE).radio) << "mute is a plain check mark";
        EXPECT_EQ(CheckedOf(m, {IDM_ORIGINAL_SIZE, IDM_FULL_NORMAL, IDM_FULL_CINEMA}), c.size);
        EXPECT_TRUE(ItemOf(m, c.size).radio);
        EXPECT_EQ(CheckedOf(m, {IDM_ASPECT_DEFAULT, IDM_ASPECT_4X3, IDM_ASPECT_16X9}), c.aspect);
        EXPECT_TRUE(ItemOf(m, c.aspect).radio);
        EXPECT_EQ(CheckedOf(m, {IDM_CHANNEL_STEREO, IDM_CHANNEL_LEFT, IDM_CHANNEL_RIGHT, IDM_CHANNEL_MIXED,
                                IDM_CHANNEL_SURROUND}),
                  c.channel);
        // Walking the ids as numbers relies on the channel ids being consecutive from stereo to
        // surround. Graying follows channelsOffered alone: the live row still has the right
        // channel checked while its items are gray.
        for (UINT id = IDM_CHANNEL_STEREO; id <= IDM_CHANNEL_SURROUND; ++id)
            EXPECT_EQ(ItemOf(m, id).grayed, !c.marks.channelsOffered) << id;
    }
}

// The record starts zeroed and at most 127 characters are copied into the 128 of the name, so the
// last one stays zero and the name is terminated.
AudioStreamRecord Record(int number, int kind, const wchar_t* name) {
    AudioStreamRecord r = {};
    r.streamNumber = number;
    r.kind = kind;
    std::wcsncpy(r.name, name, 127);
    return r;
}

TEST_F(ContextMenuTest, AudioStreamsGoBeforeTheReportItemAndAreReplacedWhole) {
    const AudioStreamRecord first[] = {Record(1, kStreamKindVideo, L"picture"),
                                       Record(2, kStreamKindAudio, L"国语"),
                                       Record(5, kStreamKindAudio, L"English")};
    // The count before any stream is added; the later counts are measured against it, so this test
    // does not depend on how many items the module's menu has.
    const size_t plain = MenuItems(menu_.handle()).size();
    std::vector<AudioMenuEntry> entries = menu_.SetAudioStreams(first, 3, L"配音");
    ASSERT_EQ(entries.size(), 2u) << "only the sound tracks";
    EXPECT_EQ(entries[0].id, static_cast<UINT>(IDM_AUDIO_STREAM_FIRST));
    EXPECT_EQ(entries[0].streamNumber, 2);
    // Item ids are handed out in sequence to the sound tracks kept, while streamNumber keeps the
    // engine's number. The third record therefore gets the second id but still answers with stream
    // 5.
    EXPECT_EQ(entries[1].id, static_cast<UINT>(IDM_AUDIO_STREAM_FIRST + 1));
    EXPECT_EQ(entries[1].streamNumber, 5);

    std::vector<MenuItem> items = MenuItems(menu_.handle());
    // Two tracks and the separator that closes their group.
    ASSERT_EQ(items.size(), plain + 3);
    const int report = PositionOf(items, IDM_REPORT_PAGE);
    // Guards the report - 3 index below.
    ASSERT_GE(report, 3);
    EXPECT_EQ(items[report - 3].id, static_cast<UINT>(IDM_AUDIO_STREAM_FIRST));
    EXPECT_EQ(items[report - 3].text, L"配音1国语");
    // The number in the label counts the listed tracks from 1 and is not the stream number: stream
    // 5 is shown as 2.
    EXPECT_EQ(items[report - 2].text, L"配音2English");
    EXPECT_TRUE(items[report - 1].separator);
    EXPECT_EQ(items[report - 1].id, static_cast<UINT>(IDM_AUDIO_SEPARATOR));
    EXPECT_EQ(items.back().id, static_cast<UINT>(IDM_HAND_OFF)) << "report and hand-off stay the last two";

    menu_.MarkAudioStream(IDM_AUDIO_STREAM_FIRST + 1, entries.size());
    EXPECT_EQ(CheckedOf(menu_.handle(), {IDM_AUDIO_STREAM_FIRST, IDM_AUDIO_STREAM_FIRST + 1}),
              static_cast<UINT>(IDM_AUDIO_STREAM_FIRST + 1));
    // Marking back the other way shows that the earlier mark is cleared in both directions.
    menu_.MarkAudioStream(IDM_AUDIO_STREAM_FIRST, entries.size());
    EXPECT_EQ(CheckedOf(menu_.handle(), {IDM_AUDIO_STREAM_FIRST, IDM_AUDIO_STREAM_FIRST + 1}),
              static_cast<UINT>(IDM_AUDIO_STREAM_FIRST));

    // A name filling the engine's whole buffer, with no zero after it.
    AudioStreamRecord full = Record(7, kStreamKindAudio, L"");
    // Overwrites the terminator too, so whoever reads the name has to stop at 128 characters by
    // itself.
    std::wmemset(full.name, L'x', 128);
    entries = menu_.SetAudioStreams(&full, 1, L"配音");
    ASSERT_EQ(entries.size(), 1u);
    items = MenuItems(menu_.handle());
    // One track and one separator: a new list replaces the old one and does not add to it.
    EXPECT_EQ(items.size(), plain + 2) << "the old items went";
    EXPECT_EQ(ItemOf(menu_.handle(), IDM_AUDIO_STREAM_FIRST).text, L"配音1" + std::wstring(128, L'x'));
    // Id 0 stands for an item that is not in the menu, so the second track of the old list is
    // gone.
    EXPECT_EQ(ItemOf(menu_.handle(), IDM_AUDIO_STREAM_FIRST + 1).id, 0u);

    menu_.RemoveAudioStreams();
    EXPECT_EQ(MenuItems(menu_.handle()).size(), plain);
    // A count of 1 passes just the video record, which leaves nothing to list.
    EXPECT_EQ(menu_.SetAudioStreams(first, 1, L"配音").size(), 0u) << "no sound track: no items";
    EXPECT_EQ(MenuItems(menu_.handle()).size(), plain) << "and no separator";
}

}  // namespace
}  // namespace vexo::test
