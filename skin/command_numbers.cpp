/*
 * Looks up an element's id in a fixed table, one entry after another, to get its command number.
 */
#include "skin/command_numbers.h"

namespace vexo {

namespace {

// The id is a bare pointer, not a copy; it points to string literals, which live as long as the
// program.
struct CommandNumber {
    const wchar_t* id;
    int number;
};

// The ids the controller and the panels act on.
constexpr CommandNumber kCommandNumbers[] = {
    {L"close", 0x1063},          {L"play", 0x1001},           {L"pause", 0x1002},
    {L"part_prev", 0x1004},      {L"part_next", 0x1005},      {L"mediaPos", 0x1006},
    {L"volume", 0x1008},         {L"mute", 0x1009},           {L"unmute", 0x100A},
    {L"fullscreen", 0x106E},     {L"exitfullscreen", 0x106F}, {L"textad", 0x1023},
    {L"closeAd", 0x1080},        {L"skipbtn", 0x4021},        {L"notskipbtn", 0x4022},
    {L"speed_open", 0x4023},     {L"speed_shut", 0x4024},     {L"viptip_speed", 0x4025},
    {L"viptip_close", 0x4026},   {L"pt_close", 0x1260},       {L"fb_2t3d", 0x1082},
    {L"2t3d_rb", 0x1084},        {L"2t3d_rg", 0x1085},        {L"2t3d_browb", 0x1086},
    {L"2t3d_chlr", 0x1087},      {L"2t3d_chrl", 0x1088},      {L"2t3d_chud", 0x1089},
    {L"2t3d_chdu", 0x108A},      {L"2t3d_combo", 0x108B},     {L"2t3d_chl", 0x108C},
    {L"2t3d_chr", 0x108D},       {L"2t3d_chu", 0x108E},       {L"2t3d_chd", 0x108F},
    {L"2t3d_lider", 0x1090},     {L"2t3d_lider1", 0x1091},    {L"2t3d_relider", 0x1092},
    {L"fb_screenshot", 0x107D},  {L"fb_enhance", 0x107A},     {L"fb_enhance_close", 0x107B},
    {L"pt_movepte", 0x1261},
};

}  // namespace

// The match is exact and case-sensitive: "mediaPos" gives 0x1006, while "mediapos" gives 0. The
// first match wins, so a second entry with the same id would not be reached.
int CommandNumberOf(const std::wstring& id) {
    for (const CommandNumber& entry : kCommandNumbers)
        if (id == entry.id) return entry.number;
    // Zero stands for no match, so no table entry may use it as its number.
    return 0;
}

}  // namespace vexo
