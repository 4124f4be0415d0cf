// The avigen command line: options to ClipOptions, and the usage text.
#pragma once

#include "tools/avigen/avi_clip.h"

#include <string>
#include <vector>

namespace vexo::avigen {

struct Command {
    std::wstring output;
    ClipOptions clip;
    bool help = false;
};

// `args` excludes the program name. False with a reason on anything unknown
// or malformed; a command without --out is malformed unless it asks for help.
bool ParseArguments(const std::vector<std::wstring>& args, Command* out, std::wstring* error);

// "25", "12.5", "30000/1001"; the NTSC rates written as decimals (23.976,
// 29.97, 59.94, 119.88) mean their exact x000/1001 values.
bool ParseFrameRate(const std::wstring& text, FrameRate* out);

const wchar_t* UsageText();

}  // namespace vexo::avigen
