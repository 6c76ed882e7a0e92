// Stage type 14: the slot commands (the turn, the walks, the formation, action 66, the lines by
// role, the growth sequence and the timed end).
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "rex/ppc/numeric.h"
#include "tests/stages/types_14_20/stage_type_14_fixture.h"
#include "world/effects_c/effect_c_frame.h"

namespace qf::test {
namespace {

// --- The frame ----------------------------------------------------------------------------------

TEST_F(Type14Test, EmptySlotsRestValuesAndSlotsOutsideTheTableDoNothing) {
  // Slot 4 has a command but no fighter yet. The answer is -1, and A and B stay as they are, so
  // the command is still there once a fighter arrives.
  Command(4, 5, 3);
  EXPECT_EQ(Run(4), -1);
  EXPECT_EQ((std::tuple{A(4), B(4)}), (std::tuple{5, 3}));
  Put(4);
  // Values without any work attached, including one below zero and one past the last command, come
  // back as they are. B is kept and no fighter method is called.
  for (int32_t a : {0, 1, 14, 20, -3}) {
    Command(4, a, 3);
    EXPECT_EQ(Run(4), a);
    EXPECT_EQ(B(4), 3);
  }
  EXPECT_TRUE(SlotOrder().empty());
  // A principal slot word of 24 or more names no slot of the table: -1 and one log line.
  EXPECT_EQ(StageType14::RunSlotCommands(g(), stage_, 24, 1), -1);
  // The second call outside the table answers -1 as well, but the log count below stays at 1 for
  // both calls together.
  EXPECT_EQ(StageType14::RunSlotCommands(g(), stage_, 40, 1), -1);
  EXPECT_EQ(logs().Count("no such slot"), 1u);
}

// --- Turns, walks and poses ---------------------------------------------------------------------

TEST_F(Type14Test, TheTurnWaitsForIdleAndSkipsAZeroB) {
  const GuestAddr f = At(7, Fixed16(500));
  // Action 22 is not the idle one, so the turn must stay pending; the same command then goes
  // through as soon as the fighter is idle.
  actions_[f] = 22;
  Command(7, 2, Fixed16(300));
  EXPECT_EQ(Run(7), 2);
  actions_[f] = stage_fighter::kIdleAction;
  EXPECT_EQ(Run(7), 1);
  ASSERT_EQ(CallsOf(stage_fighter::kSlotWalkToX).size(), 1u);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotWalkToX)[0].r4, uint32_t(Fixed16(300)));
  Command(7, 2, 0);
  EXPECT_EQ(Run(7), 1);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotWalkToX).size(), 1u);
  Command(7, 3);
  EXPECT_EQ(Run(7), 1);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotPose).at(0).r4, 4u);
}

TEST_F(Type14Test, TheEntryFromTheLeftWalksSlots0To2ToTheirPlaces) {
  struct Case {
    uint32_t slot;
    int32_t x, z;
    bool walks;
  };
  Window().targetCentre = Fixed16(700);
  // With the centre at 700.0, slot 0 goes 64.0 to its left, to 636.0, and slots 1 and 2 go 96.0 to
  // its left, to 604.0. Slot 4 has no place: it is still moved to x 256.0 and given command 2, but
  // no walk is sent.
  for (const Case& c : {Case{0, Fixed16(636), Fixed16(96), true}, Case{1, Fixed16(604), 0, true},
                        Case{2, Fixed16(604), Fixed16(192), true}, Case{4, 0, 0, false}}) {
    slot_calls_.clear();
    const GuestAddr f = At(c.slot, Fixed16(900));
    Command(c.slot, 4);
    EXPECT_EQ(Run(c.slot, 1), 2);
    EXPECT_EQ((std::tuple{X(f), A(c.slot), B(c.slot)}),
              (std::tuple{Fixed16(256), 2, Fixed16(1000)}));
    const auto walks = CallsOf(Fighter::kSlotDepthMove);
    ASSERT_EQ(walks.size(), c.walks ? 1u : 0u) << c.slot;
    if (c.walks) {
      EXPECT_EQ((std::tuple{walks[0].r4, walks[0].r5, walks[0].r6}),
                (std::tuple{uint32_t(c.x), uint32_t(c.z), 0u}));
    }
  }
}

TEST_F(Type14Test, TheWalkInFromTheRightHoldsLeftAndTheViewFollowsSlot7) {
  for (uint32_t slot : {7u, 8u}) {
    const GuestAddr f = At(slot, Fixed16(1200));
    Window().targetCentre = Fixed16(50);
    actions_[f] = 16;
    Command(slot, 5);
    EXPECT_EQ(Run(slot), 5);
    EXPECT_EQ(F(f).input.pad.held, 0x04u);
    EXPECT_EQ((std::tuple{int(O(f).body.facing), int32_t(O(f).body.velocity[0])}),
              (std::tuple{1, 0x18000}));
    // Only slot 7 leads the view: 1200 - 64 = 1136. For slot 8 the centre stays at the 50.0 set
    // above.
    EXPECT_EQ(int32_t(Window().targetCentre), slot == 7 ? Fixed16(1136) : Fixed16(50));
  }
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{22, 22}));
  // Already walking: the input again, no restart.
  const GuestAddr f = At(9, Fixed16(1200));
  actions_[f] = 22;
  // Cleared by hand, so the value found afterwards must come from this pass: the input is written
  // again even when the walk is not restarted.
  F(f).input.pad.held = 0;
  Command(9, 5);
  EXPECT_EQ(Run(9), 5);
  EXPECT_EQ(F(f).input.pad.held, 0x04u);
  EXPECT_EQ(ActionsStarted().size(), 2u);
}

TEST_F(Type14Test, TheWalkRightEndsAt192BeforeTheCentreAndTheWalkOutTurnsBack) {
  Window().targetCentre = Fixed16(500);
  // The limit is 500 - 192 = 308. At 307 the fighter still holds right, and at exactly 308 the
  // command finishes.
  const GuestAddr f = At(11, Fixed16(307));
  Command(11, 6);
  EXPECT_EQ(Run(11), 6);
  EXPECT_EQ(F(f).input.pad.held, 0x08u);
  O(f).body.position[0] = Fixed16(308);
  EXPECT_EQ(Run(11), 1);
  Command(11, 7);
  EXPECT_EQ(Run(11), 2);
  const auto walks = CallsOf(Fighter::kSlotDepthMove);
  ASSERT_EQ(walks.size(), 1u);
  EXPECT_EQ((std::tuple{walks[0].r4, walks[0].r5}),
            (std::tuple{uint32_t(Fixed16(1256)), uint32_t(Fixed16(96))}));
  EXPECT_EQ(B(11), Fixed16(100));
}

TEST_F(Type14Test, TheFormationStepsAtMost40AndSlotsWithoutAPlaceStayPending) {
  struct Case {
    uint32_t slot;
    int32_t x;       // the fighter's x; the centre is 500.0
    int32_t target;  // where it is sent this frame
    int32_t z;
  };
  Window().targetCentre = Fixed16(500);
  // Slot 0 belongs at 500 - 160 = 340. From 240 it is 100 away, so it is sent only 40 further, to
  // 280; from 370 it is 30 away and goes straight to 340. Slot 3 shows the same limit to the left,
  // from 712 to 672.
  for (const Case& c :
       {Case{0, Fixed16(240), Fixed16(280), 0}, Case{0, Fixed16(370), Fixed16(340), 0},
        Case{1, Fixed16(374), Fixed16(404), 0}, Case{2, Fixed16(404), Fixed16(404), Fixed16(96)},
        Case{3, Fixed16(712), Fixed16(672), 0}, Case{7, Fixed16(486), Fixed16(516), 0}}) {
    slot_calls_.clear();
    const GuestAddr f = At(c.slot, c.x);
    AnswerConst(stage_fighter::kSlotMoveTo, 1);
    Command(c.slot, 8, 7);
    EXPECT_EQ(Run(c.slot), 8);
    const auto moves = CallsOf(stage_fighter::kSlotMoveTo);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ((std::tuple{moves[0].fighter, moves[0].r4, moves[0].r5}),
              (std::tuple{f, uint32_t(c.target), uint32_t(c.z)}))
        << c.slot << " " << c.x;
    EXPECT_EQ(B(c.slot), 7);
    // An answer of 0 ends the command even where this frame's target was short of the final place,
    // so the limit works only while the walk reports that it is under way.
    AnswerConst(stage_fighter::kSlotMoveTo, 0);
    EXPECT_EQ(Run(c.slot), 2);
    EXPECT_EQ(B(c.slot), Fixed16(500));
  }
  // Slots 4 to 6 and 8 up have no place: the fighter stays, the command pending.
  for (uint32_t slot : {4u, 5u, 6u, 8u, 13u}) {
    slot_calls_.clear();
    const GuestAddr f = At(slot, Fixed16(123));
    Command(slot, 8, 7);
    EXPECT_EQ(Run(slot), 8);
    EXPECT_EQ((std::tuple{X(f), A(slot), B(slot)}), (std::tuple{Fixed16(123), 8, 7}));
    EXPECT_TRUE(SlotOrder().empty());
  }
}

TEST_F(Type14Test, Action66SetsTheCommandByte) {
  const GuestAddr f = At(7, 0);
  Command(7, 9);
  EXPECT_EQ(Run(7), 1);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{66});
  EXPECT_EQ(O(f).actor.command, 2);
}

// --- The lines by role --------------------------------------------------------------------------

TEST_F(Type14Test, ThePartysLinesByRole) {
  struct Case {
    int32_t a;
    uint32_t role;
    int8_t player;
    bool busy;
    std::vector<uint32_t> lines;
  };
  // Command 10 pushes 5, then the role's line (6 for role 2, 9 for role 5), then 10; roles 1 and
  // 255 have no line of their own. Command 11 pushes three lines for roles 3 and 5 and none for
  // role 1. A slot without a player stays silent, and a busy window keeps just its 99, yet the
  // command finishes every time.
  for (const Case& c : {Case{10, 2, 0, false, {5, 6, 10}}, Case{10, 5, 0, false, {5, 9, 10}},
                        Case{10, 1, 0, false, {5, 10}}, Case{10, 255, 0, false, {5, 10}},
                        Case{11, 3, 0, false, {12, 15, 17}}, Case{11, 5, 0, false, {14, 15, 19}},
                        Case{11, 1, 0, false, {}}, Case{10, 2, -1, false, {}},
                        Case{11, 2, -1, false, {}}, Case{10, 2, 0, true, {99}}}) {
    Put(3, c.player);
    Command(3, c.a);
    if (c.busy) Busy();
    EXPECT_EQ(Run(3, c.role), 1);
    EXPECT_EQ(A(3), 1);
    EXPECT_EQ(TakeMessages(), c.lines) << c.a << " " << c.role;
  }
}

// --- The growth sequence and the timed end ------------------------------------------------------

TEST_F(Type14Test, TheGrowthSequenceEndsIn14PastB1023) {
  HearSoundEffects();
  const GuestAddr f = At(7, Fixed16(500));
  Command(7, 12, 0);
  std::vector<int32_t> steps;
  int32_t result = 12;
  size_t effects = 0;
  for (int calls = 0; calls < 400 && result == 12; ++calls) {
    // The objects are listed before each pass so that only the effects made by that pass are
    // counted.
    const std::vector<GuestAddr> before = Objects();
    result = Run(7);
    steps.push_back(B(7));
    effects += MadeOf(before, EffectC19::kVTable).size();
  }
  // After 32 passes B is 128, an average of 4 a pass. The next 128 passes add 256, an average of
  // 2, so the growth slows down on the way to 1023.
  EXPECT_EQ(steps[31], 128);
  EXPECT_EQ(steps[159], 384);
  EXPECT_GT(steps.back(), 1023);
  EXPECT_LE(steps[steps.size() - 2], 1023);
  EXPECT_EQ((std::tuple{result, A(7), int(O(f).finished)}), (std::tuple{14, 14, 1}));
  EXPECT_EQ(effects, steps.size());
  EXPECT_EQ(Sounds(), (std::vector<int32_t>{486, 487}));
  // Done: 14 is a rest value.
  EXPECT_EQ(Run(7), 14);
  // Without memory for the effect the sequence still advances and may end.
  heap().FailAll(true);
  // B starts close enough to the end for one pass to go past 1023, which shows that a failed
  // effect does not hold the sequence back.
  Command(7, 12, 1020);
  EXPECT_EQ(Run(7), 14);
  heap().FailAll(false);
}

TEST_F(Type14Test, TheTimedEndCountsBDown) {
  const GuestAddr f = At(9, 0);
  Command(9, 13, 2);
  EXPECT_EQ(Run(9), 13);
  EXPECT_EQ((std::tuple{B(9), int(O(f).finished)}), (std::tuple{1, 0}));
  EXPECT_EQ(Run(9), 14);
  EXPECT_EQ((std::tuple{B(9), A(9), int(O(f).finished)}), (std::tuple{0, 14, 1}));
  Command(9, 13, -5);  // already below: ends at once
  // Cleared by hand because the countdown before left it at 1, and the last expectation would
  // otherwise pass without the command doing anything.
  O(f).finished = 0;
  EXPECT_EQ(Run(9), 14);
  EXPECT_EQ(O(f).finished, 1);
}

}  // namespace
}  // namespace qf::test
