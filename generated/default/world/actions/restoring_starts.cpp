// Action starts that restore or spend fighter state besides the common reset: the two stand-ups
// with the juggle reset, action 9 paid from gauge B, the launch of action 376 and the attack of
// action 377; and the facing taken from the input word.
#include "quillfang_pch.h"

#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/attacks/attack_objects.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/fighters/fighter_values.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::ppc::Fixed16;
namespace {

constexpr uint8_t kCommandStand = 1;
constexpr uint8_t kCommandAction9 = 23;
constexpr uint8_t kCommandLaunch = 32;
constexpr uint8_t kCommandAttack377 = 33;
constexpr int16_t kAction9BaseFrames = 60;
constexpr int16_t kWaitFrames = 40;  // +1866 after a launch or the attack
constexpr int32_t kLaunchVx = Fixed16(-2);
constexpr int32_t kLaunchVy = Fixed16(-6);  // upward
constexpr int32_t kAttack377Sound = 1069;
constexpr int32_t kAttack377Count = 30;  // slot 3's count

// The stand-ups' resets after the command byte; the juggle fields only under the rule option.
void ResetAfterStandUp(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  f.flagWord = 0;
  f.countdown1864 = 0;
  f.chainBits = 0;
  ResetJuggle(g, fighter);
}

}  // namespace

uint32_t Fighter::StartAction16WithResets(Guest g, GuestAddr fighter) {
  SetDrawBias(g, fighter, 0);
  Fighter& f = g.ref<Fighter>(fighter);
  BeginAction(g, fighter);
  f.object.actor.team = f.object.actor.teamB;
  ClearActionCounters(g, fighter);
  StartActionSlot(g, fighter, 16);
  f.object.actor.command = kCommandStand;
  f.object.actor.actionStarted = 0;
  f.object.actor.jumpAllowance = 0;
  ResetAfterStandUp(g, fighter);
  return 1;
}

uint32_t Fighter::StartAction18WithResets(Guest g, GuestAddr fighter) {
  Fighter& f = OpenAction(g, fighter, 0, true, 18);
  f.object.actor.command = kCommandStand;
  f.object.actor.actionStarted = 1;
  ResetAfterStandUp(g, fighter);
  return 1;
}

uint32_t Fighter::StartAction9FromGaugeB(Guest g, GuestAddr fighter) {
  if (!(GameStateView(g).profile.flagWord & ProfileRecord::kOptionAction9)) {
    return rex::CallVirtual<uint32_t>(g, fighter, kSlotEndStanding);
  }
  Fighter& f = OpenAction(g, fighter, 0, true, 9);
  int32_t b = f.object.actor.gaugeB;
  f.object.actor.actionStarted = 0;
  f.object.actor.command = kCommandAction9;
  f.object.actor.gaugeB = 0;
  int32_t spent = 4 * b;
  f.object.body.actionTimer = int16_t((spent < 0 ? -spent : spent) + kAction9BaseFrames);
  return 1;
}

uint32_t Fighter::StartAction376(Guest g, GuestAddr fighter) {
  Fighter& f = OpenAction(g, fighter, 16, true, 376);
  ActorRecord& a = f.object.actor;
  a.actionStarted = 0;
  a.command = kCommandLaunch;
  a.team = a.teamB;
  a.gaugeC = a.gaugeCMax;
  SetAccelerationFromKindRecord(g, fighter);
  // Only the gravity of the kind stays: the launch flies without braking.
  f.object.body.acceleration[0] = 0;
  f.object.body.velocity[0] = kLaunchVx;
  f.object.body.velocity[1] = kLaunchVy;
  f.countdown1866 = kWaitFrames;
  return 1;
}

uint32_t Fighter::StartAction377(Guest g, GuestAddr fighter) {
  Fighter& f = OpenAction(g, fighter, 16, true, 377);
  f.object.actor.actionStarted = 0;
  f.object.body.actionTimer = 0;
  f.object.actor.command = kCommandAttack377;
  f.countdown1866 = kWaitFrames;
  GuestAddr record = AddrOf(fighter, &Fighter::spawnParams);
  ResetTransformRecord(g, record);
  f.spawnParams.offset[0] = 0;
  // A fighter without a kind record reads a height of 0.
  GuestAddr kind = f.object.actor.descriptor;
  int32_t height = kind != 0 ? int32_t(g.ref<FighterKindRecord>(kind).height) : 0;
  int32_t q = height / 256;
  int32_t scale = f.object.body.scale;
  f.spawnParams.offset[1] = int32_t(uint32_t(scale) * (0u - uint32_t(q))) >> 1;
  CreateAttackObject38(g, fighter, record);
  TriggerSoundEffect(g, kAttack377Sound, 0);
  rex::CallVirtual(g, fighter, kSlotBroadcast, g.f32(addr::kFloat8200F544), g.f32(addr::kCoordHigh),
                   kAttack377Count);
  return 1;
}

void Fighter::SetFacingFromInput(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  uint32_t w = f.input.pad.held;
  if (w & kInputRight) f.object.body.facing = 0;
  if (w & kInputLeft) f.object.body.facing = 1;
}

}  // namespace qf
