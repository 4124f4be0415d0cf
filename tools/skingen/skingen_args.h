// The command line of skingen:
//   skingen SKIN_DIR [PREVIEW_DIR]
// SKIN_DIR receives images\*.png and logo.png; PREVIEW_DIR, when given, the
// contact sheet and the control-bar mock-ups (drawn from SKIN_DIR's
// skin_insert.xml and the images just written).
#pragma once

#include <string>

namespace vexo::skingen {

struct SkingenArgs {
    std::wstring skinDir;
    std::wstring previewDir;  // empty: no preview
};

// False (with a message on stderr) for a wrong command line.
bool ParseSkingenArgs(int argc, wchar_t** argv, SkingenArgs* out);

}  // namespace vexo::skingen
