// Stage type 25: the class, its three phases and their waits, the tasks' making and runs, and the
// boss's controller.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "rex/ppc/numeric.h"
#include "tests/stages/support/listed_stage_types.h"
#include "tests/stages/types_21_33/stage_type_25_fixture.h"

namespace qf::test {
namespace {

TEST_F(Type25Test, TheClassIsAPlainStageWithItsTableAndGetters) {
  const GuestAddr stage = crt::OperatorNew(g(), sizeof(StageType25));
  ASSERT_EQ(StageType25::Construct(g(), stage), stage);
  EXPECT_EQ(g().u32(stage), kStageType25Table);
  EXPECT_EQ(StageType25::DeletingDestructor(g(), stage, 1), stage);
  EXPECT_EQ(crt::OperatorNew(g(), sizeof(StageType25)), stage);
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), stage_, GamePlayScene::kSlotGetStageType), 25u);
  EXPECT_EQ(StageType25::GetTable1(g()), 0x82334FE0u);
  EXPECT_EQ(StageType25::GetTable4(g()), 0x82335010u);
  EXPECT_EQ(StageType25::GetTable8(g()), 0x82336118u);
  ExpectCreatedOverUsedBlock(g(), 25, sizeof(StageType25), kStageType25Table,
                             StageType25::DeletingDestructorAddress);
}

TEST_F(Type25Test, Event1WaitsForSlots7To31AndThePreloadThenTheBossDecides) {
  Advance();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ((std::tuple{g().u32(Task()), int(State().stageEvent)}),
            (std::tuple{kStageType25Task1Table, 1}));
  EXPECT_EQ((std::tuple{int32_t(Window().targetCentre), int32_t(Window().currentCentre),
                        int32_t(View().scrollLeft), int32_t(View().scrollRight)}),
            (std::tuple{Fixed16(768), Fixed16(768), Fixed16(512), Fixed16(2048)}));
  DropTask();
  Put(7);
  Advance();
  EXPECT_EQ(Phase(), StageType25::kArrival);
  PlaceInSlot(7, 0);
  preload_waits_ = true;
  Advance();
  EXPECT_EQ(Phase(), StageType25::kArrival);
  preload_waits_ = false;
  Advance();
  EXPECT_EQ((std::tuple{Phase(), g().u32(Task()), int(State().stageEvent), N()}),
            (std::tuple{StageType25::kBoss, kStageType25Task2Table, 2, 112}));
  DropTask();

  // Without the boss, or without its controller, the stage waits.
  Advance();
  EXPECT_EQ(Phase(), StageType25::kBoss);
  GuestAddr c = 0;
  const GuestAddr boss = Boss(1, &c);
  HandleRelease(g(), rex::AddrOf(boss, &GameObject::controlLink), 0);
  Advance();
  EXPECT_EQ((std::tuple{Phase(), N()}), (std::tuple{StageType25::kBoss, 112}));
  HandleRelease(g(), rex::AddrOf(boss, &GameObject::controlLink), c);
  // Active: no count. Worn down: the countdown falls until it runs out.
  Advance();
  EXPECT_EQ(N(), 112);
  C(c).parameter = 2;
  Block().tickCountdown = 2;
  Advance();
  EXPECT_EQ((std::tuple{Phase(), N()}), (std::tuple{StageType25::kBoss, 1}));
  Advance();
  EXPECT_EQ((std::tuple{Phase(), g().u32(Task()), int(State().stageEvent)}),
            (std::tuple{StageType25::kClosing, kStageType25Task3Table, 3}));
  // Phase 2 is final.
  DropTask();
  for (int i = 0; i < 3; ++i) Advance();
  EXPECT_EQ((std::tuple{Phase(), Task()}), (std::tuple{StageType25::kClosing, 0u}));
}

TEST_F(Type25Test, ABeatenBossEndsTheWaitAtOnceAndEvent3IsTriedAgainWithoutMemory) {
  InPhase(StageType25::kBoss);
  GuestAddr c = 0;
  Boss(3, &c);
  Block().tickCountdown = 500;
  Advance();
  EXPECT_EQ((std::tuple{Phase(), N()}), (std::tuple{StageType25::kClosing, 112}));  // event 3's
  ExpectLastEventTriedAgain(StageType25::kClosing, kStageType25Task3Table);
  // Events 1 and 2 are skipped under their number.
  DropTask();
  InPhase(StageType25::kBoss);
  S().stepLatch.first = 1;
  heap().FailAll(true);
  Advance();
  heap().FailAll(false);
  EXPECT_EQ((std::tuple{Task(), int(State().stageEvent)}), (std::tuple{0u, 2}));
}

TEST_F(Type25Test, TheTasksAreBuiltOverJunkKeepTheirSlotsAndFinish) {
  ExpectTasksBuiltOverJunk({{sizeof(StageType25Task1), StageType25Task1::Construct, 0},
                            {sizeof(StageType25Task2), StageType25Task2::Construct, 112},
                            {sizeof(StageType25Task3), StageType25Task3::Construct, 112}});
  WithTask<StageType25Task3>(10);
  for (uint32_t slot : {0u, 7u, 10u, 11u}) Put(slot);
  for (uint32_t slot : {0u, 7u, 10u}) Command(slot, 20 + int32_t(slot));
  Command(11, 19, 5);
  Step();
  EXPECT_EQ(Results<StageType25Task3>(), (std::vector<int32_t>{20, -1, -1, -1, -1, -1, 27, 30}));
  EXPECT_EQ(B(11), 4);
  ExpectFinishedIn(
      Task(),
      {{kStageType25Task1Table, 4}, {kStageType25Task2Table, 6}, {kStageType25Task3Table, 10}});
}

// --- The boss's controller ------------------------------------------------------------------

TEST_F(Type25Test, OnlyKind49InTheLow16BitsMakesTheBossController) {
  for (uint32_t kind : {49u, 0x50031u}) {
    const GuestAddr c = MakeController(kind);
    ASSERT_NE(c, 0u) << kind;
    EXPECT_EQ((std::tuple{g().u32(c), uint32_t(g().ref<StageController>(c).stage)}),
              (std::tuple{kStageType25ControllerTable, stage_}));
  }
  for (uint32_t kind : {48u, 50u, 0x3100u}) EXPECT_EQ(MakeController(kind), 0u) << kind;
  heap().FailAll(true);
  EXPECT_EQ(MakeController(49), 0u);
  heap().FailAll(false);
}

TEST_F(Type25Test, TheBossTargetsAtOnceIsHeldAtAnEighthAndFallsAt114) {
  GuestAddr c = 0;
  const GuestAddr boss = Boss(0, &c);
  auto update = [&] { EXPECT_EQ(StageType25Controller::Update(g(), c), 1u); };
  ScriptDraws({0});
  update();  // the timer starts at 0: a target at once
  EXPECT_EQ((std::tuple{int16_t(C(c).parameter), int32_t(C(c).viewTargetTimer)}),
            (std::tuple{int16_t(1), 256}));
  // While an event runs it does nothing.
  Event(2);
  update();
  EXPECT_EQ(int32_t(C(c).viewTargetTimer), 256);
  Event(0);
  Gauge(boss, 90, 800);
  O(boss).actor.bytes249[1] = 7;
  update();
  EXPECT_EQ((std::tuple{int16_t(C(c).parameter), int16_t(O(boss).actor.gaugeA),
                        int(O(boss).actor.bytes249[1])}),
            (std::tuple{int16_t(2), int16_t(100), 0}));
  // Worn down: from action 16 into action 9 every time it shows 16.
  update();
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{9}));
  // Action 114: gauge 0, action 101, the partner's carried counter - 20, state 3.
  const GuestAddr partner = Put(12);
  O(partner).actor.carriedCounter = 50;
  HandleRelease(g(), rex::AddrOf(boss, &GameObject::actor) + 8 * ActorRecord::kContactPartner,
                partner);
  actions_[boss] = 114;
  update();
  EXPECT_EQ((std::tuple{int16_t(C(c).parameter), int16_t(O(boss).actor.gaugeA),
                        ActionsStarted().back(), int(O(boss).actor.command),
                        int(O(boss).small.boxLists), int(O(partner).actor.carriedCounter)}),
            (std::tuple{int16_t(3), int16_t(0), 101u, 1, 0, 30}));
  slot_calls_.clear();
  update();
  EXPECT_TRUE(SlotOrder().empty());
}

}  // namespace
}  // namespace qf::test
