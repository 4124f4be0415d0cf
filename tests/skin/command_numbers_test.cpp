// Command numbers and tooltip string ids by element id, and the number an
// element's notification carries.
#include "skin/command_numbers.h"
#include "skin/tooltip_ids.h"
#include "tests/skin/skin_test_support.h"

#include <memory>

using namespace vexo;
using namespace vexo::test;

namespace {

// The look-up is exact: "Play" with a capital and "play " with a trailing space both give 0, the
// answer for an unknown id.
TEST(SkinCommandNumbers, IdsMapToTheirNumbersAndOthersToZero) {
    struct Case {
        const wchar_t* id;
        int number;
    } cases[] = {
        {L"close", 0x1063},        {L"play", 0x1001},          {L"pause", 0x1002},
        {L"mediaPos", 0x1006},     {L"unmute", 0x100A},        {L"exitfullscreen", 0x106F},
        {L"skipbtn", 0x4021},      {L"viptip_close", 0x4026},  {L"pt_close", 0x1260},
        {L"pt_movepte", 0x1261},   {L"fb_2t3d", 0x1082},       {L"2t3d_lider1", 0x1091},
        {L"2t3d_relider", 0x1092}, {L"fb_enhance_close", 0x107B},
        {L"", 0},                  {L"Play", 0},               {L"play ", 0}, {L"noteBar", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToBytes(c.id, CP_UTF8));
        EXPECT_EQ(CommandNumberOf(c.id), c.number);
    }
}

// An id may have a command number and no tooltip: close is 0x1063 in the table above but 0 here.
// Mute and unmute share one string, 399, while play and pause have one each.
TEST(SkinCommandNumbers, TooltipStringIds) {
    struct Case {
        const wchar_t* id;
        int stringId;
    } cases[] = {
        {L"play", 393},          {L"pause", 394},           {L"mediaPos", 395}, {L"mute", 399},
        {L"unmute", 399},        {L"volume", 400},          {L"fullscreen", 416}, {L"exitfullscreen", 417},
        {L"fb_screenshot", 425}, {L"fb_enhance", 443},      {L"fb_enhance_close", 444},
        {L"speed_open", 10726},  {L"speed_shut", 10727},    {L"fb_2t3d", 11121},
        {L"close", 0},           {L"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToBytes(c.id, CP_UTF8));
        EXPECT_EQ(TooltipStringIdOf(c.id), c.stringId);
    }
}

class SkinNotify : public SkinTest {};

// An id without a number does not silence the element: its notification still arrives once, with
// code 0 and both arguments unchanged.
TEST_F(SkinNotify, NotificationsCarryTheCommandNumberOfTheId) {
    RecordingOwner owner;
    for (const auto& c : {std::make_pair(L"fullscreen", 0x106E), std::make_pair(L"no-such-id", 0)}) {
        std::unique_ptr<CSkinCtrl, SkinDeleter> e(TestBlock::Make());
        e->SetId(c.first);
        e->SetOwner(&owner);
        // Cleared after the id and owner are set, so that only what Notify sends is counted.
        owner.Clear();
        e->Notify(3, 7);
        ASSERT_EQ(owner.events.size(), 1u);
        EXPECT_EQ(owner.events[0].code, c.second);
        EXPECT_EQ(owner.events[0].wParam, 3);
        EXPECT_EQ(owner.events[0].lParam, 7);
    }
    // Without an owner nothing is sent (and nothing breaks).
    std::unique_ptr<CSkinCtrl, SkinDeleter> lonely(TestBlock::Make());
    // With no owner to answer, the result is 0.
    EXPECT_EQ(lonely->Notify(1, 1), 0);
}

// The request reaches the owner as a single notification whose code is 0x10B2, whatever the
// element's id; this element was given none.
TEST_F(SkinNotify, RedrawWithAModeOtherThanZeroOnlyAsksTheOwner) {
    RecordingOwner owner;
    std::unique_ptr<CSkinCtrl, SkinDeleter> e(TestBlock::Make());
    e->SetOwner(&owner);
    e->Redraw(1);
    ASSERT_EQ(owner.events.size(), 1u);
    EXPECT_EQ(owner.events[0].code, 0x10B2);
}

}  // namespace
