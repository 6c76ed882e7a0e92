/*
 * Finds pairs of boxes that meet and writes the outcome into both owners' actors. BoxPassContacts
 * pairs list 2 with itself, and BoxPassList1List2 pairs list 1 with the guarding owners of list 2.
 * Both filter by owner state first, then ask about guarding, then test the geometry, and pass a
 * hit to MakeContact or GuardedHitOnList2. Those update partners, timers, hit masks and strengths
 * before spawning an effect between the boxes. The cursors are refreshed after calls that may
 * change the lists.
 */
#include "quillfang_pch.h"
#include "world/collision/box_passes.h"

#include <algorithm>

#include "core/handles/handle.h"
#include "world/collision/box_owner.h"
#include "world/collision/hit_effects.h"
#include "world/collision/hit_rules.h"
#include "world/collision/pass_support.h"

namespace qf {

namespace collision_detail {

// Multiplying the sum by 32768 halves it and raises it to 16.16 in one step, keeping the half: 10
// and 13 give 753664, which is 11.5. The sum of two 16-bit values still fits 32 bits after this.
Point Midpoint(const BoxRecord& a, const BoxRecord& b) {
  return {{(int32_t(a.x) + int32_t(b.x)) * 32768, (int32_t(a.y) + int32_t(b.y)) * 32768,
           (int32_t(a.z) + int32_t(b.z)) * 32768}};
}

// Works in 16.16 against edges cut to 16 bits: a box at 100 with extent 20 pulls 130.0 back to
// 120.0, and a point already inside is unchanged.
Point ClampIntoBox(Point p, const BoxRecord& box) {
  const int32_t c[3] = {box.x, box.y, box.z};
  const int32_t e[3] = {box.extentX, box.extentY, box.extentZ};
  for (uint32_t axis = 0; axis < 3; ++axis) {
    int32_t low = int32_t(uint32_t(int16_t(c[axis] - e[axis])) << 16);
    int32_t high = int32_t(uint32_t(int16_t(c[axis] + e[axis])) << 16);
    if (p.v[axis] > high) p.v[axis] = high;
    if (p.v[axis] < low) p.v[axis] = low;
  }
  return p;
}

void StorePoint(Guest g, GuestAddr at, const Point& p) {
  for (uint32_t axis = 0; axis < 3; ++axis) g.set_u32(at + 4 * axis, uint32_t(p.v[axis]));
}

// Sets one direction only: MakeContact calls it for both owners, a guarded hit just for the
// guarding one. A partner of the unhittable kind is passed on as 0.
void SetPartner(Guest g, GuestAddr owner, GuestAddr other) {
  HandleRelease(g, OwnerHandle(owner, ActorRecord::kContactPartner),
                IsKind(g, other, kKindCodeUnhittable) ? 0 : other);
}

// Timer 4 depends on heavyHit and timers 0 to 3 on their own flags: heavyHit 0 with only
// timerFlags[1] set starts 4, then 1.
void StartContactTimers(Guest g, GuestAddr owner, const HitBoxRecord& box) {
  if (box.heavyHit == 0) StartLinkedTimer(g, owner, 4);
  for (uint32_t k = 0; k < 4; ++k) {
    if (box.timerFlags[k]) StartLinkedTimer(g, owner, k);
  }
}

// SpawnHitEffects reads the point through a guest address, so it is placed in a guest stack frame
// that lasts until the call returns.
void SpawnAt(Guest g, int32_t code, const Point& p, GuestAddr first, GuestAddr second,
             GuestAddr record) {
  rex::GuestStackFrame frame(g, sizeof(Point));
  StorePoint(g, frame.addr(), p);
  SpawnHitEffects(g, code, frame.addr(), first, second, record);
}

}  // namespace collision_detail

namespace {

using namespace collision_detail;

// Effect code of a contact, by the two boxes' hit classes.
int32_t ContactEffectCode(uint8_t ca, uint8_t cb) {
  if (ca >= 8 && cb >= 8) return 19;
  if (ca == 0) return cb == 0 ? 16 : 17;
  if (ca == 1) return cb == 1 ? 18 : 17;
  return 17;
}

void MakeContact(Guest g, uint32_t i, uint32_t j, const HitBoxRecord& ra, const HitBoxRecord& rb) {
  GuestAddr a = ra.box.owner, b = rb.box.owner;
  SetPartner(g, b, a);
  SetPartner(g, a, b);
  ActorRecord& aa = Actor(g, a);
  ActorRecord& ab = Actor(g, b);
  aa.actionFlags = aa.actionFlags | 1;
  ab.actionFlags = ab.actionFlags | 1;
  for (auto [owner, box] : {std::pair{a, &ra}, std::pair{b, &rb}}) {
    // An owner whose box has heavyHit set keeps its reaction and does not get timer 4.
    if (box->heavyHit != 0) continue;
    const BodyRecord& body = Owner(g, owner).body;
    Actor(g, owner).reaction = body.position[1] == int32_t(body.familyWord) ? 6 : 24;
    StartLinkedTimer(g, owner, 4);
  }
  for (uint32_t k = 0; k < 4; ++k) {
    if (ra.timerFlags[k]) StartLinkedTimer(g, a, k);
    if (rb.timerFlags[k]) StartLinkedTimer(g, b, k);
  }
  int16_t sum = int16_t(ra.pause + rb.pause);
  // Both tests are taken before either mask changes. If both sides are fresh, each freezes for the
  // sum, so pauses of 8 and 6 give 14 to both; if one is fresh, it joins the other's running
  // timer; otherwise both timers stay.
  bool a_fresh = aa.hitMask == kNoHitYet, b_fresh = ab.hitMask == kNoHitYet;
  if (a_fresh) aa.freezeTimer = aa.eventCleared = b_fresh ? sum : int16_t(ab.freezeTimer);
  if (b_fresh) ab.freezeTimer = ab.eventCleared = a_fresh ? sum : int16_t(aa.freezeTimer);
  aa.hitMask = aa.hitMask ^ HitSlotBit(g, b);
  ab.hitMask = ab.hitMask ^ HitSlotBit(g, a);
  // The roles cross over: each side's strength comes from the other side's box.
  aa.hitStrength = ComputeHitStrength(g, b, a, rb);
  ab.hitStrength = ComputeHitStrength(g, a, b, ra);
  aa.shakeAmplitude = Weight(aa.hitStrength);
  ab.shakeAmplitude = Weight(ab.hitStrength);
  int32_t ax = Owner(g, a).body.position[0], bx = Owner(g, b).body.position[0];
  // A third of the strength, rounded towards zero, becomes a 16.16 speed: strength 10 gives 3.0.
  // The signs drive the owners apart along x.
  int32_t push_b = (ab.hitStrength / 3) << 16;
  ab.pushVelocityX = ax < bx ? push_b : -push_b;
  int32_t push_a = (aa.hitStrength / 3) << 16;
  aa.pushVelocityX = bx < ax ? push_a : -push_a;
  int32_t code = ContactEffectCode(ra.hitClass, rb.hitClass);
  Point p = collision_detail::Midpoint(ra.box, rb.box);
  // The side that took the stronger hit is passed as second, with the other side's record, so that
  // record's power sizes the effect. On a tie, b is first.
  if (aa.hitStrength >= ab.hitStrength) {
    SpawnAt(g, code, p, b, a, BoxListRecord(g, 2, j));
  } else {
    SpawnAt(g, code, p, a, b, BoxListRecord(g, 2, i));
  }
}

// The guard reaction of the list-2 pass, by the guarding owner's action; 0 outside the table.
uint8_t GuardReactionOf(int32_t action) {
  switch (action) {
    case 40:
    case 41:
    case 108:
      return 65;
    case 42:
    case 43:
    case 109:
      return 64;
    case 44:
    case 45:
    case 110:
      return 66;
    case 60:
    case 117:
      return 67;
    default:
      return 0;
  }
}

// A guarded hit of dealer d's record i on guarding owner o's record j of list 2.
void GuardedHitOnList2(Guest g, GuestAddr d, GuestAddr o, uint32_t i, uint32_t j) {
  ActorRecord& ad = Actor(g, d);
  ActorRecord& ao = Actor(g, o);
  HitBoxRecord rd = ReadHitBox(g, 1, i), rg = ReadHitBox(g, 2, j);

  SetPartner(g, o, d);
  StartContactTimers(g, d, rd);
  ApplyGuardDamage(g, d, o, rd);
  ad.actionFlags = ad.actionFlags | 2;
  // Only the dealer's first hit starts the freeze; later hits reuse the running value, which the
  // guard copies next. The test must come before the mask is flipped below.
  if (ad.hitMask == kNoHitYet) ad.freezeTimer = ad.eventCleared = rd.pause;
  ao.freezeTimer = ad.freezeTimer.get();
  ad.hitMask = ad.hitMask ^ HitSlotBit(g, o);
  Owner(g, o).body.facing = Owner(g, d).body.position[0] < Owner(g, o).body.position[0] ? 1 : 0;
  ao.hitStrength = ComputeHitStrength(g, d, o, rd);
  ao.shakeAmplitude = Weight(ao.hitStrength);
  ApplyRecoilPush(g, d, o);
  Point p = collision_detail::Midpoint(rd.box, rg.box);
  uint8_t reaction = GuardReactionOf(CurrentAction(g, o));
  // An action outside the table still takes the damage, freeze and push above, but gets no
  // reaction and no effect.
  if (reaction == 0) return;
  Owner(g, o).body.drawLayer = -16;
  ao.repelWindow = 16;
  ao.reactionCode = reaction;
  // The midpoint of two centres can lie outside the guard's box, so it is pulled in.
  SpawnAt(g, 20, collision_detail::ClampIntoBox(p, rg.box), d, o, BoxListRecord(g, 1, i));
}

}  // namespace

void BoxPassContacts(Guest g) {
  BoxListCursor<2> list(g);
  using Row = BoxListCursor<2>::Row;
  for (uint32_t i = 0; i < list.count; ++i) {
    // The loop ends through Find, which answers an index at or past the count when no partner is
    // left. Row `a` is fetched again each round because Refresh may have changed the rows. The
    // team test also keeps a box from meeting itself.
    for (uint32_t j = 0;; ++j) {
      const Row a = list.At(i);
      const ActorRecord& aa = *a.actor;
      j = list.Find(j, [&](const Row& b) {
        const ActorRecord& ab = *b.actor;
        if (ab.team == kNoSide || aa.team == ab.team) return false;
        // Each side's mask must still hold the other's bit. Slw shifts in the PowerPC manner, so a
        // slot of 32 yields 0 and fails the test.
        return (aa.hitMask & rex::ppc::Slw(1u, ab.slotCopy)) != 0 &&
               (ab.hitMask & rex::ppc::Slw(1u, aa.slotCopy)) != 0;
      });
      if (j >= list.count) break;
      // The guard queries come before the geometry: they are virtual calls, and every pair that
      // passes the side and mask tests makes them, whether or not its boxes meet.
      bool guarding = IsInGuardAction(g, a.owner) || IsInGuardAction(g, list.Owner(j));
      list.Refresh();
      if (guarding) continue;
      // The refreshed list may be shorter, so j is checked again before it is used.
      if (j >= list.count) break;
      if (!BoxesOverlap(list.At(i).box, list.At(j).box)) continue;
      MakeContact(g, i, j, ReadHitBox(g, 2, i), ReadHitBox(g, 2, j));
      list.Refresh();
    }
  }
}

void BoxPassList1List2(Guest g) {
  BoxListCursor<1> dealers(g);
  BoxListCursor<2> guards(g);
  for (uint32_t i = 0; i < dealers.count; ++i) {
    for (uint32_t j = 0;; ++j) {
      const BoxListCursor<1>::Row d = dealers.At(i);
      const ActorRecord& ad = *d.actor;
      bool ruled = RuleOption(g);
      j = guards.Find(j, [&](const BoxListCursor<2>::Row& o) {
        return DealerMayHit(ruled, d.owner, ad, o.owner, *o.actor);
      });
      if (j >= guards.count) break;
      // The guard query before the geometry, for every pair that passes the owner tests.
      const GuestAddr o = guards.Owner(j);
      const bool guarding = IsInGuardAction(g, o);
      dealers.Refresh();
      guards.Refresh();
      // The reverse of the contact pass: here only guarding owners go on to the overlap test.
      if (!guarding) continue;
      if (i >= dealers.count || j >= guards.count) break;
      if (!BoxesOverlap(dealers.At(i).box, guards.At(j).box)) continue;
      GuardedHitOnList2(g, d.owner, o, i, j);
      dealers.Refresh();
      guards.Refresh();
    }
  }
}

}  // namespace qf
