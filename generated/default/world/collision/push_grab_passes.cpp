/*
 * Runs two tests over lists of collision boxes. The first pushes overlapping owners of different
 * teams apart along x; the second lets a grab box seize a target and hold it at an offset from the
 * grabber. Both walk the rows in pairs and use Find to skip to the next pair worth handling. The
 * object queries and callbacks may alter the lists, so a Refresh follows them before the walk goes
 * on.
 */
#include "quillfang_pch.h"

#include "world/collision/box_owner.h"
#include "world/collision/box_passes.h"
#include "world/collision/hit_rules.h"
#include "world/collision/pass_support.h"

namespace qf {
namespace {

using namespace collision_detail;

// ORed into actionFlags. A fixture bit joins the direction bit rather than replacing it: a
// positive push by a fixture gives 0x08 | 0x10 | 0x40 = 0x58.
constexpr uint8_t kPushed = 0x08;
constexpr uint8_t kPushedPositive = 0x10;
constexpr uint8_t kPushedNegative = 0x20;
constexpr uint8_t kPushedPositiveByFixture = 0x40;
constexpr uint8_t kPushedNegativeByFixture = 0x80;
constexpr int16_t kGrabHoldTime = 12;

// Actions 96 .. 159 are reactions: their owners can neither grab nor be grabbed.
bool InReaction(Guest g, GuestAddr object) {
  return CurrentAction(g, object) > 95 && CurrentAction(g, object) < 160;
}

}  // namespace

void BoxPassList4(Guest g) {
  BoxListCursor<4> list(g);
  using Row = BoxListCursor<4>::Row;
  for (uint32_t i = 0; i < list.count; ++i) {
    for (uint32_t j = 0;; ++j) {
      const Row a = list.At(i);
      const ActorRecord& aa = *a.actor;
      int16_t ox = 0;
      j = list.Find(j, [&](const Row& b) {
        const ActorRecord& ab = *b.actor;
        if (aa.team == kNoSide || ab.team == kNoSide || aa.team == ab.team) return false;
        if (aa.freezeTimer > 0) return false;
        return BoxesOverlap(a.box, b.box, &ox);
      });
      if (j >= list.count) break;
      // Only row i's owner moves here; the other owner gets its turn when its own box is row i.
      ActorRecord& pushed = list.OwnerActor(i);
      pushed.actionFlags = pushed.actionFlags | kPushed;
      int16_t ax = a.box.x, bx = list.At(j).box.x;
      // On a tie b is moved one unit up, so a goes toward negative x. The new x is stored in the
      // list as well as in the local.
      if (ax == bx) {
        bx = int16_t(bx + 1);
        list.SetX(j, bx);
      }
      // Half the overlap in 16.16 fixed point: an overlap of 6 gives 196608, which is 3.0.
      int32_t half = ox * 32768;
      bool by_fixture = IsKind(g, list.Owner(j), kKindCodeFixture);
      be<int32_t>& x = Owner(g, a.owner).body.position[0];
      if (ax > bx) {
        x = int32_t(uint32_t(x.get()) + uint32_t(half));
        pushed.actionFlags =
            pushed.actionFlags | kPushedPositive | (by_fixture ? kPushedPositiveByFixture : 0);
      } else {
        x = int32_t(uint32_t(x.get()) - uint32_t(half));
        pushed.actionFlags =
            pushed.actionFlags | kPushedNegative | (by_fixture ? kPushedNegativeByFixture : 0);
      }
      rex::CallVirtual<void>(g, a.owner, GameObject::kSlotOnPushed, 0u);
      list.Refresh();
    }
  }
}

void BoxPassList3List5(Guest g) {
  BoxListCursor<5> grabs(g);
  BoxListCursor<3> targets(g);
  for (uint32_t i = 0; i < grabs.count; ++i) {
    for (uint32_t j = 0;; ++j) {
      const BoxListCursor<5>::Row gr = grabs.At(i);
      const ActorRecord& ag = *gr.actor;
      bool ruled = RuleOption(g);
      j = targets.Find(j, [&](const BoxListCursor<3>::Row& tr) {
        const ActorRecord& at = *tr.actor;
        if (at.grabbable == 0 || at.team == kNoSide) return false;
        // The rule option changes which side field of the target must differ from the grabber's
        // team.
        if (ruled ? at.teamB == ag.team : ag.team == at.team) return false;
        if (gr.owner == tr.owner) return false;
        // A grab writes this same field, so a grabber reaction from 1 to 31 ends the search for
        // that grabber.
        return !(ag.reactionCode >= 1 && ag.reactionCode <= 31);
      });
      if (j >= targets.count) break;
      // The action queries (virtual calls) come before the kind and geometry tests, for every
      // pair that passes the owner tests.
      GuestAddr grabber = gr.owner, t = targets.Owner(j);
      bool reacting = InReaction(g, grabber) || InReaction(g, t);
      grabs.Refresh();
      targets.Refresh();
      if (reacting) continue;
      // The refreshed lists may be shorter, so both indices are checked before they are used
      // again.
      if (i >= grabs.count || j >= targets.count) break;
      if (IsKind(g, t, kKindCodeUnhittable)) continue;
      if (!BoxesOverlap(grabs.At(i).box, targets.At(j).box)) continue;
      GrabBoxRecord rg = g.ref<GrabBoxRecord>(grabs.Record(i));
      ActorRecord& agw = grabs.OwnerActor(i);
      ActorRecord& at = targets.OwnerActor(j);

      agw.hitMask = agw.hitMask ^ HitSlotBit(g, t);
      agw.reactionCode = rg.grabberReaction;
      // A fixture makes the grabber react but is not turned, moved or given a reaction itself.
      if (IsKind(g, t, kKindCodeFixture)) continue;
      at.reactionCode = rg.grabbedReaction;
      const BodyRecord& gb = Owner(g, grabber).body;
      BodyRecord& tb = Owner(g, t).body;
      tb.facing = uint8_t(1 - gb.facing);
      // Whole units to 16.16, shifted unsigned so that a negative offset wraps correctly. An
      // offset of 40 adds 2621440 when the grabber's facing is 0 and subtracts it otherwise.
      uint32_t hold_x = uint32_t(int32_t(rg.holdOffset[0])) << 16;
      uint32_t gx = uint32_t(gb.position[0].get());
      tb.position[0] = int32_t(gb.facing == 0 ? gx + hold_x : gx - hold_x);
      at.releaseWindow = 0;
      tb.position[1] =
          int32_t(uint32_t(gb.position[1].get()) + (uint32_t(int32_t(rg.holdOffset[1])) << 16));
      // InReaction has already turned away actions 96 to 159, so this action test is there for
      // those from 160 up.
      if (at.gaugeA >= 0 && at.gaugeC >= 0 && CurrentAction(g, t) <= 159) {
        at.releaseWindow = kGrabHoldTime;
      }
      grabs.Refresh();
      targets.Refresh();
    }
  }
}

}  // namespace qf
