/*
 * Parses an HTTP/1.x response from a CancellableSocket through one buffer, in which start_ marks
 * the first byte not yet consumed. Fill does the socket reads; ReadLine and Take consume what it
 * has buffered, so body bytes that arrive together with the head are not lost. ReadHead must run
 * first, because ReadBody picks the body's framing from the headers: chunked, then Content-Length,
 * then everything up to the close.
 */
#include "platform/http/response_reader.h"

#include <algorithm>
#include <cctype>

namespace vexo {

namespace {

// Reads go in blocks of this size.
constexpr int kReadBlock = 4096;
// Bounds on the head, so that a peer sending endless header text fails
// instead of filling the memory.
constexpr size_t kMaxLine = 16 * 1024;
constexpr size_t kMaxHeaderLines = 200;

std::string Trim(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return {};
    size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// "HTTP/1.x NNN reason" -> NNN; -1 when it is not a status line.
int ParseStatusLine(const std::string& line) {
    if (line.compare(0, 5, "HTTP/") != 0) return -1;
    size_t blank = line.find(' ');
    // Three digits must follow the blank. In "HTTP/1.1 200 OK" blank is 8, the digits sit at 9 to
    // 11, and index 12 must be a space or lie past the end of the line.
    if (blank == std::string::npos || line.size() < blank + 4) return -1;
    int status = 0;
    for (size_t i = blank + 1; i < blank + 4; ++i) {
        if (line[i] < '0' || line[i] > '9') return -1;
        status = status * 10 + (line[i] - '0');
    }
    if (line.size() > blank + 4 && line[blank + 4] != ' ') return -1;
    return status >= 100 ? status : -1;
}

bool ParseDecimal(const std::string& text, unsigned long long* value) {
    // At most 18 digits keep the value below 10^18, so the 64-bit sum cannot overflow. Signs and
    // inner blanks fail the digit test.
    if (text.empty() || text.size() > 18) return false;
    unsigned long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<unsigned>(c - '0');
    }
    *value = v;
    return true;
}

// The size of a chunk: hex digits, then optional extensions after ';'.
bool ParseChunkSize(const std::string& line, unsigned long long* size) {
    std::string digits = Trim(line.substr(0, line.find(';')));
    // Fifteen hex digits need 60 bits, so the 64-bit value cannot overflow. For "1A;name=x" digits
    // is "1A" and the result is 1 * 16 + 10 = 26.
    if (digits.empty() || digits.size() > 15) return false;
    unsigned long long v = 0;
    for (char c : digits) {
        int d = std::isxdigit(static_cast<unsigned char>(c))
                    ? (std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                                                                   : std::tolower(c) - 'a' + 10)
                    : -1;
        if (d < 0) return false;
        v = v * 16 + static_cast<unsigned>(d);
    }
    *size = v;
    return true;
}

}  // namespace

HttpError HttpErrorFrom(IoResult result, HttpError otherwise) {
    switch (result) {
        case IoResult::kOk: return HttpError::kNone;
        case IoResult::kTimeout: return HttpError::kTimeout;
        case IoResult::kCancelled: return HttpError::kCancelled;
        case IoResult::kClosed:
        case IoResult::kFailed: break;
    }
    return otherwise;
}

HttpError ResponseReader::Fill() {
    if (closed_) return HttpError::kReceive;
    // Drop what was consumed, or many small chunks would keep the whole
    // body's text in the buffer.
    buffer_.erase(0, start_);
    start_ = 0;
    char block[kReadBlock];
    int got = 0;
    IoResult result = socket_.Receive(block, sizeof block, &got);
    // Remembered so that later calls fail without touching the socket, and so that ReadToClose and
    // the trailer loop can tell an orderly close from a broken connection.
    if (result == IoResult::kClosed) closed_ = true;
    if (result != IoResult::kOk) return HttpErrorFrom(result, HttpError::kReceive);
    buffer_.append(block, static_cast<size_t>(got));
    return HttpError::kNone;
}

// Consumes up to count buffered bytes without reading the socket. A null body still advances
// start_, which is how a body that is not kept gets discarded.
size_t ResponseReader::Take(size_t count, std::string* body) {
    size_t n = std::min(count, Buffered());
    if (body) body->append(buffer_, start_, n);
    start_ += n;
    return n;
}

HttpError ResponseReader::ReadLine(std::string* line) {
    for (;;) {
        size_t newline = buffer_.find('\n', start_);
        if (newline != std::string::npos) {
            size_t end = newline;
            // The CR is optional, so a bare LF also ends a line. Testing end > start_ keeps the
            // look back from reaching a byte already consumed.
            if (end > start_ && buffer_[end - 1] == '\r') --end;
            line->assign(buffer_, start_, end - start_);
            start_ = newline + 1;
            return HttpError::kNone;
        }
        if (Buffered() > kMaxLine) return HttpError::kProtocol;
        HttpError error = Fill();
        if (error != HttpError::kNone) return error;
    }
}

HttpError ResponseReader::ReadHead(HttpResponse* response) {
    for (;;) {
        HttpError error = ReadOneHead(response);
        if (error != HttpError::kNone) return error;
        // 100 Continue and its kind come before the real answer; 101 would
        // switch protocols, which no request of ours asks for.
        if (response->status >= 200 || response->status == 101) return HttpError::kNone;
    }
}

HttpError ResponseReader::ReadOneHead(HttpResponse* response) {
    std::string line;
    HttpError error = ReadLine(&line);
    if (error != HttpError::kNone) return error;
    // Stored before the check, so a bad status line leaves -1 in the response and not the status
    // of an earlier 1xx head.
    response->status = ParseStatusLine(line);
    response->headers.clear();
    if (response->status < 0) return HttpError::kProtocol;
    for (;;) {
        if ((error = ReadLine(&line)) != HttpError::kNone) return error;
        if (line.empty()) return HttpError::kNone;
        if (line[0] == ' ' || line[0] == '\t') {
            // An old-style continuation of the previous value.
            if (response->headers.empty()) return HttpError::kProtocol;
            response->headers.back().second += " " + Trim(line);
            continue;
        }
        size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0) return HttpError::kProtocol;
        if (response->headers.size() >= kMaxHeaderLines) return HttpError::kProtocol;
        response->headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
}

HttpError ResponseReader::ReadBody(const HttpResponse& head, size_t maxBytes, std::string* body,
                                   size_t* length) {
    if (body) body->clear();
    *length = 0;
    if (Lower(head.Header("Transfer-Encoding")).find("chunked") != std::string::npos)
        return ReadChunked(maxBytes, body, length);

    std::string lengthText = head.Header("Content-Length");
    if (lengthText.empty()) return ReadToClose(maxBytes, body, length);
    // Repeated lines arrive joined; they must all say the same.
    unsigned long long declared = 0;
    size_t comma = lengthText.find(',');
    if (!ParseDecimal(Trim(lengthText.substr(0, comma)), &declared)) return HttpError::kProtocol;
    // For "5, 5" comma is 1 and next is npos. The length passed to substr is then huge and gets
    // cut at the end of the text, so " 5" is compared and the loop ends.
    while (comma != std::string::npos) {
        size_t next = lengthText.find(',', comma + 1);
        unsigned long long again = 0;
        if (!ParseDecimal(Trim(lengthText.substr(comma + 1, next - comma - 1)), &again) ||
            again != declared)
            return HttpError::kProtocol;
        comma = next;
    }
    // Checked before reserve, so a huge declared length is refused without allocating for it, and
    // the casts to size_t below lose nothing.
    if (declared > maxBytes) return HttpError::kTooLarge;
    if (body) body->reserve(static_cast<size_t>(declared));
    HttpError error = ReadExactly(static_cast<size_t>(declared), body);
    if (error == HttpError::kNone) *length = static_cast<size_t>(declared);
    return error;
}

// Take runs before Fill, so buffered bytes are used first and a count of 0 returns without a read.
// Bytes past the count stay in the buffer for the next line or chunk.
HttpError ResponseReader::ReadExactly(size_t count, std::string* body) {
    for (;;) {
        count -= Take(count, body);
        if (count == 0) return HttpError::kNone;
        HttpError error = Fill();
        if (error != HttpError::kNone) return error;
    }
}

HttpError ResponseReader::ReadToClose(size_t maxBytes, std::string* body, size_t* length) {
    size_t& total = *length;
    for (;;) {
        total += Take(Buffered(), body);
        if (total > maxBytes) return HttpError::kTooLarge;
        HttpError error = Fill();
        // Here the close is the normal end of the body, so closed_ is tested before the error that
        // Fill returns for it.
        if (closed_) return HttpError::kNone;
        if (error != HttpError::kNone) return error;
    }
}

HttpError ResponseReader::ReadChunked(size_t maxBytes, std::string* body, size_t* length) {
    size_t& total = *length;
    std::string line;
    for (;;) {
        HttpError error = ReadLine(&line);
        if (error != HttpError::kNone) return error;
        unsigned long long size = 0;
        if (!ParseChunkSize(line, &size)) return HttpError::kProtocol;
        if (size == 0) break;
        // total never exceeds maxBytes, so this subtraction cannot wrap, whereas total + size
        // could. With maxBytes 100 and total 90, a chunk of 11 is refused and one of 10 passes.
        if (size > maxBytes - total) return HttpError::kTooLarge;
        if ((error = ReadExactly(static_cast<size_t>(size), body)) != HttpError::kNone)
            return error;
        total += static_cast<size_t>(size);
        // The line end after a chunk's data is not counted in its size, so the line read here must
        // be empty.
        if ((error = ReadLine(&line)) != HttpError::kNone) return error;
        if (!line.empty()) return HttpError::kProtocol;
    }
    // Trailer lines are read and ignored; a peer that closes right after the
    // last chunk has still sent the whole body.
    for (;;) {
        HttpError error = ReadLine(&line);
        if (error != HttpError::kNone) return closed_ ? HttpError::kNone : error;
        if (line.empty()) return HttpError::kNone;
    }
}

}  // namespace vexo
