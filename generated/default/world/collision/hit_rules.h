// The small rules that the contact, guard and hit passes share: the guard-action test, the hit
// strength, damage to the three gauges, experience, the score transfer, the recoil push, the
// contact point and the attack objects some hits leave on their receiver. A dealer is the owner
// of the box that hits, a receiver the owner that is hit; the dealer's record is the pass's copy
// of the dealer's box. All arithmetic is integer; divisions truncate toward zero. Main thread.
#pragma once

#include <cstdint>

#include "core/records/game_state.h"
#include "rex/ppc/guest.h"
#include "world/collision/box_owner.h"
#include "world/collision/box_records.h"

namespace qf {

// Profile bits the rules read (the game state's own profile).
inline constexpr uint8_t kProfileChipOption = 0x04;     // flags: guarded hits always chip
inline constexpr uint16_t kRulesAffinity = 0x0001;      // rules word: class affinities apply
inline constexpr uint16_t kRulesLuckScaling = 0x0002;   // rules word: luck scales values
inline constexpr uint16_t kRulesGaugeCDamage = 0x0004;  // rules word: hits drain gauge C
inline constexpr int32_t kScoreLimit = 9999999;

// The rule option: the profile's rule bit, counted only while no stage event runs (what
// IsObjectCollidable answers for the game state's profile, read in place: the passes ask it for
// every pair).
inline bool RuleOption(Guest g) {
  const GameState& gs = GameStateView(g);
  return gs.stageEvent == 0 && (gs.profile.flags & ProfileRecord::kCollidable) != 0;
}

// The guard actions' ranges, in the order they are tested.
inline constexpr int16_t kGuardActionRanges[][2] = {{40, 45}, {108, 110}, {60, 60}, {117, 117}};

// Actions 40 .. 45, 108 .. 110, 60 and 117; never for kind code 85. The action is asked again for
// each of the four tests: the query is a virtual slot, answered by each class as it likes, so how
// often it is asked is part of the behaviour. Inline, with the four ranges unrolled into constants
// of the code: the passes ask it for most pairs, and out of line each test cost a call, the saves
// of its own frame and a counter between the queries.
[[gnu::always_inline]] inline bool IsInGuardAction(Guest g, GuestAddr object) {
  if (IsKind(g, object, kKindCodeUnhittable)) return false;
#pragma GCC unroll 4
  for (const auto& range : kGuardActionRanges) {
    const int32_t a = CurrentAction(g, object);
    if (a >= range[0] && a <= range[1]) return true;
  }
  return false;
}
// The strength the dealer's box gives the receiver, 0 .. 32.
uint8_t ComputeHitStrength(Guest g, GuestAddr dealer, GuestAddr receiver, const HitBoxRecord& rec);
// The dealer's push away from the receiver, by the receiver's strength and push bits.
void ApplyRecoilPush(Guest g, GuestAddr dealer, GuestAddr receiver);
// Damage to gauge A; two draws unless the power is 0.
int16_t ComputeHitDamage(Guest g, GuestAddr dealer, GuestAddr receiver, const HitBoxRecord& rec);
// Chip damage of a guarded hit, never taking gauge A below 0.
void ApplyGuardDamage(Guest g, GuestAddr dealer, GuestAddr receiver, const HitBoxRecord& rec);
int16_t ComputeGaugeCDamage(Guest g, GuestAddr dealer, GuestAddr receiver, const HitBoxRecord& rec);
int16_t ComputeHitExperience(Guest g, GuestAddr dealer, GuestAddr receiver,
                             const HitBoxRecord& rec);
// The receiver loses `amount`, the dealer (or under the rule option its root owner) gains it
// plus `bonus`; both scores stay within +/-9,999,999. Either may be 0.
void TransferScore(Guest g, GuestAddr dealer, GuestAddr receiver, int32_t amount, int32_t bonus);
// The midpoint of the two centres, pulled into q's box, as three 16.16 words at `out`.
void ComputeContactPoint(Guest g, GuestAddr out, const BoxRecord& p, const BoxRecord& q);
// Hit classes 8, 9 and 10 leave an attack object on the receiver.
void SpawnHitAttackObject(Guest g, GuestAddr dealer, GuestAddr receiver, const HitBoxRecord& rec);

}  // namespace qf
