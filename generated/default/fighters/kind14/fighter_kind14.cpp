#include "quillfang_pch.h"

#include "fighters/kind14/fighter_kind14.h"

#include <cstring>

#include "core/handles/handle.h"
#include "core/maths/vector_setters.h"
#include "core/records/game_state.h"
#include "core/shared/deleting_destructor.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/attacks/launcher_objects.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/effects_c/owner_sprite_copies.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_broadcast.h"
#include "world/fighters/fighter_factory.h"
#include "world/fighters/fighter_init.h"
#include "world/fighters/fighter_values.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::ppc::Fixed16;
using rex::ppc::MulW;
using rex::ppc::SubW;

namespace {

using K = FighterKind14;

constexpr CommandRoute kKind14Routes[] = {
    {35, K::kSlotCommand35},
    {36, K::kSlotCommand36},
};

// The shot.
constexpr int32_t kShotFrames = 3;  // frames 0 .. 2 copy the fighter's sprite
constexpr int32_t kShotAnimation = 251;
constexpr int32_t kLaunchAhead = 10240;  // 40.0 per unit of x scale
constexpr int32_t kLaunchUp = 15360;     // 60.0 per unit of y scale
constexpr int32_t kLaunchSpeed = Fixed16(8);
constexpr int16_t kLaunchLife = 32;

constexpr int32_t kRuledAnswer = Fixed16(-4);
constexpr int32_t kPlainAnswer = Fixed16(-5);

// The transformation.
constexpr int32_t kBuildUpFirst = 1;
constexpr int32_t kBuildUpLast = 33;
constexpr int32_t kBurstFrame = 34;
constexpr int32_t kBuildUpRise = 3 * 4096;  // 48.0 per unit of y scale
constexpr uint32_t kBoltSpread = 4;
constexpr uint32_t kBoltKind = 1;
constexpr int32_t kBoltVariants = 6;
constexpr int32_t kBurstSound = 38;
constexpr int32_t kFlashSound = 612;
constexpr int16_t kHaloFade = 120;
constexpr int16_t kHaloHold = -1;
constexpr int16_t kRingLayer = -20;
constexpr int32_t kShakeRise = Fixed16(-40);
constexpr int16_t kShakeFadeIn = 4;
constexpr int16_t kShakeHold = 120;
constexpr int16_t kShakeFadeOut = 120;
constexpr int32_t kSuccessorSequence = 71;
constexpr uint8_t kSuccessorCommand = 2;

// The big effects of frame 34's first tick, each from the fighter's emit record reset anew.
void Burst(Guest g, GuestAddr fighter) {
  const GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
  TriggerSoundEffect(g, kBurstSound, 0);

  // The halo the handle keeps until the end.
  ResetTransformRecord(g, block);
  {
    TransformRecord& r = g.ref<Fighter>(fighter).spawnParams;
    r.halves108[1] = kHaloFade;
    r.halves108[0] = kHaloHold;
    r.halves108[2] = kHaloFade;
  }
  const float full = g.f32(addr::kCoordHigh);
  Set4Floats(g, AddrOf(block, &TransformRecord::colour), full, full, full, full);
  GuestAddr halo = CreateEffectC34(g, block);
  HandleRelease(g, AddrOf(fighter, &K::effect), halo);

  // The ring at twice the fighter's scale.
  ResetTransformRecord(g, block);
  {
    Fighter& f = g.ref<Fighter>(fighter);
    TransformRecord& r = f.spawnParams;
    r.offset[0] = 0;
    r.offset[1] = 0;
    r.offset[2] = 0;
    r.drawLayer = kRingLayer;
    r.halves108[0] = 1;
    r.defaultSound = 0;
    r.extent = MulW(2, f.object.body.scale);
  }
  CreateEffectC13(g, fighter, block);
  TriggerSoundEffect(g, kFlashSound, 0);

  // The screen shake 40.0 above. Its owner is given as the word 4, which names no object: the
  // shake is made without one (at the screen's centre) rather than through address 4.
  ResetTransformRecord(g, block);
  {
    TransformRecord& r = g.ref<Fighter>(fighter).spawnParams;
    r.offset[0] = 0;
    r.offset[1] = kShakeRise;
    r.halves108[1] = kShakeFadeIn;
    r.halves108[0] = kShakeHold;
    r.halves108[2] = kShakeFadeOut;
  }
  CreateEffectC38(g, 0, block);
  RequestGlobalEffect260(g);
}

// The end: the kept effect fades out, the kind-48 successor takes the slot, and this fighter is
// finished whether or not the successor came.
void HandOver(Guest g, GuestAddr fighter) {
  HandOverToSuccessor(
      g, fighter, AddrOf(fighter, &K::effect),
      {K::kSuccessorKind, K::kSuccessorController, kSuccessorSequence, kSuccessorCommand});
}

// The handle's teardown, then the Fighter's.
void Teardown(Guest g, GuestAddr fighter) {
  Handle::Destruct(g, AddrOf(fighter, &K::effect));
  Fighter::Destruct(g, fighter);
}

}  // namespace

GuestAddr FighterKind14::Construct(Guest g, GuestAddr fighter) {
  // The heap hands out used memory: what no member writes reads zero.
  std::memset(g.host(fighter), 0, sizeof(FighterKind14));
  Fighter::Construct(g, fighter);
  g.set_u32(fighter, kVTable);
  HandleConstructEmpty(g, AddrOf(fighter, &K::effect));
  return fighter;
}

void FighterKind14::Init(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  f.object.actor.descriptor = kKindRecord;
  f.animations = kAnimationTable;
  f.object.body.scale = kScale;
  InitFighterBase(g, fighter);
}

void FighterKind14::DispatchCommand(PPCContext& ctx, uint8_t* base) {
  ForwardKindCommand(ctx, base, kKind14Routes);
}

uint32_t FighterKind14::RunShotMove(Guest g, GuestAddr fighter) {
  if (StepOrEnd(g, fighter, kind_slot::kEndAction)) return 0;
  if (CurrentAnimationFrame(g, fighter) < kShotFrames) {
    CreateEffectC43(g, fighter, 0, 0, 0, kShotAnimation + CurrentAnimationFrame(g, fighter));
  }
  if (FirstTickOf(g, fighter, kShotFrames)) {
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    int32_t dir = 2 * int32_t(b.facing) - 1;
    int32_t x = SubW(b.position[0], MulW(MulW(dir, b.scaleX), kLaunchAhead));
    int32_t y = SubW(b.position[1], MulW(b.scaleY, kLaunchUp));
    CreateLauncherObject04(g, fighter, x, y, b.position[2], kLaunchSpeed, kLaunchLife);
    Slot(g, fighter, kind_slot::kAttackEventB);
  }
  return 1;
}

int32_t FighterKind14::ReturnMinus4Or5(Guest g, GuestAddr) {
  return GameRuleFlagActive(g) ? kRuledAnswer : kPlainAnswer;
}

void FighterKind14::ArmSequence(Guest g, GuestAddr fighter, int32_t code, uint32_t value) {
  // The base's restarts see the same r4 and r5.
  Fighter::ResetSequenceCounter(g, fighter, uint32_t(code));
  (void)value;
  if (code == kEventCode) Slot(g, fighter, kSlotEvent500);
}

uint32_t FighterKind14::TransformTick(Guest g, GuestAddr fighter) {
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    HandOver(g, fighter);
    return 1;
  }
  int32_t frame = CurrentAnimationFrame(g, fighter);
  if (frame >= kBuildUpFirst && frame <= kBuildUpLast) {
    for (int pair = 0; pair < 2; ++pair) {
      int32_t k = RandomBelow(g, kBoltVariants) + 1;
      for (int i = 0; i < 2; ++i) {
        const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
        int32_t x = b.position[0], y = b.position[1], z = b.position[2];
        CreateEffectC49(g, x, SubW(y, MulW(b.scaleY, kBuildUpRise)), z, x, y, z, kBoltSpread,
                        kBoltKind, k);
      }
    }
  }
  if (FirstTickOf(g, fighter, kBurstFrame)) Burst(g, fighter);
  return 1;
}

GuestAddr FighterKind14::DeletingDestructor(Guest g, GuestAddr fighter, uint32_t flags) {
  return DeleteThrough<&Teardown>(g, fighter, flags);
}

void FighterKind14::CallSlot84(PPCContext& ctx, uint8_t* base) {
  ForwardToSlot(ctx, base, kSlotForwarded);
}

GuestAddr ControllerKind37::Construct(Guest g, GuestAddr controller) {
  FighterController::Construct(g, controller);
  g.set_u32(controller, kVTable);
  return controller;
}

}  // namespace qf
