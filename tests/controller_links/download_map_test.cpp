// The time-based download map, on fixtures small enough to work out by
// hand; the arithmetic of each is in its comment.
#include "controller/links/download_map.h"

#include <gtest/gtest.h>

namespace vexo {
namespace {

using Times = std::vector<MediaTime>;
using Bytes = std::vector<unsigned char>;

PieceBits Pieces(unsigned int size, unsigned int count, Bytes bits) {
    PieceBits map;
    map.pieceSize = size;
    map.pieceCount = count;
    map.bits = std::move(bits);
    return map;
}

// Fixture A: pieces of 100 bytes, 5 pieces; key frames at offsets 150 and
// 300 (times 1000 and 2000); duration 4000. Piece ends E = 100 .. 500.
//   E=100: before 150, from (0, 0):     100 * 1000 / 150        = 666
//   E=200: between 150 and 300: 1000 + 50 * 1000 / 150         = 1333
//   E=300: at the last key frame; the tail has (500 - 300) / 100 = 2 whole
//          pieces sharing 4000 - 2000, 1000 each: 2000 + 0 * 1000 = 2000
//   E=400: 2000 + 1 * 1000 = 3000;  E=500: 2000 + 2 * 1000 = 4000
const KeyFrameIndex kIndexA{{1000, 2000}, {150, 300}};
const PieceBits kMapA = Pieces(100, 5, {0x90});  // pieces 0 and 3
const Times kTableA{666, 1333, 2000, 3000, 4000};

TEST(DownloadMap, TheIndexIsPresentWhenItsMiddleEntryIsPositive) {
    const struct {
        const char* label;
        KeyFrameIndex index;
        bool present;
    } cases[] = {
        {"two key frames", kIndexA, true},
        {"one key frame", {{5}, {7}}, true},
        {"middle time zero", {{1, 0, 5}, {1, 2, 3}}, false},
        {"middle offset zero", {{1, 2, 3}, {1, 0, 3}}, false},
        {"first entry is not the middle", {{0, 2}, {0, 2}}, true},
        {"negative", {{-1}, {-1}}, false},
        {"lengths differ", {{1, 2}, {1}}, false},
        {"no key frames", {{}, {}}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyFrameIndexPresent(c.index), c.present) << c.label;

    EXPECT_TRUE(PieceTimeTableBuilt(kTableA));
    EXPECT_TRUE(PieceTimeTableBuilt({0, 1}));      // entry 1 of 2
    EXPECT_FALSE(PieceTimeTableBuilt({5, 0, 5}));  // entry 1 of 3
    EXPECT_FALSE(PieceTimeTableBuilt({}));
}

TEST(DownloadMap, PieceTimesComeFromTheKeyFramesAroundEachPieceEnd) {
    const struct {
        const char* label;
        KeyFrameIndex index;
        PieceBits map;
        MediaTime duration;
        Times table;
    } cases[] = {
        {"A", kIndexA, kMapA, 4000, kTableA},
        // Key frames at 100 and 450 (1000, 4500); 5 pieces of 100; duration 5000.
        //   E=100: at 100, so between 100 and 450: 1000 + 0 = 1000
        //   E=200..400: 1000 + (E - 100) * 3500 / 350 = 2000, 3000, 4000
        //   E=500: the tail holds (500 - 450) / 100 = 0 whole pieces: 4500
        {"no whole piece after the last key frame", {{1000, 4500}, {100, 450}}, Pieces(100, 5, {0}), 5000,
         {1000, 2000, 3000, 4000, 4500}},
        // Offsets that fall (300, then 150; times 1000, 2000); 4 pieces of 100;
        // duration 3000.
        //   E=100, 200: before 300, from (0, 0): E * 1000 / 300 = 333, 666
        //   E=300: past both; the last entry (150, 2000) starts the tail of
        //          (400 - 150) / 100 = 2 pieces, (3000 - 2000) / 2 = 500 each:
        //          2000 + (300 - 150) / 100 * 500 = 2500
        //   E=400: 2000 + 2 * 500 = 3000
        {"falling offsets", {{1000, 2000}, {300, 150}}, Pieces(100, 4, {0}), 3000, {333, 666, 2500, 3000}},
        // Fixture A with duration 0: the tail steps (0 - 2000) / 2 = -1000.
        {"zero duration", kIndexA, kMapA, 0, {666, 1333, 2000, 1000, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildPieceTimeTable(c.index, c.map, c.duration), c.table) << c.label;
}

TEST(DownloadMap, NoTableWithoutAnIndexOrAPieceMap) {
    const struct {
        const char* label;
        KeyFrameIndex index;
        PieceBits map;
    } cases[] = {
        {"no key frames", {{}, {}}, kMapA},
        {"index not present", {{0, 0}, {0, 0}}, kMapA},
        {"no pieces", kIndexA, Pieces(100, 0, {0x90})},
        {"no piece size", kIndexA, Pieces(0, 5, {0x90})},
        {"no bits", kIndexA, Pieces(100, 5, {})},
        {"bits for only some pieces", kIndexA, Pieces(100, 9, {0xFF})},
    };
    for (const auto& c : cases) EXPECT_TRUE(BuildPieceTimeTable(c.index, c.map, 4000).empty()) << c.label;
}

TEST(DownloadMap, EachSlotTakesThePieceThatIsPlayedAtItsTime) {
    const struct {
        const char* label;
        Times table;
        PieceBits map;
        MediaTime duration;
        unsigned int slots;
        Bytes bits;
    } cases[] = {
        // Slot times u * 4000 / 8 = 0, 500, .., 3500; the first piece whose time
        // is later: 0, 0, 1, 2, 3 (at 2000: 2000 is not later), 3, 4, 4.
        // Pieces 0 and 3 are in: 1 1 0 0 1 1 0 0.
        {"eight slots", kTableA, kMapA, 4000, 8, {0xCC}},
        // Slot times u * 400: pieces 0, 0, 1, 1, 2, 3, 3, 3, 4, 4:
        // 1 1 0 0 0 1 1 1 | 0 0.
        {"ten slots", kTableA, kMapA, 4000, 10, {0xC7, 0x00}},
        // Slot times 0, 2000, 4000, 6000: pieces 0, 3, then none later than
        // 4000, so the last piece twice. Only piece 4 is in: 0 0 1 1.
        {"past the last piece", kTableA, Pieces(100, 5, {0x08}), 8000, 4, {0x30}},
        // Every slot at time 0 takes piece 0, which is in.
        {"zero duration", kTableA, kMapA, 0, 8, {0xFF}},
        // Pieces past the end of a short map are not in: 16 pieces of time
        // 1..16, one byte of bits (pieces 0..7 in); slot times 0, 4, 8, 12
        // take pieces 0, 4, 8, 12: 1 1 0 0.
        {"short map", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, Pieces(1, 16, {0xFF}), 16, 4,
         {0xC0}},
        {"no slots", kTableA, kMapA, 4000, 0, {}},
        {"no pieces", {}, kMapA, 4000, 3, {0x00}},
    };
    for (const auto& c : cases) {
        const SliderMap map = TimeSlotMap(c.table, c.map, c.duration, c.slots);
        EXPECT_EQ(map.bits, c.bits) << c.label;
        EXPECT_EQ(map.count, c.slots) << c.label;
    }
}

TEST(DownloadMap, TheSliderGetsTheEnginesMapUntilTheTableIsBuilt) {
    const SliderMap timed = MapForSlider(kIndexA, kTableA, kMapA, 4000, 8);
    EXPECT_EQ(timed.bits, Bytes{0xCC});
    EXPECT_EQ(timed.count, 8u);

    const struct {
        const char* label;
        KeyFrameIndex index;
        Times table;
    } untimed[] = {
        {"no index", {{}, {}}, kTableA},
        {"no table", kIndexA, {}},
        {"table not built", kIndexA, {666, 1333, 0, 3000, 4000}},
    };
    for (const auto& c : untimed) {
        const SliderMap map = MapForSlider(c.index, c.table, kMapA, 4000, 8);
        EXPECT_EQ(map.bits, kMapA.bits) << c.label;
        EXPECT_EQ(map.count, kMapA.pieceCount) << c.label;
    }
}

}  // namespace
}  // namespace vexo
