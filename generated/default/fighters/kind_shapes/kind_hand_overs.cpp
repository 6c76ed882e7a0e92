/*
 * Replaces a fighter with its successor and runs the staged step that leads up to it. While the
 * sequence plays, the step raises the fighter, throws bolts and sets off a burst whose aura is
 * kept in the caller's effect handle; when the animation ends, that handle is used to tell the
 * aura to end before the successor is spawned. The caller must therefore pass the same handle from
 * tick to tick. The burst's effects share the fighter's one spawn block, which is refilled before
 * each creation.
 */
#include "quillfang_pch.h"

#include "fighters/kind_shapes/kind_hand_overs.h"

#include "fighters/kind_shapes/kind_attacks.h"
#include "fighters/kind_shapes/kind_motion.h"

#include "core/handles/handle.h"
#include "core/input/sequence_records.h"
#include "core/maths/vector_routines.h"
#include "core/maths/vector_setters.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/save_blocks.h"
#include "core/timing/state_latch.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighter_services/opponent_search.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_broadcast.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_factory.h"
#include "world/fighters/fighter_init.h"
#include "world/fighters/fighter_progress.h"
#include "world/fighters/fighter_queries.h"
#include "world/fighters/fighter_values.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::ppc::Fixed16;
using rex::ppc::MulW;
using rex::ppc::SubW;

GuestAddr HandOverToSuccessor(Guest g, GuestAddr fighter, GuestAddr effect_handle,
                              const Successor& successor) {
  constexpr uint8_t kEndEffect = 1;
  // An empty handle skips this. The effect is only told to end here; the handle is not released.
  if (GuestAddr effect = HandleGet(g, effect_handle)) {
    g.ref<GameObject>(effect).actor.command = kEndEffect;
  }
  const GameObject& o = g.ref<Fighter>(fighter).object;
  // These values are copied out before the spawn, so what the successor receives does not depend
  // on anything spawning changes.
  const uint8_t slot = o.actor.slot;
  const uint8_t level = o.actor.level;
  const int32_t x = o.body.position[0];
  const int32_t floor = int32_t(o.body.familyWord.get());
  const int32_t z = o.body.position[2];
  const uint8_t facing = o.body.facing;
  GuestAddr next;
  {
    rex::GuestStackFrame frame(g, sizeof(SpawnRecord));
    // The clearing matters when copyLevel is false, because the level then stays at 0. The record
    // is valid only inside this block, which owns its guest stack frame.
    ClearSpawnRecord(g, frame.addr());
    SpawnRecord& r = g.ref<SpawnRecord>(frame.addr());
    if (successor.copyLevel) r.level = level;
    r.controller = successor.controller;
    r.flags = 0;
    next = SpawnFighter(g, frame.addr(), successor.kind, slot, x, z);
  }
  if (next) {
    BeginAction(g, next);
    ClearActionCounters(g, next);
    StartActionSlot(g, next, successor.sequence);
    GameObject& n = g.ref<Fighter>(next).object;
    // These writes follow StartActionSlot so that they stand over what it set. Using the ground
    // line instead of the fighter's current y keeps an earlier rise from being passed on.
    if (successor.floorY) n.body.position[1] = floor;
    n.body.facing = facing;
    n.actor.command = successor.command;
    n.actor.actionStarted = 0;
  } else {
    REX_LOG_ONCE(rex::WorldLog(), warn,
                 "the kind-{} successor could not be spawned; the fighter leaves all the same",
                 successor.kind);
  }
  g.ref<Fighter>(fighter).object.finished = 1;
  return next;
}

void SpawnBurstAura(Guest g, GuestAddr fighter, GuestAddr effect_handle) {
  constexpr int32_t kSoundBurst = 38;
  const GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
  TriggerSoundEffect(g, kSoundBurst, 0);
  {
    TransformRecord& t = FreshSpawnParams(g, fighter);
    t.halves108[1] = 120;
    t.halves108[0] = -1;
    t.halves108[2] = 120;
    const float level = g.f32(addr::kCoordHigh);
    Set4Floats(g, AddrOf(block, &TransformRecord::colour), level, level, level, level);
  }
  // The new effect takes the place of the one held, which lets HandOverToSuccessor end it later
  // through the same handle.
  HandleRelease(g, effect_handle, CreateEffectC34(g, block));
}

namespace {

// The burst of a hand-over's step 3.
void HandOverBurst(Guest g, GuestAddr fighter, GuestAddr effect_handle,
                   const HandOverStepRow& row) {
  constexpr int16_t kLayerBelow = -20;
  const GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
  // The aura uses the spawn block too, so it has to be created before the block is refilled for
  // the pillar.
  SpawnBurstAura(g, fighter, effect_handle);
  {
    TransformRecord& t = FreshSpawnParams(g, fighter);
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    t.drawLayer = kLayerBelow;
    t.defaultSound = 0;
    t.halves108[0] = 200;
    t.offset[0] = int32_t(b.position[0]);
    // The ground line is used because the fighter itself has already risen off its starting
    // height.
    t.offset[1] = int32_t(b.familyWord.get());
    t.offset[2] = int32_t(b.position[2]);
    // At scale 1.0, stored as 256, this gives 1024.
    t.extent = MulW(4, uint32_t(b.scale.get()));
  }
  CreateEffectC13(g, 0, block);
  TriggerSoundEffect(g, row.pillarSound, 0);
  {
    // The block is refilled so that the pillar's values do not carry over. The offsets are now
    // relative to the fighter, where the pillar's were world positions.
    TransformRecord& t = FreshSpawnParams(g, fighter);
    t.offset[0] = 0;
    t.offset[1] = row.blastDrop;
    t.halves108[1] = 4;
    t.halves108[0] = 80;
    t.halves108[2] = 120;
  }
  CreateEffectC38(g, fighter, block);
  RequestGlobalEffect260(g);
}

}  // namespace

uint32_t RunHandOverStep(Guest g, GuestAddr fighter, GuestAddr effect_handle,
                         const HandOverStepRow& row) {
  constexpr int32_t kRise = Fixed16(0.25);  // a frame
  constexpr int32_t kSparkSteps = 3;
  constexpr int32_t kBurstStep = 3;
  constexpr int32_t kSparkChance = 16;
  // 24576 times a scale of 256 is 6291456, which is 96.0 in 16.16.
  constexpr uint32_t kSparkUp = 3 * 8192;  // 96.0 at scale 1.0
  constexpr uint32_t kSparkSpread = 4;
  constexpr uint32_t kSparkKind = 1;
  Slot(g, fighter, kind_slot::kStepAnimation);
  // The ending tick does only the hand-over: no rise, bolts or burst follow, and the answer is
  // still 1.
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    HandOverToSuccessor(g, fighter, effect_handle, row.next);
    return 1;
  }
  if (CurrentAnimationFrame(g, fighter) == 1) {
    BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    // Smaller y is higher. The rise repeats on each tick spent at frame 1, so four such ticks lift
    // the fighter by 1.0.
    b.position[1] = SubW(b.position[1], kRise);
  }
  if (FirstTickOf(g, fighter, 0)) TriggerSoundEffect(g, row.startSound, 0);
  // Bolts are tried on each tick of these steps, unlike the sounds and the burst, which wait for a
  // step's first tick. A negative frame throws none.
  const int32_t step = CurrentAnimationFrame(g, fighter);
  if (step >= 0 && step < kSparkSteps) {
    ThrowBoltPairs(g, fighter, kSparkChance, kSparkUp, kSparkSpread, kSparkKind);
  }
  if (FirstTickOf(g, fighter, kBurstStep)) HandOverBurst(g, fighter, effect_handle, row);
  return 1;
}

}  // namespace qf
