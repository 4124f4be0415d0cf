/*
 * Describes a file on disk by its size, name and task hash. FillImageTaskInfo clears the block,
 * opens the file for its size alone, and has TaskHashOf hash the name and size; the file's content
 * is never read.
 */
#include "standins/imageinfo/image_task_info.h"

#include "platform/handle.h"
#include "platform/text.h"
#include "standins/net/sha1.h"

#include <algorithm>
#include <cstring>

namespace vexo::imageinfo {

std::string TaskHashOf(const std::wstring& fileName, unsigned long long size) {
    std::string text = ToBytes(fileName, CP_UTF8) + "|" + std::to_string(size);
    return net::Sha1Hex(text.data(), text.size());
}

bool FillImageTaskInfo(const std::wstring& path, ImageTaskInfo* info) {
    std::memset(info, 0, sizeof *info);
    // Sharing everything lets the open succeed while another program still writes, renames or
    // deletes the file.
    UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!file || !::GetFileSizeEx(file.get(), &size)) return false;
    // Without a separator the search gives npos, and adding 1 wraps to 0, so the whole path is the
    // name.
    std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);
    info->fileSize = static_cast<unsigned long long>(size.QuadPart);
    if (info->fileSize > 0) {
        std::string hash = TaskHashOf(name, info->fileSize);
        // One element less than the field is copied, here and for the name, so the zero from the
        // memset stays as terminator. The hash uses the full name even when the stored one is cut.
        std::memcpy(info->hash, hash.data(), std::min(hash.size(), sizeof info->hash - 1));
    }
    size_t chars = std::min(name.size(), sizeof info->name / sizeof info->name[0] - 1);
    std::memcpy(info->name, name.data(), chars * sizeof(wchar_t));
    return true;
}

}  // namespace vexo::imageinfo
