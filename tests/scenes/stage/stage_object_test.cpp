// The stage object: what a fresh stage holds, the join byte, the choice words, what destruction
// frees, and a stage whose intro or script task found no memory.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "core/records/game_state.h"
#include "core/records/player_setup.h"
#include "core/records/save_blocks.h"
#include "platform/crt/crt.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/stage/create_stage.h"
#include "scenes/stage/stage.h"
#include "tests/scenes/support/stage_fixture.h"

namespace qf::test {
namespace {

class StageObjectTest : public StageTest {
 protected:
  static constexpr float kCover = 0.75f;  // C1 as seeded here: the cover's alpha

  StageObjectTest() {
    image().F32(addr::kCoordHigh, kCover);
    image().U32(Stage::kVTable, NextFakeAddress());  // slot 0, which the class pass binds
    BindClasses();
  }
  ~StageObjectTest() override {
    if (stage_) Stage::Destruct(g(), stage_);
  }
  GuestAddr Build() {
    stage_ = crt::OperatorNew(g(), sizeof(Stage));
    std::memset(g().host(stage_), 0xA5, sizeof(Stage));
    EXPECT_EQ(Stage::Construct(g(), stage_), stage_);
    return stage_;
  }
  Stage& S() { return g().ref<Stage>(stage_); }

  GuestAddr stage_ = 0;
};

TEST_F(StageObjectTest, FreshStageHasNoTaskStepZeroEnteredAndTheCoverUp) {
  Build();
  Stage& s = S();
  EXPECT_EQ(uint32_t(s.scene.base.base.vtable), Stage::kVTable);
  EXPECT_EQ(uint32_t(s.eventTask), 0u);
  EXPECT_EQ(int16_t(s.stepLatch.current), 0);
  EXPECT_EQ(int16_t(s.stepLatch.pending), 0);
  EXPECT_EQ(s.stepLatch.first, 1);  // the first commit reports step 0 as entered
  EXPECT_EQ(uint32_t(s.stepTimer.table), addr::kDefaultCallbackTable);
  EXPECT_EQ(int32_t(s.stepTimer.count), 0);
  // The cover: black at the cover's alpha at once, no fade running, layer 7, key -9.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(float(s.stageFader.colour[k]), 0.0f);
  EXPECT_EQ(float(s.stageFader.colour[3]), kCover);
  EXPECT_EQ(s.stageFader.idle, 1);
  EXPECT_EQ(uint32_t(s.stageFader.quad.header.layer), 7u);
  EXPECT_EQ(int32_t(s.stageFader.quad.header.sortKey), -9);
  for (uint8_t b : {s.gameOverFlag, s.eventSeen, s.exitFadeAlternate, s.exitFadeCue}) {
    EXPECT_EQ(b, 0);
  }
  EXPECT_EQ(int32_t(s.skipPromptTimer), 0);
  EXPECT_EQ(int32_t(s.fastForwardFrames), 0);
  EXPECT_EQ(uint32_t(s.clearState), 0u);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(int32_t(s.principalSlots[k]), 0);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(int32_t(s.recoveryState[k]), 0);
    EXPECT_EQ(int32_t(s.recoveryTimer[k]), 0);
  }
  // The intro and an idle script task of this stage.
  ASSERT_NE(uint32_t(s.intro), 0u);
  EXPECT_EQ(uint32_t(g().ref<StageTitleCard>(s.intro).stage), stage_);
  ASSERT_NE(uint32_t(s.scriptTask), 0u);
  const StageScriptTask& task = g().ref<StageScriptTask>(s.scriptTask);
  EXPECT_EQ(uint32_t(task.vtable), StageScriptTask::kVTable);
  EXPECT_EQ(uint32_t(task.stage), stage_);
  EXPECT_EQ(uint32_t(task.records), 0u);
  EXPECT_EQ(task.state.first, 1);
  EXPECT_EQ(uint32_t(task.counter), 0u);
  EXPECT_EQ(task.flag, 0);
  // The texts and quads as built.
  EXPECT_EQ(uint32_t(s.stageText.layer), 12u);
  EXPECT_EQ(s.stageText.shadow, 1);
  EXPECT_EQ(s.stageText.outline, 1);
  EXPECT_EQ(uint32_t(s.overlayQuad.base.layer), 11u);
  EXPECT_EQ(float(s.overlayQuad.position.x), kCentreX);
  EXPECT_EQ(float(s.overlayQuad.position.y), kCentreY);
  EXPECT_EQ(uint32_t(s.screenQuad.header.layer), 12u);
  EXPECT_EQ(float(s.screenQuad.rectangle.scale.x), kCover);  // the two trailing floats: C1 ...
  // The slot command block: every byte cleared over the junk.
  for (uint32_t i = 0; i < sizeof(SlotCommandBlock); ++i) {
    ASSERT_EQ(g().u8(rex::AddrOf(stage_, &Stage::slotCommandBlock) + i), 0) << i;
  }
}

TEST_F(StageObjectTest, JoinInIsAllowedUntilBothPlayersHaveChosen) {
  struct Case {
    int8_t player1, player2;
    uint8_t allowed;
  };
  for (const Case& c : {Case{-1, -1, 1}, Case{3, -1, 1}, Case{-1, 0, 1}, Case{3, 0, 0}}) {
    GS().slotEntries[1] = c.player1;
    GS().slotEntries[2] = c.player2;
    Build();
    EXPECT_EQ(S().joinInAllowed, c.allowed) << int(c.player1) << " " << int(c.player2);
    Stage::Destruct(g(), stage_);
    stage_ = 0;
  }
}

TEST_F(StageObjectTest, ChoiceWordsStartAsTheProgressWordsAndThePadsAreSaved) {
  ProgressData& progress = g().ref<ProgressData>(GetProgressData(g()));
  progress.kindBits[0] = 0x12345678;
  progress.kindBits[1] = 0x9ABCDEF0;
  GS().flagWords[0] = 1;
  GS().flagWords[1] = 2;
  GS().flagWords[2] = 3;
  GuestAddr setup = GetPlayerSetup(g());
  PlayerSetup::SetPad(g(), setup, 1, 2);
  Build();
  EXPECT_EQ(uint32_t(GS().flagWords[0]), 0x12345678u);
  EXPECT_EQ(uint32_t(GS().flagWords[1]), 0x9ABCDEF0u);
  EXPECT_EQ(uint32_t(GS().flagWords[2]), 3u);              // only the two choice words
  EXPECT_EQ(g().ref<PlayerSetup>(setup).savedPads[1], 2);  // the assignment is saved
}

TEST_F(StageObjectTest, DestructionFreesARunningTaskWithoutItsDestructor) {
  Build();
  GuestAddr task_table = Alloc(16);
  GuestAddr task_destructor = NextFakeAddress();
  Fake(task_destructor, [](rex::Guest) {});
  g().set_u32(task_table, task_destructor);
  GuestAddr task = crt::OperatorNew(g(), sizeof(StageTask));
  g().set_u32(task, task_table);
  S().eventTask = task;
  GuestAddr script = S().scriptTask, intro = S().intro;
  Stage::Destruct(g(), stage_);
  // The event task, the script task and the intro are freed as plain storage.
  EXPECT_EQ(heap().BlockSize(task), 0u);
  EXPECT_EQ(heap().BlockSize(script), 0u);
  EXPECT_EQ(heap().BlockSize(intro), 0u);
  EXPECT_EQ(CallCount(task_destructor), 0u);
  EXPECT_EQ(uint32_t(S().eventTask), 0u);
  EXPECT_EQ(uint32_t(S().scriptTask), 0u);
  EXPECT_EQ(uint32_t(S().intro), 0u);
  crt::OperatorDelete(g(), stage_);
  stage_ = 0;
}

TEST_F(StageObjectTest, WithoutMemoryForTheIntroOrTheScriptTaskTheStageHasNone) {
  // The stage's own block first; then every allocation of the construction fails.
  stage_ = crt::OperatorNew(g(), sizeof(Stage));
  heap().FailAll(true);
  EXPECT_EQ(Stage::Construct(g(), stage_), stage_);
  heap().FailAll(false);
  EXPECT_EQ(uint32_t(S().intro), 0u);
  EXPECT_EQ(uint32_t(S().scriptTask), 0u);
  EXPECT_TRUE(logs().Contains("stage intro not allocated"));
  EXPECT_TRUE(logs().Contains("stage script task not allocated"));
  Stage::Destruct(g(), stage_);  // nothing to free, nothing written through 0
  stage_ = 0;
}

}  // namespace
}  // namespace qf::test

namespace qf::test {
namespace {

// Each stage type's class, with its constructor faked at the row's address.
class CreateStageTest : public StageTest {
 protected:
  struct Made {
    GuestAddr constructor, block;
    uint32_t size;
  };
  CreateStageTest() {
    std::set<GuestAddr> constructors;
    for (const StageClassRow& row : kStageClassRows) constructors.insert(row.constructor);
    for (GuestAddr c : constructors) {
      Fake(c, [this, c](rex::Guest t) {
        made_.push_back({c, t.ctx.r3.u32, heap().BlockSize(t.ctx.r3.u32)});
        if (refused_.count(c)) t.ctx.r3.u64 = 0;  // answers the object otherwise
      });
    }
  }
  GuestAddr Create(uint8_t type) {
    GS().stageType = type;
    return CreateStage(g());
  }
  std::vector<Made> made_;
  std::set<GuestAddr> refused_;
};

TEST_F(CreateStageTest, EachTypeGetsItsClassAndOutOfRangeTheFallback) {
  // Constructor addresses and sizes of the stage types as the game has them.
  struct Case {
    uint8_t type;
    GuestAddr constructor;
    uint32_t size;
  };
  const Case cases[] = {
      {0, 0x8256D9F8, 203960},   {1, 0x82570C50, 203960},  {3, 0x82576640, 204016},
      {9, 0x82580EF8, 203976},   {18, 0x82595208, 203968}, {42, 0x825B6828, 203960},
      {44, 0x825B6828, 203960},  {43, 0x825B6910, 203960}, {45, 0x825B6910, 203960},
      {65, 0x825CD2B8, 203968},  {66, 0x8256D9F8, 203960}, {200, 0x8256D9F8, 203960},
      {255, 0x8256D9F8, 203960},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.type));
    made_.clear();
    GuestAddr stage = Create(c.type);
    ASSERT_EQ(made_.size(), 1u);
    EXPECT_EQ(made_[0].constructor, c.constructor);
    EXPECT_EQ(made_[0].size, c.size);
    EXPECT_EQ(stage, made_[0].block);
    EXPECT_EQ(GS().stageType, c.type);  // the game state is not changed
  }
  // Twice the same type: two objects.
  made_.clear();
  EXPECT_NE(Create(5), Create(5));
}

TEST_F(CreateStageTest, IntermediateStageClassesGetRoomForItsByte) {
  for (uint8_t type : {18, 21, 24, 26, 29}) {
    made_.clear();
    Create(type);
    ASSERT_EQ(made_.size(), 1u);
    EXPECT_EQ(made_[0].size, kStageSize + 8) << int(type);
  }
}

TEST_F(CreateStageTest, AConstructorAnsweringZeroFreesItsBlockOnceLoggedPerType) {
  refused_ = {kStageClassRows[7].constructor};
  for (int i = 0; i < 2; ++i) {
    made_.clear();
    EXPECT_EQ(Create(7), 0u);
    ASSERT_EQ(made_.size(), 1u);
    EXPECT_EQ(heap().BlockSize(made_[0].block), 0u);  // freed
  }
  EXPECT_EQ(logs().Count("stage type 7: its class is not built"), 1u);
  heap().FailAll(true);
  made_.clear();
  EXPECT_EQ(Create(8), 0u);  // no storage: no constructor runs
  heap().FailAll(false);
  EXPECT_TRUE(made_.empty());
}

}  // namespace
}  // namespace qf::test
