// Stage type 56's slot command interpreter (stage slot 13, commands 2 to 24): the turns, fixed
// actions, placements and walks of the opening and closing, and the sequence between the slot-7
// and slot-8 fighters of event 2 (the attack object, effects across and between them, gauges).
// A fighter of another slot that a command reads and that is not there is passed over: only what
// reads it is skipped.
#include <array>
#include <cstdint>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "stages/shape/command_terms.h"
#include "stages/types_51_65/stage_type_56.h"
#include "world/attacks/attack_objects.h"
#include "world/effects_c/effects_c_functions.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/fighters/fighter_progress.h"
#include "world/fighters/transform_record.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::AddW;
using rex::ppc::DivS32;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

// The command word a slot is left with once its work is over. The handler table at the end starts
// at command 2, so 1 selects no entry of it.
constexpr int32_t kDone = 1;
constexpr int32_t kIdle = stage_fighter::kIdleAction;
constexpr uint32_t kEffectSelector = 1;

// Body and Actor answer references into guest memory, so an assignment through them changes the
// fighter itself. They do not test the address, so callers check a SlotFighter answer for zero
// before passing it on.
BodyRecord& Body(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f).body;
}
ActorRecord& Actor(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f).actor;
}
// Read afresh on each call. The points in the tables below are offsets from this centre, so a
// target moves with the view while a fighter is still walking to it.
int32_t Centre(Guest g, const SlotCommandCall& c) {
  return StageView(g, c.stage).slotCommandBlock.scroll.targetCentre;
}

// --- Placement, walks and formation by slot ------------------------------------------------------

// Command 6's places: slots 0 to 2 at the left edge (they walk in by command 8), slot 7 at the
// right (it waits 48 frames by command 9).
constexpr auto kEntryPlaces = std::to_array<SlotPoint>({
    {0, Fixed16(-352), 0},
    {1, Fixed16(-288), 0},
    {2, Fixed16(-288), Fixed16(96)},
    {7, Fixed16(352), 0},
});
constexpr uint32_t kWaitingSlot = 7;
constexpr int32_t kEntryWait = 48;

// Command 7's walk targets.
constexpr auto kWalkTargets = std::to_array<SlotPoint>({
    {0, Fixed16(-144), 0},
    {1, Fixed16(-80), 0},
    {2, Fixed16(-80), Fixed16(96)},
    {7, Fixed16(64), 0},
});

// Command 13's formation.
constexpr auto kFormation = std::to_array<SlotPoint>({
    {0, Fixed16(-128), 0},
    {1, Fixed16(-32), 0},
    {2, Fixed16(32), 0},
    {3, Fixed16(-96), Fixed16(96)},
    {4, Fixed16(128), Fixed16(96)},
    {5, Fixed16(96), Fixed16(192)},
});
static_assert(kFormation.size() == 6);

// The walk to the slot's point through fighter slot 117; on arrival B = the centre and the
// command becomes `arrived`. A slot without a point does not walk and finishes (logged once).
int32_t WalkToPoint(Guest g, const SlotCommandCall& c, std::span<const SlotPoint> rows,
                    int32_t arrived) {
  const SlotPoint* p = SlotPointOf(rows, c.slot);
  if (!p) {
    static rex::OnceKeys<uint32_t> logged;
    // The key packs the command above the low eight bits and the slot into them, so each pair
    // warns once: command 7 with slot 3 gives 7 * 256 + 3 = 1795.
    if (logged.First(uint32_t(CommandWord(g, c)) << 8 | c.slot)) {
      rex::StageLog().warn(
          "stage type 56: command {} has no target for slot {}; the fighter stays where it is",
          int32_t(CommandWord(g, c)), c.slot);
    }
    // Ends with 1 and not with `arrived`, so a slot without a point skips the turn that would
    // follow the walk.
    return FinishCommand(g, c, kDone);
  }
  const int32_t centre = Centre(g, c);
  // A non-zero answer means the walk goes on, so the command stays and the same call is made on
  // the next run with the target worked out again. Slot 0 under command 7 heads for the centre
  // minus 144.0.
  if (rex::CallVirtual<uint32_t>(g, c.fighter, stage_fighter::kSlotMoveTo, AddW(centre, p->dx),
                                 p->z) != 0) {
    return StayCommand(g, c);
  }
  // `arrived` is 2 or 14, and both lead to TurnToParameterWhenIdle, which takes the centre left
  // here as its parameter.
  CommandParameter(g, c) = centre;
  return FinishCommand(g, c, arrived);
}

// --- 2 to 11 -------------------------------------------------------------------------------------

int32_t TurnWhenIdle(Guest g, const SlotCommandCall& c) {
  return TurnToParameterWhenIdle(g, c, kDone);
}

int32_t Stand(Guest g, const SlotCommandCall& c) {
  StartFighterAction(g, c.fighter, 1);
  return FinishCommand(g, c, kDone);
}

// Unlike Stand, this also sets the fighter's own `command` field. That field belongs to the actor
// record and is separate from the slot's command word, which FinishCommand changes.
int32_t StopIdle(Guest g, const SlotCommandCall& c) {
  StartFighterActionCleared(g, c.fighter, kIdle);
  Actor(g, c.fighter).command = 1;
  return FinishCommand(g, c, kDone);
}

// Places the fighter in one run and picks its follow-up by writing the command word directly.
// Command 8 is written before the lookup, so a slot without a place keeps its position but still
// walks right. Slot 7 overrides it with command 9 and a wait of 48. Only x and z are set; the
// height stays as it was.
int32_t PlaceForEntry(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kWalkIn = 8, kWaitIn = 9;
  CommandWord(g, c) = kWalkIn;
  const SlotPoint* p = SlotPointOf(kEntryPlaces, c.slot);
  if (!p) return CommandWord(g, c);
  BodyRecord& b = Body(g, c.fighter);
  b.position[2] = p->z;
  b.position[0] = AddW(Centre(g, c), p->dx);
  if (c.slot == kWaitingSlot) {
    CommandParameter(g, c) = kEntryWait;
    CommandWord(g, c) = kWaitIn;
  }
  return CommandWord(g, c);
}

int32_t WalkIn(Guest g, const SlotCommandCall& c) {
  return WalkToPoint(g, c, kWalkTargets, 2);
}

// Has no end of its own: it keeps its command until another one is written to the slot. The input
// word is set on every run, while the action, facing and speed are set only when action 22 is not
// already running, so the action is not restarted each time.
int32_t WalkRight(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kAction = 22;
  constexpr uint32_t kHeld = 8;
  g.ref<be<uint32_t>>(Fighter::InputWordAddress(g, c.fighter)) = kHeld;
  if (CurrentAction(g, c.fighter) != kAction) {
    StartFighterActionCleared(g, c.fighter, kAction);
    Body(g, c.fighter).facing = 0;
    Body(g, c.fighter).velocity[0] = Fixed16(1.5);
  }
  return StayCommand(g, c);
}

int32_t WaitThenStepIn(Guest g, const SlotCommandCall& c) {
  be<int32_t>& b = CommandParameter(g, c);
  // Counts down before testing, so a wait of 48 stays for 47 runs and moves on the 48th. A
  // starting value of 1 or less moves on the first run.
  b = SubW(b, 1);
  if (b > 0) return StayCommand(g, c);
  // The move is called once and the command finishes straight after, without waiting for the
  // fighter to arrive.
  rex::CallVirtual<void>(g, c.fighter, Fighter::kSlotDepthMove, AddW(Centre(g, c), Fixed16(96)), 0,
                         64, 1);
  return FinishCommand(g, c, kDone);
}

int32_t EnterPlay(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kAction = 7;
  if (!FighterIdle(g, c.fighter)) return StayCommand(g, c);
  StartFighterAction(g, c.fighter, kAction);
  Actor(g, c.fighter).command = 1;
  Body(g, c.fighter).facing = 1;
  // Switches the gauge floor off as the fighter enters play. Holding gauge A at a quarter of its
  // maximum is then left to WaitForTheQuarter at the end of the phase.
  Actor(g, c.fighter).gaugeFloorOn = 0;
  return FinishCommand(g, c, kDone);
}

// Like WalkRight, it stays until the slot is given another command. Facing is left alone, so the
// fighter moves left in whatever direction it already faces.
int32_t BackAway(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kAction = 63;
  if (CurrentAction(g, c.fighter) != kAction) {
    StartFighterActionCleared(g, c.fighter, kAction);
    Body(g, c.fighter).velocity[0] = Fixed16(-1);
  }
  return StayCommand(g, c);
}

// --- 12 to 15 ------------------------------------------------------------------------------------

int32_t RunPastSlot8(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kAction = 23;
  const GuestAddr f = c.fighter;
  if (CurrentAction(g, f) != kAction) {
    StartFighterActionCleared(g, f, kAction);
    Body(g, f).velocity[0] = Fixed16(3);
    Body(g, f).facing = 0;
  }
  const GuestAddr other = SlotFighter(g, StageType56::kSecondSlot);
  // With slot 8 empty there is no mark to run past, so the fighter keeps running and the command
  // stays.
  if (!other) return StayCommand(g, c);
  const int32_t x = Body(g, other).position[0];
  // With the other fighter at 100.0, the run goes on below 148.0 and ends at 148.0 or beyond.
  if (Body(g, f).position[0] < AddW(x, Fixed16(48))) return StayCommand(g, c);
  StartFighterAction(g, f, kIdle);
  // Command 2 takes this x as its parameter, so the runner turns towards the fighter it has just
  // passed. The idle action started above is what lets that turn begin.
  CommandParameter(g, c) = x;
  return FinishCommand(g, c, 2);
}

// First link of a chain: 13 walks, 14 turns to the centre, 15 plays the closing action and leaves
// the slot at 1.
int32_t WalkToFormation(Guest g, const SlotCommandCall& c) {
  return WalkToPoint(g, c, kFormation, 14);
}

int32_t TurnInFormation(Guest g, const SlotCommandCall& c) {
  return TurnToParameterWhenIdle(g, c, 15);
}

// Works in two stages told apart by the current action. From idle it starts action 4; once that
// reports done it starts action 1 and finishes. During any other action it only waits, so the
// fighter must come to idle first.
int32_t CloseFormation(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kAction = 4;
  const GuestAddr f = c.fighter;
  if (CurrentAction(g, f) == kAction) {
    // Only the low byte of the answer counts as the flag, hence the narrowing before the
    // comparison.
    if (uint8_t(rex::CallVirtual<uint32_t>(g, f, Fighter::kSlotActionDone)) == 0) {
      return StayCommand(g, c);
    }
    StartFighterAction(g, f, 1);
    return FinishCommand(g, c, kDone);
  }
  if (CurrentAction(g, f) == kIdle) {
    StartFighterAction(g, f, kAction);
    rex::CallVirtual<void>(g, f, Fighter::kSlotStepHook);
  }
  return StayCommand(g, c);
}

// --- 16 to 24: the sequence of event 2 -----------------------------------------------------------

int32_t StrikeHeld(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kAction = 53;
  const GuestAddr f = c.fighter;
  StartFighterAction(g, f, kAction);
  Actor(g, f).command = 2;
  Body(g, f).facing = 0;
  // If slot 7 is empty only the strike is skipped; the action, the facing and the turn to the
  // centre under command 2 still happen.
  if (const GuestAddr held = SlotFighter(g, StageType56::kHeldSlot)) {
    StrikeDownHeld(g, f, held);
  }
  CommandParameter(g, c) = Centre(g, c);
  return FinishCommand(g, c, 2);
}

// Waits for action 114, which this handler does not start itself, then switches to 101 with gauge
// A emptied and gauge C filled. Until 114 is seen nothing is changed.
int32_t FallAfterStrike(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kFrom = 114, kTo = 101;
  const GuestAddr f = c.fighter;
  if (CurrentAction(g, f) != kFrom) return StayCommand(g, c);
  StartFighterAction(g, f, kTo);
  ActorRecord& a = Actor(g, f);
  a.command = 1;
  a.gaugeA = 0;
  a.gaugeC = int16_t(a.gaugeCMax);
  return FinishCommand(g, c, kDone);
}

int32_t GatherEffects(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kFull = 192, kPerLevel = 64;
  be<int32_t>& b = CommandParameter(g, c);
  // The count stops at 192, which caps the level passed below. Starting from 0, counts 1 to 63
  // give level 0, 64 gives 1, 128 gives 2 and 192 gives 3, where it remains until the command is
  // replaced.
  if (b < kFull) b = AddW(b, 1);
  SpawnEffectsAcrossObject(g, c.fighter, kEffectSelector, DivS32(b, kPerLevel));
  return StayCommand(g, c);
}

int32_t StartCharge(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kAction = 72;
  StartFighterAction(g, c.fighter, kAction);
  Actor(g, c.fighter).command = 2;
  SpawnEffectsAcrossObject(g, c.fighter, kEffectSelector, 2);
  // Command 20 begins its work only when it finds the fighter idle, so action 72 has to give way
  // to idle before the discharge starts.
  return FinishCommand(g, c, 20);
}

// The two effects from the fighter (lifted by half its kind record's height; 0 without one) to
// the slot-8 fighter, B counting the frames.
void PairedEffects(Guest g, const SlotCommandCall& c) {
  constexpr uint32_t kSpread = 6;
  const GuestAddr f = c.fighter;
  be<int32_t>& b = CommandParameter(g, c);
  // Counted before the slot-8 test, so the count also rises on runs that create no effect.
  b = AddW(b, 1);
  const GuestAddr rec = Actor(g, f).descriptor;
  const int32_t h = rec ? DivS32(g.ref<FighterKindRecord>(rec).height, 2) : 0;
  const GuestAddr other = SlotFighter(g, StageType56::kSecondSlot);
  if (!other) return;
  const BodyRecord& from = Body(g, f);
  const BodyRecord& to = Body(g, other);
  for (int32_t index : {1, 2}) {
    CreateEffectC49(g, from.position[0], SubW(from.position[1], h), from.position[2],
                    to.position[0], to.position[1], to.position[2], kSpread, 0, index);
  }
}

// The current action serves as the state. Idle starts action 67, sends slot 8 its lift command,
// plays the sound and creates the first effects; action 67 adds effects on each run; any other
// action does nothing. The command never finishes itself, and the idle branch runs again whenever
// the fighter is found idle under it.
int32_t Discharge(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kAction = 67, kSound = 552, kSlot8Lift = 21;
  const int32_t action = CurrentAction(g, c.fighter);
  if (action == kIdle) {
    StartFighterActionCleared(g, c.fighter, kAction);
    SetSlotCommand(g, c.stage, StageType56::kSecondSlot, kSlot8Lift);
    TriggerSoundEffect(g, kSound, 0);
    PairedEffects(g, c);
  } else if (action == kAction) {
    PairedEffects(g, c);
  }
  return StayCommand(g, c);
}

// The effect held in +384 while the fighter is lifted.
void HoldLiftEffect(Guest g, GuestAddr f) {
  GuestAddr effect;
  {
    // The record is built on the guest stack because CreateEffectC13 takes a guest address. The
    // frame lasts only for this block, so just the effect's address is carried out of it.
    rex::GuestStackFrame frame(g, sizeof(TransformRecord));
    InitTransformRecordMember(g, frame.addr());
    TransformRecord& r = g.ref<TransformRecord>(frame.addr());
    const BodyRecord& b = Body(g, f);
    r.offset[0] = int32_t(b.position[0]);
    r.offset[1] = int32_t(b.position[1]);
    r.offset[2] = int32_t(b.position[2]);
    r.extent = 512;
    r.halves108[0] = -1;
    r.drawLayer = -4;
    r.defaultSound = 1;
    effect = CreateEffectC13(g, 0, frame.addr());
  }
  HandleRelease(g, AddrOf(f, &Fighter::handle384), effect);
}

// The first run creates the effect, starts action 100 and sets a slow rise. The fighter then hangs
// in that state until something outside this handler makes the parameter non-zero, which releases
// it.
int32_t Lift(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kAction = 100, kEnd = 25;
  constexpr int16_t kEffectTimer = 16;
  const GuestAddr f = c.fighter;
  be<int32_t>& b = CommandParameter(g, c);
  if (CurrentAction(g, f) != kAction) {
    HoldLiftEffect(g, f);
    StartFighterActionCleared(g, f, kAction);
    Actor(g, f).command = 0;
    Body(g, f).velocity[1] = Fixed16(-0.5);
    // Cleared on the starting run, so a release value written before action 100 began is lost; it
    // has to arrive while the action is running.
    b = 0;
    return StayCommand(g, c);
  }
  if (b == 0) return StayCommand(g, c);
  const GuestAddr held = AddrOf(f, &Fighter::handle384);
  // The effect may already be gone by now. Then only its timer is skipped and the release goes on.
  if (HandleGet(g, held)) {
    g.ref<GameObject>(HandleGetUnchecked(g, held)).body.actionTimer = kEffectTimer;
  }
  ActorRecord& a = Actor(g, f);
  a.command = 9;
  a.actionStarted = 0;
  const GuestAddr rate = GetKindRateRecordField(g, f);
  // The fighter falls at a third of its kind's gravity: 0.75 would give 0.25. Without a rate
  // record the acceleration is 0.
  Body(g, f).acceleration[1] = rate ? DivS32(g.ref<KindParameterBlock>(rate).gravity, 3) : 0;
  a.gaugeA = -1;
  // 25 is one past the last command in the table, so no handler here follows the lift.
  return FinishCommand(g, c, kEnd);
}

int32_t Glow(Guest g, const SlotCommandCall& c) {
  // The parameter is a switch that can be set while the command runs. It is not cleared here, so
  // the call repeats on every run while it is non-zero.
  if (CommandParameter(g, c) != 0) rex::CallVirtual<void>(g, c.fighter, Fighter::kSlotEndStanding);
  SpawnEffectsAcrossObject(g, c.fighter, kEffectSelector, 2);
  return StayCommand(g, c);
}

int32_t Recover(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kPose = 500;
  be<int32_t>& b = CommandParameter(g, c);
  // The parameter doubles as a "pose requested" flag, so the pose is asked for once. A slot that
  // arrives with a non-zero value skips the pose and only waits for the actor's `command` to
  // become 1.
  if (b == 0) {
    rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotPose, kPose);
    b = 1;
  }
  if (Actor(g, c.fighter).command == 1) return FinishCommand(g, c, kDone);
  return StayCommand(g, c);
}

int32_t SetChoice(Guest g, const SlotCommandCall& c) {
  // Keeps the low 16 bits: -1 is stored as 65535, which is -1 again when read as a signed 16-bit
  // value.
  Actor(g, c.fighter).carriedCounter = uint16_t(uint32_t(int32_t(CommandParameter(g, c))));
  return FinishCommand(g, c, kDone);
}

}  // namespace

// Position decides the number: entry i handles command i + 2, so Discharge at index 18 is command
// 20. Handlers name their successors by number (2, 8, 9, 14, 15, 20, 21), so inserting or moving
// an entry means changing those too. The count must match the 23 declared in the class.
const std::array<SlotCommand, 23> StageType56::kCommands = std::to_array<SlotCommand>({
    TurnWhenIdle,             // 2
    Stand,                    // 3
    StopIdle,                 // 4
    StartAction3FromAction1,  // 5
    PlaceForEntry,            // 6
    WalkIn,                   // 7
    WalkRight,                // 8
    WaitThenStepIn,           // 9
    EnterPlay,                // 10
    BackAway,                 // 11
    RunPastSlot8,             // 12
    WalkToFormation,          // 13
    TurnInFormation,          // 14
    CloseFormation,           // 15
    StrikeHeld,               // 16
    FallAfterStrike,          // 17
    GatherEffects,            // 18
    StartCharge,              // 19
    Discharge,                // 20
    Lift,                     // 21
    Glow,                     // 22
    Recover,                  // 23
    SetChoice,                // 24
});

}  // namespace qf
