// Stage type 46: the class and its getters, the event made in the tick state 0 is entered (and
// tried again without memory), the task's build with its view and fades, and the event script's
// waits, the narrowing fade, the state order, the routes and the landing sound.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "platform/crt/crt.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/stage_banner.h"
#include "tests/stages/support/listed_stage_types.h"
#include "tests/stages/types_34_50/stage_type_43_46_fixture.h"

namespace qf::test {
namespace {

// Follows the event from the tick that makes its task to the state it rests in. The early tests go
// through the stage's tick or its event method and check what making the task sets up. The script
// tests skip that: InState plants a task in a chosen state with a chosen count, and Step46 then
// runs the script without the slot commands. Whatever the script waits for, such as slot 7's
// answer, an idle fader or a fighter's action, is therefore set by hand, and the commands it gives
// are read back from the slots.
TEST_F(Type46Test, CreateStageBuildsTheClassOverAUsedBlockAndTheGettersAnswerTheirTables) {
  ExpectCreatedOverUsedBlock(g(), 46, kStageSize, kStageType46Table,
                             StageType46::DeletingDestructorAddress);
  ExpectListedGetters(g(), image(),
                      {{0x825B82B8, 0x82337C68, false},
                       {0x825B82C8, 0x82922910, false},
                       {0x825B82D8, 0x8233D3E8, false}});
}

TEST_F(Type46Test, TheTickThatEntersState0MakesTheTaskWithItsViewAndFadesThePartyOut) {
  const GuestAddr f0 = Put(0), f6 = Put(6), f3 = Put(3);
  // 0.5 is neither the planted full nor the clear value, so slot 3 keeping it shows that it was
  // left alone, while slots 0 and 6 are cleared.
  for (GuestAddr f : {f0, f6, f3}) F(f).vector1776.a = 0.5f;
  View().depthMax = 300;
  S().stageFader.idle = 0;  // the stage's fade still running
  // Falling from 5 to 4 shows that the rest of the stage's tick ran beside the making of the task.
  S().stepTimer.count = 5;
  Tick();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ((std::tuple{g().u32(Task()), int(State().stageEvent), S().stepTimer.count.get()}),
            (std::tuple{kStageType46Task1Table, 1, 4}));
  // Both the target and the current centre leave the fixture's 1000.0 in the same tick, so the
  // view jumps instead of gliding. 496.0 is the middle of the scroll range 96.0 to 896.0.
  EXPECT_EQ((std::tuple{Window().targetCentre.get(), Window().currentCentre.get(),
                        Window().targetHalfWidth.get()}),
            (std::tuple{Fixed16(496), Fixed16(496), Fixed16(320)}));
  EXPECT_EQ((std::tuple{View().scrollLeft.get(), View().scrollRight.get(), View().heightY.get(),
                        View().depthZ.get()}),
            (std::tuple{Fixed16(96), Fixed16(896), Fixed16(-160), Fixed16(300)}));
  EXPECT_EQ(N(), 16);  // the fader is busy: state 0 has not counted
  EXPECT_EQ((std::tuple{Alpha(f0), Alpha(f6), Alpha(f3)}), (std::tuple{kClear, kClear, 0.5f}));
  // Never finished; no later tick makes another task.
  const GuestAddr task = Task();
  Ticks(3);
  EXPECT_EQ(Task(), task);
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), task, StageTask::kSlotIsFinished), 0u);
}

TEST_F(Type46Test, WithoutMemoryNoEventIsNamedAndTheTaskIsTriedAgainOnTheNextTick) {
  // Two failed tries in a row must leave event and phase at 0, since the next try depends on that.
  // With memory back, a single call makes the task and names event 1.
  heap().FailAll(true);
  Advance();
  Advance();
  heap().FailAll(false);
  EXPECT_EQ((std::tuple{Task(), int(State().stageEvent), Phase()}),
            (std::tuple{0u, 0, int16_t(0)}));
  Advance();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(State().stageEvent, 1);
}

TEST_F(Type46Test, TheTaskIsBuiltOverJunkAndRunsSlot7IntoItsWord) {
  ExpectTasksBuiltOverJunk({{sizeof(StageType46Task1), StageType46Task1::Construct, 16}});
  // The resting state gives no commands of its own that would overwrite the ones planted below.
  InState(StageType46Task1::kResting);
  for (uint32_t slot : {0u, 7u}) {
    Put(slot);
    // 100 and 107 lie outside the range that acts, so the interpreter answers them unchanged and
    // each result word shows which slot filled it: slot 0 the first, slot 7 the last. The empty
    // slots between answer -1.
    Command(slot, int32_t(100 + slot));
  }
  Step();
  EXPECT_EQ(Results<StageType46Task1>(), (std::vector<int32_t>{100, -1, -1, -1, -1, -1, 107}));
}

class Type46ScriptTest : public Type46Test {
 protected:
  // Runs the script with the window taken idle, the banner done and the fader idle before each
  // step, slot 7 answering as its commands end (15 while in state 5, 1 otherwise) and its fighter
  // idle; the states it passes through until it rests.
  std::vector<int16_t> Trace() {
    std::vector<int16_t> seen;
    // The bound ends a script that gets stuck; its trace then lacks the resting state and the
    // comparison fails.
    for (int i = 0; i < 3000; ++i) {
      const int16_t state = Requested();
      // A state is noted when it changes, however many steps it lasts. The resting state is noted
      // before the loop breaks, so a full trace ends with it.
      if (seen.empty() || seen.back() != state) seen.push_back(state);
      if (state >= StageType46Task1::kResting) break;
      TakeMessages();
      S().banner.state.current = StageBanner::kIdle;
      S().stageFader.idle = 1;
      Answer7(state == 5 ? 15 : 1);
      Step46();
    }
    return seen;
  }
};

TEST_F(Type46ScriptTest, State0CountsItsSixteenFramesOnlyOnceTheFadeIsDone) {
  InState(0, 16);
  S().stageFader.idle = 0;
  // 40 steps are more than the 16 of the count, so a count that ran during the fade would have
  // left state 0.
  for (int i = 0; i < 40; ++i) Step46();
  EXPECT_EQ((std::tuple{N(), Requested()}), (std::tuple{16, int16_t(0)}));
  S().stageFader.idle = 1;
  EXPECT_EQ(StepsIn<StageType46Task1>(0), 16);
  EXPECT_EQ((std::tuple{As({0, 1, 2}), N()}), (std::tuple{std::vector<int32_t>{6, 6, 6}, 16}));
  // State 1 hands slots 0 to 2 command 7 with a count of 320 and sets its own count to the same
  // 320, so the effect bursts and state 2 run side by side.
  EXPECT_EQ(StepsIn<StageType46Task1>(1), 16);
  EXPECT_EQ((std::tuple{As({0, 1, 2}), Bs({0, 1, 2}), N(), Sounds()}),
            (std::tuple{std::vector<int32_t>{7, 7, 7}, std::vector<int32_t>{320, 320, 320}, 320,
                        std::vector<int32_t>{576}}));
}

TEST_F(Type46ScriptTest, State2NarrowsTheViewFor320FramesAndFadesThePartyInOverTheLast127) {
  InState(2, 320);
  // Starts at 320.0 and loses 1.0 a frame, so it is 319.0 after the first step and reaches 0
  // exactly on the last one.
  Window().targetHalfWidth = Fixed16(320);
  const GuestAddr f1 = Put(1), f6 = Put(6);
  // The fade's lowest value is 1 - 127 x 0.0123, about -0.56, so -1.0 cannot be mistaken for a
  // faded one.
  F(f1).vector1776.a = -1.0f;  // untouched marker
  std::vector<float> alphas;
  std::vector<int32_t> widths;
  int frames = 0;
  bool telling = false;
  while (Requested() == 2 && frames < 400) {
    Step46();
    ++frames;
    alphas.push_back(Alpha(f1));
    widths.push_back(Window().targetHalfWidth);
  }
  EXPECT_EQ(frames, 320);
  EXPECT_EQ(alphas[192], -1.0f);  // counter 128: not yet
  // Entry i comes from the step that began with the count at 320 - i: entry 193 is the first faded
  // one, with 127, and entry 318 the last, with 2. The step at 1 sets the full value and is
  // checked apart.
  for (int i = 193; i < 319; ++i) {
    const int32_t n = 320 - i;
    EXPECT_EQ(alphas[size_t(i)], OneRounding(n)) << i;
    telling = telling || OneRounding(n) != TwoRoundings(n);
  }
  EXPECT_TRUE(telling);
  EXPECT_EQ((std::tuple{alphas.back(), Alpha(f6)}), (std::tuple{kFull, kFull}));
  EXPECT_EQ(widths[0], Fixed16(319));
  EXPECT_EQ(widths[318], Fixed16(1));
  EXPECT_EQ(widths.back(), 0);
  EXPECT_EQ((std::tuple{As({0, 1, 2}), N(), Requested()}),
            (std::tuple{std::vector<int32_t>{9, 9, 9}, 64, int16_t(4)}));
}

TEST_F(Type46ScriptTest, TheStatesRun4Before3AndOnlyVariant57PassesThroughSlot7sScene) {
  const struct {
    uint8_t variant;
    std::vector<int16_t> trace;
  } cases[] = {
      {53, {4, 3, 5, 6, 7, 11, 12, 13, 14}},
      {55, {4, 3, 5, 6, 7, 11, 12, 13, 14}},
      {54, {4, 3, 5, 6, 7, 11, 12, 13, 14}},
      {57, {4, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.variant));
    // The script leaves -2 and 1 in the two fields below, so they are cleared for each variant;
    // otherwise a later round would pass on the values of the one before.
    State().nextStageType = c.variant;
    State().scriptByte945 = 0;
    S().exitFadeAlternate = 0;
    // Starting at 4 still leads through 3, which brings on slot 7's fighter. Variant 57 needs that
    // fighter, as state 9 waits while the slot is empty.
    InState(4);
    EXPECT_EQ(Trace(), c.trace);
    EXPECT_EQ((std::tuple{State().scriptByte945, S().exitFadeAlternate, As({2, 1})}),
              (std::tuple{int8_t(-2), uint8_t(1), std::vector<int32_t>{10, 10}}));
  }
  // State 7 by variant: 53 gives slots 2 and 1 command 8, 55 message 4, 57 message 5.
  const struct {
    uint8_t variant;
    std::vector<uint32_t> messages;
    int32_t a1;
    int16_t next;
  } banners[] = {{53, {}, 8, 11}, {55, {4}, 0, 11}, {57, {5}, 0, 8}, {40, {}, 0, 11}};
  // Variant 40 stands for a value with no case of its own: no message, no command, and on to 11
  // like 53 and 55. InState starts each round afresh, so slot 1's 8 from the first round does not
  // carry over.
  for (const auto& c : banners) {
    SCOPED_TRACE(int(c.variant));
    State().nextStageType = c.variant;
    InState(7);
    S().banner.state.current = StageBanner::kIdle;
    TakeMessages();
    Step46();
    EXPECT_EQ((std::tuple{TakeMessages(), A(1), Requested()}),
              (std::tuple{c.messages, c.a1, c.next}));
  }
}

TEST_F(Type46ScriptTest, State3BringsTheKind10FighterOnPastTheRightEdge) {
  InState(3);
  Step46();
  const auto spawns = Spawns();
  ASSERT_EQ(spawns.size(), 1u);
  // The fighter comes on at 1000.0 + 512.0 = 1512.0, measured from the view's centre.
  EXPECT_EQ((std::tuple{spawns[0].kind, spawns[0].slot, spawns[0].x, spawns[0].z, spawns[0].level}),
            (std::tuple{10u, 7u, Fixed16(1000) + Fixed16(512), 0, uint8_t(50)}));
  // It starts faded out and with command 11, the first of the interpreter's sequence that later
  // fades it in.
  EXPECT_EQ((std::tuple{Alpha(spawns[0].fighter), A(7), N(), Sounds()}),
            (std::tuple{kClear, 11, 64, std::vector<int32_t>{578}}));
}

TEST_F(Type46ScriptTest, State9SoundsTheLandingOnceAndWaitsForSlot7sFighterToStand) {
  InState(9, 2);
  Step46();  // slot 7 empty: the state waits and counts nothing
  EXPECT_EQ((std::tuple{N(), Requested()}), (std::tuple{2, int16_t(9)}));
  const GuestAddr f = Put(7);
  O(f).body.familyWord = uint32_t(Fixed16(0));
  // Above the ground height of 0 planted in familyWord, so no landing sound is due yet.
  O(f).body.position[1] = Fixed16(-40);
  actions_[f] = 30;
  Step46();
  EXPECT_TRUE(Sounds().empty());
  O(f).body.position[1] = 0;
  // The fighter is down in all three steps but the sound comes once, because landingSounded is set
  // with it. Action 30 is not the idle one, so the count stays at 2.
  for (int i = 0; i < 3; ++i) Step46();
  EXPECT_EQ(Sounds(), std::vector<int32_t>{550});
  EXPECT_EQ((std::tuple{T46().landingSounded, N()}), (std::tuple{uint8_t(1), 2}));
  actions_[f] = stage_fighter::kIdleAction;
  // With the fighter idle the count of 2 runs out in two steps; the second gives slot 7 command 4
  // and enters state 10.
  Step46();
  Step46();
  EXPECT_EQ((std::tuple{A(7), N(), Requested(), Sounds().size()}),
            (std::tuple{4, 128, int16_t(10), size_t(1)}));
}

}  // namespace
}  // namespace qf::test
