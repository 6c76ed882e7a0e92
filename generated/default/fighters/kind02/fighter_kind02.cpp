/*
 * Builds and sets up the fighter, then advances its current action one step at a time. Construct
 * must run before the rest, since it stores the class table that the slot calls go through. Init
 * then picks the records, and DispatchCommand sends the current command to a handler. The start
 * rows leave velocities and a command number in the fighter, and the handlers work from those
 * fields. A handler that ends or replaces its action returns 0, so the caller can tell that the
 * fields now belong to something else.
 */
#include "quillfang_pch.h"

#include "fighters/kind02/fighter_kind02.h"

#include "core/records/game_state.h"
#include "core/records/profile_records.h"
#include "core/sprites/sprite_object.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "platform/guest_string.h"
#include "rex/runtime.h"
#include "world/actions/command_dispatch.h"
#include "world/effects/effect_creators.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter_init.h"
#include "world/fighters/fighter_kind_record.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::SubW;

namespace {

constexpr uint8_t kAlternateKind = 7;
constexpr uint8_t kDerivedKind = 54;
constexpr uint16_t kOptionAlternate = 0x0002;  // kind 7 replaces kind 2 in the principal slots
constexpr uint16_t kOptionPage18 = 0x0004;
constexpr int32_t kPage18 = 18;
// Scale carries eight fraction bits, so 256 is 1.0.
constexpr int32_t kUnitScale = 256;

// The kind's record pairs: image data at no known address, laid out zeroed once per run.
constexpr rex::DataBlock kKind02RecordBlock{.name = "Kind02Records",
                                            .bytes = 4 * sizeof(FighterKindRecord)};

}  // namespace

Kind02Records GetKind02Records(Guest g) {
  constexpr uint32_t n = sizeof(FighterKindRecord);
  GuestAddr r = rex::DataBlockAddress(g, kKind02RecordBlock);
  // Without this test a zero base would still yield n, 2n and 3n for the last three records, which
  // look like real addresses.
  if (!r) return {};
  return {r, r + n, r + 2 * n, r + 3 * n};
}

GuestAddr FighterKind02::Construct(Guest g, GuestAddr fighter) {
  Fighter::Construct(g, fighter);
  // Must follow the base constructor, because both concern the object's first word and the class's
  // own table has to be the one that stays.
  g.set_u32(fighter, rex::ClassTableAddress(g, kFighterKind02Class));
  ConstructTimer(g, AddrOf(fighter, &FighterKind02::seqTimer1), SequenceTimerVariantA::kVTable);
  ConstructTimer(g, AddrOf(fighter, &FighterKind02::seqTimer2), SequenceTimerVariantB::kVTable);
  SequenceInit(g, AddrOf(fighter, &FighterKind02::seqRecord1), 256, 2);
  SequenceInit(g, AddrOf(fighter, &FighterKind02::seqRecord2), 256, 3);
  ConstructTimer(g, AddrOf(fighter, &FighterKind02::seqTimer3), SequenceTimerVariantB::kVTable);
  SequenceInit(g, AddrOf(fighter, &FighterKind02::seqRecord3), 256, 4);
  ConstructTimer(g, AddrOf(fighter, &FighterKind02::seqTimer4), SequenceTimerVariantA::kVTable);
  return fighter;
}

void FighterKind02::Init(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  GameState& gs = GameStateView(g);
  bool alternate, page18;
  if (gs.gameMode != 0) {
    // Outside mode 0 the kind byte alone decides. In mode 0 it is not consulted, so a fighter of
    // kind 2 can take the alternate records through the option word.
    alternate = f.object.body.kind == kAlternateKind;
    page18 = false;
  } else {
    // The principal-slot option word (+964), the one the stage's loading and spawning read for
    // kind 7 standing in for kind 2; not the profile's flag word.
    const uint32_t options = gs.words[3];
    alternate = (options & kOptionAlternate) != 0;
    // The page bit counts only together with the alternate bit: options 0x0006 give the alternate
    // form with page 18, 0x0002 the alternate form alone, and 0x0004 the standard form.
    page18 = alternate && (options & kOptionPage18) != 0;
  }
  // The slot's preset stat bytes; a slot past the records has none to write.
  uint8_t slot = f.object.actor.slot;
  const auto records = rex::GuestPtr<GameState>(GlobalRecordAddress(GlobalRecord::kGameState))
                           .field(&GameState::slotRecords);
  GuestAddr stats =
      slot < GameState::kSlotRecords ? (records + slot).field(&SlotRecord::bonusB).addr() : 0;
  Kind02Records r = GetKind02Records(g);
  if (alternate) {
    f.object.actor.descriptor = r.alternateRecord;
    f.animations = r.alternateData;
    if (stats) SetDefaultStatBytes(g, stats);
  } else {
    f.object.actor.descriptor = r.standardRecord;
    f.animations = r.standardData;
    // Clearing matters when a slot is used again: presets left by an alternate form would
    // otherwise carry over to the standard one.
    if (stats) ClearStatBytes(g, stats);
  }
  f.object.body.scale = kUnitScale;
  InitFighterBase(g, fighter);
  // Comes after the base set-up, so that nothing done there can replace the chosen page.
  if (page18) SpriteObjectSelectPage(g, AddrOf(fighter, &Fighter::sprite), kPage18);
}

uint32_t FighterKind02::DispatchCommand(Guest g, GuestAddr fighter) {
  // Routes name virtual slots, not functions, so a derived class changes a handler by overriding
  // its slot and needs no route table of its own.
  static constexpr CommandRoute kRoutes[] = {
      {35, kSlotUpdateJump},        {36, kSlotUpdateDash},   {38, kSlotUpdateDive},
      {39, kSlotUpdateTimedLaunch}, {42, kSlotRunCommand42}, {48, kSlotRunCommand48},
      {49, kSlotUpdateChainStrike},
  };
  return DispatchKindCommand(g, fighter, kRoutes);
}

// Resets the members in place after the linked base state. The press records get LatchRecordInit,
// not the SequenceInit of Construct, so 256 and the values 2, 3 and 4 are not supplied again here.
void FighterKind02::ResetControlState(Guest g, GuestAddr fighter) {
  Fighter::ResetLinkedControlState(g, fighter);
  SequenceTimerReset(g, AddrOf(fighter, &FighterKind02::seqTimer1));
  SequenceTimerReset(g, AddrOf(fighter, &FighterKind02::seqTimer2));
  LatchRecordInit(g, AddrOf(fighter, &FighterKind02::seqRecord1));
  LatchRecordInit(g, AddrOf(fighter, &FighterKind02::seqRecord2));
  SequenceTimerReset(g, AddrOf(fighter, &FighterKind02::seqTimer3));
  LatchRecordInit(g, AddrOf(fighter, &FighterKind02::seqRecord3));
  SequenceTimerReset(g, AddrOf(fighter, &FighterKind02::seqTimer4));
}

void FighterKind02::ConfigureSequences(Guest g, GuestAddr fighter) {
  Fighter::SetSequence4And5Mode8(g, fighter);
  SetSequenceKindByte(g, AddrOf(fighter, &FighterKind02::seqTimer4), 3);
}

// Both jump starts, actions 216 and 217, set command 35 and share this handler. They differ only
// in the motion they store: vertical velocity -393216 for the low jump and -655360 for the high
// one.
uint32_t FighterKind02::UpdateJump(Guest g, GuestAddr fighter) {
  return RunKindJump(g, fighter, 6);
}

uint32_t FighterKind02::UpdateChainStrike(Guest g, GuestAddr fighter) {
  constexpr uint32_t kChainGate = 5;
  if (StepOrEnd(g, fighter, kind_slot::kEndAction)) return 0;
  if (GateOpen(g, fighter, kChainGate) && CurrentAnimationFrame(g, fighter) == 0) {
    // Either button is enough, since the test below asks for a nonzero overlap: 0x600 accepts
    // 0x200 or 0x400.
    uint32_t buttons = GameRuleFlagActive(g) ? 0x600u : 0x200u;
    Fighter& f = g.ref<Fighter>(fighter);
    if ((f.input.pad.pressed & buttons) != 0) {
      Slot(g, fighter, kSlotStartChainStrike);
      // Read after the start slot has run, so half380 records the action of the new strike and not
      // the one it replaced.
      f.half380 = int16_t(Slot(g, fighter, kind_slot::kCurrentAction));
      return 0;
    }
  }
  return 1;
}

uint32_t FighterKind02::UpdateDive(Guest g, GuestAddr fighter) {
  constexpr uint8_t kContactBits = 0x07;
  constexpr int32_t kReboundAction = 224;
  constexpr uint8_t kAirCommand = 5;
  constexpr int32_t kDiveSound = 28;
  Slot(g, fighter, kind_slot::kStepAnimation);
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  // Contact and movement are handled on frame 1 alone; the other frames only play the animation.
  // Contact is tested before the move, so a dive that has already hit does not travel further.
  if (CurrentAnimationFrame(g, fighter) == 1) {
    if ((f.object.actor.actionFlags & kContactBits) != 0) {
      // The rebound keeps the draw order and the motion words until its own stores.
      BeginAction(g, fighter);
      StartActionSlot(g, fighter, kReboundAction);
      f.object.actor.actionStarted = 0;
      // Command 5 is not among this class's routes, so the rebound is carried on by the base
      // dispatch and not by this handler.
      f.object.actor.command = kAirCommand;
      f.object.actor.byte241 = 0;
      b.velocity[0] = 163840;
      // Y grows toward the ground, so a negative velocity rises. The acceleration below is a
      // sixteenth of it with the opposite sign, so sixteen additions bring the rise to zero.
      b.velocity[1] = -262144;
      b.acceleration[1] = 16384;
      return 0;
    }
    MoveForward(g, fighter, b.velocity[0]);
    b.position[1] = AddW(b.position[1], b.velocity[1]);
    int32_t ground = int32_t(b.familyWord.get());
    // Reaching the ground exactly counts as landing. With 16 fraction bits, a dive at 98.0 falling
    // by 6.0 over ground at 100.0 comes to 104.0 and is set back to 100.0, before the effects read
    // the position.
    if (b.position[1] >= ground) {
      b.position[1] = ground;
      Slot(g, fighter, kind_slot::kLandWithImpact, 2);
      SpawnEffectB01Trio(g, b.position[0], b.position[1], b.position[2], b.scale,
                         uint32_t(int32_t(b.drawLayer.get())));
      TriggerSoundEffect(g, kDiveSound, 0);
    }
  }
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    Slot(g, fighter, kind_slot::kEndAction);
    return 0;
  }
  return 1;
}

uint32_t FighterKind02::UpdateTimedLaunch(Guest g, GuestAddr fighter) {
  constexpr uint32_t kLaunchGate = 6;
  Fighter& f = g.ref<Fighter>(fighter);
  auto& countdown = f.object.body.acceleration[2];
  // This acceleration word serves as a frame counter here. Starting from 3, two calls return 1 and
  // the third ends the action; a start of 1 or less ends it on the first call.
  countdown = SubW(countdown, 1);
  if (countdown > 0) return 1;
  Slot(g, fighter, kind_slot::kEndAction);
  // The timer is read after the end slot has run, so it is the value that step leaves. Action
  // 225's start row does not clear the motion words, so they also carry over from there.
  if (f.object.body.actionTimer == 0 && GateOpen(g, fighter, kLaunchGate)) {
    Slot(g, fighter, kSlotStartAction225);
  }
  return 0;
}

uint32_t FighterKind02::RunCommand48(Guest g, GuestAddr fighter) {
  uint8_t kind = g.ref<Fighter>(fighter).object.body.kind;
  bool c = kind == kAlternateKind || kind == kDerivedKind;
  // The choice rests on the kind byte, not on the option word Init may use. Only the low byte of
  // the answer is kept, so 0x100 would come back as 0.
  return uint8_t(Slot(g, fighter, c ? kind_slot::kCommonHandlerC : kind_slot::kCommonHandlerB));
}

// This and the three answers below ignore the fighter, so the standard and alternate forms get the
// same numbers.
int32_t FighterKind02::FixedValueA(Guest, GuestAddr) {
  return 184;
}
int32_t FighterKind02::FixedValueB(Guest, GuestAddr) {
  return 26;
}
int32_t FighterKind02::FixedValueC(Guest, GuestAddr) {
  return 8;
}
int32_t FighterKind02::FixedValueD(Guest, GuestAddr) {
  return -56;
}

}  // namespace qf
