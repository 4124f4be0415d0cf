/*
 * Turns an HttpRequest and its parsed address into the bytes of one HTTP/1.1 request.
 * BuildRequestText copies the fields unchecked, so RequestFieldsAreSafe has to pass first, as
 * HttpSend ensures before its first hop.
 */
#include "platform/http/request_text.h"

#include "platform/text.h"

namespace vexo {

std::string BuildRequestText(const HttpRequest& request, const HttpUrl& url) {
    std::string text = request.method + " " + url.target + " HTTP/1.1\r\n";
    if (!request.body.empty())
        text += FormatA("Content-Length: %u\r\n", static_cast<unsigned>(request.body.size()));
    if (!request.contentType.empty()) text += "Content-Type: " + request.contentType + "\r\n";
    for (const std::string& line : request.extraHeaders) text += line + "\r\n";
    if (url.port == 80)
        text += "Host: " + url.host + "\r\n";
    else
        text += FormatA("Host: %s:%u\r\n", url.host.c_str(), static_cast<unsigned>(url.port));
    text += std::string("User-Agent: ") + kHttpUserAgent + "\r\n";
    text += "\r\n";
    text += request.body;
    return text;
}

bool RequestFieldsAreSafe(const HttpRequest& request) {
    if (request.method.empty() || HasControlCharacter(request.method) ||
        request.method.find(' ') != std::string::npos)
        return false;
    if (HasControlCharacter(request.contentType)) return false;
    // An empty line is refused because its bare CR LF would end the header block early and push
    // the remaining headers into the body.
    for (const std::string& line : request.extraHeaders)
        if (line.empty() || HasControlCharacter(line)) return false;
    return true;
}

}  // namespace vexo
