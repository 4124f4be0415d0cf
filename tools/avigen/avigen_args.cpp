/*
 * Turns command-line words into a Command with its clip options. ParseArguments walks the list and
 * hands each value to a small parser that accepts the whole text or refuses it. The bounds given
 * to these parsers mainly keep the conversions in range; whether a clip can be made from the
 * result is decided later by CheckOptions. Deliberate damage is collected along the way in the
 * mutations of the same options.
 */
#include "tools/avigen/avigen_args.h"

#include <cstdint>
#include <cwchar>
#include <cwctype>
#include <numeric>

namespace vexo::avigen {

namespace {
bool ParseUnsigned(const std::wstring& text, uint64_t max, uint64_t* out) {
    // The conversion would itself skip blanks and accept a sign, turning -1 into a huge number, so
    // the first character must be a digit.
    if (text.empty() || !std::iswdigit(text[0])) return false;
    wchar_t* end = nullptr;
    unsigned long long v = std::wcstoull(text.c_str(), &end, 10);
    // Anything left after the digits refuses the text, so 12abc does not pass as 12.
    if (*end != L'\0' || v > max) return false;
    *out = v;
    return true;
}

// The caller's max must fit into T, since the cast does not check again.
template <typename T>
bool ParseInto(const std::wstring& text, uint64_t max, T* out) {
    uint64_t v = 0;
    if (!ParseUnsigned(text, max, &v)) return false;
    *out = static_cast<T>(v);
    return true;
}

bool ParseSeconds(const std::wstring& text, double* out) {
    // Keeps out signs and blanks as well as the words inf and nan, which the conversion would
    // accept.
    if (text.empty() || !(std::iswdigit(text[0]) || text[0] == L'.')) return false;
    wchar_t* end = nullptr;
    double v = std::wcstod(text.c_str(), &end);
    if (*end != L'\0') return false;
    *out = v;
    return true;
}

// "WxH" with signed parts, so absurd claimed sizes can be negative too.
bool ParseSize(const std::wstring& text, int32_t* width, int32_t* height) {
    // Splits at the first x: 320x240 gives 320 and 240, while 1x2x3 fails because its second part,
    // 2x3, is not a whole number.
    size_t x = text.find_first_of(L"xX");
    if (x == std::wstring::npos) return false;
    auto part = [](const std::wstring& t, int32_t* v) {
        // An empty part would convert to 0 without leaving a rest, so it has to be refused by
        // hand.
        if (t.empty()) return false;
        wchar_t* end = nullptr;
        long long n = std::wcstoll(t.c_str(), &end, 10);
        if (*end != L'\0' || n < INT32_MIN || n > INT32_MAX) return false;
        *v = static_cast<int32_t>(n);
        return true;
    };
    return part(text.substr(0, x), width) && part(text.substr(x + 1), height);
}
}  // namespace

// Tries the known NTSC spellings, then a fraction, then a decimal or whole number. The order
// matters: read as a decimal, 29.97 would become 2997/100 instead of 30000/1001.
bool ParseFrameRate(const std::wstring& text, FrameRate* out) {
    struct Ntsc {
        const wchar_t* text;
        uint32_t num;
    };
    static const Ntsc kNtsc[] = {{L"23.976", 24000}, {L"29.97", 30000}, {L"59.94", 60000},
                                 {L"119.88", 120000}};
    for (const Ntsc& n : kNtsc) {
        if (text == n.text) {
            *out = {n.num, 1001};
            return true;
        }
    }
    size_t slash = text.find(L'/');
    if (slash != std::wstring::npos) {
        uint64_t num = 0, den = 0;
        // A fraction is kept as typed and not reduced; a zero on either side is refused.
        if (!ParseUnsigned(text.substr(0, slash), UINT32_MAX, &num) ||
            !ParseUnsigned(text.substr(slash + 1), UINT32_MAX, &den) || num == 0 || den == 0)
            return false;
        *out = {static_cast<uint32_t>(num), static_cast<uint32_t>(den)};
        return true;
    }
    // A decimal becomes the exact fraction it writes: 12.5 -> 25/2.
    size_t dot = text.find(L'.');
    std::wstring digits = text;
    uint64_t den = 1;
    if (dot != std::wstring::npos) {
        std::wstring fraction = text.substr(dot + 1);
        // Six digits at most keep the denominator within 1,000,000, the largest one CheckOptions
        // accepts.
        if (fraction.empty() || fraction.size() > 6) return false;
        // Dropping the dot scales the number by the denominator: 12.5 becomes 125 over 10, and the
        // common divisor 5 reduces it to 25/2. A missing whole part works too, as .5 becomes 5
        // over 10 and then 1/2.
        digits = text.substr(0, dot) + fraction;
        for (size_t i = 0; i < fraction.size(); ++i) den *= 10;
    }
    uint64_t num = 0;
    if (!ParseUnsigned(digits, UINT32_MAX, &num) || num == 0) return false;
    uint64_t g = std::gcd(num, den);
    *out = {static_cast<uint32_t>(num / g), static_cast<uint32_t>(den / g)};
    return true;
}

bool ParseArguments(const std::vector<std::wstring>& args, Command* out, std::wstring* error) {
    // Filled locally and moved to the caller at the very end, so a failure leaves the caller's
    // command untouched. An option given twice keeps its last value.
    Command c;
    ClipOptions& o = c.clip;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::wstring& name = args[i];
        if (name == L"-h" || name == L"--help") {
            // Does not end the loop: later arguments are still checked, but the output path is no
            // longer required.
            c.help = true;
            continue;
        }
        // Options without a value must be handled above the next check, or one at the end of the
        // line would be reported as lacking its value.
        if (name == L"--zero-rate") {
            o.mutations.zeroFrameRate = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            *error = L"missing value after " + name;
            return false;
        }
        // Takes the next word whatever it looks like, so a value may start with a dash, as in a
        // claimed size of -1x5.
        const std::wstring& v = args[++i];
        bool ok = true;
        int32_t w = 0, h = 0;
        if (name == L"-o" || name == L"--out") {
            c.output = v;
        } else if (name == L"--seconds" || name == L"--duration") {
            ok = ParseSeconds(v, &o.seconds);
        } else if (name == L"--size") {
            ok = ParseSize(v, &w, &h);
            o.width = w, o.height = h;
        } else if (name == L"--width") {
            // A loose bound that just protects the cast to int; the real limit of 4096 is applied
            // by CheckOptions.
            ok = ParseInto(v, 100000, &o.width);
        } else if (name == L"--height") {
            ok = ParseInto(v, 100000, &o.height);
        } else if (name == L"--fps") {
            ok = ParseFrameRate(v, &o.rate);
        } else if (name == L"--key-interval") {
            ok = ParseInto(v, UINT32_MAX, &o.keyFrameInterval);
        } else if (name == L"--audio") {
            // The comma expression stores 0 and yields true, so the word none counts as a good
            // value.
            ok = v == L"none" ? (o.audioStreams = 0, true) : ParseInto(v, 100, &o.audioStreams);
        } else if (name == L"--sample-rate") {
            ok = ParseInto(v, 1000000, &o.sampleRate);
        } else if (name == L"--channels") {
            if (v == L"mono") o.channels = 1;
            else if (v == L"stereo") o.channels = 2;
            else ok = ParseInto(v, 100, &o.channels);
        } else if (name == L"--quality") {
            ok = ParseInto(v, 1000, &o.jpegQuality);
        } else if (name == L"--truncate") {
            uint64_t n = 0;
            ok = ParseUnsigned(v, UINT64_MAX, &n);
            o.mutations.truncateAt = n;
        } else if (name == L"--codec") {
            ok = v.size() == 4;
            // Only visible ASCII is let through, so narrowing each character to a char below loses
            // nothing.
            for (wchar_t ch : v) ok = ok && ch > 0x20 && ch < 0x7F;
            if (ok) o.mutations.videoCodec.assign(v.begin(), v.end());
        } else if (name == L"--claim-size") {
            ok = ParseSize(v, &w, &h);
            // Stored even if parsing failed, which has no effect because the whole command is then
            // dropped.
            o.mutations.claimedSize = ClaimedSize{w, h};
        } else if (name == L"--lie-index") {
            uint32_t from = 0;
            ok = ParseInto(v, UINT32_MAX, &from);
            o.mutations.lyingIndexFrom = from;
        } else {
            *error = L"unknown option " + name;
            return false;
        }
        if (!ok) {
            *error = L"bad value for " + name + L": " + v;
            return false;
        }
    }
    if (c.output.empty() && !c.help) {
        *error = L"no output file (--out PATH)";
        return false;
    }
    *out = std::move(c);
    return true;
}

// The defaults and ranges are repeated here as plain text, so a change to ClipOptions or
// CheckOptions has to be carried over by hand.
const wchar_t* UsageText() {
    return L"usage: avigen --out PATH [options]\n"
           L"  --seconds S        duration, fractions allowed (default 2)\n"
           L"  --size WxH         picture size (default 320x240; or --width/--height)\n"
           L"  --fps R            frame rate: 25, 12.5, 29.97, 30000/1001 (default 25)\n"
           L"  --key-interval N   flag every N-th frame as key frame in idx1 (default 1)\n"
           L"  --audio N          PCM tone streams: 0/none, 1 (440 Hz), 2 (+660 Hz)\n"
           L"  --sample-rate HZ   22050 (default) or 44100, 8000..96000 accepted\n"
           L"  --channels C       1/mono (default) or 2/stereo\n"
           L"  --quality Q        JPEG quality 1..100 (default 80)\n"
           L"damage for failure tests:\n"
           L"  --truncate N       cut the file after N bytes\n"
           L"  --codec FOURCC     write FOURCC instead of MJPG as the video codec\n"
           L"  --claim-size WxH   headers claim this picture size\n"
           L"  --zero-rate        headers claim a frame rate of 0\n"
           L"  --lie-index F      idx1 entries of video frames F.. point past the end\n";
}

}  // namespace vexo::avigen
