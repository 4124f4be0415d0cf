// The player's context menu: the first sub-menu of menu resource 201 of the
// resource module, its check marks and radio groups as the controller's
// state has them, and the audio-stream items the media engine's stream list
// adds. Only the user-interface thread touches it.
#pragma once

#include "controller/engine_interfaces.h"
#include "platform/handle.h"
#include "resources/menu_ids.h"

#include <windows.h>

#include <string>
#include <vector>

namespace vexo {

struct MenuTraits {
    using Type = HMENU;
    static Type invalid() { return nullptr; }
    static void close(Type h) { ::DestroyMenu(h); }
};
using UniqueMenu = Unique<MenuTraits>;

// What the marks show, taken from the controller's fields.
struct MenuMarks {
    int playState = 0;
    bool live = false;
    bool mute = false;
    bool full = false;
    bool cinema = false;
    int aspectMode = 0;            // 0 default, 1 4:3, 2 16:9
    int soundChannel = 0;          // 0 stereo .. 4 5.1 surround
    bool channelsOffered = false;  // the media engine offers the sound-channel interface
};

// One audio stream of the menu: its item and what SelectAudioStream takes.
struct AudioMenuEntry {
    UINT id;
    int streamNumber;
};

class CContextMenu {
public:
    // Loads the menu from `module` (its play/pause texts come from there
    // too); false when the module has none.
    bool Load(HMODULE module);
    void Reset();
    HMENU handle() const { return popup_; }

    void Refresh(const MenuMarks& marks);

    // Replaces the audio-stream items with one per record of kind audio,
    // titled `dub`, the running number and the record's name, and a
    // separator after them; the entries made, in menu order.
    std::vector<AudioMenuEntry> SetAudioStreams(const AudioStreamRecord* records, int count,
                                                const std::wstring& dub);
    void RemoveAudioStreams();
    // Moves the audio streams' radio mark to item `id` of `count` items.
    void MarkAudioStream(UINT id, size_t count);

private:
    HMODULE module_ = nullptr;
    UniqueMenu menu_;
    HMENU popup_ = nullptr;
};

}  // namespace vexo
