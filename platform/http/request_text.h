// The request text as it goes on the wire, in the order the program has
// always sent it.
#pragma once

#include "platform/http/http_message.h"
#include "platform/http/url.h"

#include <string>

namespace vexo {

// Request line; Content-Length when there is a body; Content-Type when one is
// given; the extra lines; Host (with ":port" unless it is 80); User-Agent; an
// empty line; the body.
std::string BuildRequestText(const HttpRequest& request, const HttpUrl& url);

// False when the method, the type or an extra line could break the text up:
// control characters anywhere, or a blank in the method.
bool RequestFieldsAreSafe(const HttpRequest& request);

}  // namespace vexo
