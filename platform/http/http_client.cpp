#include "platform/http/http_client.h"

#include "platform/http/cancellable_socket.h"
#include "platform/http/request_text.h"
#include "platform/http/response_reader.h"
#include "platform/http/url.h"
#include "platform/text.h"

#include <cctype>

namespace vexo {

namespace {

bool BodyFollows(const std::string& method, int status) {
    return method != "HEAD" && status >= 200 && status != 204 && status != 304;
}

bool IsRedirect(int status) {
    // 304 is an answer ("not modified"), not a pointer elsewhere.
    return status >= 300 && status < 400 && status != 304;
}

bool SaysGzip(const std::string& encoding) {
    std::string lower = encoding;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("gzip") != std::string::npos;
}

// One request on one connection; the connection closes when this returns.
HttpError Exchange(const HttpUrl& url, const HttpRequest& request, HttpResponse* response) {
    CancellableSocket socket(request.timeoutMs, request.cancel);
    HttpError error = HttpErrorFrom(socket.Connect(url.host, url.port), HttpError::kConnect);
    if (error != HttpError::kNone) return error;
    std::string text = BuildRequestText(request, url);
    error = HttpErrorFrom(socket.SendAll(text.data(), text.size()), HttpError::kSend);
    if (error != HttpError::kNone) return error;

    ResponseReader reader(socket);
    if ((error = reader.ReadHead(response)) != HttpError::kNone) return error;
    // A redirect's body is never looked at, and the connection is not reused.
    if (IsRedirect(response->status) && !response->Header("Location").empty())
        return HttpError::kNone;
    if (!BodyFollows(request.method, response->status)) return HttpError::kNone;
    return reader.ReadBody(*response, request.maxBodyBytes,
                           request.keepBody ? &response->body : nullptr, &response->bodyLength);
}

}  // namespace

HttpError HttpSend(const std::wstring& url, const HttpRequest& request, HttpResponse* response) {
    *response = HttpResponse();
    HttpUrl target;
    if (!ParseHttpUrl(ToBytes(url), &target) || !RequestFieldsAreSafe(request))
        return HttpError::kBadUrl;

    HttpRequest hop = request;
    for (int redirects = 0;; ++redirects) {
        *response = HttpResponse();
        HttpError error = Exchange(target, hop, response);
        if (error != HttpError::kNone) return error;
        std::string location = response->Header("Location");
        if (!IsRedirect(response->status) || location.empty()) break;
        if (redirects >= request.maxRedirects) return HttpError::kTooManyRedirects;
        HttpUrl next;
        if (!ResolveLocation(target, location, &next)) return HttpError::kBadUrl;
        target = next;
        // 307 and 308 repeat the request as it was; the others are followed
        // with a plain GET, as browsers do.
        if (response->status != 307 && response->status != 308) {
            hop.method = "GET";
            hop.body.clear();
            hop.contentType.clear();
        }
    }
    // Compressed bodies are not decoded here, and half a result is no result.
    if (response->bodyLength > 0 && SaysGzip(response->Header("Content-Encoding"))) {
        response->body.clear();
        return HttpError::kCompressed;
    }
    return HttpError::kNone;
}

}  // namespace vexo
