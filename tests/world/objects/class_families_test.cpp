#include "world/objects/class_families.h"

#include <cstring>

#include <gtest/gtest.h>

#include "world/fighters/fighter_controller.h"
#include "world/hit_objects/prop_classes.h"

namespace qf::test {
namespace {

struct Row {
  uint8_t number;
  GuestAddr table;
};
inline constexpr Row kRows[] = {{7, 0x82001000}, {8, 0}, {112, 0x82001040}};
inline constexpr char kPrefix[] = "Thing";
using Things = ImageClassFamily<kRows, &Row::table, &Row::number, kPrefix>;

TEST(ClassFamilies, OneImageTableWithoutRowsPerRowThatNamesATable) {
  ASSERT_EQ(Things::kCount, 2u) << "a row of table 0 keeps its constructor's";
  EXPECT_STREQ(Things::kTables[0].name, "Thing07");
  EXPECT_STREQ(Things::kTables[1].name, "Thing112");
  EXPECT_EQ(Things::kTables[0].image, 0x82001000u);
  EXPECT_EQ(Things::kTables[1].image, 0x82001040u);
  for (size_t i = 0; i < Things::kCount; ++i) {
    EXPECT_EQ(Things::kList[i], &Things::kTables[i]);
    EXPECT_TRUE(Things::kTables[i].rows.empty());
    EXPECT_FALSE(Things::kTables[i].laid_out_at_run_time());
  }
}

// A family whose classes declare slots: each table takes its own class's rows, by its image table
// (two constructor rows of one table both take them), and the others stay without.
inline constexpr Row kSharedRows[] = {{1, 0x82002000}, {2, 0x82002040}, {3, 0x82002000}};
inline constexpr rex::SlotRow kFirstSlots[] = {QF_SLOT_ADDRESS(16, 0x82440000),
                                               QF_SLOT_ADDRESS(17, 0x82440010)};
inline constexpr ImageClassRows kSlotsByTable[] = {{0x82002000, kFirstSlots}};
using Slotted = ImageClassFamily<kSharedRows, &Row::table, &Row::number, kPrefix, 0, kSlotsByTable>;

TEST(ClassFamilies, ClassRowsReachTheTablesTheyName) {
  ASSERT_EQ(Slotted::kCount, 3u);
  for (size_t i : {0u, 2u}) {
    ASSERT_EQ(Slotted::kTables[i].rows.size(), 2u) << Slotted::kTables[i].name;
    EXPECT_EQ(Slotted::kTables[i].rows[0].slot, 16u);
    EXPECT_EQ(Slotted::kTables[i].rows[1].address, 0x82440010u);
  }
  EXPECT_TRUE(Slotted::kTables[1].rows.empty());
}

TEST(ClassFamilies, RowsNumberedByIndexCountFromTheFirst) {
  // Kind 9 shares kind 8's constructor with a table of its own.
  ASSERT_GT(ControllerKindClasses::kCount, 0u);
  EXPECT_STREQ(ControllerKindClasses::kTables[0].name, "ControllerKind09");
  EXPECT_EQ(ControllerKindClasses::kTables[0].image, ControllerKindRowOf(9).vtable);
  EXPECT_STREQ(PropClasses::kTables[0].name, "HitObject04");
  EXPECT_EQ(PropClasses::kTables[0].image, kPropRows[0].vtable);
}

}  // namespace
}  // namespace qf::test
