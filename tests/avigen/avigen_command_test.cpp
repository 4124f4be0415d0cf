// The avigen command line: option parsing, and the program itself writing the
// same bytes as the library, run after run.
#include "tests/support/temp_dir.h"
#include "tools/avigen/avi_clip.h"
#include "tools/avigen/avigen_args.h"

#include "platform/handle.h"
#include "platform/text.h"

#include <gtest/gtest.h>

namespace vexo::test {
namespace {

using avigen::Command;
using avigen::FrameRate;

TEST(AvigenFrameRate, ParsesIntegersDecimalsFractionsAndNtscNames) {
    struct Case {
        const wchar_t* text;
        uint32_t num, den;
    };
    // Decimals come out in lowest terms: 12.5 is 125/10, so 25/2, and 7.250 is 29/4. The NTSC
    // names map to their exact fractions, so 29.97 is 30000/1001 and not 2997/100. A rate typed as
    // a fraction is kept as written, so 50/2 stays 50/2.
    const Case good[] = {
        {L"25", 25, 1},          {L"12.5", 25, 2},         {L"0.5", 1, 2},
        {L"29.97", 30000, 1001}, {L"23.976", 24000, 1001}, {L"59.94", 60000, 1001},
        {L"30000/1001", 30000, 1001}, {L"50/2", 50, 2},    {L"7.250", 29, 4},
    };
    for (const Case& c : good) {
        FrameRate r{};
        ASSERT_TRUE(avigen::ParseFrameRate(c.text, &r)) << ToBytes(c.text);
        EXPECT_EQ(r.num, c.num) << ToBytes(c.text);
        EXPECT_EQ(r.den, c.den) << ToBytes(c.text);
    }
    // Covers empty text, zero above or below the line, a sign, too many decimals, trailing
    // letters, a doubled point and a missing numerator.
    for (const wchar_t* bad : {L"", L"0", L"abc", L"25/0", L"0/1", L"-5", L"1.1234567", L"25fps",
                               L"2..5", L"/25"}) {
        FrameRate r{};
        EXPECT_FALSE(avigen::ParseFrameRate(bad, &r)) << ToBytes(bad);
    }
}

TEST(AvigenArguments, MapEveryOptionOntoTheClip) {
    Command c;
    std::wstring error;
    ASSERT_TRUE(avigen::ParseArguments(
        {L"--out", L"C:\\x.avi", L"--seconds", L"3.5", L"--size", L"176x144", L"--fps", L"29.97",
         L"--key-interval", L"12", L"--audio", L"2", L"--sample-rate", L"44100", L"--channels",
         L"stereo", L"--quality", L"60"},
        &c, &error))
        << ToBytes(error);
    EXPECT_EQ(c.output, L"C:\\x.avi");
    EXPECT_DOUBLE_EQ(c.clip.seconds, 3.5);
    EXPECT_EQ(c.clip.width, 176);
    EXPECT_EQ(c.clip.height, 144);
    EXPECT_EQ(c.clip.rate.num, 30000u);
    EXPECT_EQ(c.clip.rate.den, 1001u);
    EXPECT_EQ(c.clip.keyFrameInterval, 12u);
    EXPECT_EQ(c.clip.audioStreams, 2);
    EXPECT_EQ(c.clip.sampleRate, 44100u);
    EXPECT_EQ(c.clip.channels, 2);
    EXPECT_EQ(c.clip.jpegQuality, 60);
    // Without --truncate the optional stays empty, so it is tested for presence and not for a
    // value.
    EXPECT_FALSE(c.clip.mutations.truncateAt);

    // The same Command is parsed into again. The four values checked below differ from those of
    // the first call, so a leftover cannot pass for a parsed one. This line also covers the other
    // spellings: -o, separate width and height, none for no audio, and a number for the channels.
    ASSERT_TRUE(avigen::ParseArguments({L"-o", L"y.avi", L"--width", L"640", L"--height", L"360",
                                        L"--audio", L"none", L"--channels", L"1"},
                                       &c, &error));
    EXPECT_EQ(c.clip.width, 640);
    EXPECT_EQ(c.clip.height, 360);
    EXPECT_EQ(c.clip.audioStreams, 0);
    EXPECT_EQ(c.clip.channels, 1);
}

TEST(AvigenArguments, MapTheDamageOptions) {
    Command c;
    std::wstring error;
    // The claimed size may be negative or huge, and its leading minus must not make it look like
    // another option. --zero-rate takes no value, so --lie-index right after it must still be read
    // as an option.
    ASSERT_TRUE(avigen::ParseArguments({L"--out", L"x.avi", L"--truncate", L"4096", L"--codec",
                                        L"DIVX", L"--claim-size", L"-1x70000", L"--zero-rate",
                                        L"--lie-index", L"3"},
                                       &c, &error))
        << ToBytes(error);
    const avigen::Mutations& m = c.clip.mutations;
    // The optionals are asserted before they are dereferenced below.
    ASSERT_TRUE(m.truncateAt);
    EXPECT_EQ(*m.truncateAt, 4096u);
    EXPECT_EQ(m.videoCodec, "DIVX");
    ASSERT_TRUE(m.claimedSize);
    EXPECT_EQ(m.claimedSize->width, -1);
    EXPECT_EQ(m.claimedSize->height, 70000);
    EXPECT_TRUE(m.zeroFrameRate);
    ASSERT_TRUE(m.lyingIndexFrom);
    EXPECT_EQ(*m.lyingIndexFrom, 3u);
}

TEST(AvigenArguments, RejectMalformedCommandLines) {
    // From the fourth row on, a valid --out is given, so the rejection must come from the
    // remaining option. MJPEG fails as a codec because it has five characters, where DIVX above
    // has four.
    const std::vector<std::vector<std::wstring>> bad = {
        {},                                          // no output
        {L"--seconds", L"2"},                        // still no output
        {L"--out"},                                  // value missing
        {L"--out", L"x.avi", L"--frobnicate", L"1"}, // unknown option
        {L"--out", L"x.avi", L"--seconds", L"two"},
        {L"--out", L"x.avi", L"--seconds", L"-1"},
        {L"--out", L"x.avi", L"--size", L"320"},
        {L"--out", L"x.avi", L"--size", L"320x"},
        {L"--out", L"x.avi", L"--fps", L"fast"},
        {L"--out", L"x.avi", L"--codec", L"MJPEG"},
        {L"--out", L"x.avi", L"--channels", L"surround"},
        {L"--out", L"x.avi", L"--truncate", L"-4"},
    };
    for (const auto& args : bad) {
        Command c;
        std::wstring error;
        // Joined only to show in a failure message which row went wrong.
        std::wstring line;
        for (const auto& a : args) line += a + L" ";
        EXPECT_FALSE(avigen::ParseArguments(args, &c, &error)) << ToBytes(line);
        // A rejection must also come with a message, not just a false result.
        EXPECT_FALSE(error.empty()) << ToBytes(line);
    }
    // Help is accepted without --out, although an empty command line is refused.
    Command help;
    std::wstring error;
    EXPECT_TRUE(avigen::ParseArguments({L"--help"}, &help, &error));
    EXPECT_TRUE(help.help);
}

// Runs a Windows program to its end (at most a minute); its exit code or -1.
int RunProgram(const std::wstring& commandLine) {
    // The TRUE makes the NUL handle inheritable. Together with the inherit flag passed to
    // CreateProcessW it lets the child use NUL as its standard input, output and error.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    UniqueFile nul(::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 &inherit, OPEN_EXISTING, 0, nullptr));
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = si.hStdOutput = si.hStdError = nul.get();
    PROCESS_INFORMATION pi{};
    // CreateProcessW may write into the command line buffer, so it gets a private, writable copy.
    std::wstring line = commandLine;
    // No program name is passed separately, so Windows takes it from the start of the command
    // line. Callers therefore put the path in quotes, in case it has spaces.
    if (!::CreateProcessW(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi))
        return -1;
    // Both handles belong to the caller once the process has started, so they get their owners
    // before any return below.
    UniqueHandle process(pi.hProcess), thread(pi.hThread);
    if (::WaitForSingleObject(process.get(), 60000) != WAIT_OBJECT_0) {
        ::TerminateProcess(process.get(), 99);
        // A program that hangs and one that never started both give -1. The 99 it is ended with is
        // not reported.
        return -1;
    }
    DWORD code = 0;
    ::GetExitCodeProcess(process.get(), &code);
    return static_cast<int>(code);
}

// Turns the build's path with forward slashes into a Windows path on drive Z:, where Wine by
// default shows the host's root: /build/avigen.exe becomes Z:\build\avigen.exe. Characters are
// widened one at a time, which suits ASCII paths.
std::wstring AvigenExe() {
    std::wstring out = L"Z:";
    for (char ch : std::string(VEXO_AVIGEN_EXE)) out += ch == '/' ? L'\\' : static_cast<wchar_t>(ch);
    return out;
}

TEST(AvigenProgram, WritesTheLibrarysBytesEveryRun) {
    TempDir dir;
    // These must stay in step with the ClipOptions filled in below; 12.5 frames per second is
    // written there as 25/2.
    const std::wstring options =
        L" --seconds 1.2 --size 128x96 --fps 12.5 --audio 2 --sample-rate 44100 --channels 2";
    // Two separate processes, so that bytes depending on the time, on addresses or on
    // uninitialised memory can show up as a difference.
    for (const wchar_t* name : {L"one.avi", L"two.avi"}) {
        std::wstring line = L"\"" + AvigenExe() + L"\" --out \"" + dir.File(name) + L"\"" + options;
        ASSERT_EQ(RunProgram(line), 0) << ToBytes(line);
    }
    std::string one = ReadFileBytes(dir.File(L"one.avi"));
    // Two empty results would also compare equal, so that case is ruled out first.
    ASSERT_FALSE(one.empty());
    // Compared inside EXPECT_TRUE, which keeps the binary contents of whole clips out of a failure
    // message.
    EXPECT_TRUE(one == ReadFileBytes(dir.File(L"two.avi"))) << "two runs, same bytes";

    // Options not named on the command line, such as the JPEG quality, keep their defaults here,
    // so the program must arrive at the same clip from its own defaults.
    avigen::ClipOptions o;
    o.seconds = 1.2;
    o.width = 128;
    o.height = 96;
    o.rate = {25, 2};
    o.audioStreams = 2;
    o.sampleRate = 44100;
    o.channels = 2;
    std::string library;
    std::wstring error;
    ASSERT_TRUE(avigen::WriteClipBytes(o, &library, nullptr, &error));
    EXPECT_TRUE(one == library) << "the program and the library agree";
    // A second call in the same process would show state left behind by the first.
    std::string again;
    ASSERT_TRUE(avigen::WriteClipBytes(o, &again, nullptr, &error));
    EXPECT_TRUE(library == again) << "same process, same bytes";
}

// The program ends with 2 when the command line cannot be parsed, 1 when it parses but the clip
// cannot be made or written, and 0 for help.
TEST(AvigenProgram, ExitCodesTellBadCommandLinesFromFailedClips) {
    TempDir dir;
    std::wstring exe = L"\"" + AvigenExe() + L"\"";
    EXPECT_EQ(RunProgram(exe + L" --out \"" + dir.File(L"a.avi") + L"\" --fps never"), 2);
    // 10x10 is a well-formed size, so parsing accepts it and the refusal comes later, with code 1.
    EXPECT_EQ(RunProgram(exe + L" --out \"" + dir.File(L"b.avi") + L"\" --size 10x10"), 1);
    EXPECT_EQ(RunProgram(exe + L" --out \"" + dir.path() + L"\\missing\\c.avi\""), 1);
    // Neither kind of failure may leave an output file behind.
    EXPECT_FALSE(FileExists(dir.File(L"a.avi")));
    EXPECT_FALSE(FileExists(dir.File(L"b.avi")));
    EXPECT_EQ(RunProgram(exe + L" --help"), 0);
}

}  // namespace
}  // namespace vexo::test
