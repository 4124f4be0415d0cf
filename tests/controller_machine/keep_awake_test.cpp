// Keeping the machine awake: the system calls made for each sequence of Set
// calls, recorded through a replaced KeepAwakeApi, and one run against the
// real system.
#include "controller/machine/keep_awake.h"

#include "platform/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace vexo::test {
namespace {

// What the recording calls saw. The calls are plain function pointers, so
// they find the recorder of the running test through this pointer.
struct Recorder {
    // One string per recorded call, in call order. The test compares the whole list, so an extra,
    // absent or reordered call fails it.
    std::vector<std::string> calls;
    // Doubles as the index of the next request. It counts successful creates and is not lowered on
    // close, so a request created after a release is "r1", not "r0" again.
    unsigned int created = 0;  // requests handed out
    bool createFails = false;
};
// Set only between SetUp and TearDown. The recording calls dereference it unchecked, so a
// CKeepAwake that uses them must be destroyed before TearDown.
Recorder* g_recorder = nullptr;

// Request n is handed out as a made-up handle value and named "r<n>".
constexpr std::uintptr_t kFirstRequest = 0x5000;

// With one request handed out only 0x5000 has a name ("r0"); 0x5001 and INVALID_HANDLE_VALUE give
// "unknown". A closed request keeps its name, so a call on a stale handle would show as a wrong
// line in the list.
std::string RequestName(HANDLE request) {
    auto value = reinterpret_cast<std::uintptr_t>(request);
    if (value < kFirstRequest || value >= kFirstRequest + g_recorder->created) return "unknown";
    return FormatA("r%u", static_cast<unsigned>(value - kFirstRequest));
}

HANDLE WINAPI RecordCreate(PREASON_CONTEXT context) {
    // Logged before the failure check, so that failed attempts are visible to the test too.
    g_recorder->calls.push_back(FormatA("create v%lu f%lu '%ls'", context->Version,
                                        context->Flags, context->Reason.SimpleReasonString));
    if (g_recorder->createFails) return INVALID_HANDLE_VALUE;
    // The increment comes after the value is taken: the first request is 0x5000 and the next
    // 0x5001.
    return reinterpret_cast<HANDLE>(kFirstRequest + g_recorder->created++);
}

// The type is logged as its number; the 1 in the expected lines is PowerRequestSystemRequired.
BOOL WINAPI RecordSet(HANDLE request, POWER_REQUEST_TYPE type) {
    g_recorder->calls.push_back(
        FormatA("set %s %d", RequestName(request).c_str(), static_cast<int>(type)));
    return TRUE;
}

BOOL WINAPI RecordClear(HANDLE request, POWER_REQUEST_TYPE type) {
    g_recorder->calls.push_back(
        FormatA("clear %s %d", RequestName(request).c_str(), static_cast<int>(type)));
    return TRUE;
}

BOOL WINAPI RecordClose(HANDLE handle) {
    g_recorder->calls.push_back("close " + RequestName(handle));
    return TRUE;
}

// The real call returns the previous state and 0 on failure, so a nonzero value here stands for
// success.
EXECUTION_STATE WINAPI RecordState(EXECUTION_STATE flags) {
    g_recorder->calls.push_back(FormatA("state %08lx", flags));
    return ES_CONTINUOUS;
}

struct KeepAwakeCase {
    const char* label;
    bool powerRequests;
    bool clearMissing;  // the system lacks PowerClearRequest
    bool createFails;
    // One letter per call, run from left to right; "ARA" keeps awake, releases and keeps awake
    // again, which leaves the last release to the destructor.
    const char* sets;   // 'A' = Set(false) (keep awake), 'R' = Set(true) (release)
    std::vector<std::string> calls;  // including what the destructor does
};

// The two ways differ on repeated calls. A power request lasts until cleared, so "AAARR" creates
// just one. State 00000003 (system and display required, without ES_CONTINUOUS) only resets the
// idle timers once, so "AARR" repeats it for both A's; 80000000 then ends it once, and the second
// R and the destructor add nothing.
const KeepAwakeCase kCases[] = {
    {"PowerRequestSetAndCleared", true, false, false, "AR",
     {"create v0 f1 'Video Player'", "set r0 1", "clear r0 1", "close r0"}},
    {"OneRequestForRepeatedKeepAwake", true, false, false, "AAARR",
     {"create v0 f1 'Video Player'", "set r0 1", "clear r0 1", "close r0"}},
    {"NewRequestAfterRelease", true, false, false, "ARA",
     {"create v0 f1 'Video Player'", "set r0 1", "clear r0 1", "close r0",
      "create v0 f1 'Video Player'", "set r1 1", "clear r1 1", "close r1"}},
    {"FirstReleaseDoesNothing", true, false, false, "RR", {}},
    {"DestructorClearsTheRequest", true, false, false, "A",
     {"create v0 f1 'Video Player'", "set r0 1", "clear r0 1", "close r0"}},
    {"MissingEntryPointMeansNothing", true, true, false, "AAR", {}},
    {"FailedCreateIsTriedAgain", true, false, true, "AAR",
     {"create v0 f1 'Video Player'", "create v0 f1 'Video Player'"}},
    {"ExecutionStateEveryKeepAwake", false, false, false, "AARR",
     {"state 00000003", "state 00000003", "state 80000000"}},
    {"ExecutionStateFirstReleaseDoesNothing", false, false, false, "R", {}},
    {"DestructorEndsTheExecutionState", false, false, false, "ARA",
     {"state 00000003", "state 80000000", "state 00000003", "state 80000000"}},
};

// GoogleTest finds this by argument type and prints the label instead of the raw bytes of the
// case.
void PrintTo(const KeepAwakeCase& c, std::ostream* out) { *out << c.label; }

class KeepAwakeTable : public ::testing::TestWithParam<KeepAwakeCase> {
protected:
    void SetUp() override { g_recorder = &recorder_; }
    void TearDown() override { g_recorder = nullptr; }

    KeepAwakeApi RecordingApi(const KeepAwakeCase& c) {
        KeepAwakeApi api;
        api.powerCreateRequest = &RecordCreate;
        api.powerSetRequest = &RecordSet;
        // A null pointer is how the table stands for an entry point the system lacks. The expected
        // list is then empty: not even a request is created that could not be cleared.
        api.powerClearRequest = c.clearMissing ? nullptr : &RecordClear;
        api.setThreadExecutionState = &RecordState;
        api.closeHandle = &RecordClose;
        return api;
    }

    Recorder recorder_;
};

TEST_P(KeepAwakeTable, MakesTheseSystemCalls) {
    const KeepAwakeCase& c = GetParam();
    recorder_.createFails = c.createFails;
    {
        // The inner scope ends the object's life before the lists are compared, so the
        // destructor's calls are included.
        CKeepAwake keepAwake(c.powerRequests, RecordingApi(c));
        EXPECT_TRUE(keepAwake.Released());
        for (const char* s = c.sets; *s; ++s) {
            bool release = *s == 'R';
            keepAwake.Set(release);
            // Released() follows what was asked, not what the system granted: it must match in the
            // rows with a failing create or an absent entry point too.
            EXPECT_EQ(keepAwake.Released(), release) << "after Set " << (s - c.sets);
        }
    }
    EXPECT_EQ(recorder_.calls, c.calls);
}

INSTANTIATE_TEST_SUITE_P(KeepAwake, KeepAwakeTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<KeepAwakeCase>& info) {
                             // The label becomes part of the test name, so it must be unique and
                             // hold only letters and digits.
                             return std::string(info.param.label);
                         });

// Asking without power requests must leave the three power pointers null while the execution state
// call stays available.
TEST(KeepAwake, SystemApiHasThePowerCallsOnlyWhenAskedFor) {
    KeepAwakeApi with = SystemKeepAwakeApi(true);
    EXPECT_NE(with.powerCreateRequest, nullptr);
    EXPECT_NE(with.powerSetRequest, nullptr);
    EXPECT_NE(with.powerClearRequest, nullptr);
    EXPECT_NE(with.setThreadExecutionState, nullptr);
    EXPECT_NE(with.closeHandle, nullptr);

    KeepAwakeApi without = SystemKeepAwakeApi(false);
    EXPECT_EQ(without.powerCreateRequest, nullptr);
    EXPECT_EQ(without.powerSetRequest, nullptr);
    EXPECT_EQ(without.powerClearRequest, nullptr);
    EXPECT_NE(without.setThreadExecutionState, nullptr);
}

// The real calls, both ways: they must work (or fail quietly) on this system.
TEST(KeepAwake, RealSystemCallsKeepAwakeAndRelease) {
    for (bool powerRequests : {true, false}) {
        SCOPED_TRACE(powerRequests);
        CKeepAwake keepAwake(powerRequests);
        keepAwake.Set(false);
        EXPECT_FALSE(keepAwake.Released());
        // Checked for the execution state way only, which has no request to hold. With power
        // requests the result depends on whether this system grants one.
        if (!powerRequests) {
            EXPECT_FALSE(keepAwake.HoldsRequest());
        }
        keepAwake.Set(true);
        EXPECT_TRUE(keepAwake.Released());
        EXPECT_FALSE(keepAwake.HoldsRequest());
    }
}

}  // namespace
}  // namespace vexo::test
