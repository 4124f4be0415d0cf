// The audio streams of a clip with several sound tracks, played by the real
// media engine: the menu items made from the engine's stream list, the
// script's count and selection, selection from the menu, and what a link
// switch does to the list.
#include "controller/context_menu.h"
#include "tests/controller/menu_items.h"
#include "tests/controller/player_fixture.h"

namespace vexo::test {
namespace {

avigen::ClipOptions ClipWithTracks(int tracks) {
    avigen::ClipOptions options = SmallClip(30.0, 160, 120);
    options.audioStreams = tracks;
    return options;
}

// In the clips the writer makes, stream 0 is the picture and the sound
// tracks follow it: the engine's stream numbers of the tracks are 1 and 2.
constexpr int kFirstTrack = 1, kSecondTrack = 2;
constexpr UINT kFirstItem = IDM_AUDIO_STREAM_FIRST, kSecondItem = IDM_AUDIO_STREAM_FIRST + 1;

class PlayerAudioStreams : public PlayerTest {
protected:
    CVexoCtrlBase& ctrl() { return player_.ctrl(); }
    HMENU Menu() { return ctrl().ContextMenu(); }
    int StreamCount() {
        int count = -1;
        EXPECT_EQ(ctrl().get_AudioStreamNum(&count), 0);
        return count;
    }
    // The streams the engine was asked to switch to, in order.
    std::vector<int> Selections() const {
        std::vector<int> streams;
        for (const JsonValue& line : ReadJsonLines(data_.File(L"media_log.jsonl")).lines)
            if (line["call"].str() == "SelectAudioStream")
                streams.push_back(static_cast<int>(line["stream"].integer()));
        return streams;
    }
    UINT MarkedStream() { return CheckedOf(Menu(), {kFirstItem, kSecondItem}); }
    void PlayTwoTracks() {
        ASSERT_TRUE(twoTracks_.ok());
        ASSERT_TRUE(LayOut());
        ASSERT_EQ(player_.Create(twoTracks_.path()), 1);
        ASSERT_TRUE(player_.WaitState(kPlayStatePlaying)) << Story();
        ASSERT_TRUE(host_.PumpUntil([&] { return StreamCount() == 2; }, Player::kWaitMs)) << StreamCount();
    }

    ClipFile twoTracks_{ClipWithTracks(2), L"two tracks.avi"};
};

TEST_F(PlayerAudioStreams, EachTrackBecomesAnItemBeforeTheReportItem) {
    PlayTwoTracks();
    const std::vector<MenuItem> items = MenuItems(Menu());
    const int report = PositionOf(items, IDM_REPORT_PAGE);
    ASSERT_GE(report, 3);
    EXPECT_EQ(items[report - 3].id, kFirstItem);
    EXPECT_EQ(items[report - 2].id, kSecondItem);
    EXPECT_EQ(items[report - 1].id, static_cast<UINT>(IDM_AUDIO_SEPARATOR));
    EXPECT_TRUE(items[report - 1].separator);
    // "配音", the running number, the engine's name of the track.
    for (int i = 0; i < 2; ++i) {
        const std::wstring& text = items[report - 3 + i].text;
        const std::wstring head = L"配音" + std::to_wstring(i + 1);
        EXPECT_EQ(text.substr(0, head.size()), head) << i;
        EXPECT_GT(text.size(), head.size()) << "the track's name follows";
    }
    EXPECT_NE(items[report - 3].text, items[report - 2].text);
    EXPECT_EQ(MarkedStream(), kFirstItem) << "the engine plays the first track";
    EXPECT_TRUE(ItemOf(Menu(), kFirstItem).radio);

    int unused = 0;
    EXPECT_EQ(ctrl().get_AudioStreamNum(nullptr), 1);
    EXPECT_EQ(ctrl().get_AudioStreamNum(&unused), 0);
}

TEST_F(PlayerAudioStreams, TheScriptSelectsByNumberAndOutOfRangeIsRefused) {
    PlayTwoTracks();
    EXPECT_EQ(ctrl().set_AudioStream(2), 0);
    EXPECT_EQ(Selections(), std::vector<int>({kSecondTrack}));
    EXPECT_EQ(MarkedStream(), kSecondItem);

    for (int outside : {0, 3, -1}) {
        SCOPED_TRACE(outside);
        EXPECT_EQ(ctrl().set_AudioStream(outside), 1);
    }
    EXPECT_EQ(ctrl().set_AudioStream(2), 0) << "already the current stream";
    EXPECT_EQ(Selections(), std::vector<int>({kSecondTrack})) << "nothing more reached the engine";
    EXPECT_EQ(MarkedStream(), kSecondItem);

    EXPECT_EQ(ctrl().set_AudioStream(1), 0);
    EXPECT_EQ(Selections(), std::vector<int>({kSecondTrack, kFirstTrack}));
    EXPECT_EQ(MarkedStream(), kFirstItem);
}

TEST_F(PlayerAudioStreams, ChoosingAnItemSelectsItsStream) {
    PlayTwoTracks();
    ::SendMessageW(host_.hwnd(), WM_COMMAND, MAKEWPARAM(kSecondItem, 0), 0);
    EXPECT_EQ(Selections(), std::vector<int>({kSecondTrack}));
    EXPECT_EQ(MarkedStream(), kSecondItem);
    ::SendMessageW(host_.hwnd(), WM_COMMAND, MAKEWPARAM(IDM_AUDIO_STREAM_FIRST + 5, 0), 0);
    EXPECT_EQ(Selections(), std::vector<int>({kSecondTrack})) << "no such item: nothing asked";
    EXPECT_EQ(MarkedStream(), kSecondItem);
}

// A new link's list replaces the old one until the settings have been
// carried over once; after that the list stays and the chosen stream is
// asked for again.
TEST_F(PlayerAudioStreams, ANewLinksListReplacesTheItemsUntilTheFirstSwitchHasSettled) {
    ClipFile oneTrack(ClipWithTracks(1), L"one track.avi");
    ClipFile twoMore(ClipWithTracks(2), L"two more.avi");
    ASSERT_TRUE(oneTrack.ok() && twoMore.ok());
    PlayTwoTracks();
    const size_t withTwo = MenuItems(Menu()).size();

    ASSERT_EQ(ctrl().put_URL(oneTrack.path()), 0);
    ASSERT_TRUE(player_.WaitState(kPlayStatePlaying, 2)) << Story();
    EXPECT_EQ(StreamCount(), 1);
    EXPECT_EQ(MenuItems(Menu()).size(), withTwo - 1) << "rebuilt, not added to";
    EXPECT_EQ(ItemOf(Menu(), kSecondItem).id, 0u);
    EXPECT_EQ(MarkedStream(), kFirstItem);
    EXPECT_TRUE(Selections().empty());

    ASSERT_EQ(ctrl().put_URL(twoMore.path()), 0);
    ASSERT_TRUE(player_.WaitState(kPlayStatePlaying, 3)) << Story();
    EXPECT_EQ(StreamCount(), 1) << "the list of the first switch stays";
    EXPECT_EQ(MenuItems(Menu()).size(), withTwo - 1);
    EXPECT_EQ(Selections(), std::vector<int>({kFirstTrack})) << "the chosen stream asked for again";
}

}  // namespace
}  // namespace vexo::test
