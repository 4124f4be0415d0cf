/*
 * Parses one line of text into words and applies it to the player state: a preset reply, the
 * acceleration state, a private-list entry or a message to the hosts. ApplyReplySetting offers the
 * reply part alone, in "name=value" form. Both go through SetReply, so names and numbers follow
 * the same rules.
 */
#include "standins/desktop_player/control_commands.h"

#include "standins/desktop_player/desktop_commands.h"

#include <cstdlib>
#include <sstream>

namespace vexo::desktop {

namespace {

// Base 0 accepts decimal, hexadecimal and octal, so "0x10" is 16 and "010" is 8. The whole text
// must be used up, so "12x" is refused.
bool ToNumber(const std::string& text, long long* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    *value = std::strtoll(text.c_str(), &end, 0);
    return end == text.c_str() + text.size();
}

bool SetReply(PlayerState& state, const std::string& name, const std::string& value) {
    Reply reply;
    long long number;
    if (!ReplyByName(name, &reply) || !ToNumber(value, &number)) return false;
    state.SetReply(reply, static_cast<int>(number));
    return true;
}

}  // namespace

bool ApplyReplySetting(PlayerState& state, const std::string& setting) {
    size_t eq = setting.find('=');
    // Splits at the first '=', so a second one lands in the value and makes the number invalid.
    return eq != std::string::npos && SetReply(state, setting.substr(0, eq), setting.substr(eq + 1));
}

ControlResult ApplyControl(PlayerState& state, const std::string& text) {
    std::istringstream words(text);
    std::string verb, first, second, rest;
    // Missing words stay empty, which the branches below test for; `rest` is filled only when
    // there is a fourth word.
    words >> verb >> first >> second >> rest;
    ControlResult result;
    long long a = 0, b = 0;
    if (!rest.empty()) {
        result.error = "too many words";
    } else if (verb == "reply") {
        result.ok = SetReply(state, first, second);
        if (!result.ok) result.error = "reply <name> <number>";
    } else if (verb == "acceleration" && second.empty() && (first == "0" || first == "1")) {
        state.SetAcceleration(first == "1");
        result.ok = true;
    } else if (verb == "private" && second.empty() && !first.empty() &&
               first.size() <= kTaskHashBytes) {
        state.AddPrivate(first);
        result.ok = true;
    } else if (verb == "notify" && ToNumber(first, &a) && ToNumber(second, &b)) {
        // Counts as done even when there is no host to post to; the host list then tells that
        // nobody was reached.
        result.ok = result.posted = true;
        result.wParam = static_cast<WPARAM>(a);
        result.lParam = static_cast<LPARAM>(b);
        result.hosts = state.PostToHosts(kMsgPrivateAndAcceleration, result.wParam, result.lParam);
    } else {
        result.error = "unknown command";
    }
    return result;
}

}  // namespace vexo::desktop
