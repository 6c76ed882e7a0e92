#include "quillfang_pch.h"

#include <array>

#include "core/records/save_blocks.h"
#include "fighters/kind49/fighter_kind49.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/numeric.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::MulW;
using rex::ppc::SubW;

namespace {

using K = FighterKind49;

// A dash: it moves on frames 1 to `last` and throws a puff behind it on the `puffs` frames.
struct DashRow {
  int32_t last;
  std::array<int32_t, 4> puffs;  // 0: none
};
constexpr DashRow kDashShort{7, {1, 5, 0, 0}};
constexpr DashRow kDashLong{15, {1, 5, 9, 13}};
static_assert([] {
  // Every fourth frame from the first, all of them moving frames.
  for (const DashRow& r : {kDashShort, kDashLong}) {
    for (size_t i = 0; i < r.puffs.size(); ++i) {
      if (r.puffs[i] == 0) continue;
      if (r.puffs[i] != 1 + 4 * int32_t(i) || r.puffs[i] > r.last) return false;
    }
  }
  return true;
}());

constexpr uint8_t kDashDone = 7;  // the follow-up request a finished dash leaves in +233
constexpr uint32_t kPuffMode = 4;
constexpr int32_t kLeapStillFrames = 2;

bool IsPuffFrame(const DashRow& row, int32_t frame) {
  for (int32_t p : row.puffs) {
    if (p != 0 && p == frame) return true;
  }
  return false;
}

uint32_t RunDash(Guest g, GuestAddr fighter, const DashRow& row) {
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    Slot(g, fighter, kind_slot::kEndAction);
    g.ref<Fighter>(fighter).object.actor.byte233 = kDashDone;
    Slot(g, fighter, kind_slot::kNotFrozen);
    return 0;
  }
  int32_t frame = CurrentAnimationFrame(g, fighter);
  if (frame < 1 || frame > row.last) return 1;
  MoveForward(g, fighter, g.ref<Fighter>(fighter).object.body.velocity[0]);
  if (IsPuffFrame(row, CurrentAnimationFrame(g, fighter)) &&
      SlotByte(g, fighter, kind_slot::kIsNewFrame)) {
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    CreateEffectC12(g, fighter, 0, 0, 0, MulW(2, b.scale), int32_t(b.drawLayer),
                    uint32_t(1 - int32_t(b.facing)), kPuffMode);
  }
  return 1;
}

// --- The special's attack sequence -------------------------------------------------------------

constexpr uint32_t kHeadRise = 0x6A00;   // 106.0 a unit of the y scale
constexpr uint32_t kAhead = 9 * 1024;    // 36.0 a unit of the x scale
constexpr int32_t kChestRiseShift = 14;  // 64.0 a unit of the y scale
constexpr int32_t kFirstFrame = 2;
constexpr int32_t kSecondFrame = 6;
constexpr int32_t kHeadPuffs = 16;   // state 2 throws one puff every 8 steps below this
constexpr int32_t kChestPuffs = 32;  // state 3
constexpr int32_t kPuffPeriod = 8;
constexpr int32_t kPuffSpread = 32;
constexpr int32_t kPuffVariant = 1;
constexpr int32_t kPuffLayer = 4;
constexpr int32_t kShotSound = 32;
constexpr int32_t kHeldValue = 56;
constexpr int32_t kSignal = 40;
constexpr int32_t kTintIn = 4;
constexpr int32_t kTintOut = 30;

// The extent of the special's objects: the size plus 1/32 of it a point of stat +228.
int32_t Extent(const Fighter& f) {
  return AddW(f.object.body.scale, MulW(8, f.object.actor.stats[2]));
}
// The point `kAhead` x-scale units in front of the fighter.
int32_t Ahead(const BodyRecord& b) {
  return PointAhead(b, uint32_t(b.scaleX.get()), kAhead);
}
int32_t HeadY(const BodyRecord& b) {
  return SubW(b.position[1], MulW(uint32_t(b.scaleY.get()), kHeadRise));
}
int32_t ChestY(const BodyRecord& b) {
  return SubW(b.position[1], int32_t(uint32_t(b.scaleY.get()) << kChestRiseShift));
}
// The emit block reset and filled for an AttackObject08 at (x, y) with `param64`.
void MakeAttack08(Guest g, GuestAddr fighter, int32_t x, int32_t y, int32_t param64) {
  GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
  ResetTransformRecord(g, block);
  Fighter& f = g.ref<Fighter>(fighter);
  TransformRecord& e = f.spawnParams;
  e.displayParam = 1;
  e.spriteParam = 1;
  e.halves108[0] = 16;
  e.float68 = ColourNone(g);
  e.param64 = param64;
  e.position[0] = x;
  e.position[1] = y;
  e.position[2] = f.object.body.position[2];
  e.extent = Extent(f);
  CreateAttackObject08(g, fighter, block);
}
// A puff at (x, y) on the puff steps below `count`; the step counter goes on.
void PuffStep(Guest g, GuestAddr fighter, int32_t x, int32_t y, int32_t count) {
  Fighter& f = g.ref<Fighter>(fighter);
  int32_t step = f.object.body.actionTimer;
  if (step >= 0 && step < count && step % kPuffPeriod == 0) {
    int32_t r = RandomBelow(g, kPuffSpread);
    const Fighter& now = g.ref<Fighter>(fighter);
    const BodyRecord& b = now.object.body;
    int32_t extent = AddW(AddW(b.scale, r), MulW(8, now.object.actor.stats[2]));
    SpawnEffectB28At(g, x, y, b.position[2], extent, int32_t(b.drawLayer) + kPuffLayer,
                     kPuffVariant);
  }
  auto& timer = g.ref<Fighter>(fighter).object.body.actionTimer;
  timer = int16_t(timer + 1);
}

}  // namespace

uint32_t FighterKind49::UpdateDashShort(Guest g, GuestAddr fighter) {
  return RunDash(g, fighter, kDashShort);
}

uint32_t FighterKind49::UpdateDashLong(Guest g, GuestAddr fighter) {
  return RunDash(g, fighter, kDashLong);
}

uint32_t FighterKind49::UpdateLeap(Guest g, GuestAddr fighter) {
  // Still on frames 1 and 2, then braked while rising, falling at 0.1875, landing through 246.
  return RunKindJump(g, fighter, kLeapStillFrames);
}

uint32_t FighterKind49::UpdateAttackObjectSequence(Guest g, GuestAddr fighter) {
  ActionLatch l = CommitActionLatch(g, fighter);
  switch (l.state) {
    case 0:
      Slot(g, fighter, kind_slot::kStepAnimation);
      return l.Advance();
    case 1: {
      if (CurrentAnimationFrame(g, fighter) < kFirstFrame) return 1;
      const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
      MakeAttack08(g, fighter, b.position[0], HeadY(b), 0);
      TriggerSoundEffect(g, kShotSound, 0);
      HoldAttackObject34(g, fighter, kHeldValue, 0);
      Slot(g, fighter, kind_slot::kAttackEventA);
      Fighter::SetColourVectorsFromSetting(g, fighter, ColourNone(g), ColourNone(g), ColourFull(g),
                                           kTintIn);
      return l.Advance();
    }
    case 2: {
      if (l.entered) g.ref<Fighter>(fighter).object.body.actionTimer = 0;
      if (CurrentAnimationFrame(g, fighter) < kSecondFrame) {
        const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
        PuffStep(g, fighter, b.position[0], HeadY(b), kHeadPuffs);
        return 1;
      }
      const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
      MakeAttack08(g, fighter, Ahead(b), ChestY(b), 256);
      Slot(g, fighter, kind_slot::kSignalAttack, kSignal);
      return l.Advance();
    }
    case 3: {
      if (l.entered) {
        Fighter::SetColourVectorsFromSetting(g, fighter, ColourNone(g), ColourNone(g),
                                             ColourNone(g), kTintOut);
        g.ref<Fighter>(fighter).object.body.actionTimer = 0;
      }
      if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
        EndByGauge(g, fighter);
        return 0;
      }
      const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
      PuffStep(g, fighter, Ahead(b), ChestY(b), kChestPuffs);
      return 1;
    }
    default:
      return 1;
  }
}

}  // namespace qf
