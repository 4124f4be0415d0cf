/*
 * Turns one WM_COPYDATA block into an action, a log line and a reply number. HandleCopyData picks
 * a handler from the table by command number and gives it a Call, through which the handler reads
 * the block, changes the player state and collects log fields. Some replies are fixed or come from
 * the private list or the acceleration state; others are looked up in PlayerState, where they can
 * be preset. Messages posted to the plug-ins are logged as follow-ups, after the line of the
 * command that caused them.
 */
#include "standins/desktop_player/command_handlers.h"

#include "platform/text.h"
#include "standins/desktop_player/control_commands.h"
#include "standins/desktop_player/desktop_commands.h"
#include "standins/desktop_player/record_fields.h"

#include <iterator>
#include <vector>

namespace vexo::desktop {

namespace {

using standin::JsonArray;
using standin::JsonObject;

#pragma pack(push, 1)
// Serves every command whose block starts with a task hash. The 40 characters fill the array and
// leave no room for a terminator, so read it with an explicit length, as Call::Hash does.
struct HashBlock {
    char taskHash[kTaskHashBytes];
};
#pragma pack(pop)

// One command being handled: its input, and what the handler found.
struct Call {
    Call(PlayerState& s, DesktopLog& l, const COPYDATASTRUCT& d) : state(s), log(l), data(d) {}

    PlayerState& state;
    DesktopLog& log;
    // Belongs to the sender and is valid only while the message is being handled, so anything kept
    // longer must be copied.
    const COPYDATASTRUCT& data;
    // Read after the handler has returned, so it must point to something that outlives the
    // handler, such as a string literal.
    const char* name = "unknown";
    JsonObject fields;
    std::vector<JsonObject> followUps;  // lines written after the command's own

    // The record at the start of the block, or null (and an error in the log)
    // when the block is too short for it.
    template <typename Record>
    const Record* Take() {
        // A longer block is accepted and its surplus logged: 48 bytes for a 40-byte HashBlock give
        // extra_bytes 8. The result points into the sender's block, and the records are
        // byte-packed, so the block needs no particular alignment.
        if (!data.lpData || data.cbData < sizeof(Record)) {
            fields.Text("error", "short record").UInt("expected", sizeof(Record));
            if (data.lpData) fields.Text("hex", HexWithoutZeroTail(data.lpData, data.cbData));
            return nullptr;
        }
        if (data.cbData > sizeof(Record)) fields.UInt("extra_bytes", data.cbData - sizeof(Record));
        return static_cast<const Record*>(data.lpData);
    }
    std::string Hash(const char* field) { return AnsiField(field, kTaskHashBytes); }
};

// A line for a message the desktop player posted to the plug-ins' windows.
JsonObject PostLine(DesktopLog& log, UINT message, WPARAM wParam, LPARAM lParam,
                    const std::vector<HWND>& hosts) {
    // Window handles are logged as decimal numbers. The finished array goes in through Raw,
    // because Text would quote it as a string. With no hosts the field is an empty array.
    JsonArray list;
    for (HWND host : hosts) list.Add(std::to_string(reinterpret_cast<uintptr_t>(host)));
    JsonObject post = log.Begin("post");
    post.Text("message", FormatA("0x%X", message))
        .UInt("wparam", wParam)
        .Int("lparam", lParam)
        .Raw("hosts", list.Str());
    return post;
}

// Shared by the hand-off and the preparation for it, which carry the same record. The wide text
// fields are passed with their capacity in characters, 260, not in bytes.
void DecodeHandOff(Call& call, const HandOffRecord& r) {
    call.fields.Text("link", WideField(r.link, std::size(r.link)))
        .Text("hash", call.Hash(r.taskHash))
        .Text("last_url", WideField(r.lastOpenedUrl, std::size(r.lastOpenedUrl)))
        .Int("position", r.position)
        .Int("mute", r.mute)
        .Int("aspect", r.aspect)
        .Int("volume", r.volume)
        .Int("sound_channel", r.soundChannel)
        .Int("audio_menu_id", r.audioMenuId)
        .Int("enhance", r.enhance)
        .Int("reserved0", r.reserved0)
        .Int("reserved1", r.reserved1);
}

// The timer query carries nothing but a duration of -1.
bool IsQuery(const PlayInfoRecord& r) {
    // Checks the 2640 bytes before the duration and the 16 bytes from dataRate to the end. A
    // record with duration -1 that also has a link or hash is therefore play information, not a
    // query.
    return r.duration == -1 && AllZero(&r, offsetof(PlayInfoRecord, duration)) &&
           AllZero(&r.dataRate, sizeof r - offsetof(PlayInfoRecord, dataRate));
}

int OnHandOff(Call& call) {
    call.name = "handoff";
    const auto* r = call.Take<HandOffRecord>();
    if (!r) return 0;
    DecodeHandOff(call, *r);
    return call.state.reply(Reply::HandOff);
}

// 0x200 asks two things: without data whether a snapshot may be taken, with
// a hand-off record whether a hand-off may begin.
int OnPrepare(Call& call) {
    // The size alone decides. A block that is neither empty nor long enough for the record is
    // logged as a failed preparation and answered with 0.
    if (call.data.cbData == 0) {
        call.name = "snapshot_permission";
        return call.state.reply(Reply::Snapshot);
    }
    call.name = "handoff_prepare";
    const auto* r = call.Take<HandOffRecord>();
    if (!r) return 0;
    DecodeHandOff(call, *r);
    return call.state.reply(Reply::HandOffPrepare);
}

int OnPlayInfo(Call& call, const char* name) {
    call.name = name;
    const auto* r = call.Take<PlayInfoRecord>();
    if (!r) return 0;
    // The content, not the command number, selects the reply, so both play commands can be
    // answered with either PlayQuery or Records.
    bool query = IsQuery(*r);
    call.fields.Bool("query", query)
        .Text("page", WideField(r->pageAddress, std::size(r->pageAddress)))
        .Text("link", WideField(r->link, std::size(r->link)))
        .Text("hash", call.Hash(r->taskHash))
        .Int("duration", r->duration)
        .Int("data_rate", r->dataRate)
        .Int("width", r->videoWidth)
        .Int("height", r->videoHeight)
        .UInt("ms_since_added", r->msSinceTaskAdded);
    return call.state.reply(query ? Reply::PlayQuery : Reply::Records);
}
int OnPlayInfoComplete(Call& call) { return OnPlayInfo(call, "play_info"); }
int OnPlayQueryPartial(Call& call) { return OnPlayInfo(call, "play_query_partial"); }

// Uses the play information record but logs just the link and the hash; the other members are
// ignored.
int OnCloud(Call& call) {
    call.name = "cloud";
    const auto* r = call.Take<PlayInfoRecord>();
    if (!r) return 0;
    call.fields.Text("link", WideField(r->link, std::size(r->link)))
        .Text("hash", call.Hash(r->taskHash));
    return call.state.reply(Reply::Records);
}

int OnText(Call& call) {
    call.name = "text";
    const auto* r = call.Take<TextBlock>();
    if (!r) return 0;
    call.fields.Text("text", WideField(r->text, std::size(r->text)));
    return call.state.reply(Reply::Records);
}

int OnPrivateQuery(Call& call) {
    call.name = "private_query";
    const auto* r = call.Take<HashBlock>();
    if (!r) return 0;
    std::string hash = call.Hash(r->taskHash);
    bool listed = call.state.IsPrivate(hash);
    call.fields.Text("hash", hash).Bool("private", listed);
    // The answer comes from the private list itself, so entries made by OnPrivateAdd, or by the
    // control command "private", take effect here.
    return listed ? 1 : 0;
}

int OnPrivateAdd(Call& call) {
    call.name = "private_add";
    const auto* r = call.Take<HashBlock>();
    if (!r) return 0;
    std::string hash = call.Hash(r->taskHash);
    call.state.AddPrivate(hash);
    call.fields.Text("hash", hash);
    return 1;
}

int OnFinishedItem(Call& call) {
    call.name = "finished_item";
    const auto* r = call.Take<HashBlock>();
    if (!r) return 0;
    // The finished-item text is not a hash but has the same 40 bytes, so HashBlock fits it. If
    // kFinishedItemBytes ever grew beyond kTaskHashBytes, this would read past the checked block.
    call.fields.Text("item", AnsiField(r->taskHash, kFinishedItemBytes));
    return 1;
}

int OnSnapshotSaved(Call& call) {
    call.name = "snapshot_saved";
    const auto* r = call.Take<SnapshotRecord>();
    if (!r) return 0;
    call.fields.UInt("full_screen", r->fullScreen)
        .UInt("network_task", r->networkTask)
        .UInt("torrent_task", r->torrentTask)
        .UInt("video_window", r->videoWindow)
        .Text("last_url", WideField(r->lastOpenedUrl, std::size(r->lastOpenedUrl)))
        .Text("picture", WideField(r->picturePath, std::size(r->picturePath)))
        .Int("reserved", r->reserved);
    return call.state.reply(Reply::Records);
}

// The acceleration buttons only toggle; the plug-ins learn the new state
// from the message the desktop player posts back.
int OnAccelerationToggle(Call& call) {
    call.name = "acceleration_toggle";
    bool on = !call.state.acceleration();
    // The state is changed before the message is posted, so a plug-in that queries on receiving it
    // gets the new value.
    call.state.SetAcceleration(on);
    call.fields.Bool("acceleration", on);
    LPARAM state = on ? 1 : 0;
    std::vector<HWND> hosts =
        call.state.PostToHosts(kMsgPrivateAndAcceleration, kAccelerationState, state);
    // The line is queued rather than written, because the command's own line is not finished until
    // the handler returns.
    call.followUps.push_back(
        PostLine(call.log, kMsgPrivateAndAcceleration, kAccelerationState, state, hosts));
    // Confirms the command; it does not tell the new state, which travels in the posted message's
    // lParam.
    return 1;
}

int OnAccelerationQuery(Call& call) {
    call.name = "acceleration_query";
    call.fields.Bool("acceleration", call.state.acceleration());
    return call.state.acceleration() ? 1 : 0;
}

int OnTagData(Call& call) {
    call.name = "tag_data";
    const auto* r = call.Take<HashBlock>();
    if (!r) return 0;
    call.fields.Text("hash", call.Hash(r->taskHash));
    // The data size is what lies beyond the fixed head: a block of 3267 bytes has 100 data bytes.
    // A block with less than the head gets an error field, but its bytes are still logged and the
    // normal reply is given.
    if (call.data.cbData >= kTagRecordHeadBytes)
        call.fields.UInt("data_bytes", call.data.cbData - kTagRecordHeadBytes);
    else
        call.fields.Text("error", "shorter than a tag record");
    const auto* bytes = static_cast<const unsigned char*>(call.data.lpData);
    // Take has already ensured at least kTaskHashBytes bytes, so this subtraction cannot wrap
    // around.
    call.fields.Text("after_hash_hex",
                     HexWithoutZeroTail(bytes + kTaskHashBytes, call.data.cbData - kTaskHashBytes));
    return call.state.reply(Reply::Records);
}

// Numbers the plug-in never sends but a desktop player still accepts.
int OnUnused(Call& call) {
    call.name = "unused_command";
    if (call.data.lpData && call.data.cbData)
        call.fields.Text("hex", HexWithoutZeroTail(call.data.lpData, call.data.cbData));
    return 0;
}

int OnControl(Call& call) {
    call.name = "control";
    std::string text;
    if (call.data.lpData) {
        const char* p = static_cast<const char*>(call.data.lpData);
        // The sender need not include a terminator: the text ends at the first zero byte or at
        // cbData, whichever comes first.
        size_t n = 0;
        while (n < call.data.cbData && p[n]) ++n;
        text.assign(p, n);
    }
    ControlResult result = ApplyControl(call.state, text);
    call.fields.Text("text", text).Bool("ok", result.ok);
    if (!result.ok) call.fields.Text("error", result.error);
    // ApplyControl has already posted the message; this only records what went out and to whom.
    if (result.posted) {
        call.followUps.push_back(PostLine(call.log, kMsgPrivateAndAcceleration, result.wParam,
                                          result.lParam, result.hosts));
    }
    // SendControlCommand takes exactly 1 as accepted and any other reply as refused.
    return result.ok ? 1 : 0;
}

// Leaves the name at its default, "unknown"; the command number in the log line identifies the
// message.
int OnUnknown(Call& call) {
    if (call.data.lpData && call.data.cbData)
        call.fields.Text("hex", HexWithoutZeroTail(call.data.lpData, call.data.cbData));
    return 0;
}

struct HandlerRow {
    WPARAM command;
    int (*handler)(Call&);
};

// Each command should appear once. The search in HandleCopyData does not stop at a match, so the
// later of two rows with the same number would win.
constexpr HandlerRow kHandlers[] = {
    {kCopyHandOff, OnHandOff},
    {kCopyPlayInfo, OnPlayInfoComplete},
    {kCopyPlayQueryPartial, OnPlayQueryPartial},
    {kCopyText, OnText},
    {kCopyCloud, OnCloud},
    {kCmdPrepare, OnPrepare},
    {kCmd201, OnUnused},
    {kCmd202, OnUnused},
    {kCmdPrivateQuery, OnPrivateQuery},
    {kCmdPrivateAdd, OnPrivateAdd},
    {kCmdFinishedItem, OnFinishedItem},
    {kCmdSnapshotSaved, OnSnapshotSaved},
    {kCmdAccelerationToggle, OnAccelerationToggle},
    {kCmdAccelerationQuery, OnAccelerationQuery},
    {kCmdTagData, OnTagData},
    {kCmd20A, OnUnused},
    {kCopyControl, OnControl},
};

}  // namespace

// The command is the message's wParam; dwData is logged but plays no part in the choice. The
// returned number is what the sender gets as its answer.
LRESULT HandleCopyData(PlayerState& state, DesktopLog& log, WPARAM command,
                       const COPYDATASTRUCT& data) {
    // The line is numbered before any follow-up the handler creates.
    JsonObject line = log.Begin("copydata");
    Call call(state, log, data);
    // Stays in place when no row matches, so every command has a handler to call.
    int (*handler)(Call&) = OnUnknown;
    for (const HandlerRow& row : kHandlers)
        if (row.command == command) handler = row.handler;
    int reply = handler(call);
    line.Text("command", FormatA("0x%X", static_cast<unsigned>(command)))
        .Text("name", call.name)
        .UInt("dwdata", data.dwData)
        .UInt("size", data.cbData)
        .Object("fields", call.fields)
        .Int("reply", reply);
    // The command's line goes out before its follow-ups, which keeps cause before effect in the
    // log.
    log.Write(std::move(line));
    for (JsonObject& followUp : call.followUps) log.Write(std::move(followUp));
    return reply;
}

}  // namespace vexo::desktop
