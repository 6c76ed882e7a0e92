// Stage type 64: the class and its one phase (the task that is never finished), the slot command
// interpreter, and the ceremony's script.
#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/sprites/sprite_object_a.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "stages/types_51_65/stage_type_64.h"
#include "tests/stages/support/event_stage_fixture.h"
#include "tests/stages/support/listed_stage_types.h"
#include "world/effects_c/lightning_bolts.h"

namespace qf::test {
namespace {

// Positions here are 16.16 fixed point, so 1.0 is 0x10000. The placement, window and walk
// expectations below are offsets from this x.
constexpr int32_t kCentre = Fixed16(496);
// Both steps are powers of two, so the ramps built from them are exact in float and can be
// compared with EXPECT_EQ instead of a tolerance.
constexpr float kStep = 1.0f / 128;
constexpr float kLaterStep = 1.0f / 64;

class Type64Test : public EventStageTest {
 protected:
  Type64Test()
      : EventStageTest(
            StageType64::kVTable,
            {{Stage::kSlotDeletingDestructor, StageType64::DeletingDestructorAddress},
             {GamePlayScene::kSlotGetStageType, StageType64::GetStageTypeAddress},
             {GamePlayScene::kSlotEarlyUpdate, StageType64::AdvanceEventsAddress},
             {Stage::kSlotSetSlotValue, StageType64::RunSlotCommandsAddress}},
            {{StageType64Task1::kVTable,
              TaskSlots(StageType64Task1::RunAddress, StageType64Task1::IsFinishedAddress)}},
            {10, 55}) {
    Window().targetCentre = kCentre;
    // These words are written into the test image because the code under test reads its float
    // constants from there. The low one is 0.25 rather than 0.0 so that a factor the task wrote
    // can be told from one still at its zero default.
    image().F32(addr::kCoordHigh, 1.0f);
    image().F32(addr::kCoordLow, 0.25f);
    image().F32(addr::kFloat82014150, kStep);
    image().F32(kSpriteSizeFactor, kLaterStep);
    // The faked move reports 1 while moving_ is set and 0 once the fighter has arrived, so a test
    // decides on which call a walking command ends.
    AnswerWith(stage_fighter::kSlotMoveTo, [this](GuestAddr) { return moving_ ? 1u : 0u; });
    // Each of these two virtual slots gets a fake of its own that returns 0 in r3, which lets a
    // command call them without real fighter code behind the table.
    for (uint32_t slot : {Fighter::kSlotActionDone, Fighter::kSlotStepHook}) {
      const GuestAddr fake = NextFakeAddress();
      Fake(fake, [](Guest t) { t.ctx.r3.u64 = 0; });
      g().set_u32(vtable_ + 4 * slot, fake);
    }
  }
  // Writes command a and parameter b into the slot, then interprets them once. The result is the
  // slot's next command word: the same number while it waits, another when it moves on, -1 for an
  // empty slot.
  int32_t Run(uint32_t slot, int32_t a, int32_t b = 0, uint32_t role = kScriptRole) {
    Command(slot, a, b);
    return Again(slot, role);
  }
  // Interprets what the slot already holds. Commands that count in B or hand over to another
  // command need this from their second frame on, since Run would overwrite their progress.
  int32_t Again(uint32_t slot, uint32_t role = kScriptRole) {
    return StageType64::RunSlotCommands(g(), stage_, int32_t(slot), role);
  }
  void Events() { rex::CallVirtual<void>(g(), stage_, GamePlayScene::kSlotEarlyUpdate); }
  StageType64Task1& Task1() { return TaskAs<StageType64Task1>(); }
  float Factor(GuestAddr f) { return F(f).vector1776.a; }

  // False by default, so a walk counts as arrived on its first call unless a test raises this.
  bool moving_ = false;
};

// --- The class and its phase ---------------------------------------------------------------------

TEST_F(Type64Test, TheClassItsGettersAndItsNeverReachedFinishedTest) {
  EXPECT_EQ((std::tuple{StageType64::GetStageType(g()), StageType64::GetTable1(g()),
                        StageType64::GetTable2(g()), StageType64::GetTable3(g()),
                        StageType64::GetTable4(g()), StageType64::GetTable5(g())}),
            (std::tuple{64u, 0x82337C60u, 0x82337C78u, 0x82337C90u, 0x823411B4u, 0x829228CCu}));
  EXPECT_EQ(StageType64Task1::IsFinishedAddress, 0x825CBDF8u);
  // The depth word stays as the base leaves it (the type writes none of its own).
  uint16_t depth = 0;
  ExpectCreatedOverUsedBlock(g(), 64, kStageSize, StageType64::kVTable,
                             StageType64::DeletingDestructorAddress,
                             [&](GuestAddr) { depth = View().depthMax; });
  // The 7 guards the comparison: if the base constructor left the word alone, 7 would be read back
  // instead of the depth seen after creating type 64.
  View().depthMax = 7;
  Stage::Construct(g(), crt::OperatorNew(g(), kStageSize));
  EXPECT_EQ(View().depthMax, depth);
  WithTask<StageType64Task1>(0);
  ExpectFinishedIn(Task(), {{StageType64Task1::kVTable, 31}});
}

TEST_F(Type64Test, TheTaskIsBuiltOverJunkWithItsViewAndTheFirstFactors) {
  // 80 is the task's block size and 16 its first countdown, the same 16 that the first tick test
  // reads back through N().
  ExpectTasksBuiltOverJunk({{80, StageType64Task1::Construct, 16}});
  View().depthMax = 120;
  // The fighters must be in their slots before Construct runs, because the constructor writes the
  // factor straight into them. Slots 0 and 6 receive it, while slot 3 is there to show a fighter
  // that stays at 0.0.
  const GuestAddr f0 = Put(0), f3 = Put(3), f6 = Put(6);
  const GuestAddr t = Alloc(80);
  StageType64Task1::Construct(g(), t, stage_);
  EXPECT_EQ(
      (std::tuple{int32_t(Window().currentCentre), int32_t(Window().currentHalfWidth),
                  int32_t(View().scrollRight), int32_t(View().heightY), int32_t(View().depthZ)}),
      (std::tuple{kCentre, Fixed16(320), 0x70000000, Fixed16(-160), Fixed16(120)}));
  EXPECT_EQ((std::tuple{Factor(f0), Factor(f3), Factor(f6)}), (std::tuple{0.25f, 0.0f, 0.25f}));
}

TEST_F(Type64Test, TheFirstTickRunsStep0AndTheTaskStaysForEver) {
  S().stageFader.idle = 0;  // the opening fade still runs: step 0 waits
  Tick();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ((std::tuple{g().u32(Task()), int(State().stageEvent), Phase()}),
            (std::tuple{StageType64Task1::kVTable, 1, int16_t(0)}));
  EXPECT_EQ(N(), 16);
  // With the fader busy the countdown stood at 16. Once the fader is idle, step 0 counts in that
  // same tick and leaves 15.
  S().stageFader.idle = 1;
  Tick();
  EXPECT_EQ(N(), 15);  // the run came in the same tick
  GoTo(StageType64Task1::kRest);
  Ticks(3);
  EXPECT_NE(Task(), 0u);
  EXPECT_EQ(Phase(), 0);
}

TEST_F(Type64Test, WithoutMemoryTheCeremonyIsTriedAgainWithNoEventNumberMeanwhile) {
  State().stageEvent = 0;
  // Two failed passes must leave the phase at 0 and the event number unwritten. The third pass,
  // with memory back, creates the task and only then is event 1 recorded.
  heap().FailAll(true);
  Events();
  Events();
  heap().FailAll(false);
  EXPECT_EQ((std::tuple{Phase(), Task(), int(State().stageEvent)}),
            (std::tuple{int16_t(0), 0u, 0}));
  Events();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ((std::tuple{g().u32(Task()), Phase(), int(State().stageEvent)}),
            (std::tuple{StageType64Task1::kVTable, int16_t(0), 1}));
}

// --- The slot command interpreter ----------------------------------------------------------------

TEST_F(Type64Test, EmptySlotsWordsOutsideTheTableAndTheOneShots) {
  EXPECT_EQ(Run(4, 4), -1);
  const GuestAddr f = Put(4);
  // The table covers commands 2 to 26, so words on either side of it come back unchanged and cause
  // no calls. The B of 3 has no effect.
  for (int32_t a : {0, 1, 27, -1}) EXPECT_EQ(Run(4, a, 3), a);
  EXPECT_TRUE(SlotOrder().empty());
  // Action 9 is a fighter busy with something else. Command 4 must still finish with 1 and start
  // no action of its own.
  actions_[f] = 9;
  EXPECT_EQ(Run(4, 4), 1);  // ends at once, whatever the action
  EXPECT_EQ(Run(4, 26), 1);
  EXPECT_TRUE(ActionsStarted().empty());
}

TEST_F(Type64Test, Command6PlacesBySlotZBeforeXAndLeaves8ForTheShowers) {
  struct Case {
    uint32_t slot;
    int32_t x, z, after;
    int facing;
  };
  // Fighters right of the centre at 496 end up facing 1, those left of it 0. Slot 2, for example,
  // goes to 496 + 96 = 592. Slot 6 has no place of its own and keeps the 3 and 4 it started with.
  for (const Case& c :
       {Case{0, kCentre - Fixed16(160), 0, 1, 0}, Case{1, kCentre - Fixed16(96), 0, 1, 0},
        Case{2, kCentre + Fixed16(96), 0, 8, 1}, Case{3, kCentre - Fixed16(128), Fixed16(96), 8, 0},
        Case{4, kCentre + Fixed16(128), Fixed16(96), 8, 1},
        Case{5, kCentre + Fixed16(64), Fixed16(192), 8, 1}, Case{6, Fixed16(3), Fixed16(4), 1, 0},
        Case{7, kCentre - Fixed16(288), 0, 1, 0}}) {
    const GuestAddr f = At(c.slot, Fixed16(3), Fixed16(4));
    // Cleared for each case so that ActionsStarted lists this fighter's actions alone. Slots 0 and
    // 7 go on from action 1 to the idle action 16.
    slot_calls_.clear();
    EXPECT_EQ(Run(c.slot, 6), c.after) << c.slot;
    EXPECT_EQ((std::tuple{X(f), Z(f), int(O(f).body.facing)}), (std::tuple{c.x, c.z, c.facing}))
        << c.slot;
    const bool idle = c.slot == 0 || c.slot == 7;
    EXPECT_EQ(ActionsStarted(), idle ? (std::vector<uint32_t>{1, 16}) : std::vector<uint32_t>{1});
    if (c.slot == 7) {
      EXPECT_EQ(O(f).small.boxLists, 68);
    }
  }
  // Role 3 moves slot 6's fighter too, and only when there is one.
  PlaceInSlot(6, 0);
  At(2, 0);
  EXPECT_EQ(Run(2, 6, 0, 3), 8);
  // The fighter in slot 6 is sent to the same point as the one in slot 2, x 592 and z 0, and not
  // to a place chosen by its own slot number.
  const GuestAddr six = At(6, Fixed16(1), Fixed16(2));
  EXPECT_EQ(Run(2, 6, 0, 3), 8);
  EXPECT_EQ((std::tuple{X(six), Z(six)}), (std::tuple{kCentre + Fixed16(96), 0}));
  EXPECT_EQ(Run(2, 6, 0, 2), 8);
}

TEST_F(Type64Test, Command8FromB128EndsOnThe128thCall) {
  const GuestAddr f = At(2, Fixed16(500));
  NewKindRecord(f);
  Command(2, 8, 128);
  std::vector<int32_t> counts;
  int runs = 0;
  // The limit of 200 only keeps a command that never ends from hanging the test. The count is
  // checked afterwards.
  while (A(2) == 8 && runs < 200) {
    const auto before = Objects();
    Again(2);
    // Call i runs with B = 128 - i, so index 32 is B 96 and index 33 is B 95. The stored number is
    // B / 32 held to at most 3: 128 / 32 would be 4 but gives 3, which means four new bolts.
    counts.push_back(int32_t(MadeOf(before, EffectC49::kVTable).size()) - 1);
    ++runs;
  }
  EXPECT_EQ(runs, 128);
  // 3 for B 96..128, 2 for 64..95, 1 for 32..63, 0 for 1..31 (count + 1 bolts each).
  EXPECT_EQ((std::tuple{counts[0], counts[32], counts[33], counts[64], counts[65], counts[96],
                        counts[97], counts[127]}),
            (std::tuple{3, 3, 2, 2, 1, 1, 0, 0}));
}

TEST_F(Type64Test, Commands9To12TheRampsEndTheGrowthAndTheGaugeInEighths) {
  const GuestAddr f = At(1, 0);
  const GuestAddr six = At(6, 0);
  // Command 9 takes the sprite page from the spawn value, so a distinct 4 shows the copy. Role 3
  // makes it set slot 6's factor as well.
  O(f).body.spawnValue = 4;
  EXPECT_EQ(Run(1, 9, 0, 3), 1);
  EXPECT_EQ((std::tuple{Factor(f), Factor(six), int(O(f).body.spritePage)}),
            (std::tuple{1.0f, 1.0f, 4}));
  // Command 10: 64 frames to scale 256, then B = 8 and command 11, which leaves the gauge.
  const GuestAddr giant = At(8, Fixed16(900));
  O(giant).actor.gaugeA = 100;
  O(giant).actor.gaugeAMax = 100;
  Command(8, 10, 0);
  int runs = 0;
  while (A(8) == 10 && runs < 100) {
    Again(8);
    ++runs;
  }
  EXPECT_EQ((std::tuple{runs, A(8), B(8), int32_t(O(giant).body.scaleFactorX), X(giant)}),
            (std::tuple{64, 11, 8, 256, kCentre}));
  // B is 8 here, and 8 x (100 / 8) in whole numbers would be 96. The gauge must stay at 100, so a
  // B of 8 leaves it alone.
  EXPECT_EQ(Again(8), 11);
  EXPECT_EQ(O(giant).actor.gaugeA, 100);
  // The division comes first and drops the remainder: 100 / 8 is 12, and 6 x 12 is 72, where
  // multiplying first would give 75.
  Block().parameters[8] = 6;
  EXPECT_EQ(Again(8), 11);
  EXPECT_EQ(O(giant).actor.gaugeA, 72);  // 6 x (100 / 8)
  Block().parameters[8] = 0;
  EXPECT_EQ(Again(8), 12);
  // A gauge other than zero is put back first, so the 0 below can only come from command 12
  // itself.
  O(giant).actor.gaugeA = 9;
  EXPECT_EQ(Again(8), 12);
  EXPECT_EQ(O(giant).actor.gaugeA, 0);
}

TEST_F(Type64Test, TheApproachesToTheSlot8Fighter) {
  const GuestAddr giant = At(8, Fixed16(600), Fixed16(30));
  // 15: right at 1.0 in action 22 until within 64.0.
  const GuestAddr zero = At(0, Fixed16(600 - 65));
  // The fighter stands 65.0 short of the one in slot 8, just outside the limit, so it keeps
  // walking. At exactly 64.0 the command is done, which makes the limit inclusive.
  EXPECT_EQ(Run(0, 15), 15);
  EXPECT_EQ((std::tuple{ActionsStarted().back(), int32_t(O(zero).body.velocity[0]),
                        g().u32(Fighter::InputWordAddress(g(), zero))}),
            (std::tuple{22u, 0x10000, uint32_t(Fighter::kInputRight)}));
  O(zero).body.position[0] = Fixed16(600 - 64);
  EXPECT_EQ(Again(0), 16);
  EXPECT_EQ(O(zero).small.boxLists, 68);
  // 14: the point 80.0 beside it on the fighter's side, then command 2 with B the centre.
  const GuestAddr one = At(1, Fixed16(700));
  moving_ = true;
  EXPECT_EQ(Run(1, 14), 14);
  // Arrival turns command 14 into 2. The target was 600 + 80 = 680 because the fighter stood to
  // the right at 700. From x 10 it is 600 - 80 = 520.
  moving_ = false;
  EXPECT_EQ(Again(1), 2);
  const auto calls = CallsOf(stage_fighter::kSlotMoveTo);
  EXPECT_EQ((std::tuple{int32_t(calls.back().r4), int32_t(calls.back().r5), B(1)}),
            (std::tuple{Fixed16(680), Fixed16(30), kCentre}));
  O(one).body.position[0] = Fixed16(10);
  Run(1, 14);
  EXPECT_EQ(int32_t(CallsOf(stage_fighter::kSlotMoveTo).back().r4), Fixed16(520));
  // Without the slot-8 fighter 14 and 15 wait; 25 without slot 7 does nothing.
  PlaceInSlot(8, 0);
  (void)giant;
  // The number of walks so far is kept, so that waiting can be told from starting another walk:
  // both would answer with the same command.
  const size_t walks = CallsOf(stage_fighter::kSlotMoveTo).size();
  EXPECT_EQ(Run(1, 14), 14);
  EXPECT_EQ(Run(0, 15), 15);
  EXPECT_EQ(Run(1, 25), 25);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotMoveTo).size(), walks);
  EXPECT_TRUE(CallsOf(stage_fighter::kSlotWalkToX).empty());
}

TEST_F(Type64Test, ThePressesHoldUntilTheFighterLeavesItsIdleAction) {
  const GuestAddr f = At(3, 0);
  struct Case {
    int32_t command;
    uint8_t facing;
    uint32_t input;
  };
  for (const Case& c : {Case{19, 0, 2}, Case{20, 0, 8}, Case{22, 1, 4}, Case{21, 0, 0}}) {
    // Cleared per case, otherwise a direction left by the previous command could pass for this
    // one's.
    g().set_u32(Fighter::InputWordAddress(g(), f), 0);
    O(f).body.facing = c.facing;
    actions_[f] = 16;
    EXPECT_EQ(Run(3, c.command), c.command);
    EXPECT_EQ((std::tuple{g().u32(Fighter::InputWordAddress(g(), f)),
                          g().u32(Fighter::InputWord2Address(g(), f))}),
              (std::tuple{c.input, 0x200u}))
        << c.command;
    // Any action other than the idle 16 means the press was taken, and the command ends with 1.
    actions_[f] = 40;
    EXPECT_EQ(Again(3), 1);
  }
  // 23, then 24: pressing from the first idle frame on; it stays while the fighter stays idle.
  actions_[f] = 40;
  EXPECT_EQ(Run(3, 23, 5), 24);
  EXPECT_EQ(int32_t(CallsOf(Fighter::kSlotDepthMove).back().r4), kCentre - Fixed16(72));
  // Action 40 is not idle either, yet the command stays, because B is still 0: no idle frame has
  // been seen. The first idle frame sets B to 1, and only then does leaving idle end it.
  EXPECT_EQ(Again(3), 24);
  EXPECT_EQ(B(3), 0);
  actions_[f] = 16;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Again(3), 24);
  EXPECT_EQ(B(3), 1);
  actions_[f] = 40;
  EXPECT_EQ(Again(3), 1);
}

// --- The script ----------------------------------------------------------------------------------

TEST_F(Type64Test, TheOpeningRampsFromW127AndThenFromW63) {
  const GuestAddr f0 = At(0, 0), f1 = At(1, 0), six = At(6, 0), f2 = At(2, 0);
  O(f1).body.kind = 3;
  // A step on which one rounding and two differ for many W: the ramp rounds once.
  constexpr float kOddStep = 0.0071f;
  image().F32(addr::kFloat82014150, kOddStep);
  // The product and the difference are worked out in double, so the cast to float is the one
  // rounding. The two-step float form rounds the product as well, and the count below proves that
  // this step can tell them apart.
  auto fused = [&](int w) { return float(1.0 - double(w) * double(kOddStep)); };
  int differ = 0;
  for (int w = 1; w < 128; ++w) differ += fused(w) != 1.0f - float(w) * kOddStep ? 1 : 0;
  ASSERT_GT(differ, 0);
  WithTask<StageType64Task1>(2);
  Block().tickCountdown = 320;
  Window().targetHalfWidth = Fixed16(320);
  std::vector<float> factors;
  while (Requested() == 2) {
    StepOnly<StageType64Task1>();
    factors.push_back(Factor(f0));
  }
  ASSERT_EQ(factors.size(), 320u);
  // The constructor's 0.0 (here 0.25) stands until W is 127, one rounding each.
  EXPECT_EQ(factors[192], 0.25f);
  // Entry i belongs to countdown W = 320 - i. Entry 193 is therefore W 127, the first frame of the
  // ramp, and entry 319 is W 1.
  for (int i = 193; i < 320; ++i) EXPECT_EQ(factors[size_t(i)], fused(320 - i)) << i;
  EXPECT_EQ((std::tuple{Factor(six), int32_t(Window().targetHalfWidth), As({1, 0})}),
            (std::tuple{fused(1), 0, std::vector<int32_t>{9, 9}}));
  GoTo(4);
  Block().tickCountdown = 128;
  O(f2).body.kind = 2;
  // Step 2 ramps slot 6 along with the others, step 4 must not. The 0.5 has to survive all 128
  // frames.
  F(six).vector1776.a = 0.5f;
  int n = 0;
  while (Requested() == 4) {
    StepOnly<StageType64Task1>();
    // Frame n runs with W = 129 - n, so frame 65 is W 64, the last before the ramp, and frame 66
    // is W 63.
    if (++n == 65) {
      EXPECT_EQ(Factor(f2), 0.25f);
    }
    if (n == 66) {
      EXPECT_EQ(Factor(f2), 1.0f - 63 * kLaterStep);
    }
  }
  EXPECT_EQ((std::tuple{n, Factor(six), A(2), N()}), (std::tuple{128, 0.5f, 9, 4}));
}

TEST_F(Type64Test, Step16GoesOnAtOnceWhenIdleAndAfter384FramesWhenNot) {
  WithTask<StageType64Task1>(16);
  Block().tickCountdown = 384;
  StepOnly<StageType64Task1>();
  EXPECT_EQ((std::tuple{Requested(), N()}), (std::tuple{int16_t(17), 384}));
  // The countdown is not set again here: the 384 checked just above serves as the timeout for the
  // busy case.
  GoTo(16);
  TakeMessages();
  Busy();
  EXPECT_EQ(StepsIn<StageType64Task1>(16), 384);
}

TEST_F(Type64Test, TheWholeCeremonyToTheStageResult) {
  HearSoundEffects();
  HearMusicLevels(kStep);
  image().F32(addr::kStageFadeLevelPerPass, 1.0f / 256);
  for (uint32_t slot : {0u, 1u, 2u, 3u, 4u, 5u}) Put(slot, slot == 1 ? 0 : -1);
  WithTask<StageType64Task1>(0);
  Block().tickCountdown = 16;
  std::vector<uint32_t> messages;
  std::vector<int32_t> gauges;
  int frames = 0;
  while (Requested() < StageType64Task1::kRest && frames < 5000) {
    // The interpreter's answers each step waits for; the fade is over when step 29 asks.
    auto& r = Task1().results;
    // These words stand in for the interpreter, which does not run in this test. They are refilled
    // before each step, and steps 13 and 15 need answers other than 1: 11 for growth finished, 16
    // for the walk up finished.
    for (auto& w : r) w = 1;
    if (Requested() == 13) r[StageType64Task1::kSlot8] = 11;
    if (Requested() == 15) r[0] = 16;
    if (Requested() == 29) S().stageFader.idle = 1;
    StepOnly<StageType64Task1>();
    for (uint32_t id : TakeMessages()) messages.push_back(id);
    // Only changes of slot 8's B are kept. The gauge goes from 6 down to 2 one at a time and then
    // straight to 0, with no 1 between.
    if (gauges.empty() || gauges.back() != B(8)) gauges.push_back(B(8));
    ++frames;
  }
  EXPECT_EQ(messages, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(gauges, (std::vector<int32_t>{0, 6, 5, 4, 3, 2, 0}));
  EXPECT_EQ((std::tuple{int(State().scriptByte945), int(S().exitFadeAlternate), Kinds()}),
            (std::tuple{-2, 1, std::vector<uint32_t>{55, 10}}));
  // One level is heard for each frame of the 180 frame countdown that step 27 sets. The first is W
  // times the fade per pass, 180 x 1/256.
  EXPECT_EQ(music_levels_.size(), 180u);
  EXPECT_EQ(music_levels_.front(), 180.0f / 256);
  // The showers' start (step 1) and the closing (step 27).
  std::vector<int32_t> sounds = PlayedIds();
  EXPECT_EQ(sounds, (std::vector<int32_t>{1186, 624}));
  // Resting: nothing more happens.
  StepOnly<StageType64Task1>();
  EXPECT_EQ(Requested(), StageType64Task1::kRest);
}

TEST_F(Type64Test, Step26LeavesStep27TenFramesOfCountdownBeforeTheFade) {
  WithTask<StageType64Task1>(26);
  for (auto& w : Task1().results) w = 1;
  StepOnly<StageType64Task1>();
  EXPECT_EQ((std::tuple{Requested(), N()}), (std::tuple{int16_t(27), 10}));
  // The 10 left by step 26 is used up entirely by step 27, which asks for step 28 on its tenth
  // call.
  EXPECT_EQ(StepsIn<StageType64Task1>(27), 10);
  EXPECT_EQ(Requested(), 28);
}

TEST_F(Type64Test, Step27WithSlot8EmptyStillStartsTheFade) {
  WithTask<StageType64Task1>(27);
  // A countdown of 1 runs out on this single step. Nobody is placed in slot 8, and the fade must
  // still start: the fader turns busy and 180 frames are set.
  Block().tickCountdown = 1;
  Task1().results[StageType64Task1::kSlot7] = 1;
  StepOnly<StageType64Task1>();
  EXPECT_EQ((std::tuple{Requested(), N(), int(S().stageFader.idle), int(S().exitFadeAlternate)}),
            (std::tuple{int16_t(28), 180, 0, 1}));
}

}  // namespace
}  // namespace qf::test
