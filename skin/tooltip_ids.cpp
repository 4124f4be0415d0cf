/*
 * Maps a tooltip's id to the number of its string by searching a small fixed table; several ids
 * may share one number, as "mute" and "unmute" do.
 */
#include "skin/tooltip_ids.h"

namespace vexo {

namespace {

struct TooltipId {
    const wchar_t* id;
    int stringId;
};

constexpr TooltipId kTooltipIds[] = {
    {L"play", 393},              // 播放
    {L"pause", 394},             // 暂停
    {L"mediaPos", 395},          // 播放进度
    {L"mute", 399},              // 静音
    {L"unmute", 399},
    {L"volume", 400},            // 音量调节
    {L"fullscreen", 416},        // 全屏
    {L"exitfullscreen", 417},    // 退出全屏
    {L"fb_screenshot", 425},     // 截图
    {L"fb_enhance", 443},        // 打开画质增强
    {L"fb_enhance_close", 444},  // 关闭画质增强
    {L"speed_open", 10726},      // 开启映旋云加速
    {L"speed_shut", 10727},      // 关闭映旋云加速
    {L"fb_2t3d", 11121},         // 2D转3D
};

}  // namespace

// The comparison is exact, so "Play" does not find "play". An id without an entry gives 0, a
// number no entry may therefore use.
int TooltipStringIdOf(const std::wstring& id) {
    for (const TooltipId& entry : kTooltipIds)
        if (id == entry.id) return entry.stringId;
    return 0;
}

}  // namespace vexo
