// Stage type 13's class: the event method with its three phases and their waits, and the maker of
// the stage's own controller.
#include "stages/types_07_13/stage_type_13.h"

#include <array>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/shared/deleting_destructor.h"
#include "fighters/kind29/fighter_kind29.h"
#include "platform/crt/crt.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

constexpr auto kPhases = std::to_array<EventPhaseRow>({
    {0, StageType13::WaitForFieldClear},
    {1, StageType13::SpawnEventTask1},
    {2, StageType13::SpawnEventTask2},
});

constexpr int32_t kFirstClearSlot = 8, kLastClearSlot = 31;

}  // namespace

// Event 1 ends once the slot-8 fighter's gauge A is down to an eighth of its maximum (toward
// zero), where it is then held. Waits while the slot is empty.
uint32_t StageType13::HoldsAboveEighth(Guest g, GuestAddr) {
  const GuestAddr f = SlotFighter(g, StageType13::kHeldSlot);
  if (!f) return 1;
  ActorRecord& a = g.ref<GameObject>(f).actor;
  const int32_t limit = rex::ppc::DivS32(int16_t(a.gaugeAMax), 8);
  if (int16_t(a.gaugeA) > limit) return 1;
  a.gaugeA = int16_t(limit);
  return 0;
}

uint32_t StageType13::AdvanceEvents(Guest g, GuestAddr stage) {
  RunEventPhases(g, stage, kPhases);
  return 1;
}

uint32_t StageType13::WaitForFieldClear(Guest g, GuestAddr stage) {
  Stage& s = StageView(g, stage);
  PlayWork& view = g.ref<PlayWork>(GetPlayWork(g));
  if (s.stepLatch.changed) {
    view.scrollLeft = 0;
    view.scrollRight = kOpeningRight;
    return 1;
  }
  if (view.centreX < kScrolledTo) return 1;
  if (CountLiveSlots(g, GetGameState(g), kFirstClearSlot, kLastClearSlot) != 0) return 1;
  if (uint8_t(Stage::ArePreloadFilesReady(g, stage)) == 0) return 1;
  Stage::AdoptPreloadedFiles(g, stage);
  s.stepLatch.pending = int16_t(s.stepLatch.current + 1);
  return 0;
}

GuestAddr StageType13::CreateStageController(Guest g, GuestAddr stage, int16_t kind) {
  if (kind != int16_t(kStageController)) return 0;
  const GuestAddr block = crt::OperatorNew(g, sizeof(StageType13ControllerKind49));
  if (!block) return 0;
  ControllerKind42::Construct(g, block);
  StageController& c = g.ref<StageController>(block);
  c.stage = stage;
  c.base.base.vtable = rex::ClassTableAddress(g, kStageType13ControllerKind49Class);
  return block;
}

}  // namespace qf
