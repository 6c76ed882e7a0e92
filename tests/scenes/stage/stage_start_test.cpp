// Scene phase 1 of the stage: the principal slots, the fighters of slots 0 to 2, and the phase
// in one frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "core/files/resource_set.h"
#include "core/handles/handle.h"
#include "core/packs/text_lookup.h"
#include "core/records/play_work.h"
#include "core/records/player_setup.h"
#include "scenes/stage/stage.h"
#include "tests/scenes/support/stage_routine_fixture.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_factory.h"

namespace qf::test {
namespace {

class StageStartTest : public StageRoutineTest {
 protected:
  StageStartTest() {
    // Fighters of kinds 1 to 7 are bare blocks with a table that answers nothing.
    fighter_table_ = Alloc(4 * 256);
    GuestAddr nothing = NextFakeAddress();
    Fake(nothing, [](rex::Guest) {});
    for (uint32_t s = 0; s < 256; ++s) g().set_u32(fighter_table_ + 4 * s, nothing);
    for (uint32_t kind = 1; kind <= 7; ++kind) {
      Fake(kFighterKindClasses[kind].constructor, [this, kind](rex::Guest t) {
        g().set_u32(t.ctx.r3.u32, fighter_table_);
        made_[kind].push_back(t.ctx.r3.u32);
      });
    }
    InitGameStateSlotHandles(g(), GetGameState(g()));
    GuestAddr setup = GetPlayerSetup(g());
    PlayerSetup::SetPad(g(), setup, 0, 1);  // player 1 on pad 1, player 2 on pad 3
    PlayerSetup::SetPad(g(), setup, 1, 3);
  }
  std::array<int32_t, 5> Principals() {
    std::array<int32_t, 5> out{};
    for (int k = 0; k < 5; ++k) out[k] = S().principalSlots[k];
    return out;
  }
  GuestAddr InSlot(uint32_t slot) { return HandleGet(g(), GameStateSlotHandle(slot)); }
  GameObject& O(GuestAddr f) { return g().ref<GameObject>(f); }

  // The class's answers for the start phase (music 4 with option 2, the script, the view floats),
  // phase 1 entered; answers the script records.
  GuestAddr PrepareStart() {
    answers_[GamePlayScene::kSlotGetMusicTrack] = 4;
    answers_[GamePlayScene::kSlotGetMusicOption] = 2;
    GuestAddr selection = Alloc(sizeof(LayerSelection));
    for (auto& l : g().ref<LayerSelection>(selection).layers) l = -1;
    g().ref<LayerSelection>(selection).placedObjects = -1;
    answers_[Stage::kSlotGetLayerSelection] = selection;
    answers_[Stage::kSlotGetLayoutValue] = Alloc(16);
    answers_[Stage::kSlotGetSceneColours] = Alloc(sizeof(SceneColourRecord));
    GuestAddr floats = Alloc(16);
    for (uint32_t k = 0; k < 4; ++k) g().set_f32(floats + 4 * k, 1.5f + float(k));
    answers_[Stage::kSlotGetSceneWorkFloats] = floats;
    GuestAddr records = Alloc(sizeof(ScriptRecord));
    g().ref<ScriptRecord>(records).limit = 0x1230000;
    answers_[Stage::kSlotGetScriptRecords] = records;
    answers_[Stage::kSlotGetScriptRecordCount] = 1;
    GuestAddr task = Alloc(sizeof(StageScriptTask));
    S().scriptTask = task;
    StateLatchInit(g(), rex::AddrOf(rex::AddrOf(stage_, &Stage::scene), &GamePlayScene::phase), 1);
    StateLatchCommit(g(), rex::AddrOf(rex::AddrOf(stage_, &Stage::scene), &GamePlayScene::phase));
    S().scene.hud.active = 1;
    Choose(-1, 3, 1);
    return records;
  }

  GuestAddr fighter_table_ = 0;
  std::map<uint32_t, std::vector<GuestAddr>> made_;
};

TEST_F(StageStartTest, PrincipalSlotsGoToThePlayersThenInOrder) {
  struct Case {
    int8_t player1, player2;
    std::array<int32_t, 5> slots;  // of roles 1 to 5
  };
  const Case cases[] = {
      {3, 1, {2, 3, 1, 4, 5}},
      {4, 4, {2, 3, 4, 1, 5}},  // player 1 takes role 4; player 2's fighter is role 1's
      {-1, -1, {1, 2, 3, 4, 5}},
      {7, 9, {1, 2, 3, 4, 5}},  // characters beyond the roles match none
      {5, 2, {3, 2, 4, 5, 1}},
  };
  for (const Case& c : cases) {
    Choose(-1, c.player1, c.player2);
    Stage::AssignPrincipalSlots(g(), stage_);
    EXPECT_EQ(Principals(), c.slots) << int(c.player1) << " " << int(c.player2);
  }
}

TEST_F(StageStartTest, FightersOfSlots0To2WithTheirPadsMarksAndPositions) {
  Choose(5, 3, 2);
  SetOptionBit(true);  // player 2's kind 2 comes as kind 7
  GS().slotRecords[1].level = 12;
  Stage::SpawnStartFighters(g(), stage_);
  ASSERT_EQ(made_[5].size(), 1u);
  ASSERT_EQ(made_[3].size(), 1u);
  ASSERT_EQ(made_[7].size(), 1u);
  EXPECT_TRUE(made_[2].empty());
  GuestAddr slot0 = InSlot(0), player1 = InSlot(1), player2 = InSlot(2);
  EXPECT_EQ(slot0, made_[5][0]);
  EXPECT_EQ(player1, made_[3][0]);
  EXPECT_EQ(player2, made_[7][0]);
  struct Want {
    GuestAddr f;
    int32_t z;
    uint8_t tracking;
    int8_t pad;
  };
  for (const Want& w :
       {Want{slot0, 0x600000, 0, 0}, Want{player1, 0, 1, 1}, Want{player2, 0xC00000, 1, 3}}) {
    SCOPED_TRACE(w.f);
    EXPECT_EQ(int32_t(O(w.f).body.position[0]), 0x400000);  // 64.0
    EXPECT_EQ(int32_t(O(w.f).body.position[2]), w.z);
    EXPECT_EQ(O(w.f).small.boxLists, 255);  // the command-owner byte
    EXPECT_EQ(O(w.f).actor.secondRange, w.tracking);
    if (w.tracking) {
      EXPECT_EQ(g().ref<Fighter>(w.f).input.memberIndex, w.pad);
    }
  }
  EXPECT_EQ(O(player1).actor.level, 12);  // the spawn byte from the slot record
  // Player 1's kind 3 brings its companion (kind 6, slot 6), marked as well.
  ASSERT_EQ(made_[6].size(), 1u);
  EXPECT_EQ(InSlot(kCompanionSlot), made_[6][0]);
  EXPECT_EQ(O(made_[6][0]).small.boxLists, 255);
  EXPECT_EQ(int32_t(O(made_[6][0]).body.position[0]), 0x400000);
}

TEST_F(StageStartTest, EmptySlotsAndFightersThatCannotBeMadeSpawnNothing) {
  Choose(-1, -1, 4);
  Stage::SpawnStartFighters(g(), stage_);
  EXPECT_EQ(InSlot(0), 0u);
  EXPECT_EQ(InSlot(1), 0u);
  ASSERT_EQ(made_[4].size(), 1u);
  EXPECT_EQ(InSlot(2), made_[4][0]);
  // A kind that cannot be made (its constructor answers 0): no fighter, nothing written through it.
  HandleRelease(g(), GameStateSlotHandle(2), 0);
  FakeReturning(0x8256D310, 0);
  Choose(12, -1, -1);
  Stage::SpawnStartFighters(g(), stage_);
  EXPECT_EQ(InSlot(0), 0u);
}

TEST_F(StageStartTest, PhaseStartSetsTheStageUpInOneFrame) {
  GuestAddr records = PrepareStart(), task = S().scriptTask;

  EXPECT_EQ(Stage::PhaseStart(g(), stage_), 0u);
  EXPECT_EQ(int16_t(S().scene.phase.pending), 2);
  // The option is asked before the track.
  auto at = [&](uint32_t slot) {
    return std::find(slot_calls_.begin(), slot_calls_.end(), slot) - slot_calls_.begin();
  };
  EXPECT_LT(at(GamePlayScene::kSlotGetMusicOption), at(GamePlayScene::kSlotGetMusicTrack));
  const SceneWork& work = g().ref<SceneWork>(GetSceneWork(g()));
  for (uint32_t k = 0; k < 4; ++k) EXPECT_EQ(float(work.vectors[8][k]), 1.5f + float(k));
  EXPECT_EQ(uint32_t(g().ref<StageScriptTask>(task).records), records);
  EXPECT_EQ(int32_t(g().ref<PlayWork>(GetPlayWork(g())).scrollLeft), 0x1230000);
  EXPECT_EQ(Principals(), (std::array<int32_t, 5>{2, 3, 1, 4, 5}));
  EXPECT_EQ(S().scene.hud.active, 0);
  EXPECT_EQ(InSlot(1), made_[3][0]);

  // Without a script task (no memory at construction) the start goes on without it.
  S().scriptTask = 0;
  answers_[Stage::kSlotGetSceneWorkFloats] = 0;
  EXPECT_EQ(Stage::PhaseStart(g(), stage_), 0u);
}

// The message window's texts are the stage type's bank of the language pack: bank 3 (entry 4)
// of a pack that holds it, and none of a pack that ends before that entry.
TEST_F(StageStartTest, TheStagesTextsComeFromTheLanguagePackAsFarAsItGoes) {
  PrepareStart();
  answers_[GamePlayScene::kSlotGetStageType] = 5;
  image().U32(kStageIndexTable + 4 * 5, 3);
  const GuestAddr request = Alloc(sizeof(LoadRequest));
  g().ref<ResourcePackHandle>(GetResourcePack(g())).languagePack = request;
  for (uint32_t size : {32u * 5 + 16, 32u * 4}) {
    SCOPED_TRACE(size);
    S().messageWindow.textBlock = 0;
    const GuestAddr pack = Alloc(size);
    g().ref<LoadRequest>(request).data = pack;
    if (size > 32 * 4) g().set_u32(pack + 32 * 4, 32 * 5);
    StateLatchInit(g(), rex::AddrOf(rex::AddrOf(stage_, &Stage::scene), &GamePlayScene::phase), 1);
    StateLatchCommit(g(), rex::AddrOf(rex::AddrOf(stage_, &Stage::scene), &GamePlayScene::phase));
    EXPECT_EQ(Stage::PhaseStart(g(), stage_), 0u);
    EXPECT_EQ(uint32_t(S().messageWindow.textBlock), size > 32 * 4 ? pack + 32 * 5 : 0u);
  }
  EXPECT_TRUE(logs().Contains("the language pack at"));
}

}  // namespace
}  // namespace qf::test
