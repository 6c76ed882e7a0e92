// Stage type 25: the class, its three phases and their waits, the tasks' making and runs, and the
// boss's controller.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "rex/ppc/numeric.h"
#include "tests/stages/support/listed_stage_types.h"
#include "tests/stages/support/stage_row_fields.h"
#include "tests/stages/types_21_33/stage_type_25_fixture.h"

namespace qf::test {
namespace {

// Covers the stage from its making to its last phase. Advance runs the stage's step: each of the
// three phases starts an event task and then holds, the arrival until slots and files are ready,
// the boss phase until the controller's state allows it, the closing for good. That state is the
// controller's `parameter`, going from 0 through 1 (active) and 2 (worn down) to 3 (beaten), so
// the controller tests and the phase tests rest on the same numbers. The last two tests hold
// copies of the row tables, which must change together with the tables they mirror.
TEST_F(Type25Test, TheClassIsAPlainStageWithItsTableAndGetters) {
  const GuestAddr stage = crt::OperatorNew(g(), sizeof(StageType25));
  ASSERT_EQ(StageType25::Construct(g(), stage), stage);
  EXPECT_EQ(g().u32(stage), StageType25::kVTable);
  EXPECT_EQ(StageType25::DeletingDestructor(g(), stage, 1), stage);
  // Getting the same address again shows that the destructor, called with flag 1, gave the block
  // back.
  EXPECT_EQ(crt::OperatorNew(g(), sizeof(StageType25)), stage);
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), stage_, GamePlayScene::kSlotGetStageType), 25u);
  EXPECT_EQ(StageType25::GetTable1(g()), 0x82334FE0u);
  EXPECT_EQ(StageType25::GetTable4(g()), 0x82335010u);
  EXPECT_EQ(StageType25::GetTable8(g()), 0x82336118u);
  ExpectCreatedOverUsedBlock(g(), 25, sizeof(StageType25), StageType25::kVTable,
                             StageType25::DeletingDestructorAddress);
}

TEST_F(Type25Test, Event1WaitsForSlots7To31AndThePreloadThenTheBossDecides) {
  Advance();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ((std::tuple{g().u32(Task()), int(State().stageEvent)}),
            (std::tuple{StageType25Task1::kVTable, 1}));
  EXPECT_EQ((std::tuple{int32_t(Window().targetCentre), int32_t(Window().currentCentre),
                        int32_t(View().scrollLeft), int32_t(View().scrollRight)}),
            (std::tuple{Fixed16(768), Fixed16(768), Fixed16(512), Fixed16(2048)}));
  // With the task gone the stage's own wait decides, and one fighter in slot 7 is enough to hold
  // it.
  DropTask();
  Put(7);
  Advance();
  EXPECT_EQ(Phase(), StageType25::kArrival);
  PlaceInSlot(7, 0);
  // The slots are clear now, so the preload alone holds the phase.
  preload_waits_ = true;
  Advance();
  EXPECT_EQ(Phase(), StageType25::kArrival);
  preload_waits_ = false;
  Advance();
  // One call both leaves the arrival and starts event 2: phase, task, event number and the
  // countdown of 112 change together.
  EXPECT_EQ((std::tuple{Phase(), g().u32(Task()), int(State().stageEvent), N()}),
            (std::tuple{StageType25::kBoss, StageType25Task2::kVTable, 2, 112}));
  DropTask();

  // Without the boss, or without its controller, the stage waits.
  Advance();
  EXPECT_EQ(Phase(), StageType25::kBoss);
  // Keeps the controller's address so that the same one can be linked again further down.
  GuestAddr c = 0;
  const GuestAddr boss = Boss(1, &c);
  // Unlinks the controller but leaves the boss in slot 7. The countdown still reads 112
  // afterwards, so nothing is counted while there is no controller to ask.
  HandleRelease(g(), rex::AddrOf(boss, &GameObject::controlLink), 0);
  Advance();
  EXPECT_EQ((std::tuple{Phase(), N()}), (std::tuple{StageType25::kBoss, 112}));
  HandleRelease(g(), rex::AddrOf(boss, &GameObject::controlLink), c);
  // Active: no count. Worn down: the countdown falls until it runs out.
  Advance();
  EXPECT_EQ(N(), 112);
  C(c).parameter = 2;
  // A short countdown shows both sides of the wait: the first call takes 2 to 1 and holds the
  // phase, the second runs it out and starts event 3 in the same call.
  Block().tickCountdown = 2;
  Advance();
  EXPECT_EQ((std::tuple{Phase(), N()}), (std::tuple{StageType25::kBoss, 1}));
  Advance();
  EXPECT_EQ((std::tuple{Phase(), g().u32(Task()), int(State().stageEvent)}),
            (std::tuple{StageType25::kClosing, StageType25Task3::kVTable, 3}));
  // Phase 2 is final.
  DropTask();
  // Each of these calls finds no task, yet none is made again: once event 3's task has been made,
  // it is not started a second time.
  for (int i = 0; i < 3; ++i) Advance();
  EXPECT_EQ((std::tuple{Phase(), Task()}), (std::tuple{StageType25::kClosing, 0u}));
}

TEST_F(Type25Test, ABeatenBossEndsTheWaitAtOnceAndEvents3And2AreTriedAgainWithoutMemory) {
  InPhase(StageType25::kBoss);
  GuestAddr c = 0;
  Boss(3, &c);
  // 500 is far from running out, so leaving in one call shows that state 3 skips the countdown.
  // The 112 read afterwards was set for event 3 and is not what remained of the 500.
  Block().tickCountdown = 500;
  Advance();
  EXPECT_EQ((std::tuple{Phase(), N()}), (std::tuple{StageType25::kClosing, 112}));  // event 3's
  // A task that could not be made for lack of memory must not count as started, or the closing
  // would stay without its event.
  ExpectLastEventTriedAgain(StageType25::kClosing, StageType25Task3::kVTable);
  // Event 2 likewise.
  ExpectEventTriedAgain(StageType25::kBoss, 2, StageType25Task2::kVTable);
}

TEST_F(Type25Test, TheTasksAreBuiltOverJunkKeepTheirSlotsAndFinish) {
  // The last number of each entry is the countdown its constructor leaves: 112 for events 2 and 3,
  // the value the phase tests read from N.
  ExpectTasksBuiltOverJunk({{sizeof(StageType25Task1), StageType25Task1::Construct, 0},
                            {sizeof(StageType25Task2), StageType25Task2::Construct, 112},
                            {sizeof(StageType25Task3), StageType25Task3::Construct, 112}});
  WithTask<StageType25Task3>(10);
  for (uint32_t slot : {0u, 7u, 10u, 11u}) Put(slot);
  // Words from 20 up are left alone by the slot commands, so each slot answers with its own word
  // (20, 27, 30), and the results show which place each slot fills.
  for (uint32_t slot : {0u, 7u, 10u}) Command(slot, 20 + int32_t(slot));
  Command(11, 19, 5);
  Step();
  // The eight words belong to slots 0 to 5, then 7 and 10. Slots 1 to 5 are empty and answer -1.
  // Slot 11 has no word of its own, but its command 19 still ran, as B fell from 5 to 4.
  EXPECT_EQ(Results<StageType25Task3>(), (std::vector<int32_t>{20, -1, -1, -1, -1, -1, 27, 30}));
  EXPECT_EQ(B(11), 4);
  // The finished states differ by task: 4, 6 and 10 are the last states that the scripts of events
  // 1, 2 and 3 ask for.
  ExpectFinishedIn(Task(), {{StageType25Task1::kVTable, 4},
                            {StageType25Task2::kVTable, 6},
                            {StageType25Task3::kVTable, 10}});
}

// --- The boss's controller ------------------------------------------------------------------

TEST_F(Type25Test, OnlyKind49InTheLow16BitsMakesTheBossController) {
  // 0x50031 has 0x31, which is 49, in its low 16 bits and must be accepted like a plain 49.
  for (uint32_t kind : {49u, 0x50031u}) {
    const GuestAddr c = MakeController(kind);
    ASSERT_NE(c, 0u) << kind;
    EXPECT_EQ((std::tuple{g().u32(c), uint32_t(g().ref<StageController>(c).stage)}),
              (std::tuple{StageType25Controller::kVTable, stage_}));
  }
  // 0x3100 has 0x31 only in its second byte, so its low 16 bits are not 49 and it is refused like
  // the neighbours 48 and 50.
  for (uint32_t kind : {48u, 50u, 0x3100u}) EXPECT_EQ(MakeController(kind), 0u) << kind;
  // With no memory to be had, even the right kind answers 0.
  heap().FailAll(true);
  EXPECT_EQ(MakeController(49), 0u);
  heap().FailAll(false);
}

TEST_F(Type25Test, TheBossTargetsAtOnceIsHeldAtAnEighthAndFallsAt114) {
  GuestAddr c = 0;
  const GuestAddr boss = Boss(0, &c);
  auto update = [&] { EXPECT_EQ(StageType25Controller::Update(g(), c), 1u); };
  // Fixes the draw so that the new timer is a definite number: a draw of 0 gives 256.
  ScriptDraws({0});
  update();  // the timer starts at 0: a target at once
  EXPECT_EQ((std::tuple{int16_t(C(c).parameter), int32_t(C(c).viewTargetTimer)}),
            (std::tuple{int16_t(1), 256}));
  // While an event runs it does nothing.
  Event(2);
  update();
  // An unchanged 256 shows that an event stops the timer as well as the choice of a target.
  EXPECT_EQ(int32_t(C(c).viewTargetTimer), 256);
  Event(0);
  // An eighth of 800 is 100, so 90 is under the limit: the update raises the gauge to 100, clears
  // the planted byte and goes from state 1 to 2.
  Gauge(boss, 90, 800);
  O(boss).actor.bytes249[1] = 7;
  update();
  EXPECT_EQ((std::tuple{int16_t(C(c).parameter), int16_t(O(boss).actor.gaugeA),
                        int(O(boss).actor.bytes249[1])}),
            (std::tuple{int16_t(2), int16_t(100), 0}));
  // Worn down: from action 16 into action 9 every time it shows 16.
  update();
  // The list holds this one start and nothing else, so the three updates before it started no
  // action.
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{9}));
  // Action 114: gauge 0, action 101, the partner's carried counter - 20, state 3.
  const GuestAddr partner = Put(12);
  O(partner).actor.carriedCounter = 50;
  // The partner is a handle in the actor's array of 8-byte entries, so it is linked through
  // HandleRelease, as the control link is, and not written as a bare address.
  HandleRelease(g(), rex::AddrOf(boss, &GameObject::actor) + 8 * ActorRecord::kContactPartner,
                partner);
  // The hold at an eighth no longer applies from here: the gauge drops from 100 to 0 in the same
  // update that starts action 101, and the partner's counter goes from 50 to 30.
  actions_[boss] = 114;
  update();
  EXPECT_EQ((std::tuple{int16_t(C(c).parameter), int16_t(O(boss).actor.gaugeA),
                        ActionsStarted().back(), int(O(boss).actor.command),
                        int(O(boss).small.boxLists), int(O(partner).actor.carriedCounter)}),
            (std::tuple{int16_t(3), int16_t(0), 101u, 1, 0, 30}));
  slot_calls_.clear();
  // A further update in state 3 makes no call on the fighters, so the fall is handled once.
  update();
  EXPECT_TRUE(SlotOrder().empty());
}

// --- The rows, whole -----------------------------------------------------------------------------

TEST(Type25Rows, EveryRowWhole) {
  // Slot 0 and the five principals, then each event's own slots (role 255) into result word 6
  // on, or run with their answers dropped (-1).
  const auto arrival = WithPrincipals({{-1, 8, 255, 6}, {-1, 9, 255, 7}, {-1, 10, 255, 8}});
  // Each entry ends with the result word its answer goes to. Slots 7 and 8 have one, and the
  // script tests of event 2 set just these two; slots 9 to 12 are listed so that their commands
  // run, though nobody reads the answers.
  const auto boss = WithPrincipals({{-1, 7, 255, 6},
                                    {-1, 8, 255, 7},
                                    {-1, 9, 255, -1},
                                    {-1, 10, 255, -1},
                                    {-1, 11, 255, -1},
                                    {-1, 12, 255, -1}});
  // Slot 10 lands in word 7 here but in word 8 for event 1, so a result index is good only for its
  // own task.
  const auto closing =
      WithPrincipals({{-1, 7, 255, 6}, {-1, 10, 255, 7}, {-1, 11, 255, -1}, {-1, 12, 255, -1}});
  // clang-format off
  // Events 1 and 2 build their tasks themselves (the view's set-up; the music's fade and the
  // task's own words), so their rows name no constructor.
  const EventTaskRow<StageType25Task1> task1[] = {
      {.construct = 0, .run = 0x825A6E68, .table = 0, .reset = 1, .capture = true, .clear = true, .view = nullptr, .countdown = 0,
       .watched = arrival, .step = StageType25Task1::Step, .upkeep = nullptr}};
  // The row's countdown is 0 although the task begins with 112, because that number comes from
  // StageType25Task2::Construct and not from the row.
  const EventTaskRow<StageType25Task2> task2[] = {
      {.construct = 0, .run = 0x825A7FF8, .table = 0, .reset = 1, .capture = true, .clear = true, .view = nullptr, .countdown = 0,
       .watched = boss, .step = StageType25Task2::Step, .upkeep = nullptr}};
  // Event 3 is the one task described in full by its row: constructor, table and countdown of 112
  // are all given here.
  const EventTaskRow<StageType25Task3> task3[] = {
      {.construct = 0x825A5D18, .run = 0x825A8190, .table = 0x82334F54, .reset = 1, .capture = true, .clear = true, .view = nullptr,
       .countdown = 112, .watched = closing, .step = StageType25Task3::Step, .upkeep = nullptr}};
  // Event 3's script writes the stage result, so a task that could not be made is asked for again.
  const SpawnerRow spawners[] = {
      {.event = 1, .size = 84, .construct = StageType25Task1::Construct, .wait = StageType25::WaitForClearFieldThenFiles,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x825A5DF0},
      {.event = 2, .size = 88, .construct = StageType25Task2::Construct, .wait = StageType25::WaitForTheBoss,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x825A6188},
      {.event = 3, .size = 80, .construct = StageType25Task3::Construct, .wait = StageType25::NeverAdvances,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x825A5EE0},
  };
  // Phases count from 0 and events from 1, so phase 1 starts event 2.
  const EventPhaseRow phases[] = {
      {0, StageType25::SpawnEventTask1}, {1, StageType25::SpawnEventTask2}, {2, StageType25::SpawnEventTask3}};
  const StageTypeRow stage[] = {
      {.construct = 0x825A5B28, .deletingDestructor = 0x825A5D90, .advanceEvents = 0x825A8308, .dispatch = 0, .table = 0x82334EC0,
       .depthMax = -1, .phases = phases}};
  // The entries follow the getters' numbers: entry 0 answers the type, 25, and entries 1, 4 and 8
  // hold the addresses that the first test expects of GetTable1, GetTable4 and GetTable8.
  const DataGetterRow getters[] = {
      {0x825A5B68, GetterAnswer::kConstant, 25},        {0x825A5B70, GetterAnswer::kAddress, 0x82334FE0},
      {0x825A5B80, GetterAnswer::kAddress, 0x82334FE8}, {0x825A5B90, GetterAnswer::kAddress, 0x82334FF8},
      {0x825A5BA0, GetterAnswer::kAddress, 0x82335010}, {0x825A5BB0, GetterAnswer::kAddress, 0x829225F0},
      {0x825A5BC0, GetterAnswer::kAddress, 0x829225FC}, {0x825A5BD0, GetterAnswer::kAddress, 0x82335020},
      {0x825A5BE0, GetterAnswer::kAddress, 0x82336118}};
  // clang-format on
  ExpectStageRowsWhole(StageType25Task1::kRow, task1);
  ExpectStageRowsWhole(StageType25Task2::kRow, task2);
  ExpectStageRowsWhole(StageType25Task3::kRow, task3);
  ExpectStageRowsWhole(StageType25::kSpawners, spawners);
  ExpectStageRowsWhole(StageType25::kRow, stage);
  ExpectStageRowsWhole(kStageType25Getters, getters);
}

TEST(Type25Rows, ThePlacesAndLinesWhole) {
  using Place = std::tuple<int, int32_t, int32_t>;
  // Turns the rows into tuples in table order, so a missing, extra or moved row fails as well as a
  // wrong number.
  auto places = [](const auto& rows) {
    std::vector<Place> out;
    for (const Type25Place& p : rows) out.push_back({p.slot, p.dx, p.z});
    return out;
  };
  // Marks a row that sets no depth: the fighter keeps the z it has, as the walks of commands 11
  // and 13 show in the command tests.
  constexpr int32_t kOwn = Type25Place::kOwnDepth;
  // Commands 5 (entry), 6 (left formation), 10 (steps), 11 (right formation), 13 (meeting).
  EXPECT_EQ(places(kType25EntryPlaces), (std::vector<Place>{{0, Fixed16(-384), 0},
                                                            {1, Fixed16(-384), 0},
                                                            {2, Fixed16(-384), Fixed16(96)},
                                                            {8, Fixed16(128), 0},
                                                            {9, Fixed16(32), Fixed16(96)},
                                                            {10, Fixed16(96), Fixed16(192)}}));
  // Each dx is added to the centre: with that at 1000.0, slot 0 walks to 872.0 and slots 1 and 2
  // to 936.0.
  EXPECT_EQ(places(kType25LeftFormation),
            (std::vector<Place>{
                {0, Fixed16(-128), 0}, {1, Fixed16(-64), 0}, {2, Fixed16(-64), Fixed16(96)}}));
  // Each place lies 32.0 further left than the same slot's place in the left formation, at the
  // same depth.
  EXPECT_EQ(places(kType25StepPlaces),
            (std::vector<Place>{
                {0, Fixed16(-160), 0}, {1, Fixed16(-96), 0}, {2, Fixed16(-96), Fixed16(96)}}));
  // Slot 7 is the only one here given a depth; the others line up by x and stay at the depth they
  // have.
  EXPECT_EQ(places(kType25RightFormation), (std::vector<Place>{{7, Fixed16(32), 0},
                                                               {8, Fixed16(64), kOwn},
                                                               {9, Fixed16(64), kOwn},
                                                               {10, Fixed16(128), kOwn},
                                                               {11, Fixed16(128), kOwn},
                                                               {12, Fixed16(128), kOwn}}));
  // Slots 10, 12 and 11 stand 32.0 apart, at -80.0, -48.0 and -16.0, while slots 1 and 2 are on
  // the centre itself.
  EXPECT_EQ(places(kType25MeetingPlaces), (std::vector<Place>{{0, Fixed16(48), 0},
                                                              {1, 0, 0},
                                                              {2, 0, Fixed16(96)},
                                                              {10, Fixed16(-80), kOwn},
                                                              {11, Fixed16(-16), kOwn},
                                                              {12, Fixed16(-48), kOwn}}));

  // Commands 12 and 14 by role: (role, only with the window idle, role 1's unless role 2's slot
  // is 1, the lines, their count).
  using Lines = std::tuple<uint32_t, bool, bool, std::array<uint32_t, 4>, int>;
  // The ids are a fixed array of four padded with 0, and the count says how many are spoken: {4,
  // 7, 10, 0} with 3 gives the messages 4, 7 and 10.
  auto lines = [](const auto& rows) {
    std::vector<Lines> out;
    for (const Type25RoleLines& r : rows)
      out.push_back({r.role, r.whenIdle, r.unlessRole2InSlot1, r.ids, r.count});
    return out;
  };
  EXPECT_EQ(lines(kType25RoleLines), (std::vector<Lines>{{1, false, true, {2, 8, 10, 11}, 4},
                                                         {2, false, false, {3, 9, 10, 12}, 4},
                                                         {3, true, false, {4, 7, 10, 0}, 3},
                                                         {4, true, false, {5, 7, 10, 0}, 3},
                                                         {5, true, false, {6, 7, 10, 0}, 3}}));
  // The player checks of command 14 are not among these fields, so a row that matches here does
  // not by itself mean its line is spoken.
  EXPECT_EQ(lines(kType25PartingLines), (std::vector<Lines>{{1, false, false, {14, 0, 0, 0}, 1},
                                                            {2, false, false, {15, 0, 0, 0}, 1},
                                                            {3, true, false, {13, 0, 0, 0}, 1},
                                                            {4, true, false, {13, 0, 0, 0}, 1},
                                                            {5, true, false, {13, 0, 0, 0}, 1}}));
}

}  // namespace
}  // namespace qf::test
