// NetUtil.dll's HTTP object: one GET at a time, run by a worker thread of
// the object over our own small HTTP client, waited for by WaitResult.
#pragma once

#include "controller/engine_interfaces.h"
#include "platform/thread.h"
#include "standins/net/http_range_client.h"
#include "standins/net/wire_socket.h"

#include <atomic>
#include <string>

namespace vexo::netutil {

// Results of the object's operations besides 0.
constexpr int kHttpBadRequest = -1;  // Request: no usable record or address
constexpr int kHttpBusy = -2;        // Request: the previous one is still running
constexpr int kHttpNoRequest = -3;   // WaitResult: nothing was requested
constexpr int kHttpFailed = 1;       // WaitResult: no answer, or not a 2xx status

class HttpObject final : public INetUtilHttp {
public:
    HttpObject() = default;
    HttpObject(const HttpObject&) = delete;
    HttpObject& operator=(const HttpObject&) = delete;
    // Gives up a request in flight and joins its thread.
    ~HttpObject();

    int Request(const HttpRequestRecord* request) override;
    int WaitResult() override;
    int Reserved2() override { return kEngineUnsupported; }
    int Reserved3() override { return kEngineUnsupported; }
    int Reserved4() override { return kEngineUnsupported; }
    int Reserved5() override { return kEngineUnsupported; }
    int GetBodyLength() override;
    int ReadBody(char* buffer, int length) override;

private:
    net::WinsockScope winsock_;
    Thread worker_;
    std::atomic<bool> cancel_{false};
    bool requested_ = false;
    bool waited_ = false;
    net::HttpResponse response_;  // written by the worker, read after the join
};

}  // namespace vexo::netutil
