// Stage type 31's slot command interpreter (stage slot 13, commands 2 to 11): the entry places
// and walks of the party and of event 2's group, the walk to the formation, the lines, and the
// runs off either side of the view. A companion (slot 6) that a role-3 command would also move is
// passed over when its slot is empty; a fighter of a slot without a formation point stands at
// its own place, so its walk ends at once.
#include <array>
#include <cstdint>

#include "core/records/play_work.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "stages/shape/command_terms.h"
#include "stages/types_21_33/stage_type_30.h"
#include "stages/types_21_33/stage_type_31.h"
#include "world/fighters/fighter.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

constexpr int32_t kDone = 1;
constexpr int32_t kWalkAction = 2, kRunAction = 23;
constexpr int32_t kWalkSpeed = Fixed16(1);
constexpr int32_t kRunSpeed = Fixed16(5);
constexpr int32_t kBeyondView = Fixed16(192);

PlayWork& View(Guest g) {
  return g.ref<PlayWork>(GetPlayWork(g));
}

int32_t Turn(Guest g, const SlotCommandCall& c) {
  return TurnToParameterWhenIdle(g, c, kDone);
}

int32_t Finish(Guest g, const SlotCommandCall& c) {
  return FinishCommand(g, c, kDone);
}

// Command 5's entry places by fighter slot, around the target centre: the box-list byte (+320)
// and gauge A (-1: kept), x and z, the facing byte (-1: kept) and the command word afterwards.
struct EntryRow {
  uint8_t slot;
  int16_t boxLists;
  int16_t gaugeA;
  int32_t dx, z;
  int8_t facing;
  int32_t next;
};
// clang-format off
constexpr auto kEntries = std::to_array<EntryRow>({
    {.slot = 0,  .boxLists = -1,  .gaugeA = -1, .dx = Fixed16(-320), .z = 0,            .facing = -1, .next = 6},
    {.slot = 1,  .boxLists = -1,  .gaugeA = -1, .dx = Fixed16(-256), .z = 0,            .facing = -1, .next = 6},
    {.slot = 2,  .boxLists = -1,  .gaugeA = -1, .dx = Fixed16(-256), .z = Fixed16(96),  .facing = -1, .next = 6},
    {.slot = 8,  .boxLists = 255, .gaugeA = -1, .dx = Fixed16(80),   .z = 0,            .facing = 1,  .next = 8},
    {.slot = 9,  .boxLists = 255, .gaugeA = -1, .dx = Fixed16(16),   .z = Fixed16(96),  .facing = 1,  .next = 8},
    {.slot = 10, .boxLists = 255, .gaugeA = -1, .dx = Fixed16(128),  .z = Fixed16(192), .facing = 1,  .next = 8},
    {.slot = 11, .boxLists = 255, .gaugeA = 0,  .dx = Fixed16(32),   .z = 0,            .facing = -1, .next = 1},
    {.slot = 12, .boxLists = 255, .gaugeA = 0,  .dx = Fixed16(-32),  .z = Fixed16(96),  .facing = -1, .next = 1},
    {.slot = 13, .boxLists = 255, .gaugeA = 0,  .dx = Fixed16(80),   .z = Fixed16(192), .facing = -1, .next = 1},
});
// clang-format on

// 5: the area bits cleared, 160 frames for the walk in, finished; then the slot's entry place
// (slots without one stay where they are) and the role-3 companion at the fighter's place.
int32_t Enter(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kWalkFrames = 160;
  GameObject& o = g.ref<GameObject>(c.fighter);
  o.actor.areaFlags = 0;
  CommandParameter(g, c) = kWalkFrames;
  CommandWord(g, c) = kDone;
  for (const EntryRow& r : kEntries) {
    if (r.slot != c.slot) continue;
    if (r.boxLists >= 0) o.small.boxLists = uint8_t(r.boxLists);
    if (r.gaugeA >= 0) o.actor.gaugeA = r.gaugeA;
    o.body.position[0] = AddW(TargetCentre(g, c), r.dx);
    o.body.position[2] = r.z;
    if (r.facing >= 0) o.body.facing = uint8_t(r.facing);
    CommandWord(g, c) = r.next;
  }
  if (const GuestAddr m = RoleCompanion(g, c)) {
    BodyRecord& mb = FighterBody(g, m);
    mb.position[0] = int32_t(o.body.position[0]);
    mb.position[2] = int32_t(o.body.position[2]);
  }
  return CommandWord(g, c);
}

// 6: the walk in at 1.0 (action 2 from a cleared start) for B frames, then action 1, finished.
int32_t WalkIn(Guest g, const SlotCommandCall& c) {
  if (CurrentAction(g, c.fighter) != kWalkAction) {
    StartFighterActionCleared(g, c.fighter, kWalkAction);
    FighterBody(g, c.fighter).velocity[0] = kWalkSpeed;
  }
  be<int32_t>& b = CommandParameter(g, c);
  b = SubW(b, 1);
  if (b > 0) return StayCommand(g, c);
  StartFighterActionCleared(g, c.fighter, 1);
  return FinishCommand(g, c, kDone);
}

// Command 7's formation points around the target centre.
constexpr auto kFormation = std::to_array<SlotPoint>({
    {.slot = 0, .dx = Fixed16(-160), .z = 0},
    {.slot = 1, .dx = Fixed16(-96), .z = 0},
    {.slot = 2, .dx = Fixed16(-96), .z = Fixed16(96)},
});

// 7: the walk to the slot's formation point; on arrival B = the centre and the turn toward it
// (command 2). A slot without a point has the fighter's own place as its point: it has arrived.
int32_t WalkToFormation(Guest g, const SlotCommandCall& c) {
  const int32_t centre = TargetCentre(g, c);
  if (const SlotPoint* row = SlotPointOf(kFormation, c.slot)) {
    if (rex::CallVirtual<int32_t>(g, c.fighter, stage_fighter::kSlotMoveTo, AddW(centre, row->dx),
                                  row->z) != 0) {
      return StayCommand(g, c);
    }
  } else {
    REX_LOG_ONCE(rex::StageLog(), warn,
                 "stage type 31: fighter slot {} has no formation point; it stays where it is",
                 c.slot);
  }
  CommandParameter(g, c) = centre;
  return FinishCommand(g, c, 2);
}

// 8: once the fighter is within the view's right edge, input word 2 holds 0x200; it finishes once
// the fighter no longer stands idle.
int32_t AwaitView(Guest g, const SlotCommandCall& c) {
  constexpr uint32_t kHeldInput = 0x200;
  if (FighterBody(g, c.fighter).position[0] > View(g).edgeRight) return StayCommand(g, c);
  g.ref<be<uint32_t>>(Fighter::InputWord2Address(g, c.fighter)) = kHeldInput;
  if (FighterIdle(g, c.fighter)) return StayCommand(g, c);
  return FinishCommand(g, c, kDone);
}

// 9: finished at once; with the stage's window idle, the role's line (role + 1 for roles 1 to
// 5). A busy window drops it.
int32_t Line(Guest g, const SlotCommandCall& c) {
  CommandWord(g, c) = kDone;
  const GuestAddr window = AddrOf(c.stage, &Stage::messageWindow);
  if (MessageWindow::IsIdle(g, window) != 0 && c.role >= 1 && c.role <= kPrincipalRoles) {
    MessageWindow::PushMessage(g, window, c.role + 1);
  }
  return CommandWord(g, c);
}

// The run at 5.0 (action 23 from a cleared start) with the facing given.
void StartRun(Guest g, GuestAddr f, uint8_t facing) {
  StartFighterActionCleared(g, f, kRunAction);
  BodyRecord& b = FighterBody(g, f);
  b.facing = facing;
  b.velocity[0] = kRunSpeed;
}

// 10: B frames of waiting, then the run to the left; once 192.0 past the view's left edge the
// fighter is finished and the command rests at 12.
int32_t RunOffLeft(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kGone = 12;
  if (CurrentAction(g, c.fighter) != kRunAction) {
    be<int32_t>& b = CommandParameter(g, c);
    b = SubW(b, 1);
    if (b > 0) return StayCommand(g, c);
    StartRun(g, c.fighter, 1);
  }
  rex::CallVirtual<void>(g, c.fighter, Fighter::kSlotRunOn);
  if (FighterBody(g, c.fighter).position[0] > SubW(View(g).edgeLeft, kBeyondView)) {
    return StayCommand(g, c);
  }
  g.ref<GameObject>(c.fighter).finished = 1;
  return FinishCommand(g, c, kGone);
}

// 11: the run to the right; once 192.0 past the view's right edge, action 16 and finished.
int32_t RunOffRight(Guest g, const SlotCommandCall& c) {
  if (CurrentAction(g, c.fighter) != kRunAction) StartRun(g, c.fighter, 0);
  if (FighterBody(g, c.fighter).position[0] < AddW(View(g).edgeRight, kBeyondView)) {
    return StayCommand(g, c);
  }
  StartFighterActionCleared(g, c.fighter, stage_fighter::kIdleAction);
  return FinishCommand(g, c, kDone);
}

}  // namespace

const std::array<SlotCommand, 10> StageType31::kCommands = std::to_array<SlotCommand>({
    Turn,              // 2
    StandIntoAction3,  // 3
    Finish,            // 4
    Enter,             // 5
    WalkIn,            // 6
    WalkToFormation,   // 7
    AwaitView,         // 8
    Line,              // 9
    RunOffLeft,        // 10
    RunOffRight,       // 11
});

}  // namespace qf
