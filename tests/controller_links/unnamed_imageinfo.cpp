// An image-task library that knows a task but not its file's name: it
// reports a fixed size and hash, and an empty name, for any file.
#include "controller/engine_interfaces.h"

#include <cstring>

extern "C" int __cdecl GetImageTaskInfo(const wchar_t* path, vexo::ImageTaskInfo* info, int level) {
    if (!path || !info || level != vexo::kImageTaskInfoLevel) return -1;
    std::memset(info, 0, sizeof *info);
    info->fileSize = 4096;
    std::memcpy(info->hash, "00112233445566778899AABBCCDDEEFF00112233", vexo::kTaskHashLength);
    return 0;
}
