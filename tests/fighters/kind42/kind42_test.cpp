// Kind 42's hop: its start and the tick that waits out frame 0, then lands on the ground.
#include <gtest/gtest.h>

#include "fighters/kind41/fighter_kind41.h"
#include "fighters/kind42/fighter_kind42.h"
#include "fighters/kind43/fighter_kind43.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "tests/fighters/support/kind_row_fields.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;
using K = FighterKind42;

class Kind42Test : public KindFighterTest {};

TEST_F(Kind42Test, TheHopStartsItsArcAndWaitsOutFrame0) {
  GuestAddr f = NewKind(sizeof(FighterKind42));
  SetMidAction(f);
  EXPECT_EQ(K::StartHop(g(), f), 1u);
  ExpectStartSlots(true, 160, true);
  const SlotCall arc = CallsOf(kind_slot::kAfterStart)[0];
  EXPECT_EQ(int32_t(arc.r4), -0x28000);
  EXPECT_EQ(int32_t(arc.r5), Fixed16(4));
  EXPECT_EQ(arc.r6, 0u);
  EXPECT_EQ(F(f).object.actor.command, 35);
  EXPECT_EQ(Body(f).acceleration[1], 0x2000);
  EXPECT_EQ(Body(f).acceleration[2], 0);  // cleared: no brake on the arc

  Body(f).familyWord = uint32_t(Fixed16(100));
  Place(f, Fixed16(10), Fixed16(99), 0);
  frame_ = 0;
  EXPECT_EQ(K::HopTick(g(), f), 1u);
  EXPECT_EQ(Body(f).position[0], Fixed16(10));  // still on frame 0
  frame_ = 1;
  Body(f).velocity[1] = Fixed16(3);
  EXPECT_EQ(K::HopTick(g(), f), 0u);
  EXPECT_EQ(Body(f).position[0], Fixed16(14));
  EXPECT_EQ(Body(f).position[1], Fixed16(100));
  EXPECT_EQ(CountOf(kind_slot::kEndAction), 1u);
}

TEST_F(Kind42Test, TheHopFromTheGroundLandsOnItsThirtyNinthTick) {
  GuestAddr f = NewKind(sizeof(FighterKind42));
  Body(f).familyWord = uint32_t(Fixed16(100));
  Place(f, 0, Fixed16(100), 0);
  K::StartHop(g(), f);
  frame_ = 1;
  slot_calls_.clear();
  for (int tick = 1; tick <= 38; ++tick) ASSERT_EQ(K::HopTick(g(), f), 1u) << tick;
  EXPECT_EQ(CountOf(kind_slot::kEndAction), 0u);
  EXPECT_EQ(K::HopTick(g(), f), 0u);  // exactly back on the ground
  EXPECT_EQ(Body(f).position[1], Fixed16(100));
  EXPECT_EQ(CountOf(kind_slot::kEndAction), 1u);
}

// The constructors of kinds 41 to 43, whole: the base's constructor and the class's table, no
// members of their own.
TEST(Kinds41To43Rows, TheConstructorsWhole) {
  // clang-format off
  const KindConstructRow kind41[] = {
      {.name = "FighterKind41::FighterKind41", .address = 0x825423F8, .table = 0x821E06D0, .bytes = 1884, .base = &Fighter::Construct,
       .cueSlot = 0, .members = kNoMembers},
  };
  const KindConstructRow kind42[] = {
      {.name = "FighterKind42::FighterKind42", .address = 0x825425E8, .table = 0x821E5958, .bytes = 1884, .base = &Fighter::Construct,
       .cueSlot = 0, .members = kNoMembers},
  };
  const KindConstructRow kind43[] = {
      {.name = "FighterKind43::FighterKind43", .address = 0x82542650, .table = 0x821EA848, .bytes = 1884, .base = &Fighter::Construct,
       .cueSlot = 0, .members = kNoMembers},
  };
  // clang-format on
  ExpectRowsWhole(kKind41Constructors, kind41);
  ExpectRowsWhole(kKind42Constructors, kind42);
  ExpectRowsWhole(kKind43Constructors, kind43);
}

}  // namespace
}  // namespace qf::test
