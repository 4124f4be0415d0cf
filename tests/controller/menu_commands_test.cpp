// The context menu of a playing player: loaded with the player and gone with
// it, its commands reaching the host window as WM_COMMAND and changing the
// player and the engine, and the tooltip window the skin windows ask for.
#include "controller/context_menu.h"
#include "skin/skin_message.h"
#include "skin/text/skin_text.h"
#include "skin/windows/play_window_ids.h"
#include "tests/controller/menu_items.h"
#include "tests/controller/player_fixture.h"

#include <commctrl.h>

namespace vexo::test {
namespace {

// The number of audio streams decides whether the engine has a sound interface to offer, which the
// channel tests depend on.
avigen::ClipOptions ClipWithTracks(int tracks) {
    avigen::ClipOptions options = SmallClip(30.0, 160, 120);
    options.audioStreams = tracks;
    return options;
}

class PlayerMenu : public PlayerTest {
protected:
    // Lays out the installation, creates the player on the clip's path and returns once it plays.
    // Anything that changes the installation has to be set before this call. It returns void
    // because the ASSERT macros need that; a failed one leaves this helper only.
    void Play(const ClipFile& clip) {
        ASSERT_TRUE(clip.ok());
        ASSERT_TRUE(LayOut());
        ASSERT_EQ(player_.Create(clip.path()), 1);
        ASSERT_TRUE(player_.WaitState(kPlayStatePlaying)) << Story();
    }
    CVexoCtrlBase& ctrl() { return player_.ctrl(); }
    HMENU Menu() { return ctrl().ContextMenu(); }
    // As the menu delivers a choice: a command message to the host window.
    void Choose(UINT id) { ::SendMessageW(host_.hwnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    // The note bar's text once it shows `expected`, else what it last showed.
    std::wstring NoteShown(const std::wstring& expected) {
        std::wstring text;
        // The text is taken only while the bar is visible, and each round overwrites the last.
        // After a timeout the caller therefore gets the last text seen, or an empty string if the
        // bar never showed one, and its comparison prints it.
        host_.PumpUntil(
            [&] {
                auto* note = dynamic_cast<CSkinText*>(AsSkinCtrl(ctrl().FindDescendant(L"notetxt")));
                ISkin* bar = ctrl().FindDescendant(L"noteBar");
                if (note && bar && bar->IsVisible()) text = note->Text();
                return text == expected;
            },
            Player::kWaitMs);
        return text;
    }
    // Reads one property through its getter, which answers 0 on success. Starting from -1 keeps a
    // getter that wrote nothing from passing for a real 0.
    int Read(int (CVexoCtrlBase::*getter)(int*)) {
        int value = -1;
        EXPECT_EQ((ctrl().*getter)(&value), 0);
        return value;
    }

    // Has sound, unlike the clip_ of the fixture, so the channel items can be used while it plays.
    ClipFile twoTracks_{ClipWithTracks(2), L"two tracks.avi"};
};

TEST_F(PlayerMenu, IsLoadedWithThePlayerAndGoesWithIt) {
    Play(clip_);
    // Kept in a local because Menu() answers null once the player is closed, and the old handle is
    // needed to see that the menu itself was destroyed.
    const HMENU menu = Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(ItemOf(menu, IDM_FULL_CINEMA).text, L"全屏(影院模式)");
    EXPECT_EQ(ItemOf(menu, IDM_HAND_OFF).text, L"在映旋中播放");
    EXPECT_EQ(CheckedOf(menu, {IDM_ORIGINAL_SIZE, IDM_FULL_NORMAL, IDM_FULL_CINEMA}),
              static_cast<UINT>(IDM_ORIGINAL_SIZE))
        << "marks refreshed when loaded";

    ctrl().ClosePlayer();
    EXPECT_FALSE(::IsMenu(menu));
    EXPECT_EQ(Menu(), nullptr);
}

TEST_F(PlayerMenu, WithoutALanguageModuleThePlayersOwnMenuServes) {
    // Has to come before Play, which lays out the installation and creates the player.
    install_.WithoutLanguage();
    Play(clip_);
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(ItemOf(Menu(), IDM_CHANNEL_SURROUND).text, L"5.1环绕");
    EXPECT_EQ(ItemOf(Menu(), IDM_PLAY_PAUSE).text, L"播放") << "refreshed when loaded, before playing";
}

TEST_F(PlayerMenu, CommandsChangeMuteAspectAndFullScreen) {
    Play(clip_);
    const HMENU menu = Menu();
    ASSERT_NE(menu, nullptr);
    const std::initializer_list<UINT> sizes = {IDM_ORIGINAL_SIZE, IDM_FULL_NORMAL, IDM_FULL_CINEMA};
    const std::initializer_list<UINT> aspects = {IDM_ASPECT_DEFAULT, IDM_ASPECT_4X3, IDM_ASPECT_16X9};
    // The steps build on each other, so their order matters. Cinema forces frame mode 1 but the
    // aspect chosen before is remembered: after 16:9 and then cinema the mode goes 3, 1, and
    // returning to normal full screen gives 3 again. Mute keeps its value through the size and
    // aspect commands.
    struct Step {
        UINT command;
        int mute, full, viewFrame;  // what the player and the engine report afterwards
        UINT size, aspect;          // the marks afterwards
    };
    // The engine's frame mode is 1 while the picture is stretched (cinema),
    // else 0, 2, 3 for the aspect modes.
    const Step steps[] = {
        {IDM_MUTE, 1, 0, 0, IDM_ORIGINAL_SIZE, IDM_ASPECT_DEFAULT},
        {IDM_ASPECT_4X3, 1, 0, 2, IDM_ORIGINAL_SIZE, IDM_ASPECT_4X3},
        {IDM_FULL_NORMAL, 1, 1, 2, IDM_FULL_NORMAL, IDM_ASPECT_4X3},
        {IDM_ASPECT_16X9, 1, 1, 3, IDM_FULL_NORMAL, IDM_ASPECT_16X9},
        {IDM_FULL_CINEMA, 1, 1, 1, IDM_FULL_CINEMA, IDM_ASPECT_16X9},
        {IDM_MUTE, 0, 1, 1, IDM_FULL_CINEMA, IDM_ASPECT_16X9},
        {IDM_FULL_NORMAL, 0, 1, 3, IDM_FULL_NORMAL, IDM_ASPECT_16X9},
        {IDM_ORIGINAL_SIZE, 0, 0, 3, IDM_ORIGINAL_SIZE, IDM_ASPECT_16X9},
        {IDM_ASPECT_DEFAULT, 0, 0, 0, IDM_ORIGINAL_SIZE, IDM_ASPECT_DEFAULT},
    };
    // Choose uses SendMessageW, which returns after the host window has handled the command, so
    // the state can be read at once without pumping messages.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command);
        Choose(step.command);
        EXPECT_EQ(Read(&CVexoCtrlBase::get_Mute), step.mute);
        EXPECT_EQ(Read(&CVexoCtrlBase::get_Full), step.full);
        EXPECT_EQ(Read(&CVexoCtrlBase::get_ViewFrame), step.viewFrame);
        EXPECT_EQ(ItemOf(menu, IDM_MUTE).checked, step.mute != 0);
        EXPECT_EQ(CheckedOf(menu, sizes), step.size);
        EXPECT_EQ(CheckedOf(menu, aspects), step.aspect);
    }
}

TEST_F(PlayerMenu, FullScreenIsRefusedWhileNothingPlaysAndTheCinemaMarkStaysOff) {
    ASSERT_TRUE(LayOut());
    ASSERT_EQ(player_.Create(clip_.path(), 0, 0), 1);
    ASSERT_TRUE(player_.WaitBootstrap());
    // With the engines known to be ready, the refusal below comes from nothing being played and
    // not from an engine that is still missing.
    ASSERT_TRUE(ctrl().EnginesReady());
    Choose(IDM_FULL_CINEMA);
    EXPECT_EQ(Read(&CVexoCtrlBase::get_Full), 0);
    // The mark must follow what the player did, not what was asked: after the refusal the original
    // size is still the checked one.
    EXPECT_EQ(CheckedOf(Menu(), {IDM_ORIGINAL_SIZE, IDM_FULL_NORMAL, IDM_FULL_CINEMA}),
              static_cast<UINT>(IDM_ORIGINAL_SIZE));
}

TEST_F(PlayerMenu, PlayPausePausesAPlayingClipAndResumesIt) {
    Play(clip_);
    Choose(IDM_PLAY_PAUSE);
    ASSERT_TRUE(player_.WaitState(kPlayStatePaused)) << Story();
    // Any command refreshes the marks; the current aspect changes nothing.
    Choose(IDM_ASPECT_DEFAULT);
    EXPECT_EQ(ItemOf(Menu(), IDM_PLAY_PAUSE).text, L"播放");
    Choose(IDM_PLAY_PAUSE);
    // Play has already seen this state once, so the wait is for its second arrival; waiting for
    // the first would succeed without any resume.
    ASSERT_TRUE(player_.WaitState(kPlayStatePlaying, 2)) << Story();
    Choose(IDM_ASPECT_DEFAULT);
    EXPECT_EQ(ItemOf(Menu(), IDM_PLAY_PAUSE).text, L"暂停");
}

// Ends a menu left open, so that a test whose keys went astray fails
// instead of waiting in the menu forever.
void CALLBACK EndStrayMenu(HWND window, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(window, id);
    ::EndMenu();
}

TEST_F(PlayerMenu, ARightClickShowsTheMenuAndTheChosenItemReachesTheHostWindow) {
    Play(clip_);
    // The starting value matters because the mute command toggles: the 1 expected at the end then
    // shows that it ran.
    ASSERT_EQ(Read(&CVexoCtrlBase::get_Mute), 0);
    // Keys the menu reads once it is open: down to the second item (mute), choose it.
    for (WPARAM key : {VK_DOWN, VK_DOWN, VK_RETURN}) ::PostMessageW(host_.hwnd(), WM_KEYDOWN, key, 0);
    // The timer has to be set before the request, since the call that opens the menu does not
    // return until the menu closes. The menu's own message loop still dispatches the timer, so
    // EndStrayMenu can close it after 10000 ms.
    constexpr UINT_PTR kStrayMenuTimer = 0x7E57;
    ::SetTimer(host_.hwnd(), kStrayMenuTimer, 10000, EndStrayMenu);
    // The play window's request when the right button is released over it.
    ctrl().OnEngineEvent(kSkinMsgPlayWindow, kPlayReqRightUp, 0);
    ::KillTimer(host_.hwnd(), kStrayMenuTimer);
    // The choice reaches the host as a message, which may still be waiting in the queue after the
    // menu has closed, so messages are pumped until mute changes.
    ASSERT_TRUE(host_.PumpUntil([&] { return Read(&CVexoCtrlBase::get_Mute) == 1; }, Player::kWaitMs));
    EXPECT_TRUE(ItemOf(Menu(), IDM_MUTE).checked);
}

TEST_F(PlayerMenu, SoundChannelsGoThroughTheEnginesSoundInterface) {
    Play(twoTracks_);
    const HMENU menu = Menu();
    const std::initializer_list<UINT> channels = {IDM_CHANNEL_STEREO, IDM_CHANNEL_LEFT, IDM_CHANNEL_RIGHT,
                                                  IDM_CHANNEL_MIXED, IDM_CHANNEL_SURROUND};
    // No command repeats the one before it, and stereo comes last, so each round has to make a
    // change to pass.
    for (UINT command : {IDM_CHANNEL_RIGHT, IDM_CHANNEL_SURROUND, IDM_CHANNEL_MIXED, IDM_CHANNEL_LEFT,
                         IDM_CHANNEL_STEREO}) {
        SCOPED_TRACE(command);
        Choose(command);
        // The channel number is the item's distance from stereo: IDM_CHANNEL_RIGHT gives 2, the
        // same number the marks use.
        EXPECT_EQ(Read(&CVexoCtrlBase::get_SoundTrack), static_cast<int>(command - IDM_CHANNEL_STEREO))
            << "the engine plays that channel";
        EXPECT_EQ(CheckedOf(menu, channels), command);
        EXPECT_FALSE(ItemOf(menu, command).grayed);
        // The expected note is built from the item's own label, so for the right channel it reads
        // 声道：右声道.
        EXPECT_EQ(NoteShown(L"声道：" + ItemOf(menu, command).text), L"声道：" + ItemOf(menu, command).text);
    }
}

TEST_F(PlayerMenu, WhilePlayingAnAspectChoiceIsNoted) {
    Play(twoTracks_);
    // The default comes last so that it is a change from 4:3. Its note says 默认, which is shorter
    // than the menu's 默认比例, so these texts are spelled out here instead of being read from the
    // items.
    const struct {
        UINT command;
        const wchar_t* note;
    } cases[] = {
        {IDM_ASPECT_16X9, L"画面比例：16:9"},
        {IDM_ASPECT_4X3, L"画面比例：4:3"},
        {IDM_ASPECT_DEFAULT, L"画面比例：默认"},
    };
    for (const auto& c : cases) {
        Choose(c.command);
        EXPECT_EQ(NoteShown(c.note), c.note);
    }
}

TEST_F(PlayerMenu, TheScriptsSoundTrackMovesTheChannelMark) {
    Play(twoTracks_);
    const std::initializer_list<UINT> channels = {IDM_CHANNEL_STEREO, IDM_CHANNEL_LEFT, IDM_CHANNEL_RIGHT,
                                                  IDM_CHANNEL_MIXED, IDM_CHANNEL_SURROUND};
    EXPECT_EQ(ctrl().put_SoundTrack(kSoundMixed), 0);
    EXPECT_EQ(Read(&CVexoCtrlBase::get_SoundTrack), kSoundMixed);
    // No menu command was sent, so setting the property has to refresh the mark by itself.
    EXPECT_EQ(CheckedOf(Menu(), channels), static_cast<UINT>(IDM_CHANNEL_MIXED));
    // The setter answers 0 even for a channel the engine refuses, so only the getter and the mark
    // can show that mixed is still in force.
    EXPECT_EQ(ctrl().put_SoundTrack(7), 0);  // no such channel: the engine refuses it
    EXPECT_EQ(Read(&CVexoCtrlBase::get_SoundTrack), kSoundMixed);
    EXPECT_EQ(CheckedOf(Menu(), channels), static_cast<UINT>(IDM_CHANNEL_MIXED));
}

TEST_F(PlayerMenu, WithoutSoundTheChannelItemsAreGrayedAndChoosingOneChangesNothing) {
    Play(clip_);  // a clip without sound: the engine offers no sound interface
    const HMENU menu = Menu();
    // Sent straight to the host window, the command gets past the graying that would stop a user
    // in the menu, so the player itself has to ignore it.
    Choose(IDM_CHANNEL_RIGHT);
    EXPECT_EQ(Read(&CVexoCtrlBase::get_SoundTrack), 0);
    EXPECT_EQ(CheckedOf(menu, {IDM_CHANNEL_STEREO, IDM_CHANNEL_RIGHT}), static_cast<UINT>(IDM_CHANNEL_STEREO));
    for (UINT id = IDM_CHANNEL_STEREO; id <= IDM_CHANNEL_SURROUND; ++id)
        EXPECT_TRUE(ItemOf(menu, id).grayed) << id;
}

TEST_F(PlayerMenu, HandOffCommandsAreLeftToTheHost) {
    Play(clip_);
    // False means the player did not take the message and the host is free to handle it.
    for (UINT id : {IDM_HAND_OFF, IDM_REPORT_PAGE, IDM_ADD_TO_CLOUD, IDM_ACCELERATION})
        EXPECT_FALSE(ctrl().RouteHostMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0)) << id;
    EXPECT_EQ(Read(&CVexoCtrlBase::get_Mute), 0);
    EXPECT_TRUE(ctrl().RouteHostMessage(WM_COMMAND, MAKEWPARAM(IDM_MUTE, 0), 0));
    EXPECT_EQ(Read(&CVexoCtrlBase::get_Mute), 1);
    // The high word of a WM_COMMAND is 0 for a menu and 1 for an accelerator. Mute toggles, so had
    // this one been taken the value would have gone back to 0.
    EXPECT_FALSE(ctrl().RouteHostMessage(WM_COMMAND, MAKEWPARAM(IDM_MUTE, 1), 0))
        << "an accelerator, not the menu";
    EXPECT_EQ(Read(&CVexoCtrlBase::get_Mute), 1);
}

TEST_F(PlayerMenu, TheTooltipWindowIsTheSkinWindowsAnswerUntilThePlayerCloses) {
    ASSERT_TRUE(LayOut());
    ASSERT_EQ(player_.Create(clip_.path(), 0, 0), 1);
    const HWND tooltip = ctrl().TooltipWindow();
    ASSERT_NE(tooltip, nullptr);
    wchar_t name[64] = {};
    ::GetClassNameW(tooltip, name, 64);
    EXPECT_STREQ(name, L"tooltips_class32");
    const LONG style = ::GetWindowLongW(tooltip, GWL_STYLE);
    // Masked to the three bits of interest, because the window may carry other styles as well.
    EXPECT_EQ(style & (WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP), WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP);
    EXPECT_NE(::GetWindowLongW(tooltip, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    // A tooltip without a maximum width answers -1 and keeps its text on one line; with a width
    // set, long text can wrap.
    EXPECT_EQ(::SendMessageW(tooltip, TTM_GETMAXTIPWIDTH, 0, 0), 512);
    // The time in milliseconds a tip stays up while the pointer rests.
    EXPECT_EQ(::SendMessageW(tooltip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 4000);
    EXPECT_EQ(::GetWindow(tooltip, GW_OWNER), host_.hwnd());
    // The message answers with the window handle squeezed into an int. That loses nothing, since
    // Windows keeps window handles to 32 significant bits even in a 64-bit process.
    EXPECT_EQ(ctrl().OnEngineEvent(kSkinMsgGetTooltipControl, 0, 0),
              static_cast<int>(reinterpret_cast<INT_PTR>(tooltip)));

    ctrl().ClosePlayer();
    EXPECT_FALSE(::IsWindow(tooltip));
    // After closing, the answer is 0 and not the stale handle, so a skin window that asks late
    // gets no destroyed window.
    EXPECT_EQ(ctrl().OnEngineEvent(kSkinMsgGetTooltipControl, 0, 0), 0);
}

}  // namespace
}  // namespace vexo::test
