// Stage type 20's slot commands: the words it leaves alone, the release and the asks of command 3,
// the places and walks around the centre, the exit walk's count and the timed end.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "rex/ppc/numeric.h"
#include "tests/stages/types_14_20/stage_type_20_fixture.h"

namespace qf::test {
namespace {

// Checks the slot commands of stage type 20 by running one slot at a time and looking at what
// changed. Command writes a slot's two words, A for the command and B for its parameter, and Run
// carries the command out once and returns the A that follows. The fighters' virtual calls are
// answered by the test and recorded, so a walk is judged by its arguments and not by real
// movement. Many commands hand over to another by writing A and B, so the value of B after a run
// is often the input of the next command. The centre is fixed at 1000.0, from which the expected
// places are measured.
class Type20CommandTest : public Type20Test {
 protected:
  Type20CommandTest() { Window().targetCentre = Fixed16(1000); }
  // Answers slot 117 with `left` (0: arrived).
  void MoveAnswers(uint32_t left) { AnswerConst(stage_fighter::kSlotMoveTo, left); }
};

TEST_F(Type20CommandTest, EmptySlotsAndWordsOutsideTheTableAreLeftAlone) {
  Command(4, 6, 3);
  EXPECT_EQ(Run(4), -1);
  EXPECT_EQ((std::tuple{A(4), B(4)}), (std::tuple{6, 3}));
  Put(4);
  // The words 0 and 1 lie below the table and 16 and 17 above it. Both 1 and 16 are also what
  // finished commands leave behind, so a finished slot rests until it gets a new command.
  for (int32_t a : {0, 1, 16, 17, -1}) {
    Command(4, a, 3);
    EXPECT_EQ(Run(4), a);
    EXPECT_EQ((std::tuple{A(4), B(4)}), (std::tuple{a, 3}));
  }
  EXPECT_TRUE(SlotOrder().empty());
}

TEST_F(Type20CommandTest, ReleaseEndsAtOnceAndActsOnlyOnAction1) {
  const GuestAddr f = Put(7);
  // In action 30 the release has nothing to undo: the command still ends with 1, but no action is
  // started.
  actions_[f] = 30;
  Command(7, 4);
  EXPECT_EQ(Run(7), 1);
  EXPECT_TRUE(ActionsStarted().empty());
  actions_[f] = 1;
  O(f).actor.bytes249[0] = 9;
  // The command has to be given again, because the first run already replaced it by 1.
  Command(7, 4);
  EXPECT_EQ(Run(7), 1);
  EXPECT_EQ((std::tuple{ActionsStarted(), int(O(f).actor.bytes249[0]), int(O(f).actor.command),
                        int(O(f).small.boxLists)}),
            (std::tuple{std::vector<uint32_t>{3}, 0, 2, 255}));
}

TEST_F(Type20CommandTest, FaceAndActAsksTwiceAndTakesAction1TheSecondTime) {
  const GuestAddr f = Put(8);
  // Each run uses up two answers. The first run sees 30 and 40 and keeps waiting. The second sees
  // 30 and then 1, and so finds action 1 only because it asks a second time.
  std::vector<uint32_t> answers{30, 40, 30, 1};
  size_t next = 0;
  AnswerWith(Fighter::kSlotActionNumber,
             [&](GuestAddr) { return next < answers.size() ? answers[next++] : 16u; });
  Command(8, 3, Fixed16(900));
  EXPECT_EQ(Run(8), 3);
  EXPECT_EQ(next, 2u);  // asked twice
  EXPECT_EQ(Run(8), 1);
  const auto turns = CallsOf(stage_fighter::kSlotWalkToX);
  ASSERT_EQ(turns.size(), 1u);
  // The turn goes toward the x given in B, 900.0, and action 1 is started in the same run.
  EXPECT_EQ((std::tuple{turns[0].fighter, turns[0].r4, ActionsStarted()}),
            (std::tuple{f, uint32_t(Fixed16(900)), std::vector<uint32_t>{1}}));
}

TEST_F(Type20CommandTest, PlaceUsesItsRowsAndSlot0GoesOnToTheTurn) {
  View().edgeLeft = Fixed16(50);
  struct Case {
    uint32_t slot;
    int32_t x, z, a, b;
  };
  // Every slot of the place table, C = 1000.0 and the view's left bound 50.0; slots 3 to 6 and 15
  // have no place and keep their own (7.0, 8.0) and B.
  const int32_t L = Fixed16(50), C = Fixed16(1000);
  for (const Case& c : std::vector<Case>{{0, C + Fixed16(16), 0, 2, L},
                                         {1, C - Fixed16(32), 0, 3, L},
                                         {2, C - Fixed16(32), Fixed16(96), 3, L},
                                         {3, Fixed16(7), Fixed16(8), 3, 4},
                                         {4, Fixed16(7), Fixed16(8), 3, 4},
                                         {5, Fixed16(7), Fixed16(8), 3, 4},
                                         {6, Fixed16(7), Fixed16(8), 3, 4},
                                         {7, C - Fixed16(128), 0, 3, C},
                                         {8, C + Fixed16(48), Fixed16(96), 3, L},
                                         {9, C - Fixed16(128), Fixed16(96), 3, C},
                                         {10, C - Fixed16(352), 0, 3, C},
                                         {11, C - Fixed16(352), Fixed16(192), 3, C},
                                         {12, C + Fixed16(352), 0, 3, C},
                                         {13, C + Fixed16(352), Fixed16(96), 3, C},
                                         {14, C + Fixed16(352), Fixed16(192), 3, C},
                                         {15, Fixed16(7), Fixed16(8), 3, 4}}) {
    // The start at (7.0, 8.0) matches none of the table's places, so a slot without a place is
    // told apart by still standing there. The B that the others receive is the x that command 3
    // turns to: the view's left bound for slots 0, 1, 2 and 8, the centre for 7 and 9 to 14.
    At(c.slot, Fixed16(7), Fixed16(8));
    Command(c.slot, 6, 4);
    EXPECT_EQ(Run(c.slot), c.a) << c.slot;
    EXPECT_EQ((std::tuple{X(SlotFighter(g(), c.slot)), Z(SlotFighter(g(), c.slot)), B(c.slot)}),
              (std::tuple{c.x, c.z, c.b}))
        << c.slot;
  }
  // Role 3 moves slot 6's fighter along.
  const GuestAddr companion = At(6, 0);
  At(1, 0);
  Command(1, 6);
  Run(1, 3);
  EXPECT_EQ((std::tuple{X(companion), Z(companion)}), (std::tuple{Fixed16(968), 0}));
}

TEST_F(Type20CommandTest, ApproachWaitsForSlot0AndThenWalksBesideIt) {
  const GuestAddr f = Put(7);
  // B is the distance to keep from slot 0: with slot 0 at 300.0 the walk goes to 300 + 112 =
  // 412.0, at slot 0's own depth.
  Command(7, 7, Fixed16(112));
  EXPECT_EQ(Run(7), 7);
  At(0, Fixed16(300), Fixed16(96));
  EXPECT_EQ(Run(7), 3);
  const auto walks = CallsOf(Fighter::kSlotDepthMove);
  ASSERT_EQ(walks.size(), 1u);
  EXPECT_EQ((std::tuple{walks[0].fighter, walks[0].r4, walks[0].r5, walks[0].r6}),
            (std::tuple{f, uint32_t(Fixed16(412)), uint32_t(Fixed16(96)), 48u}));
  // 364.0 lies between the goal at 412.0 and slot 0 at 300.0, so the turn of command 3 that
  // follows faces slot 0.
  EXPECT_EQ(B(7), Fixed16(364));
}

TEST_F(Type20CommandTest, WalkToPlaceFromTheBackLaneEndsInTheRetreat) {
  MoveAnswers(0);
  // The fighter's depth on arrival picks the next command: 288.0 leads to the retreat, command 5,
  // and 96.0 to command 2.
  for (auto [z, next] : {std::pair{Fixed16(288), 5}, std::pair{Fixed16(96), 2}}) {
    At(9, Fixed16(700), z);
    Command(9, 9);
    EXPECT_EQ(Run(9), next);
    EXPECT_EQ(B(9), Fixed16(1000));
    EXPECT_EQ(CallsOf(stage_fighter::kSlotMoveTo).back().r4, uint32_t(Fixed16(952)));
  }
  // Busy and not started: nothing yet. Slot 4 has no target: it walks to where it stands.
  const GuestAddr f = At(4, Fixed16(321), Fixed16(17));
  // A walk not yet begun waits for the fighter to be idle. Erasing the entry below makes the
  // fighter idle again.
  actions_[f] = 30;
  Command(4, 9);
  EXPECT_EQ(Run(4), 9);
  actions_.erase(f);
  EXPECT_EQ(Run(4), 2);
  const auto last = CallsOf(stage_fighter::kSlotMoveTo).back();
  EXPECT_EQ((std::tuple{last.r4, last.r5}),
            (std::tuple{uint32_t(Fixed16(321)), uint32_t(Fixed16(17))}));
}

TEST_F(Type20CommandTest, WalkToPlaceTakesEverySlotsTargetFromTheTable) {
  MoveAnswers(0);
  const int32_t C = Fixed16(1000);
  // {slot, x, z}; slots 4 to 6 have no target and walk to where they stand (7.0, 8.0).
  const std::vector<std::tuple<uint32_t, int32_t, int32_t>> targets = {
      {0, C + Fixed16(160), 0},
      {1, C - Fixed16(144), 0},
      {2, C - Fixed16(144), Fixed16(96)},
      {3, C - Fixed16(96), Fixed16(96)},
      {4, Fixed16(7), Fixed16(8)},
      {5, Fixed16(7), Fixed16(8)},
      {6, Fixed16(7), Fixed16(8)},
      {7, C - Fixed16(64), 0},
      {8, C - Fixed16(64), 0},
      {9, C - Fixed16(48), Fixed16(288)},
      {10, C - Fixed16(96), Fixed16(288)},
      {11, C - Fixed16(144), Fixed16(288)},
      {12, C + Fixed16(48), Fixed16(288)},
      {13, C + Fixed16(96), Fixed16(288)},
      {14, C + Fixed16(144), Fixed16(288)}};
  for (const auto& [slot, x, z] : targets) {
    // The fighter stands at a depth of 8.0, so the runs all end in 2, even for slots 9 to 14,
    // whose target depth is 288.0. The choice of the next command looks at where the fighter is
    // and not at the target.
    At(slot, Fixed16(7), Fixed16(8));
    Command(slot, 9);
    EXPECT_EQ(Run(slot), 2) << slot;
    const auto walk = CallsOf(stage_fighter::kSlotMoveTo).back();
    EXPECT_EQ((std::tuple{walk.fighter, walk.r4, walk.r5}),
              (std::tuple{SlotFighter(g(), slot), uint32_t(x), uint32_t(z)}))
        << slot;
  }
}

TEST_F(Type20CommandTest, WalkToXTurnsItsCodesIntoPlacesOnceIdle) {
  // Not arrived, so the command stays 10 and the place worked out for B can be read.
  MoveAnswers(1);
  const GuestAddr f = Put(8);
  actions_[f] = 30;
  // The codes are the plain integers -1 and -2, not fixed-point positions. They become 1000 + 8 =
  // 1008.0 and 1000 - 64 = 936.0.
  for (auto [code, x] : {std::pair{-1, Fixed16(1008)}, std::pair{-2, Fixed16(936)}}) {
    Command(8, 10, code);
    EXPECT_EQ(Run(8), 10);
    EXPECT_EQ(B(8), code);  // waits for idle
    actions_.erase(f);
    EXPECT_EQ(Run(8), 10);
    EXPECT_EQ(B(8), x);
    actions_[f] = 30;
  }
  // A place already given walks at once, busy or not.
  slot_calls_.clear();
  Command(8, 10, Fixed16(400));
  // The fighter is still in action 30 here. Arriving ends the command with 2 and puts the centre
  // into B.
  MoveAnswers(0);
  EXPECT_EQ(Run(8), 2);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotMoveTo).at(0).r4, uint32_t(Fixed16(400)));
  EXPECT_EQ(B(8), Fixed16(1000));
}

TEST_F(Type20CommandTest, TheExitWalkCountsTPlus47MoreCallsThenEndsIn15And16) {
  HearSoundEffects();
  // Both exit walks are measured from this edge: 100 - 128 = -28.0 for the first and 100 - 256 =
  // -156.0 for the second.
  View().edgeLeft = Fixed16(100);
  const GuestAddr f = At(8, Fixed16(500), Fixed16(96));
  AnswerConst(Fighter::kSlotDepthMove, 5);  // t = 5 frames
  Command(8, 11);
  EXPECT_EQ(Run(8), 11);
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(500));  // the view follows the fighter
  int calls = 0;
  // The first run above is not part of the count. The limit of 100 only stops the loop if the
  // command never ends; 5 + 47 = 52 calls are expected.
  while (A(8) == 11 && calls < 100) {
    Run(8);
    ++calls;
  }
  EXPECT_EQ(calls, 5 + 47);
  // B is handed to command 15 as the walk's 5 frames less 8, which is -3 here.
  EXPECT_EQ((std::tuple{A(8), B(8)}), (std::tuple{15, 5 - 8}));
  EXPECT_EQ(Sounds(), (std::vector<int32_t>{543, 545, 445}));
  const auto walks = CallsOf(Fighter::kSlotDepthMove);
  ASSERT_EQ(walks.size(), 2u);
  EXPECT_EQ((std::tuple{walks[0].r4, walks[1].r4}),
            (std::tuple{uint32_t(Fixed16(-28)), uint32_t(Fixed16(-156))}));
  EXPECT_EQ(ActionsStarted().front(), 23u);
  // Command 15 with B = 1 ends on its first call.
  Command(8, 15, 1);
  EXPECT_EQ(Run(8), 16);
  EXPECT_EQ(O(f).finished, 1);
}

TEST_F(Type20CommandTest, RetreatPressAndTheWalksOff) {
  GuestAddr f = Put(9);
  // Kind 28 has a retreat of its own, action 9. The slot 10 fighter below gets action 64 on a draw
  // of 0.
  O(f).body.kind = 28;
  Command(9, 5, Fixed16(10));
  EXPECT_EQ(Run(9), 1);
  EXPECT_EQ((std::tuple{ActionsStarted(), int(O(f).actor.command)}),
            (std::tuple{std::vector<uint32_t>{9}, 1}));
  f = Put(10);
  ScriptDraws({0});
  Command(10, 5);
  Run(10);
  EXPECT_EQ(ActionsStarted().back(), 64u);

  // The press holds only bit 0x200 until an action starts.
  g().set_u32(Fighter::InputWord2Address(g(), f), 0xFFFF);
  Command(10, 12);
  EXPECT_EQ(Run(10), 12);
  EXPECT_EQ(g().u32(Fighter::InputWord2Address(g(), f)), 0x200u);
  actions_[f] = 40;
  EXPECT_EQ(Run(10), 1);

  // 13 walks toward B[15] and turns to the first x range's left; 14 walks left for good.
  Block().parameters[15] = Fixed16(640);
  View().scrollLeft = Fixed16(1);
  Command(10, 13);
  // The braces make the order certain: Run is evaluated before B is read, so B is the value after
  // the run.
  EXPECT_EQ((std::tuple{Run(10), B(10)}), (std::tuple{2, Fixed16(1)}));
  EXPECT_EQ(CallsOf(Fighter::kSlotDepthMove).back().r4, uint32_t(Fixed16(640)));
  O(f).body.position[0] = Fixed16(300);
  MoveAnswers(0);
  // The walk goes 256 to the left of the fighter, 300 - 256 = 44.0. Even an answer of arrived
  // leaves the command at 14, so it goes on until something else replaces it.
  Command(10, 14);
  EXPECT_EQ(Run(10), 14);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotMoveTo).back().r4, uint32_t(Fixed16(44)));
}

}  // namespace
}  // namespace qf::test
