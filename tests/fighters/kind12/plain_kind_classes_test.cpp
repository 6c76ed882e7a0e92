// The classes of kinds 34, 32, 12 and 50, which differ from their base only in their records:
// one table of their constructors and inits, kind 50's sprite fields and kind 12's dispatch.
#include <gtest/gtest.h>

#include <vector>

#include "fighters/kind06/fighter_kind34.h"
#include "fighters/kind12/fighter_kind12.h"
#include "fighters/kind32/fighter_kind32.h"
#include "fighters/kind50/fighter_kind50.h"
#include "tests/fighters/support/kind_fighter_fixture.h"

namespace qf::test {
namespace {

class PlainKindTest : public KindFighterTest {};

struct PlainKind {
  const char* name;
  GuestAddr (*construct)(Guest, GuestAddr);
  void (*init)(Guest, GuestAddr);
  uint32_t bytes;
  GuestAddr table, record, frames;
};

// The records as the classes' table gives them, written out apart from the code's rows.
const PlainKind kPlainKinds[] = {
    {"34", FighterKind34::Construct, FighterKind34::Init, 1960, 0x822E49D0, 0x82016860, 0x8230BD88},
    {"32", FighterKind32::Construct, FighterKind32::Init, 1884, 0x8230BD98, 0x82016C80, 0x82310438},
    {"12", FighterKind12::Construct, FighterKind12::Init, 1884, 0x82317760, 0x82016C20, 0x8231CFF8},
    {"50", FighterKind50::Construct, FighterKind50::Init, 1884, 0x8231D008, 0x82016E00, 0x82322C08},
};

TEST_F(PlainKindTest, EachClassBuildsOnItsBaseAndInstallsItsRecords) {
  for (const PlainKind& k : kPlainKinds) {
    SCOPED_TRACE(k.name);
    GuestAddr block = JunkBlock(k.bytes);
    EXPECT_EQ(k.construct(g(), block), block);
    EXPECT_EQ(g().u32(block), k.table);
    ExpectJunkTailUntouched(block, k.bytes);
    GuestAddr f = NewKind(k.bytes);
    F(f).object.actor.slot = 4;
    Body(f).scale = 99;
    k.init(g(), f);
    EXPECT_EQ(F(f).object.actor.descriptor, k.record);
    EXPECT_EQ(F(f).animations, k.frames);
    EXPECT_EQ(Body(f).scale, 256);
    EXPECT_EQ(F(f).object.actor.slotCopy, 4);  // InitFighterBase ran
  }
}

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

}  // namespace
}  // namespace qf::test
