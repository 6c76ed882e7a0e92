#include "scenes/gameplay/gameplay_scene.h"

#include "core/drawing/graphics_init.h"
#include "core/handles/handle.h"
#include "core/input/input_globals.h"
#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "core/records/settings.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/scenes/support/gameplay_fixture.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using GamePlaySceneConstructTest = GamePlaySceneTest;

// One of the actions every scene listener binds.
constexpr uint32_t kListenerActionBit = 0x10000;

TEST_F(GamePlaySceneConstructTest, MembersStartAsTheClassDescribesThem) {
  image().F32(addr::kCoordLow, 0.25f);  // the rest level, so that it shows
  Build();
  GamePlayScene& s = Scene();
  EXPECT_EQ(uint32_t(s.base.base.vtable), rex::ClassTableAddress(g(), kGamePlaySceneClass));
  EXPECT_EQ(uint32_t(s.base.exitCode), 0u);
  EXPECT_EQ(int16_t(s.phase.current), 0);
  EXPECT_EQ(s.phase.first, 1);
  for (const TimedCallbackSlot* t :
       {&s.sceneTimer, &s.layerFadeTimers[0], &s.layerFadeTimers[2], &s.crossFadeTimer}) {
    EXPECT_EQ(uint32_t(t->table), addr::kDefaultCallbackTable);
    EXPECT_EQ(int32_t(t->count), 0);
    EXPECT_EQ(int32_t(t->total), 0);
    EXPECT_EQ(int32_t(t->floor), 0);
  }
  // The junk is gone from every word the class sets to 0; the Hud is built inactive.
  EXPECT_EQ(uint32_t(s.placedObjectGraphics), 0u);
  for (const auto* w : {&s.viewRecord, &s.layerSelection, &s.displayLayout, &s.sceneColours,
                        &s.placementTable, &s.layerFadeScripts[0], &s.layerFadeScripts[2]}) {
    EXPECT_EQ(uint32_t(*w), 0u);
  }
  EXPECT_EQ(s.hud.active, 0);
  EXPECT_EQ(uint32_t(s.hud.result), 0u);
  for (const Vec4& c : s.layerColours) {
    EXPECT_EQ(float(c.r), 0.25f);
    EXPECT_EQ(float(c.a), 0.25f);
  }
  EXPECT_EQ(int16_t(s.layerFadeStates[1].current), 0);
  EXPECT_EQ(uint32_t(s.activeTrack), 0u);
  EXPECT_EQ(uint32_t(s.trackCues[1].cue), 0u);
  EXPECT_EQ(uint16_t(s.trackCues[1].variableIndex), 0xFFFF);
  // The projection: no depth records, offsets and scales at rest, the span at the full level.
  EXPECT_EQ(uint32_t(s.layerProjection.depthRecords[2]), 0u);
  EXPECT_EQ(float(s.layerProjection.offsets[1].y), 0.25f);
  EXPECT_EQ(float(s.layerProjection.scales[2]), 0.25f);
  EXPECT_EQ(float(s.layerProjection.stripSpan), 1.0f);
  // Two fixed rectangles and a band strip, in draw layer 5 until bound, both address modes 1.
  EXPECT_EQ(uint32_t(LayerObject(0).vtable), GraphicsObjectFixedRect::kVTable);
  EXPECT_EQ(uint32_t(LayerObject(1).vtable), GraphicsObjectFixedRect::kVTable);
  EXPECT_EQ(uint32_t(LayerObject(2).vtable), GraphicsObjectBandStrip::kVTable);
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(uint32_t(LayerObject(i).layer), 5u) << i;
    EXPECT_EQ(uint32_t(LayerObject(i).material.address.u), 1u) << i;
    EXPECT_EQ(uint32_t(LayerObject(i).material.address.v), 1u) << i;
  }
}

TEST_F(GamePlaySceneConstructTest, ListenerKReadsPadKAfterAFirstCopyOfPad0) {
  g().ref<PadRecord>(PadRecordAt(0)).held = 0x111u;
  g().ref<PadRecord>(PadRecordAt(5)).held = 0x555u;
  g().set_u32(kActiveListenerList, Alloc(sizeof(ListNode)));  // the active list's head cell
  image().U32(kActionTable, kListenerActionBit);              // action 0 meets the mask
  Build();
  const auto listener_actions = [this](uint32_t k) {
    return (rex::GuestPtr<GamePlayScene>(scene_).field(&GamePlayScene::padListeners) + k)
        .field(&InputListener::actions)
        .addr();
  };
  for (uint32_t k = 0; k < GamePlayScene::kPadListeners; ++k) {
    const InputListener& l = Scene().padListeners[k];
    EXPECT_EQ(l.memberIndex, int8_t(k));
    EXPECT_EQ(l.frozenWithGame, 1) << k;
    EXPECT_EQ(uint32_t(l.pad.held), 0x111u) << k;      // copied while the index was still 0
    EXPECT_NE(uint32_t(l.node.list), 0u) << k;         // active
    EXPECT_NE(g().u32(listener_actions(k)), 0u) << k;  // bound
  }
}

TEST_F(GamePlaySceneConstructTest, ResetsThePerPlayRecordsAfterTheScene) {
  g().ref<Settings>(GetSettings(g())).pictureOption = 3;
  image().F32(kPictureScale, 0.125f);
  g().ref<CountdownRecord>(GetPlayCounters(g())).countdown = 9;
  g().ref<PlayWork>(GetPlayWork(g())).count = 7;
  Build();
  // The display level replaces the level Scene's constructor stored.
  EXPECT_EQ(float(g().ref<GraphicsStateBlock>(GetGraphicsState(g())).adjust[3]),
            PictureFactor(g(), 3));
  EXPECT_NE(PictureFactor(g(), 3), 1.0f);
  EXPECT_EQ(int16_t(g().ref<CountdownRecord>(GetPlayCounters(g())).countdown), 0);
  EXPECT_EQ(g().ref<PlayWork>(GetPlayWork(g())).count, 0);
  // The registry starts again with two categories.
  EXPECT_NE(g().u32(kCategoryArrayAddress), 0u);
}

TEST_F(GamePlaySceneConstructTest, FullButtonBindingsWithTheProfileOptionAfterTheEventReset) {
  // Choice 0 of each group binds action 1 (group A) or action 2 (group B) to pad 0's word.
  image().U32(kBindingWords, 0xB0u);
  image().U16(kGroupAActions, 1);
  image().U16(kGroupBActions, 2);
  struct Case {
    uint8_t event;
    bool option;
    bool full;
  };
  for (const Case& c :
       {Case{0, true, true}, Case{0, false, false}, Case{4, true, true}, Case{4, false, false}}) {
    auto& settings = g().ref<Settings>(GetSettings(g()));
    for (ControllerConfig& config : settings.controllers) config = ControllerConfig{};
    g().set_u32(LocalButtonConfigAt(0) + 4, 0);
    g().set_u32(LocalButtonConfigAt(0) + 8, 0);
    GameStateView(g()).stageEvent = c.event;
    auto& flags = GameStateView(g()).profile.flags;
    flags = uint8_t(c.option ? flags | ProfileRecord::kCollidable
                             : flags & ~ProfileRecord::kCollidable);
    // The game state's reset ends the event before the bindings are chosen; the profile stays.
    Build();
    EXPECT_EQ(g().u32(LocalButtonConfigAt(0) + 8), c.full ? 0xB0u : 0u) << int(c.event) << c.option;
    EXPECT_EQ(g().u32(LocalButtonConfigAt(0) + 4), c.full ? 0u : 0xB0u) << int(c.event) << c.option;
  }
}

TEST_F(GamePlaySceneConstructTest, ControllerFactoryAsksTheCurrentSceneBySlotOfTheGameMode) {
  Build();
  UseRecordingTable();
  HandleInit(g(), kCurrentSceneHandle);
  HandleRelease(g(), kCurrentSceneHandle, scene_);
  ASSERT_EQ(GetCurrentGamePlayScene(g()), scene_);
  const GuestAddr fighter = Alloc(sizeof(Fighter));
  g().set_u32(fighter, Alloc(4 * 256));  // a class table that answers nothing
  struct Case {
    uint8_t mode;
    int slot;
  };
  for (const Case& c : {Case{0, GamePlayScene::kSlotCreateController},
                        Case{2, GamePlayScene::kSlotCreateControllerMode2}, Case{1, -1}}) {
    recorded_.clear();
    GameStateView(g()).gameMode = c.mode;
    EXPECT_EQ(ControllerFactory(g(), fighter, 47), 0u);
    if (c.slot < 0) {
      EXPECT_TRUE(recorded_.empty()) << int(c.mode);
      continue;
    }
    ASSERT_EQ(recorded_.size(), 1u) << int(c.mode);
    EXPECT_EQ(recorded_[0].slot, uint32_t(c.slot));
    EXPECT_EQ(recorded_[0].a, scene_);
    EXPECT_EQ(recorded_[0].b, 47u);
  }
}

}  // namespace
}  // namespace qf::test
