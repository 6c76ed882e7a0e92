// Stage type 15: the class, its phases with their waits (the slot-7 gauge watch), the event tasks'
// making and runs, and the stage's controller of kind 49.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

#include "core/records/global_startup.h"
#include "rex/ppc/numeric.h"
#include "tests/stages/support/stage_row_fields.h"
#include "tests/stages/types_14_20/stage_type_15_fixture.h"
#include "world/fighters/fighter_controller.h"

namespace qf::test {
namespace {

// Checks the stage class around the event scripts: its getters, the phases that make and replace
// the event tasks, the gauge watch on slot 7, the tasks' construction and runs, and the controller
// of kind 49. Advance runs the current phase, which makes its task on entry; once that task is
// gone, the phase's wait decides when the next phase may make its own. Each task's constructor
// clears the slot commands and the gauge alert and sets its first countdown. The last test
// compares the static rows that describe all this field by field.
TEST_F(Type15Test, TheClassIsAPlainStageWithItsTableAndGetters) {
  const GuestAddr stage = crt::OperatorNew(g(), sizeof(StageType15));
  ASSERT_EQ(StageType15::Construct(g(), stage), stage);
  EXPECT_EQ(g().u32(stage), StageType15::kVTable);
  EXPECT_EQ(StageType15::DeletingDestructor(g(), stage, 1), stage);
  // The allocator hands the same block out again for the same size, which shows that the
  // destructor with flag 1 gave it back.
  EXPECT_EQ(crt::OperatorNew(g(), sizeof(StageType15)), stage);  // the block was freed

  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), stage_, GamePlayScene::kSlotGetStageType), 15u);
  // GetTable2 answers with the word stored at this address, so a planted value comes back. The
  // other getters answer with fixed addresses and need nothing planted.
  image().U32(0x82330D00, 0x12345678);
  EXPECT_EQ(StageType15::GetTable2(g()), 0x12345678u);
  EXPECT_EQ(StageType15::GetTable1(g()), 0x829220A8u);
  EXPECT_EQ(StageType15::GetTable6(g()), 0x82330D34u);
  EXPECT_EQ(StageType15::GetTable8(g()), 0x829220D4u);
  EXPECT_EQ(StageType15::GetTable10(g()), 0x82330E28u);
}

// --- The event phases ---------------------------------------------------------------------------

TEST_F(Type15Test, EachPhaseMakesItsTaskOnEntryAndTheNextComesInTheSameTick) {
  // A value other than 0 goes in first, so that the reset of the layer on entry can be seen.
  S().scene.layerGraphics[1].base.layer = 5;
  Advance();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(g().u32(Task()), StageType15Task1::kVTable);
  EXPECT_EQ(State().stageEvent, 1);
  EXPECT_EQ(uint32_t(S().scene.layerGraphics[1].base.layer), 0u);
  EXPECT_EQ(N(), 16);
  // Target and current centre are both 1024.0, so the window is there at once and does not travel.
  EXPECT_EQ((std::tuple{int32_t(Window().targetCentre), int32_t(Window().currentCentre)}),
            (std::tuple{Fixed16(1024), Fixed16(1024)}));

  // Event 1's wait: slots 8 to 31 empty and the files ready.
  DropTask();
  // Slot 31 is the last of the watched range, so a wait that stops one slot short would let the
  // phase go on here.
  Put(31);
  Advance();
  EXPECT_EQ(Phase(), StageType15::kOpening);
  PlaceInSlot(31, 0);
  // The slots are now empty and only the files hold the phase, which tests the second condition
  // alone.
  preload_waits_ = true;
  Advance();
  EXPECT_EQ(Phase(), StageType15::kOpening);
  preload_waits_ = false;
  Advance();
  // One Advance both leaves the opening and makes the passage's task, so no tick passes without a
  // task between the two.
  EXPECT_EQ(Phase(), StageType15::kPassage);
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(g().u32(Task()), StageType15Task2::kVTable);
  EXPECT_EQ((std::tuple{int(State().stageEvent), N()}), (std::tuple{2, 112}));

  // Event 2's wait: slot 8 empty (another slot does not hold it).
  DropTask();
  Put(8);
  // Slot 9 stays occupied on purpose. It must not hold this phase, whose wait looks at slot 8
  // alone, but it does hold the closing phase further down.
  Put(9);
  Advance();
  EXPECT_EQ(Phase(), StageType15::kPassage);
  PlaceInSlot(8, 0);
  Advance();
  EXPECT_EQ(Phase(), StageType15::kClosing);
  EXPECT_EQ(g().u32(Task()), StageType15Task3::kVTable);
  EXPECT_EQ(State().stageEvent, 3);

  // Event 3's wait: slots 8 to 31 empty; then the seven kinds and the stage result.
  State().difficulty = 1;
  // Each kind gets its own number as its progress code, two bytes an entry, so that every mark can
  // be told apart. Kind 45 lies inside the range but is not one of the seven, and is checked to
  // stay unmarked.
  for (uint32_t kind : {39u, 40u, 41u, 42u, 43u, 44u, 46u}) {
    image().U16(kKindProgressCodes + 2 * kind, uint16_t(kind));
  }
  DropTask();
  Advance();
  // Slot 9 is still held from the passage, so the phase stays and no stage result is written yet.
  EXPECT_EQ((std::tuple{Phase(), int(State().scriptByte945)}),
            (std::tuple{StageType15::kClosing, 0}));
  PlaceInSlot(9, 0);
  Advance();
  EXPECT_EQ((std::tuple{Phase(), int(State().scriptByte945)}), (std::tuple{StageType15::kEnd, -1}));
  for (uint32_t kind : {39u, 40u, 41u, 42u, 43u, 44u, 46u}) EXPECT_TRUE(Marked(kind)) << kind;
  EXPECT_FALSE(Marked(45));
  // The end phase makes no task, however often the stage is advanced.
  Advance();
  EXPECT_EQ(Task(), 0u);
}

TEST_F(Type15Test, TheGaugeWatchAlertsOnceBelowHalfAndFloorsAtASixteenth) {
  struct Case {
    int16_t max, current;
    bool alert;
    int16_t after;
  };
  // The alert needs a gauge strictly below half: 9 of 20 alerts, 10 does not. The floor is the
  // maximum / 16 with the fraction dropped, so for 40 it is 2, and 1 is raised to 2. With -40 the
  // quotient is cut towards zero to -2, where a plain shift would give -3, so -3 is raised to -2;
  // it is also above the half of -20 and gives no alert.
  for (const Case& c : {Case{20, 9, true, 9}, Case{20, 10, false, 10}, Case{40, 1, true, 2},
                        Case{40, 2, true, 2}, Case{-40, -3, false, -2}}) {
    const GuestAddr f7 = Put(7);
    O(f7).actor.gaugeAMax = c.max;
    O(f7).actor.gaugeA = c.current;
    Type15GaugeAlert(S()) = 0;
    // The 7 tells the two outcomes apart: an alert replaces it with 256, and without one it stays.
    Block().tickCountdown = 7;
    InPhase(StageType15::kPassage);
    EXPECT_EQ(StageType15::SpawnEventTask2(g(), stage_), 0u);
    EXPECT_EQ((std::tuple{Alert(), N(), int16_t(O(f7).actor.gaugeA)}),
              (std::tuple{c.alert ? 1 : 0, c.alert ? 256 : 7, c.after}))
        << c.max << " " << c.current;
    EXPECT_EQ(TakeMessages(), c.alert ? std::vector<uint32_t>{8} : std::vector<uint32_t>{});
  }
  // Once alerted: no second message; the countdown runs only while the window is busy.
  const GuestAddr f7 = Put(7);
  O(f7).actor.gaugeAMax = 20;
  O(f7).actor.gaugeA = 1;
  // With the alert already set, a gauge of 1 out of 20 must not start a second one. The gauge
  // stays at 1 because 20 / 16 also gives 1.
  Type15GaugeAlert(S()) = 1;
  Block().tickCountdown = 50;
  StageType15::SpawnEventTask2(g(), stage_);
  EXPECT_EQ((std::tuple{N(), int16_t(O(f7).actor.gaugeA)}), (std::tuple{50, int16_t(1)}));
  Busy();
  StageType15::SpawnEventTask2(g(), stage_);
  EXPECT_EQ(N(), 49);
  // Only the 99 that keeps the window busy is found, so no second message 8 was sent.
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{99});
  // Slot 7 empty: the gauge steps are skipped, the countdown still runs.
  PlaceInSlot(7, 0);
  // Taking the messages made the window idle, so it has to be made busy again for the countdown to
  // move from 49 to 48.
  Busy();
  EXPECT_EQ(StageType15::SpawnEventTask2(g(), stage_), 0u);
  EXPECT_EQ(N(), 48);
  // With the alert cleared the watch is ready to fire again, but without a fighter in slot 7 there
  // is no gauge to read, so neither the alert nor the countdown changes.
  Type15GaugeAlert(S()) = 0;
  TakeMessages();
  StageType15::SpawnEventTask2(g(), stage_);
  EXPECT_EQ((std::tuple{Alert(), N()}), (std::tuple{0, 48}));
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(Type15Test, AFailedTaskIsTriedAgainWithNoEventNumber) {
  ExpectEventTriedAgain(0, 1, StageType15Task1::kVTable);
  // One message is expected over the failed try and the later one together, so a successful try
  // must not log it.
  EXPECT_EQ(logs().Count("no memory for its task"), 1u);
}

// --- The tasks ----------------------------------------------------------------------------------

TEST_F(Type15Test, TheTasksAreBuiltOverJunkWithTheirCountdowns) {
  struct Case {
    uint32_t size;
    GuestAddr (*construct)(Guest, GuestAddr, GuestAddr);
    GuestAddr table;
    int32_t countdown;
  };
  for (const Case& c : {Case{84, StageType15Task1::Construct, StageType15Task1::kVTable, 16},
                        Case{76, StageType15Task2::Construct, StageType15Task2::kVTable, 112},
                        Case{76, StageType15Task3::Construct, StageType15Task3::kVTable, 0}}) {
    // The command, the alert and the countdown get stale values first, as the constructor has to
    // reset all three and not rely on what the last event left.
    Block().commands[5] = 9;
    Type15GaugeAlert(S()) = 1;
    Block().tickCountdown = 77;
    const GuestAddr t = crt::OperatorNew(g(), c.size + 4);
    // The block is four bytes longer than the task and filled with junk. A field the constructor
    // forgets then shows as 0xA5 bytes, and the word past the end shows whether it writes too far.
    std::memset(g().host(t), 0xA5, c.size + 4);
    c.construct(g(), t, stage_);
    EXPECT_EQ(g().u32(t), c.table);
    // The words from byte 48 on are the slot results: (84 - 48) / 4 is nine for event 1, six for
    // slot 0 and the principals and three for slots 9 to 11. The 76 bytes of the others leave room
    // for seven.
    for (uint32_t at = 48; at < c.size; at += 4) EXPECT_EQ(g().u32(t + at), 0u) << at;
    EXPECT_EQ(g().u32(t + c.size), 0xA5A5A5A5u);
    EXPECT_EQ((std::tuple{A(5), Alert(), N()}), (std::tuple{0, 0, c.countdown})) << c.size;
  }
}

TEST_F(Type15Test, TheRunsKeepTheInterpretersAnswersAndEvent2SkipsSlot13) {
  for (uint32_t slot : {0u, 3u, 7u, 9u, 11u}) Put(slot);
  auto commands = [this] {
    for (uint32_t slot : {0u, 3u, 7u, 9u, 11u}) Command(slot, 1);
  };
  // In the finished state the script gives no new commands, so the results come from the run
  // alone.
  WithTask<StageType15Task1>(StageType15Task1::kFinished);
  // The commands are given after the task is set up, as a task's constructor clears them.
  commands();
  Step();
  // Words 0 to 5 belong to slots 0 to 5 and words 6 to 8 to slots 9 to 11. Command 1 answers 1 at
  // once, and an empty slot answers -1, as slots 1, 2, 4, 5 and 10 do.
  EXPECT_EQ(Results<StageType15Task1>(), (std::vector<int32_t>{1, -1, -1, 1, -1, -1, 1, -1, 1}));
  WithTask<StageType15Task3>(StageType15Task3::kFinished);
  commands();
  Step();
  EXPECT_EQ(Results<StageType15Task3>(), (std::vector<int32_t>{1, -1, -1, 1, -1, -1, 1}));

  // Event 2 runs slots 9 to 12 and 14 to 19 as well: command 11 counts down in each, never in
  // slot 13.
  WithTask<StageType15Task2>(StageType15Task2::kFinished);
  for (uint32_t slot = 9; slot <= 19; ++slot) {
    Put(slot);
    Command(slot, 11, 5);
  }
  Step();
  // One run takes one off the second word of command 11, 5 to 4. Slot 13 holds the same command
  // but is left out of the event's list, so its 5 stays.
  for (uint32_t slot = 9; slot <= 19; ++slot) EXPECT_EQ(B(slot), slot == 13 ? 5 : 4) << slot;
}

TEST_F(Type15Test, EachTaskIsFinishedInItsLastState) {
  WithTask<StageType15Task1>(0);
  // The states 4, 6 and 7 must agree with the finished tests the fixture plants and with the last
  // states the scripts request.
  ExpectFinishedIn(Task(), {{StageType15Task1::kVTable, 4},
                            {StageType15Task2::kVTable, 6},
                            {StageType15Task3::kVTable, 7}});
}

// --- The stage's controller ----------------------------------------------------------------------

class Type15ControllerTest : public Type15Test {
 protected:
  GuestAddr Make(uint32_t kind) {
    // The call goes through the stage's table, so the planted slot is tested together with the
    // function.
    return rex::CallVirtual<GuestAddr>(g(), stage_, GamePlayScene::kSlotCreateController, kind);
  }
  FighterController& C(GuestAddr c) { return g().ref<FighterController>(c); }
  void Update(GuestAddr c) { rex::CallVirtual<void>(g(), c, FighterController::kSlotThink); }
};

TEST_F(Type15ControllerTest, OnlyKind49InTheLow16BitsMakesTheStagesController) {
  // Only the low 16 bits count: 0x10031 and 0xFFFF0031 both end in 0x0031, which is 49. In
  // contrast 0x31000 leaves 0x1000 and makes nothing.
  for (uint32_t kind : {49u, 0x10031u, 0xFFFF0031u}) {
    const GuestAddr c = Make(kind);
    ASSERT_NE(c, 0u) << kind;
    EXPECT_EQ(g().u32(c), StageType15ControllerKind49::kVTable);
    EXPECT_EQ(uint32_t(g().ref<StageType15ControllerKind49>(c).stage), stage_);
    EXPECT_EQ(int16_t(C(c).parameter), 0);
  }
  for (uint32_t kind : {50u, 0x31000u, 0u}) EXPECT_EQ(Make(kind), 0u) << kind;
  // A failed allocation must give 0 and not a half-built controller.
  heap().FailAll(true);
  EXPECT_EQ(Make(49), 0u);
  heap().FailAll(false);
}

TEST_F(Type15ControllerTest, ItPosesTheFighterUntil256LeftOfTheViewThenFinishesIt) {
  const GuestAddr f = At(14, Fixed16(500));
  const GuestAddr c = Make(49);
  // This call ties the fighter to the controller, whatever its name suggests. Without it the
  // update would find no fighter and drop the controller, as the lone one at the end does.
  HandleRelease(g(), c + 28, f);
  C(c).viewTargetTimer = 9;
  Update(c);
  // The first update moves the controller from state 0 to 1, exempts the fighter and clears the
  // timer, given 9 beforehand. At x 500.0 the fighter is well inside and not finished.
  EXPECT_EQ((std::tuple{int(O(f).actor.areaExempt), int16_t(C(c).parameter),
                        int32_t(C(c).viewTargetTimer), int(O(f).finished)}),
            (std::tuple{1, int16_t(1), 0, 0}));
  // The view's left edge is 100.0: finished at -156.0 and below.
  for (int32_t x : {Fixed16(-155), Fixed16(-156), Fixed16(-300)}) {
    // The flag is cleared for each position, so one result cannot carry over into the next.
    O(f).finished = 0;
    O(f).body.position[0] = x;
    Update(c);
    EXPECT_EQ(O(f).finished, x <= Fixed16(-156) ? 1 : 0) << x;
  }
  const auto poses = CallsOf(stage_fighter::kSlotPose);
  // Four updates give four poses, one from the first state and three from the loop, so the fighter
  // is posed even in the update that finishes it.
  ASSERT_EQ(poses.size(), 4u);
  EXPECT_EQ((std::tuple{poses[0].fighter, poses[0].r4}), (std::tuple{f, 3u}));
  // Finishing the fighter does not drop the controller; that takes the stopped state or a missing
  // fighter.
  EXPECT_EQ(C(c).dropped, 0);
  // Another state does nothing.
  slot_calls_.clear();
  // A state that is neither the start, the running nor the stopped one must pass without a pose.
  C(c).parameter = 5;
  Update(c);
  EXPECT_TRUE(SlotOrder().empty());
  // State 2 or no fighter drops it.
  C(c).parameter = StageType15ControllerKind49::kStopped;
  Update(c);
  EXPECT_EQ(C(c).dropped, 1);
  EXPECT_TRUE(SlotOrder().empty());
  const GuestAddr lone = Make(49);
  Update(lone);
  EXPECT_EQ(C(lone).dropped, 1);
}

// --- The rows, whole -----------------------------------------------------------------------------

TEST(Type15Rows, EveryRowWhole) {
  // Slot 0 and the five principals, then the script's slots (role 255) into result word 6 on,
  // or run with their answers dropped (-1).
  const auto slots9To11 = WithPrincipals({{-1, 9, 255, 6}, {-1, 10, 255, 7}, {-1, 11, 255, 8}});
  // Slot 13 is not run.
  const auto passage = WithPrincipals({{-1, 7, 255, 6},
                                       {-1, 9, 255, -1},
                                       {-1, 10, 255, -1},
                                       {-1, 11, 255, -1},
                                       {-1, 12, 255, -1},
                                       {-1, 14, 255, -1},
                                       {-1, 15, 255, -1},
                                       {-1, 16, 255, -1},
                                       {-1, 17, 255, -1},
                                       {-1, 18, 255, -1},
                                       {-1, 19, 255, -1}});
  // Slot 7's answer goes to result word 6, the first after slot 0 and the five principals, where
  // the closing script looks for it.
  const auto slot7 = WithPrincipals({{-1, 7, 255, 6}});
  // clang-format off
  // Event 1 builds its task itself (the window snapped to 1024.0, the countdown 16).
  const EventTaskRow<StageType15Task1> task1[] = {
      {.construct = 0, .run = 0x8258FFB0, .table = 0, .reset = 1, .capture = true, .clear = true, .view = nullptr, .countdown = 0,
       .watched = slots9To11, .step = StageType15Task1::Step, .upkeep = nullptr}};
  const EventTaskRow<StageType15Task2> task2[] = {
      {.construct = 0x8258E980, .run = 0x82590640, .table = 0x82330C20, .reset = 1, .capture = true, .clear = true, .view = nullptr,
       .countdown = 112, .watched = passage, .step = StageType15Task2::Step, .upkeep = nullptr}};
  const EventTaskRow<StageType15Task3> task3[] = {
      {.construct = 0x8258E9F8, .run = 0x82590820, .table = 0x82330C2C, .reset = 1, .capture = true, .clear = true, .view = nullptr,
       .countdown = 0, .watched = slot7, .step = StageType15Task3::Step, .upkeep = nullptr}};
  // Event 1's spawner is a routine of its own; event 3's task writes no stage result, so none retries.
  const SpawnerRow spawners[] = {
      {.event = 2, .size = 76, .construct = StageType15Task2::Construct, .wait = StageType15::PassageWait,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x8258F640},
      {.event = 3, .size = 76, .construct = StageType15Task3::Construct, .wait = StageType15::ClosingWait,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x8258EBD8},
  };
  const EventPhaseRow phases[] = {
      {0, StageType15::SpawnEventTask1}, {1, StageType15::SpawnEventTask2}, {2, StageType15::SpawnEventTask3}};
  const StageTypeRow stage[] = {
      {.construct = 0x8258E7F8, .deletingDestructor = 0x8258EA60, .advanceEvents = 0x82590A18, .dispatch = 0, .table = 0x82330B98,
       .depthMax = -1, .phases = phases}};
  // A constant getter answers with the number itself, an address getter with the address, and the
  // one word getter with what is stored there.
  const DataGetterRow getters[] = {
      {0x8258E838, GetterAnswer::kConstant, 15},         {0x8258E840, GetterAnswer::kAddress, 0x829220A8},
      {0x8258E850, GetterAnswer::kWordAt, 0x82330D00},   {0x8258E860, GetterAnswer::kAddress, 0x82330D04},
      {0x8258E870, GetterAnswer::kAddress, 0x82330D0C},  {0x8258E880, GetterAnswer::kAddress, 0x82330D1C},
      {0x8258E890, GetterAnswer::kAddress, 0x82330D34},  {0x8258E8A0, GetterAnswer::kAddress, 0x829220C8},
      {0x8258E8B0, GetterAnswer::kAddress, 0x829220D4},  {0x8258E8C0, GetterAnswer::kAddress, 0x82330D50},
      {0x8258E8D0, GetterAnswer::kAddress, 0x82330E28}};
  // clang-format on
  ExpectStageRowsWhole(StageType15Task1::kRow, task1);
  ExpectStageRowsWhole(StageType15Task2::kRow, task2);
  ExpectStageRowsWhole(StageType15Task3::kRow, task3);
  ExpectStageRowsWhole(StageType15::kSpawners, spawners);
  ExpectStageRowsWhole(StageType15::kRow, stage);
  ExpectStageRowsWhole(kStageType15Getters, getters);
}

}  // namespace
}  // namespace qf::test
