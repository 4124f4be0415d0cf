#include "services/http/http_request_task.h"

#include "platform/http/http_client.h"
#include "platform/text.h"

namespace vexo {

CHttpRequestTask::CHttpRequestTask()
    : finished_(::CreateEventW(nullptr, TRUE, TRUE, nullptr)),
      cancel_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

CHttpRequestTask::~CHttpRequestTask() { Reset(); }

void CHttpRequestTask::Abort() {
    if (cancel_) ::SetEvent(cancel_.get());
}

void CHttpRequestTask::Reset() {
    Abort();
    worker_.Join();
    // Set after the join: a worker ending meanwhile cannot write a status
    // over the reset.
    status_ = -1;
}

bool CHttpRequestTask::Start(const std::wstring& url, const std::wstring& postText) {
    Reset();
    url_ = url;
    postText_ = postText;
    isPost_ = !postText.empty();
    if (url_.empty() || !finished_ || !cancel_) return false;

    HttpRequest request;
    if (isPost_) {
        // The post text goes in the ANSI code page, without a Content-Type.
        request.method = "POST";
        request.body = ToBytes(postText_);
    }
    request.timeoutMs = timeoutMs_;
    request.cancel = cancel_.get();
    // Nobody reads the answer's body; it is read to its end and dropped.
    request.keepBody = false;

    ::ResetEvent(cancel_.get());
    ::ResetEvent(finished_.get());
    if (!worker_.Start([this, url = url_, request]() { return Run(url, request); })) {
        ::SetEvent(finished_.get());
        return false;
    }
    return true;
}

bool CHttpRequestTask::Wait(DWORD timeoutMs) const {
    return ::WaitForSingleObject(finished_.get(), timeoutMs) == WAIT_OBJECT_0;
}

DWORD CHttpRequestTask::Run(std::wstring url, HttpRequest request) {
    HttpResponse response;
    HttpError error = HttpSend(url, request, &response);
    status_ = error == HttpError::kNone ? response.status : -1;
    // The connection is closed by now; signalling is the worker's last touch
    // of the task.
    ::SetEvent(finished_.get());
    return error == HttpError::kNone ? 0 : 1;
}

}  // namespace vexo
