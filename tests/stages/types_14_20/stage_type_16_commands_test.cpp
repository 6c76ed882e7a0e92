// Stage type 16: the slot commands (the turn once landed, the place at 704.0, the walks, the idle
// countdown with its scatter, the wait before action 3, the lines by role, the growth sequence and
// the timed end).
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "rex/ppc/numeric.h"
#include "tests/stages/types_14_20/stage_type_16_fixture.h"
#include "world/effects_c/effect_c_frame.h"

namespace qf::test {
namespace {

// The shared check receives Run as a lambda with just a slot number, so the role keeps its default
// of 255 there.
TEST_F(Type16Test, EmptySlotsAndRestValuesDoNothing) {
  ExpectEmptySlotsAndRestValues([this](uint32_t slot) { return Run(slot); });
}

// Command 2 waits while the fighter's height differs from the 5.0 in familyWord: at 4.0 it answers
// 2, at 5.0 it answers 1. The single expected walk call shows that the run still in the air asks
// for none, and that B, here 300.0, is passed on as the x to walk to.
TEST_F(Type16Test, TheTurnOnceLandedAndThePlaceAt704WithTheRole3Companion) {
  const GuestAddr f = At(9, Fixed16(10));
  O(f).body.familyWord = uint32_t(Fixed16(5));
  O(f).body.position[1] = Fixed16(4);
  Command(9, 2, Fixed16(300));
  EXPECT_EQ(Run(9), 2);
  O(f).body.position[1] = Fixed16(5);
  EXPECT_EQ(Run(9), 1);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotWalkToX),
            (std::vector<SlotCall>{{stage_fighter::kSlotWalkToX, f, uint32_t(Fixed16(300))}}));

  // The companion starts at another z, 7.0 against the fighter's 8.0, so the check can tell that
  // command 3 sets x to 704.0 and leaves both z values alone.
  const GuestAddr companion = At(6, Fixed16(1), Fixed16(7));
  for (uint32_t role : {3u, 2u}) {
    // The pass with role 3 moves the companion to 704.0. Without this reset the pass with role 2
    // would start from there and could not show that the companion stays at 1.0.
    O(companion).body.position[0] = Fixed16(1);
    const GuestAddr p = At(3, Fixed16(9), Fixed16(8));
    Command(3, 3);
    EXPECT_EQ(Run(3, role), 1);
    EXPECT_EQ((std::tuple{X(p), Z(p), A(3)}), (std::tuple{Fixed16(704), Fixed16(8), 1}));
    EXPECT_EQ((std::tuple{X(companion), Z(companion)}),
              (std::tuple{role == 3 ? Fixed16(704) : Fixed16(1), Fixed16(7)}));
  }
  // Role 3 with slot 6 empty: only the slot's fighter moves.
  PlaceInSlot(6, 0);
  Command(3, 3);
  EXPECT_EQ(Run(3, 3), 1);
}

// Command 4 counts its places from the target centre, not from the fighter. With the centre at
// 600.0, slot 0 goes to 440.0 (160.0 to the left), slots 1 and 2 to 504.0 (96.0 to the left) and
// slot 3 to 712.0 (112.0 to the right). Slots 5 and 11 have no place of their own and are sent to
// where they already stand, 11.0 and 22.0.
TEST_F(Type16Test, TheWalkToAPlaceEndsOnTheCentreAndUnlistedSlotsStayPut) {
  Window().targetCentre = Fixed16(600);
  struct Case {
    uint32_t slot;
    int32_t x, z;
  };
  for (const Case& c : {Case{0, Fixed16(440), 0}, Case{1, Fixed16(504), 0},
                        Case{2, Fixed16(504), Fixed16(96)}, Case{3, Fixed16(712), 0},
                        Case{9, Fixed16(488), Fixed16(192)}, Case{10, Fixed16(568), Fixed16(192)},
                        Case{5, Fixed16(11), Fixed16(22)}, Case{11, Fixed16(11), Fixed16(22)}}) {
    // The recorded calls pile up over the cases, and the check below expects exactly one walk call
    // for this fighter.
    slot_calls_.clear();
    const GuestAddr f = At(c.slot, Fixed16(11), Fixed16(22));
    // The answer of the move call decides the command: 1 means still walking and keeps command 4,
    // while 0 means arrived and goes on to command 2.
    AnswerConst(stage_fighter::kSlotMoveTo, 1);
    Command(c.slot, 4);
    EXPECT_EQ(Run(c.slot), 4);
    EXPECT_EQ(
        CallsOf(stage_fighter::kSlotMoveTo),
        (std::vector<SlotCall>{{stage_fighter::kSlotMoveTo, f, uint32_t(c.x), uint32_t(c.z)}}))
        << c.slot;
    AnswerConst(stage_fighter::kSlotMoveTo, 0);
    EXPECT_EQ(Run(c.slot), 2);
    // On arrival B takes the target centre, which is the x that command 2 then turns the fighter
    // to. The position stays as it was because the move call is answered by the test and moves
    // nothing.
    EXPECT_EQ((std::tuple{B(c.slot), X(f), Z(f)}),
              (std::tuple{Fixed16(600), Fixed16(11), Fixed16(22)}));
  }
}

// The exit lies at 1128.0, and reaching it is enough: at 1127.0 the command goes on, at 1128.0 it
// ends in 1 with the fighter marked finished. The speed 0x20000 is 2.0 to the right in 16.16 fixed
// point.
TEST_F(Type16Test, TheWalkOutRightTakesTheFighterOff128PastTheEdge) {
  const GuestAddr f = At(8, Fixed16(1127));
  Command(8, 5);
  EXPECT_EQ(Run(8), 5);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{23});
  EXPECT_EQ((std::tuple{int(O(f).body.facing), int32_t(O(f).body.velocity[0])}),
            (std::tuple{0, 0x20000}));
  // Action 23 is now reported as the current one, so the second run has no reason to start it
  // again and the list of started actions keeps one entry.
  actions_[f] = 23;
  O(f).body.position[0] = Fixed16(1128);
  EXPECT_EQ(Run(8), 1);
  EXPECT_EQ((std::tuple{A(8), int(O(f).finished), ActionsStarted().size()}),
            (std::tuple{1, 1, size_t(1)}));
}

TEST_F(Type16Test, TheIdleCountdownScattersSixEffectsDrawingXThenY) {
  HearSoundEffects();
  const GuestAddr f = At(16, Fixed16(500));
  O(f).body.position[1] = Fixed16(-20);
  O(f).body.scale = 0x100;
  O(f).body.drawLayer = 40;
  // The word at +4 of this record sets how far the effects spread sideways: 10.0 here, which puts
  // the lowest x draw at 500.0 - 10.0 = 490.0.
  const GuestAddr kind = Alloc(12);
  g().set_u32(kind + 4, uint32_t(Fixed16(10)));
  g().set_u32(kind + 8, uint32_t(Fixed16(40)));
  O(f).actor.descriptor = kind;
  // A B of 0 does not mean the time is up here, unlike in commands 7 and 11: the first idle run
  // loads 64 instead. After 63 more runs B is 1, and the run after that scatters the effects and
  // ends in 12.
  Command(16, 6, 0);
  actions_[f] = 3;  // acting: nothing counts
  EXPECT_EQ(Run(16), 6);
  EXPECT_EQ(B(16), 0);
  actions_[f] = stage_fighter::kIdleAction;
  EXPECT_EQ(Run(16), 6);  // B of 0: the held input and 64 frames
  EXPECT_EQ((std::tuple{uint32_t(F(f).input.pad.held), B(16)}), (std::tuple{0x200u, 64}));
  for (int k = 0; k < 63; ++k) EXPECT_EQ(Run(16), 6);
  EXPECT_EQ(B(16), 1);
  // Each effect: the x draw first (0: 10.0 left), then the y draw (the largest: 10.0 less one
  // step up).
  std::vector<uint32_t> draws;
  // The two draws of a pair are opposite extremes, so a swapped order would put x at the wrong end
  // of its spread and fail the position check.
  for (int k = 0; k < 6; ++k) draws.insert(draws.end(), {0, 0xFFFFFFFF});
  ScriptDraws(draws);
  const std::vector<GuestAddr> before = Objects();
  EXPECT_EQ(Run(16), 12);
  EXPECT_EQ((std::tuple{A(16), int(O(f).finished), Sounds()}),
            (std::tuple{12, 1, std::vector<int32_t>{22}}));
  // Six effects with two draws apiece make 12, so nothing else in the scatter may use the random
  // numbers.
  EXPECT_EQ(DrawsMade(), 12u);
  const std::vector<GuestAddr> made = MadeSince(before);
  ASSERT_EQ(made.size(), 6u);
  for (GuestAddr e : made) {
    const BodyRecord& b = O(e).body;
    // The effects are placed around the fighter, rise at 1.0 per frame and take the fighter's draw
    // layer plus one, 40 to 41.
    EXPECT_EQ((std::tuple{int32_t(b.position[0]), int32_t(b.position[1]), int32_t(b.velocity[1]),
                          int(int16_t(b.drawLayer))}),
              (std::tuple{Fixed16(490), Fixed16(-30) + 1, Fixed16(-1), 41}));
  }
}

// No descriptor is set here, so the spread is zero and the six effects share the fighter's x of
// 300.0. The B of 1 brings the scatter on the first run, without the wait of 64.
TEST_F(Type16Test, TheScatterOfAFighterWithoutAKindRecordHasNoSpread) {
  const GuestAddr f = At(17, Fixed16(300));
  Command(17, 6, 1);
  ScriptDraws({});
  const std::vector<GuestAddr> before = Objects();
  EXPECT_EQ(Run(17), 12);
  const std::vector<GuestAddr> made = MadeSince(before);
  ASSERT_EQ(made.size(), 6u);
  for (GuestAddr e : made) EXPECT_EQ(int32_t(O(e).body.position[0]), Fixed16(300));
  EXPECT_EQ(O(f).finished, 1);
}

// Both commands count B down and end on the run that finds it at zero or below. Command 7 with B 3
// answers 7, 7 and then 1; command 11 with B -4 ends at once instead of counting on from a
// negative number.
TEST_F(Type16Test, TheCountdownsOf7And11EndOnceBIsZeroOrBelow) {
  struct Case {
    int32_t a, b;
    int runs;
    int32_t after;
  };
  for (const Case& c : {Case{7, 3, 3, 1}, Case{7, 1, 1, 1}, Case{7, 0, 1, 1}, Case{11, 1, 1, 12},
                        Case{11, 0, 1, 12}, Case{11, -4, 1, 12}}) {
    slot_calls_.clear();
    const GuestAddr f = At(9, 0);
    Command(9, c.a, c.b);
    // This loop starts at 1 so that the last of the runs is left for the check below, where the
    // answer changes.
    for (int k = 1; k < c.runs; ++k) EXPECT_EQ(Run(9), c.a);
    EXPECT_EQ(Run(9), c.after) << c.a << " " << c.b;
    // The two commands part ways at the end: 7 hands the fighter on with action 3 and actor
    // command 2 and leaves it unfinished, while 11 marks it finished.
    if (c.a == 7) {
      EXPECT_EQ((std::tuple{ActionsStarted(), int(O(f).actor.command), int(O(f).finished)}),
                (std::tuple{std::vector<uint32_t>{3}, 2, 0}));
    } else {
      EXPECT_EQ(O(f).finished, 1);
    }
  }
}

TEST_F(Type16Test, TheLinesByRoleFinishEvenWithABusyWindow) {
  struct Case {
    int32_t a;
    uint32_t role;
    int8_t player;
    bool busy;
    std::vector<uint32_t> lines;
  };
  for (const Case& c :
       {Case{8, 1, 0, false, {3, 8}}, Case{8, 2, 0, false, {3, 4, 8}},
        Case{8, 5, 0, false, {3, 7, 8}}, Case{8, 255, 0, false, {3, 8}}, Case{9, 1, 0, false, {}},
        Case{9, 3, 0, false, {10, 13, 15}}, Case{9, 5, 0, false, {12, 13, 17}},
        Case{8, 2, -1, false, {}}, Case{9, 4, 0, true, {99}}}) {
    Put(3, c.player);
    Command(3, c.a);
    // With the window busy, the one message found afterwards is the 99 that was already there. The
    // command still ends in 1, so its lines are dropped, not held back.
    if (c.busy) Busy();
    EXPECT_EQ(Run(3, c.role), 1);
    EXPECT_EQ(A(3), 1);
    EXPECT_EQ(TakeMessages(), c.lines) << c.a << " " << c.role;
  }
}

TEST_F(Type16Test, TheGrowthSequenceEndsIn12) {
  HearSoundEffects();
  const GuestAddr f = At(8, Fixed16(500));
  Command(8, 10, 0);
  int32_t result = 10;
  int calls = 0;
  size_t effects = 0;
  // The limit of 400 turns a sequence that never ends into a failed check instead of a hang. The
  // increment also counts the run that answers 12, so calls equals the number of runs, and the
  // check of the effects needs one from that last run too.
  for (; calls < 400 && result == 10; ++calls) {
    const std::vector<GuestAddr> before = Objects();
    result = Run(8);
    effects += MadeOf(before, EffectC19::kVTable).size();
  }
  EXPECT_EQ((std::tuple{result, A(8), int(O(f).finished)}), (std::tuple{12, 12, 1}));
  // The sequence has no frame count to compare with; its end is known by B having passed 1023.
  EXPECT_GT(B(8), 1023);
  EXPECT_EQ(effects, size_t(calls));
  EXPECT_EQ(Sounds(), (std::vector<int32_t>{486, 487}));
  EXPECT_EQ(ActionsStarted().front(), 70u);
}

}  // namespace
}  // namespace qf::test
