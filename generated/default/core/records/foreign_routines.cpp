#include "core/lockstep/lockstep.h"
#include "core/records/foreign_routines.h"
#include "core/sound/sound.h"

namespace qf::records_calls {
namespace {

constexpr GuestAddr kQueueAward[3] = {0x8242A1E0, 0x8242A268, 0x8242A2F0};
constexpr GuestAddr kGetLocalTime = 0x825CF7A8;
constexpr GuestAddr kTriggerSoundEffect = 0x8243F0A0;

}  // namespace

uint32_t QueueAward(Guest g, uint32_t kind, uint32_t id) {
  return rex::CallGuest<uint32_t>(g, kQueueAward[kind], id);
}

void SetSoundCategoryLevel(Guest g, uint32_t category, float level) {
  // The first argument is not read.
  rex::CallGuest<void>(g, SetSoundCategoryLevelAAddress, 0u, category, level);
}

void ResetPlayerSlotState(Guest g) {
  rex::CallGuest<void>(g, StartSynchronisedPlayAddress);
}

void TriggerSoundEffect(Guest g, uint32_t effect, uint32_t value) {
  rex::CallGuest<void>(g, kTriggerSoundEffect, effect, value);
}

void GetLocalTime(Guest g, GuestAddr time) {
  rex::CallGuest<void>(g, kGetLocalTime, time);
}

}  // namespace qf::records_calls
