#include "standins/statistic/stat_decoder.h"

#include "platform/text.h"
#include "standins/common/json_writer.h"
#include "standins/common/log_file.h"

#include <cstring>

namespace vexo::standin {

namespace {

// Texts longer than this are cut in the log; the player's are a few dozen bytes.
constexpr size_t kMaxLoggedText = 4096;
// A count above this is logged as an error rather than read.
constexpr int kMaxEntries = 256;

JsonObject DecodeEntry(const StatEntry& entry) {
    JsonObject out;
    out.UInt("field", entry.field).UInt("type", entry.type);
    switch (entry.type) {
    case kStatTypeUInt32:
        out.UInt("value", entry.value.u32);
        break;
    case kStatTypeAnsiText:
        if (!entry.value.text) {
            out.Null("text");
        } else {
            // The player converts its texts to the ANSI code page; the log is UTF-8.
            size_t n = strnlen(entry.value.text, kMaxLoggedText);
            out.Wide("text", ToWide(std::string(entry.value.text, n), CP_ACP));
        }
        break;
    default:
        out.Hex("hex", entry.value.raw, sizeof entry.value.raw);
    }
    return out;
}

}  // namespace

std::string DecodeStatCall(int event, const StatEntry* entries, int count, int argA, int argB) {
    JsonObject line;
    line.Int("event", event).Int("count", count).Int("arg1", argA).Int("arg2", argB);
    if (count < 0 || count > kMaxEntries || (count > 0 && !entries)) {
        line.Text("error", "bad entry array").Raw("entries", "[]");
    } else {
        JsonArray list;
        // Entries are packed, so each is copied out before its fields are read.
        const auto* bytes = reinterpret_cast<const unsigned char*>(entries);
        for (int i = 0; i < count; ++i) {
            StatEntry entry;
            std::memcpy(&entry, bytes + i * sizeof(StatEntry), sizeof entry);
            list.Add(DecodeEntry(entry));
        }
        line.Raw("entries", list.Str());
    }
    line.UInt("pid", ::GetCurrentProcessId())
        .UInt("tid", ::GetCurrentThreadId())
        .Text("time", UtcTimestamp());
    return line.Str();
}

}  // namespace vexo::standin
