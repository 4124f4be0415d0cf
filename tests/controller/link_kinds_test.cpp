// Links the network engine refuses or the media engine cannot open end in
// a note and never play; a live channel plays with seeking switched off.
#include "platform/text.h"
#include "skin/text/skin_text.h"
#include "tests/controller/player_fixture.h"

namespace vexo::test {
namespace {

class PlayerLinks : public PlayerTest {
protected:
    // The note bar's text once it shows one.
    std::wstring WaitNote() {
        std::wstring text;
        host_.PumpUntil(
            [&] {
                auto* note = dynamic_cast<CSkinText*>(AsSkinCtrl(player_.ctrl().FindDescendant(L"notetxt")));
                ISkin* bar = player_.ctrl().FindDescendant(L"noteBar");
                if (note && bar && bar->IsVisible()) text = note->Text();
                return !text.empty();
            },
            Player::kWaitMs);
        return text;
    }
    std::wstring String(UINT id) {
        wchar_t text[260] = {};
        player_.ctrl().OnEngineEvent(0x4027, static_cast<int>(id), static_cast<int>(reinterpret_cast<INT_PTR>(text)));
        return text;
    }
};

TEST_F(PlayerLinks, ARefusedTaskShowsItsNoteAndNeverPlays) {
    // A product link whose hash is no hash: the engine refuses it (-13).
    ASSERT_TRUE(LayOut());
    ASSERT_EQ(player_.Create(L"vexo://100|not-a-hash|x.avi|"), 1);
    EXPECT_EQ(WaitNote(), String(10656)) << Story();
    host_.PumpUntil([] { return false; }, 500);
    EXPECT_EQ(player_.Count(kPlayStatePlaying), 0);
    EXPECT_EQ(player_.Count(kPlayStateBuffering), 0);
}

TEST_F(PlayerLinks, AFileTheMediaEngineCannotOpenShowsPlayFailed) {
    ASSERT_TRUE(LayOut());
    const std::wstring missing = install_.File(L"no such clip.avi");
    ASSERT_EQ(player_.Create(missing), 1);
    EXPECT_EQ(WaitNote(), String(1008));
    EXPECT_EQ(player_.Count(kPlayStatePlaying), 0);
}

TEST_F(PlayerLinks, ALiveChannelPlaysWithoutSeekingOrPausing) {
    ASSERT_TRUE(LayOut());
    ASSERT_EQ(player_.Create(L"vxlive://live-test|channel-one|"), 1);
    ASSERT_TRUE(player_.WaitState(kPlayStatePlaying)) << Story();
    host_.PumpUntil([] { return false; }, 300);
    ISkin* seek = player_.ctrl().FindDescendant(L"mediaPos");
    ISkin* pause = player_.ctrl().FindDescendant(L"pause");
    ASSERT_TRUE(seek && pause);
    EXPECT_FALSE(seek->IsEnabled());
    EXPECT_FALSE(pause->IsEnabled());
    bool live = false;
    for (const JsonValue& line : data_.NetLog().lines) live = live || line["call"].str() == "AddLiveTask";
    EXPECT_TRUE(live);
    player_.Destroy();
    for (const JsonValue& line : data_.NetLog().lines)
        EXPECT_NE(line["call"].str(), "DeleteTask") << "a live task is only stopped";
}

}  // namespace
}  // namespace vexo::test
