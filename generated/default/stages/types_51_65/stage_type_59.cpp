// Stage type 59's phase 0: the wait for the view's centre.
#include "stages/types_51_65/stage_type_59.h"

#include <array>

#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/shared/deleting_destructor.h"

namespace qf {

uint32_t StageType59::WaitForCentre(Guest g, GuestAddr stage) {
  if (int32_t(g.ref<PlayWork>(GetPlayWork(g)).centreX) < StageType59::kCentreReached) return 1;
  StateLatch& phase = StageView(g, stage).stepLatch;
  phase.pending = int16_t(phase.current + 1);
  return 0;
}

}  // namespace qf
