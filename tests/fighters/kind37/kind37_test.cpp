// The kind-37 flying creature: its dispatch and slot choices, the flight's starts, the flight
// frame's steering, drag, box and sound, the take-off and the close-range reaction.
#include <gtest/gtest.h>

#include <vector>

#include "fighters/kind37/fighter_kind37.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "tests/fighters/support/kind_row_fields.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;
using K = FighterKind37;
// One whole unit in 16.16, the format of the positions and speeds below; a raw 1 is the smallest
// step, 1/65536 of a unit.
constexpr int32_t U = Fixed16(1);
// The amount by which one flight frame changes a speed, whether a held bit steers it or drag slows
// it.
constexpr int32_t kQuarter = U / 4;

// Every test starts with f_ at x 0, y 100, z 0, a hundred units above a floor at y 200. Y grows
// downward, so a fighter in the air has a y smaller than familyWord, and moving up means a
// negative y speed.
class Kind37Test : public KindFighterTest {
 protected:
  Kind37Test() {
    HearSoundEffects();
    for (uint32_t slot :
         {K::kSlotFlyFrame, K::kSlotNegativeA, K::kSlotNegativeB, K::kSlotNotNegative}) {
      WatchSlot(slot);
    }
    f_ = NewKind(sizeof(K));
    Body(f_).familyWord = uint32_t(200 * U);
    Place(f_, 0, 100 * U, 0);
  }
  // One flight frame with `input` held; the counter kept away from the sound.
  void Fly(uint32_t input) {
    F(f_).input.pad.held = input;
    // FlyFrame adds one to this counter on each call, so it is set again every time; at 1 it is no
    // multiple of 128 and the frame stays silent.
    Body(f_).actionTimer = 1;
    K::FlyFrame(g(), f_);
  }
  GuestAddr f_ = 0;
};

// Sixteen quarter steps add up to the limit: 16 * 0.25 = 4.0. The turn belongs to the change of
// speed and not to the held bit, so a fighter already at the limit keeps its facing.
TEST_F(Kind37Test, HoldingLeftReachesMinus4In16FramesAndTurnsOnlyWhileTheSpeedChanges) {
  for (int frame = 1; frame <= 16; ++frame) {
    // Cleared before each frame, so that a facing of 1 afterwards was written by that very frame.
    Body(f_).facing = 0;
    Fly(Fighter::kInputLeft);
    EXPECT_EQ(Body(f_).velocity[0], -frame * kQuarter);
    EXPECT_EQ(Body(f_).facing, 1);
  }
  EXPECT_EQ(Body(f_).velocity[0], -4 * U);
  Body(f_).facing = 0;
  Fly(Fighter::kInputLeft);
  EXPECT_EQ(Body(f_).velocity[0], -4 * U);
  EXPECT_EQ(Body(f_).facing, 0);  // no change of speed: no turn
  // Both bits: left, then right, back to -4.0 and facing right.
  Fly(Fighter::kInputLeft | Fighter::kInputRight);
  // The left step finds the speed already at its limit of -4.0 and leaves it; the right step then
  // adds a quarter, which gives -3.75.
  EXPECT_EQ(Body(f_).velocity[0], -4 * U + kQuarter);
  EXPECT_EQ(Body(f_).facing, 0);
}

// Drag differs by sign. A positive speed that falls below 1.0 after its quarter becomes 0 in the
// same frame: 1.0 would be 0.75 and ends at 0, while 2.0 ends at 1.75. A negative speed passes
// through every quarter on its way to 0.
TEST_F(Kind37Test, DragStopsPositiveSpeedsBelowOneAtOnceAndNegativeOnesInQuarters) {
  Body(f_).velocity[0] = U;
  Body(f_).velocity[2] = 2 * U;
  Fly(0);
  EXPECT_EQ(Body(f_).velocity[0], 0);
  EXPECT_EQ(Body(f_).velocity[2], 2 * U - kQuarter);
  Body(f_).velocity[1] = -U;
  std::vector<int32_t> seen;
  for (int i = 0; i < 4; ++i) {
    Fly(0);
    seen.push_back(Body(f_).velocity[1]);
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{-3 * kQuarter, -2 * kQuarter, -kQuarter, 0}));
  // Held bits of one axis leave the others to their drag: up only steers y.
  Body(f_).velocity[0] = -U;
  // Y comes out of the loop at 0, so one steered frame brings it to -0.25, while x, with no bit
  // held, drags from -1.0 to -0.75.
  Fly(Fighter::kInputAct);
  EXPECT_EQ(Body(f_).velocity[0], -3 * kQuarter);
  EXPECT_EQ(Body(f_).velocity[1], -kQuarter);
}

TEST_F(Kind37Test, TheMoveKeepsDepthWithin1024AndYAboveTheFloor) {
  // The steering comes before the move, so both speeds are 3.25 when they are applied. Depth would
  // pass 1024 and stops there; y would reach 202.25 and stops at the floor, 200.
  Place(f_, 10 * U, 199 * U, 1024 * U - 1);
  Body(f_).velocity[2] = 3 * U;
  Body(f_).velocity[1] = 3 * U;
  Fly(Fighter::kInputDown | Fighter::kInputDepthFar);
  EXPECT_EQ(Body(f_).position[2], 1024 * U);
  EXPECT_EQ(Body(f_).position[1], 200 * U);  // the floor
  Place(f_, 0, 150 * U, -1024 * U + 1);
  Body(f_).velocity[1] = -2 * U;
  Body(f_).velocity[2] = -3 * U;
  // The mirrored move: depth stops at -1024, and y goes by -2.25 from 150 to 147.75, where no
  // limit applies.
  Fly(Fighter::kInputAct | Fighter::kInputDepthNear);
  EXPECT_EQ(Body(f_).position[2], -1024 * U);
  EXPECT_EQ(Body(f_).position[1], 150 * U - 2 * U - kQuarter);  // above the floor: as moved
}

// The counter is tested before it is raised: 0 and 128 sound in their own frame, while 127 is
// silent although it leaves 128 behind. It is signed, and negative multiples count too.
TEST_F(Kind37Test, TheFlightSoundPlaysOnEveryMultipleOf128) {
  struct Case {
    int16_t counter;
    bool sound;
  };
  for (const Case& c : {Case{0, true}, Case{1, false}, Case{127, false}, Case{128, true},
                        Case{-128, true}, Case{-1, false}}) {
    SCOPED_TRACE(c.counter);
    QuietCooldowns();
    // The list of played effects grows over the cases, so each case compares against its own
    // starting size.
    size_t before = Played().size();
    Body(f_).actionTimer = c.counter;
    EXPECT_EQ(K::FlyFrame(g(), f_), 1u);
    EXPECT_EQ(Played().size() - before, c.sound ? 1u : 0u);
    if (c.sound) {
      EXPECT_EQ(Played().back().id, 47);  // the flight sound
    }
    EXPECT_EQ(Body(f_).actionTimer, int16_t(c.counter + 1));
  }
}

TEST_F(Kind37Test, TheStartsSetTheirWordsAndTheFlightKeepsDepthSpeed) {
  // Fills the motion words with a mark. A word that still holds kMidAction after a start was not
  // written by it, which is how the kept depth speed shows.
  SetMidAction(f_);
  Body(f_).actionTimer = 9;
  EXPECT_EQ(K::StartFlight(g(), f_), 1u);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{16});
  EXPECT_EQ(F(f_).object.actor.command, 35);
  EXPECT_EQ(F(f_).object.actor.actionStarted, 0);
  EXPECT_EQ(Body(f_).velocity[0], 0);
  EXPECT_EQ(Body(f_).velocity[1], 0);
  EXPECT_EQ(Body(f_).acceleration[1], 0);
  EXPECT_EQ(Body(f_).actionTimer, 0);
  EXPECT_EQ(Body(f_).velocity[2], kMidAction);
  EXPECT_EQ(Body(f_).acceleration[0], kMidAction);
  EXPECT_EQ(CountOf(kind_slot::kAfterStart), 0u);

  // Forgets the slots of the first start, so that the checks below see those of StartCommand2
  // alone.
  slot_calls_.clear();
  SetMidAction(f_);
  EXPECT_EQ(K::StartCommand2(g(), f_), 1u);
  ExpectStartSlots(false, 160, true);
  EXPECT_EQ(F(f_).object.actor.command, 2);
  EXPECT_EQ(Body(f_).velocity[0], 0);
  EXPECT_EQ(Body(f_).velocity[1], 0);
  EXPECT_EQ(Body(f_).velocity[2], kMidAction);
}

TEST_F(Kind37Test, TheDispatchSendsCommand35ToTheFlightSlotAndTheRestToTheBase) {
  AnswerConst(K::kSlotFlyFrame, 0x77);
  F(f_).object.actor.command = 35;
  // The dispatch is called with raw registers: r3 carries the fighter in and the answer out, so it
  // has to be loaded again before every call.
  ctx().r3.u64 = f_;
  K::DispatchCommand(ctx(), base());
  EXPECT_EQ(ctx().r3.u64, 0x77u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotFlyFrame});
  // Commands above 35 end with the answer 1 and run none of the watched slots.
  for (uint8_t command : {uint8_t(36), uint8_t(255)}) {
    slot_calls_.clear();
    F(f_).object.actor.command = command;
    ctx().r3.u64 = f_;
    K::DispatchCommand(ctx(), base());
    EXPECT_EQ(ctx().r3.u64, 1u);
    EXPECT_TRUE(SlotOrder().empty());
  }
}

// Zero belongs to the side that is not negative. The two selectors differ only for a negative
// gauge; otherwise both go to the same slot.
TEST_F(Kind37Test, TheSelectorsPickByTheSignOfGaugeA) {
  struct Case {
    int16_t gauge;
    bool negative;
  };
  for (const Case& c : {Case{-1, true}, Case{-32768, true}, Case{0, false}, Case{5, false}}) {
    SCOPED_TRACE(c.gauge);
    F(f_).object.actor.gaugeA = c.gauge;
    for (bool second : {false, true}) {
      slot_calls_.clear();
      ctx().r3.u64 = f_;
      ctx().r4.u64 = 0x1234;  // reaches the chosen slot untouched
      if (second) {
        K::SelectSlot154Or167(ctx(), base());
      } else {
        K::SelectSlot153Or167(ctx(), base());
      }
      uint32_t want =
          c.negative ? (second ? K::kSlotNegativeB : K::kSlotNegativeA) : K::kSlotNotNegative;
      ASSERT_EQ(SlotOrder(), std::vector<uint32_t>{want});
      EXPECT_EQ(CallsOf(want)[0].r4, 0x1234u);
    }
  }
}

// Either condition alone refuses the take-off: command 35, which means already flying, or a stage
// event other than 0. Only when both are clear does the start slot run and the answer become 1.
TEST_F(Kind37Test, TakeOffWaitsForNoFlightAndNoStageEvent) {
  F(f_).object.actor.command = 35;
  EXPECT_EQ(K::TakeOffUnlessFlying(g(), f_), 0u);
  F(f_).object.actor.command = 2;
  Event(3);
  EXPECT_EQ(K::TakeOffUnlessFlying(g(), f_), 0u);
  EXPECT_EQ(CountOf(K::kSlotStartFlight), 0u);
  Event(0);
  EXPECT_EQ(K::TakeOffUnlessFlying(g(), f_), 1u);
  EXPECT_EQ(CountOf(K::kSlotStartFlight), 1u);
}

TEST_F(Kind37Test, TheCloseRangeBitRunsSlot74) {
  F(f_).input.pad.pressed = 0x100;
  EXPECT_EQ(K::OnCloseRangeInput(g(), f_), 0u);
  F(f_).input.pad.pressed = 0x200;
  EXPECT_EQ(K::OnCloseRangeInput(g(), f_), 1u);
  // The calls are not cleared between the two inputs, so a single entry also shows that 0x100 ran
  // nothing.
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotCloseRange});
}

// The constructor, whole: the base's constructor, the class's table, no members of its own.
TEST(Kind37Rows, TheConstructorsWhole) {
  // clang-format off
  const KindConstructRow constructors[] = {
      {.name = "FighterKind37::FighterKind37", .address = 0x8256B118, .table = 0x822C94A8, .bytes = 1884, .base = &Fighter::Construct,
       .cueSlot = 0, .members = kNoMembers}};
  // clang-format on
  ExpectRowsWhole(kKind37Constructors, constructors);
}

}  // namespace
}  // namespace qf::test
