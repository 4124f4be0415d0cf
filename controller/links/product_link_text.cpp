/*
 * Writes a product link from its three fields, or nothing when one of them is unfit.
 */
#include "controller/links/product_link_text.h"

#include "controller/engine_interfaces.h"
#include "platform/text.h"

namespace vexo {

std::wstring ProductLinkText(unsigned long long size, const std::string& hash,
                             const std::wstring& name) {
    if (size == 0 || hash.size() != static_cast<size_t>(kTaskHashLength) || name.empty())
        return {};
    // %I64u is the Microsoft runtime's format for an unsigned 64-bit number.
    return FormatW(L"vexo://%I64u|%ls|%ls|", size, ToWide(hash).c_str(), name.c_str());
}

}  // namespace vexo
