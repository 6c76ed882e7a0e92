// Stage type 23: the class, phase 0's watch (the players sent off one by one, the view's points,
// the countdown and the opponent's gauge test), phase 1, both scripts, and the slot command
// interpreter.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "rex/ppc/numeric.h"
#include "stages/types_21_33/stage_type_23.h"
#include "tests/stages/support/event_stage_fixture.h"
#include "tests/stages/support/listed_stage_types.h"
#include "tests/stages/support/stage_row_fields.h"

namespace qf::test {
namespace {

// The tests plant fighters, gauges, slot commands and the countdown in a faked stage, make one or
// more calls, then read back the recorded calls and the changed state. Advance runs the stage's
// phases, StepOnly a single event script and Run one slot's command. These layers meet in the slot
// commands, a pair of values per slot read here as A and B, which the scripts write and the
// interpreter carries out. Recorded calls pile up across the cases of a loop, so several tests
// clear them or compare only the new tail. The last test compares the static rows field by field.
constexpr GuestAddr kFinishedWords[2] = {0x825A3F60, 0x825A3F68};
constexpr int32_t kWalkFrames = 100;  // what the stand-in depth move answers

class Type23Test : public EventStageTest {
 protected:
  // The 10 in the last list matches the fighter kind that event 1's test sees spawned in slot 7.
  Type23Test()
      : EventStageTest(StageType23::kVTable,
                       {{Stage::kSlotDeletingDestructor, StageType23::DeletingDestructorAddress},
                        {GamePlayScene::kSlotGetStageType, StageType23::GetStageTypeAddress},
                        {Stage::kSlotRunSteps, StageType23::AdvanceEventsAddress},
                        {Stage::kSlotSetSlotValue, StageType23::RunSlotCommandsAddress}},
                       {{StageType23Task1::kVTable,
                         TaskSlots(StageType23Task1::RunAddress, kFinishedWords[0])},
                        {StageType23Task2::kVTable,
                         TaskSlots(StageType23Task2::RunAddress, kFinishedWords[1])}},
                       {10}) {
    // A constant answer makes the wait stored after a walk exact: the send-off test expects 100 +
    // 64 = 164 in slot 1's B.
    AnswerConst(Fighter::kSlotDepthMove, uint32_t(kWalkFrames));
  }
  // Calls the interpreter directly for one slot, with no task in between. The default role 255 is
  // the one the events' rows give to slot 7; tests of role-dependent commands pass their own.
  int32_t Run(uint32_t slot, uint32_t role = 255) {
    return StageType23::RunSlotCommands(g(), stage_, int32_t(slot), role);
  }
  // The watch keeps one bit per player in the command counter: 1 for slot 1, 2 for slot 2, so 3
  // means both are gone.
  void Sent(int32_t bits) { Block().commandCounter = bits; }
  uint32_t SentBits() { return uint32_t(int32_t(Block().commandCounter)); }
  // The watch with no task: phase 0 entered earlier.
  void Watching() {
    // Any task left by an earlier case has to go first, because the phase does nothing else while
    // its event runs. Being already in the phase, the next Advance does not make event 1 again.
    DropTask();
    InPhase(StageType23::kOpening);
  }
  // A player fighter of `slot` running (action `action`) at x on its ground, facing right.
  GuestAddr Player(uint32_t slot, int32_t x, int32_t action) {
    const GuestAddr f = At(slot, x);
    O(f).actor.slot = uint8_t(slot);
    // The action is kept in the fixture's map by fighter address, so a test can change what a
    // fighter is doing between two calls without touching its record.
    actions_[f] = action;
    return f;
  }
  // Gauge and maximum are signed 16-bit values, and tests pass negative ones on purpose to pin how
  // the quarter is rounded.
  GuestAddr Opponent(int16_t max, int16_t gauge) {
    const GuestAddr f = Put(7);
    O(f).actor.gaugeAMax = max;
    O(f).actor.gaugeA = gauge;
    return f;
  }
  // The depth moves ordered: fighter, x, z.
  using Walk = std::tuple<GuestAddr, int32_t, int32_t>;
  // Keeps the order of the calls and checks that the move's last argument is 0 in each. It reads
  // everything recorded since slot_calls_ was last cleared, so a test with several walks must
  // clear between them.
  std::vector<Walk> Walks() {
    std::vector<Walk> out;
    for (const SlotCall& c : CallsOf(Fighter::kSlotDepthMove)) {
      EXPECT_EQ(c.r6, 0u);
      out.emplace_back(c.fighter, int32_t(c.r4), int32_t(c.r5));
    }
    return out;
  }
};

TEST_F(Type23Test, CreateStageBuildsThePlainClassWithTheDepthAndTheGettersAnswerTheirRecords) {
  // A value other than 150 is planted first, so the check below passes only if creating the stage
  // really writes the depth.
  View().depthMax = 7;
  ExpectCreatedOverUsedBlock(g(), 23, kStageSize, StageType23::kVTable,
                             StageType23::DeletingDestructorAddress,
                             [this](GuestAddr) { EXPECT_EQ(View().depthMax, 150); });
  ExpectListedGetters(g(), image(),
                      {{0x825A2E10, 23, false},
                       {0x825A2E18, 0x823349C8, false},
                       {0x825A2E28, 0x823349D0, false},
                       {0x825A2E38, 0x823349E0, false},
                       {0x825A2E48, 0x823349F8, false},
                       {0x825A2E58, 0x829224F8, false},
                       {0x825A2E68, 0x82922504, false},
                       {0x825A2E78, 0x82334A04, false},
                       {0x825A2E88, 0x82334D50, false}});
}

TEST_F(Type23Test, Phase0MakesEvent1AndWhileItRunsDoesNothingElse) {
  // A gauge of 0 is far below a quarter of 100. If the watch ran beside the event, it would lift
  // the gauge to 25 and leave the phase, so the unchanged 0 proves that it did not run.
  const GuestAddr f7 = Opponent(100, 0);
  Advance();
  ASSERT_NE(Task(), 0u);
  // The window and play range are already set after the first call, so they come with making the
  // task and do not wait for its script.
  EXPECT_EQ((std::tuple{g().u32(Task()), int(State().stageEvent), int32_t(Window().currentCentre),
                        int32_t(View().scrollLeft), int32_t(View().scrollRight)}),
            (std::tuple{StageType23Task1::kVTable, 1, Fixed16(512), Fixed16(128), Fixed16(896)}));
  for (int k = 0; k < 3; ++k) Advance();
  EXPECT_EQ((std::tuple{Phase(), int(int16_t(O(f7).actor.gaugeA)), SentBits()}),
            (std::tuple{StageType23::kOpening, 0, 0u}));
}

TEST_F(Type23Test, APlayerRunningAtTheLineIsWalkedOffAndAnEmptySlotCountsAsSentAtOnce) {
  struct Case {
    int32_t x, action;
    uint8_t facing;
    int32_t y;
    bool sent;
  };
  // Each failing case breaks one condition: x one unit short of 832, action 16 instead of 22 or
  // 23, facing 1, or y off the ground at -1. The line itself counts as reached, and 22 and 23 both
  // count as running.
  for (const Case& c :
       {Case{Fixed16(832), 23, 0, 0, true}, Case{Fixed16(832) - 1, 23, 0, 0, false},
        Case{Fixed16(900), 22, 0, 0, true}, Case{Fixed16(900), 16, 0, 0, false},
        Case{Fixed16(900), 23, 1, 0, false}, Case{Fixed16(900), 23, 0, -1, false}}) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.action << " " << int(c.facing));
    Watching();
    slot_calls_.clear();
    // The previous case left its bits and its view point behind; without these resets a case that
    // should fail could pass on old state.
    Sent(0);
    View().count = 0;
    const GuestAddr f1 = Player(1, c.x, c.action);
    O(f1).body.facing = c.facing;
    O(f1).body.position[1] = c.y;
    O(f1).body.position[2] = Fixed16(40);
    // The three fields start non-zero so that the zeros expected after the send-off can only come
    // from the watch.
    O(f1).actor.secondRange = 1;
    O(f1).actor.command = 5;
    O(f1).small.boxLists = 7;
    Command(1, 0, 3);
    PlaceInSlot(2, 0);  // an empty player slot: sent off at once
    Block().tickCountdown = 50;
    Advance();
    // The empty slot 2 always gives bit 2; slot 1 adds bit 1 only when it is walked off, so the
    // word is 3 or 2.
    EXPECT_EQ(SentBits(), c.sent ? 3u : 2u);
    if (!c.sent) {
      EXPECT_TRUE(Walks().empty());
      // A player who does not qualify keeps the B of 3 planted above, and no walk is ordered.
      EXPECT_EQ(B(1), 3);
      continue;
    }
    // Only x gets a new target; the depth passed on is the fighter's own 40, so the player leaves
    // along the line on which it was running.
    EXPECT_EQ(Walks(), (std::vector<Walk>{{f1, Fixed16(1216), Fixed16(40)}}));
    EXPECT_EQ(B(1), kWalkFrames + 64);
    const ActorRecord& a = O(f1).actor;
    EXPECT_EQ((std::tuple{int(a.command), int(a.secondRange), int(a.areaExempt),
                          int(O(f1).small.boxLists)}),
              (std::tuple{0, 0, 1, 0}));
    // Both gone: the view gets one point and the countdown runs.
    EXPECT_EQ((std::tuple{int(View().count), int32_t(View().x[0]), N()}),
              (std::tuple{1, Fixed16(912), 49}));
  }
}

TEST_F(Type23Test, APlayerSentOffKeepsAViewPointAndLeavesPast1088WhileTheOtherPlays) {
  Watching();
  // Slot 2 holds a standing player so that its bit stays clear; an empty slot would count as sent
  // and start the countdown.
  PlaceInSlot(2, Player(2, 0, 16));
  // One unit short of 1088 keeps the fighter alive for a call; exactly 1088 below finishes it, so
  // the limit is inclusive.
  const GuestAddr f1 = Player(1, Fixed16(1088) - 1, 16);
  Sent(1);
  View().count = 3;
  Advance();
  // Points are appended at the current count: with 3 in the list the new one lands in x[3] and the
  // count becomes 4.
  EXPECT_EQ((std::tuple{int(View().count), int32_t(View().x[3]), int(O(f1).finished)}),
            (std::tuple{4, Fixed16(912), 0}));
  O(f1).body.position[0] = Fixed16(1088);
  Advance();
  EXPECT_EQ((std::tuple{int(View().count), int(O(f1).finished)}), (std::tuple{5, 1}));
  // The list holds 64 points: the 65th is dropped.
  View().count = 64;
  View().h[0] = 77;  // the word after the last x
  Advance();
  // Writing point 65 would land on the word just after the x array, so the untouched 77 shows that
  // the bound is tested before the store and not only when the count is raised.
  EXPECT_EQ((std::tuple{int(View().count), int32_t(View().h[0])}), (std::tuple{64, 77}));
  EXPECT_EQ(logs().Count("point list is full"), 1u);
}

TEST_F(Type23Test, TheOpponentAtAQuarterOfItsGaugeEndsTheWatchAndEvent2StartsInTheSameCall) {
  struct Case {
    int16_t max, gauge;
    bool advances;
    int16_t after;
  };
  // The quarter is cut towards zero: 10 / 4 gives 2, so 3 waits, 2 advances and -5 is lifted to 2.
  // For -10 it gives -2, so -2 advances; rounding down would give -3 and keep it waiting.
  for (const Case& c : {Case{10, 3, false, 3}, Case{10, 2, true, 2}, Case{10, -5, true, 2},
                        Case{-10, -1, false, -1}, Case{-10, -2, true, -2}}) {
    SCOPED_TRACE(testing::Message() << c.max << " " << c.gauge);
    Watching();
    // Both players are present and in an action that is not running, so neither is sent off and
    // the gauge test alone decides the case.
    Player(1, 0, 16);
    Player(2, 0, 16);
    Sent(0);
    const GuestAddr f7 = Opponent(c.max, c.gauge);
    Advance();
    EXPECT_EQ(int(int16_t(O(f7).actor.gaugeA)), int(c.after));
    EXPECT_EQ(Phase(), c.advances ? StageType23::kEnding : StageType23::kOpening);
    if (c.advances) {
      // The task exists after the single Advance above, so a change of phase and the making of the
      // next event must stay within one call.
      ASSERT_NE(Task(), 0u);
      EXPECT_EQ((std::tuple{g().u32(Task()), int(State().stageEvent)}),
                (std::tuple{StageType23Task2::kVTable, 2}));
      Advance();  // phase 1 is final
      EXPECT_EQ(Phase(), StageType23::kEnding);
    }
  }
  // No opponent: the watch goes on.
  Watching();
  // The players of the last case still stand in slots 1 and 2, so only the missing opponent is
  // under test.
  PlaceInSlot(7, 0);
  Advance();
  EXPECT_EQ(Phase(), StageType23::kOpening);
}

TEST_F(Type23Test, BothSentWithTheCountdownAt1SendSlot0OffAndEndTheStageWithoutTheGaugeTest) {
  for (bool slot0 : {true, false}) {
    SCOPED_TRACE(slot0);
    Watching();
    slot_calls_.clear();
    // Cleared for each pass, since the first pass leaves -1 here and would hide a second one that
    // writes nothing.
    State().scriptByte945 = 0;
    PlaceInSlot(1, 0);
    PlaceInSlot(2, 0);
    const GuestAddr f0 = slot0 ? At(0, Fixed16(300), Fixed16(20)) : 0;
    PlaceInSlot(0, f0);
    // With a gauge of 0 the opponent test would lift it to 25; finding 0 afterwards shows that the
    // end of the countdown comes before that test and skips it.
    const GuestAddr f7 = Opponent(100, 0);
    Sent(3);
    Block().tickCountdown = 1;
    Advance();
    // The new phase is only pending at this point; the next Advance takes it up, which is why
    // Phase() is read after that call.
    EXPECT_EQ((std::tuple{int(State().scriptByte945), S().stepLatch.pending.get(),
                          int(int16_t(O(f7).actor.gaugeA))}),
              (std::tuple{-1, StageType23::kSentOff, 0}));
    if (slot0) {
      // Slot 0 keeps its own depth of 20. When the slot is empty the stage ends in the same way,
      // with nobody to walk.
      EXPECT_EQ(Walks(), (std::vector<Walk>{{f0, Fixed16(1088), Fixed16(20)}}));
      EXPECT_EQ(int(O(f0).actor.areaExempt), 1);
    }
    Advance();  // phase 2 does nothing
    EXPECT_EQ(Phase(), StageType23::kSentOff);
  }
}

TEST_F(Type23Test, Event1BringsTheOpponentWithAQuarterFloorAndWalksTheLineIn) {
  // The maximum is planted from within the spawn itself, so it is in place before the script
  // derives the gauge floor from it.
  AnswerWith(Fighter::kSlotSpawned, [this](GuestAddr f) {
    O(f).actor.gaugeAMax = -7;
    return 0u;
  });
  WithTask<StageType23Task1>(0);
  StepOnly<StageType23Task1>();
  const std::vector<Spawn> s = Spawns();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ((std::tuple{s[0].kind, s[0].slot, s[0].x, s[0].z, s[0].level}),
            (std::tuple{10u, 7u, 0, 0, uint8_t(35)}));
  const GuestAddr f7 = s[0].fighter;
  // -7 / 4 cut towards zero is -1; rounding down would give -2.
  EXPECT_EQ((std::tuple{int(O(f7).actor.gaugeFloorOn), int(int16_t(O(f7).actor.gaugeFloor))}),
            (std::tuple{1, -1}));
  EXPECT_EQ(As({0, 1, 2, 7}), (std::vector<int32_t>{4, 4, 4, 4}));
  // State 1 waits for the fader, state 2 for the line (both players absent: -1 waits too).
  S().stageFader.idle = 0;
  StepOnly<StageType23Task1>();
  S().stageFader.idle = 1;
  StepOnly<StageType23Task1>();
  EXPECT_EQ((std::tuple{As({0, 1, 2, 7}), Requested()}),
            (std::tuple{std::vector<int32_t>{5, 5, 5, 4}, int16_t(2)}));
  State().slotEntries[1] = -1;
  State().slotEntries[2] = -1;
  StepOnly<StageType23Task1>();
  EXPECT_EQ(Requested(), 2);
  // Slot 1's entry at 0 is enough to go on while slot 2's is still -1, so a missing second player
  // does not hold the event up.
  State().slotEntries[1] = 0;
  StepOnly<StageType23Task1>();
  EXPECT_EQ((std::tuple{As({0, 1, 2}), Requested()}),
            (std::tuple{std::vector<int32_t>{5, 6, 6}, int16_t(3)}));
  // State 3 waits for the message window; taking the messages empties it, and the next step
  // passes.
  Busy();
  StepOnly<StageType23Task1>();
  EXPECT_EQ(Requested(), 3);
  TakeMessages();
  StepOnly<StageType23Task1>();
  EXPECT_EQ((std::tuple{A(7), Requested()}), (std::tuple{3, int16_t(4)}));
  // State 4 closes the event once the opponent stands idle.
  actions_[f7] = 3;
  StepOnly<StageType23Task1>();
  EXPECT_EQ(Requested(), 4);
  actions_[f7] = stage_fighter::kIdleAction;
  // Both bits are planted to show that the event clears them. The watch that follows needs the
  // bits at 0, or it would take the players as already sent off, and it uses the 64 as its
  // countdown.
  Sent(3);
  const size_t displays = Displays();
  StepOnly<StageType23Task1>();
  EXPECT_EQ((std::tuple{SentBits(), N(), int(State().stageEvent), int(O(f7).actor.secondRange),
                        Displays(), Requested()}),
            (std::tuple{0u, 64, 0, 1, displays + 1, int16_t(5)}));
}

TEST_F(Type23Test, Event2WalksEveryoneInShowsTheLinesAndSendsEveryoneOff) {
  const GuestAddr f7 = Put(7);
  actions_[f7] = 3;
  WithTask<StageType23Task2>(0);
  StepOnly<StageType23Task2>();
  EXPECT_EQ(Requested(), 0);  // the opponent is busy
  actions_[f7] = stage_fighter::kIdleAction;
  StepOnly<StageType23Task2>();
  EXPECT_EQ(As({0, 1, 2, 7}), (std::vector<int32_t>{5, 5, 5, 5}));
  StepOnly<StageType23Task2>();
  EXPECT_EQ(Requested(), 1);  // slot 7's command not done
  // The interpreter does not run in these steps, so the answer that slot 7's command is done is
  // written by hand.
  TaskAs<StageType23Task2>().results[StageType23Task2::kSlot7] = 1;
  StepOnly<StageType23Task2>();
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{8, 9}));
  StepOnly<StageType23Task2>();
  // The B values stagger the exits, because command 7 counts B down and walks off on reaching 0:
  // slot 7 leaves on the first call, slot 1 on the 24th, slot 2 on the 32nd and slot 0 on the
  // 48th. The countdown of 64 outlasts them all.
  EXPECT_EQ((std::tuple{Bs({0, 1, 2, 7}), As({0, 1, 2, 7}), N(), Requested()}),
            (std::tuple{std::vector<int32_t>{48, 24, 32, 1}, std::vector<int32_t>{7, 7, 7, 7}, 64,
                        int16_t(3)}));
  // A countdown already at 0 ends on the next call.
  Block().tickCountdown = 0;
  StepOnly<StageType23Task2>();
  EXPECT_EQ((std::tuple{int(State().scriptByte945), Requested()}), (std::tuple{-1, int16_t(4)}));
  ExpectFinishedIn(Task(), {{StageType23Task1::kVTable, 5}, {StageType23Task2::kVTable, 4}});
}

TEST_F(Type23Test, AnEmptySlotAnswersMinus1AndCommandsOutside2To7AnswerAsTheyStand) {
  ExpectEmptySlotsAndRestValues([this](uint32_t slot) { return Run(slot); });
  // 8 is what command 7 leaves once its walk has begun, so a fighter on its way out must get no
  // further command.
  Command(4, 8, 3);
  EXPECT_EQ(Run(4), 8);
}

TEST_F(Type23Test, Command2TurnsTowardBOnceIdleAndCommand3StartsAction3OnlyFromAction1) {
  const GuestAddr f = Put(1);
  actions_[f] = 3;
  Command(1, 2, Fixed16(700));
  // While the fighter is busy the command answers its own number and stays; the single walk
  // counted below shows that this call ordered none.
  EXPECT_EQ(Run(1), 2);
  actions_[f] = stage_fighter::kIdleAction;
  EXPECT_EQ(Run(1), 1);
  ASSERT_EQ(CallsOf(stage_fighter::kSlotWalkToX).size(), 1u);
  EXPECT_EQ(int32_t(CallsOf(stage_fighter::kSlotWalkToX)[0].r4), Fixed16(700));
  EXPECT_EQ(A(1), 1);
  // Not in action 1: the command is dropped.
  Command(1, 3);
  // The fighter is still idle here, so command 3 is given up at once with answer 1 instead of
  // waiting for action 1.
  EXPECT_EQ((std::tuple{Run(1), A(1)}), (std::tuple{1, 1}));
  EXPECT_TRUE(ActionsStarted().empty());
  actions_[f] = 1;
  // The planted 7 and 9 differ from the 2 and 0 expected, so both fields must be written when the
  // action starts.
  O(f).actor.command = 7;
  O(f).actor.bytes249[0] = 9;
  Command(1, 3);
  EXPECT_EQ(Run(1), 1);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{3}));
  EXPECT_EQ(
      (std::tuple{int(O(f).actor.command), int(O(f).actor.bytes249[0]), int(O(f).small.boxLists)}),
      (std::tuple{2, 0, 255}));
}

TEST_F(Type23Test, Command4HoldsTheLineAndSlot7AndRole3MovesSlot6) {
  Window().targetCentre = Fixed16(1000);
  struct Case {
    uint32_t slot;
    int32_t x, z;
  };
  // With the centre at 1000, the line stands at 1000 - 384 = 616 and slot 7 at 1000 + 96 = 1096.
  // Slot 2 is set apart by its depth of 96. Slot 3 has no place of its own and keeps its start.
  for (const Case& c :
       {Case{0, Fixed16(616), 0}, Case{1, Fixed16(616), 0}, Case{2, Fixed16(616), Fixed16(96)},
        Case{7, Fixed16(1096), 0}, Case{3, Fixed16(5), Fixed16(6)}}) {
    SCOPED_TRACE(c.slot);
    const GuestAddr f = At(c.slot, Fixed16(5), Fixed16(6));
    Command(c.slot, 4);
    // Command 4 answers 4 and stays in the slot, so it holds the fighter until a script writes
    // another command.
    EXPECT_EQ(Run(c.slot), 4);
    EXPECT_EQ((std::tuple{X(f), Z(f), A(c.slot)}), (std::tuple{c.x, c.z, 4}));
  }
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{1}));  // slot 7's arrival
  // Role 3 on slot 3: the fighter of slot 6 takes slot 3's place; slot 3 stays.
  const GuestAddr f6 = At(6, 0, 0);
  Command(3, 4);
  Run(3, 3);
  EXPECT_EQ((std::tuple{X(f6), Z(f6)}), (std::tuple{Fixed16(5), Fixed16(6)}));
  PlaceInSlot(6, 0);
  EXPECT_EQ(Run(3, 3), 4);  // without slot 6 nothing more
}

TEST_F(Type23Test, Command5SetsBAndWaitsOnCommand2WithAWalkOnlyForItsSlots) {
  Window().targetCentre = Fixed16(1000);
  const GuestAddr f2 = Put(2);
  // Slot 2's walk goes to 1000 - 64 = 936 at its usual depth of 96.
  Command(2, 5);
  EXPECT_EQ(Run(2), 2);
  EXPECT_EQ(Walks(), (std::vector<Walk>{{f2, Fixed16(936), Fixed16(96)}}));
  slot_calls_.clear();
  Put(4);
  Command(4, 5);
  EXPECT_EQ(Run(4), 2);
  // A slot without a walk still gets the centre as B and command 2, which turns it towards that x
  // once it is idle.
  EXPECT_EQ((std::tuple{A(4), B(4)}), (std::tuple{2, Fixed16(1000)}));
  EXPECT_TRUE(Walks().empty());
}

TEST_F(Type23Test, Command6PushesTheRolesMessagesOnlyWhenTheWindowIsIdle) {
  Put(7);
  Put(2);
  // The same command shows different messages by role: 1 and 7 for role 255, with 3 between them
  // for role 2.
  Command(7, 6);
  EXPECT_EQ(Run(7, 255), 1);
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{1, 7}));
  Command(2, 6);
  EXPECT_EQ(Run(2, 2), 1);
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{1, 3, 7}));
  Busy();
  Command(2, 6);
  // With the window busy the command still ends with 1, so its messages are lost rather than held
  // back; the 99 below is the one that made the window busy.
  EXPECT_EQ((std::tuple{Run(2, 2), A(2)}), (std::tuple{1, 1}));
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{99}));
}

TEST_F(Type23Test, Command7CountsBDownAndWalksOffWithTheSlotsSounds) {
  HearSoundEffects();
  View().edgeRight = Fixed16(1400);
  struct Case {
    uint32_t slot;
    int32_t b, answer, bAfter;
    std::vector<int32_t> sounds;
  };
  // B is lowered first and then tested: 5 becomes 4 and waits, 1 becomes 0 and leaves. Values
  // already at or below 0 leave at once and still go down by one. Slot 4 leaves without a sound.
  for (const Case& c : {Case{7, 5, 7, 4, {}}, Case{7, 1, 8, 0, {545, 445}},
                        Case{1, 0, 8, -1, {991}}, Case{4, -3, 8, -4, {}}}) {
    SCOPED_TRACE(c.slot);
    slot_calls_.clear();
    // The sound list is not cleared between cases, so only the entries after this size belong to
    // the current one.
    const size_t before = Sounds().size();
    const GuestAddr f = At(c.slot, 0, Fixed16(30));
    Command(c.slot, 7, c.b);
    EXPECT_EQ(Run(c.slot), c.answer);
    EXPECT_EQ((std::tuple{A(c.slot), B(c.slot)}), (std::tuple{c.answer, c.bAfter}));
    const std::vector<int32_t> all = Sounds();
    EXPECT_EQ(std::vector<int32_t>(all.begin() + long(before), all.end()), c.sounds);
    if (c.answer == 8) {
      // The target lies 256 beyond the right edge of the view: 1400 + 256 = 1656.
      EXPECT_EQ(Walks(), (std::vector<Walk>{{f, Fixed16(1656), Fixed16(30)}}));
      EXPECT_EQ(int(O(f).actor.areaExempt), 1);
    } else {
      EXPECT_TRUE(Walks().empty());
    }
  }
}

// --- The rows, whole -----------------------------------------------------------------------------

TEST(Type23Rows, EveryRowWhole) {
  // Both events: slot 0 and the five principals, then slot 7 (role 255) into result word 6.
  const auto watched = WithPrincipals({{-1, 7, 255, 6}});
  // clang-format off
  const EventTaskRow<StageType23Task1> task1[] = {
      {.construct = 0x825A2E98, .run = 0x825A3C40, .table = 0x82334964, .reset = 1, .capture = true, .clear = true,
       .view = StageType23Task1::kRow.view, .countdown = 0, .watched = watched, .step = StageType23Task1::Step, .upkeep = nullptr}};
  // Event 1's window: snapped to 512.0 with no half-width, the play range 128.0 .. 896.0, the
  // height (its -160.0 unused) and the depth left as they stand.
  const EventViewRow view1 = {.centre = 0x02000000, .halfWidth = 0, .snap = true, .scrollLeft = 0x00800000, .scrollRight = 0x03800000,
                              .heightY = Fixed16(-160), .height = false, .depthFromMax = false, .wait = 0};
  const EventTaskRow<StageType23Task2> task2[] = {
      {.construct = 0x825A2F40, .run = 0x825A3D80, .table = 0x82334970, .reset = 1, .capture = true, .clear = true, .view = nullptr,
       .countdown = 0, .watched = watched, .step = StageType23Task2::Step, .upkeep = nullptr}};
  // Event 1's spawner (the watch after it) is a routine of its own; event 2 is final.
  const SpawnerRow spawners[] = {
      {.event = 2, .size = 76, .construct = StageType23Task2::Construct, .wait = WaitForever, .everyCall = nullptr,
       .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x825A3008}};
  // Phase 2 has no entry, in line with the send-off phase that does nothing when advanced.
  const EventPhaseRow phases[] = {{0, StageType23::SpawnEventTask1}, {1, StageType23::SpawnEventTask2}};
  const StageTypeRow stage[] = {
      {.construct = 0x825A2DC8, .deletingDestructor = 0x825A2FA8, .advanceEvents = 0x825A3EC0, .dispatch = 0, .table = 0x823348E8,
       .depthMax = 150, .phases = phases}};
  const DataGetterRow getters[] = {
      {0x825A2E10, GetterAnswer::kConstant, 23},        {0x825A2E18, GetterAnswer::kAddress, 0x823349C8},
      {0x825A2E28, GetterAnswer::kAddress, 0x823349D0}, {0x825A2E38, GetterAnswer::kAddress, 0x823349E0},
      {0x825A2E48, GetterAnswer::kAddress, 0x823349F8}, {0x825A2E58, GetterAnswer::kAddress, 0x829224F8},
      {0x825A2E68, GetterAnswer::kAddress, 0x82922504}, {0x825A2E78, GetterAnswer::kAddress, 0x82334A04},
      {0x825A2E88, GetterAnswer::kAddress, 0x82334D50}};
  // clang-format on
  ExpectStageRowsWhole(StageType23Task1::kRow, task1);
  // The expected row borrows its view pointer from the row under test, so that comparison cannot
  // notice wrong contents. The pointed-to fields are compared separately, and a null must stop the
  // test before it is dereferenced.
  ASSERT_NE(StageType23Task1::kRow.view, nullptr);
  EXPECT_EQ(Fields(*StageType23Task1::kRow.view), Fields(view1));
  ExpectStageRowsWhole(StageType23Task2::kRow, task2);
  ExpectStageRowsWhole(StageType23::kSpawners, spawners);
  ExpectStageRowsWhole(StageType23::kRow, stage);
  ExpectStageRowsWhole(kStageType23Getters, getters);
}

}  // namespace
}  // namespace qf::test
