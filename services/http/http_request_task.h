// A background HTTP request (the notice that goes with the buffer ad): one
// worker thread at a time, which the owner can abort from its own thread.
#pragma once

#include "platform/handle.h"
#include "platform/http/http_message.h"
#include "platform/thread.h"

#include <atomic>
#include <string>

namespace vexo {

class CHttpRequestTask {
public:
    CHttpRequestTask();
    CHttpRequestTask(const CHttpRequestTask&) = delete;
    CHttpRequestTask& operator=(const CHttpRequestTask&) = delete;
    // Aborts a running request and waits for its worker.
    ~CHttpRequestTask();

    // Resets, then sends a POST of `postText` (in the ANSI code page, with no
    // Content-Type) when it is not empty, else a GET, on a worker thread. An
    // empty URL starts nothing. True when a worker was started.
    bool Start(const std::wstring& url, const std::wstring& postText);
    // Aborts a running request, waits until its worker has ended and sets the
    // status back to -1. Returns at once on an idle task.
    void Reset();
    // Makes a running request fail at once, from any thread, without waiting.
    void Abort();

    // Signalled whenever no worker is running; reset before a worker starts,
    // so a waiter can never miss the completion.
    HANDLE finished_event() const { return finished_.get(); }
    bool Wait(DWORD timeoutMs) const;
    // The status of the last request that got a complete answer; -1 after a
    // reset, and after a request that failed or was aborted.
    int status() const { return status_.load(); }
    // Bounds each connect, send and read of the requests started afterwards.
    void set_timeout(DWORD timeoutMs) { timeoutMs_ = timeoutMs; }

private:
    // The worker's body; it gets its own copy of everything it needs.
    DWORD Run(std::wstring url, HttpRequest request);

    std::wstring url_;
    std::wstring postText_;
    UniqueHandle finished_;
    // Watched by every wait of the worker's connection; the worker alone owns
    // the socket, so aborting never races with its use.
    UniqueHandle cancel_;
    std::atomic<int> status_{-1};
    bool isPost_ = false;
    DWORD timeoutMs_ = kHttpTimeoutMs;
    Thread worker_;
};

}  // namespace vexo
