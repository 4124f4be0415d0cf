/*
 * Compares whole request texts from BuildRequestText, byte for byte, and checks which fields
 * RequestFieldsAreSafe refuses. Both are called on values built by hand, so no socket or peer
 * takes part. The builder tests fix the order of the header lines, and the last test covers the
 * separate check of the fields.
 */
#include "platform/http/request_text.h"

#include <gtest/gtest.h>

namespace {

using vexo::HttpRequest;
using vexo::HttpUrl;

HttpUrl Url(const std::string& host, unsigned short port, const std::string& target) {
    HttpUrl url;
    url.host = host;
    url.port = port;
    url.target = target;
    return url;
}

TEST(HttpRequestText, GetOnTheDefaultPortNamesTheHostAlone) {
    EXPECT_EQ(vexo::BuildRequestText(HttpRequest(), Url("ads.example", 80, "/api?x=1")),
              "GET /api?x=1 HTTP/1.1\r\n"
              "Host: ads.example\r\n"
              "User-Agent: Sorvin/5.0\r\n"
              "\r\n");
}

TEST(HttpRequestText, OtherPortsFollowTheHostName) {
    EXPECT_EQ(vexo::BuildRequestText(HttpRequest(), Url("ads.example", 8080, "/")),
              "GET / HTTP/1.1\r\n"
              "Host: ads.example:8080\r\n"
              "User-Agent: Sorvin/5.0\r\n"
              "\r\n");
}

// Content-Length is the byte count of the body: "a=1&b=2" has 7. The GET tests above show that a
// default request gets neither a length nor a type line.
TEST(HttpRequestText, LengthTypeAndExtraLinesComeBeforeHostInThatOrder) {
    HttpRequest request;
    request.method = "POST";
    request.body = "a=1&b=2";
    request.contentType = "application/x-www-form-urlencoded";
    request.extraHeaders = {"X-One: 1", "X-Two: 2"};
    EXPECT_EQ(vexo::BuildRequestText(request, Url("h", 81, "/p")),
              "POST /p HTTP/1.1\r\n"
              "Content-Length: 7\r\n"
              "Content-Type: application/x-www-form-urlencoded\r\n"
              "X-One: 1\r\n"
              "X-Two: 2\r\n"
              "Host: h:81\r\n"
              "User-Agent: Sorvin/5.0\r\n"
              "\r\n"
              "a=1&b=2");
}

TEST(HttpRequestText, FieldsThatWouldSplitTheTextAreRefused) {
    HttpRequest request;
    // The unchanged request passes, so each refusal below is due to its one change.
    EXPECT_TRUE(vexo::RequestFieldsAreSafe(request));
    auto refused = [](auto change) {
        HttpRequest r;
        change(r);
        return !vexo::RequestFieldsAreSafe(r);
    };
    EXPECT_TRUE(refused([](HttpRequest& r) { r.method = "GET / HTTP/1.0\r\n"; }));
    // A space would end the method early and shift the other parts of the request line.
    EXPECT_TRUE(refused([](HttpRequest& r) { r.method = "GET X"; }));
    EXPECT_TRUE(refused([](HttpRequest& r) { r.method.clear(); }));
    EXPECT_TRUE(refused([](HttpRequest& r) { r.contentType = "text/plain\r\nX-Evil: 1"; }));
    EXPECT_TRUE(refused([](HttpRequest& r) { r.extraHeaders = {"X-A: 1\nX-B: 2"}; }));
    // An empty line ends the headers, so what follows it would count as body.
    EXPECT_TRUE(refused([](HttpRequest& r) { r.extraHeaders = {""}; }));
}

}  // namespace
