/*
 * Turns a file of the browser's cache into a product link. CachedImageLink finds the file,
 * ImageTaskLink has the helper library describe it, and ProductLinkText writes the link; a step
 * that fails gives an empty string, which is passed on as the result.
 */
#include "controller/links/image_task.h"

#include "controller/engine_interfaces.h"
#include "controller/links/download_cache.h"
#include "controller/links/folder_module.h"
#include "controller/links/product_link_text.h"

#include <cstring>
#include <cwchar>
#include <memory>

namespace vexo {

const wchar_t kUnnamedImageTask[] = L"新任务.rmvb";

std::wstring ImageTaskLink(const std::wstring& moduleFolder, const std::wstring& file) {
    // Held until the function returns, because getInfo points into this library's code.
    UniqueModule module = LoadModuleFrom(moduleFolder, kImageInfoModule);
    if (!module) return {};
    auto getInfo = FindExport<GetImageTaskInfoFn>(module, kExportGetImageTaskInfo);
    if (!getInfo) return {};
    // Zero-filled and off the resolver thread's stack (2632 bytes). Only the
    // hash tells whether the file is a task; the call's result says nothing more.
    auto info = std::make_unique<ImageTaskInfo>();
    getInfo(file.c_str(), info.get(), kImageTaskInfoLevel);
    // The length is bounded by the array, so a hash that fills it without a terminating null is
    // still read correctly.
    const std::string hash(info->hash, strnlen(info->hash, sizeof info->hash));
    if (hash.empty()) return {};
    std::wstring name(info->name, wcsnlen(info->name, sizeof info->name / sizeof info->name[0]));
    // This must come before ProductLinkText, which returns nothing for an empty name.
    if (name.empty()) name = kUnnamedImageTask;
    return ProductLinkText(info->fileSize, hash, name);
}

std::wstring CachedImageLink(const std::wstring& mediaUrl, const std::wstring& moduleFolder) {
    const std::wstring file = FindCachedFile(mediaUrl);
    return file.empty() ? std::wstring() : ImageTaskLink(moduleFolder, file);
}

}  // namespace vexo
