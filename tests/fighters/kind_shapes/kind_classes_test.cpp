// The small classes' one-shape routines as the function table reaches them: each constructor row
// in a used block (cleared to its size, nothing past it, its table word), each init row, and the
// constant leaves, which read nothing of the object; and the landing hop.
#include <gtest/gtest.h>

#include <span>

#include "fighters/kind15/fighter_kinds19_21.h"
#include "fighters/kind35/fighter_kind35.h"
#include "fighters/kind36/fighter_kind36.h"
#include "fighters/kind39/fighter_kind39.h"
#include "fighters/kind40/fighter_kind40.h"
#include "fighters/kind41/fighter_kind41.h"
#include "fighters/kind42/fighter_kind42.h"
#include "fighters/kind43/fighter_kind43.h"
#include "fighters/kind_shapes/kind_classes.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "tests/fighters/support/kind_row_fields.h"
#include "world/fighters/fighter_factory.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

class KindClassesTest : public KindFighterTest {};

// The kinds whose class is a Fighter or a kind's class with only its own records: the class table
// word, the init routine and the records it installs, as the image gives them, written out apart
// from the code's rows. The size and constructor are the factory's.
struct PlainKind {
  uint32_t kind;
  GuestAddr table, init, record, frames;
};
const PlainKind kPlainKinds[] = {
    {12, 0x82317760, 0x8256D350, 0x82016C20, 0x8231CFF8},
    {19, 0x821A2358, 0x8253EC08, 0x820162C0, 0x821AE7B8},
    {20, 0x821AE7C8, 0x8253F550, 0x82016320, 0x821BAAC0},
    {21, 0x821BAAD0, 0x8253FEF8, 0x82016380, 0x821C6E68},
    {32, 0x8230BD98, 0x8256CE20, 0x82016C80, 0x82310438},
    {34, 0x822E49D0, 0x8256CD78, 0x82016860, 0x8230BD88},
    {35, 0x821CD7E8, 0x82540A20, 0x820166E0, 0x821D6930},
    {36, 0x821C6E78, 0x82540110, 0x820167A0, 0x821CD7D8},
    {39, 0x821D6940, 0x82541150, 0x820168C0, 0x821DB968},
    {40, 0x821DB9B0, 0x82542110, 0x82016920, 0x821E06C0},
    {41, 0x821E06D0, 0x825423D0, 0x82016980, 0x821E5948},
    {42, 0x821E5958, 0x82542438, 0x820169E0, 0x821EA838},
    {43, 0x821EA848, 0x82542628, 0x82016A40, 0x821EF928},
    {50, 0x8231D008, 0x8256D3C0, 0x82016E00, 0x82322C08},
};

TEST_F(KindClassesTest, EveryConstructorClearsItsBlockAndStoresItsTable) {
  for (const PlainKind& k : kPlainKinds) {
    SCOPED_TRACE(k.kind);
    const FighterKindEntry& e = kFighterKindClasses[k.kind];
    GuestAddr block = JunkBlock(e.bytes);
    EXPECT_EQ(RunAt(e.constructor, block), block);
    EXPECT_EQ(g().u32(block), k.table);
    ExpectJunkTailUntouched(block, e.bytes);
    EXPECT_EQ(F(block).object.body.position[0], 0);  // read as zero
  }
  // Kinds 19 to 21 build kind 15's timer; kind 36 its cue slot (no cue, no variable).
  GuestAddr k20 = JunkBlock(2020);
  FighterKind20::Construct(g(), k20);
  EXPECT_EQ(g().ref<FighterKind15>(k20).armedInput.vtable, SequenceTimerVariantKind15::kVTable);
  GuestAddr k36 = JunkBlock(sizeof(FighterKind36));
  FighterKind36::Construct(g(), k36);
  EXPECT_EQ(g().ref<FighterKind36>(k36).cue.cue, 0u);
  EXPECT_EQ(g().ref<FighterKind36>(k36).cue.variableIndex, 0xFFFF);
}

TEST_F(KindClassesTest, AConstructorOverABaseThatAnswers0WritesNothing) {
  static constexpr KindConstructRow kRow = {.name = "unbuilt",
                                            .address = 0,
                                            .table = 0x82001234,
                                            .bytes = 1884,
                                            .base = [](Guest, GuestAddr) -> GuestAddr { return 0; },
                                            .cueSlot = 1884};
  GuestAddr block = JunkBlock(1896);
  EXPECT_EQ(RunKindConstruct(g(), block, kRow), 0u);
  EXPECT_NE(g().u32(block), kRow.table);
  EXPECT_EQ(g().u32(block + 1884), kJunk);  // no cue slot built
}

TEST_F(KindClassesTest, EveryInitStoresItsRecordsAndScaleThenTheBase) {
  for (const PlainKind& k : kPlainKinds) {
    SCOPED_TRACE(k.kind);
    GuestAddr f = NewKind(kFighterKindClasses[k.kind].bytes);
    F(f).object.actor.slot = 4;
    Body(f).scale = 99;
    RunAt(k.init, f);
    EXPECT_EQ(F(f).object.actor.descriptor, k.record);
    EXPECT_EQ(F(f).animations, k.frames);
    EXPECT_EQ(Body(f).scale, 256);
    EXPECT_EQ(F(f).object.actor.slotCopy, 4);  // InitFighterBase ran
  }
}

TEST_F(KindClassesTest, TheLeavesAnswerTheirConstantsAndReadNoObject) {
  struct Case {
    GuestAddr leaf;
    int32_t value;
  };
  const Case cases[] = {
      {0x825400F0, -0x38000},   {0x825409F8, Fixed16(-3)}, {0x82540A00, -32},
      {0x82540A08, 48},         {0x82540A10, 16},          {0x82540A18, 32},
      {0x825411B8, Fixed16(3)}, {0x825423B8, Fixed16(2)},  {0x82542690, 0x28000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.leaf);
    EXPECT_EQ(int32_t(RunAt(c.leaf, 0)), c.value);
  }
  EXPECT_EQ(int32_t(RunAt(0x82542690, 0)) / 0x8000, 5);  // 2.5
  // The float leaves copy the image's float into f1, whatever it holds.
  for (GuestAddr leaf_float : {GuestAddr(0x8201DA08), GuestAddr(0x82016F50)}) {
    g().set_f32(leaf_float, -1.75f);
  }
  for (GuestAddr leaf : {GuestAddr(0x82540100), GuestAddr(0x825423C0)}) {
    g().ctx.f[1].f64 = 0.0;
    RunAt(leaf, 0);
    EXPECT_EQ(g().ctx.f[1].f64, -1.75) << leaf;
  }
}

TEST_F(KindClassesTest, TheLandingHopPutsTheFighterOnTheGround) {
  GuestAddr f = NewKind(1884);
  Body(f).familyWord = uint32_t(Fixed16(100));
  Place(f, Fixed16(50), Fixed16(99), 0);
  Body(f).velocity[0] = Fixed16(2);
  Body(f).velocity[1] = Fixed16(1);
  Body(f).acceleration[1] = Fixed16(1);
  Body(f).facing = 1;
  // y 99 + 2 = 101: past the ground, put on it, the action ended.
  EXPECT_EQ(RunLandingHop(g(), f), 0u);
  EXPECT_EQ(Body(f).position[0], Fixed16(48));
  EXPECT_EQ(Body(f).position[1], Fixed16(100));
  EXPECT_EQ(CountOf(kind_slot::kEndAction), 1u);
  // Rising: in the air.
  Place(f, 0, Fixed16(90), 0);
  Body(f).velocity[1] = Fixed16(-4);
  EXPECT_EQ(RunLandingHop(g(), f), 1u);
  EXPECT_EQ(Body(f).position[1], Fixed16(87));
}

// Kind 39's constructor, whole: the base's constructor, the class's table, no members of its own.
TEST(Kind39Rows, TheConstructorsWhole) {
  // clang-format off
  const KindConstructRow constructors[] = {
      {.name = "FighterKind39::FighterKind39", .address = 0x82541178, .table = 0x821D6940, .bytes = 1884, .base = &Fighter::Construct,
       .cueSlot = 0, .members = kNoMembers}};
  // clang-format on
  ExpectRowsWhole(kKind39Constructors, constructors);
}

}  // namespace
}  // namespace qf::test
