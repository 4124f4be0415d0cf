// What VexoImageInfo.dll tells about a file in the browser's download cache:
// its size, the task hash a seed server gives that file, and its name.
#pragma once

#include "controller/engine_interfaces.h"

#include <string>

namespace vexo::imageinfo {

// The task hash of a file as our seed servers name it: the lower-case hex
// SHA-1 of the UTF-8 text "<file name>|<size in bytes>". Empty on failure.
std::string TaskHashOf(const std::wstring& fileName, unsigned long long size);

// Fills `info` for the file at `path`: size, hash (empty for an empty file,
// which is no task) and file name without folder. False when the file
// cannot be opened; `info` is then all zero.
bool FillImageTaskInfo(const std::wstring& path, ImageTaskInfo* info);

}  // namespace vexo::imageinfo
