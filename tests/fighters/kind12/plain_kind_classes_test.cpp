// The classes of kinds 34, 32, 12 and 50, which differ from their base only in their records (their
// constructors and inits are on the small classes' table): kind 34's chord record, kind 50's
// sprite fields and kind 12's dispatch.
#include <gtest/gtest.h>

#include <vector>

#include "fighters/kind06/fighter_kind34.h"
#include "fighters/kind12/fighter_kind12.h"
#include "fighters/kind32/fighter_kind32.h"
#include "fighters/kind50/fighter_kind50.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "tests/fighters/support/kind_row_fields.h"

namespace qf::test {
namespace {

class PlainKindTest : public KindFighterTest {};

TEST_F(PlainKindTest, Kind34OwnsKind6sChordRecord) {
  GuestAddr block = JunkBlock(sizeof(FighterKind34));
  ASSERT_EQ(FighterKind34::Construct(g(), block), block);
  GuestAddr kind6 = Alloc(sizeof(FighterKind06));  // zeroed, as the kind-34 row clears
  FighterKind06::Construct(g(), kind6);
  // The member after the Fighter is built as kind 6 builds it.
  for (uint32_t i = sizeof(Fighter); i < sizeof(FighterKind06); i += 4) {
    EXPECT_EQ(g().u32(block + i), g().u32(kind6 + i)) << i;
  }
}

TEST_F(PlainKindTest, Kind50sSpriteFieldsComeAfterTheBaseInit) {
  GuestAddr f = NewKind(sizeof(FighterKind50));
  SpriteObjectA& s = F(f).sprite;
  s.glow = 1;
  s.shadow = 1;
  s.base.layer = 5;
  FighterKind50::Init(g(), f);
  EXPECT_EQ(s.base.layer, 6u);
  EXPECT_EQ(s.glow, 0);
  EXPECT_EQ(s.shadow, 0);
}

TEST_F(PlainKindTest, Kind12sCommandRunsTheCommonDispatch) {
  constexpr uint32_t kCommand26Slot = 32;
  WatchSlot(kCommand26Slot);
  AnswerConst(kCommand26Slot, 0x66);
  GuestAddr f = NewKind(sizeof(FighterKind12));
  F(f).object.actor.command = 26;
  ctx().r3.u64 = f;
  FighterKind12::RunCommand(ctx(), base());
  EXPECT_EQ(ctx().r3.u64, 0x66u);
  F(f).object.actor.command = 35;
  ctx().r3.u64 = f;
  FighterKind12::RunCommand(ctx(), base());
  EXPECT_EQ(ctx().r3.u64, 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{kCommand26Slot});
}

// The constructors of kinds 12, 32, 50 and 34, whole: the base's constructor, the class's table, no
// members of their own.
TEST(PlainKindRows, TheConstructorsWhole) {
  // clang-format off
  const KindConstructRow kind12[] = {
      {.name = "FighterKind12::FighterKind12", .address = 0x8256D310, .table = 0x82317760, .bytes = 1884, .base = &Fighter::Construct,
       .cueSlot = 0, .members = kNoMembers}};
  const KindConstructRow kind32[] = {
      {.name = "FighterKind32::FighterKind32", .address = 0x8256CDE0, .table = 0x8230BD98, .bytes = 1884, .base = &Fighter::Construct,
       .cueSlot = 0, .members = kNoMembers}};
  const KindConstructRow kind50[] = {
      {.name = "FighterKind50::FighterKind50", .address = 0x8256D380, .table = 0x8231D008, .bytes = 1884, .base = &Fighter::Construct,
       .cueSlot = 0, .members = kNoMembers}};
  // clang-format on
  ExpectRowsWhole(kKind12Constructors, kind12);
  ExpectRowsWhole(kKind32Constructors, kind32);
  ExpectRowsWhole(kKind50Constructors, kind50);
  // Kind 34: kind 6's constructor (its chord record) first, then the class's table.
  // clang-format off
  const KindConstructRow kind34[] = {
      {.name = "FighterKind34::FighterKind34", .address = 0x8256CDA0, .table = 0x822E49D0, .bytes = 1960, .base = &FighterKind06::Construct,
       .cueSlot = 0, .members = kNoMembers}};
  // clang-format on
  ExpectRowsWhole(kKind34Constructors, kind34);
}

}  // namespace
}  // namespace qf::test
