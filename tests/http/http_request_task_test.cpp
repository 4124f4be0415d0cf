// CHttpRequestTask: its worker, its status, and stopping it from outside.
#include "services/http/http_request_task.h"

#include "platform/handle.h"
#include "tests/http/peer_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <thread>

namespace vexo::test {
namespace {

// Bounds that only keep a broken task from hanging the test.
constexpr DWORD kFinishMs = 30000;
// Far longer than an abort takes, so that an abort which does not work
// shows up as a failed wait instead of passing by time-out.
constexpr DWORD kLongTimeoutMs = 120000;

// Runs `work` on a thread of its own and waits for it at most `ms`. On false
// the thread is left behind: the test has failed, and its process ends soon.
bool EndsWithin(DWORD ms, std::function<void()> work) {
    auto done = std::make_shared<UniqueHandle>(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    std::thread([work = std::move(work), done]() mutable {
        work();
        work = nullptr;  // what it holds goes before the wait ends
        ::SetEvent(done->get());
    }).detach();
    return ::WaitForSingleObject(done->get(), ms) == WAIT_OBJECT_0;
}

class HttpTask : public PeerTest {
protected:
    bool RequestArrived() {
        return WaitForStats(peer_, [](const PeerStats& s) { return s.requests >= 1; });
    }
    bool ConnectionsClosed() {
        return WaitForStats(peer_, [](const PeerStats& s) { return s.open == 0; });
    }
};

TEST_F(HttpTask, ANewTaskIsIdle) {
    CHttpRequestTask task;
    EXPECT_TRUE(task.Wait(0)) << "the finished event must start signalled";
    EXPECT_EQ(task.status(), -1);
    task.Reset();
    EXPECT_TRUE(task.Wait(0));
}

struct StatusCase {
    const char* label;
    std::wstring target;
    std::wstring postText;
    int status;
};
void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.label; }

class HttpTaskStatus : public HttpTask, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(HttpTaskStatus, RecordsTheStatusOfACompleteAnswer) {
    CHttpRequestTask task;
    task.set_timeout(1000);
    ASSERT_TRUE(task.Start(Url(GetParam().target), GetParam().postText));
    ASSERT_TRUE(task.Wait(kFinishMs));
    EXPECT_EQ(task.status(), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, HttpTaskStatus,
    ::testing::Values(
        StatusCase{"Ok", L"/status/200?body=fine", L"", 200},
        StatusCase{"PostOk", L"/status/200", L"k=v", 200},
        StatusCase{"NotFound", L"/status/404?body=nope", L"k=v", 404},
        StatusCase{"LongBodyReadAndDropped", L"/stream?length=2000000&framing=chunked", L"", 200},
        StatusCase{"Redirected", L"/redirect/302?to=%2Fstatus%2F204", L"", 204},
        StatusCase{"Gzip", L"/status/200?body=zz&header=Content-Encoding:gzip", L"", -1},
        StatusCase{"ClosedInTheBody", L"/drop?length=1000&send=10", L"", -1},
        StatusCase{"Silent", L"/stall", L"k=v", -1}));

TEST_F(HttpTask, AnEmptyAddressStartsNothingAndResets) {
    CHttpRequestTask task;
    ASSERT_TRUE(task.Start(Url(L"/status/404"), L""));
    ASSERT_TRUE(task.Wait(kFinishMs));
    ASSERT_EQ(task.status(), 404);
    EXPECT_FALSE(task.Start(L"", L"text"));
    EXPECT_TRUE(task.Wait(0));
    EXPECT_EQ(task.status(), -1);
}

TEST_F(HttpTask, AbortFromAnotherThreadEndsABlockedRequest) {
    CHttpRequestTask task;
    task.set_timeout(kLongTimeoutMs);
    ASSERT_TRUE(task.Start(Url(L"/stall"), L"notice=1"));
    ASSERT_TRUE(RequestArrived());
    EXPECT_FALSE(task.Wait(0)) << "the worker should be waiting for the answer";

    std::thread([&task] { task.Abort(); }).join();
    ASSERT_TRUE(task.Wait(kFinishMs)) << "the aborted worker did not end";
    EXPECT_EQ(task.status(), -1);
    EXPECT_TRUE(ConnectionsClosed()) << "the worker's connection stayed open";
}

TEST_F(HttpTask, DestroyingARunningTaskEndsItsWorker) {
    auto task = std::make_shared<CHttpRequestTask>();
    task->set_timeout(kLongTimeoutMs);
    ASSERT_TRUE(task->Start(Url(L"/stall"), L""));
    ASSERT_TRUE(RequestArrived());
    // The last owner goes on the other thread.
    ASSERT_TRUE(EndsWithin(kFinishMs, [last = std::move(task)]() mutable { last.reset(); }))
        << "destroying the task waited for its request";
    EXPECT_TRUE(ConnectionsClosed()) << "the worker's connection outlived the task";
}

TEST_F(HttpTask, StartingAgainAbortsTheRunningRequest) {
    auto task = std::make_shared<CHttpRequestTask>();
    task->set_timeout(kLongTimeoutMs);
    ASSERT_TRUE(task->Start(Url(L"/stall"), L""));
    ASSERT_TRUE(RequestArrived());
    const std::wstring second = Url(L"/status/200?body=second");
    ASSERT_TRUE(EndsWithin(kFinishMs, [task, second] { task->Start(second, L""); }))
        << "the second start waited for the first request";
    ASSERT_TRUE(task->Wait(kFinishMs));
    EXPECT_EQ(task->status(), 200);
}

TEST_F(HttpTask, AnAbortBeforeStartDoesNotSpoilTheNextRequest) {
    CHttpRequestTask task;
    task.Abort();
    ASSERT_TRUE(task.Start(Url(L"/status/200"), L""));
    ASSERT_TRUE(task.Wait(kFinishMs));
    EXPECT_EQ(task.status(), 200);
}

}  // namespace
}  // namespace vexo::test
