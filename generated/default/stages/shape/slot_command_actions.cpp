// The slot commands the stage types' interpreters share.
#include "stages/shape/slot_command_actions.h"

#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "scenes/stage/stage.h"
#include "world/actions/command_dispatch.h"
#include "world/attacks/attack_objects.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_factory.h"
#include "world/fighters/transform_record.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::Fixed16;

// Carries out slot commands tick by tick, steering what runs next through the slot's command word.
// A command that lasts keeps its progress in the slot's parameter B or in the fighter's current
// action, so the same call on the next frame picks up where the last one stopped. The growth and
// dissolve sequences advance B first, then spawn an effect and set its layer and scale from the
// new B. They write the command word before the closing StayCommand, which reads that word back as
// the answer.
int32_t TurnToParameterWhenIdle(Guest g, const SlotCommandCall& c, int32_t next) {
  if (!FighterIdle(g, c.fighter)) return StayCommand(g, c);
  rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotWalkToX,
                         int32_t(CommandParameter(g, c)));
  return FinishCommand(g, c, next);
}

GuestAddr DropOutWithAttackAtFeet(Guest g, GuestAddr held) {
  GameObject& h = g.ref<GameObject>(held);
  h.small.boxLists = 255;
  h.actor.gaugeA = 0;
  GuestAddr object;
  {
    // The record lives only in this guest stack frame, so the object has to be created before the
    // block closes; only its address is carried out.
    rex::GuestStackFrame frame(g, sizeof(TransformRecord));
    InitTransformRecordMember(g, frame.addr());
    TransformRecord& r = g.ref<TransformRecord>(frame.addr());
    r.position[0] = int32_t(h.body.position[0]);
    r.position[1] = 0;
    r.position[2] = rex::ppc::SubW(h.body.position[2], 1);
    r.extent = int32_t(h.body.scale);
    r.param64 = 0;
    r.float68 = g.f32(addr::kCoordLow);
    r.displayParam = 1;
    r.spriteParam = 2;
    r.halves108[0] = 64;
    object = CreateAttackObject08(g, 0, frame.addr());
  }
  return object;
}

void StrikeDownHeld(Guest g, GuestAddr hitter, GuestAddr held) {
  const GuestAddr object = DropOutWithAttackAtFeet(g, held);
  // Without an object the held fighter still keeps the box lists and gauge that the call above has
  // already written.
  if (!object) return;
  GameObject& o = g.ref<GameObject>(object);
  o.actor.team = 0;
  o.small.boxLists = 255;
  o.actor.slotCopy = g.ref<GameObject>(hitter).actor.slotCopy;
}

GuestAddr CreateGrowingEffect(Guest g, GuestAddr fighter, int32_t extent) {
  rex::GuestStackFrame frame(g, sizeof(TransformRecord));
  InitTransformRecordMember(g, frame.addr());
  TransformRecord& r = g.ref<TransformRecord>(frame.addr());
  r.offset[0] = 0;
  r.offset[1] = 0;
  r.offset[2] = 0;
  r.extent = extent;
  r.float144 = g.f32(addr::kCoordHigh);
  return CreateEffectC19(g, fighter, frame.addr());
}

int32_t RunGrowthSequence(Guest g, const SlotCommandCall& c, int32_t end, bool steadyBoth) {
  constexpr int32_t kSteady = 128, kFull = 384, kLast = 1023;
  const GuestAddr f = c.fighter;
  be<int32_t>& step = CommandParameter(g, c);
  // b keeps the value at entry while step is the stored parameter: the level, the start test and
  // the choice of increment go by the old value, the end test and the scale by the new one.
  const int32_t b = step;
  int32_t level = rex::ppc::DivS32(b, 32);
  if (level > 3) level = 3;
  if (b == 0) {
    StartFighterActionCleared(g, f, 70);
    TriggerSoundEffect(g, 486, 0);
  }
  if (b > 767 && CurrentAction(g, f) != 0) StartFighterAction(g, f, 0);
  // From 0, steps of 4 reach 128 after 32 ticks and steps of 2 reach 384 after another 128,
  // landing on it exactly, as the equality test for sound 487 needs. From there the step itself
  // grows: 384 adds 16 / 8 = 2, while 768 would add 400 / 8 = 50.
  if (b < kSteady) {
    step = rex::ppc::AddW(b, 4);
  } else if (b < kFull) {
    step = rex::ppc::AddW(b, 2);
  } else {
    level = 0;
    step = rex::ppc::AddW(b, rex::ppc::DivS32(rex::ppc::SubW(b, 368), 8));
  }
  const int32_t next = step;
  // The closing tick still goes on to the effects, and its answer is `end` because StayCommand
  // reads the word written here.
  if (next > kLast) {
    g.ref<GameObject>(f).finished = 1;
    CommandWord(g, c) = end;
  }
  SpawnEffectsAcrossObject(g, f, 2, level);
  const GuestAddr e = CreateGrowingEffect(g, f, kFull);
  if (!e) return StayCommand(g, c);
  BodyRecord& eb = g.ref<GameObject>(e).body;
  const int16_t layer = g.ref<GameObject>(f).body.drawLayer;
  const bool odd_frame = (GameStateView(g).stageFrames & 1) != 0;
  // The parity of the frame count puts the effect on the other side of the fighter's layer every
  // other frame.
  eb.drawLayer = int16_t(layer + (odd_frame ? -2 : 2));
  if (next == kFull) TriggerSoundEffect(g, 487, 0);
  if (next <= kSteady) {
    eb.scaleFactorX = next;
    eb.scaleFactorY = next;
  } else if (next <= kFull) {
    eb.scaleFactorX = steadyBoth ? kSteady : next;
    eb.scaleFactorY = kSteady;
  } else {
    // At 384 these formulas would give 384 and 128, just what the branch above gives without
    // steadyBoth, so the shape goes on without a jump. At 768 they give 0 and 896, and beyond that
    // the x factor is negative.
    eb.scaleFactorX = rex::ppc::SubW(768, next);
    eb.scaleFactorY = rex::ppc::SubW(rex::ppc::AddW(next, next), 640);
  }
  return StayCommand(g, c);
}

int32_t RunDissolveSequence(Guest g, const SlotCommandCall& c, int32_t levelStep, int32_t parked) {
  constexpr int32_t kTopLevel = 3, kStill = 384, kGrowFrom = 224, kEnd = 512;
  const GuestAddr f = c.fighter;
  be<int32_t>& b = CommandParameter(g, c);
  // The level comes from B before this tick's increment: with a levelStep of 32, a B of 31 gives
  // 0, 32 gives 1, and 96 gives the top level 3.
  int32_t level = rex::ppc::DivS32(b, levelStep);
  if (level > kTopLevel) level = kTopLevel;
  b = rex::ppc::AddW(b, 1);
  if (b > kStill && CurrentAction(g, f) != 0) StartFighterAction(g, f, 0);
  if (b > kGrowFrom) {
    level = 0;
    // The difference is positive here, so the shift equals a division by 8. It adds nothing until
    // B reaches 232; a B of 384 at entry becomes 385, gains 161 >> 3 = 20 and is stored as 405.
    b = rex::ppc::AddW(b, rex::ppc::SubW(b, kGrowFrom) >> 3);
  }
  const int32_t now = b;
  if (now >= kEnd) {
    g.ref<GameObject>(f).finished = 1;
    CommandWord(g, c) = parked;
  }
  SpawnEffectsAcrossObject(g, f, 2, level);
  const GuestAddr e = CreateGrowingEffect(g, f, kEnd);
  if (!e) return StayCommand(g, c);
  const GameObject& o = g.ref<GameObject>(f);
  GameObject& eo = g.ref<GameObject>(e);
  eo.actor.slotCopy = o.actor.slotCopy;
  eo.actor.team = o.actor.team;
  const bool odd_frame = (GameStateView(g).stageFrames & 1) != 0;
  eo.body.drawLayer = int16_t(o.body.drawLayer + (odd_frame ? 2 : -2));
  // The last tick can overshoot 512: a B of 511 at entry becomes 512 + 36 = 548, which makes the x
  // factor -36.
  eo.body.scaleFactorX = rex::ppc::SubW(kEnd, now);
  eo.body.scaleFactorY = rex::ppc::AddW(now, now);
  return StayCommand(g, c);
}

void PushRoleMessages(Guest g, const SlotCommandCall& c, std::span<const RoleMessagesRow> rows,
                      std::span<const uint32_t> others) {
  const GuestAddr window = AddrOf(c.stage, &Stage::messageWindow);
  // Idle is asked once, before the loop, so the whole group goes in within one call whatever the
  // first push does to the window.
  if (MessageWindow::IsIdle(g, window) == 0) return;
  if (PlayerByte(g, int32_t(c.slot)) < 0) return;
  std::span<const uint32_t> ids = others;
  for (const RoleMessagesRow& row : rows) {
    if (row.role == c.role) {
      ids = row.ids;
      break;
    }
  }
  // A row holds three ids and each is pushed, so an entry left out of a row's initializer would go
  // in as id 0.
  for (uint32_t id : ids) MessageWindow::PushMessage(g, window, id);
}

int32_t StartAction3FromAction1(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kFrom = 1, kTo = 3;
  constexpr uint8_t kCommandByte = 2;
  // The command is finished before the action is looked at, so a fighter in any other action is
  // left alone and not waited for.
  CommandWord(g, c) = 1;
  if (CurrentAction(g, c.fighter) == kFrom) {
    StartFighterAction(g, c.fighter, kTo);
    ActorRecord& a = g.ref<GameObject>(c.fighter).actor;
    a.bytes249[0] = 0;
    a.command = kCommandByte;
  }
  return CommandWord(g, c);
}

int32_t RunAction4UntilDone(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kStep = 4, kStand = 1;
  const GuestAddr f = c.fighter;
  // The fighter's action is the only record of progress here: a fighter that something else took
  // out of action 4 is started on it again.
  if (CurrentAction(g, f) != kStep) {
    StartFighterAction(g, f, kStep);
    rex::CallVirtual<void>(g, f, Fighter::kSlotStepHook);
    return StayCommand(g, c);
  }
  // Only the low byte of the answer counts, so the upper bits of the returned word cannot read as
  // done.
  if (uint8_t(rex::CallVirtual<uint32_t>(g, f, Fighter::kSlotActionDone)) == 0) {
    return StayCommand(g, c);
  }
  StartFighterAction(g, f, kStand);
  g.ref<GameObject>(f).actor.command = 1;
  return FinishCommand(g, c, 1);
}

int32_t RunHover(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kTurnSpeed = Fixed16(0.25);
  constexpr uint32_t kSelector = 1, kEffectFrames = 0x18;
  BodyRecord& b = g.ref<GameObject>(c.fighter).body;
  const int32_t v = rex::ppc::AddW(b.velocity[1], b.acceleration[1]);
  b.velocity[1] = v;
  b.position[1] = rex::ppc::AddW(b.position[1], v);
  // With a pull of 0.0625 the speed climbs from 0 to 0.25, the pull flips, and it falls through
  // 0.1875 down to -0.25, where it flips back. The speed must be inside the limit again on the
  // next call; one far outside would flip the pull every call and stay there.
  if (v >= kTurnSpeed || v <= -kTurnSpeed) b.acceleration[1] = rex::ppc::SubW(0, b.acceleration[1]);
  const int32_t n = CommandParameter(g, c);
  if (n > 0) {
    SpawnEffectsAcrossObject(g, c.fighter, kSelector, 1);
  } else if (n == 0 || (GameStateView(g).stageFrames & kEffectFrames) != 0) {
    // The mask covers bits 3 and 4 of the frame count, so below 0 the first 8 of every 32 frames
    // spawn nothing and the other 24 do.
    SpawnEffectsAcrossObject(g, c.fighter, kSelector, 0);
  }
  return StayCommand(g, c);
}

int32_t RunEffectBurst(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kFullFrom = 127, kFullLevel = 3, kStep = 32;
  constexpr uint32_t kSelector = 1;
  be<int32_t>& b = CommandParameter(g, c);
  // 127 / 32 is already 3, so the cap only holds larger countdowns at that level; 95 gives 2, 40
  // gives 1 and 31 gives 0.
  const int32_t n = b > kFullFrom ? kFullLevel : rex::ppc::DivS32(b, kStep);
  SpawnEffectsAcrossObject(g, c.fighter, kSelector, n);
  // The count falls after the spawn, so a B of 1, or even 0, at entry still gets one spawn before
  // the command finishes.
  b = rex::ppc::SubW(b, 1);
  if (b > 0) return StayCommand(g, c);
  return FinishCommand(g, c, 1);
}

GuestAddr RoleCompanion(Guest g, const SlotCommandCall& c) {
  if (c.role != kCompanionRole) return 0;
  const GuestAddr f = SlotFighter(g, kCompanionSlot);
  if (!f) {
    REX_LOG_ONCE(rex::StageLog(), warn,
                 "slot command of role {}: fighter slot {} is empty; only slot {} is moved", c.role,
                 kCompanionSlot, c.slot);
  }
  return f;
}

void ResetStanceWithCompanion(Guest g, const SlotCommandCall& c) {
  BodyRecord& b = g.ref<GameObject>(c.fighter).body;
  b.spritePage = b.spawnValue;
  if (const GuestAddr f = RoleCompanion(g, c)) {
    BodyRecord& m = g.ref<GameObject>(f).body;
    m.spritePage = m.spawnValue;
  }
}

int32_t PlaceBySlotRow(Guest g, const SlotCommandCall& c, std::span<const SlotPlaceRow> rows) {
  CommandWord(g, c) = 1;
  const SlotPlaceRow* row = nullptr;
  for (const SlotPlaceRow& r : rows) {
    // The search does not stop at a match, so the last row for a slot wins.
    if (r.slot == c.slot) row = &r;
  }
  BodyRecord& b = g.ref<GameObject>(c.fighter).body;
  if (row) {
    // The action starts before the place and facing are written, so the row's values stand over
    // whatever the start may set.
    if (row->action >= 0) StartFighterAction(g, c.fighter, row->action);
    b.position[2] = row->z;
    b.position[0] =
        rex::ppc::AddW(StageView(g, c.stage).slotCommandBlock.scroll.targetCentre, row->dx);
    if (row->facing >= 0) b.facing = uint8_t(row->facing);
    CommandWord(g, c) = row->next;
  } else {
    REX_LOG_ONCE(rex::StageLog(), warn,
                 "slot command: fighter slot {} has no place; it stays where it is", c.slot);
  }
  // This runs with or without a row and reads the fighter's position after the writes above, so
  // the companion lands on the final place.
  if (const GuestAddr f = RoleCompanion(g, c)) {
    BodyRecord& m = g.ref<GameObject>(f).body;
    m.position[0] = int32_t(b.position[0]);
    m.position[2] = int32_t(b.position[2]);
  }
  return CommandWord(g, c);
}

}  // namespace qf
