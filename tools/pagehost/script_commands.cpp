/*
 * Turns script text into Commands and a Command back into text. ParseScript passes each line
 * through Tokenize, which splits it into bare words and quoted strings, then through ParseCommand,
 * which looks up the keyword and checks the arguments its kind takes. A step that fails returns
 * false with a message, and the whole script then yields no commands. Whether a token was quoted
 * travels with it, since that decides later if it can serve as a keyword, name, number or string.
 */
#include "tools/pagehost/script_commands.h"

#include "tools/pagehost/script_lines.h"

#include "tools/pagehost/html_entities.h"

#include <cstdlib>

namespace vexo::pagehost {

namespace {

constexpr int kLargestSize = 4096;
// Ten minutes, 600000 ms: the upper limit for wait, cpu and the time-out of wait-event.
constexpr int kLongestWaitMs = 10 * 60 * 1000;
constexpr int kMostRepaints = 10000;

// The text alone cannot tell the string "5" from the number 5, so the quotes are remembered. Only
// a quoted token can have empty text.
struct Token {
    std::string text;
    bool quoted = false;
};

// Gives 0 to 15, or -1 for any other character: 'b' is 'b' - 'a' + 10 = 11.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads `count` hex digits at line[i]; false when they are not all there.
bool ReadHex(std::string_view line, size_t i, int count, unsigned long* value) {
    if (i + count > line.size()) return false;
    *value = 0;
    // Each new digit moves the earlier ones up one hex place: "4F" gives 4, then 4 * 16 + 15 = 79.
    for (int k = 0; k < count; ++k) {
        int d = HexDigit(line[i + k]);
        if (d < 0) return false;
        *value = *value * 16 + static_cast<unsigned long>(d);
    }
    return true;
}

// Appends the tokens of one line. A blank or comment-only line succeeds with none. After an error
// the tokens already read remain in the list, and ParseScript does not use them.
bool Tokenize(std::string_view line, std::vector<Token>* tokens, std::string* error) {
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Only a # where a token would begin starts a comment: a#b is one word, and a # inside
        // quotes is plain text.
        if (c == '#') return true;  // the rest is a comment
        Token token;
        if (c == '"' || c == '\'') {
            token.quoted = true;
            // Only the same character closes the string, so the other kind can stand inside it
            // without a backslash, as in "it's".
            char quote = c;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i];
                if (d == quote) {
                    closed = true;
                    ++i;
                    break;
                }
                if (d != '\\') {
                    token.text += d;
                    ++i;
                    continue;
                }
                // A backslash at the very end has nothing to escape; closed is still false, so
                // this is reported as an unterminated string.
                if (i + 1 >= line.size()) break;
                char e = line[i + 1];
                unsigned long value = 0;
                switch (e) {
                case '"': case '\'': case '\\': token.text += e; i += 2; break;
                case 'n': token.text += '\n'; i += 2; break;
                case 'r': token.text += '\r'; i += 2; break;
                case 't': token.text += '\t'; i += 2; break;
                case 'x':
                    if (!ReadHex(line, i + 2, 2, &value)) {
                        *error = "\\x needs two hexadecimal digits";
                        return false;
                    }
                    token.text += static_cast<char>(value);
                    i += 4;
                    break;
                case 'u':
                    if (!ReadHex(line, i + 2, 4, &value)) {
                        *error = "\\u needs four hexadecimal digits";
                        return false;
                    }
                    token.text += Utf8FromCodePoint(value);
                    i += 6;
                    break;
                default:
                    *error = std::string("unknown escape \\") + e;
                    return false;
                }
            }
            if (!closed) {
                *error = "unterminated string";
                return false;
            }
        } else {
            // A bare word runs to the next blank, so a quote inside it is an ordinary character:
            // a"b is one token. Text right after a closing quote starts a new one: "a"b is two.
            size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
            token.text = std::string(line.substr(start, i - start));
        }
        tokens->push_back(std::move(token));
    }
    return true;
}

// A quoted token is a string whatever it contains; a bare one must be a literal that
// ParseBareLiteral accepts.
bool ToValue(const Token& token, ScriptValue* value, std::string* error) {
    if (token.quoted) {
        *value = ScriptValue::String(token.text);
        return true;
    }
    if (ParseBareLiteral(token.text, value)) return true;
    *error = "not a value: " + token.text + " (strings are written in quotes)";
    return false;
}

// A whole number in [low, high].
bool ToNumber(const Token& token, long low, long high, int* number, std::string* error, const char* what) {
    // The tests below run in order, so the integer is looked at only once the kind is known to be
    // kInt. On failure *number keeps its old value.
    ScriptValue v;
    if (token.quoted || !ParseBareLiteral(token.text, &v) || v.kind != ScriptValue::kInt || v.integer < low ||
        v.integer > high) {
        *error = std::string(what) + " must be a whole number from " + std::to_string(low) + " to " +
                 std::to_string(high) + ": " + token.text;
        return false;
    }
    *number = v.integer;
    return true;
}

// Here the bare form is required: get title passes, get "title" does not.
bool ToName(const Token& token, std::string* name, std::string* error) {
    if (token.quoted || token.text.empty()) {
        *error = "a name is written without quotes";
        return false;
    }
    *name = token.text;
    return true;
}

struct Keyword {
    std::string_view word;
    CommandKind kind;
};

// Read in both directions: ParseCommand finds the kind by its word, CommandText the word by its
// kind. Each kind must appear once, because CommandText appends every match. A new kind also needs
// a case in ParseCommand.
constexpr Keyword kKeywords[] = {
    {"get", CommandKind::kGet},
    {"set", CommandKind::kSet},
    {"call", CommandKind::kCall},
    {"expect", CommandKind::kExpect},
    {"wait-event", CommandKind::kWaitEvent},
    {"wait", CommandKind::kWait},
    {"screenshot", CommandKind::kScreenshot},
    {"resize", CommandKind::kResize},
    {"remove-window", CommandKind::kRemoveWindow},
    {"destroy", CommandKind::kDestroy},
    {"cpu", CommandKind::kCpu},
    {"memory", CommandKind::kMemory},
    {"use", CommandKind::kUse},
    {"unload", CommandKind::kUnload},
    {"load", CommandKind::kLoad},
    {"stalls", CommandKind::kStalls},
    {"clock", CommandKind::kClock},
    {"repaint", CommandKind::kRepaint},
};

// True means the count is wrong and the message is set, hence the negated calls in ParseCommand.
// Both bounds are inclusive.
bool WrongCount(size_t got, size_t low, size_t high, std::string* error) {
    if (got >= low && got <= high) return false;
    *error = low == high ? "takes " + std::to_string(low) + " argument(s)"
                         : "takes " + std::to_string(low) + " to " + std::to_string(high) + " arguments";
    return true;
}

// tokens[0] is the keyword; the rest are its arguments.
bool ParseCommand(const std::vector<Token>& tokens, Command* command, std::string* error) {
    size_t first = 0;
    // A prefix, not a command of its own: it sets mustFail and moves the keyword one token on. In
    // "expect-fail get x", first is 1, the keyword is get and the arguments are just x.
    if (!tokens[0].quoted && tokens[0].text == "expect-fail") {
        command->mustFail = true;
        first = 1;
        if (tokens.size() < 2) {
            *error = "expect-fail needs get, set or call after it";
            return false;
        }
    }
    const Token& keyword = tokens[first];
    bool known = false;
    for (const Keyword& k : kKeywords) {
        if (!keyword.quoted && keyword.text == k.word) {
            command->kind = k.kind;
            known = true;
        }
    }
    if (!known) {
        *error = "unknown command: " + keyword.text;
        return false;
    }
    std::vector<Token> args(tokens.begin() + static_cast<long>(first) + 1, tokens.end());
    CommandKind kind = command->kind;
    // Has to wait until the lookup has settled the kind.
    if (command->mustFail && kind != CommandKind::kGet && kind != CommandKind::kSet && kind != CommandKind::kCall) {
        *error = "expect-fail goes with get, set or call";
        return false;
    }
    switch (kind) {
    case CommandKind::kGet:
        // The count is tested first because args[0] does not exist when the list is empty.
        return !WrongCount(args.size(), 1, 1, error) && ToName(args[0], &command->name, error);
    case CommandKind::kSet:
    case CommandKind::kExpect: {
        if (WrongCount(args.size(), 2, 2, error) || !ToName(args[0], &command->name, error)) return false;
        ScriptValue v;
        if (!ToValue(args[1], &v, error)) return false;
        command->values.push_back(std::move(v));
        return true;
    }
    case CommandKind::kCall: {
        if (args.empty()) {
            *error = "call needs a method name";
            return false;
        }
        if (!ToName(args[0], &command->name, error)) return false;
        // Everything after the method name is a value, with no upper limit; one bad value fails
        // the line.
        for (size_t i = 1; i < args.size(); ++i) {
            ScriptValue v;
            if (!ToValue(args[i], &v, error)) return false;
            command->values.push_back(std::move(v));
        }
        return true;
    }
    case CommandKind::kWaitEvent:
        if (WrongCount(args.size(), 2, 3, error) || !ToName(args[0], &command->name, error)) return false;
        if (!ToNumber(args[1], INT32_MIN, INT32_MAX, &command->state, error, "the state")) return false;
        // Stored first, then replaced when a third argument gives a time-out.
        command->milliseconds = kDefaultEventTimeoutMs;
        return args.size() < 3 || ToNumber(args[2], 0, kLongestWaitMs, &command->milliseconds, error, "the time-out");
    case CommandKind::kWait:
    case CommandKind::kCpu:
        return !WrongCount(args.size(), 1, 1, error) &&
               ToNumber(args[0], 0, kLongestWaitMs, &command->milliseconds, error, "the time");
    case CommandKind::kScreenshot:
    case CommandKind::kUse:
        if (WrongCount(args.size(), 1, 1, error)) return false;
        // Taken without ToName, so quotes are allowed and a file name or id may contain blanks.
        // The empty case below can only come from a pair of quotes with nothing between them.
        command->name = args[0].text;
        if (command->name.empty()) {
            *error = kind == CommandKind::kUse ? "use needs an element's id" : "screenshot needs a file name";
            return false;
        }
        return true;
    case CommandKind::kRepaint:
        return !WrongCount(args.size(), 1, 1, error) &&
               ToNumber(args[0], 1, kMostRepaints, &command->count, error, "the count");
    case CommandKind::kResize:
        return !WrongCount(args.size(), 2, 2, error) &&
               ToNumber(args[0], 1, kLargestSize, &command->width, error, "the width") &&
               ToNumber(args[1], 1, kLargestSize, &command->height, error, "the height");
    case CommandKind::kRemoveWindow:
    case CommandKind::kDestroy:
    case CommandKind::kMemory:
    case CommandKind::kUnload:
    case CommandKind::kLoad:
    case CommandKind::kStalls:
    case CommandKind::kClock:
        return !WrongCount(args.size(), 0, 0, error);
    }
    // Reached only by a kind that has no case above; the error text is then empty.
    return false;
}

}  // namespace

ScriptParse ParseScript(std::string_view text, int firstLine) {
    ScriptParse parse;
    ForEachScriptLine(text, firstLine, [&](std::string_view line, int number) {
        std::vector<Token> tokens;
        std::string error;
        Command command;
        command.line = number;
        // With no tokens, ParseCommand is not called, as it reads tokens[0] unchecked; the line
        // passes without adding a command.
        if (!Tokenize(line, &tokens, &error) || (!tokens.empty() && !ParseCommand(tokens, &command, &error))) {
            // Drops the commands of earlier lines too, so a script is taken whole or not at all.
            parse.commands.clear();
            parse.error = error;
            parse.errorLine = number;
            return false;
        }
        if (!tokens.empty()) parse.commands.push_back(std::move(command));
        return true;
    });
    return parse;
}

// Rebuilds the line from the parsed fields, so comments and extra blanks are gone. The time-out of
// wait-event is left out as well: "wait-event ready 3 500" becomes "wait-event ready 3".
std::string CommandText(const Command& command) {
    std::string out = command.mustFail ? "expect-fail " : "";
    for (const Keyword& k : kKeywords)
        if (k.kind == command.kind) out += k.word;
    switch (command.kind) {
    case CommandKind::kWaitEvent:
        out += " " + command.name + " " + std::to_string(command.state);
        break;
    case CommandKind::kWait:
    case CommandKind::kCpu: out += " " + std::to_string(command.milliseconds); break;
    case CommandKind::kRepaint: out += " " + std::to_string(command.count); break;
    case CommandKind::kResize: out += " " + std::to_string(command.width) + " " + std::to_string(command.height); break;
    case CommandKind::kRemoveWindow:
    case CommandKind::kDestroy:
    case CommandKind::kMemory:
    case CommandKind::kUnload:
    case CommandKind::kLoad:
    case CommandKind::kStalls:
    case CommandKind::kClock: break;
    // Covers get, set, call, expect, screenshot and use. The name is written bare even when the
    // script had it in quotes, and kinds that hold no values end there.
    default:
        out += " " + command.name;
        for (const ScriptValue& v : command.values) out += " " + FormatValue(v);
    }
    return out;
}

}  // namespace vexo::pagehost
