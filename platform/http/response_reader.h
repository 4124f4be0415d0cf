// Reads one response from a connection: status line, header lines, then the
// body as its framing says (chunks, Content-Length, or the close).
#pragma once

#include "platform/http/cancellable_socket.h"
#include "platform/http/http_message.h"

#include <string>

namespace vexo {

// How a socket result reads as a failure of the exchange; `otherwise` names
// the step for a broken or ended connection.
HttpError HttpErrorFrom(IoResult result, HttpError otherwise);

class ResponseReader {
public:
    explicit ResponseReader(CancellableSocket& socket) : socket_(socket) {}
    ResponseReader(const ResponseReader&) = delete;
    ResponseReader& operator=(const ResponseReader&) = delete;

    // Status and headers into `response`; interim 1xx answers are skipped.
    HttpError ReadHead(HttpResponse* response);
    // The body that follows `head`, at most `maxBytes` of it; *length counts
    // its bytes. With a null `body` they are read but not kept.
    HttpError ReadBody(const HttpResponse& head, size_t maxBytes, std::string* body,
                       size_t* length);

private:
    HttpError ReadOneHead(HttpResponse* response);
    HttpError ReadLine(std::string* line);
    HttpError ReadExactly(size_t count, std::string* body);
    HttpError ReadChunked(size_t maxBytes, std::string* body, size_t* length);
    HttpError ReadToClose(size_t maxBytes, std::string* body, size_t* length);
    // More bytes into the buffer; kReceive when the connection ended.
    HttpError Fill();
    size_t Buffered() const { return buffer_.size() - start_; }
    // Moves up to `count` buffered bytes to `body` (or drops them).
    size_t Take(size_t count, std::string* body);

    CancellableSocket& socket_;
    std::string buffer_;
    size_t start_ = 0;
    bool closed_ = false;
};

}  // namespace vexo
