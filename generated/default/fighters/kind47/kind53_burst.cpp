// Kind 53's burst attack: the glows of frame 1, the two fans of frame 2 and the single shots that
// follow them, each shot with a spark at its start.
#include "quillfang_pch.h"

#include <array>

#include "core/maths/vector_routines.h"
#include "fighters/kind47/fighter_kind53.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/numeric.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::AddW;
using rex::ppc::DivS32;
using rex::ppc::MulW;
using rex::ppc::RemS32;
using rex::ppc::SubW;

namespace {

constexpr int32_t kSoundShot = 29;

int32_t Dir(const BodyRecord& b) {
  return 2 * int32_t(b.facing) - 1;
}
// x + d * xs * units (negative units: in front of the fighter).
int32_t Across(const BodyRecord& b, int32_t units) {
  return AddW(b.position[0], MulW(MulW(Dir(b), b.scaleX), units));
}
int32_t Up(const BodyRecord& b, int32_t units) {
  return SubW(b.position[1], MulW(b.scaleY, units));
}

// The glows of frame 1: {units across, units up, variant}.
struct GlowRow {
  int32_t across;
  int32_t up;
  int32_t variant;
};
constexpr GlowRow kGlows[] = {
    {-2048, 0x3A00, 0},    // 8.0 in front, 58.0 up
    {-0x3200, 0x1C00, 2},  // 50.0 in front, 28.0 up
    {0x2800, 0x1800, 2},   // 40.0 behind, 24.0 up
};

// One fan: its angles facing +x (facing -x: 1,024 minus each), its centre across and up.
struct FanSide {
  std::array<int32_t, 3> angles;
  std::array<int32_t, 3> mirrored;
  int32_t across;
  int32_t up;
};
constexpr FanSide kFans[] = {
    {{160, 224, 288}, {864, 800, 736}, -12800, 7168},  // front
    {{672, 736, 800}, {352, 288, 224}, 10240, 6144},   // back
};
static_assert([] {
  for (const FanSide& f : kFans) {
    for (size_t i = 0; i < f.angles.size(); ++i) {
      if (f.mirrored[i] != 1024 - f.angles[i]) return false;
    }
  }
  return true;
}());

// The shot's block: reset, its start at (x, y, z) with velocity (vx, vy, 0), the three parameter
// words, the fighter's extent and the display values.
TransformRecord& ShotBlock(Guest g, GuestAddr fighter, int32_t x, int32_t y, int32_t vx, int32_t vy,
                           int32_t words, uint32_t sprite, int16_t value108) {
  TransformRecord& t = FreshSpawnParams(g, fighter);
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  t.position[0] = x;
  t.position[1] = y;
  t.position[2] = int32_t(b.position[2]);
  t.velocity[0] = vx;
  t.velocity[1] = vy;
  t.velocity[2] = 0;
  for (auto& w : t.acceleration) w = words;
  t.extent = int32_t(b.scale);
  t.displayParam = 0;
  t.spriteParam = sprite;
  t.halves108[0] = value108;
  return t;
}

void ReleaseFans(Guest g, GuestAddr fighter) {
  constexpr uint32_t kFanSprite = 2;
  constexpr int16_t kFanValue = 128;
  constexpr int32_t kSparkVariant = 2;
  const GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
  for (const FanSide& side : kFans) {
    const bool left = g.ref<Fighter>(fighter).object.body.facing != 0;
    for (int32_t a : left ? side.mirrored : side.angles) {
      const Fighter& f = g.ref<Fighter>(fighter);
      const BodyRecord& b = f.object.body;
      const int32_t s = int16_t(SinFromTable(g, a));
      const int32_t c = int16_t(CosFromTable(g, a));
      const int32_t x = AddW(Across(b, side.across), MulW(64, DivS32(MulW(b.scaleX, s), 256)));
      const int32_t y = SubW(Up(b, side.up), MulW(64, DivS32(MulW(b.scaleY, c), 256)));
      const int32_t words = MulW(int32_t(f.object.actor.stats[2]) + 32, 512);
      ShotBlock(g, fighter, x, y, MulW(16, s), MulW(-16, c), words, kFanSprite, kFanValue);
      CreateAttackObject01(g, fighter, block);
      const BodyRecord& now = g.ref<Fighter>(fighter).object.body;
      SpawnEffectB28At(g, x, y, now.position[2], now.scale, now.drawLayer + 1, kSparkVariant);
    }
  }
  TriggerSoundEffect(g, kSoundShot, 0);
  ClearStepCounter(g, fighter);
}

void ReleaseSingle(Guest g, GuestAddr fighter) {
  constexpr int16_t kSingleValue = 64;
  constexpr int32_t kSparkVariant = 0;
  const int32_t a = 272 + RandomBelow(g, 63);
  const int32_t s = int16_t(SinFromTable(g, a));
  const int32_t c = int16_t(CosFromTable(g, a));
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  // The velocity's x is not mirrored by the facing.
  ShotBlock(g, fighter, Across(b, -2048), Up(b, 0x3A00), MulW(32, s), MulW(-32, c), 0, 0,
            kSingleValue);
  CreateAttackObject02(g, fighter, AddrOf(fighter, &Fighter::spawnParams));
  const TransformRecord& shot = g.ref<Fighter>(fighter).spawnParams;
  SpawnEffectB28At(g, shot.position[0], shot.position[1], shot.position[2], shot.extent,
                   g.ref<Fighter>(fighter).object.body.drawLayer + 1, kSparkVariant);
  TriggerSoundEffect(g, kSoundShot, 0);
  Slot(g, fighter, kind_slot::kAttackEventA);
}

}  // namespace

uint32_t FighterKind53::StepBurstAttack(Guest g, GuestAddr fighter) {
  constexpr int16_t kGlowTimer = 1;
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    Slot(g, fighter, kind_slot::kEndAction);
    return 0;
  }
  if (CurrentAnimationFrame(g, fighter) == 1) {
    if (SlotByte(g, fighter, kind_slot::kIsNewFrame)) ClearStepCounter(g, fighter);
    if ((g.ref<Fighter>(fighter).stepCounter.count & 1) == 0) {
      for (const GlowRow& r : kGlows) {
        const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
        SpawnEffectB14At(g, Across(b, r.across), Up(b, r.up), b.position[2], DivS32(b.scale, 2),
                         int16_t(b.drawLayer + 1), r.variant, kGlowTimer);
      }
    }
    Slot(g, fighter, kind_slot::kFrameHold);
  }
  if (CurrentAnimationFrame(g, fighter) != 2) return 1;
  if (SlotByte(g, fighter, kind_slot::kIsNewFrame)) ReleaseFans(g, fighter);
  if (RemS32(g.ref<Fighter>(fighter).stepCounter.count, 3) == 0) ReleaseSingle(g, fighter);
  return 1;
}

}  // namespace qf
