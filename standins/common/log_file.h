// Appends whole lines to a log file that several threads and processes write
// at once, and finds where a stand-in's log goes by default.
#pragma once

#include <windows.h>

#include <string>

namespace vexo::standin {

// Appends `line` and a line feed as one locked write; creates the file and
// its missing folders. False when the file cannot be opened or written.
bool AppendLine(const std::wstring& path, const std::string& line);

// The product's per-machine data folder, ending in a backslash: on Vista and
// later %ALLUSERSPROFILE%\VexoPlayer\, on older systems the folder of
// `module` (the stand-in lives in the install folder there).
std::wstring DataFolder(HMODULE module);

// The value of environment variable `variable` when set and not empty, else
// the data folder followed by `fileName`.
std::wstring LogPath(const wchar_t* variable, const wchar_t* fileName, HMODULE module);

// Creates `folder` and every missing parent; true when it exists afterwards.
bool CreateFolders(const std::wstring& folder);

// UTC time as "YYYY-MM-DDThh:mm:ss.mmmZ", for people reading the logs.
std::string UtcTimestamp();

}  // namespace vexo::standin
