/*
 * Runs the repel burst in three stages: conditions that change nothing, the gauge payment, then
 * the effects. The payment is the last step that can refuse; after it the routine runs through and
 * returns 1. The push loops note on which side opponents were reached, and the edge step uses
 * those notes to decide whether the fighter itself is pushed back.
 */
#include "quillfang_pch.h"

#include "world/fighter_input/repel_burst.h"

#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/effects/effect_creators.h"
#include "world/fighter_input/fighter_input.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/fighters/fighter_progress.h"
#include "world/fighters/fighter_queries.h"

namespace qf {
namespace {

using namespace fighter_input;

constexpr uint8_t kTeamMode = 0;  // in this game mode only team 0 may burst
constexpr uint32_t kKindWithParts = 56;
constexpr uint32_t kFirstPart = 5, kParts = 4;  // the part handles +128, +136, +144, +152
constexpr int16_t kBurstDrawBias = 16;

// |a - b| over 32-bit wrap-around differences.
int32_t Magnitude(int32_t d) {
  // Negating in unsigned arithmetic keeps the smallest int32 from overflowing; that value comes
  // back unchanged.
  return d < 0 ? int32_t(0u - uint32_t(d)) : d;
}

// The push on the object `other` from the fighter `own`, stored into its push word: positive when
// it stands at or right of the fighter (`at_right`), else negative. False beyond the reach.
bool PushOn(Guest g, const Fighter& own, GuestAddr other, bool& at_right) {
  const auto& p = g.ref<GameObject>(other).body.position;
  int32_t dx = int32_t(uint32_t(own.object.body.position[0]) - uint32_t(p[0]));
  int32_t dy = int32_t(uint32_t(own.object.body.position[1]) - uint32_t(p[1]));
  // Vertical distance counts half. An opponent 100 units across and 60 up is at 100 + 30 = 130 and
  // gets the full push; at 150 across and 40 up it is at 170, which is in the fading band.
  int32_t d = int32_t(uint32_t(Magnitude(dx)) + uint32_t(Magnitude(dy) >> 1));
  // at_right is not written on this path, so a caller may read it only after a true result.
  if (d > kRepelReach) return false;
  // The fade is given only the part beyond the full reach: at distance 170 that is 170 - 140 = 30
  // units.
  int32_t magnitude = d <= kRepelFullReach
                          ? kRepelFullPush
                          : RepelFade(g, d - kRepelFullReach, g.f32(kRepelPushScale));
  at_right = int32_t(p[0]) >= int32_t(own.object.body.position[0]);
  g.ref<GameObject>(other).actor.knockbackVelocity =
      at_right ? uint32_t(magnitude) : 0u - uint32_t(magnitude);
  return true;
}

// An opponent the burst may push: a live fighter of another team.
GuestAddr Opponent(Guest g, const Fighter& own, uint32_t slot) {
  GuestAddr o = SlotFighter(g, slot);
  if (!o) return 0;
  const ActorRecord& a = g.ref<Fighter>(o).object.actor;
  // The team test also drops the bursting fighter itself, which occupies a slot too.
  if (a.teamB == Fighter::kNoTeam || a.teamB == own.object.actor.teamB || a.gaugeA < 0) {
    return 0;
  }
  return o;
}

}  // namespace

int32_t RepelFade(Guest g, int32_t t, float k) {
  // Each step rounds to single precision and the last is fused, so regrouping the formula could
  // change the truncated result. With a = 1 and c = 0, t = 0 gives b, and u = 0.25 gives three
  // quarters of b.
  float u = rex::ppc::MulS(float(t), k);
  float a = g.f32(addr::kCoordHigh), b = g.f32(kRepelFadeB), c = g.f32(addr::kCoordLow);
  return rex::ppc::ToInt32(rex::ppc::FmaddS(rex::ppc::SubS(a, u), b, rex::ppc::MulS(u, c)));
}

uint32_t Fighter::TryRepelBurstFromInput(Guest g, GuestAddr fighter) {
  const GameState& gs = GameStateView(g);
  {
    const Fighter& f = g.ref<Fighter>(fighter);
    if (!(gs.profile.flagWord & ProfileRecord::kOptionRepelBurst) || f.object.actor.gaugeA < 0 ||
        !GameRuleFlagActive(g) || f.object.actor.repelWindow <= 0 || f.countdown1865 > 0) {
      return 0;
    }
    if (gs.gameMode == kTeamMode && f.object.actor.teamB != 0) return 0;
    if (!(Held(f) & kReactionButton) || !(Buttons(f) & kButton2)) return 0;
  }
  // The action is tested before the payment, so that the button spends nothing in other actions.
  if (FighterActionIn40To45Or60(g, fighter) != 1 && FighterActionIn108To110Or117(g, fighter) != 1) {
    return 0;
  }
  // Any non-zero result means the payment failed, and the routine leaves with nothing changed by
  // its own code.
  if (FighterSpendGaugeBPortion(g, fighter, g.f32(addr::kLevelWeight), 0) != 0) return 0;

  Fighter& f = g.ref<Fighter>(fighter);
  bool right = false, left = false;
  for (uint32_t i = 0; i < GameState::kFighterSlots; ++i) {
    GuestAddr o = Opponent(g, f, i);
    bool at_right;
    if (o && PushOn(g, f, o, at_right)) (at_right ? right : left) = true;
  }
  // Parts are measured on their own in a second pass, so a part within reach is pushed even when
  // its owner stands too far away. An empty handle is skipped.
  for (uint32_t i = 0; i < GameState::kFighterSlots; ++i) {
    GuestAddr o = Opponent(g, f, i);
    if (!o || g.ref<Fighter>(o).object.body.kind != kKindWithParts) continue;
    for (uint32_t h = kFirstPart; h < kFirstPart + kParts; ++h) {
      GuestAddr part = HandleGet(g, AddrOf(o, &GameObject::actor) + h * sizeof(Handle));
      bool at_right;  // parts note no side
      if (part) PushOn(g, f, part, at_right);
    }
  }
  const PlayWork& w = g.ref<PlayWork>(GlobalRecordAddress(GlobalRecord::kPlayWork));
  // Widened to 64 bits so that adding the reach to a bound, or subtracting it, cannot wrap.
  int64_t x = f.object.body.position[0];
  int64_t right_bound = w.scrollRight, left_bound = w.scrollLeft;
  float k2 = g.f32(kRepelEdgeScale);
  // Needs an opponent pushed to the right and the fighter less than 180 units inside the right
  // bound; the fighter is then pushed left, by the fade of its distance to the bound. The right
  // edge is tested first, so at most one edge acts.
  if (right && x > right_bound - kRepelReach && x <= right_bound) {
    int32_t fade = RepelFade(g, int32_t(right_bound - x), k2);
    f.object.actor.knockbackVelocity = uint32_t(0u - uint32_t(fade));
  } else if (left && x < left_bound + kRepelReach && x >= left_bound) {
    f.object.actor.knockbackVelocity = uint32_t(RepelFade(g, int32_t(x - left_bound), k2));
  }

  f.object.body.drawLayer = int16_t(AdjustDrawBias(g, fighter, kBurstDrawBias));
  // Both fields are tested at the top: another burst needs the window set above zero again and
  // this countdown of 30 run out.
  f.object.actor.repelWindow = 0;
  f.countdown1865 = kRepelCooldownFrames;
  f.object.body.velocity[0] = 0;
  GuestAddr kind = f.object.actor.descriptor;
  // Without a kind record the height counts as 0 and the effect gets no offset. Otherwise dy is
  // minus half the scaled height: height 25600 gives q = 100, and scale 65536 then gives -3276800,
  // which is -50 in 16.16.
  int32_t q = kind != 0 ? g.ref<FighterKindRecord>(kind).height / 256 : 0;
  int32_t dy = int32_t(uint32_t(int32_t(f.object.body.scale)) * (0u - uint32_t(q))) >> 1;
  CreateEffectC20AndC21(g, fighter, 0, dy, 0);
  TriggerSoundEffect(g, kRepelSound, 0);
  rex::CallVirtual(g, fighter, kSlotBroadcast, g.f32(addr::kFloat82008814),
                   g.f32(addr::kFloat8200F544), kRepelBroadcastCount);
  return 1;
}

}  // namespace qf
