// The kind-38 class: its init and anchor, the pin by gauge A, the turn and the two buttons.
#include <gtest/gtest.h>

#include <vector>

#include "fighters/kind38/fighter_kind38.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "tests/fighters/support/kind_row_fields.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;
using K = FighterKind38;
constexpr int32_t U = Fixed16(1);

// Watches the turn slot on top of what the fixture records, so that the turn test can count its
// calls.
class Kind38Test : public KindFighterTest {
 protected:
  Kind38Test() {
    WatchSlot(K::kSlotTurn);
    f_ = NewKind(sizeof(K));
  }
  GuestAddr f_ = 0;
};

TEST_F(Kind38Test, InitSetsScaleOneAndAHalfAndTakesTheAnchorAfterTheBase) {
  // Init takes the view scale from this guest address, so the test puts a recognisable value there
  // first.
  g().set_f32(0x8209B040, 2.5f);
  // The constructor runs on a block filled with junk, which shows that it writes nothing past the
  // size of the class.
  GuestAddr block = JunkBlock(sizeof(K));
  EXPECT_EQ(K::Construct(g(), block), block);
  EXPECT_EQ(g().u32(block), K::kVTable);
  ExpectJunkTailUntouched(block, sizeof(K));
  g().set_u32(f_, vtable_);
  Place(f_, 30 * U, 40 * U, 5 * U);
  K::Init(g(), f_);
  EXPECT_EQ(F(f_).object.actor.descriptor, 0x82016B00u);
  EXPECT_EQ(F(f_).animations, 0x822D6118u);
  // One and a half with 256 as one: 256 * 1.5 = 384.
  EXPECT_EQ(Body(f_).scale, 384);
  EXPECT_EQ(F(f_).viewScale, 2.5f);
  // The anchor is the x and y the fighter has when Init runs, so it must be placed beforehand;
  // HoldAnchor later reads the same two words.
  EXPECT_EQ(int32_t(F(f_).object.actor.word176), Body(f_).position[0]);
  EXPECT_EQ(int32_t(F(f_).object.actor.word184), Body(f_).position[1]);
  EXPECT_EQ(int32_t(RunAt(K::ConstantAAddress, f_)), 0x50000);
  EXPECT_EQ(int32_t(RunAt(K::ConstantBAddress, f_)), -0x40000);
}

// The anchor pins x and y only. At gauge 0 the fighter goes back from 50, 60 to 10, 20, at -1 it
// stays where it was put, and its depth of 70 is kept both times. The answer is 0 either way, so
// it does not tell whether the fighter was moved.
TEST_F(Kind38Test, TheAnchorHoldsWhileGaugeAIsZeroOrMore) {
  F(f_).object.actor.word176 = uint32_t(10 * U);
  F(f_).object.actor.word184 = uint32_t(20 * U);
  for (int16_t gauge : {int16_t(0), int16_t(-1)}) {
    SCOPED_TRACE(gauge);
    F(f_).object.actor.gaugeA = gauge;
    Place(f_, 50 * U, 60 * U, 70 * U);
    EXPECT_EQ(K::HoldAnchor(g(), f_), 0u);
    EXPECT_EQ(Body(f_).position[0], gauge >= 0 ? 10 * U : 50 * U);
    EXPECT_EQ(Body(f_).position[1], gauge >= 0 ? 20 * U : 60 * U);
    EXPECT_EQ(Body(f_).position[2], 70 * U);
  }
}

// Left turns a facing of 0 into 1 and right turns 1 into 0; a direction that agrees with the
// facing does nothing. A facing of 2 matches neither, so even both bits held leave it alone.
// Action 17 or a set actionStarted flag blocks a turn that would otherwise happen.
TEST_F(Kind38Test, ADirectionAgainstTheFacingTurnsUnlessAction17OrTheFlagBlocks) {
  struct Case {
    uint8_t facing;
    uint32_t held;
    int32_t action;
    uint8_t flag;
    bool turns;
  };
  const uint32_t L = Fighter::kInputLeft, R = Fighter::kInputRight;
  const Case cases[] = {
      {0, L, 0, 0, true},      {1, R, 0, 0, true},   {0, R, 0, 0, false}, {1, L, 0, 0, false},
      {2, L | R, 0, 0, false}, {0, L, 17, 0, false}, {0, L, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.facing) << " " << c.held << " " << c.action);
    slot_calls_.clear();
    Body(f_).facing = c.facing;
    F(f_).input.pad.held = c.held;
    action_ = c.action;
    F(f_).object.actor.actionStarted = c.flag;
    EXPECT_EQ(K::TurnOnDirectionInput(g(), f_), c.turns ? 1u : 0u);
    // A turn swaps 0 and 1, which 1 - facing expresses; without a turn the old value must survive.
    EXPECT_EQ(Body(f_).facing, c.turns ? 1 - c.facing : c.facing);
    EXPECT_EQ(CountOf(K::kSlotTurn), c.turns ? 1u : 0u);
  }
  // The facing is already written when slot 55 runs.
  AnswerWith(K::kSlotTurn, [this](GuestAddr f) { return uint32_t(Body(f).facing); });
  Body(f_).facing = 0;
  F(f_).input.pad.held = L;
  action_ = 0;
  F(f_).object.actor.actionStarted = 0;
  K::TurnOnDirectionInput(g(), f_);
  EXPECT_EQ(Body(f_).facing, 1);
}

// With both bits pressed, 0x300, only the slot of button A runs, never the two together. The low
// eight bits, 0x0FF, belong to neither button: no slot runs and the answer is 0.
TEST_F(Kind38Test, Button0x100WinsOver0x200) {
  struct Case {
    uint32_t pressed;
    uint32_t answer;
    std::vector<uint32_t> slots;
  };
  const Case cases[] = {
      {0x300, 1, {K::kSlotButtonA}}, {0x200, 1, {K::kSlotButtonB}}, {0x0FF, 0, {}}};
  for (const Case& c : cases) {
    slot_calls_.clear();
    F(f_).input.pad.pressed = c.pressed;
    EXPECT_EQ(K::OnButtonInput(g(), f_), c.answer);
    EXPECT_EQ(SlotOrder(), c.slots);
  }
}

// The constructor, whole: the base's constructor, the class's table, no members of its own.
TEST(Kind38Rows, TheConstructorsWhole) {
  // clang-format off
  const KindConstructRow constructors[] = {
      {.name = "FighterKind38::FighterKind38", .address = 0x8256B9C0, .table = 0x822D3700, .bytes = 1884, .base = &Fighter::Construct,
       .cueSlot = 0, .members = kNoMembers}};
  // clang-format on
  ExpectRowsWhole(kKind38Constructors, constructors);
}

}  // namespace
}  // namespace qf::test
