// The fixture of the intermediate stages' closing: a stage of the intermediate class whose event
// method runs the closing states 100 to 106 as a derived dispatcher would, the task tables bound
// from their declarations, a stand-in slot command interpreter (slot 13) that answers what the
// test scripts per slot (a fighter's command word otherwise, -1 for an empty slot), stand-in
// colour records for stage slots 20 and 21 that count their calls, principal slots 1 to 5 and a
// player on slot 1 (so the party reads idle), and the music, sound and cue hearing of the stage
// fixture.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/sound/sound_globals.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "stages/intermediate_stage/closing_events.h"
#include "stages/intermediate_stage/event8_task.h"
#include "stages/intermediate_stage/intermediate_stage.h"
#include "stages/shape/closing_phases.h"
#include "tests/stages/support/stage_type_fixture.h"
#include "world/fighters/fighter_factory.h"

namespace qf::test {

using rex::ppc::Fixed16;

class ClosingTest : public StageTypeTest {
 protected:
  static constexpr float kLevelStep = 1.0f / 128;

  ClosingTest() {
    const GuestAddr dispatch = NextFakeAddress();
    Fake(dispatch, [](Guest t) { RunEventPhases(t, t.ctx.r3.u32, kIntermediateClosingPhases); });
    const GuestAddr interpret = NextFakeAddress();
    Fake(interpret, [this](Guest t) {
      const int32_t slot = t.ctx.r4.s32;
      interpreted_.push_back(slot);
      int32_t answer = -1;
      if (const auto it = script_.find(slot); it != script_.end()) {
        answer = it->second();
      } else if (SlotFighter(t, uint32_t(slot))) {
        answer = A(uint32_t(slot));
      }
      t.ctx.r3.u64 = uint32_t(answer);
    });
    colours_ = Alloc(48);
    triple_ = Alloc(12);
    const GuestAddr colours = NextFakeAddress(), triple = NextFakeAddress();
    Fake(colours, [this](Guest t) {
      ++colour_calls_;
      t.ctx.r3.u64 = colours_;
    });
    Fake(triple, [this](Guest t) {
      ++triple_calls_;
      t.ctx.r3.u64 = triple_;
    });
    // The task tables as the image holds them: the words their classes name.
    for (const rex::ClassTable* cls :
         {&kIntermediateStageEventTask13Class, &kIntermediateStageEventTask14Class,
          &kIntermediateStageEventTask15Class, &kIntermediateStageEventTask16Class,
          &kIntermediateStageEventTask17Class, &kIntermediateStageSpecialEventTaskClass}) {
      for (const rex::SlotRow& row : cls->rows) image().U32(cls->image + 4 * row.slot, row.address);
    }
    MakeStage(IntermediateStage::kVTable,
              {{Stage::kSlotDeletingDestructor, IntermediateStage::DeletingDestructorAddress},
               {Stage::kSlotRunSteps, dispatch},
               {Stage::kSlotSetSlotValue, interpret},
               {Stage::kSlotGetLayoutValue, triple},
               {Stage::kSlotGetSceneColours, colours}},
              {}, sizeof(IntermediateStage));
    for (int32_t k = 0; k < 5; ++k) S().principalSlots[k] = k + 1;
    for (auto& e : State().slotEntries) e = -1;
    State().slotEntries[1] = 0;
    State().stageType = 18;
    TakeMessages();
    image().F32(addr::kCoordHigh, 1.0f);
    image().F32(addr::kCoordLow, 0.0f);
  }

  // The stage latch entered afresh at `state` (the routine's first pass comes next).
  void Enter(int16_t state) {
    InPhase(state);
    S().stepLatch.first = 1;
  }
  // Slot `slot`'s interpreter answer from now on.
  void Answer(int32_t slot, std::function<int32_t()> answer) { script_[slot] = std::move(answer); }
  void Answer(int32_t slot, int32_t value) {
    script_[slot] = [value] { return value; };
  }
  // A fighter at x (whole units) in `slot`.
  GuestAddr At(uint32_t slot, int32_t x) {
    const GuestAddr f = Put(slot);
    O(f).body.position[0] = Fixed16(x);
    return f;
  }
  int32_t N() { return Block().tickCountdown; }
  int32_t Track() { return g().s32(kCurrentMusicTrack); }
  std::vector<int32_t> Sounds() { return PlayedIds(); }
  // The cues played on the scene's active track, in order (from the `from`th sound played on).
  std::vector<int32_t> Cues(size_t from = 0) {
    std::vector<int32_t> ids;
    for (size_t i = from; i < Played().size(); ++i) {
      if (Played()[i].holder == ActiveCue()) ids.push_back(Played()[i].id);
    }
    return ids;
  }
  GuestAddr ActiveCue() {
    const GamePlayScene& s = g().ref<GamePlayScene>(stage_);
    return rex::AddrOf(stage_, &GamePlayScene::trackCues) + sizeof(CueSlot) * s.activeTrack;
  }
  float CueLevel() { return g().ref<CueSlot>(ActiveCue()).level; }
  // A stand-in cue held on the active track, so that its level is kept.
  void HoldCue() {
    const GuestAddr cue = Alloc(16), table = Alloc(4 * (xact3::kCueSetVariable + 1));
    const GuestAddr set = NextFakeAddress();
    Fake(set, [](Guest t) { t.ctx.r3.u64 = 0; });
    g().set_u32(table + 4 * xact3::kCueSetVariable, set);
    g().set_u32(cue, table);
    g().ref<CueSlot>(ActiveCue()).cue = cue;
    g().ref<CueSlot>(ActiveCue()).variableIndex = 0;
  }
  // The class table word of the stage's event task.
  GuestAddr TaskTable() { return Task() ? g().u32(Task()) : 0; }

  std::map<int32_t, std::function<int32_t()>> script_;
  std::vector<int32_t> interpreted_;
  GuestAddr colours_ = 0, triple_ = 0;
  int colour_calls_ = 0, triple_calls_ = 0;
};

}  // namespace qf::test
