// The stage's script task: no script, items the view has passed, the two pauses, the area-clear
// wait, the end of the script, and the back limit of the view.
#include <gtest/gtest.h>

#include <vector>

#include "core/handles/handle.h"
#include "core/records/play_work.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/stage.h"
#include "tests/scenes/support/stage_routine_fixture.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

class StageScriptTest : public StageRoutineTest {
 protected:
  using S = StageScriptTask;
  struct Item {
    int32_t kind, x;
  };
  struct Record {
    int32_t limit, hold;
    std::vector<Item> items;
  };

  StageScriptTest() {
    task_ = Alloc(sizeof(StageScriptTask));
    T().vtable = StageScriptTask::kVTable;
    T().stage = stage_;
    StateLatchInit(g(), rex::AddrOf(task_, &StageScriptTask::state), 0);
    View().edgeLeft = Fixed16(0);
    View().edgeRight = Fixed16(100);
    View().centreX = Fixed16(50);
    GS().sceneByte = 7;  // the first enemy slot, as every scene start leaves it
  }
  StageScriptTask& T() { return g().ref<StageScriptTask>(task_); }
  PlayWork& View() { return g().ref<PlayWork>(GetPlayWork(g())); }

  // The records in guest memory; fighter items spawn kind 55 into slot 6, below the first enemy
  // slot, so that the area-clear wait never counts what they bring in.
  GuestAddr Records(const std::vector<Record>& records) {
    GuestAddr at = Alloc(uint32_t(sizeof(ScriptRecord) * records.size()) + 16);
    for (size_t r = 0; r < records.size(); ++r) {
      ScriptRecord& rec = g().ref<ScriptRecord>(at + uint32_t(sizeof(ScriptRecord) * r));
      rec.limit = records[r].limit;
      rec.hold = records[r].hold;
      GuestAddr items = Alloc(uint32_t(sizeof(ScriptItem) * records[r].items.size()) + 16);
      for (size_t i = 0; i < records[r].items.size(); ++i) {
        ScriptItem& it = g().ref<ScriptItem>(items + uint32_t(sizeof(ScriptItem) * i));
        it.kind = records[r].items[i].kind;
        it.x = records[r].items[i].x;
        it.fighterKind = 55;
        it.slot = 6;
        it.marker = ScriptItem::kNoMarker;
      }
      g().ref<ScriptRecord>(at + uint32_t(sizeof(ScriptRecord) * r)).items = items;
      g().ref<ScriptRecord>(at + uint32_t(sizeof(ScriptRecord) * r)).itemCount =
          int32_t(records[r].items.size());
    }
    return at;
  }
  void Start(const std::vector<Record>& records) {
    StageScriptTask::Start(g(), task_, Records(records), int32_t(records.size()));
  }
  void Run() { StageScriptTask::Run(g(), task_); }
  int16_t State() { return T().state.current; }
  void Live(uint32_t slot) {
    GuestAddr object = Alloc(16);
    HandleTarget::Construct(g(), object);
    HandleRelease(g(), GameStateSlotHandle(slot), object);
  }

  GuestAddr task_ = 0;
};

TEST_F(StageScriptTest, WithoutRecordsTheTaskNeverRunsNorTouchesTheBackLimit) {
  View().scrollLeft = Fixed16(-5);
  StageScriptTask::Start(g(), task_, 0, 3);
  Run();
  StageScriptTask::Start(g(), task_, Records({{Fixed16(10), 0, {}}}), 0);
  Run();
  EXPECT_EQ(uint32_t(T().records), 0u);
  EXPECT_EQ(int32_t(View().scrollLeft), Fixed16(-5));
  EXPECT_EQ(State(), S::kWaitHold);
}

TEST_F(StageScriptTest, ItemsTheViewHasPassedComeInOneAfterAnotherInOnePass) {
  Start({{Fixed16(500), 0, {{0, 10}, {0, 100}, {0, 101}, {0, 300}}}});
  EXPECT_EQ(int32_t(View().scrollLeft), Fixed16(500));  // the start sets record 0's limit
  Run();
  // x 10 and 100 are reached by the view's right edge (100); 101 is beyond both it and the centre.
  EXPECT_EQ(int32_t(T().itemIndex), 2);
  EXPECT_EQ(State(), S::kWalkItems);
  View().edgeRight = Fixed16(90);
  View().centreX = Fixed16(101);  // the centre alone reaching it is enough
  Run();
  EXPECT_EQ(int32_t(T().itemIndex), 3);
  View().centreX = Fixed16(400);
  Run();  // the last item, then the record is done and the area is clear: on to the end
  EXPECT_EQ(int32_t(T().recordIndex), 1);
  EXPECT_EQ(State(), S::kFinished);
}

TEST_F(StageScriptTest, AnEventAsTheLastItemGoesStraightToTheNextRecord) {
  Live(10);  // an enemy alive: the area-clear wait would hold
  Start({{Fixed16(100), 0, {{0, 0}, {ScriptItem::kWaitForEvent, 0}}},
         {Fixed16(200), 0, {{0, 9999}}}});
  GS().scriptByte947 = 0x80;
  Run();
  EXPECT_EQ(State(), S::kWaitEvent);
  EXPECT_EQ(GS().scriptByte947, 0);  // cleared on entry
  Run();
  EXPECT_EQ(State(), S::kWaitEvent);
  GS().scriptByte947 = 0xFF;  // the event has run its course
  Run();
  EXPECT_EQ(int32_t(T().recordIndex), 1);
  EXPECT_EQ(int32_t(T().limit), Fixed16(200));
  EXPECT_EQ(State(), S::kWalkItems);  // record 1 opened, its item not reached
}

TEST_F(StageScriptTest, AnEventInsideARecordReturnsToItsItems) {
  Start({{Fixed16(100), 0, {{ScriptItem::kWaitForEvent, 0}, {0, 9999}}}});
  Run();
  GS().scriptByte947 = 0xFE;
  Run();
  EXPECT_EQ(State(), S::kWalkItems);
  EXPECT_EQ(int32_t(T().itemIndex), 1);
  EXPECT_EQ(int32_t(T().recordIndex), 0);
}

TEST_F(StageScriptTest, TheAreaClearWaitHoldsWhileAnEnemyLives) {
  Live(31);
  Live(6);  // below the first enemy slot: not counted
  Start({{Fixed16(100), 0, {{0, 0}}}, {Fixed16(100), 0, {}}});
  Run();
  EXPECT_EQ(State(), S::kWaitClear);
  HandleRelease(g(), GameStateSlotHandle(31), 0);
  Run();
  EXPECT_EQ(State(), S::kFinished);
}

TEST_F(StageScriptTest, TheFilesPauseWaitsForThePreloadGroupThenAdoptsIt) {
  UseFileList(FileList(false, {}, false, {8}));
  Start({{Fixed16(100), 0, {{ScriptItem::kAdoptFiles, 0}, {0, 9999}}}});
  Run();
  EXPECT_EQ(State(), S::kAdoptFiles);
  Run();
  EXPECT_EQ(State(), S::kAdoptFiles);
  Hold(File(8));  // ready
  Cache(File(8));
  Run();
  EXPECT_FALSE(Cached(File(8)));  // adopted
  EXPECT_EQ(State(), S::kWalkItems);
  EXPECT_EQ(int32_t(T().itemIndex), 1);
}

TEST_F(StageScriptTest, TheHoldWordHoldsTheStartAndEachRecordSetsIt) {
  View().scrollRight = 1;
  Start({{Fixed16(100), 77, {{0, 9999}}}});
  Run();
  EXPECT_EQ(State(), S::kWaitHold);
  View().scrollRight = 0;
  T().counter = 5;
  T().flag = 1;
  Run();
  EXPECT_EQ(State(), S::kWalkItems);
  EXPECT_EQ(int32_t(View().scrollRight), 77);
  EXPECT_EQ(int32_t(T().hold), 77);
  EXPECT_EQ(int32_t(T().counter), 0);
  EXPECT_EQ(T().flag, 0);
}

TEST_F(StageScriptTest, TheBackLimitFollowsTheViewOnlyOutsideEvents) {
  struct Case {
    uint8_t event;
    int32_t before, viewLeft, limit, after;
  };
  // clang-format off
  const Case cases[] = {
      {0, Fixed16(10), Fixed16(50), Fixed16(200), Fixed16(50)},  // raised to the view
      {0, Fixed16(80), Fixed16(50), Fixed16(200), Fixed16(80)},  // never lowered
      {0, Fixed16(10), Fixed16(250), Fixed16(200), Fixed16(200)},  // the view past the limit: the limit
      {3, Fixed16(10), Fixed16(50), Fixed16(200), Fixed16(10)},  // an event runs: left alone
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    StateLatchInit(g(), rex::AddrOf(task_, &StageScriptTask::state), 0);
    Start({{c.limit, 0, {{0, 9999}}}});
    View().scrollLeft = c.before;
    View().edgeLeft = c.viewLeft;
    GS().stageEvent = c.event;
    Run();
    EXPECT_EQ(int32_t(View().scrollLeft), c.after);
  }
}

TEST_F(StageScriptTest, AfterTheLastRecordTheTaskStaysFinished) {
  Start({{Fixed16(100), 0, {}}});
  Run();
  EXPECT_EQ(State(), S::kFinished);
  T().recordIndex = 0;  // nothing but a new start brings it back
  for (int i = 0; i < 3; ++i) Run();
  EXPECT_EQ(State(), S::kFinished);
  Start({{Fixed16(100), 0, {{0, 9999}}}});
  Run();
  EXPECT_EQ(State(), S::kWalkItems);
}

}  // namespace
}  // namespace qf::test
