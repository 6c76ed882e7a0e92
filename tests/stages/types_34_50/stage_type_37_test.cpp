// Stage type 37: the class over a used block and its getters, the scene's task with the stage mark
// and the party faded out, a heap that fails, the script's fades, waits and three endings, and the
// slot command interpreter with its entrances, effects, attack object and dissolve.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

#include "core/records/game_state.h"
#include "platform/crt/crt.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/stage_banner.h"
#include "stages/types_34_50/stage_type_37.h"
#include "tests/stages/support/listed_stage_types.h"
#include "tests/stages/types_34_50/scene_stage_fixture.h"
#include "world/attacks/attack_classes.h"

namespace qf::test {
namespace {

// Positions and speeds here are 16.16 fixed point, so this is 768 << 16. The tests give the window
// this centre and express every expected place as an offset from it.
constexpr int32_t kCentre = Fixed16(768);

class Type37Test : public SceneStageTest {
 protected:
  // The fixture receives the stage class's table with the method address expected in each of its
  // slots, then the same for the task. State 17 counts as finished, and 8 and 11 match the two
  // fighter kinds the tests below see brought on.
  Type37Test()
      : SceneStageTest(StageType37::kVTable,
                       {{Stage::kSlotDeletingDestructor, StageType37::DeletingDestructorAddress},
                        {GamePlayScene::kSlotGetStageType, StageType37::GetTypeIdAddress},
                        {Stage::kSlotRunSteps, StageType37::AdvanceEventsAddress},
                        {Stage::kSlotSetSlotValue, StageType37::RunSlotCommandsAddress}},
                       StageType37Task1::kVTable, StageType37Task1::RunAddress, kFinishedTestAt<17>,
                       {8, 11}) {}
  StageType37Task1& T1() { return TaskAs<StageType37Task1>(); }
  void Step1() { StepOnly<StageType37Task1>(); }
  // Calls the interpreter for one slot directly, with no task step around it. The default role 255
  // has no role-specific branch in the tests below: command 11 then pushes message 6 alone, while
  // role 3 also reaches for the companion in slot 6.
  int32_t Run(uint32_t slot, uint32_t role = 255) {
    return StageType37::RunSlotCommands(g(), stage_, int32_t(slot), role);
  }
  // Read as unsigned because the first test sets bit 31. A signed word would not compare equal to
  // a literal such as 0x80000043u.
  uint32_t Mark() { return uint32_t(State().words[StageType37::kStageMarkWord]); }
};

// The block is dirty before the class is built in it, so a field that the construction must set
// cannot pass just because the memory happened to be zero.
TEST_F(Type37Test, CreateStageBuildsTheClassOverAUsedBlockAndTheGettersAnswerTheirValues) {
  ExpectCreatedOverUsedBlock(g(), 37, kStageSize, StageType37::kVTable,
                             StageType37::DeletingDestructorAddress);
  EXPECT_EQ(rex::CallGuest<uint32_t>(g(), 0x825B3880), 37u);
  ExpectListedGetters(g(), image(),
                      {{0x825B3888, 0x8233B560, false},
                       {0x825B3898, 0x82922CF4, false},
                       {0x825B38A8, 0x8233C47C, false},
                       {0x825B38B8, 0x8233C3C8, false}});
}

TEST_F(Type37Test, TheFirstTickMarksTheStageFadesThePartyOutAndBringsKind8On) {
  // Bits 0, 1 and 31 are set beforehand to prove that the mark is merged in: 0x80000003 with 0x40
  // added gives 0x80000043. A plain store of 0x40 would lose the other bits and fail.
  State().words[StageType37::kStageMarkWord] = 0x80000003;
  const GuestAddr one = Put(1), six = Put(6);
  // 9.0 is only a marker that differs from the expected start value, so the check on the fades
  // proves that the task wrote them.
  F(one).vector1776.a = 9.0f;
  F(six).vector1776.a = 9.0f;
  Tick();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(g().u32(Task()), StageType37Task1::kVTable);
  EXPECT_EQ((std::tuple{int(State().stageEvent), Mark()}), (std::tuple{1, 0x80000043u}));
  EXPECT_EQ((std::tuple{Fade(one), Fade(six)}), (std::tuple{kStart, kStart}));  // 0, 2 empty
  EXPECT_EQ((std::tuple{Window().currentCentre.get(), View().scrollRight.get()}),
            (std::tuple{kCentre, 0x70000000}));
  // The interpreter ran before state 0: slot 1's fighter answers its word, the rest -1.
  EXPECT_EQ(Results<StageType37Task1>(), (std::vector<int32_t>{-1, 0, -1, -1, -1, -1, -1, -1}));
  const auto spawns = Spawns();
  ASSERT_EQ(spawns.size(), 1u);
  EXPECT_EQ((std::tuple{spawns[0].kind, spawns[0].slot, spawns[0].x, spawns[0].level}),
            (std::tuple{8u, 8u, kCentre, uint8_t(0)}));
  // Command 3 and the offset 48.0 are written together although the entrance does not use the
  // offset. Command 3 leaves slot 8 on command 4, which then walks the fighter to centre + B, here
  // 768 + 48 = 816.
  EXPECT_EQ((std::tuple{A(8), B(8), Requested()}), (std::tuple{3, Fixed16(48), int16_t(1)}));
  Advance();
  // Asking for the event again while its task exists answers 1 and must have no side effect: the
  // spawn list still holds the single kind 8 fighter.
  EXPECT_EQ(StageType37::SpawnEventTask1(g(), stage_), 1u);
  EXPECT_EQ(Spawns().size(), 1u);
}

TEST_F(Type37Test, WithoutMemoryNeitherTheEventNumberNorTheMarkIsWrittenAndItIsTriedAgain) {
  heap().FailAll(true);
  Ticks(2);
  // The phase has to stay at 0 after a failed allocation, since that is what makes the next tick
  // try again. Writing the event number or the mark first would leave the state claiming an event
  // that has no task.
  EXPECT_EQ((std::tuple{Task(), int(State().stageEvent), Mark(), Phase()}),
            (std::tuple{0u, 0, 0u, int16_t(0)}));
  heap().FailAll(false);
  Tick();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ((std::tuple{int(State().stageEvent), Mark()}), (std::tuple{1, 0x40u}));
}

TEST_F(Type37Test, TheTaskIsFreedInState17AndThePhaseThenIdles) {
  Tick();
  ExpectFinishedIn(Task(), {{StageType37Task1::kVTable, StageType37Task1::kFinished}});
  GoTo(16);
  // Setting the pending state lets the task reach its finished state through the ordinary step
  // change on the next tick, which is also the tick that must free it.
  T().step.pending = StageType37Task1::kFinished;
  Tick();
  EXPECT_EQ(Task(), 0u);
  Tick();
  EXPECT_EQ(Phase(), 1);
}

// --- The script ----------------------------------------------------------------------------------

TEST_F(Type37Test, State1WaitsForTheFadeAndSlot8sArrivalThenBringsThePartyIn) {
  HearSoundEffects();
  WithTask<StageType37Task1>(1);
  Window().targetCentre = kCentre;
  for (int i = 0; i < 2; ++i) Step1();  // slot 8 empty: no arrival
  EXPECT_EQ(Requested(), 1);
  // One unit short of the arrival line: slot 8 has to reach centre + 32, so 768 + 31 = 799 still
  // waits and 800 passes. The line lies before the 816 at which command 4 ends, so the script
  // moves on while the fighter is still walking.
  const GuestAddr f = At(8, kCentre + Fixed16(31));
  Step1();
  EXPECT_EQ(Requested(), 1);
  O(f).body.position[0] = kCentre + Fixed16(32);
  // The position is now good but the fader is busy. Both conditions are needed, so the state must
  // hold for this step and pass only once the fader is idle again.
  S().stageFader.idle = 0;
  Step1();
  EXPECT_EQ(Requested(), 1);
  S().stageFader.idle = 1;
  Step1();
  EXPECT_EQ(Requested(), 2);
  EXPECT_EQ(As({0, 1, 2}), std::vector<int32_t>(3, 3));
  // B is 256 because command 3 turns into command 5 for the party, and command 5 counts B down to
  // zero. The state's own countdown gets the same 256, so effects and fade run side by side.
  EXPECT_EQ(Bs({0, 1, 2}), std::vector<int32_t>(3, 256));
  EXPECT_EQ((std::tuple{N(), Sounds()}), (std::tuple{256, std::vector<int32_t>{576}}));
}

TEST_F(Type37Test, State2FadesThePartyInFusedOnlyOnceTIsAt127AndSkipsEmptySlots) {
  WithTask<StageType37Task1>(2);
  Block().tickCountdown = 256;
  // Slot 6 is filled as well because it fades in step with slot 0. Slots 1 and 2 stay empty to
  // show that the fade passes over them without stopping.
  const GuestAddr zero = Put(0), six = Put(6);  // slots 1 and 2 empty
  F(zero).vector1776.a = 9.0f;
  F(six).vector1776.a = 9.0f;
  std::vector<float> seen;
  // The state lasts 256 steps, one for each T from 256 to 1. The limit of 400 only stops the loop
  // if the state never ends.
  while (Requested() == 2 && seen.size() < 400) {
    Step1();
    seen.push_back(Fade(zero));
    EXPECT_EQ(Fade(six), Fade(zero));
  }
  // T runs from 256 to 128 inclusive, which is 129 steps with the marker untouched. The other 127
  // steps each write a new value, and the last, at T = 1, is one step short of full.
  std::vector<float> want(129, 9.0f);  // T from 256 down to 128
  bool differs = false;
  for (int32_t t = 127; t >= 1; --t) {
    want.push_back(Fused(t, kPartyStep));
    differs |= Fused(t, kPartyStep) != kFull - float(t) * kPartyStep;
  }
  EXPECT_TRUE(differs);  // the operands tell one rounding from two
  EXPECT_EQ(seen, want);
  // The command words are written for all three slots even though 1 and 2 hold no fighter: a
  // command belongs to the slot, not to its occupant.
  EXPECT_EQ(As({0, 1, 2}), std::vector<int32_t>(3, 6));
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{1, 2}));
}

TEST_F(Type37Test, States3To5BringKind11OnFadeItInOver63TicksAndStartTheStrike) {
  HearSoundEffects();
  WithTask<StageType37Task1>(3);
  // A right scroll limit of 900 differs from every other place used here, so finding it in slot
  // 8's parameter shows where that value was taken from.
  View().scrollRight = Fixed16(900);
  const GuestAddr zero = Put(0);
  Step1();
  EXPECT_EQ(Fade(zero), kFull);
  const GuestAddr seven = SlotFighter(g(), 7);
  ASSERT_NE(seven, 0u);
  EXPECT_EQ(Kinds(), std::vector<uint32_t>{11});
  EXPECT_EQ(Fade(seven), kStart);
  EXPECT_EQ(As({7, 8}), (std::vector<int32_t>{3, 2}));
  EXPECT_EQ((std::tuple{B(8), N(), Sounds()}),
            (std::tuple{Fixed16(900), 63, std::vector<int32_t>{583}}));
  std::vector<float> seen, want;
  // The fade takes 63 steps, T from 63 down to 1. The final one still writes a value below full,
  // and the state after it sets the full value exactly.
  while (Requested() == 4 && seen.size() < 100) {
    Step1();
    seen.push_back(Fade(seven));
  }
  for (int32_t t = 63; t >= 1; --t) want.push_back(Fused(t, kSlot7Step));
  EXPECT_EQ(seen, want);
  EXPECT_EQ(A(7), 6);
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{3, 4}));
  // Puts a non-zero parameter in slot 8 so that its clearing is visible. The zero matters: command
  // 9 waits as long as B is 0, and slot 7's command 8 releases it later by writing 1.
  Command(8, 2, 5);
  Step1();
  EXPECT_EQ((std::tuple{Fade(seven), A(7), A(8), B(8), Requested()}),
            (std::tuple{kFull, 8, 9, 0, int16_t(6)}));
}

TEST_F(Type37Test, State3WithNoKind11StillGoesOn) {
  WithTask<StageType37Task1>(3);
  // The heap fails only for this one step, so kind 11 cannot be made. The script must still write
  // slot 7's command and go on to state 4, or the stage would hang here.
  heap().FailAll(true);
  Step1();
  heap().FailAll(false);
  EXPECT_EQ((std::tuple{SlotFighter(g(), 7), A(7), Requested()}), (std::tuple{0u, 3, int16_t(4)}));
  Step1();  // slot 7's fade is passed over
  EXPECT_EQ(N(), 62);
}

TEST_F(Type37Test, States6To9WaitForSlot8ToGoThenForSlot7sVanishAndShowBanner11) {
  WithTask<StageType37Task1>(6);
  // The step runs without the interpreter, so the results it reads are set by hand. 14 is the word
  // on which command 9 parks slot 8, meaning the fighter is still there; -1 means the slot is
  // empty, and only that lets state 6 go on.
  T1().results[StageType37Task1::kSlot8] = 14;
  Step1();
  EXPECT_EQ(Requested(), 6);
  T1().results[StageType37Task1::kSlot8] = -1;
  Step1();
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{5});
  // The 9 is there to be overwritten: command 10 uses B as its "already asked" flag, so it must
  // start from 0 or the vanish would never be requested.
  Command(7, 1, 9);
  Step1();
  EXPECT_EQ((std::tuple{A(7), B(7), N(), Requested()}), (std::tuple{10, 0, 32, int16_t(8)}));
  // State 8 counts only with slot 7 done, the window idle and the fade done.
  T1().results[StageType37Task1::kSlot7] = 10;
  // Slot 7 still answers 10, its vanish in progress, so the countdown of 32 must not move. The
  // next step has the result right but the fader busy, and must not count either.
  Step1();
  T1().results[StageType37Task1::kSlot7] = 1;
  S().stageFader.idle = 0;
  Step1();
  EXPECT_EQ(N(), 32);
  S().stageFader.idle = 1;
  // With all conditions met each step takes one off, so exactly 32 steps pass before the state
  // changes.
  EXPECT_EQ(StepsIn<StageType37Task1>(8), 32);
  EXPECT_EQ(As({1, 2}), (std::vector<int32_t>{11, 11}));
  Step1();
  EXPECT_EQ((std::tuple{int(S().banner.kind), Requested()}), (std::tuple{11, int16_t(10)}));
}

TEST_F(Type37Test, AVariantWithoutAnEndingStaysInState10RequestingItsFilesEveryTick) {
  WithTask<StageType37Task1>(10);
  State().nextStageType = 48;
  NameStageFile(48);
  S().banner.state.current = StageBanner::kIdle;
  // Each of the three steps must make exactly one loader request and stay in state 10. A request
  // made only on entry would fail on the second pass.
  for (int i = 0; i < 3; ++i) {
    Step1();
    EXPECT_EQ((std::tuple{Requested(), TakeLoaderRequests()}), (std::tuple{int16_t(10), 1u}));
  }
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_TRUE(logs().Contains("variant 48 has no ending"));
}

TEST_F(Type37Test, TheThreeEndingsTraceTheirStatesToTheirResults) {
  HearSoundEffects();
  // 47: message 7, slot 7 dissolves; once it is gone 48 ticks, then 255.
  WithTask<StageType37Task1>(10);
  S().banner.state.current = StageBanner::kIdle;
  State().nextStageType = 47;
  Step1();
  EXPECT_EQ((std::tuple{TakeMessages(), Requested()}),
            (std::tuple{std::vector<uint32_t>{7}, int16_t(11)}));
  Command(7, 1, 5);
  Step1();
  EXPECT_EQ((std::tuple{A(7), B(7), N(), Sounds()}),
            (std::tuple{12, 0, 48, std::vector<int32_t>{586}}));
  // 12 is the dissolve still running, so the countdown holds at 48 through three steps. It starts
  // only when the slot answers -1.
  T1().results[StageType37Task1::kSlot7] = 12;
  for (int i = 0; i < 3; ++i) Step1();
  EXPECT_EQ(N(), 48);
  T1().results[StageType37Task1::kSlot7] = -1;
  EXPECT_EQ(StepsIn<StageType37Task1>(12), 48);
  // The result is a signed byte, so 255 reads back as -1 here and the 254 of the second ending
  // reads as -2.
  EXPECT_EQ((std::tuple{int(State().scriptByte945), Requested()}), (std::tuple{-1, int16_t(17)}));

  // 49: message 8, the closing fade raised, two fades awaited, commands 7 and 254.
  WithTask<StageType37Task1>(10);
  // The previous ending left 255 in this byte. Without the reset, a result written too early or
  // not at all could go unnoticed.
  State().scriptByte945 = 0;
  State().nextStageType = 49;
  Step1();
  EXPECT_EQ((std::tuple{TakeMessages(), Requested()}),
            (std::tuple{std::vector<uint32_t>{8}, int16_t(13)}));
  Step1();
  EXPECT_EQ((std::tuple{int(S().exitFadeAlternate), Requested()}), (std::tuple{1, int16_t(14)}));
  // States 14 and 15 each wait for a fade of their own. The fader is made busy again between them
  // so that a single idle period cannot be mistaken for both.
  S().stageFader.idle = 0;
  Step1();
  EXPECT_EQ(Requested(), 14);
  S().stageFader.idle = 1;
  Step1();
  S().stageFader.idle = 0;
  Step1();
  EXPECT_EQ(Requested(), 15);
  S().stageFader.idle = 1;
  Step1();
  EXPECT_EQ((std::tuple{int(State().scriptByte945), A(1), A(2), Requested()}),
            (std::tuple{-2, 7, 7, int16_t(17)}));

  // 51: message 9, then 255 once the window rests.
  WithTask<StageType37Task1>(10);
  State().scriptByte945 = 0;
  State().nextStageType = 51;
  Step1();
  EXPECT_EQ(Requested(), 16);
  Step1();
  EXPECT_EQ(State().scriptByte945, 0);  // message 9 still shows
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{9});
  Step1();
  EXPECT_EQ((std::tuple{int(State().scriptByte945), Requested()}), (std::tuple{-1, int16_t(17)}));
  // Further steps must leave the task resting in state 17, where its owner finds it finished and
  // frees it.
  for (int i = 0; i < 3; ++i) Step1();
  EXPECT_EQ(T().step.current, 17);
}

// --- The slot command interpreter ----------------------------------------------------------------

TEST_F(Type37Test, EmptySlotsAnswerMinus1AndWordsOutsideTheCommandsAnswerThemselves) {
  // An empty slot answers -1 before its command is looked at, so command 5 and its parameter 3
  // stay as written and can still act once a fighter arrives.
  Command(4, 5, 3);
  EXPECT_EQ(Run(4), -1);
  EXPECT_EQ((std::tuple{A(4), B(4)}), (std::tuple{5, 3}));
  Put(4);
  // 14 is just past the last command, 13, and is where commands 9, 12 and 13 leave a slot. Such
  // words must come back unchanged, with no call made on the fighter.
  for (int32_t a : {0, 1, 14, 15, -3}) {
    Command(4, a, 3);
    EXPECT_EQ(Run(4), a);
    EXPECT_EQ((std::tuple{A(4), B(4)}), (std::tuple{a, 3}));
  }
  EXPECT_TRUE(SlotOrder().empty());
}

TEST_F(Type37Test, Command3PlacesEachSlotsEntranceAndRole3sCompanionFollows) {
  Window().targetCentre = kCentre;
  // Slot 4 stands for the slots with no place of their own: it keeps its position (5, 9) but still
  // starts action 1 and goes on to command 5. Slot 7 ends at 1 and slot 8 goes on to its walk,
  // command 4.
  const struct {
    uint32_t slot;
    int32_t x, z, after;
    std::vector<uint32_t> actions;
  } cases[] = {
      {0, kCentre - Fixed16(144), 0, 5, {1, 16}},      {1, kCentre - Fixed16(80), 0, 5, {1}},
      {2, kCentre - Fixed16(80), Fixed16(96), 5, {1}}, {7, kCentre + Fixed16(128), 0, 1, {1}},
      {8, kCentre - Fixed16(64), 0, 4, {1, 2}},        {4, Fixed16(5), Fixed16(9), 5, {1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    slot_calls_.clear();
    const GuestAddr f = At(c.slot, Fixed16(5), Fixed16(9));
    O(f).body.velocity[1] = Fixed16(2);
    O(f).actor.command = 9;
    Command(c.slot, 3);
    EXPECT_EQ(Run(c.slot), c.after);  // slot 7 is done in the same call
    EXPECT_EQ((std::tuple{X(f), Z(f), A(c.slot), ActionsStarted()}),
              (std::tuple{c.x, c.z, c.after, c.actions}));
    // Only slot 8 has its motion set: forward speed 1.0 (0x10000), vertical speed and command byte
    // cleared. The others must keep the 2.0 and the 9 given above.
    const auto motion = c.slot == 8 ? std::tuple{0x10000, 0, 0} : std::tuple{0, Fixed16(2), 9};
    EXPECT_EQ((std::tuple{O(f).body.velocity[0].get(), O(f).body.velocity[1].get(),
                          int(O(f).actor.command)}),
              motion);
    EXPECT_EQ(int(O(f).body.facing), c.slot == 7 ? 1 : 0);
  }
  // Role 3 with slot 6 empty places the fighter alone; with slot 6 there, it follows.
  Command(1, 3);
  EXPECT_EQ(Run(1, 3), 5);
  // The companion starts at 0, 0 and must end on slot 1's entrance, 768 - 80 = 688, though its own
  // slot was given no command.
  const GuestAddr six = At(6, 0, 0);
  Command(1, 3);
  EXPECT_EQ(Run(1, 3), 5);
  EXPECT_EQ((std::tuple{X(six), Z(six)}), (std::tuple{kCentre - Fixed16(80), 0}));
}

TEST_F(Type37Test, Command4WalksSlot8OnToCPlusBThenStandsAndRecordsTheCentre) {
  Window().targetCentre = kCentre;
  // The goal is centre + B = 768 + 48 = 816. At 815 the command repeats; at 816 it ends, and B
  // changes from an offset to the centre itself, an absolute place for the command 2 that follows.
  const GuestAddr f = At(8, kCentre + Fixed16(47));
  Command(8, 4, Fixed16(48));
  EXPECT_EQ(Run(8), 4);
  EXPECT_TRUE(ActionsStarted().empty());
  O(f).body.position[0] = kCentre + Fixed16(48);
  EXPECT_EQ(Run(8), 2);
  EXPECT_EQ((std::tuple{ActionsStarted(), B(8)}), (std::tuple{std::vector<uint32_t>{16}, kCentre}));
}

TEST_F(Type37Test, Command5SpreadsThreeEffectsAbove127ThenBOver32AndEndsAtZero) {
  const GuestAddr f = At(0, Fixed16(400));
  NewKindRecord(f);
  Command(0, 5, 256);
  std::vector<int32_t> levels;
  while (A(0) == 5 && levels.size() < 300) {
    const auto before = Objects();
    Run(0);
    // Each call makes one object more than its level, so even level 0 leaves one effect.
    levels.push_back(int32_t(MadeSince(before).size()) - 1);
  }
  std::vector<int32_t> want;
  // The two branches meet without a jump: 127 / 32 is 3 as well. The level falls to 2 at B = 95,
  // to 1 at 63 and to 0 at 31.
  for (int32_t b = 256; b >= 1; --b) want.push_back(b > 127 ? 3 : b / 32);
  EXPECT_EQ(levels, want);
  EXPECT_EQ((std::tuple{A(0), B(0)}), (std::tuple{1, 0}));
}

TEST_F(Type37Test, Command6CopiesTheStanceAndRole3sCompanionsOnlyWhenItIsThere) {
  const GuestAddr f = Put(3);
  // 44 and 55 differ so that the test can tell each fighter's own spawn value from one copied
  // across from the other.
  O(f).body.spawnValue = 44;
  Command(3, 6);
  EXPECT_EQ(Run(3, 3), 1);  // slot 6 empty: skipped
  EXPECT_EQ(O(f).body.spritePage, 44);
  const GuestAddr six = Put(6);
  O(six).body.spawnValue = 55;
  Command(3, 6);
  EXPECT_EQ(Run(3, 3), 1);
  EXPECT_EQ(O(six).body.spritePage, 55);
  Command(3, 7);
  EXPECT_EQ(Run(3), 1);
}

TEST_F(Type37Test, Command8StrikesOnceAndReleasesSlot8ThroughB8WhenSlot10Answers5) {
  const GuestAddr f = Put(7);
  Command(7, 8);
  Command(8, 9, 0);
  EXPECT_EQ(Run(7), 8);
  EXPECT_EQ((std::tuple{ActionsStarted(), int(O(f).actor.command)}),
            (std::tuple{std::vector<uint32_t>{66}, 2}));
  // The fixture records a requested action without changing the fighter's current one, so the test
  // reports action 66 itself. From then on the command must stop asking and wait for the motion
  // gate.
  actions_[f] = 66;
  OwnAnswer(Fighter::kSlotMotionGate, f, 4);
  EXPECT_EQ(Run(7), 8);
  EXPECT_EQ(B(8), 0);
  OwnAnswer(Fighter::kSlotMotionGate, f, 5);
  EXPECT_EQ(Run(7), 1);
  // Slot 8's parameter becomes 1, the value command 9 waits for, and slot 7's own stays 0. The
  // single recorded action proves that the strike was not restarted on the later calls.
  EXPECT_EQ((std::tuple{B(8), B(7), ActionsStarted().size()}), (std::tuple{1, 0, size_t(1)}));
}

TEST_F(Type37Test, Command9WaitsForBThenStrikesTheFighterDownWithAnOwnerlessAttackObject) {
  const GuestAddr f = At(8, Fixed16(400), Fixed16(50));
  O(f).body.scale = 0x180;
  O(f).actor.slotCopy = 8;
  O(f).actor.team = 3;
  O(f).actor.gaugeA = 90;
  Command(8, 9, 0);
  EXPECT_EQ(Run(8), 9);
  EXPECT_EQ(int(O(f).actor.gaugeA), 90);
  // This is the release that slot 7's command 8 normally gives, written by hand so that command 9
  // can be tested alone.
  SlotParameterOf(g(), stage_, 8) = 1;
  const auto before = Objects();
  EXPECT_EQ(Run(8), 14);
  EXPECT_EQ((std::tuple{int(O(f).small.boxLists), int(O(f).actor.gaugeA)}), (std::tuple{255, 0}));
  const auto made = MadeSince(before);
  ASSERT_EQ(made.size(), 1u);
  const GameObject& a = O(made[0]);
  EXPECT_EQ(g().u32(made[0]), AttackObject08::kVTable);
  // The depth is one raw unit less than the fighter's, the smallest possible 16.16 step away from
  // 50.0. The scale is copied from the fighter, which is why it was set to 0x180.
  EXPECT_EQ((std::tuple{a.body.position[0].get(), a.body.position[1].get(),
                        a.body.position[2].get(), a.body.scale.get()}),
            (std::tuple{Fixed16(400), 0, Fixed16(50) - 1, 0x180}));
  // The slot number comes from the fighter but the team does not: the fighter's is 3 and the
  // object's must be 0.
  EXPECT_EQ((std::tuple{int(a.actor.slotCopy), int(a.actor.team), int(a.small.boxLists)}),
            (std::tuple{8, 0, 255}));
  EXPECT_EQ(Run(8), 14);  // parked
}

TEST_F(Type37Test, Command10AsksTheVanishOnceAndEndsWhenTheCommandByteReads1) {
  const GuestAddr f = Put(7);
  O(f).actor.command = 0;
  Command(7, 10, 0);
  EXPECT_EQ(Run(7), 10);
  EXPECT_EQ(Run(7), 10);
  ASSERT_EQ(CallsOf(stage_fighter::kSlotPose).size(), 1u);
  // B goes from 0 to 1 with the request, and the second call finds it set. Pose 500 is therefore
  // asked for once, however long the vanish takes.
  EXPECT_EQ((std::tuple{CallsOf(stage_fighter::kSlotPose)[0].r4, B(7)}), (std::tuple{500u, 1}));
  O(f).actor.command = 1;
  EXPECT_EQ(Run(7), 1);
}

TEST_F(Type37Test, Command11PushesMessage6AndTheRolesOnlyWithTheWindowIdle) {
  // Roles 1 to 5 add message 9 + role after message 6, so role 3 gives 12. Role 255 adds nothing.
  const struct {
    uint32_t role;
    std::vector<uint32_t> messages;
  } cases[] = {{1, {6, 10}}, {2, {6, 11}}, {3, {6, 12}}, {4, {6, 13}}, {5, {6, 14}}, {255, {6}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.role);
    Put(2);
    Command(2, 11);
    EXPECT_EQ(Run(2, c.role), 1);
    EXPECT_EQ(TakeMessages(), c.messages);
  }
  // With the window busy the command is still used up and answers 1, so its messages are dropped
  // rather than delayed. The 99 is the only message left to take.
  Busy();
  Command(2, 11);
  EXPECT_EQ(Run(2, 1), 1);  // spent, nothing pushed
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{99});
}

TEST_F(Type37Test, Command12DissolvesTheFighterFromB0ToItsEndAt512) {
  const GuestAddr f = At(7, Fixed16(400));
  NewKindRecord(f);
  O(f).body.drawLayer = 20;
  O(f).actor.slotCopy = 7;
  O(f).actor.team = 4;
  actions_[f] = 3;
  Command(7, 12, 0);
  std::vector<int32_t> levels, bs, want_levels, want_bs;
  int32_t b = 0;
  size_t want_stands = 0;
  while (A(7) == 12 && levels.size() < 600) {
    // The call's index serves as the frame number, because the effect's draw layer alternates with
    // it: 20 - 2 on even frames and 20 + 2 on odd ones.
    State().stageFrames = uint32_t(levels.size());
    const auto before = Objects();
    Run(7);
    const auto made = MadeSince(before);
    // The effects across the fighter, then the EffectC19 last.
    ASSERT_FALSE(made.empty());
    const GameObject& e = O(made.back());
    // Two objects are taken off: the EffectC19 and the one effect that even level 0 makes.
    levels.push_back(int32_t(made.size()) - 2);
    bs.push_back(B(7));
    // The scales use B after the step. The first call gives 512 - 1 = 511 across and 2 upward, so
    // the effect narrows and stretches as B grows.
    EXPECT_EQ((std::tuple{int(e.body.drawLayer), e.body.scaleFactorX.get(),
                          e.body.scaleFactorY.get(), int(e.actor.slotCopy), int(e.actor.team)}),
              (std::tuple{(levels.size() - 1) % 2 ? 22 : 18, 512 - B(7), 2 * B(7), 7, 4}))
        << levels.size();
    // The expected course, worked out by hand.
    int32_t n = b / 8 > 3 ? 3 : b / 8;
    // The order matters: the level comes from B before the step, the test for action 0 from B + 1,
    // and the speed-up is added last. For example, 231 becomes 232, then (232 - 224) >> 3 = 1 more
    // makes 233.
    b += 1;
    want_stands += b > 384;
    if (b > 224) {
      n = 0;
      b += (b - 224) >> 3;
    }
    want_levels.push_back(n);
    want_bs.push_back(b);
  }
  EXPECT_EQ(levels, want_levels);
  EXPECT_EQ(bs, want_bs);
  // The end is tested as "at least 512" because the growing step can jump over 512. The call
  // before the last must still be below it.
  EXPECT_GE(bs.back(), 512);
  EXPECT_LT(bs[bs.size() - 2], 512);
  EXPECT_EQ((std::tuple{A(7), int(O(f).finished)}), (std::tuple{14, 1}));
  // Action 0 on each call whose B + 1 is above 384 (the fighter's action stays 3 here).
  EXPECT_GT(want_stands, 0u);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>(want_stands, 0));
  EXPECT_EQ(levels[0], 0);
  EXPECT_EQ(levels[8], 1);
  EXPECT_EQ(levels[24], 3);
}

TEST_F(Type37Test, Command13CountsBDownThenFinishesTheFighter) {
  const GuestAddr f = Put(9);
  // B counts calls: 2 becomes 1 and the command stays, then 0 finishes the fighter and parks the
  // slot at 14.
  Command(9, 13, 2);
  EXPECT_EQ(Run(9), 13);
  EXPECT_EQ(O(f).finished, 0);
  EXPECT_EQ(Run(9), 14);
  EXPECT_EQ(O(f).finished, 1);
}

}  // namespace
}  // namespace qf::test
