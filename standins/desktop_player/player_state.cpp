#include "standins/desktop_player/player_state.h"

#include <algorithm>
#include <iterator>

namespace vexo::desktop {

namespace {
struct ReplySetting {
    Reply reply;
    const char* name;
    int initial;
};
// Out of the box the stand-in behaves like a desktop player that agrees to
// everything and is not in its automatic speed mode.
constexpr ReplySetting kReplySettings[] = {
    {Reply::Snapshot, "snapshot", 1},
    {Reply::HandOffPrepare, "handoff_prepare", 1},
    {Reply::HandOff, "handoff", 1},
    {Reply::PlayQuery, "play_query", 0},
    {Reply::Records, "records", 1},
};
// The constructor fills the reply array from this table alone, so a missing row would leave that
// reply uninitialised.
static_assert(std::size(kReplySettings) == static_cast<size_t>(Reply::Count), "one row per reply");
}  // namespace

const char* ReplyName(Reply reply) {
    for (const ReplySetting& row : kReplySettings)
        if (row.reply == reply) return row.name;
    return "?";
}

// `reply` is written only on a match; after false it still holds the caller's old value.
bool ReplyByName(const std::string& name, Reply* reply) {
    for (const ReplySetting& row : kReplySettings) {
        if (name == row.name) {
            *reply = row.reply;
            return true;
        }
    }
    return false;
}

PlayerState::PlayerState() {
    for (const ReplySetting& row : kReplySettings) SetReply(row.reply, row.initial);
}

// The same window sends many notices, so a known handle is not added again; otherwise it would get
// every posted message twice. A null handle is ignored.
void PlayerState::AddHost(HWND host) {
    if (host && std::find(hosts_.begin(), hosts_.end(), host) == hosts_.end())
        hosts_.push_back(host);
}

void PlayerState::RemoveHost(HWND host) {
    hosts_.erase(std::remove(hosts_.begin(), hosts_.end(), host), hosts_.end());
}

std::vector<HWND> PlayerState::PostToHosts(UINT message, WPARAM wParam, LPARAM lParam) {
    // Dead windows go first, so the loop below posts only to handles that still named a window a
    // moment ago.
    hosts_.erase(std::remove_if(hosts_.begin(), hosts_.end(),
                                [](HWND host) { return !::IsWindow(host); }),
                 hosts_.end());
    std::vector<HWND> reached;
    // A host whose post fails stays in the list but is left out of the result.
    for (HWND host : hosts_)
        if (::PostMessageW(host, message, wParam, lParam)) reached.push_back(host);
    return reached;
}

}  // namespace vexo::desktop
