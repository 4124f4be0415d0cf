/*
 * Reads a script by stripping expected pieces from the front of a view, each step failing on the
 * first difference. ParseEventScript extracts type, state and target; RecogniseStateChange then
 * narrows these to one event type and one element.
 */
#include "tools/pagehost/event_script.h"

#include <climits>

namespace vexo::pagehost {

namespace {

constexpr std::string_view kBeforeType = "var evt = document.createEvent('Events');\t\t\t\t\t evt.initEvent('";
constexpr std::string_view kBeforeState = "', true, true);\t\t\t\t\t evt.state = ";
constexpr std::string_view kBeforeTarget = ";";
constexpr std::string_view kAfterTarget = ".dispatchEvent(evt);";

// Leaves text untouched on a mismatch; substr shortens itself when less text remains, so the
// comparison simply fails.
bool Consume(std::string_view& text, std::string_view expected) {
    if (text.substr(0, expected.size()) != expected) return false;
    text.remove_prefix(expected.size());
    return true;
}

bool IsIdentifierStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$'; }
bool IsIdentifierPart(char c) { return IsIdentifierStart(c) || (c >= '0' && c <= '9'); }

// "-12", "0", "3": no plus sign, no leading zeros, within int.
bool ConsumeDecimal(std::string_view& text, int* value) {
    // text and value change only on success, when i characters are consumed.
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    size_t first = i;
    long long number = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        number = number * 10 + (text[i] - '0');
        // Checked at every digit, so number cannot overflow however long the input is. The limit
        // is 2147483648, one above INT_MAX, because "-2147483648" is valid; without the minus
        // sign, that number fails the range check below.
        if (number > static_cast<long long>(INT_MAX) + 1) return false;
        ++i;
    }
    size_t digits = i - first;
    // Refuses no digits, a lone "-", "007" and "-0", none of which %d would write.
    if (digits == 0 || (digits > 1 && text[first] == '0') || (negative && number == 0)) return false;
    if (negative) number = -number;
    if (number < INT_MIN || number > INT_MAX) return false;
    *value = static_cast<int>(number);
    text.remove_prefix(i);
    return true;
}

}  // namespace

bool ParseEventScript(std::string_view script, EventScript* out) {
    std::string_view rest = script;
    if (!Consume(rest, kBeforeType)) return false;
    size_t quote = rest.find('\'');
    if (quote == std::string_view::npos || quote == 0) return false;
    std::string_view type = rest.substr(0, quote);
    if (type.find('\\') != std::string_view::npos) return false;
    // The closing quote stays in rest because kBeforeState begins with it.
    rest.remove_prefix(quote);
    int state = 0;
    if (!Consume(rest, kBeforeState) || !ConsumeDecimal(rest, &state) || !Consume(rest, kBeforeTarget)) return false;
    size_t nameLength = 0;
    if (rest.empty() || !IsIdentifierStart(rest[0])) return false;
    while (nameLength < rest.size() && IsIdentifierPart(rest[nameLength])) ++nameLength;
    std::string_view target = rest.substr(0, nameLength);
    rest.remove_prefix(nameLength);
    // Compares everything that is left, so trailing text is refused too. out is written only after
    // this, and stays unchanged on failure.
    if (rest != kAfterTarget) return false;
    out->type = std::string(type);
    out->state = state;
    out->target = std::string(target);
    return true;
}

bool RecogniseStateChange(std::string_view script, std::string_view elementName, int* state) {
    EventScript event;
    if (elementName.empty() || !ParseEventScript(script, &event)) return false;
    if (event.type != kStateChangedEvent || event.target != elementName) return false;
    *state = event.state;
    return true;
}

}  // namespace vexo::pagehost
