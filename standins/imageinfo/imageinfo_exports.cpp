// VexoImageInfo.dll's one export.
#include "standins/imageinfo/image_task_info.h"

#include <type_traits>

// 0 = filled; -1 for a bad argument, another level or a file that cannot be
// opened (the block is then zero: no hash, no task).
extern "C" int __cdecl GetImageTaskInfo(const wchar_t* path, vexo::ImageTaskInfo* info, int level) {
    if (!info || level != vexo::kImageTaskInfoLevel) return -1;
    try {
        if (!path) {
            *info = vexo::ImageTaskInfo();
            return -1;
        }
        return vexo::imageinfo::FillImageTaskInfo(path, info) ? 0 : -1;
    } catch (...) {
        *info = vexo::ImageTaskInfo();
        return -1;
    }
}

static_assert(std::is_same<decltype(&GetImageTaskInfo), vexo::GetImageTaskInfoFn>::value,
              "GetImageTaskInfo signature");
