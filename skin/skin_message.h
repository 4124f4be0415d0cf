// Messages that skin elements and skin windows send to their owner through
// IVexoCallBack::OnEngineEvent (element notifications carry the command
// number of the element's id instead, see command_numbers.h).
#pragma once

namespace vexo {

// Sent by elements.
constexpr int kSkinMsgGetWindow = 0x10AC;        // 4268 ()                 answer: the window to draw into or measure against
constexpr int kSkinMsgFindElement = 0x10AD;      // 4269 (id text, 0)       answer: the registered window's element part, or 0
constexpr int kSkinMsgRepaintRequest = 0x10B2;   // 4274 ()                 Redraw with a non-zero mode; no owner acts on it

// Sent by skin windows.
constexpr int kSkinMsgDragWindow = 0x10A1;       // 4257 (window, lparam)   left button held over no element: the owner may drag
constexpr int kSkinMsgPreHookPress = 0x10A2;     // 4258 (answer, 0)        a mouse pre-hook claimed a press
constexpr int kSkinMsgChildNotify = 0x10A4;      // 4260 (wparam, lparam)   WM_NOTIFY from a child control, ids 300..400
constexpr int kSkinMsgChildCommand = 0x10A5;     // 4261 (code, control id) WM_COMMAND from a child control, ids 300..36864
constexpr int kSkinMsgPlayWindow = 0x1221;       // 4641 (code, value)      play-window requests; code 6 asked before a shown tooltip's text is replaced
constexpr int kSkinMsgLoadString = 0x4027;       // 16423 (string id, 260-character buffer)
constexpr int kSkinMsgGetTooltipControl = 0x402A;// 16426 ()                answer: the owner's "tooltips_class32" window, or 0
constexpr int kSkinMsgSeekTooltip = 0x402B;      // 16427 (260-character buffer, 0) the seek bar is hovered
constexpr int kSkinMsgTooltipText = 0x402C;      // 16428 (id text, buffer) a tooltip text is about to be used

// The play-window request code asked before a shown tooltip's text changes;
// an answer above 0 keeps the old text.
constexpr int kPlayWindowKeepTooltip = 6;

// Ranges of child-control ids whose messages a skin window passes on.
constexpr int kChildNotifyFirstId = 300;
constexpr int kChildNotifyLastId = 400;
constexpr int kChildCommandFirstId = 300;
constexpr int kChildCommandLastId = 36864;

// Size of the text buffers that go with kSkinMsgLoadString, kSkinMsgSeekTooltip
// and the "gettip" command.
constexpr int kSkinTextBufferSize = 260;

}  // namespace vexo
