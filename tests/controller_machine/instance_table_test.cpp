// The machine-wide instance table as several players in one process see it,
// plus what another process could do to it: write nonsense into the shared
// block, or hold or abandon the mutex.
#include "controller/machine/instance_table.h"

#include "platform/handle.h"
#include "platform/text.h"
#include "platform/thread.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace vexo::test {
namespace {

// Keys and play states in table order.
using States = std::vector<std::pair<HWND, int>>;

HWND Key(int n) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x10000 + 4 * n)); }

// A fresh table name for every test, so neither test processes running side
// by side nor two tests of one process meet in the same table.
std::wstring FreshSuffix() {
    static LONG counter = 0;
    return FormatW(L"-test-%lu-%ld", ::GetCurrentProcessId(), ::InterlockedIncrement(&counter));
}

// The block seen directly, the way another process of the product maps it.
class RawView {
public:
    explicit RawView(const std::wstring& suffix)
        : mapping_(::OpenFileMappingW(FILE_MAP_READ | FILE_MAP_WRITE, FALSE,
                                      InstanceTableMappingName(suffix).c_str())) {
        if (mapping_)
            view_.reset(::MapViewOfFile(mapping_.get(), FILE_MAP_READ | FILE_MAP_WRITE, 0, 0,
                                        sizeof(InstanceTableBlock)));
    }
    InstanceTableBlock* block() const { return static_cast<InstanceTableBlock*>(view_.get()); }

private:
    UniqueHandle mapping_;
    UniqueMappedView view_;
};

class InstanceTableTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(table_.Open()); }

    States StatesOf(CInstanceTable& table) {
        std::vector<InstanceEntry> read;
        EXPECT_TRUE(table.Read(&read));
        States states;
        for (const InstanceEntry& e : read) states.emplace_back(e.key, e.state);
        return states;
    }
    States Current() { return StatesOf(table_); }

    const std::wstring suffix_ = FreshSuffix();
    CInstanceTable table_{suffix_};
};

TEST_F(InstanceTableTest, RegisterUpdateRemoveAndTheLastEntryFillsTheHole) {
    for (int n = 1; n <= 4; ++n) ASSERT_TRUE(table_.Register(Key(n)));
    EXPECT_EQ(Current(), (States{{Key(1), 0}, {Key(2), 0}, {Key(3), 0}, {Key(4), 0}}));

    EXPECT_TRUE(table_.Update(Key(2), 3));
    EXPECT_TRUE(table_.Update(Key(4), 7));
    EXPECT_EQ(Current(), (States{{Key(1), 0}, {Key(2), 3}, {Key(3), 0}, {Key(4), 7}}));

    EXPECT_TRUE(table_.Remove(Key(2)));  // the last entry moves into the hole
    EXPECT_EQ(Current(), (States{{Key(1), 0}, {Key(4), 7}, {Key(3), 0}}));
    EXPECT_TRUE(table_.Remove(Key(3)));  // removing the last one moves nothing
    EXPECT_EQ(Current(), (States{{Key(1), 0}, {Key(4), 7}}));

    // Unknown keys change nothing.
    EXPECT_FALSE(table_.Remove(Key(2)));
    EXPECT_FALSE(table_.Update(Key(9), 5));
    EXPECT_EQ(Current(), (States{{Key(1), 0}, {Key(4), 7}}));

    EXPECT_TRUE(table_.Remove(Key(1)));
    EXPECT_TRUE(table_.Remove(Key(4)));
    EXPECT_TRUE(Current().empty());
    EXPECT_EQ(RawView(suffix_).block()->count, 0);
}

TEST_F(InstanceTableTest, AHundredAndFirstInstanceIsNotRegistered) {
    for (int n = 0; n < kInstanceTableCapacity; ++n) ASSERT_TRUE(table_.Register(Key(n))) << n;
    EXPECT_FALSE(table_.Register(Key(100)));
    States entries = Current();
    ASSERT_EQ(entries.size(), 100u);
    EXPECT_EQ(entries.back().first, Key(99));
    EXPECT_FALSE(table_.Update(Key(100), 1));

    // A place freed is a place taken again.
    EXPECT_TRUE(table_.Remove(Key(0)));
    EXPECT_TRUE(table_.Register(Key(100)));
    entries = Current();
    ASSERT_EQ(entries.size(), 100u);
    EXPECT_EQ(entries.front().first, Key(99));
    EXPECT_EQ(entries.back().first, Key(100));
}

TEST_F(InstanceTableTest, TwoTablesOfOneNameShareTheirEntries) {
    CInstanceTable other(suffix_);
    ASSERT_TRUE(other.Open());
    ASSERT_TRUE(table_.Register(Key(1)));
    ASSERT_TRUE(other.Register(Key(2)));
    EXPECT_EQ(StatesOf(other), (States{{Key(1), 0}, {Key(2), 0}}));

    EXPECT_TRUE(other.Update(Key(1), 2));
    EXPECT_TRUE(table_.Remove(Key(2)));
    EXPECT_EQ(Current(), (States{{Key(1), 2}}));
    EXPECT_EQ(StatesOf(other), (States{{Key(1), 2}}));

    // A table of another name is another table.
    CInstanceTable stranger(FreshSuffix());
    ASSERT_TRUE(stranger.Open());
    EXPECT_TRUE(StatesOf(stranger).empty());
}

TEST_F(InstanceTableTest, RegistrationZeroesTheEntryAndUpdateClearsOnlyItsText) {
    RawView raw(suffix_);
    ASSERT_NE(raw.block(), nullptr);
    // Leftovers of earlier entries in the places about to be used.
    std::memset(raw.block()->entries, 'x', 3 * sizeof(InstanceRecord));
    ASSERT_TRUE(table_.Register(Key(1)));
    ASSERT_TRUE(table_.Register(Key(2)));
    EXPECT_EQ(raw.block()->entries[0].state, 0);
    for (char c : raw.block()->entries[1].text) ASSERT_EQ(c, 0);

    // Another process's texts: a full 40 bytes without a zero, a short one.
    std::memset(raw.block()->entries[0].text, 'a', kInstanceTextLength);
    std::strcpy(raw.block()->entries[1].text, "desk");
    std::vector<InstanceEntry> read;
    ASSERT_TRUE(table_.Read(&read));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].text, std::string(kInstanceTextLength, 'a'));  // stops at the field's end
    EXPECT_EQ(read[1].text, "desk");

    ASSERT_TRUE(table_.Update(Key(1), 4));
    for (char c : raw.block()->entries[0].text) ASSERT_EQ(c, 0);
    EXPECT_EQ(raw.block()->entries[0].state, 4);
    EXPECT_STREQ(raw.block()->entries[1].text, "desk");
    EXPECT_EQ(raw.block()->entries[1].key, static_cast<unsigned int>(0x10000 + 8));
    EXPECT_EQ(raw.block()->entries[2].key, 0x78787878u);  // beyond the count: untouched
}

// Whatever another process left in the count, the table never reads or
// writes outside its hundred entries.
TEST_F(InstanceTableTest, ACountOutsideTheTableIsClamped) {
    struct Case {
        int written;
        size_t seen;
    };
    const Case cases[] = {{5000, 100}, {101, 100}, {0x7FFFFFFF, 100}, {-1, 0}, {-5000, 0}};
    RawView raw(suffix_);
    ASSERT_NE(raw.block(), nullptr);
    for (int n = 0; n < kInstanceTableCapacity; ++n) raw.block()->entries[n].key = 0x20000 + n;

    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        raw.block()->count = c.written;
        std::vector<InstanceEntry> read;
        ASSERT_TRUE(table_.Read(&read));
        EXPECT_EQ(read.size(), c.seen);
        if (c.seen == 100) {
            EXPECT_FALSE(table_.Register(Key(1)));
            EXPECT_TRUE(table_.Update(reinterpret_cast<HWND>(0x20000 + 99), 1));
            EXPECT_FALSE(table_.Update(reinterpret_cast<HWND>(0x20000 + 100), 1));
            EXPECT_TRUE(table_.Remove(reinterpret_cast<HWND>(0x20000 + 5)));
            EXPECT_EQ(raw.block()->count, 99);
            EXPECT_EQ(raw.block()->entries[5].key, 0x20000u + 99);
            raw.block()->entries[5].key = 0x20000 + 5;  // back as it was for the next case
        } else {
            EXPECT_FALSE(table_.Remove(reinterpret_cast<HWND>(0x20000)));
            EXPECT_TRUE(table_.Register(Key(1)));
            EXPECT_EQ(raw.block()->count, 1);
            EXPECT_EQ(raw.block()->entries[0].key, static_cast<unsigned int>(0x10004));
            raw.block()->entries[0].key = 0x20000;
        }
    }
}

TEST(InstanceTable, UnopenedTableRefusesEveryAccess) {
    CInstanceTable table(FreshSuffix());
    std::vector<InstanceEntry> read;
    EXPECT_FALSE(table.IsOpen());
    EXPECT_FALSE(table.Register(Key(1)));
    EXPECT_FALSE(table.Update(Key(1), 1));
    EXPECT_FALSE(table.Remove(Key(1)));
    EXPECT_FALSE(table.Read(&read));
}

// Another process holding the mutex beyond the wait: the access is skipped.
// The holder lets go only when told, so the outcome does not depend on how
// fast either thread runs. This test waits the full five seconds once.
TEST_F(InstanceTableTest, AccessIsSkippedWhileAnotherHolderKeepsTheMutex) {
    UniqueHandle held(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    UniqueHandle letGo(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(held && letGo);
    const std::wstring mutexName = InstanceTableMutexName(suffix_);
    Thread holder;
    ASSERT_TRUE(holder.Start([&]() -> DWORD {
        UniqueHandle mutex(
            ::OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, mutexName.c_str()));
        if (!mutex || ::WaitForSingleObject(mutex.get(), 0) != WAIT_OBJECT_0) return 1;
        ::SetEvent(held.get());
        ::WaitForSingleObject(letGo.get(), INFINITE);
        ::ReleaseMutex(mutex.get());
        return 0;
    }));
    ASSERT_EQ(::WaitForSingleObject(held.get(), 30000), WAIT_OBJECT_0);

    EXPECT_FALSE(table_.Register(Key(1)));
    ::SetEvent(letGo.get());
    EXPECT_EQ(holder.Join(), 0u);

    EXPECT_TRUE(Current().empty());  // the skipped access wrote nothing
    EXPECT_TRUE(table_.Register(Key(1)));
    EXPECT_EQ(Current(), (States{{Key(1), 0}}));
}

// A player that died holding the mutex leaves it abandoned; the next access
// owns it and goes on.
TEST_F(InstanceTableTest, AbandonedMutexIsTakenOver) {
    const std::wstring mutexName = InstanceTableMutexName(suffix_);
    Thread quitter;
    ASSERT_TRUE(quitter.Start([&]() -> DWORD {
        UniqueHandle mutex(
            ::OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, mutexName.c_str()));
        if (!mutex) return 1;
        // Taken and never released: the thread's end abandons it.
        return ::WaitForSingleObject(mutex.get(), 0) == WAIT_OBJECT_0 ? 0 : 2;
    }));
    ASSERT_EQ(quitter.Join(), 0u);

    EXPECT_TRUE(table_.Register(Key(1)));
    EXPECT_TRUE(table_.Update(Key(1), 2));
    EXPECT_EQ(Current(), (States{{Key(1), 2}}));
}

}  // namespace
}  // namespace vexo::test
