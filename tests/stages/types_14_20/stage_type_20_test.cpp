// Stage type 20: the class, the duellists' gauge test that picks the ending, the event tasks'
// making and runs, and the stage's controllers of kinds 49 and 50.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "rex/ppc/numeric.h"
#include "tests/stages/support/listed_stage_types.h"
#include "tests/stages/support/stage_row_fields.h"
#include "tests/stages/types_14_20/stage_type_20_fixture.h"

namespace qf::test {
namespace {

TEST_F(Type20Test, TheClassIsAPlainStageWithItsTableDepthAndGetters) {
  const GuestAddr stage = crt::OperatorNew(g(), sizeof(StageType20));
  View().depthMax = 7;
  ASSERT_EQ(StageType20::Construct(g(), stage), stage);
  EXPECT_EQ(g().u32(stage), StageType20::kVTable);
  EXPECT_EQ(uint32_t(View().depthMax), 50u);
  EXPECT_EQ(StageType20::DeletingDestructor(g(), stage, 1), stage);
  EXPECT_EQ(crt::OperatorNew(g(), sizeof(StageType20)), stage);  // the block was freed

  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), stage_, GamePlayScene::kSlotGetStageType), 20u);
  EXPECT_EQ(StageType20::GetTable1(g()), 0x82333AB8u);
  EXPECT_EQ(StageType20::GetTable5(g()), 0x82922364u);
  EXPECT_EQ(StageType20::GetTable8(g()), 0x82333EA8u);
  ExpectCreatedOverUsedBlock(g(), 20, sizeof(StageType20), StageType20::kVTable,
                             StageType20::DeletingDestructorAddress);
}

// --- The event phases ---------------------------------------------------------------------------

TEST_F(Type20Test, Event1SetsTheViewAndTheFirstDuellistAtAnEighthPicksTheEnding) {
  Advance();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ((std::tuple{g().u32(Task()), int(State().stageEvent)}),
            (std::tuple{StageType20Task1::kVTable, 1}));
  EXPECT_EQ((std::tuple{int32_t(Window().targetCentre), int32_t(Window().currentCentre),
                        int32_t(View().scrollLeft), int32_t(View().scrollRight)}),
            (std::tuple{Fixed16(1536), Fixed16(1536), Fixed16(1024), Fixed16(2048)}));
  DropTask();

  // A maximum of 100 gives 12: 13 goes on fighting, 12 ends phase 0 (held there).
  const GuestAddr a = Put(7), b = Put(8);
  Gauge(a, 13, 100);
  Gauge(b, 50, 100);
  Advance();
  EXPECT_EQ(Phase(), StageType20::kOpening);
  Gauge(a, 5, 100);
  Gauge(b, 1, 100);  // both down in one tick: slot 7 wins and slot 8 is left alone
  Advance();
  EXPECT_EQ((std::tuple{Phase(), int(State().stageEvent), int16_t(O(a).actor.gaugeA),
                        int16_t(O(b).actor.gaugeA)}),
            (std::tuple{StageType20::kFirstFell, 2, int16_t(12), int16_t(1)}));
  EXPECT_EQ(g().u32(Task()), StageType20Task2::kVTable);
  EXPECT_EQ(N(), 112);

  // Phases 1 and 2 have nothing to wait for: without a task only the timer runs.
  DropTask();
  for (int i = 0; i < 3; ++i) Advance();
  EXPECT_EQ((std::tuple{Phase(), Task()}), (std::tuple{StageType20::kFirstFell, 0u}));
}

TEST_F(Type20Test, Slot8AloneGivesEvent3AndANegativeMaximumRoundsTowardZero) {
  InPhase(StageType20::kOpening);
  const GuestAddr b = Put(8);  // slot 7 empty: its test is skipped
  Gauge(b, 0, -9);             // -9 / 8 = -1
  Advance();
  EXPECT_EQ(Phase(), StageType20::kOpening);
  Gauge(b, -1, -9);
  Advance();
  EXPECT_EQ((std::tuple{Phase(), int(State().stageEvent), int16_t(O(b).actor.gaugeA)}),
            (std::tuple{StageType20::kSecondFell, 3, int16_t(-1)}));
}

TEST_F(Type20Test, AFailedTaskIsTriedAgainWithNoEventNumber) {
  ExpectEventTriedAgain(0, 1, StageType20Task1::kVTable);
  ExpectLastEventTriedAgain(StageType20::kSecondFell, StageType20Task2::kVTable);
  // Phase 1 tried again the same way, under event number 2.
  DropTask();
  State().stageEvent = 0;
  InPhase(StageType20::kFirstFell);
  S().stepLatch.first = 1;
  heap().FailAll(true);
  Advance();
  heap().FailAll(false);
  EXPECT_EQ((std::tuple{Task(), int(State().stageEvent)}), (std::tuple{0u, 0}));
  Advance();
  EXPECT_EQ((std::tuple{g().u32(Task()), int(State().stageEvent)}),
            (std::tuple{StageType20Task2::kVTable, 2}));
}

TEST_F(Type20Test, TheTasksAreBuiltOverJunkAndFinishInStates9And14) {
  ExpectTasksBuiltOverJunk({{sizeof(StageType20Task1), StageType20Task1::Construct, 0},
                            {sizeof(StageType20Task2), StageType20Task2::Construct, 112}});
  WithTask<StageType20Task1>(0);
  ExpectFinishedIn(Task(), {{StageType20Task1::kVTable, 9}, {StageType20Task2::kVTable, 14}});
}

TEST_F(Type20Test, TheRunKeepsSlot0ThePrincipalsAnd7And8AndDrivesSlots9To14) {
  WithTask<StageType20Task1>(9);
  for (uint32_t slot : {0u, 1u, 7u, 8u, 9u, 14u}) Put(slot);
  for (uint32_t slot : {0u, 1u, 7u, 8u}) Command(slot, 16 + int32_t(slot));
  for (uint32_t slot : {9u, 14u}) Command(slot, 15, 5);  // counts down once per call
  Step();
  EXPECT_EQ(Results<StageType20Task1>(), (std::vector<int32_t>{16, 17, -1, -1, -1, -1, 23, 24}));
  EXPECT_EQ((std::tuple{B(9), B(14)}), (std::tuple{4, 4}));
}

// --- The stage's controllers ----------------------------------------------------------------

class Type20ControllerTest : public Type20Test {
 protected:
  GuestAddr Make(uint32_t kind) {
    return rex::CallVirtual<GuestAddr>(g(), stage_, GamePlayScene::kSlotCreateController, kind);
  }
  FighterController& C(GuestAddr c) { return g().ref<FighterController>(c); }
  void Update(GuestAddr c) { rex::CallVirtual<void>(g(), c, FighterController::kSlotThink); }
  // A controller of `kind` on a fighter in slot 10, in state `state`.
  GuestAddr Driving(uint32_t kind, int16_t state, GuestAddr* fighter = nullptr) {
    const GuestAddr f = At(10, Fixed16(500));
    Gauge(f, 800, 800);
    const GuestAddr c = Make(kind);
    HandleRelease(g(), c + 28, f);
    C(c).parameter = state;
    if (fighter) *fighter = f;
    return c;
  }
};

TEST_F(Type20ControllerTest, Kinds49And50GetTheirClassesOnTheirBases) {
  for (auto [kind, table] : {std::pair{0x10031u, StageType20ControllerKind49::kVTable},
                             std::pair{50u, StageType20ControllerKind50::kVTable}}) {
    const GuestAddr c = Make(kind);
    ASSERT_NE(c, 0u) << kind;
    EXPECT_EQ((std::tuple{g().u32(c), uint32_t(g().ref<StageController>(c).stage)}),
              (std::tuple{table, stage_}));
  }
  for (uint32_t kind : {48u, 51u, 0x3100u}) EXPECT_EQ(Make(kind), 0u) << kind;
  heap().FailAll(true);
  EXPECT_EQ(Make(50), 0u);
  heap().FailAll(false);
}

TEST_F(Type20ControllerTest, Parameter5IsDroppedEveryFrameAndNeverActs) {
  const GuestAddr c = Driving(50, 5);
  for (int i = 0; i < 2; ++i) {
    C(c).dropped = 0;
    Update(c);
    EXPECT_EQ(C(c).dropped, 1);
  }
  EXPECT_TRUE(SlotOrder().empty());
  const GuestAddr lone = Make(49);
  Update(lone);
  EXPECT_EQ(C(lone).dropped, 1);
}

TEST_F(Type20ControllerTest, StatesBelow3RestInAnEventWhile3And4GoOn) {
  GuestAddr f = 0;
  const GuestAddr c = Driving(49, 1, &f);
  Event(1);
  Update(c);  // no targeting: the timer stays as it is
  EXPECT_EQ((std::tuple{int16_t(C(c).parameter), int32_t(C(c).viewTargetTimer)}),
            (std::tuple{int16_t(1), 0}));
  // Spawned with parameter 3, it goes straight to its retreat: kind 49 starts action 9, no draw.
  C(c).parameter = 3;
  ScriptDraws({});
  Update(c);
  EXPECT_EQ((std::tuple{int16_t(C(c).parameter), ActionsStarted(), DrawsMade()}),
            (std::tuple{int16_t(4), std::vector<uint32_t>{9}, size_t(0)}));
  // State 4 goes back to 0 only while an event runs.
  Update(c);
  EXPECT_EQ(ActionsStarted().back(), 16u);
  EXPECT_EQ(int16_t(C(c).parameter), 0);
  Event(0);
  C(c).parameter = 4;
  Update(c);
  EXPECT_EQ(int16_t(C(c).parameter), 4);
}

TEST_F(Type20ControllerTest, Kind50RestsInOneOf64To66AndRepicksItsTargetAfter256PlusADraw) {
  GuestAddr f = 0;
  const GuestAddr c = Driving(50, 3, &f);
  ScriptDraws({0xFFFFFFFFu});
  Update(c);
  EXPECT_EQ((std::tuple{ActionsStarted(), DrawsMade()}),
            (std::tuple{std::vector<uint32_t>{66}, size_t(1)}));
  // The view target is chosen in the first fighting frame, then again 256 + a draw later.
  C(c).parameter = 1;
  C(c).viewTargetTimer = 0;
  ScriptDraws({0});
  Update(c);
  EXPECT_EQ(int32_t(C(c).viewTargetTimer), 256);
  Update(c);
  EXPECT_EQ(int32_t(C(c).viewTargetTimer), 255);
  // At an eighth it leaves both teams and is held there.
  Gauge(f, 100, 800);
  Update(c);
  EXPECT_EQ((std::tuple{int16_t(C(c).parameter), int(O(f).actor.team), int(O(f).actor.teamB)}),
            (std::tuple{int16_t(2), 255, 255}));
}

// --- The rows, whole -----------------------------------------------------------------------------

TEST(Type20Rows, EveryRowWhole) {
  // Slot 0, the five principals, slots 7 and 8 (role 255) into result words 6 and 7, then slots
  // 9 to 14 run with their answers dropped; both tasks watch the same slots.
  const auto watched = WithPrincipals({{-1, 7, 255, 6},
                                       {-1, 8, 255, 7},
                                       {-1, 9, 255, -1},
                                       {-1, 10, 255, -1},
                                       {-1, 11, 255, -1},
                                       {-1, 12, 255, -1},
                                       {-1, 13, 255, -1},
                                       {-1, 14, 255, -1}});
  // clang-format off
  // Event 1 builds its task itself (the window at 1536.0, the first x range), so its row names no
  // constructor; events 2 and 3 start the music's fade of 112 passes.
  const EventTaskRow<StageType20Task1> task1[] = {
      {.construct = 0, .run = 0x8259A730, .table = 0, .reset = 1, .capture = true, .clear = true, .view = nullptr, .countdown = 0,
       .watched = watched, .step = StageType20Task1::Step, .upkeep = nullptr}};
  const EventTaskRow<StageType20Task2> task2[] = {
      {.construct = 0x825983D0, .run = 0x8259A8E8, .table = 0x823339F8, .reset = 1, .capture = true, .clear = true, .view = nullptr,
       .countdown = 112, .watched = watched, .step = StageType20Task2::Step, .upkeep = nullptr}};
  // Phases 1 and 2 share event 2 and 3's spawner; the depth limit is 50.
  const EventPhaseRow phases[] = {
      {0, StageType20::SpawnEventTask1}, {1, StageType20::SpawnEventTask2}, {2, StageType20::SpawnEventTask2}};
  const StageTypeRow stage[] = {
      {.construct = 0x82598260, .deletingDestructor = 0x82598448, .advanceEvents = 0x8259AAA0, .dispatch = 0, .table = 0x82333970,
       .depthMax = 50, .phases = phases}};
  const StageControllerRow kind50[] = {
      {.construct = 0x82598558, .think = 0, .retreatStep = 0, .table = 0x82333A04, .base = ControllerKind42::Construct, .end = 0,
       .restsInEvents = true, .retreat = {0, 0, 0}}};
  // The retreat steps: the walk back to depth 288.0, then action 9 (kind 49) or one of 64 to 66 (kind 50).
  const StageControllerRow steps[] = {
      {.construct = 0, .think = 0, .retreatStep = 0x8259A200, .table = 0, .base = nullptr, .end = 0, .restsInEvents = true,
       .retreat = {Fixed16(288), 9, 1}},
      {.construct = 0, .think = 0, .retreatStep = 0x8259A448, .table = 0, .base = nullptr, .end = 0, .restsInEvents = true,
       .retreat = {Fixed16(288), 64, 3}}};
  const DataGetterRow getters[] = {
      {0x825982A8, GetterAnswer::kAddress, 0x82333AB8}, {0x825982B8, GetterAnswer::kAddress, 0x82333AC0},
      {0x825982C8, GetterAnswer::kAddress, 0x82333AD0}, {0x825982D8, GetterAnswer::kAddress, 0x82333AE8},
      {0x825982E8, GetterAnswer::kAddress, 0x82922364}, {0x825982F8, GetterAnswer::kAddress, 0x82922370},
      {0x82598308, GetterAnswer::kAddress, 0x82333AFC}, {0x82598318, GetterAnswer::kAddress, 0x82333EA8}};
  // clang-format on
  ExpectStageRowsWhole(StageType20Task1::kRow, task1);
  ExpectStageRowsWhole(StageType20Task2::kRow, task2);
  ExpectStageRowsWhole(StageType20::kRow, stage);
  ExpectStageRowsWhole(StageType20ControllerKind50::kRow, kind50);
  ExpectStageRowsWhole(StageType20::kControllerRows, steps);
  ExpectStageRowsWhole(kStageType20Getters, getters);

  // Command 6's places (B the centre or the view's left bound), command 9's targets, command 10's
  // codes.
  std::vector<std::tuple<int, int32_t, int32_t, bool>> places;
  for (const Type20Place& p : kType20Places)
    places.push_back({p.slot, p.dx, p.z, p.parameterIsCentre});
  EXPECT_EQ(places, (decltype(places){{0, Fixed16(16), 0, false},
                                      {1, Fixed16(-32), 0, false},
                                      {2, Fixed16(-32), Fixed16(96), false},
                                      {7, Fixed16(-128), 0, true},
                                      {8, Fixed16(48), Fixed16(96), false},
                                      {9, Fixed16(-128), Fixed16(96), true},
                                      {10, Fixed16(-352), 0, true},
                                      {11, Fixed16(-352), Fixed16(192), true},
                                      {12, Fixed16(352), 0, true},
                                      {13, Fixed16(352), Fixed16(96), true},
                                      {14, Fixed16(352), Fixed16(192), true}}));
  std::vector<std::tuple<int, int32_t, int32_t>> targets;
  for (const Type20Target& t : kType20Targets) targets.push_back({t.slot, t.dx, t.z});
  EXPECT_EQ(targets, (decltype(targets){{0, Fixed16(160), 0},
                                        {1, Fixed16(-144), 0},
                                        {2, Fixed16(-144), Fixed16(96)},
                                        {3, Fixed16(-96), Fixed16(96)},
                                        {7, Fixed16(-64), 0},
                                        {8, Fixed16(-64), 0},
                                        {9, Fixed16(-48), Fixed16(288)},
                                        {10, Fixed16(-96), Fixed16(288)},
                                        {11, Fixed16(-144), Fixed16(288)},
                                        {12, Fixed16(48), Fixed16(288)},
                                        {13, Fixed16(96), Fixed16(288)},
                                        {14, Fixed16(144), Fixed16(288)}}));
  std::vector<std::tuple<int32_t, int32_t>> codes;
  for (const Type20WalkCode& c : kType20WalkCodes) codes.push_back({c.code, c.dx});
  EXPECT_EQ(codes, (decltype(codes){{-1, Fixed16(8)}, {-2, Fixed16(-64)}}));
}

}  // namespace
}  // namespace qf::test
