// The stage classes of types 0, 1, 4 and 5 as CreateStage makes them over junk, their deleting
// destructors with flags 0 and 1, and event 1's task over junk.
#include <gtest/gtest.h>

#include <cstring>

#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "platform/crt/crt.h"
#include "scenes/stage/create_stage.h"
#include "scenes/stage/stage.h"
#include "stages/types_00_06/stage_type_00.h"
#include "stages/types_00_06/stage_type_01.h"
#include "stages/types_00_06/stage_type_04.h"
#include "stages/types_00_06/stage_type_05.h"
#include "tests/scenes/support/stage_fixture.h"

namespace qf::test {
namespace {

// Builds stages through CreateStage in guest memory and checks what construction writes and what
// the deleting destructors do with the block. The junk tests rely on the allocator handing back
// the block just freed: a block of the class's size is filled with 0xA5 and freed, and CreateStage
// must then return that same address, so a field that reads 0 was written by construction. The
// fixture's constructor has to plant slot 0 of the base table and bind the classes before a test
// makes a stage. The depth and scroll checks go through View(), which looks up the shared
// play-work record at each use.
class StageTypeObjectTest : public StageTest {
 protected:
  StageTypeObjectTest() {
    image().U32(Stage::kVTable, NextFakeAddress());  // slot 0, which the class pass binds
    BindClasses();
  }
  PlayWork& View() { return g().ref<PlayWork>(GetPlayWork(g())); }
};

TEST_F(StageTypeObjectTest, CreateStageBuildsTypes0To4OverJunkAndTheirDestructorsFreeOnFlag1) {
  struct Case {
    uint8_t type;
    GuestAddr table;
    GuestAddr deleting;
    bool depthCleared;  // PlayWork's depth word: 0, or what the stage base leaves there
  };
  // What the stage base leaves in the depth word.
  const GuestAddr plain = crt::OperatorNew(g(), sizeof(Stage));
  // 77 goes in before the base constructor runs, and again before CreateStage in the loop, so both
  // start from the same depth. Whatever the base makes of it is what type 4, whose row has
  // depthCleared false, must show as well.
  View().depthMax = 77;
  Stage::Construct(g(), plain);
  const uint16_t base_depth = View().depthMax;
  Stage::Destruct(g(), plain);
  crt::OperatorDelete(g(), plain);
  // With a base depth of 0 the depthCleared rows and type 4's row would expect the same value, and
  // the check could not tell them apart.
  ASSERT_NE(base_depth, 0);
  const Case cases[] = {
      {0, StageType00::kVTable, StageType00::DeletingDestructorAddress, true},
      {66, StageType00::kVTable, StageType00::DeletingDestructorAddress, true},
      {255, StageType00::kVTable, StageType00::DeletingDestructorAddress, true},
      {1, StageType01::kVTable, StageType01::DeletingDestructorAddress, true},
      {4, StageType04::kVTable, StageType04::DeletingDestructorAddress, false},
  };
  EXPECT_EQ(kStageClassRows[0].constructor, StageType00::ConstructAddress);
  EXPECT_EQ(kStageClassRows[1].constructor, StageType01::ConstructAddress);
  EXPECT_EQ(kStageClassRows[4].constructor, StageType04::ConstructAddress);
  for (Case c : cases) {
    SCOPED_TRACE(int(c.type));
    const uint8_t byte = c.type;
    // Bytes above 65 are expected to build type 0, so 66 and 255 use row 0 for the block size,
    // while the game state still receives the raw byte.
    if (c.type > 65) c.type = 0;
    // The block CreateStage will get, filled with junk first.
    GuestAddr junk = crt::OperatorNew(g(), kStageClassRows[c.type].size);
    std::memset(g().host(junk), 0xA5, kStageClassRows[c.type].size);
    // An allocation placed between this free and CreateStage could take the junk block, and the
    // address check below would then fail.
    crt::OperatorDelete(g(), junk);
    View().depthMax = 77;
    GameStateView(g()).stageType = byte;
    const GuestAddr stage = CreateStage(g());
    ASSERT_EQ(stage, junk);
    const Stage& s = g().ref<Stage>(stage);
    EXPECT_EQ(uint32_t(s.scene.base.base.vtable), c.table);
    EXPECT_EQ(uint32_t(s.eventTask), 0u);
    EXPECT_EQ(s.stepLatch.first, 1);
    EXPECT_EQ(View().depthMax, c.depthCleared ? 0 : base_depth);
    // Flags 0: destroyed, the block kept.
    EXPECT_EQ(rex::CallGuest<GuestAddr>(g(), c.deleting, stage, 0u), stage);
    // The destroyed block is still allocated, so a second one of the same size must lie elsewhere.
    // Since flags 0 leave the freeing to the caller, both are then released by hand.
    GuestAddr other = crt::OperatorNew(g(), kStageClassRows[c.type].size);
    EXPECT_NE(other, stage);
    crt::OperatorDelete(g(), other);
    crt::OperatorDelete(g(), stage);
    // Flags 1 on a stage built again: the block freed.
    const GuestAddr again = CreateStage(g());
    ASSERT_NE(again, 0u);
    EXPECT_EQ(rex::CallGuest<GuestAddr>(g(), c.deleting, again, 1u), again);
    // Getting the same address for the same size is how the test sees that the destructor gave the
    // block back.
    const GuestAddr reused = crt::OperatorNew(g(), kStageClassRows[c.type].size);
    EXPECT_EQ(reused, again);
    crt::OperatorDelete(g(), reused);
  }
}

TEST_F(StageTypeObjectTest, CreateStageBuildsType5OverJunkWithItsWaveCounterCleared) {
  EXPECT_EQ(kStageClassRows[5].constructor, StageType05::ConstructAddress);
  // Type 5 embeds a Stage and adds a wave counter, so the junk has to cover the whole StageType05
  // for the cleared counter to prove anything.
  const GuestAddr junk = crt::OperatorNew(g(), sizeof(StageType05));
  std::memset(g().host(junk), 0xA5, sizeof(StageType05));
  crt::OperatorDelete(g(), junk);
  GameStateView(g()).stageType = 5;
  const GuestAddr stage = CreateStage(g());
  ASSERT_EQ(stage, junk);
  const StageType05& s = g().ref<StageType05>(stage);
  EXPECT_EQ(uint32_t(s.stage.scene.base.base.vtable), StageType05::kVTable);
  EXPECT_EQ(uint32_t(s.waveCounter), 0u);
  EXPECT_EQ(int32_t(View().scrollLeft), StageType05::kRangeLow);
  EXPECT_EQ(int32_t(View().scrollRight), StageType05::kRangeHigh);
  EXPECT_EQ(View().depthMax, 300);
  EXPECT_EQ(StageType05::DeletingDestructor(g(), stage, 1), stage);
  const GuestAddr reused = crt::OperatorNew(g(), sizeof(StageType05));
  EXPECT_EQ(reused, stage);
  crt::OperatorDelete(g(), reused);
}

TEST_F(StageTypeObjectTest, Event1sTaskOverJunkClearsItsResultsAndTheSlotCommandBlock) {
  GameStateView(g()).stageType = 1;
  const GuestAddr stage = CreateStage(g());
  ASSERT_NE(stage, 0u);
  Stage& s = g().ref<Stage>(stage);
  // The 9 is written after the stage is built, so the 0 read at the end is the work of the task's
  // constructor and not of the stage's.
  s.slotCommandBlock.commands[3] = 9;
  const GuestAddr task = crt::OperatorNew(g(), sizeof(StageType01Task1));
  std::memset(g().host(task), 0xA5, sizeof(StageType01Task1));
  EXPECT_EQ(StageType01Task1::Construct(g(), task, stage), task);
  const StageType01Task1& t = g().ref<StageType01Task1>(task);
  EXPECT_EQ(uint32_t(t.task.vtable), StageType01Task1::kVTable);
  EXPECT_EQ(uint32_t(t.task.stage), stage);
  for (const auto& r : t.results) EXPECT_EQ(int32_t(r), 0);
  EXPECT_EQ(int32_t(s.slotCommandBlock.commands[3]), 0);
  Stage::Destruct(g(), stage);
}

}  // namespace
}  // namespace qf::test
