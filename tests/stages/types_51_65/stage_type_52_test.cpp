// Stage type 52: its event's frame (the task made, run in the same tick, the hold, a heap that
// fails), the script's steps, and the slot command interpreter's commands.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "core/image_constants.h"
#include "core/packs/text_lookup.h"
#include "core/records/game_state.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/stage_banner.h"
#include "stages/types_51_65/stage_type_52.h"
#include "tests/stages/support/stage_type_fixture.h"
#include "world/fighters/fighter_factory.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

// Drives one scripted event and a slot command interpreter through a stage built in guest memory.
// Whole ticks go through the stage's own table, so they cover making the task, running it, holding
// it and freeing it. The script tests instead put the task in a chosen step and call the step
// function directly. Both sides meet in the command block: a step leaves a command word and a
// parameter for a slot, and the interpreter answers with the word that replaces it. A test must
// therefore set the block, the window and the fighters before it makes the call.
constexpr int32_t kCentre = Fixed16(780);
// An image word for the task's finished test that no routine answers before the tables are bound.
constexpr GuestAddr kTask1FinishedWord = 0x825BE0F8;

// Keeps the fighters' action numbers and the list of constructed fighters on the host side, so a
// test can change what a fighter reports between two calls without running any fighter code.
class Type52Test : public StageTypeTest {
 protected:
  Type52Test() {
    MakeStage(kStageType52Table,
              {{Stage::kSlotDeletingDestructor, StageType52::DeletingDestructorAddress},
               {GamePlayScene::kSlotGetStageType, StageType52::GetStageTypeAddress},
               {GamePlayScene::kSlotEarlyUpdate, StageType52::AdvanceEventsAddress},
               {Stage::kSlotSetSlotValue, StageType52::RunSlotCommandsAddress}},
              {{kStageType52Task1Table,
                {{StageTask::kSlotRun, StageType52Task1::RunAddress},
                 {StageTask::kSlotIsFinished, kTask1FinishedWord}}}},
              sizeof(StageType52));
    // Principals 0 to 4 sit in slots 1 to 5, which leaves slot 0 and slot 7 free for the two
    // fighters the script names directly.
    for (int32_t k = 0; k < 5; ++k) S().principalSlots[k] = k + 1;
    image().F32(addr::kCoordHigh, 1.0f);
    image().F32(addr::kCoordLow, 0.25f);  // the factor the kind-52 fighter starts with
    // r3 holds the object's address on entry and is left alone, so the caller also gets it back as
    // the constructor's result.
    Fake(kFighterKindClasses[StageType52::kComingKind].constructor, [this](Guest t) {
      t.set_u32(t.ctx.r3.u32, vtable_);
      spawned_.push_back(t.ctx.r3.u32);
    });
    // A fighter without an entry in actions_ reads as idle, so a test must add one to make a
    // command wait.
    AnswerWith(Fighter::kSlotActionNumber, [this](GuestAddr f) {
      const auto it = actions_.find(f);
      return uint32_t(it == actions_.end() ? stage_fighter::kIdleAction : it->second);
    });
  }

  GuestAddr Task() { return S().eventTask; }
  // Valid only while Task() is not 0, since the address is turned straight into a reference.
  StageType52Task1& T() { return g().ref<StageType52Task1>(Task()); }
  // A task of our own in step `step`, with the wait counter at `n`.
  void InStep(int16_t step, int32_t n) {
    // An existing task is reused, so a test with several cases carries its state from one case to
    // the next.
    if (!Task()) {
      const GuestAddr t = crt::OperatorNew(g(), sizeof(StageType52Task1));
      S().eventTask = StageType52Task1::Construct(g(), t, stage_);
    }
    // Current and pending agree and both marks are cleared, so no change of step is outstanding
    // when the next call comes.
    T().task.step.current = step;
    T().task.step.pending = step;
    T().task.step.first = 0;
    T().task.step.changed = 0;
    Block().tickCountdown = n;
  }
  // Bypasses the task's run and the stage's phase code, so neither the hold nor the refresh of the
  // watched results takes part.
  void Step() { StageType52Task1::Step(g(), Task()); }
  // A step asks for its successor through pending, and the next call of Step takes it up; reading
  // current would show the change one call late.
  int16_t Requested() { return T().task.step.pending; }
  GuestAddr At(uint32_t slot, int32_t x, int32_t z = 0) {
    const GuestAddr f = Put(slot);
    O(f).body.position[0] = x;
    O(f).body.position[2] = z;
    return f;
  }
  float Factor(GuestAddr f) { return F(f).vector1776.a; }
  // Needs Command first: the interpreter reads the slot's word and parameter from the block. An
  // answer equal to the command means it is still going on, and 1 means it has finished.
  int32_t Run(uint32_t slot, uint32_t role = 255) {
    return StageType52::RunSlotCommands(g(), stage_, int32_t(slot), role);
  }
  void Command(uint32_t slot, int32_t a, int32_t b = 0) {
    Block().commands[slot] = a;
    Block().parameters[slot] = b;
  }

  std::vector<GuestAddr> spawned_;
  std::map<GuestAddr, int32_t> actions_;
};

TEST_F(Type52Test, TheFirstTickMakesTheTaskWithItsViewAndRunsItInTheSameTick) {
  View().depthMax = 300;
  // A block of the task's size is filled with 0xA5 and given back, so the task is built on dirty
  // memory and a field its constructor forgot would show.
  const GuestAddr junk = crt::OperatorNew(g(), sizeof(StageType52Task1));
  std::memset(g().host(junk), 0xA5, sizeof(StageType52Task1));
  crt::OperatorDelete(g(), junk);
  Tick();
  // The checks below mean something only if the heap handed out that same dirty block, hence an
  // assert.
  ASSERT_EQ(Task(), junk);
  EXPECT_EQ(g().u32(Task()), kStageType52Task1Table);
  EXPECT_EQ(State().stageEvent, 1);
  EXPECT_EQ(T().task.runs, 1);                     // run once already
  for (int32_t r : T().results) EXPECT_EQ(r, -1);  // no fighters: -1 for every watched slot
  EXPECT_EQ(Window().currentCentre, kCentre);
  EXPECT_EQ(Window().currentHalfWidth, Fixed16(320));
  EXPECT_EQ(View().scrollLeft, 0);
  EXPECT_EQ(View().scrollRight, 0x70000000);
  EXPECT_EQ(View().heightY, Fixed16(-160));
  EXPECT_EQ(View().depthZ, Fixed16(300));
  EXPECT_EQ(Block().tickCountdown, 15);  // 16, and step 0's first count
}

TEST_F(Type52Test, WithoutMemoryTheClosingEventIsTriedAgainNextTickWithNoEventNumber) {
  heap().FailAll(true);
  // The event number is written only once the task exists, so after two failed ticks both the
  // number and the phase are still 0 and the third tick can start the event normally.
  Ticks(2);
  EXPECT_EQ(Task(), 0u);
  EXPECT_EQ(State().stageEvent, 0);
  EXPECT_EQ(Phase(), 0);
  heap().FailAll(false);
  Tick();
  EXPECT_NE(Task(), 0u);
  EXPECT_EQ(State().stageEvent, 1);
}

TEST_F(Type52Test, TheHoldKeepsTheTaskUnrunAndTheFinishedTaskLeadsToTheIdlePhase) {
  Tick();
  const int32_t runs = T().task.runs;
  S().gameOverFlag = 1;
  // With the flag set the task is neither run nor freed, and the phase stays where it was.
  Ticks(3);
  EXPECT_EQ(T().task.runs, runs);
  EXPECT_EQ(Phase(), 0);
  S().gameOverFlag = 0;
  // At step 10 the task reads finished (its table's slot 1) and is freed.
  T().task.step.pending = StageType52Task1::kFinished;
  // This tick takes up the finished step and frees the task, but the phase moves on only in the
  // next tick, when the stage finds the task gone.
  Tick();
  EXPECT_EQ(Task(), 0u);
  Tick();
  EXPECT_EQ(Phase(), 1);
  // The phase table has a row for phase 0 alone, so phase 1 makes no new task.
  Ticks(2);
  EXPECT_EQ(Task(), 0u);
}

TEST_F(Type52Test, Step0WaitsForTheFadeAndSixteenTicksThenBringsKind52AndTheEntries) {
  S().stageFader.idle = 0;
  // The first tick makes the task and loads 16; while the fader is busy no tick counts it down.
  Ticks(5);
  EXPECT_EQ(Block().tickCountdown, 16);
  S().stageFader.idle = 1;
  // Fifteen counts take 16 down to 1, one short of the spawn; the tick after them reaches 0.
  Ticks(15);
  EXPECT_TRUE(spawned_.empty());
  Tick();
  ASSERT_EQ(spawned_.size(), 1u);
  const GuestAddr f = SlotFighter(g(), 7);
  ASSERT_EQ(f, spawned_[0]);
  EXPECT_EQ(Factor(f), 0.25f);
  EXPECT_EQ(T().task.step.pending, 1);
  for (uint32_t slot : {0u, 1u, 2u, 7u}) EXPECT_EQ(A(slot), 5) << slot;
}

TEST_F(Type52Test, Step1ClosesTheWindowAsSlot0sFighterNearsTheCentre) {
  // Set after InStep, because making the task may apply the event's view and would overwrite an
  // earlier value.
  InStep(1, 0);
  Window().targetHalfWidth = Fixed16(320);
  const GuestAddr f = At(0, kCentre - Fixed16(400));
  Step();
  EXPECT_EQ(Window().targetHalfWidth, Fixed16(320));  // 400.0 away: not yet
  O(f).body.position[0] = kCentre - Fixed16(200);
  Step();
  // At 200.0 from the centre, inside the old 320.0, the half-width follows the distance; at 100.0
  // it shuts to 0 and the step ends.
  EXPECT_EQ(Window().targetHalfWidth, Fixed16(200));
  EXPECT_EQ(Requested(), 1);
  O(f).body.position[0] = kCentre - Fixed16(100);
  Step();
  EXPECT_EQ(Window().targetHalfWidth, 0);
  EXPECT_EQ(Requested(), 2);
  for (uint32_t slot : {0u, 1u, 2u}) EXPECT_EQ(A(slot), 4) << slot;
  // 256 is the parameter that command 6 counts down on slot 7 during the next step.
  EXPECT_EQ(B(7), 256);
  EXPECT_EQ(Block().tickCountdown, 64);
}

TEST_F(Type52Test, Step1WaitsWhileSlot0IsEmpty) {
  InStep(1, 0);
  Window().targetHalfWidth = Fixed16(320);
  for (int i = 0; i < 3; ++i) Step();
  EXPECT_EQ(Requested(), 1);
  EXPECT_EQ(Window().targetHalfWidth, Fixed16(320));
}

TEST_F(Type52Test, Step2KeepsCommand6OnSlot7EveryTick) {
  InStep(2, 3);
  for (int i = 0; i < 2; ++i) {
    // The word is overwritten with 1, as a finished command would leave it, to show that the step
    // writes 6 again on each call instead of only on entry.
    Block().commands[7] = 1;
    Step();
    EXPECT_EQ(A(7), 6);
  }
  // The counter started at 3, so this third call reaches 0 and hands over to step 3.
  Step();
  EXPECT_EQ(Requested(), 3);
  EXPECT_EQ(A(1), 3);
  EXPECT_EQ(A(2), 3);
  EXPECT_EQ(Block().tickCountdown, 256);
  EXPECT_EQ(B(7), 256);
}

TEST_F(Type52Test, Step3RampsTheFactorFusedFrom127To1ThenBackToFull) {
  // One third has no exact binary form, so a ramp rounded once and a ramp rounded twice give
  // different floats for some n.
  const float c = 1.0f, k = 1.0f / 3.0f;
  image().F32(addr::kFloat82014150, k);
  InStep(3, 130);
  const GuestAddr f = Put(7);
  F(f).vector1776.a = 9.0f;
  std::vector<float> seen;
  // The call that finds 130 in the counter comes first and the one that finds 1 comes last, 130 in
  // all; the first three find 130, 129 and 128 and leave the 9.0 alone.
  while (Requested() == 3) {
    Step();
    seen.push_back(Factor(f));
  }
  // Untouched while the counter is at 128 or above, then C - n x K in one rounding, n 127 .. 1.
  std::vector<float> want = {9.0f, 9.0f, 9.0f};
  bool differs = false;
  for (int n = 127; n >= 1; --n) {
    // n has 7 bits and K has 24, so the product and the difference are exact in double and the
    // cast is the single rounding. For n = 127 the factor is about -41.33, for n = 2 about 0.33.
    const float fused = float(double(c) - double(n) * double(k));
    differs |= fused != c - float(n) * k;
    want.push_back(fused);
  }
  want.back() = c;       // the last tick ends on full
  EXPECT_TRUE(differs);  // the operands tell the fused ramp from the unfused one
  EXPECT_EQ(seen, want);
  EXPECT_EQ(A(7), 7);
  EXPECT_EQ(Block().tickCountdown, 128);
}

TEST_F(Type52Test, Step3WithSlot7EmptyStillCountsDown) {
  // The countdown belongs to the step and not to the fighter, so an empty slot must not stall the
  // script.
  InStep(3, 2);
  Step();
  Step();
  EXPECT_EQ(Requested(), 4);
  EXPECT_EQ(A(7), 7);
}

TEST_F(Type52Test, TheClosingStepsPickTheMessageByTheNextStageAndEndWithResult254) {
  const struct {
    int8_t next;
    std::vector<uint32_t> messages;
  } cases[] = {{59, {2}}, {61, {3}}, {7, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.next));
    // The same task serves all three cases, so the lines below put back the banner, the result
    // byte and the fade flag that the case before left changed.
    InStep(4, 1);
    image().Words(kTextListTableA + 8 * 17, {Alloc(4), 1});  // banner 17 has a choice
    S().banner.kind = 0;
    State().scriptByte945 = 0;
    S().exitFadeAlternate = 0;
    Step();
    // Taking the messages also empties the window, without which step 5 would go on waiting.
    EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{1});
    Step();  // step 5: the window is idle; banner 17
    EXPECT_EQ(S().banner.kind, 17);
    Step();  // step 6 waits for the banner
    EXPECT_EQ(Requested(), 6);
    S().banner.state.current = StageBanner::kIdle;
    // Written just before the call that finds the banner idle, since that call picks the message:
    // 59 gives message 2, 61 gives message 3 and 7 gives none.
    State().nextStageType = uint8_t(c.next);
    Step();
    EXPECT_EQ(Requested(), 7);
    EXPECT_EQ(TakeMessages(), c.messages);
    Step();  // step 7: the window is idle
    EXPECT_EQ(S().exitFadeAlternate, 1);
    S().stageFader.idle = 0;
    // Three calls with the fader busy do not leave step 8.
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(Requested(), 8);
    S().stageFader.idle = 1;
    Step();
    Step();
    EXPECT_EQ(Requested(), StageType52Task1::kFinished);
    // The byte is signed here: -2 is 254 when read unsigned.
    EXPECT_EQ(State().scriptByte945, -2);
    EXPECT_EQ(A(1), 8);
    EXPECT_EQ(A(2), 8);
  }
}

// --- The slot command interpreter ----------------------------------------------------------------

TEST_F(Type52Test, EmptySlotsAndWordsOutsideTheTableAnswerAsTheyStand) {
  EXPECT_EQ(Run(3), -1);
  EXPECT_EQ(Run(24), -1);
  Put(3);
  // The table covers commands 2 to 9, so these four lie just below it, just above it and on the
  // negative side; the word comes back unchanged and no fighter routine is called.
  for (int32_t a : {0, 1, 10, -5}) {
    Command(3, a);
    EXPECT_EQ(Run(3), a);
    EXPECT_EQ(A(3), a);
  }
  EXPECT_TRUE(SlotOrder().empty());
}

TEST_F(Type52Test, Command2TurnsTowardBOnceIdle) {
  const GuestAddr f = Put(4);
  // Any action other than idle holds the command back: it answers 2 and must not start the walk
  // yet.
  actions_[f] = 30;
  Command(4, 2, Fixed16(640));
  EXPECT_EQ(Run(4), 2);
  EXPECT_TRUE(CallsOf(stage_fighter::kSlotWalkToX).empty());
  actions_[f] = stage_fighter::kIdleAction;
  EXPECT_EQ(Run(4), 1);
  ASSERT_EQ(CallsOf(stage_fighter::kSlotWalkToX).size(), 1u);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotWalkToX)[0].r4, uint32_t(Fixed16(640)));
}

TEST_F(Type52Test, Command3StartsAction3OnlyFromAction1) {
  const GuestAddr f = Put(1);
  actions_[f] = 5;
  Command(1, 3);
  EXPECT_EQ(Run(1), 1);
  EXPECT_TRUE(ActionsStarted().empty());
  actions_[f] = 1;
  // A nonzero value is planted so that the clearing done when action 3 starts can be seen.
  O(f).actor.bytes249[0] = 9;
  Command(1, 3);
  EXPECT_EQ(Run(1), 1);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{3});
  EXPECT_EQ(O(f).actor.bytes249[0], 0);
  EXPECT_EQ(O(f).actor.command, 2);
}

TEST_F(Type52Test, Command4StartsIdleForRole0AndStandingForTheOthers) {
  Put(0);
  Put(2);
  Command(0, 4);
  Command(2, 4);
  EXPECT_EQ(Run(0, 0), 1);
  EXPECT_EQ(Run(2, 2), 1);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{16, 1}));
  EXPECT_EQ(A(0), 1);
}

TEST_F(Type52Test, Command5PlacesBySlotAroundTheCentreAndMovesSlot6ForRole3) {
  Window().targetCentre = kCentre;
  const struct {
    uint32_t slot;
    int32_t x, z, after;
  } cases[] = {{0, kCentre - Fixed16(512), 0, 9},
               {1, kCentre - Fixed16(448), 0, 9},
               {2, kCentre - Fixed16(448), Fixed16(96), 9},
               {7, kCentre + Fixed16(96), 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    // Both coordinates start at 5.0, so a place whose z is 0 shows that z is written too. With the
    // centre at 780.0, slot 0 goes to 268.0, slots 1 and 2 to 332.0 and slot 7 to 876.0.
    const GuestAddr f = At(c.slot, Fixed16(5), Fixed16(5));
    Command(c.slot, 5);
    EXPECT_EQ(Run(c.slot), c.after);
    EXPECT_EQ(O(f).body.position[0], c.x);
    EXPECT_EQ(O(f).body.position[2], c.z);
  }
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{1});  // slot 7's stand
  EXPECT_EQ(O(SlotFighter(g(), 7)).body.facing, 1);
  // A slot without a place stays where it is and finishes; role 3 moves slot 6's fighter along.
  const GuestAddr lone = At(4, Fixed16(50), Fixed16(60));
  Command(4, 5);
  EXPECT_EQ(Run(4, 3), 1);  // slot 6 empty: only the fighter itself is seen to
  const GuestAddr six = At(6, 0, 0);
  Command(4, 5);
  EXPECT_EQ(Run(4, 3), 1);
  EXPECT_EQ(O(lone).body.position[0], Fixed16(50));
  EXPECT_EQ(O(six).body.position[0], Fixed16(50));
  EXPECT_EQ(O(six).body.position[2], Fixed16(60));
  // Slot 2 has a place of its own, yet with role 2 the fighter in slot 6 must stay at 50.0.
  Command(2, 5);
  EXPECT_EQ(Run(2, 2), 9);
  EXPECT_EQ(O(six).body.position[0], Fixed16(50));  // only role 3
}

TEST_F(Type52Test, Command6BurstsAtLevel3To96Then2Then1Then0AndFinishesAtZero) {
  ObjectRegistry::Init(g(), 2);
  const GuestAddr f = At(7, Fixed16(400));
  NewKindRecord(f);
  View().edgeLeft = Fixed16(100);
  View().edgeRight = Fixed16(1000);
  Command(7, 6, 256);
  std::vector<int32_t> levels;
  int calls = 0;
  // The bound of 300 ends the loop even if the command never finishes.
  while (A(7) == 6 && calls < 300) {
    const auto before = Objects();
    Run(7);
    // Each call makes one object more than its level, so one is taken off.
    levels.push_back(int32_t(MadeSince(before).size()) - 1);
    ++calls;
  }
  EXPECT_EQ(calls, 256);
  std::vector<int32_t> want;
  // The level follows the parameter before it is counted down: 161 calls at level 3 (256 to 96),
  // 32 at level 2, 32 at level 1 and 31 at level 0, which is 256 in all.
  for (int32_t b = 256; b >= 1; --b) want.push_back(b >= 96 ? 3 : b >= 64 ? 2 : b >= 32 ? 1 : 0);
  EXPECT_EQ(levels, want);
  EXPECT_EQ(B(7), 0);
}

TEST_F(Type52Test, Command7CopiesTheStanceForSlot6OnlyWithRole3) {
  const GuestAddr f = Put(3), six = Put(6);
  for (GuestAddr x : {f, six}) {
    O(x).body.spritePage = 1;
    // The command copies spawnValue into spritePage, so 44 replacing 1 shows which of the two
    // fighters was touched.
    O(x).body.spawnValue = 44;
  }
  Command(3, 7);
  EXPECT_EQ(Run(3, 2), 1);
  EXPECT_EQ(O(f).body.spritePage, 44);
  EXPECT_EQ(O(six).body.spritePage, 1);
  Command(3, 7);
  EXPECT_EQ(Run(3, 3), 1);
  EXPECT_EQ(O(six).body.spritePage, 44);
  PlaceInSlot(6, 0);
  Command(3, 7);
  EXPECT_EQ(Run(3, 3), 1);  // slot 6 empty: passed over
}

TEST_F(Type52Test, Command8FinishesAndCommand9StartsTheWalkOnce) {
  const GuestAddr f = Put(1);
  Command(1, 8);
  EXPECT_EQ(Run(1), 1);
  Command(1, 9);
  EXPECT_EQ(Run(1), 9);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{2});
  // 0x14000 is 1.25 in 16.16 fixed point.
  EXPECT_EQ(O(f).body.velocity[0], 0x14000);
  actions_[f] = 2;
  // The speed is zeroed while the fighter reports action 2; it stays 0 because the command sets it
  // only when it starts the walk.
  O(f).body.velocity[0] = 0;
  EXPECT_EQ(Run(1), 9);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{2});
  EXPECT_EQ(O(f).body.velocity[0], 0);
}

}  // namespace
}  // namespace qf::test
