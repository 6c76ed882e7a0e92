// Stage type 17's slot command interpreter (commands 2 to 28; 29 is the inert word command 28
// leaves): the turn once landed, the places and walks around the scroll window's target centre,
// the scripted actions, the input pushes, the lines by role, the drop from above, the hand-over of
// the slot-7 fighter and the retirement. Finished commands become 1 (done), 2 (turn toward B once
// landed), 10, 16, 19, 20 or 29 (chains the interpreter runs on its own).
#include <array>
#include <cstdlib>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/sprites/sprite_object.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "stages/types_14_20/stage_type_17.h"
#include "world/actions/command_dispatch.h"
#include "world/attached_displays/attached_display.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/motion/motion_steps.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

// A handler stores one of these as the slot's next command to chain to it. The event scripts wait
// on kDone in a slot's answer, so a chain that has to release a script must end there.
constexpr int32_t kDone = 1, kTurnToB = 2, kBurstOver = 10, kWalkOff = 16, kFalling = 19,
                  kLanded = 20, kInert = 29;
constexpr uint32_t kSlotJumpOut = 151;  // the fighter's jump-out (no argument)
constexpr uint32_t kRight = 0x08;
constexpr uint32_t kOtherFighterSlot = 7;
constexpr int32_t kFullGauge = -1;  // 0xFFFF
constexpr uint8_t kReaction = 14;

GameObject& O(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f);
}
// This is where the view is heading, not where it stands now, so places and walks worked out from
// it are already right while the window is still scrolling.
int32_t Centre(Guest g, const SlotCommandCall& c) {
  return StageView(g, c.stage).slotCommandBlock.scroll.targetCentre;
}
void Start(Guest g, GuestAddr f, int32_t action) {
  rex::CallVirtual<void>(g, f, Fighter::kSlotStartAction, action);
}
bool ActionDone(Guest g, GuestAddr f) {
  return (rex::CallVirtual<uint32_t>(g, f, Fighter::kSlotActionDone) & 0xFF) != 0;
}
// The whole input word is replaced rather than OR-ed, so other bits already in it are lost.
void Press(Guest g, GuestAddr f, uint32_t bits) {
  g.ref<be<uint32_t>>(Fighter::InputWordAddress(g, f)) = bits;
}
bool WindowIdle(Guest g, const SlotCommandCall& c) {
  return MessageWindow::IsIdle(g, rex::AddrOf(c.stage, &Stage::messageWindow)) != 0;
}
void Push(Guest g, const SlotCommandCall& c, uint32_t id) {
  MessageWindow::PushMessage(g, rex::AddrOf(c.stage, &Stage::messageWindow), id);
}
// Keeps the message ids computed from the role in range: role 0 and roles above 5 add nothing to
// an id.
bool PrincipalRole(const SlotCommandCall& c) {
  return c.role >= 1 && c.role <= 5;
}
// B - 1 stored; true once the new value is 0 or below.
bool RunOut(Guest g, const SlotCommandCall& c) {
  // Decrements before testing: a B of 64 waits for 63 calls and acts on the 64th, while a B of 1,
  // 0 or less acts on the first.
  be<int32_t>& b = CommandParameter(g, c);
  b = SubW(b, 1);
  return b <= 0;
}
// The fighter stands on its ground (y no longer above the ground word).
bool Landed(Guest g, GuestAddr f) {
  // y grows downward, so a fighter in the air has a smaller y than its ground.
  const BodyRecord& b = O(g, f).body;
  return int32_t(b.position[1]) >= int32_t(b.familyWord);
}

int32_t TurnOnceLanded(Guest g, const SlotCommandCall& c) {  // 2
  if (!Landed(g, c.fighter)) return StayCommand(g, c);
  // B is a world x here and must be stored before command 2 is given, as WalkToPoint and event 2
  // both do.
  rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotWalkToX,
                         int32_t(CommandParameter(g, c)));
  return FinishCommand(g, c, kDone);
}

int32_t StandUp(Guest g, const SlotCommandCall& c) {  // 3
  rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotPose, 4);
  return FinishCommand(g, c, kDone);
}

// The current action serves as the state: the first call starts action 4, later calls wait for its
// end, then action 1 follows. A fighter already in action 4 is only waited for.
int32_t Rise(Guest g, const SlotCommandCall& c) {  // 4
  constexpr int32_t kAction = 4;
  const GuestAddr f = c.fighter;
  if (CurrentAction(g, f) == kAction) {
    if (!ActionDone(g, f)) return StayCommand(g, c);
    StartFighterAction(g, f, 1);
    O(g, f).actor.command = 1;
    return FinishCommand(g, c, kDone);
  }
  StartFighterActionCleared(g, f, kAction);
  rex::CallVirtual<void>(g, f, Fighter::kSlotStepHook);
  return StayCommand(g, c);
}

int32_t Place(Guest g, const SlotCommandCall& c) {  // 5
  const GuestAddr f = c.fighter;
  BeginAction(g, f);
  // A slot without a row keeps its position but still becomes done. With the centre at 1280.0,
  // slot 0 goes to x 960.0 and slot 15 to x 1344.0, z 192.0; y is left alone.
  for (const Type17Place& p : kType17Places) {
    if (p.slot != c.slot) continue;
    if (c.slot >= kType17FirstStandingSlot) Start(g, f, 0);
    O(g, f).body.position[0] = AddW(Centre(g, c), p.dx);
    O(g, f).body.position[2] = p.z;
  }
  CommandWord(g, c) = kDone;
  if (c.slot >= kOtherFighterSlot) CreateAttachedDisplayKind2(g, f);
  return kDone;
}

// Commands 6 and 7: the walk to a point of slots 0 to 2; any other slot walks to where it stands.
struct WalkPoint {
  int32_t dx[3];
};
// The target is worked out again on each call, so a walk under way follows a centre that moves. A
// non-zero answer from the move means the point is not reached yet.
int32_t WalkToPoint(Guest g, const SlotCommandCall& c, const WalkPoint& p, int32_t z) {
  const BodyRecord& b = O(g, c.fighter).body;
  int32_t x = b.position[0];
  // This test also guards the index, because dx has entries for slots 0 to 2 only.
  if (c.slot < 3) {
    x = AddW(Centre(g, c), p.dx[c.slot]);
  } else {
    z = b.position[2];
  }
  if (rex::CallVirtual<int32_t>(g, c.fighter, stage_fighter::kSlotMoveTo, x, z) != 0) {
    return StayCommand(g, c);
  }
  // Command 2 reads B as the x to turn toward, so the centre has to be stored before the chain
  // starts; the walkers end up turned to the middle of the window.
  CommandParameter(g, c) = Centre(g, c);
  return FinishCommand(g, c, kTurnToB);
}

int32_t WalkToPlace(Guest g, const SlotCommandCall& c) {  // 6
  constexpr WalkPoint kPoints{{Fixed16(-160), Fixed16(-64), Fixed16(-64)}};
  // With the centre at 1280.0, slot 0 walks to 1120.0 and slots 1 and 2 both to 1216.0, where only
  // the z of 96.0 keeps slot 2 apart from slot 1.
  return WalkToPoint(g, c, kPoints, c.slot == 2 ? Fixed16(96) : 0);
}

// Without the slot-7 fighter the command waits.
int32_t WalkBySlot7(Guest g, const SlotCommandCall& c) {  // 7
  // Event 3 sets the centre to slot 7's x when it gives this command, so slots 0 and 1 stop 160.0
  // and 112.0 to the left of that fighter and slot 2 stops 112.0 to its right, all at its z.
  constexpr WalkPoint kPoints{{Fixed16(-160), Fixed16(-112), Fixed16(112)}};
  const GuestAddr f7 = SlotFighter(g, kOtherFighterSlot);
  if (!f7) return StayCommand(g, c);
  return WalkToPoint(g, c, kPoints, O(g, f7).body.position[2]);
}

// Does not finish by itself: the press is repeated on each call until the script gives another
// command, as event 1 does with command 9.
int32_t HoldRight(Guest g, const SlotCommandCall& c) {  // 8
  Press(g, c.fighter, kRight);
  return StayCommand(g, c);
}

int32_t Burst(Guest g, const SlotCommandCall& c) {  // 9
  constexpr int32_t kAbove = Fixed16(72);
  // Event 1 staggers slots 8 to 12 through B. When it gives the command again it sets no new B,
  // and a value already run down to 0 acts at once.
  if (!RunOut(g, c)) return StayCommand(g, c);
  const BodyRecord& b = O(g, c.fighter).body;
  SpawnEffectB09At(g, b.position[0], SubW(b.position[1], kAbove), b.position[2]);
  rex::CallVirtual<void>(g, c.fighter, kSlotJumpOut);
  return FinishCommand(g, c, kBurstOver);
}

int32_t TurnAndRun(Guest g, const SlotCommandCall& c) {  // 10
  const GuestAddr f = c.fighter;
  // Waits for the jump-out to return to idle. Starting action 65 leaves idle, so facing is flipped
  // once and not on every call. The command then stays until the script replaces it.
  if (CurrentAction(g, f) == stage_fighter::kIdleAction) {
    StartFighterActionCleared(g, f, 65);
    GameObject& o = O(g, f);
    o.body.facing = uint8_t(o.body.facing ^ 1);
    o.body.velocity[0] = Fixed16(2.5);
  }
  return StayCommand(g, c);
}

int32_t Run(Guest g, const SlotCommandCall& c) {  // 11
  // Event 1 gives slots 13, 14 and 15 a B of 1, 64 and 24, so slot 13 starts on the first call and
  // the others follow on their 64th and 24th.
  if (!RunOut(g, c)) return StayCommand(g, c);
  StartFighterAction(g, c.fighter, 12);
  O(g, c.fighter).actor.command = 2;
  return FinishCommand(g, c, kDone);
}

int32_t Lines1(Guest g, const SlotCommandCall& c) {  // 12
  // The delay and the chain to command 16 are set whatever the window does. With a busy window the
  // line is dropped and not tried again.
  CommandParameter(g, c) = 48;
  CommandWord(g, c) = kWalkOff;
  if (WindowIdle(g, c) && PrincipalRole(c)) Push(g, c, c.role);
  return kWalkOff;
}

int32_t Lines2(Guest g, const SlotCommandCall& c) {  // 13
  CommandWord(g, c) = kDone;
  if (WindowIdle(g, c)) {
    Push(g, c, 6);
    // Role 2 pushes 6, 8 and 12; a role outside 1 to 5 pushes just 6 and 12.
    if (PrincipalRole(c)) Push(g, c, 6 + c.role);
    Push(g, c, 12);
  }
  return kDone;
}

int32_t Lines3(Guest g, const SlotCommandCall& c) {  // 14
  CommandWord(g, c) = kDone;
  // Ids 14 to 18 for roles 1 to 5: role 3 pushes 16.
  if (WindowIdle(g, c) && PrincipalRole(c)) Push(g, c, 13 + c.role);
  return kDone;
}

// Role 2 and the roles without a row say nothing.
constexpr auto kLines4 = std::to_array<RoleMessagesRow>({
    {1, {22, 0, 0}},
    {3, {23, 0, 0}},
    {4, {24, 0, 0}},
    {5, {25, 0, 0}},
});
int32_t Lines4(Guest g, const SlotCommandCall& c) {  // 15
  CommandWord(g, c) = kDone;
  if (!WindowIdle(g, c)) return kDone;
  for (const RoleMessagesRow& r : kLines4) {
    if (r.role == c.role) Push(g, c, r.ids[0]);
  }
  return kDone;
}

int32_t WalkOff(Guest g, const SlotCommandCall& c) {  // 16
  be<int32_t>& b = CommandParameter(g, c);
  // Tests before it decrements, unlike RunOut: a B of 48 waits for 48 full calls and the walk
  // begins on the 49th. B then stays at 0 and the press repeats until the script ends the command.
  if (b > 0) {
    b = SubW(b, 1);
    return StayCommand(g, c);
  }
  Press(g, c.fighter, kRight);
  O(g, c.fighter).body.velocity[0] = Fixed16(1.5);
  return StayCommand(g, c);
}

int32_t Mark(Guest g, const SlotCommandCall& c) {  // 17
  GameObject& o = O(g, c.fighter);
  o.actor.gaugeA = int16_t(kFullGauge);
  o.body.facing = 0;
  o.actor.reactionCode = kReaction;
  // Only the low byte of B is kept. Event 2 passes 16 for slot 13 and 20 for slot 14.
  o.actor.hitStrength = uint8_t(uint32_t(int32_t(CommandParameter(g, c))) & 0xFF);
  return FinishCommand(g, c, kDone);
}

// The effect is created at the old position, before y is changed. x and z are kept, so the fighter
// comes down over the same spot.
int32_t Drop(Guest g, const SlotCommandCall& c) {  // 18
  const GuestAddr f = c.fighter;
  {
    const BodyRecord& b = O(g, f).body;
    CreateEffectC18(g, b.position[0], b.position[1], b.position[2], 512, -4);
  }
  BeginAction(g, f);
  ClearMotionAndCrouchFlag(g, f);
  O(g, f).actor.command = 0;
  Start(g, f, 40);
  // Height and speed are written after the action start, so they stand whatever the start wrote
  // there. The positive y velocity moves the fighter down from -256.0.
  GameObject& o = O(g, f);
  o.body.position[1] = Fixed16(-256);
  o.body.velocity[1] = Fixed16(1);
  return FinishCommand(g, c, kFalling);
}

int32_t Fall(Guest g, const SlotCommandCall& c) {  // 19
  if (!Landed(g, c.fighter)) return StayCommand(g, c);
  ClearMotionAndCrouchFlag(g, c.fighter);
  // The wait that command 20 counts down before the fighter gets up.
  CommandParameter(g, c) = 32;
  return FinishCommand(g, c, kLanded);
}

// Runs in three stages: B is counted to 0, action 12 is started, and its end leads to idle and
// done. The sound plays once, since later calls find action 12 running and take the branch above
// it.
int32_t RecoverFromFall(Guest g, const SlotCommandCall& c) {  // 20
  constexpr int32_t kAction = 12;
  const GuestAddr f = c.fighter;
  be<int32_t>& b = CommandParameter(g, c);
  if (b > 0) {
    b = SubW(b, 1);
    return StayCommand(g, c);
  }
  if (CurrentAction(g, f) == kAction) {
    if (!ActionDone(g, f)) return StayCommand(g, c);
    StartFighterAction(g, f, stage_fighter::kIdleAction);
    return FinishCommand(g, c, kDone);
  }
  StartFighterAction(g, f, kAction);
  rex::CallVirtual<void>(g, f, Fighter::kSlotStepHook);
  TriggerSoundEffect(g, 1062, 0);
  return StayCommand(g, c);
}

// Writes both input words for one call and is done, unlike command 8, which presses again on each
// call.
int32_t PushRightHeld(Guest g, const SlotCommandCall& c) {  // 21
  Press(g, c.fighter, kRight);
  g.ref<be<uint32_t>>(Fighter::InputWord2Address(g, c.fighter)) = 0x200;
  return FinishCommand(g, c, kDone);
}

// The view follows the fighter on every call, the finishing one too.
int32_t Follow(Guest g, const SlotCommandCall& c) {  // 22
  const GuestAddr f = c.fighter;
  if (O(g, f).actor.reactionCode != 0) {
    O(g, f).actor.reactionCode = kReaction;
    O(g, f).actor.gaugeA = int16_t(kFullGauge);
  }
  if (CurrentAction(g, f) == StageType17::kHandOverAction) {
    StartFighterAction(g, f, StageType17::kAfterHandOver);
    O(g, f).actor.command = 1;
    // Stored directly instead of returning through FinishCommand, so that the view update below
    // still runs on this call.
    CommandWord(g, c) = kDone;
  }
  // This overwrites the script's own centre. Event 2 saves it in B of slot 19 beforehand and
  // restores it from there once this command is done.
  StageView(g, c.stage).slotCommandBlock.scroll.targetCentre = int32_t(O(g, f).body.position[0]);
  return StayCommand(g, c);
}

int32_t HandOver(Guest g, const SlotCommandCall& c) {  // 23
  constexpr uint8_t kHeld = 17;
  const GuestAddr f = c.fighter;
  be<int32_t>& b = CommandParameter(g, c);
  // B is the stage marker and must be 0 when the command is given, as event 3 ensures; otherwise
  // the action would not be started here.
  if (b == 0) {
    StartFighterActionCleared(g, f, StageType17::kHandOverAction);
    O(g, f).actor.command = kHeld;
    b = 1;
    return StayCommand(g, c);
  }
  // Nothing in this handler changes the held value, so the command waits until the fighter's
  // command byte is changed elsewhere.
  if (O(g, f).actor.command == kHeld) return StayCommand(g, c);
  if (GameState::MatchPairByte(g, GlobalRecordAddress(GlobalRecord::kGameState), 2) != 0) {
    StartFighterAction(g, f, 40);
  }
  return FinishCommand(g, c, kDone);
}

// Without the slot-7 fighter the command waits.
int32_t WalkToSlot7(Guest g, const SlotCommandCall& c) {  // 25
  constexpr int32_t kNear = Fixed16(62);
  const GuestAddr f = c.fighter;
  const GuestAddr f7 = SlotFighter(g, kOtherFighterSlot);
  if (!f7) return StayCommand(g, c);
  // The walk is aimed at slot 7's x once, when action 2 starts, while the distance below uses that
  // fighter's current x on each call.
  if (CurrentAction(g, f) != 2) {
    rex::CallVirtual<void>(g, f, stage_fighter::kSlotWalkToX, int32_t(O(g, f7).body.position[0]));
    StartFighterActionCleared(g, f, 2);
    O(g, f).body.velocity[0] = Fixed16(0.875);
  }
  // Taken in 64 bits so that neither the difference nor its absolute value can overflow. A gap of
  // exactly 62.0 counts as near and ends the walk; 62.5 does not.
  const int64_t d =
      int64_t(int32_t(O(g, f).body.position[0])) - int64_t(int32_t(O(g, f7).body.position[0]));
  if (std::llabs(d) > kNear) return StayCommand(g, c);
  StartFighterActionCleared(g, f, 1);
  return FinishCommand(g, c, kDone);
}

int32_t SelectPage(Guest g, const SlotCommandCall& c) {  // 26
  StartFighterAction(g, c.fighter, 64);
  SpriteObjectSelectPage(g, rex::AddrOf(c.fighter, &Fighter::sprite), 16);
  return FinishCommand(g, c, kDone);
}

// Without role 2's principal fighter the command waits.
int32_t BesideRole2(Guest g, const SlotCommandCall& c) {  // 27
  // The index counts from 0, so 1 means role 2.
  const GuestAddr p = PrincipalFighter(g, c.stage, 1);
  if (!p) return StayCommand(g, c);
  GameObject& o = O(g, c.fighter);
  // Only x and facing are copied; y and z stay the fighter's own.
  o.body.position[0] = int32_t(O(g, p).body.position[0]);
  o.body.facing = O(g, p).body.facing;
  StartFighterAction(g, c.fighter, 64);
  return FinishCommand(g, c, kDone);
}

int32_t Retire(Guest g, const SlotCommandCall& c) {  // 28
  // Event 2 sets B to 8, so the fighter is marked finished on the eighth call, and the inert
  // command keeps the marking from being repeated.
  if (!RunOut(g, c)) return StayCommand(g, c);
  O(g, c.fighter).finished = 1;
  return FinishCommand(g, c, kInert);
}

}  // namespace

// The position gives the number: entry k serves command k + 2, so command 23 is entry 21.
// NoCommand holds the place of 24; without it commands 25 to 28 would shift, and the fixed size of
// 27 would no longer match.
const std::array<SlotCommand, 27> StageType17::kCommands = std::to_array<SlotCommand>({
    TurnOnceLanded,   // 2
    StandUp,          // 3
    Rise,             // 4
    Place,            // 5
    WalkToPlace,      // 6
    WalkBySlot7,      // 7
    HoldRight,        // 8
    Burst,            // 9
    TurnAndRun,       // 10
    Run,              // 11
    Lines1,           // 12
    Lines2,           // 13
    Lines3,           // 14
    Lines4,           // 15
    WalkOff,          // 16
    Mark,             // 17
    Drop,             // 18
    Fall,             // 19
    RecoverFromFall,  // 20
    PushRightHeld,    // 21
    Follow,           // 22
    HandOver,         // 23
    NoCommand,        // 24
    WalkToSlot7,      // 25
    SelectPage,       // 26
    BesideRole2,      // 27
    Retire,           // 28
});

}  // namespace qf
