// Image tasks: a file of the browser's download cache that the product's
// image-task library recognises is played as a product link of that file.
#pragma once

#include <string>

namespace vexo {

// Used when the library names no file.
extern const wchar_t kUnnamedImageTask[];

// Loads VexoImageInfo.dll from `moduleFolder`, asks GetImageTaskInfo about
// `file` and unloads it again. The product link of the size, hash and name
// (kUnnamedImageTask without a name); empty when the library is missing or
// gives no hash, no size or a hash of another length.
std::wstring ImageTaskLink(const std::wstring& moduleFolder, const std::wstring& file);

// ImageTaskLink of the cache file of `mediaUrl`; empty when the download
// cache holds none.
std::wstring CachedImageLink(const std::wstring& mediaUrl, const std::wstring& moduleFolder);

}  // namespace vexo
