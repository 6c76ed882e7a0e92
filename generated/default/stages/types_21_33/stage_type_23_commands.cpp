// Stage type 23's slot command interpreter (commands 2 to 7): the turn toward B once idle, action
// 3 from action 1, the hold in place, the walk into place, the role's messages and the delayed
// exit. An exited fighter rests on command 8, which no entry carries out.
#include <array>
#include <span>

#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "stages/shape/command_terms.h"
#include "stages/types_21_33/stage_type_23.h"
#include "world/actions/command_dispatch.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/motion/motion_steps.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::Fixed16;

namespace {

// Runs one command for one fighter slot per call. Each handler leaves the next command in the
// slot's command word and returns the same number, or returns StayCommand to be called again. The
// command parameter is shared and changes its meaning: command 2 takes it as the place to turn to,
// command 7 counts down in it. WalkIn loads it and then passes on to command 2.
constexpr int32_t kDone = 1, kTurnToB = 2, kExited = 8;
constexpr uint32_t kOpponentSlot = StageType23::kOpponentSlot;

GameObject& O(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f);
}
// Reads the centre the view is heading for, not the one it has reached, so places taken from it
// hold still while the view scrolls.
int32_t Centre(Guest g, const SlotCommandCall& c) {
  return StageView(g, c.stage).slotCommandBlock.scroll.targetCentre;
}

// Command 4's places of the principal line (slot 7 arrives on its own).
constexpr auto kHoldPlaces = std::to_array<SlotPoint>(
    {{0, Fixed16(-384), 0}, {1, Fixed16(-384), 0}, {2, Fixed16(-384), Fixed16(96)}});
// Command 5's walk targets.
constexpr auto kWalkPlaces = std::to_array<SlotPoint>({{0, Fixed16(-128), 0},
                                                       {1, Fixed16(-64), 0},
                                                       {2, Fixed16(-64), Fixed16(96)},
                                                       {7, Fixed16(96), 0}});

int32_t TurnWhenIdle(Guest g, const SlotCommandCall& c) {  // 2
  return TurnToParameterWhenIdle(g, c, kDone);
}

int32_t Action3(Guest g, const SlotCommandCall& c) {  // 3
  // Set before the action test, so a fighter in any action but 1 loses the command instead of
  // waiting.
  CommandWord(g, c) = kDone;
  if (CurrentAction(g, c.fighter) == 1) {
    BeginAction(g, c.fighter);
    ClearMotionAndCrouchFlag(g, c.fighter);
    ActorRecord& a = O(g, c.fighter).actor;
    a.command = 2;
    a.bytes249[0] = 0;
    rex::CallVirtual<void>(g, c.fighter, Fighter::kSlotStartAction, 3);
    O(g, c.fighter).small.boxLists = 255;
  }
  return kDone;
}

// The place is written every frame until the script gives another command; role 3's call also
// puts the fighter of slot 6 where this one stands.
int32_t Hold(Guest g, const SlotCommandCall& c) {  // 4
  constexpr uint32_t kCompanionSlot = 6;
  BodyRecord& b = O(g, c.fighter).body;
  // With the centre at 640.0, slots 0 to 2 stand at 256.0 and the opponent below at 736.0. A slot
  // that matches neither branch keeps its position.
  if (const SlotPoint* p = SlotPointOf(kHoldPlaces, c.slot)) {
    b.position[2] = p->z;
    b.position[0] = AddW(Centre(g, c), p->dx);
  } else if (c.slot == kOpponentSlot) {
    StartFighterActionCleared(g, c.fighter, 1);
    b.facing = 1;
    b.position[0] = AddW(Centre(g, c), Fixed16(96));
    b.position[2] = 0;
  }
  // Follows the placing above so that slot 6 gets this frame's place; position[1] is left alone.
  if (c.role == kCompanionRole) {
    if (const GuestAddr other = SlotFighter(g, kCompanionSlot)) {
      BodyRecord& o = O(g, other).body;
      o.position[0] = int32_t(b.position[0]);
      o.position[2] = int32_t(b.position[2]);
    } else {
      REX_LOG_ONCE(rex::StageLog(), warn, "stage type 23: no fighter in slot 6 to hold");
    }
  }
  return StayCommand(g, c);
}

int32_t WalkIn(Guest g, const SlotCommandCall& c) {  // 5
  const int32_t t = Centre(g, c);
  // Command 2 turns the fighter toward this value once it is idle, so the walker ends facing the
  // centre.
  CommandParameter(g, c) = t;
  CommandWord(g, c) = kTurnToB;
  // At centre 640.0 slot 1 walks to 576.0 and slot 7 to 736.0. A slot without an entry does not
  // walk and only turns.
  if (const SlotPoint* p = SlotPointOf(kWalkPlaces, c.slot)) {
    rex::CallVirtual<int32_t>(g, c.fighter, Fighter::kSlotDepthMove, AddW(t, p->dx), p->z, 0, 1);
  }
  return kTurnToB;
}

int32_t RoleMessages(Guest g, const SlotCommandCall& c) {  // 6
  CommandWord(g, c) = kDone;
  const GuestAddr window = rex::AddrOf(c.stage, &Stage::messageWindow);
  // The command is already marked done, so a busy window drops the messages for good.
  if (MessageWindow::IsIdle(g, window) == 0) return kDone;
  MessageWindow::PushMessage(g, window, 1);
  // Role 1 gives messages 1, 2 and 7; role 0 gives only 1 and 7.
  if (c.role >= 1 && c.role <= kPrincipalRoles) MessageWindow::PushMessage(g, window, c.role + 1);
  MessageWindow::PushMessage(g, window, 7);
  return kDone;
}

int32_t DelayedExit(Guest g, const SlotCommandCall& c) {  // 7
  be<int32_t>& b = CommandParameter(g, c);
  // Counts in the parameter itself: 3 goes to 2, 1 and 0, and the third call exits. A parameter of
  // 0 or 1 exits on the first call.
  b = rex::ppc::SubW(b, 1);
  if (b > 0) return StayCommand(g, c);
  const PlayWork& view = g.ref<PlayWork>(GetPlayWork(g));
  rex::CallVirtual<int32_t>(g, c.fighter, Fighter::kSlotDepthMove,
                            AddW(view.edgeRight, Fixed16(256)),
                            int32_t(O(g, c.fighter).body.position[2]), 0, 1);
  ActorRecord& a = O(g, c.fighter).actor;
  a.command = 0;
  a.areaExempt = 1;
  CommandWord(g, c) = kExited;
  if (c.slot <= 2) {
    TriggerSoundEffect(g, 991, 0);
  } else if (c.slot == kOpponentSlot) {
    TriggerSoundEffect(g, 545, 0);
    TriggerSoundEffect(g, 445, 0);
  }
  return kExited;
}

}  // namespace

// The position is the command number less 2, so a handler inserted in the middle would renumber
// those behind it.
const std::array<SlotCommand, 6> StageType23::kCommands = std::to_array<SlotCommand>({
    TurnWhenIdle,
    Action3,
    Hold,
    WalkIn,
    RoleMessages,
    DelayedExit,
});

}  // namespace qf
