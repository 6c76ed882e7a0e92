// Stage type 1's controller: its creation by the stage and its think entry.
#include <cstring>

#include "core/handles/handle.h"
#include "core/records/play_work.h"
#include "platform/crt/crt.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "stages/types_00_06/stage_type_01.h"
#include "stages/types_00_06/stage_type_01_controllers.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::SubW;

GuestAddr StageType01::CreateStageController(Guest g, GuestAddr stage, uint32_t kind) {
  if (kind != kStageControllerKind) return 0;
  // The block has the full 84 bytes because the base is built in place at its start and the stage
  // address sits behind it at +80.
  const GuestAddr block = crt::OperatorNew(g, sizeof(StageType01Controller49));
  if (!block) return 0;
  // A base that answers 0 gives the block back.
  if (!ControllerKind02::Construct(g, block)) {
    crt::OperatorDelete(g, block);
    return 0;
  }
  StageType01Controller49& c = g.ref<StageType01Controller49>(block);
  c.stage = stage;
  // Written after the base's Construct, so that the base's own setup cannot replace this class's
  // table.
  c.base.base.base.vtable = rex::ClassTableAddress(g, kStageType01Controller49Class);
  return block;
}

uint32_t StageType01Controller49::Update(Guest g, GuestAddr controller) {
  // The base thinks first, so the input word tested below already holds its decision for this
  // tick.
  const uint32_t result = ControllerKind02::Think(g, controller);
  const GuestAddr f = HandleGet(g, AddrOf(controller, &FighterController::fighter));
  // The handle may no longer lead to a fighter; the base's answer is still passed on.
  if (!f) return result;
  be<uint32_t>& input = g.ref<be<uint32_t>>(Fighter::InputWordAddress(g, f));
  const int32_t end = SubW(g.ref<PlayWork>(GetPlayWork(g)).scrollRight, kStopShort);
  // Any input from the base wins. The test is strict: with scrollRight at 1000.0 the walk is
  // pressed below x 850.0 and not at it.
  if (input == 0 && g.ref<GameObject>(f).body.position[0] < end) {
    input = Fighter::kInputRight;
    FighterController::RandomInputStep(g, controller);
  }
  return result;
}

}  // namespace qf
