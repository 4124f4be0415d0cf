// The page window's client area as the screen shows it (the plug-in's
// window included), saved as a PNG file.
#pragma once

#include <windows.h>

#include <string>

namespace vexo::pagehost {

// Repaints the window and its children first. False when the pixels could
// not be read or the file not written.
bool SavePagePicture(HWND frame, const std::wstring& path);

}  // namespace vexo::pagehost
