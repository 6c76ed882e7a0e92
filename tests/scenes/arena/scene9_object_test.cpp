// Scene 9's object: creation without memory, the draw hook through the image's table, the members
// as constructed in a block of junk, the draw by phase and the players' pad bits.
#include <gtest/gtest.h>

#include "core/drawing/draw_lists.h"
#include "core/input/input_globals.h"
#include "core/records/game_state.h"
#include "tests/scenes/support/arena_fixture.h"

namespace qf::test {
namespace {

class Scene9ObjectTest : public ArenaTest {};

TEST_F(Scene9ObjectTest, CreationWithoutMemoryAnswersZero) {
  heap().FailAll(true);
  EXPECT_EQ(Scene9::Create(g()), 0u);
  heap().FailAll(false);
  const GuestAddr scene = Scene9::Create(g());
  ASSERT_NE(scene, 0u);
  EXPECT_EQ(g().u32(scene), Scene9::kVTable);
  // The scene switch's creator address lands here.
  EXPECT_EQ(g().u32(rex::CallGuest<GuestAddr>(g(), Scene9::CreateAddress)), Scene9::kVTable);
}

TEST_F(Scene9ObjectTest, TheDeletingDestructorFreesOnlyWithBit0) {
  Build();
  EXPECT_EQ(Scene9::DeletingDestructor(g(), scene_, 0), scene_);
  EXPECT_EQ(heap().BlockSize(scene_), sizeof(Scene9));  // destroyed, still allocated
  // Through the class table's address, with bit 0: destroyed and freed.
  Build();
  EXPECT_EQ(rex::CallGuest<GuestAddr>(g(), 0x824EB108u, scene_, 1u), scene_);
  EXPECT_EQ(heap().BlockSize(scene_), 0u);
}

// The image's table answers the class's draw hook once the class pass has run over the planted
// word (the class is declared and listed with the arena scenes): the skip prompt shows through it.
TEST_F(Scene9ObjectTest, TheImageTablesDrawHookRegistersTheSkipPrompt) {
  image().U32(Scene9::kVTable + 4 * Scene9::kSlotDrawHook, NextFakeAddress());
  BindClasses();
  Build();
  S9().skipPrompt.mode = 2;
  rex::CallVirtual(g(), scene_, Scene9::kSlotDrawHook);
  EXPECT_TRUE(Registered(scene_ + uint32_t(offsetof(Scene9, skipPrompt))));
}

TEST_F(Scene9ObjectTest, ConstructionSetsEveryMemberOverJunk) {
  g().set_u32(kActiveListenerList, Alloc(sizeof(ListNode)));  // the active list's head cell
  g().ref<SystemSwitches>(GetSystemSwitches(g())).switchByteE = 7;
  Build();
  const Scene9& s = S9();
  EXPECT_EQ(uint32_t(s.base.base.base.vtable), Scene9::kVTable);
  EXPECT_EQ(uint32_t(s.phaseEffect.vtable), Handle::kVTable);
  EXPECT_EQ(uint32_t(s.phaseEffect.holder), 0u);
  EXPECT_EQ(s.aliveSides, 0);
  for (uint32_t k = 0; k < kParticipantSlots; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(s.walkStates[k].current, 0);
    EXPECT_EQ(s.walkStates[k].first, 1);
    EXPECT_EQ(s.targetX[k], 0);
    EXPECT_EQ(s.targetZ[k], 0);
    EXPECT_EQ(s.eliminationTime[k], -1);
    EXPECT_EQ(s.standings[k].rank, -1);
    EXPECT_EQ(s.standings[k].slot, -1);
    EXPECT_EQ(s.standings[k].value, 0);
    EXPECT_EQ(s.standings[k].fallTime, -1);
    const InputListener& l = s.sceneListeners[k];
    EXPECT_EQ(l.memberIndex, int8_t(k));
    EXPECT_EQ(l.frozenWithGame, 1);
    EXPECT_NE(uint32_t(l.node.list), 0u);  // active
  }
  for (const SpacedVector* v : {&s.teamList, &s.topWinners, &s.loadList}) {
    EXPECT_EQ(uint32_t(v->vector.first), 0u);
    EXPECT_EQ(uint32_t(v->vector.last), 0u);
    EXPECT_EQ(uint32_t(v->vector.end), 0u);
  }
  EXPECT_EQ(uint32_t(s.matchClock.table), addr::kDefaultCallbackTable);
  EXPECT_EQ(s.matchClock.count, 0);
  EXPECT_EQ(uint32_t(s.sceneDefinition), 0u);
  EXPECT_EQ(s.bestKey, 0);
  EXPECT_EQ(s.blendStartView, 0);
  EXPECT_EQ(s.overlayVisible, 0);
  EXPECT_EQ(s.walksActive, 0);
  EXPECT_EQ(s.fastForwardFrames, 0u);
  EXPECT_EQ(float(s.skipPrompt.base.position.y), kSkipPromptY);
  EXPECT_EQ(g().ref<SystemSwitches>(GetSystemSwitches(g())).switchByteE, 0);
}

TEST_F(Scene9ObjectTest, DrawsTheWorldFromPhase5TheOverlayWhileVisibleAndSlot10Always) {
  Build();
  UseRecordingTable();
  struct Case {
    int16_t phase;
    bool overlay;
    std::vector<uint32_t> slots;  // the world's draw asks slots 6 and 7
    bool registered;
  };
  const Case cases[] = {
      {4, false, {10}, false},
      {4, true, {10}, true},
      {5, false, {6, 7, 10}, false},
      {13, true, {6, 7, 10}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    scene_calls_.clear();
    ClearLayers();
    Phase().current = c.phase;
    S9().overlayVisible = c.overlay ? 1 : 0;
    Scene9::Draw(g(), scene_);
    EXPECT_EQ(SceneSlots(), c.slots);
    EXPECT_EQ(Registered(scene_ + uint32_t(offsetof(Scene9, overlay))), c.registered);
  }
}

TEST_F(Scene9ObjectTest, PadBitsGatherTheListenersOfThePlayersPads) {
  Build();
  for (uint32_t k = 0; k < kParticipantSlots; ++k) S9().sceneListeners[k].pad.pressed = 1u << k;
  const GuestAddr setup = GetPlayerSetup(g());
  EXPECT_EQ(Scene9::GatherPlayerPadBits(g(), scene_), 0u);  // no player has a pad
  PlayerSetup::SetPad(g(), setup, 0, 3);
  PlayerSetup::SetPad(g(), setup, 4, 11);
  PlayerSetup::SetPad(g(), setup, 7, 3);  // a pad shared by two players counts once
  EXPECT_EQ(Scene9::GatherPlayerPadBits(g(), scene_), (1u << 3) | (1u << 11));
  // A pad past the twelve listeners gathers nothing.
  g().ref<PlayerSetup>(setup).pads[1] = 12;
  g().ref<PlayerSetup>(setup).pads[2] = 100;
  EXPECT_EQ(Scene9::GatherPlayerPadBits(g(), scene_), (1u << 3) | (1u << 11));
}

}  // namespace
}  // namespace qf::test
