/*
 * Starts the moves of completed input windows and runs a long attack that keeps replacing its
 * attack object. StepRenewedAttack counts calls in the body's actionTimer and picks its work by
 * the latch state. RenewAttack keeps one object at a time in the fighter's handle, marking the old
 * one finished before the new one takes its place.
 */
#include "quillfang_pch.h"

#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "fighters/kind46/fighter_kind46.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "world/attacks/attack_objects.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::ppc::DivS32;
using rex::ppc::MulW;

namespace {

constexpr int16_t kWaitFrames = 7;
constexpr int16_t kCloseFrame = 112;
constexpr int16_t kHandOverFrame = 128;
constexpr int32_t kRenewSound = 986;
constexpr int32_t kStatBias = 16;

// A new AttackObject24 in the handle +384, the one it held marked finished.
void RenewAttack(Guest g, GuestAddr fighter) {
  GuestAddr handle = AddrOf(fighter, &Fighter::handle384);
  if (GuestAddr old = HandleGet(g, handle)) g.ref<GameObject>(old).finished = 1;
  TransformRecord& e = FreshSpawnParams(g, fighter);
  const Fighter& f = g.ref<Fighter>(fighter);
  e.offset[0] = 0;
  e.offset[1] = 0;
  e.offset[2] = 0;
  int32_t power = int32_t(f.object.actor.stats[2]) + kStatBias;
  // Scale 256 and stat 16 give power 32 and 256 * 32 * 32 / 256 = 1024. Dividing last keeps the
  // precision.
  e.extent = DivS32(MulW(MulW(f.object.body.scale, power), 32), 256);
  e.float144 = rex::ppc::MulS(g.f32(addr::kBannerDimStep), float(int32_t(f.stepCounter.count)));
  GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
  HandleRelease(g, handle, CreateAttackObject24(g, fighter, block));
  Slot(g, fighter, kind_slot::kAttackEventA);
}

}  // namespace

uint32_t FighterKind46::TryStartTimer1Move(Guest g, GuestAddr fighter) {
  static constexpr WindowRow kRows[] = {kKind46Window1};
  return TryWindowRows(g, fighter, kRows) ? 1 : 0;
}

uint32_t FighterKind46::TryStartTimer2Or3Move(Guest g, GuestAddr fighter) {
  return TryWindowRows(g, fighter, kKind46Windows2And3) ? 1 : 0;
}

uint32_t FighterKind46::StepRenewedAttack(Guest g, GuestAddr fighter) {
  ActionLatch l = CommitActionLatch(g, fighter);
  // Read once and written back as t + 1 at the end, so a change made to the timer during the call
  // would be lost. State changes return before that write, and the next state sees the same count.
  int16_t t = g.ref<Fighter>(fighter).object.body.actionTimer;
  const float low = g.f32(addr::kCoordLow), high = g.f32(addr::kCoordHigh);
  switch (l.state) {
    case 0:
      return l.Advance();
    case 1:
      // Leaving at 7 means state 2 also begins at 7, which is odd, so the first object comes at 8.
      if (t >= kWaitFrames) return l.Advance();
      break;
    case 2:
      if (l.entered) {
        Fighter::SetColourVectorsFromSetting(g, fighter, low, high, low, 4);
        ClearStepCounter(g, fighter);
        TriggerSoundEffect(g, kRenewSound, 0);
      }
      // Tested before the renewal, so the even count 112 creates nothing and 110 is the last.
      if (t >= kCloseFrame) return l.Advance();
      if ((t & 1) == 0) RenewAttack(g, fighter);
      break;
    case 3:
      if (l.entered) Fighter::SetColourVectorsFromSetting(g, fighter, low, low, low, 30);
      // State 3 begins at 112 and counts on, so the close lasts 16 counts before the hand-over.
      if (t >= kHandOverFrame) {
        EndByGauge(g, fighter);
        return 0;
      }
      break;
    default:
      break;
  }
  g.ref<Fighter>(fighter).object.body.actionTimer = int16_t(t + 1);
  return 1;
}

}  // namespace qf
