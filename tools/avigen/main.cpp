// avigen: writes a Motion-JPEG AVI test clip.
//
//   avigen --out PATH [options]
//     --seconds S        duration in seconds, fractions allowed (default 2);
//                        frames = seconds x fps rounded to the nearest frame
//     --size WxH         picture size, 64x48 .. 4096x4096 (default 320x240);
//                        --width W / --height H set one side
//     --fps R            25, 12.5, 30000/1001; 23.976, 29.97, 59.94 and 119.88
//                        mean x000/1001 (default 25)
//     --key-interval N   idx1 flags every N-th video frame as a key frame
//                        (default 1: every frame, as MJPEG frames all are)
//     --audio N          0 or none, 1 (a 440 Hz tone, chunks '01wb') or
//                        2 (plus a 660 Hz tone, chunks '02wb'); one chunk per
//                        stream after each video frame
//     --sample-rate HZ   16-bit PCM at 22050 (default) or 44100 Hz
//     --channels C       1 or mono (default), 2 or stereo
//     --quality Q        JPEG quality 1..100 (default 80; Wine's encoder
//                        ignores it)
//   Damage for failure tests, applied to an otherwise correct clip:
//     --truncate N       the file ends after N bytes
//     --codec FOURCC     FOURCC instead of MJPG in strh and strf
//     --claim-size WxH   headers claim this size (may be absurd or negative)
//     --zero-rate        avih dwMicroSecPerFrame and the video dwRate are 0
//     --lie-index F      idx1 entries of video frames F and later point past
//                        the end of the file
//
// The same options give the same bytes: nothing depends on the clock. Clips
// above the 1 GiB RIFF limit are refused. Exit code 0 on success, 1 on a
// failure (reason on stderr), 2 on a bad command line.
#include "tools/avigen/avi_clip.h"
#include "tools/avigen/avigen_args.h"

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
    using namespace vexo::avigen;
    std::vector<std::wstring> args(argv + 1, argv + argc);
    Command command;
    std::wstring error;
    if (!ParseArguments(args, &command, &error)) {
        std::fwprintf(stderr, L"avigen: %ls\n%ls", error.c_str(), UsageText());
        return 2;
    }
    if (command.help) {
        std::fwprintf(stdout, L"%ls", UsageText());
        return 0;
    }
    ClipInfo info;
    if (!WriteClipFile(command.output, command.clip, &info, &error)) {
        std::fwprintf(stderr, L"avigen: %ls\n", error.c_str());
        return 1;
    }
    std::fwprintf(stdout, L"%ls: %lu frames, %llu bytes\n", command.output.c_str(),
                  static_cast<unsigned long>(info.frames),
                  static_cast<unsigned long long>(info.fileBytes));
    return 0;
}
