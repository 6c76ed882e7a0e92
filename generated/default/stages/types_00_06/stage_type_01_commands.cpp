// Stage type 1's slot command interpreter (commands 2 to 9): the party's placing, walks, entrance
// from above and exit to the right, and the enemies' delayed start.
#include <array>

#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "stages/shape/command_terms.h"
#include "stages/types_00_06/stage_type_01.h"
#include "world/actions/command_dispatch.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/fighters/fighter_progress.h"
#include "world/motion/motion_steps.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

constexpr int32_t kDone = 1;
// Subtracted from the scroll target: with the centre at 1024.0 the fighter stands at x 512.0.
constexpr int32_t kOffLeft = Fixed16(512);  // a player's fighter is placed this far left
constexpr int32_t kLaunchX = Fixed16(1024);
constexpr int32_t kLaunchY = Fixed16(-336);
constexpr int32_t kLaunchZ = Fixed16(192);
constexpr int32_t kExitWalk = Fixed16(192);     // past the view's high end
constexpr int32_t kRemovedPast = Fixed16(128);  // past it
constexpr int32_t kRunSpeedRole3 = Fixed16(5);
constexpr int32_t kRunSpeedRole5 = Fixed16(4);
constexpr int32_t kPushRole4 = Fixed16(1);
// Counted in runs of the event task, which the script sets back to 0 when it gives command 5.
constexpr int32_t kWaitingTicks = 48, kRoleOneTicks = 96;
constexpr uint32_t kCompanionSlot = 6;    // follows the role-3 fighter
constexpr uint32_t kChoiceBit = 1u << 2;  // GameState words[4]: slot 2 waits instead of 1
constexpr int32_t kNoCharacter = 1;       // a player of character 1 counts for nothing here

// Stores 1 as the slot's command and answers it too. The command table starts at 2, so a finished
// slot has no handler here, and the script's state 2 waits for this same 1.
int32_t Done(Guest g, const SlotCommandCall& c) {
  SlotCommandOf(g, c.stage, c.slot) = kDone;
  return kDone;
}

bool Idle(Guest g, GuestAddr f) {
  return rex::CallVirtual<int32_t>(g, f, Fighter::kSlotActionNumber) == stage_fighter::kIdleAction;
}

// Reads the centre the view is heading for, not the current one, so places stay right while a
// scroll is still under way.
int32_t Target(Guest g, GuestAddr stage) {
  return StageView(g, stage).slotCommandBlock.scroll.targetCentre;
}

// The companion of slot 6 takes the fighter's position, when it is there.
void MoveCompanion(Guest g, GuestAddr f) {
  const GuestAddr companion = SlotFighter(g, kCompanionSlot);
  if (!companion) return;
  for (int k = 0; k < 3; ++k) {
    g.ref<GameObject>(companion).body.position[k] = int32_t(g.ref<GameObject>(f).body.position[k]);
  }
}

// The running event's tick counter (0 without an event task).
int32_t EventTicks(Guest g, GuestAddr stage) {
  const GuestAddr task = StageView(g, stage).eventTask;
  return task ? int32_t(g.ref<StageTask>(task).runs) : 0;
}

// Command 2. Answers 2 without touching the command while the fighter is busy, so the order is
// tried again on the next run. The parameter is the x to walk to and must be set before the
// command.
int32_t WalkToParameter(Guest g, const SlotCommandCall& c) {
  if (!Idle(g, c.fighter)) return 2;
  rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotWalkToX,
                         int32_t(SlotParameterOf(g, c.stage, c.slot)));
  return Done(g, c);
}

// Command 3, reached from EndEntrance. It waits for the idle action in the same way as command 2,
// so the pose does not cut off a landing.
int32_t Pose4(Guest g, const SlotCommandCall& c) {
  if (!Idle(g, c.fighter)) return 3;
  rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotPose, 4);
  return Done(g, c);
}

// Command 4. With the target at 1024.0, slot 3 gets x 1136.0 and z 96.0. The table is tried first
// and the off-left rule may then replace x.
int32_t Place(Guest g, const SlotCommandCall& c) {
  GameObject& o = g.ref<GameObject>(c.fighter);
  const int32_t t = Target(g, c.stage);
  o.actor.areaFlags = 0;
  for (const PlaceRow& p : kStageType01Places) {
    if (p.slot == c.slot) {
      o.body.position[0] = AddW(t, p.dx);
      o.body.position[2] = p.z;
    }
  }
  // A played fighter, or the one of role 1, starts to the left of the target. Only x is replaced;
  // a z taken from the table stays.
  if (PlayerByte(g, int32_t(c.slot)) >= 0 || c.role == 1) {
    o.body.position[0] = SubW(t, kOffLeft);
  }
  // Done after both placing rules, so the companion gets the final position.
  if (c.role == 3) MoveCompanion(g, c.fighter);
  // The slot goes straight on to command 2 with the target as its parameter, so the next run walks
  // the fighter from its place to the centre.
  SlotParameterOf(g, c.stage, c.slot) = t;
  SlotCommandOf(g, c.stage, c.slot) = 2;
  return 2;
}

// Puts the fighter in the air and starts its fall. Enter calls it after storing command 6, so the
// answer 6 matches the stored command. Old motion is cleared before the new position and
// accelerations are written, which keeps the clearing from undoing them.
int32_t Launch(Guest g, const SlotCommandCall& c) {
  const GuestAddr f = c.fighter;
  BeginAction(g, f);
  ClearMotionAndCrouchFlag(g, f);
  GameObject& o = g.ref<GameObject>(f);
  o.body.position[0] = kLaunchX;
  o.body.position[1] = kLaunchY;
  o.body.position[2] = kLaunchZ;
  // A fighter without a kind record falls without gravity.
  const GuestAddr rates = GetKindRateRecordField(g, f);
  o.body.acceleration[1] = rates ? int32_t(g.ref<KindParameterBlock>(rates).gravity) : 0;
  o.body.acceleration[2] = int32_t(o.body.position[2]);
  o.actor.command = 18;
  rex::CallVirtual<void>(g, f, Fighter::kSlotRequestAction, 27);
  rex::CallVirtual<void>(g, f, Fighter::kSlotFallStarted, 1);
  if (c.role == 3) MoveCompanion(g, f);
  const uint8_t kind = g.ref<GameObject>(f).body.kind;
  // The loop does not stop at a match: each row with this kind plays its sound, and a kind without
  // a row is silent.
  for (const KindSoundRow& s : kLandingSoundsByKind) {
    if (s.kind == kind) TriggerSoundEffect(g, s.sound, 0);
  }
  return 6;
}

// Command 5. Unplayed fighters of roles other than 1 are finished at once. The others stay on
// command 5, run after run, until their turn comes, then go through Launch. The parameter set here
// is read later by EndEntrance.
int32_t Enter(Guest g, const SlotCommandCall& c) {
  const bool played = PlayerByte(g, int32_t(c.slot)) >= 0;
  if (c.role != 1 && !played) return Done(g, c);
  GameState& gs = GameStateView(g);
  int32_t n = 1;
  for (int8_t character : {gs.slotEntries[1], gs.slotEntries[2]}) {
    // The count starts at 1 and grows for each of the two entries that is neither negative nor 1.
    // Entries 0 and 3 give 3; entries 1 and -1 give 1.
    if (character >= 0 && character != kNoCharacter) ++n;
  }
  Stage& s = StageView(g, c.stage);
  s.slotCommandBlock.commandCounter = n;
  g.ref<GameObject>(c.fighter).body.facing = 0;
  be<int32_t>& a = SlotCommandOf(g, c.stage, c.slot);
  be<int32_t>& b = SlotParameterOf(g, c.stage, c.slot);
  b = 0;
  // With nobody counted there is no one to take turns with, so the fighter drops on its first run
  // and, with parameter 0, skips the pose.
  if (n == 1) {
    a = 6;
  } else if (n <= 3) {
    const int32_t ticks = EventTicks(g, c.stage);
    if (played) {
      // With the bit set slot 2 waits and slot 1 leads, otherwise the reverse. The leader drops at
      // once and the other from tick 48, both with parameter 1, which leads to the pose.
      const uint32_t waiting = (uint32_t(gs.words[4]) & kChoiceBit) ? 2 : 1;
      const uint32_t leading = waiting == 1 ? 2 : 1;
      if (c.slot == waiting) {
        if (ticks >= kWaitingTicks) {
          a = 6;
          b = 1;
        }
      } else if (c.slot == leading) {
        g.ref<GameObject>(c.fighter).body.facing = 1;
        a = 6;
        b = 1;
      } else {
        b = 1;
      }
    }
    // Tested last so that it overrides the choice above: a role 1 fighter still waiting at tick 96
    // drops and gets parameter 0, so no pose.
    if (c.role == 1 && ticks >= kRoleOneTicks) {
      a = 6;
      b = 0;
    }
  }
  // Any value but 6 means the turn has not come. The command is still 5 and this handler runs
  // again.
  if (a != 6) return a;
  return Launch(g, c);
}

// Command 6, the run after the launch. A nonzero parameter goes on to command 3, which waits for
// the landing; 0 reports done at once, even if the fighter is still falling.
int32_t EndEntrance(Guest g, const SlotCommandCall& c) {
  const int32_t next = SlotParameterOf(g, c.stage, c.slot) != 0 ? 3 : kDone;
  SlotCommandOf(g, c.stage, c.slot) = next;
  return next;
}

// Command 7. The parameter is lowered before it is tested, so 1 acts on the first run and 56 on
// the 56th. It must start at 1 or more, since 0 would become -1 and miss the test.
int32_t Delayed(Guest g, const SlotCommandCall& c) {
  be<int32_t>& b = SlotParameterOf(g, c.stage, c.slot);
  b = SubW(b, 1);
  if (b != 0) return 7;
  BeginAction(g, c.fighter);
  rex::CallVirtual<void>(g, c.fighter, Fighter::kSlotRequestAction, 88);
  return Done(g, c);
}

// The speed is written last, so that neither the clearing nor the action request can replace it.
void RunOut(Guest g, GuestAddr f, int32_t speed) {
  BeginAction(g, f);
  ClearMotionAndCrouchFlag(g, f);
  rex::CallVirtual<void>(g, f, Fighter::kSlotRequestAction, 23);
  g.ref<GameObject>(f).actor.command = 0;
  g.ref<GameObject>(f).body.velocity[0] = speed;
}

// Heads past the view's right edge at the fighter's present depth.
void WalkOut(Guest g, GuestAddr f) {
  const int32_t x = AddW(g.ref<PlayWork>(GetPlayWork(g)).edgeRight, kExitWalk);
  rex::CallVirtual<void>(g, f, Fighter::kSlotDepthMove, x,
                         int32_t(g.ref<GameObject>(f).body.position[2]), 0, 1);
}

int32_t Leave(Guest g, const SlotCommandCall& c) {
  // Played fighters stay on the stage and simply report done.
  if (PlayerByte(g, int32_t(c.slot)) >= 0) return Done(g, c);
  GameObject& o = g.ref<GameObject>(c.fighter);
  o.body.facing = 0;
  o.actor.areaExempt = 1;
  switch (c.role) {
    case 1:
    case 2:
      WalkOut(g, c.fighter);
      break;
    case 3:
      RunOut(g, c.fighter, kRunSpeedRole3);
      break;
    case 4:
      WalkOut(g, c.fighter);
      // Set after WalkOut has given its order, so the push to the right is added to a walk already
      // started.
      g.ref<GameObject>(c.fighter).body.acceleration[1] = 0;
      g.ref<GameObject>(c.fighter).body.acceleration[0] = kPushRole4;
      TriggerSoundEffect(g, 988, 0);
      break;
    case 5:
      RunOut(g, c.fighter, kRunSpeedRole5);
      break;
    default:
      break;
  }
  // From here RemoveWhenOut watches the fighter on every run.
  SlotCommandOf(g, c.stage, c.slot) = 9;
  return 9;
}

// Command 9. The edge is read afresh each time, so the bound moves with the view. Once past it the
// fighter is flagged finished and the command becomes 10, which has no handler in the table.
int32_t RemoveWhenOut(Guest g, const SlotCommandCall& c) {
  const int32_t bound = AddW(g.ref<PlayWork>(GetPlayWork(g)).edgeRight, kRemovedPast);
  if (g.ref<GameObject>(c.fighter).body.position[0] >= bound) {
    g.ref<GameObject>(c.fighter).finished = 1;
    SlotCommandOf(g, c.stage, c.slot) = 10;
  }
  return SlotCommandOf(g, c.stage, c.slot);
}

}  // namespace

// Commands 2 .. 9.
const std::array<SlotCommand, 8> StageType01::kCommands = std::to_array<SlotCommand>({
    WalkToParameter,
    Pose4,
    Place,
    Enter,
    EndEntrance,
    Delayed,
    Leave,
    RemoveWhenOut,
});

}  // namespace qf
