// The worn-down wait.
#include "stages/shape/worn_down_wait.h"

#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/stage.h"
#include "stages/shape/stage_type_shape.h"
#include "world/objects/game_object.h"

namespace qf {

// Turns one fighter's gauge A into a phase wait: every poll tests the gauge and pins it again, so
// a gauge that rises above the limit while the files load holds the phase back once more.
bool GaugeWornDown(Guest g, uint32_t slot, int32_t divisor) {
  const GuestAddr f = SlotFighter(g, slot);
  if (!f) {
    REX_LOG_ONCE(rex::StageLog(), warn, "stage: no fighter in slot {} to wear down; the phase waits",
                 slot);
    return false;
  }
  ActorRecord& a = g.ref<GameObject>(f).actor;
  const int32_t limit = rex::ppc::DivS32(int16_t(a.gaugeAMax), divisor);
  if (int16_t(a.gaugeA) > limit) return false;
  // Also raises a gauge that is already lower: maximum 1000, divisor 3 and gauge 300 give 333.
  a.gaugeA = int16_t(limit);
  return true;
}

uint32_t WaitForWornDownThenFiles(Guest g, GuestAddr stage, uint32_t slot, int32_t divisor) {
  if (!GaugeWornDown(g, slot, divisor)) return 1;
  if (Stage::ArePreloadFilesReady(g, stage) == 0) return 1;
  Stage::AdoptPreloadedFiles(g, stage);
  return 0;
}

}  // namespace qf
