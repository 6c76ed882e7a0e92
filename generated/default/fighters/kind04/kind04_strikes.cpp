/*
 * Runs two attacks, one driven by animation frames and one by a latch with five working states.
 * The landing strike fires flashes, a held attack object and a blast on the first tick of chosen
 * frames, with a short descent on frame 7. The arc burst winds up, throws a fan of shots, waits
 * until their handles are empty and then lands. Both return 1 while running and 0 at the end. They
 * share the fighter's held attack object, and the strike refills the fighter's one emit block
 * before each group of spawns.
 */
#include "quillfang_pch.h"

#include "core/handles/handle.h"
#include "core/maths/vector_routines.h"
#include "core/records/save_blocks.h"
#include "fighters/kind04/fighter_kind04.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/numeric.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::DivS32;
using rex::ppc::Fixed16;
using rex::ppc::MulW;
using rex::ppc::SubW;

namespace {

using K = FighterKind04;

constexpr int16_t kFlashOrder = -20;
constexpr int32_t kFlashVariant = 1;
constexpr uint32_t kSignal = 22;
constexpr int32_t kShotSound = 29;
constexpr int32_t kLandingSound = 28;
constexpr int32_t kBlastSound = 32;

// The handle of the attack object the fighter holds (+88).
GuestAddr HeldHandle(GuestAddr fighter) {
  return AddrOf(AddrOf(fighter, &GameObject::actor), &ActorRecord::handles) +
         ActorRecord::kAttachedAttack * sizeof(Handle);
}
GuestAddr ShotHandle(GuestAddr fighter, uint32_t i) {
  // No range check: i must stay below kShots.
  return AddrOf(fighter, &FighterKind04::shots) + i * sizeof(Handle);
}
// +1 facing left, -1 facing right.
int32_t Sign(const BodyRecord& b) {
  return b.facing != 0 ? 1 : -1;
}
void Tint(Guest g, GuestAddr fighter, float r, float gr, float b, int32_t frames) {
  Fighter::SetColourVectorsFromSetting(g, fighter, r, gr, b, frames);
}

// A flash at (x, y): the C01 from the emit block as it stands, then an EffectB11 there.
void Flash(Guest g, GuestAddr fighter, GuestAddr block, int32_t x, int32_t y, int32_t size) {
  Fighter& f = g.ref<Fighter>(fighter);
  TransformRecord& e = f.spawnParams;
  // Only x and y are written, so FlashBlock must have set depth, size and facing first. One fill
  // can then serve several flashes, as on frame 10.
  e.position[0] = x;
  e.position[1] = y;
  CreateEffectC01(g, block);
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  // One draw layer above the fighter's own.
  SpawnEffectB11At(g, x, y, b.position[2], size, int16_t(b.drawLayer + 1), kFlashVariant);
}
// The emit block reset and filled for a flash of `size` at the fighter's depth.
void FlashBlock(Guest g, GuestAddr fighter, GuestAddr block, int32_t size) {
  ResetTransformRecord(g, block);
  Fighter& f = g.ref<Fighter>(fighter);
  const BodyRecord& b = f.object.body;
  TransformRecord& e = f.spawnParams;
  e.position[2] = b.position[2];
  e.extent = size;
  e.displayParam = 1;
  e.spriteParam = 1;
  e.drawLayer = kFlashOrder;
  e.facing = b.facing;
}

}  // namespace

uint32_t FighterKind04::UpdateLandingStrike(Guest g, GuestAddr fighter) {
  constexpr int32_t kRise = 0x3400;   // 52.0 a unit of size
  constexpr int32_t kHigh = 0x4400;   // 68.0
  constexpr int32_t kAhead = 0x1800;  // 24.0
  constexpr int32_t kBack = 0x1C00;   // 28.0, also up
  constexpr int16_t kBlastLife = 8;
  GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
  // Steps the animation for this tick, so it must come before the frame tests below.
  if (StepOrEnd(g, fighter, kind_slot::kEndAction)) return 0;
  if (FirstTickOf(g, fighter, 0)) {
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    // Scale 1.0 is 256, so the size is 768 here. The rise uses the plain scale: 256 * 0x3400 is
    // 52.0 in 16.16 units.
    int32_t size = MulW(3, b.scale);
    int32_t x = b.position[0], y = SubW(b.position[1], MulW(b.scale, kRise));
    FlashBlock(g, fighter, block, size);
    Flash(g, fighter, block, x, y, size);
    Slot(g, fighter, kind_slot::kSignalAttack, kSignal);
  }
  if (FirstTickOf(g, fighter, 1)) {
    HoldAttackObject34(g, fighter, 76, 0);
    Tint(g, fighter, ColourNone(g), ColourNone(g), ColourFull(g), 4);
  }
  // Not a first-tick test: the body moves on every tick of frame 7.
  if (CurrentAnimationFrame(g, fighter) == 7) {
    BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    MoveForward(g, fighter, b.velocity[0]);
    b.position[1] = AddW(b.position[1], b.velocity[1]);
    // If the line is not reached during frame 7, the landing slot and sound are skipped, and the
    // blast on frame 8 still comes.
    if (b.position[1] >= int32_t(b.familyWord.get())) {
      b.position[1] = int32_t(b.familyWord.get());
      uint32_t step = uint32_t(CurrentAnimationFrame(g, fighter)) + 1;
      Slot(g, fighter, kind_slot::kLandWithImpact, step);
      TriggerSoundEffect(g, kLandingSound, 0);
    }
  }
  if (FirstTickOf(g, fighter, 8)) {
    // The block still holds the frame 0 flash, so it is reset before the blast's fields go in.
    ResetTransformRecord(g, block);
    Fighter& f = g.ref<Fighter>(fighter);
    const BodyRecord& b = f.object.body;
    TransformRecord& e = f.spawnParams;
    e.position[0] = b.position[0];
    e.position[1] = b.position[1];
    e.position[2] = b.position[2];
    e.extent = MulW(2, b.scale);
    e.param64 = 0;
    e.float68 = ColourNone(g);
    e.displayParam = 1;
    e.spriteParam = 1;
    e.halves108[0] = kBlastLife;
    CreateAttackObject08(g, fighter, block);
    TriggerSoundEffect(g, kBlastSound, 0);
  }
  if (FirstTickOf(g, fighter, 10)) {
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    int32_t size = b.scale;
    int32_t x = b.position[0], y = b.position[1], d = Sign(b);
    FlashBlock(g, fighter, block, size);
    // At scale 1.0 with facing nonzero, d is +1: this flash lies at x + 24, y - 68 and the next at
    // x - 28, y - 28. Facing zero mirrors both in x.
    Flash(g, fighter, block, AddW(x, MulW(MulW(d, size), kAhead)), SubW(y, MulW(size, kHigh)),
          size);
    Flash(g, fighter, block, SubW(x, MulW(MulW(d, size), kBack)), SubW(y, MulW(size, kBack)), size);
    Tint(g, fighter, ColourNone(g), ColourNone(g), ColourNone(g), 30);
    Slot(g, fighter, kind_slot::kSignalAttack, kSignal);
  }
  return 1;
}

// The latch's state picks the step, and its entered flag guards work that must happen once per
// state. Advance both moves to the next state and supplies the return value.
uint32_t FighterKind04::UpdateArcBurst(Guest g, GuestAddr fighter) {
  constexpr int32_t kJump = Fixed16(384);
  constexpr int32_t kShotUp = 0x3000;  // 48.0 at scale 1.0
  constexpr uint32_t kBurstSignal = 80;
  constexpr uint32_t kLandCode = 5;
  ActionLatch l = CommitActionLatch(g, fighter);
  switch (l.state) {
    case 0:
      Slot(g, fighter, kind_slot::kStepAnimation);
      return l.Advance();
    case 1:
      return CurrentAnimationFrame(g, fighter) >= 3 ? l.Advance() : 1;
    case 2:
      if (l.entered) {
        HoldAttackObject34(g, fighter, 48, 1);
        Tint(g, fighter, ColourNone(g), ColourNone(g), ColourFull(g), 4);
      }
      return CurrentAnimationFrame(g, fighter) >= 4 ? l.Advance() : 1;
    case 3:
      if (l.entered) {
        // Empties the whole array first. A smaller burst fills only part of it, and old handles in
        // the rest would hold up the wait below.
        for (uint32_t i = 0; i < kShots; ++i) HandleRelease(g, ShotHandle(fighter, i), 0);
        int32_t stat = g.ref<Fighter>(fighter).object.actor.stats[ActorRecord::kStatAttackAlt];
        // The count grows by one for every 4 points: 0 gives 5 shots, 20 gives 10, 51 gives 17.
        // From 52 on it is the full array.
        int32_t n = stat < 52 ? (stat >> 2) + 5 : int32_t(kShots);
        int32_t k = n - 1;
        for (int32_t i = 0; i < n; ++i) {
          const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
          // Spaces the shots 64 apart around 256. Five shots give 128, 192, 256, 320 and 384; with
          // facing nonzero the first becomes 896.
          int32_t angle = 256 - 32 * k + 64 * i;
          if (b.facing != 0) angle = 1024 - angle;
          int32_t s = int16_t(SinFromTable(g, angle));
          int32_t c = int16_t(CosFromTable(g, angle));
          int32_t ax = DivS32(MulW(b.scaleX, s), 256);
          int32_t by = DivS32(MulW(b.scaleY, c), 256);
          // At scale 1.0 the offset is 64 times the table value, and the shot gets -16 times the
          // same value, so both point the same way from the fighter.
          int32_t x = SubW(b.position[0], MulW(64, ax));
          int32_t y = SubW(b.position[1], AddW(MulW(64, by), MulW(b.scaleY, kShotUp)));
          GuestAddr shot =
              CreateAttackObject20(g, fighter, x, y, MulW(-16, s), MulW(-16, c), b.scale);
          HandleRelease(g, ShotHandle(fighter, uint32_t(i)), shot);
          TriggerSoundEffect(g, kShotSound, 0);
        }
        // Moves the fighter only after the loop, so the shots start around the old position.
        MoveForward(g, fighter, kJump);
        if (GuestAddr held = HandleGet(g, HeldHandle(fighter))) {
          // Finishes the held attack object, if its handle still resolves.
          g.ref<GameObject>(held).finished = 1;
          g.ref<Fighter>(fighter).object.word340 = 0;
        }
        Slot(g, fighter, kind_slot::kSignalAttack, kBurstSignal);
      }
      // Also runs on the entry tick. One live shot is enough to keep the state waiting.
      for (uint32_t i = 0; i < kShots; ++i) {
        if (HandleGet(g, ShotHandle(fighter, i)) != 0) return 1;
      }
      return l.Advance();
    case 4:
      if (l.entered) {
        Slot(g, fighter, kind_slot::kLandWithImpact, kLandCode);
        Tint(g, fighter, ColourNone(g), ColourNone(g), ColourNone(g), 30);
      }
      if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
        EndByGauge(g, fighter);
        return 0;
      }
      return 1;
    default:
      return 1;
  }
}

}  // namespace qf
