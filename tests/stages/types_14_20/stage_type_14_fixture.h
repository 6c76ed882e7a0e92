// The fixture of stage type 14's tests: a type-14 stage with its class, task and controller
// tables planted at the image's addresses, principal slots 1 to 5, a player on slot 1, the
// registry and the display system up, the spawned kinds (1, 14, 15) made as bare blocks of the
// fixture's table (noted in order), per-fighter action answers, and the stage's file list.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/progress_data.h"
#include "platform/crt/crt.h"
#include "stages/types_07_13/task_finished_tests.h"
#include "stages/types_14_20/stage_type_14.h"
#include "stages/types_51_65/type56_finished_tests.h"
#include "tests/stages/support/stage_type_fixture.h"
#include "world/attached_displays/attached_display_system.h"
#include "world/fighters/fighter_factory.h"
#include "world/objects/object_registry.h"

namespace qf::test {

constexpr int32_t U(int32_t whole) {
  return whole * 0x10000;
}
inline constexpr float kLevelStep = 1.0f / 128;  // the image's music level per pass, as planted
// An image word for event 2's finished test that no routine answers before the tables are bound.
inline constexpr GuestAddr kTask2FinishedWord = 0x8258C930;

class Type14Test : public StageTypeTest {
 protected:
  static constexpr uint32_t kSlotGetFileList = 22;  // the stage type's StageFileList
  struct Spawn {
    uint32_t kind;
    GuestAddr fighter;
  };

  Type14Test() {
    image().U32(kStageType14ControllerKind49Table + 4 * FighterController::kSlotThink,
                StageType14::UpdateControllerAddress);
    image().U32(kStageType14ControllerKind49Table + 4 * StageType14ControllerKind49::kSlotStep,
                StageType14::ControllerStepAddress);
    MakeStage(
        kStageType14Table,
        {{0, StageType14::DeletingDestructorAddress},
         {GamePlayScene::kSlotGetStageType, StageType14::GetStageTypeAddress},
         {Stage::kSlotRunSteps, StageType14::AdvanceEventsAddress},
         {GamePlayScene::kSlotCreateController, StageType14::CreateControllerAddress},
         {Stage::kSlotSetSlotValue, StageType14::RunSlotCommandsAddress}},
        {{kStageType14Task1Table,
          TaskSlots(StageType14Task1::RunAddress, StageType10Task1::IsFinishedAddress)},
         {kStageType14Task2Table, TaskSlots(StageType14Task2::RunAddress, kTask2FinishedWord)},
         {kStageType14Task3Table,
          TaskSlots(StageType14Task3::RunAddress, StageType56Task3::IsFinishedAddress)}},
        sizeof(StageType14));
    for (int32_t k = 0; k < 5; ++k) S().principalSlots[k] = k + 1;
    for (auto& e : State().slotEntries) e = -1;
    State().slotEntries[1] = 0;  // a player: with nobody busy the busy check answers 0
    TakeMessages();
    ObjectRegistry::Init(g(), 2);
    AttachedDisplaySystemInit(g());
    View().edgeLeft = U(100);
    View().edgeRight = U(1000);
    for (uint32_t kind : {1u, 14u, 15u}) {
      Fake(kFighterKindClasses[kind].constructor, [this, kind](Guest t) {
        t.set_u32(t.ctx.r3.u32, vtable_);
        spawned_.push_back({kind, t.ctx.r3.u32});
      });
    }
    AnswerWith(Fighter::kSlotActionNumber, [this](GuestAddr f) {
      const auto it = actions_.find(f);
      return uint32_t(it == actions_.end() ? stage_fighter::kIdleAction : it->second);
    });
    // No file list: the preloaded files are ready unless `preload_waits_`.
    const GuestAddr kinds = Alloc(4);
    g().set_u16(kinds, 14);
    file_list_ = Alloc(sizeof(StageFileList));
    g().ref<StageFileList>(file_list_).preloadKinds = kinds;
    g().ref<StageFileList>(file_list_).preloadCount = 1;
    const GuestAddr list = NextFakeAddress();
    Fake(list, [this](Guest t) { t.ctx.r3.u64 = preload_waits_ ? file_list_ : 0; });
    g().set_u32(kStageType14Table + 4 * kSlotGetFileList, list);
  }
  ~Type14Test() override { AttachedDisplaySystemShutdown(g()); }

  static std::vector<PlantedSlot> TaskSlots(GuestAddr run, GuestAddr finished) {
    return {{StageTask::kSlotRun, run}, {StageTask::kSlotIsFinished, finished}};
  }

  int32_t Run(uint32_t slot, uint32_t role = 255) {
    return StageType14::RunSlotCommands(g(), stage_, int32_t(slot), role);
  }
  void Command(uint32_t slot, int32_t a, int32_t b = 0) {
    Block().commands[slot] = a;
    Block().parameters[slot] = b;
  }
  GuestAddr At(uint32_t slot, int32_t x, int32_t z = 0, int8_t player = -1) {
    const GuestAddr f = Put(slot, player);
    O(f).body.position[0] = x;
    O(f).body.position[2] = z;
    return f;
  }
  int32_t X(GuestAddr f) { return O(f).body.position[0]; }
  std::vector<int32_t> Sounds() {
    std::vector<int32_t> ids;
    for (const auto& p : Played()) ids.push_back(p.id);
    return ids;
  }
  std::vector<uint32_t> Kinds() {
    std::vector<uint32_t> out;
    for (const Spawn& s : spawned_) out.push_back(s.kind);
    return out;
  }
  bool Marked(uint32_t kind) {
    return (uint32_t(ProgressDataView(g()).kindBits[kind >> 5]) >> (kind & 31)) & 1;
  }
  void Busy() { MessageWindow::PushMessage(g(), rex::AddrOf(stage_, &Stage::messageWindow), 99); }

  std::vector<Spawn> spawned_;
  std::map<GuestAddr, int32_t> actions_;
  GuestAddr file_list_ = 0;
  bool preload_waits_ = false;
};

}  // namespace qf::test
