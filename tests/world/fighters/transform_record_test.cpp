/*
 * Checks the byte layout that the transform record's initialiser, its defaults for zeroed memory
 * and its reset leave behind. Records are filled with a known pattern or zeros, passed to one
 * routine and then compared by offset, so stray writes show as well as missing ones. The last test
 * turns to the comparison helper itself, proving that it ignores the gap bytes and reports a
 * change in a field.
 */
#include "world/fighters/transform_record.h"

#include <gtest/gtest-spi.h>

#include <string>

#include "tests/world/fighters/fighter_fixture.h"
#include "tests/world/support/whole_records.h"

namespace qf::test {
namespace {

constexpr uint8_t kFill = 0xA5;
// Bytes that belong to no field.
constexpr uint32_t kGaps[] = {85, 86, 87, 119, 125, 126, 127};

class TransformRecordTest : public FighterTest {
 protected:
  GuestAddr Filled() {
    GuestAddr r = Alloc(sizeof(TransformRecord));
    std::memset(g().host(r), kFill, sizeof(TransformRecord));
    return r;
  }
};

TEST_F(TransformRecordTest, AFreshRecordIsZeroExceptItsDefaultsAndLeavesTheGapsAlone) {
  GuestAddr r = Filled();
  EXPECT_EQ(rex::CallGuest<GuestAddr>(g(), InitTransformRecordMemberAddress, r), r);
  const uint32_t one = std::bit_cast<uint32_t>(kImageOne);
  const uint32_t zero = std::bit_cast<uint32_t>(kImageZero);
  // The step follows the width of the field at each offset: single bytes for gaps and flags, two
  // bytes from 108 to 117, four elsewhere. A layout change must update these branches, or later
  // reads straddle fields.
  for (uint32_t off = 0; off < sizeof(TransformRecord);) {
    if (std::find(std::begin(kGaps), std::end(kGaps), off) != std::end(kGaps)) {
      EXPECT_EQ(g().u8(r + off), kFill) << off;
      off += 1;
    } else if (off == 84 || off == 124) {
      EXPECT_EQ(g().u8(r + off), 1) << off;
      off += 1;
    } else if (off == 118) {
      EXPECT_EQ(g().u8(r + off), 0) << off;
      off += 1;
    } else if (off >= 108 && off < 118) {
      EXPECT_EQ(g().u16(r + off), 0) << off;
      off += 2;
    } else {
      // Offset 68 is compared with the bits of the image's zero constant, not a literal 0, and the
      // words from 128 on with those of its one.
      uint32_t want = off == 68 ? zero : (off >= 128 ? one : 0u);
      EXPECT_EQ(g().u32(r + off), want) << off;
      off += 4;
    }
  }
}

TEST_F(TransformRecordTest, DefaultsOnAZeroedRecordLeaveWhatTheConstructorLeaves) {
  GuestAddr built = Alloc(sizeof(TransformRecord));
  GuestAddr zeroed = Alloc(sizeof(TransformRecord));
  // Both records start zeroed because neither routine is expected to write the gaps; a different
  // fill here would make those bytes disagree.
  std::memset(g().host(built), 0, sizeof(TransformRecord));
  std::memset(g().host(zeroed), 0, sizeof(TransformRecord));
  InitTransformRecordMember(g(), built);
  TransformRecordSetDefaultsOnZero(g(), zeroed);
  for (uint32_t off = 0; off < sizeof(TransformRecord); ++off) {
    EXPECT_EQ(g().u8(zeroed + off), g().u8(built + off)) << off;
  }
}

TEST_F(TransformRecordTest, AResetRestoresOnlyItsFourFields) {
  GuestAddr r = Filled();
  std::vector<uint8_t> before(g().host(r), g().host(r) + sizeof(TransformRecord));
  ResetTransformRecord(g(), r);
  for (uint32_t off = 0; off < sizeof(TransformRecord); ++off) {
    uint8_t want = before[off];
    if (off == 84 || off == 124) want = 1;
    if (off >= 120 && off < 124) want = 0;
    // Picks the constant's bytes in big-endian order: offset 144 takes the top byte with a shift
    // of 24, offset 147 the lowest with a shift of 0.
    if (off >= 144) want = uint8_t(std::bit_cast<uint32_t>(kImageOne) >> (8 * (147 - off)));
    EXPECT_EQ(g().u8(r + off), want) << off;
  }
}

// The tests' comparison of the records a routine hands on: a record that differs from what the
// game gives only in the bytes of no field compares equal, and one byte changed beside a gap fails,
// named by its offset and both values.
TEST(WholeTransformRecordTest, OnlyTheBytesOfNoFieldAreLeftOut) {
  const TransformRecord want = PlantedTransformRecord();
  TransformRecord got = want;
  for (uint32_t gap : kGaps) reinterpret_cast<uint8_t*>(&got)[gap] ^= 0xFF;
  ExpectWholeTransformRecord(got, want);
  // These offsets take the first and last bytes and fields bordering the gaps, where an exclusion
  // one byte too wide would go unnoticed.
  for (uint32_t beside : {0u, 84u, 88u, 118u, 120u, 124u, 128u, uint32_t(sizeof(got) - 1)}) {
    SCOPED_TRACE(beside);
    TransformRecord near = got;
    uint8_t& byte = reinterpret_cast<uint8_t*>(&near)[beside];
    // Built before the flip, so byte ^ 0xFF is the value about to be found and byte the one
    // wanted: a wanted 0 reads "255 for 0".
    const std::string named = "bytes differ at +" + std::to_string(beside) + " (" +
                              std::to_string(byte ^ 0xFF) + " for " + std::to_string(byte) + ")";
    byte ^= 0xFF;
    // Passes only if the comparison raises exactly one non-fatal failure containing that text.
    EXPECT_NONFATAL_FAILURE(ExpectWholeTransformRecord(near, want), named);
  }
}

}  // namespace
}  // namespace qf::test
