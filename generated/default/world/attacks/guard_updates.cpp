// The guards AttackObject33 and AttackObject35: held while their owner's first handle (+88, the
// attack a hit left behind) designates them, they follow the owner, lend it their team (unless
// the profile's option holds) and their guard word (GameObject +340), and put their own box on
// it. Released, they clear the owner's guard word, give it back its saved team and finish; with
// the owner gone they finish and touch nothing. AttackObject33 is held for the duration its
// creator stored (+404, the count of its timed-callback slot, which nothing lowers here: it ends
// through the owner's handle), AttackObject35 while the owner runs command 12. Main thread only.
#include "quillfang_pch.h"

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "rex/ppc/numeric.h"
#include "world/attacks/attack_classes.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/fighter_services/box_builders.h"

namespace qf {
namespace {

// AttackObject33 stops lending its guard word and its box in the last 16 frames of its duration,
// and its box waits for its fifth held frame; AttackObject35's box waits for its ninth, and it
// bursts every 8 frames of its first 32.
constexpr int32_t kLateDuration = 16;
constexpr int16_t kDurationBoxAfter = 3;
constexpr int16_t kCommandBoxAfter = 7;
constexpr int32_t kBurstEvery = 8;
constexpr int16_t kBurstFrames = 32;
constexpr uint8_t kGuardCommand = 12;
// AttackObject34: its box from its third held frame while 33 or more of its duration are left,
// a companion effect on the multiples of 6 then, its guard word lent while 17 or more are left.
constexpr int32_t kTimedBoxFrom = 33;
constexpr int16_t kTimedBoxAfter = 1;
constexpr int32_t kTimedEffectEvery = 6;
constexpr int32_t kTimedLendFrom = 17;

// The owner, or 0 (the guard finished) when it is gone.
GuestAddr GuardOwner(Guest g, GuestAddr o) {
  GuestAddr owner = HandleGet(g, AddrOf(o, &AttackObject::owner));
  if (!owner) g.ref<BoxAttackObject>(o).attack.object.finished = 1;
  return owner;
}

// Whether the owner's first handle still designates the guard.
bool HeldBy(Guest g, GuestAddr o, GuestAddr owner) {
  GuestAddr first = AddrOf(AddrOf(owner, &GameObject::actor), &ActorRecord::handles) +
                    uint32_t(sizeof(Handle)) * ActorRecord::kAttachedAttack;
  return HandleGet(g, first) == o;
}

GuestAddr AttachedAttack(Guest g, GuestAddr owner) {
  return HandleGet(g, AddrOf(AddrOf(owner, &GameObject::actor), &ActorRecord::handles) +
                          uint32_t(sizeof(Handle)) * ActorRecord::kAttachedAttack);
}
void Release(Guest g, GuestAddr o, GuestAddr owner) {
  GameObject& oo = g.ref<GameObject>(owner);
  oo.word340 = 0;
  if (!GameRuleFlagActive(g)) oo.actor.team = oo.actor.teamB;
  g.ref<BoxAttackObject>(o).attack.object.finished = 1;
}

void Hold(Guest g, GuestAddr o, GuestAddr owner) {
  GameObject& guard = g.ref<BoxAttackObject>(o).attack.object;
  const GameObject& oo = g.ref<GameObject>(owner);
  if (!GameRuleFlagActive(g)) g.ref<GameObject>(owner).actor.team = guard.actor.team;
  for (int i = 0; i < 3; ++i) guard.body.position[i] = oo.body.position[i].get();
}

void RegisterGuardBox(Guest g, GuestAddr o) {
  RegisterBoxList1Record(g, o, AddrOf(o, &BoxAttackObject::boxOffset),
                         AddrOf(o, &BoxAttackObject::boxSize),
                         AddrOf(o, &BoxAttackObject::attributes));
}

}  // namespace

void AttackObject33::Update(Guest g, GuestAddr o) {
  GuestAddr owner = GuardOwner(g, o);
  if (!owner) return;
  BoxAttackObject& guard = g.ref<BoxAttackObject>(o);
  int32_t duration = guard.attack.callback.count;
  if (!HeldBy(g, o, owner) || duration <= 0) {
    Release(g, o, owner);
    return;
  }
  Hold(g, o, owner);
  GameObject& oo = g.ref<GameObject>(owner);
  BodyRecord& b = guard.attack.object.body;
  if (duration <= kLateDuration) {
    oo.word340 = 0;
  } else {
    oo.word340 = guard.attack.object.word340.get();
    if (b.actionTimer > kDurationBoxAfter) RegisterGuardBox(g, o);
    if (rex::ppc::RemS32(duration, 2) == 0) CreateEffectC15(g, owner);
  }
  b.actionTimer = int16_t(b.actionTimer + 1);
}

void AttackObject35::Update(Guest g, GuestAddr o) {
  GuestAddr owner = GuardOwner(g, o);
  if (!owner) return;
  GameObject& oo = g.ref<GameObject>(owner);
  if (!HeldBy(g, o, owner) || oo.actor.command != kGuardCommand) {
    Release(g, o, owner);
    return;
  }
  Hold(g, o, owner);
  BoxAttackObject& guard = g.ref<BoxAttackObject>(o);
  BodyRecord& b = guard.attack.object.body;
  int16_t held = b.actionTimer;
  if (held > kCommandBoxAfter) {
    RegisterGuardBox(g, o);
    if (rex::ppc::RemS32(held, kBurstEvery) == 0 && held < kBurstFrames) {
      CreateEffectC17(g, o, oo.actor.descriptor);
    }
  }
  oo.word340 = guard.attack.object.word340.get();
  b.actionTimer = int16_t(b.actionTimer + 1);
}

void AttackObject34::Step(Guest g, GuestAddr o) {
  GuestAddr owner = GuardOwner(g, o);
  if (!owner) return;
  BoxAttackObject& guard = g.ref<BoxAttackObject>(o);
  if (GuestAddr held = AttachedAttack(g, owner); held != o) {
    // Let go (the handle empty) the owner gets its team and word back; a newer attack that holds
    // the handle now has them.
    if (held == 0) {
      Release(g, o, owner);
    } else {
      guard.attack.object.finished = 1;
    }
    return;
  }
  int32_t timer = guard.attack.callback.count;
  if (timer <= 0) {
    Release(g, o, owner);
    return;
  }
  Hold(g, o, owner);
  GameObject& oo = g.ref<GameObject>(owner);
  BodyRecord& b = guard.attack.object.body;
  if (timer >= kTimedBoxFrom) {
    if (b.actionTimer > kTimedBoxAfter) RegisterGuardBox(g, o);
    if (rex::ppc::RemS32(timer, kTimedEffectEvery) == 0) {
      CreateEffectC16(g, owner, guard.attack.object.actor.command != 0 ? o : 0);
    }
  }
  oo.word340 = timer >= kTimedLendFrom ? guard.attack.object.word340.get() : 0u;
  b.actionTimer = int16_t(b.actionTimer + 1);
}

}  // namespace qf
