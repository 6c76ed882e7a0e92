// Stage type 12's class: the waits of its events and the maker of the stage's own controllers.
#include "stages/types_07_13/stage_type_12.h"

#include <array>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/shared/deleting_destructor.h"
#include "fighters/kind15/controller_kind08.h"
#include "platform/crt/crt.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

constexpr uint32_t kGuardedSlot = 7;  // event 1's kind-26 fighter
constexpr int32_t kFirstWaveSlot = 13, kLastWaveSlot = 22;

}  // namespace

// Event 1 ends once slot 7 is empty and then the delay word, lowered on that pass, is 0 or below.
uint32_t StageType12::DelayRunning(Guest g, GuestAddr stage) {
  if (SlotFighter(g, kGuardedSlot)) return 1;
  be<int32_t>& delay = StageView(g, stage).slotCommandBlock.tickCountdown;
  delay = rex::ppc::SubW(delay, 1);
  return delay > 0 ? 1 : 0;
}

// Event 2 ends once slots 13 to 22 are empty and the slot-12 fighter is down to an eighth of its
// gauge A (toward zero). An empty slot 12 keeps it waiting.
uint32_t StageType12::HoldsAboveEighth(Guest g, GuestAddr) {
  if (CountLiveSlots(g, GetGameState(g), kFirstWaveSlot, kLastWaveSlot) != 0) return 1;
  const GuestAddr f = SlotFighter(g, StageType12::kHeldSlot);
  if (!f) return 1;
  const ActorRecord& a = g.ref<GameObject>(f).actor;
  return int16_t(a.gaugeA) > rex::ppc::DivS32(int16_t(a.gaugeAMax), 8) ? 1 : 0;
}

GuestAddr StageType12::CreateStageController(Guest g, GuestAddr stage, int16_t kind) {
  if (kind != kController49 && kind != kController50) return 0;
  const GuestAddr block = crt::OperatorNew(g, sizeof(StageType12Controller));
  if (!block) return 0;
  const GuestAddr c = kind == kController49
                          ? ConstructStageController(g, block, stage, ControllerKind08::Construct,
                                                     kStageType12ControllerKind49Class)
                          : StageType12ControllerKind50::Construct(g, block, stage);
  // A base that answers 0 gives the block back.
  if (!c) {
    REX_LOG_ONCE(rex::StageLog(), warn,
                 "stage type 12: controller kind {} has no base class yet; no controller", kind);
    crt::OperatorDelete(g, block);
  }
  return c;
}

}  // namespace qf
