// The timed end of the slot command interpreters.
#include "stages/shape/timed_finish.h"

#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "world/objects/game_object.h"

namespace qf {

int32_t FinishAfterCountdown(Guest g, const SlotCommandCall& c, int32_t next) {
  be<int32_t>& b = CommandParameter(g, c);
  b = rex::ppc::SubW(b, 1);
  if (b > 0) return StayCommand(g, c);
  g.ref<GameObject>(c.fighter).finished = 1;
  return FinishCommand(g, c, next);
}

}  // namespace qf
