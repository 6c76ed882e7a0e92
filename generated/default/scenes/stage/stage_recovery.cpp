// The players' knock-outs, credits and revives.
#include "rex/ppc/placeholder.h"
#include "scenes/stage/stage.h"

namespace qf {

void Stage::UpdatePlayerRecovery(Guest, GuestAddr) { rex::NotBuilt("Stage::UpdatePlayerRecovery"); }

}  // namespace qf
