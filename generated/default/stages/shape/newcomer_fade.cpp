// The newcomer's spawn and fade.
#include "stages/shape/newcomer_fade.h"

#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_factory.h"

namespace qf {

namespace {
// Spawns the newcomer from a record on the guest stack and writes its alpha. SetNewcomerFade
// passes over address 0, so SpawnNewcomer can hand it a failed spawn unchecked and still answer 0.
constexpr uint32_t kNewcomerKind = 8;
constexpr uint8_t kNewcomerLevel = 80, kNewcomerTeam = 24;
constexpr uint16_t kNewcomerController = 24;
}  // namespace

GuestAddr SpawnNewcomer(Guest g, int32_t x) {
  rex::GuestStackFrame frame(g, sizeof(SpawnRecord));
  const GuestAddr rec = frame.addr();
  // Guest stack memory may hold old data, so the record is cleared before the few fields that
  // matter are set.
  ClearSpawnRecord(g, rec);
  SpawnRecord& r = g.ref<SpawnRecord>(rec);
  r.controller = kNewcomerController;
  r.flags = SpawnRecord::kFlagKeepTeam;
  r.level = kNewcomerLevel;
  r.team = kNewcomerTeam;
  const GuestAddr f = SpawnFighter(g, rec, kNewcomerKind, kNewcomerSlot, x, 0);
  SetNewcomerFade(g, f, g.f32(addr::kCoordLow));
  return f;
}

void SetNewcomerFade(Guest g, GuestAddr fighter, float alpha) {
  if (fighter) g.ref<Fighter>(fighter).vector1776.a = alpha;
}

}  // namespace qf
