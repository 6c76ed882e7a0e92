// The fixture of stage type 25's tests: a type-25 stage with its class, task and controller tables
// planted at the image's addresses, on the event stages' fixture (the spawned kinds 15 and 54).
#pragma once

#include "rex/ppc/numeric.h"
#include "stages/types_21_33/stage_type_25.h"
#include "tests/stages/support/event_stage_fixture.h"
#include "world/fighters/fighter_controller.h"

namespace qf::test {

using rex::ppc::Fixed16;

inline constexpr float kType25FadeStep = 1.0f / 128;  // as planted at the image's level per pass
// Image words for the tasks' finished tests that no routine answers before the tables are bound.
inline constexpr GuestAddr kType25Task1FinishedWord = 0x825A8400;
inline constexpr GuestAddr kType25Task2FinishedWord = 0x825A8408;
inline constexpr GuestAddr kType25Task3FinishedWord = 0x825A8410;

class Type25Test : public EventStageTest {
 protected:
  Type25Test()
      : EventStageTest(
            kStageType25Table,
            {{Stage::kSlotDeletingDestructor, StageType25::DeletingDestructorAddress},
             {GamePlayScene::kSlotGetStageType, StageType25::GetTypeIdAddress},
             {Stage::kSlotRunSteps, StageType25::AdvanceEventsAddress},
             {GamePlayScene::kSlotCreateController, StageType25::CreateControllerAddress},
             {Stage::kSlotSetSlotValue, StageType25::RunSlotCommandsAddress}},
            {{kStageType25Task1Table,
              TaskSlots(StageType25Task1::RunAddress, kType25Task1FinishedWord)},
             {kStageType25Task2Table,
              TaskSlots(StageType25Task2::RunAddress, kType25Task2FinishedWord)},
             {kStageType25Task3Table,
              TaskSlots(StageType25Task3::RunAddress, kType25Task3FinishedWord)}},
            {15, 54}) {
    image().U32(kStageType25ControllerTable + 4 * FighterController::kSlotThink,
                StageType25Controller::UpdateAddress);
  }
  int32_t Run(uint32_t slot, uint32_t role = 255) {
    return StageType25::RunSlotCommands(g(), stage_, int32_t(slot), role);
  }
  void Gauge(GuestAddr f, int16_t now, int16_t max) {
    O(f).actor.gaugeA = now;
    O(f).actor.gaugeAMax = max;
  }
  FighterController& C(GuestAddr c) { return g().ref<FighterController>(c); }
  GuestAddr MakeController(uint32_t kind) {
    return rex::CallVirtual<GuestAddr>(g(), stage_, GamePlayScene::kSlotCreateController, kind);
  }
  // The boss in slot 7 with a controller of state `state` linked (0 for none).
  GuestAddr Boss(int16_t state, GuestAddr* controller = nullptr) {
    const GuestAddr f = At(7, Fixed16(600));
    Gauge(f, 800, 800);
    const GuestAddr c = MakeController(49);
    HandleRelease(g(), c + 28, f);
    HandleRelease(g(), rex::AddrOf(f, &GameObject::controlLink), c);
    C(c).parameter = state;
    if (controller) *controller = c;
    return f;
  }
};

}  // namespace qf::test
