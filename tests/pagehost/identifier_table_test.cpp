// The browser's identifiers: one per name or number, the same every time it
// is asked for, and nothing for what the table never gave out.
#include "tools/pagehost/identifier_table.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

using namespace vexo::pagehost;

namespace {

// Asks IdentifierTable for identifiers by name and by number and checks that equal questions get
// equal answers, that names and numbers stay apart, and that identifiers from elsewhere are
// refused. FromString and FromInt hand identifiers out; Known, IsString, Text and Int look them up
// again, the last two reporting by their result whether the identifier is of that kind. An
// identifier is compared by its own value, so it must stay the same for the table's lifetime, also
// while the table grows and while several threads ask at once.
TEST(IdentifierTable, GivesOneIdentifierPerName) {
    IdentifierTable table;
    NPIdentifier play = table.FromString("play");
    EXPECT_EQ(table.FromString("play"), play);
    // This string is put together at run time, so the match has to be on its characters and not on
    // the address of a literal.
    EXPECT_EQ(table.FromString(std::string("pl") + "ay"), play);
    EXPECT_NE(table.FromString("Play"), play);  // names are compared as written
    EXPECT_NE(table.FromString(""), play);
    // Three entries for five lookups: play, Play and the empty name. The repeated lookups add
    // nothing.
    EXPECT_EQ(table.size(), 3u);
    std::string text;
    ASSERT_TRUE(table.Text(play, &text));
    EXPECT_EQ(text, "play");
    EXPECT_TRUE(table.IsString(play));
    int32_t number = 0;
    EXPECT_FALSE(table.Int(play, &number));
}

TEST(IdentifierTable, KeepsNumbersApartFromNames) {
    IdentifierTable table;
    NPIdentifier one = table.FromInt(1);
    NPIdentifier oneText = table.FromString("1");
    // The number 1 and the text "1" are two identifiers, and each answers just to the getter of
    // its own kind.
    EXPECT_NE(one, oneText);
    EXPECT_EQ(table.FromInt(1), one);
    EXPECT_NE(table.FromInt(-1), one);
    EXPECT_FALSE(table.IsString(one));
    int32_t number = 0;
    ASSERT_TRUE(table.Int(one, &number));
    EXPECT_EQ(number, 1);
    std::string text;
    EXPECT_FALSE(table.Text(one, &text));
}

TEST(IdentifierTable, KnowsNothingItDidNotGiveOut) {
    IdentifierTable table, other;
    int local = 0;
    NPIdentifier foreign = other.FromString("play");
    // Null, the address of an ordinary int and an identifier of another table. The int is no table
    // entry, so the table has to decide from its own records before it reads anything through the
    // pointer.
    for (NPIdentifier id : {static_cast<NPIdentifier>(nullptr), static_cast<NPIdentifier>(&local), foreign}) {
        EXPECT_FALSE(table.Known(id));
        EXPECT_FALSE(table.IsString(id));
        std::string text;
        EXPECT_FALSE(table.Text(id, &text));
    }
    EXPECT_TRUE(table.Known(table.FromString("play")));
}

TEST(IdentifierTable, KeepsIdentifiersWhileItGrows) {
    IdentifierTable table;
    NPIdentifier first = table.FromString("first");
    // Enough names to make the table grow many times over. The first identifier must neither
    // change nor lose its text when storage is enlarged.
    for (int i = 0; i < 5000; ++i) table.FromString("name" + std::to_string(i));
    EXPECT_EQ(table.FromString("first"), first);
    std::string text;
    ASSERT_TRUE(table.Text(first, &text));
    EXPECT_EQ(text, "first");
}

TEST(IdentifierTable, GivesTheSameIdentifierToEveryThread) {
    IdentifierTable table;
    // Sized before the threads start, because each thread keeps a reference to its own list and a
    // growing outer vector would move the lists.
    std::vector<std::vector<NPIdentifier>> seen(4);
    std::vector<std::thread> threads;
    for (auto& list : seen)
        threads.emplace_back([&table, &list] {
            for (int i = 0; i < 200; ++i) list.push_back(table.FromString("n" + std::to_string(i)));
        });
    // The lists are read after all threads have ended, so the comparisons below need no lock.
    for (auto& t : threads) t.join();
    for (size_t k = 1; k < seen.size(); ++k) EXPECT_EQ(seen[k], seen[0]);
    // 200 different identifiers in one list and 200 entries in the table: no two names share one,
    // and no race between threads entered a name twice.
    EXPECT_EQ(std::set<NPIdentifier>(seen[0].begin(), seen[0].end()).size(), 200u);
    EXPECT_EQ(table.size(), 200u);
}

}  // namespace
