// The keyword filter in a player: a link or a page on the block lists of the
// data folder's keywords file opens nothing and is answered with the warning
// box; the switch file can turn the filter off.
#include "platform/text.h"
#include "tests/controller/message_box_catcher.h"
#include "tests/controller/player_fixture.h"
#include "tests/keyword/keyword_file.h"
#include "tests/player_world/clip_seed.h"

#include <algorithm>

namespace vexo::test {
namespace {

constexpr wchar_t kCaption[] = L"\u6620\u65CB\u63D0\u793A";
constexpr wchar_t kLinkBlocked[] =
    L"\u6839\u636E\u76F8\u5173\u6CD5\u5F8B\u6CD5\u89C4\u548C\u653F\u7B56\uFF0C\u8BE5\u8D44\u6E90\u4E0D\u53EF\u70B9\u64AD";
constexpr wchar_t kPageBlocked[] =
    L"\u6839\u636E\u76F8\u5173\u6CD5\u5F8B\u6CD5\u89C4\u548C\u653F\u7B56\uFF0C\u8BE5\u7F51\u7AD9\u4E0D\u53EF\u70B9\u64AD\u3002";
// Never contacted: the page address only names the page to the engine.
constexpr wchar_t kPage[] = L"http://video.example.com/play.html";

class PlayerKeywords : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        ASSERT_TRUE(boxes_.active());
    }
    bool StartSeed(const std::vector<const ClipFile*>& clips) {
        std::wstring error;
        if (!seed_.Start(clips, SeedTuning{}, &error)) {
            ADD_FAILURE() << "seed: " << ToBytes(error);
            return false;
        }
        install_.WithSeeds({seed_.BaseUrl()});
        return LayOut();
    }
    bool BlockLists(const std::vector<KeywordList>& lists) {
        return WriteKeywordsFile(data_.File(L"Playlist\\keywords.xml"), lists);
    }
    std::wstring HashOf(const ClipFile& clip) const { return ToWide(clip.TaskHash()); }
    int Create(const std::wstring& page) {
        player_.Init();
        player_.ctrl().SetPageUrl(page);
        return player_.Create(clip_.ProductLink());
    }
    size_t CallCount(const std::string& call) const {
        const std::vector<std::string> calls = NetCalls();
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
    }
    bool WaitBoxes(size_t count) {
        return host_.PumpUntil([&] { return boxes_.boxes().size() >= count; }, Player::kWaitMs);
    }
    void ExpectWarning(const MessageBoxCatcher::Box& box, const wchar_t* text) {
        EXPECT_EQ(box.owner, host_.hwnd());
        EXPECT_EQ(box.caption, kCaption);
        EXPECT_EQ(box.text, text);
    }
    bool Opened() const { return player_.Count(kPlayStateOpening) > 0 || player_.Count(kPlayStatePlaying) > 0; }

    MessageBoxCatcher boxes_;
    ClipSeed seed_;
};

TEST_F(PlayerKeywords, ABlockedLinkOpensNothingAndIsAnsweredWithTheWarning) {
    ASSERT_TRUE(StartSeed({&clip_}));
    ASSERT_TRUE(BlockLists({{L"content", L"unrelated"}, {L"hash", L"0000;" + HashOf(clip_)}}));
    ASSERT_EQ(Create(kPage), 1);
    ASSERT_TRUE(WaitBoxes(1)) << Story();
    // The resolver posts the warning where it stops: nothing can follow it.
    ASSERT_EQ(boxes_.boxes().size(), 1u);
    ExpectWarning(boxes_.boxes()[0], kLinkBlocked);
    EXPECT_EQ(CallCount("AddTask"), 0u) << Story();
    EXPECT_FALSE(Opened()) << Story();
}

TEST_F(PlayerKeywords, ABlockedPageStopsPlayingOnIt) {
    ASSERT_TRUE(StartSeed({&clip_}));
    ASSERT_TRUE(BlockLists({{L"weburl", L"example.com"}}));
    ASSERT_EQ(Create(kPage), 1);
    ASSERT_TRUE(WaitBoxes(1)) << Story();
    ExpectWarning(boxes_.boxes()[0], kPageBlocked);
    ASSERT_TRUE(host_.PumpUntil([&] { return player_.ctrl().EnginesReady(); }, Player::kWaitMs));
    // Autoplay asks for the link once the engines are up; give the resolver
    // the time an unblocked link needs to reach the engine.
    host_.PumpUntil([&] { return CallCount("AddTask") > 0 || Opened(); }, 3000);
    EXPECT_EQ(CallCount("AddTask"), 0u) << Story();
    EXPECT_FALSE(Opened()) << Story();
    EXPECT_EQ(boxes_.boxes().size(), 1u) << "the link itself is not on the lists";
}

TEST_F(PlayerKeywords, TheSwitchFileLetsTheSameLinkAndPagePlay) {
    ASSERT_TRUE(StartSeed({&clip_}));
    ASSERT_TRUE(BlockLists({{L"hash", HashOf(clip_)}, {L"weburl", L"example.com"}}));
    ASSERT_TRUE(WriteScrambledXml(data_.File(L"Playlist\\WP110.xml"), L"<wp><keyword enable=\"0\"/></wp>"));
    ASSERT_EQ(Create(kPage), 1);
    ASSERT_TRUE(player_.WaitState(kPlayStatePlaying)) << Story();
    EXPECT_EQ(CallCount("AddTask"), 1u);
    EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(PlayerKeywords, WithoutAKeywordsFileTheLinkPlays) {
    ASSERT_TRUE(StartSeed({&clip_}));
    ASSERT_EQ(Create(kPage), 1);
    ASSERT_TRUE(player_.WaitState(kPlayStatePlaying)) << Story();
    EXPECT_EQ(CallCount("AddTask"), 1u);
    EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(PlayerKeywords, ABlockedNextEpisodeIsWarnedOfOnceAndNotFetched) {
    avigen::ClipOptions longer = ShortClipOptions();
    longer.seconds = 10.0;
    ClipFile current(longer, L"current.avi");
    ClipFile next(ShortClipOptions(), L"next.avi");
    ASSERT_TRUE(current.ok() && next.ok());
    ASSERT_TRUE(StartSeed({&current, &next}));
    ASSERT_TRUE(BlockLists({{L"hash", HashOf(next)}}));
    player_.Init();
    player_.ctrl().SetPageUrl(kPage);
    ASSERT_EQ(player_.Create(current.ProductLink()), 1);
    player_.ctrl().StartNextDown(next.ProductLink());
    ASSERT_TRUE(player_.WaitState(kPlayStatePlaying)) << Story();
    // Paused, the open lasts as long as the test needs it.
    player_.ctrl().Pause();
    ASSERT_TRUE(player_.WaitState(kPlayStatePaused)) << Story();
    ASSERT_TRUE(WaitBoxes(1)) << "the complete task never asked for the next episode\n" << Story();
    ExpectWarning(boxes_.boxes()[0], kLinkBlocked);
    // The task monitor goes on looking at the complete task: three more rounds.
    const size_t rounds = CallCount("GetTaskInfo");
    ASSERT_TRUE(host_.PumpUntil([&] { return CallCount("GetTaskInfo") >= rounds + 3; }, Player::kWaitMs))
        << Story();
    EXPECT_EQ(boxes_.boxes().size(), 1u) << "warned once per open";
    EXPECT_EQ(CallCount("AddTask"), 1u) << "only this episode's task\n" << Story();
    EXPECT_EQ(player_.Count(kPlayStateFinished), 0) << "the open lasted: " << Story();
}

}  // namespace
}  // namespace vexo::test
