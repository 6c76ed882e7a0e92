// Scene 10: its members, the level write-back when it goes, the phase dispatch, the participant
// start with the second fighter's controller, and the exit phase.
#include <gtest/gtest.h>

#include "core/handles/handle.h"
#include "core/records/save_blocks.h"
#include "core/scenes/scene.h"
#include "core/sound/sound_globals.h"
#include "tests/scenes/support/arena_fixture.h"

namespace qf::test {
namespace {

class Scene10Test : public ArenaTest {
 protected:
  Scene10Test() : ArenaTest({Fighter::kSlotRequestAction, Fighter::kSlotBeforeThink}) {
    Build<Scene10>();
  }
  // Byte +3 of game-mode-2 character record `s` (Settings +91 + 7 s).
  // The record's level byte as stored (the offset is read signed elsewhere).
  uint8_t& Level(uint32_t s) {
    return *reinterpret_cast<uint8_t*>(
        &g().ref<Settings>(GetSettings(g())).mode2Choices[s].levelOffset);
  }
};

TEST_F(Scene10Test, ConstructionAddsTwoWatchesOnSlot0AndTheDisplay) {
  EXPECT_EQ(g().u32(scene_), Scene10::kVTable);
  for (const Scene10PlayerWatch& w : S10().watches) {
    EXPECT_EQ(uint32_t(w.vtable), Scene10PlayerWatch::kVTable);
    EXPECT_EQ(uint32_t(w.slot), 0u);
    EXPECT_EQ(uint32_t(w.restTimer.table), addr::kDefaultCallbackTable);
    EXPECT_EQ(uint32_t(w.tallyTimer.table), addr::kDefaultCallbackTable);
    EXPECT_EQ(w.restTimer.count, 0);
    EXPECT_EQ(w.downFlag, 0);
  }
  EXPECT_EQ(uint32_t(S10().extensionDisplay.base.base.vtable), 0x82012FB4u);  // DisplayObject54's
  heap().FailAll(true);
  EXPECT_EQ(Scene10::Create(g()), 0u);
}

TEST_F(Scene10Test, DestructionWritesTheLevelsOfTheWatchedFightersBack) {
  struct Case {
    const char* what;
    uint32_t slots[2];
    int levels[2];    // -1: no fighter in that slot
    int expected[2];  // the two records' bytes after; -1: left as planted (0x77)
  };
  const Case cases[] = {
      {"120 and 50", {0, 1}, {50, 120}, {206, 20}},
      {"the slot-1 fighter is gone", {0, 1}, {100, -1}, {0, -1}},
      {"before phase 3 both watch slot 0", {0, 0}, {130, 90}, {30, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build<Scene10>();  // each case destroys a scene of its own
    for (uint32_t s : {0u, 1u}) {
      Level(s) = 0x77;
      PlaceInSlot(s, 0);
      if (c.levels[s] >= 0) F(Participant(s)).object.actor.level = uint8_t(c.levels[s]);
      S10().watches[s].slot = c.slots[s];
      S10().watches[s].vtable = 0;
    }
    Scene10::Destruct(g(), scene_);
    for (uint32_t s : {0u, 1u}) {
      EXPECT_EQ(Level(s), c.expected[s] < 0 ? 0x77 : c.expected[s]) << s;
      EXPECT_EQ(uint32_t(S10().watches[s].vtable), Scene10PlayerWatch::kVTable);
    }
    // Then the base's share: the scene's own table back, its handle and vectors released.
    EXPECT_EQ(uint32_t(S9().phaseEffect.holder), 0u);
    EXPECT_EQ(uint32_t(S9().loadList.vector.first), 0u);
  }
}

TEST_F(Scene10Test, TheDispatcherRunsThePhaseOfTheLatchAndNothingFrom8On) {
  FakeReturning(Scene10::PhaseSetUpAddress, 0);
  Phase().current = 2;
  Phase().pending = 3;
  EXPECT_EQ(Scene10::RunPhase(g(), scene_), 0u);
  EXPECT_EQ(Phase().current, 3);  // committed first
  ASSERT_EQ(CallCount(Scene10::PhaseSetUpAddress), 1u);
  EXPECT_EQ(calls().back().r3, scene_);
  for (int16_t p : {8, 9, 200}) {
    EnterPhase(p);
    const size_t before = calls().size();
    EXPECT_EQ(Scene10::RunPhase(g(), scene_), 1u) << p;
    EXPECT_EQ(calls().size(), before);
  }
}

TEST_F(Scene10Test, TheStartPreparesTheFirstTwoFightersAndTheSecondsController) {
  UseRecordingTable();
  HandleRelease(g(), kCurrentSceneHandle, scene_);  // its slot 11 answers controller kinds above 46
  Mode(2);
  const GuestAddr a = Participant(0, 56), b = Participant(1, 3);
  F(Participant(2, 56)).object.actor.level = 1;  // slot 2 is not prepared
  // The fighters are planted: the participant spawn finds no used slot to fill.
  for (uint32_t k = 0; k < 3; ++k) State().slotEntries[k] = -1;
  const GuestAddr record = NewKindRecord(b);
  Kind(record).controllerWord = 0x0230;  // kind 48, parameter 2
  struct Case {
    uint8_t option;
    uint32_t kind;
  };
  for (const Case c : {Case{0, 49}, Case{3, 48}}) {
    SCOPED_TRACE(int(c.option));
    g().ref<Settings>(GetSettings(g())).stanceOption = c.option;
    slot_calls_.clear();
    scene_calls_.clear();
    const size_t objects = ObjectCount();
    Scene10::SpawnParticipantsAndStart(g(), scene_);
    const auto starts = CallsOf(Fighter::kSlotRequestAction);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].fighter, a);
    EXPECT_EQ(starts[1].fighter, b);
    EXPECT_EQ(starts[0].r4, 16u);
    EXPECT_GT(ObjectCount(), objects);  // the kind-56 fighter's launcher objects
    // The second fighter's controller: kind 49, or its kind record's word.
    ASSERT_EQ(scene_calls_.size(), 1u);
    EXPECT_EQ(scene_calls_[0].slot, 11u);
    EXPECT_EQ(scene_calls_[0].r4, c.kind);
    ASSERT_EQ(CallsOf(Fighter::kSlotBeforeThink).size(), 1u);
    EXPECT_EQ(CallsOf(Fighter::kSlotBeforeThink)[0].fighter, b);
  }
  // Empty slots: only the participants are spawned.
  PlaceInSlot(0, 0);
  PlaceInSlot(1, 0);
  slot_calls_.clear();
  scene_calls_.clear();
  Scene10::SpawnParticipantsAndStart(g(), scene_);
  EXPECT_TRUE(slot_calls_.empty());
  EXPECT_TRUE(scene_calls_.empty());
}

TEST_F(Scene10Test, TheExitHandsTheResultBackAndStopsTheMusicWhateverTheResult) {
  HandleHolder holder{};
  const GuestAddr h = Alloc(sizeof(HandleHolder));
  g().ref<HandleHolder>(h) = holder;
  StoreSoundMode(g(), kSoundModeReady);
  // Unlike the stage's exit, the music stops for every result, 1, 3 and 4 too.
  for (const auto& [code, handed] : {std::pair{0u, 1u}, std::pair{1u, 1u}, std::pair{3u, 3u},
                                     std::pair{4u, 4u}, std::pair{2u, 2u}}) {
    SCOPED_TRACE(code);
    g().set_u32(kCurrentMusicTrack, 5);
    g().ref<Scene>(scene_).base.holder = h;
    g().ref<Scene>(scene_).exitCode = code;
    EnterPhase(7);
    EXPECT_EQ(Scene10::RunExitPhase(g(), scene_), 1u);
    EXPECT_EQ(uint32_t(g().ref<HandleHolder>(h).result), handed);
    EXPECT_EQ(uint32_t(g().ref<Scene>(scene_).exitCode), handed);
    EXPECT_EQ(Phase().current, 7);
    EXPECT_EQ(g().s32(kCurrentMusicTrack), -1);
  }
  // No holder: a log line and nothing written.
  g().ref<Scene>(scene_).base.holder = 0;
  EXPECT_EQ(Scene10::RunExitPhase(g(), scene_), 1u);
  EXPECT_TRUE(logs().Contains("not handed back"));
}

}  // namespace
}  // namespace qf::test
