/*
 * Looks up response headers without regard to case and joins the values of repeated lines. Two
 * Content-Length lines of 5 come back as "5, 5", a form that ResponseReader::ReadBody takes apart
 * and checks.
 */
#include "platform/http/http_message.h"

#include <cctype>

namespace vexo {

namespace {
bool SameNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

std::string HttpResponse::Header(const std::string& name) const {
    std::string joined;
    for (const auto& header : headers) {
        if (!SameNoCase(header.first, name)) continue;
        if (!joined.empty()) joined += ", ";
        joined += header.second;
    }
    return joined;
}

}  // namespace vexo
