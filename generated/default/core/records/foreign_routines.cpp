/*
 * Forwards calls to guest routines by address, choosing the award routine by kind.
 */
#include "core/records/foreign_routines.h"
#include "core/sound/sound.h"

namespace qf::records_calls {
namespace {

constexpr GuestAddr kQueueAward[3] = {0x8242A1E0, 0x8242A268, 0x8242A2F0};

}  // namespace

uint32_t QueueAward(Guest g, uint32_t kind, uint32_t id) {
  // The kind is used as an unchecked index, so it must be 0, 1 or 2.
  return rex::CallGuest<uint32_t>(g, kQueueAward[kind], id);
}

void SetSoundCategoryLevel(Guest g, uint32_t category, float level) {
  // The first argument is not read.
  rex::CallGuest<void>(g, SetSoundCategoryLevelAAddress, 0u, category, level);
}

}  // namespace qf::records_calls
