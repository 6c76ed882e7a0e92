// Stage type 19's slot command interpreter (commands 2 to 13): the turn toward B once idle, the
// scripted actions, the arrival of slot 7, the walks to places and to the formation around the
// scroll window's target centre, the delayed walk, the push right with the view ahead of it, the
// timed throw at slot 0's fighter, the guard, the lines and the counted push. Finished commands
// become 1 (done), 2 (turn toward B once idle) or 6 (the formation).
#include <array>

#include "core/records/play_work.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "stages/types_14_20/stage_type_19.h"
#include "world/actions/command_dispatch.h"
#include "world/attacks/attack_objects.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/fighters/transform_record.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::DivS32;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

constexpr int32_t kDone = 1, kTurnToB = 2, kFormation = 6;
constexpr uint32_t kRight = 0x08, kGuardInput = 0x1000;
constexpr uint32_t kArrivalSlot = 7, kTargetSlot = 0;

GameObject& O(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f);
}
int32_t Centre(Guest g, const SlotCommandCall& c) {
  return StageView(g, c.stage).slotCommandBlock.scroll.targetCentre;
}
void Press(Guest g, GuestAddr f, uint32_t bits) {
  g.ref<be<uint32_t>>(Fighter::InputWordAddress(g, f)) = bits;
}
int32_t OrderWalk(Guest g, GuestAddr f, int32_t x, int32_t z) {
  return rex::CallVirtual<int32_t>(g, f, Fighter::kSlotDepthMove, x, z, 0, 1);
}

// The place of slots 0 to 2 (commands 5 and 8): x from the target centre, z.
struct LinePlace {
  int32_t dx, z;
};
constexpr std::array<LinePlace, 3> kLine{
    {{Fixed16(-160), 0}, {Fixed16(-96), 0}, {Fixed16(-96), Fixed16(96)}}};

int32_t TurnWhenIdle(Guest g, const SlotCommandCall& c) {  // 2
  return TurnToParameterWhenIdle(g, c, kDone);
}

int32_t Action3(Guest g, const SlotCommandCall& c) {  // 3
  StartFighterActionCleared(g, c.fighter, 3);
  O(g, c.fighter).actor.command = 2;
  return FinishCommand(g, c, kDone);
}

// Only the slot-7 fighter is placed; any other slot just finishes.
int32_t Arrive(Guest g, const SlotCommandCall& c) {  // 4
  if (c.slot == kArrivalSlot) {
    BodyRecord& b = O(g, c.fighter).body;
    b.position[2] = 0;
    b.facing = 1;
    b.position[0] = AddW(Centre(g, c), Fixed16(64));
    StartFighterAction(g, c.fighter, 1);
  }
  return FinishCommand(g, c, kDone);
}

// A slot past the line walks to where it stands and ends the same way.
int32_t WalkToPlace(Guest g, const SlotCommandCall& c) {  // 5
  const BodyRecord& b = O(g, c.fighter).body;
  int32_t x = b.position[0], z = b.position[2];
  if (c.slot < kLine.size()) {
    x = AddW(Centre(g, c), kLine[c.slot].dx);
    z = kLine[c.slot].z;
  }
  if (rex::CallVirtual<int32_t>(g, c.fighter, stage_fighter::kSlotMoveTo, x, z) != 0) {
    return StayCommand(g, c);
  }
  CommandParameter(g, c) = Centre(g, c);
  return FinishCommand(g, c, kTurnToB);
}

int32_t Formation(Guest g, const SlotCommandCall& c) {  // 6
  const int32_t t = Centre(g, c);
  CommandParameter(g, c) = t;
  for (const Type19FormationPlace& p : kType19Formation) {
    if (p.slot != c.slot) continue;
    OrderWalk(g, c.fighter, AddW(t, p.dx), p.z);
    // The principal line and slot 7 turn toward the view's left edge afterwards.
    if (c.slot < kLine.size() || c.slot == kArrivalSlot) {
      CommandParameter(g, c) = int32_t(g.ref<PlayWork>(GetPlayWork(g)).edgeLeft);
    }
  }
  return FinishCommand(g, c, kTurnToB);
}

// B below 0 is a delay counted up; at 0 the walk is ordered and B holds its frame count; then the
// formation once the fighter stands idle.
int32_t DelayedWalk(Guest g, const SlotCommandCall& c) {  // 7
  constexpr uint32_t kLoudSlot = 8;
  be<int32_t>& b = CommandParameter(g, c);
  if (b < 0) {
    b = AddW(b, 1);
  } else if (b == 0) {
    b = OrderWalk(g, c.fighter, AddW(Centre(g, c), Fixed16(128)), Fixed16(96));
    if (c.slot == kLoudSlot) TriggerSoundEffect(g, 752, 0);
  } else if (FighterIdle(g, c.fighter)) {
    CommandWord(g, c) = kFormation;
  }
  return StayCommand(g, c);
}

// The view stays 48.0 ahead of the fighter; once it runs (action 22) it starts walking at 1.0
// from its place in the line.
int32_t HoldRight(Guest g, const SlotCommandCall& c) {  // 8
  constexpr int32_t kAhead = Fixed16(48);
  constexpr int32_t kRunAction = 22;
  const GuestAddr f = c.fighter;
  ScrollWindow& w = StageView(g, c.stage).slotCommandBlock.scroll;
  const int32_t ahead = AddW(O(g, f).body.position[0], kAhead);
  if (w.targetCentre < ahead) w.targetCentre = ahead;
  Press(g, f, kRight);
  if (CurrentAction(g, f) == kRunAction) {
    StartFighterActionCleared(g, f, 2);
    BodyRecord& b = O(g, f).body;
    b.velocity[0] = Fixed16(1);
    if (c.slot < kLine.size()) {
      b.position[2] = kLine[c.slot].z;
      b.position[0] = AddW(w.targetCentre, kLine[c.slot].dx);
    }
  }
  return StayCommand(g, c);
}

// The throw at slot 0's fighter: an attack object from the thrower's middle, its x speed the
// distance to the target (plus 128.0) over 64. Without the target the command waits.
int32_t Throw(Guest g, const SlotCommandCall& c) {  // 9
  constexpr uint32_t kLoudSlot = 10;
  be<int32_t>& b = CommandParameter(g, c);
  if (b > 0) {
    b = SubW(b, 1);
    return StayCommand(g, c);
  }
  const GuestAddr target = SlotFighter(g, kTargetSlot);
  if (!target) return StayCommand(g, c);
  const GuestAddr f = c.fighter;
  GuestAddr thrown;
  {
    rex::GuestStackFrame frame(g, sizeof(TransformRecord));
    const GuestAddr rec = frame.addr();
    InitTransformRecordMember(g, rec);
    TransformRecord& r = g.ref<TransformRecord>(rec);
    const GameObject& o = O(g, f);
    const GuestAddr kind = o.actor.descriptor;
    const int32_t h = kind ? DivS32(g.ref<be<int32_t>>(kind + 8), 2) : 0;
    r.position[0] = int32_t(o.body.position[0]);
    r.position[2] = int32_t(o.body.position[2]);
    r.position[1] = SubW(0, h);
    r.extent = int32_t(o.body.scale);
    r.velocity[1] = Fixed16(-4);
    r.velocity[2] = 0;
    r.acceleration[0] = 0;
    r.acceleration[1] = Fixed16(0.125);
    r.acceleration[2] = 0;
    r.displayParam = 0;
    r.spriteParam = 0;
    r.halves108[0] = int16_t(256);
    const int32_t gap = SubW(int32_t(O(g, target).body.position[0]), int32_t(o.body.position[0]));
    r.velocity[0] = DivS32(AddW(gap, Fixed16(128)), 64);
    thrown = CreateAttackObject02(g, f, rec);
  }
  if (thrown) {
    GameObject& a = O(g, thrown);
    a.actor.slotCopy = O(g, f).actor.slotCopy;
    a.small.boxLists = 255;
    a.actor.team = O(g, f).actor.team;
  }
  CommandWord(g, c) = kDone;
  if (c.slot == kLoudSlot) TriggerSoundEffect(g, 1006, 0);
  return kDone;
}

int32_t Guard(Guest g, const SlotCommandCall& c) {  // 10
  O(g, c.fighter).small.boxLists = 255;
  Press(g, c.fighter, kGuardInput);
  return StayCommand(g, c);
}

int32_t Action88(Guest g, const SlotCommandCall& c) {  // 11
  StartFighterAction(g, c.fighter, 88);
  O(g, c.fighter).actor.command = 2;
  return FinishCommand(g, c, kDone);
}

// The lines are pushed only while the window is idle: a busy window only finishes the command.
int32_t Lines(Guest g, const SlotCommandCall& c) {  // 12
  CommandWord(g, c) = kDone;
  const GuestAddr window = rex::AddrOf(c.stage, &Stage::messageWindow);
  if (MessageWindow::IsIdle(g, window) == 0) return kDone;
  MessageWindow::PushMessage(g, window, 1);
  if (c.role >= 1 && c.role <= 5) MessageWindow::PushMessage(g, window, c.role + 1);
  MessageWindow::PushMessage(g, window, 7);
  return kDone;
}

int32_t CountedPush(Guest g, const SlotCommandCall& c) {  // 13
  Press(g, c.fighter, kRight);
  be<int32_t>& b = CommandParameter(g, c);
  b = SubW(b, 1);
  if (b <= 0) CommandWord(g, c) = kDone;
  return StayCommand(g, c);
}

}  // namespace

const std::array<SlotCommand, 12> StageType19::kCommands = std::to_array<SlotCommand>({
    TurnWhenIdle,  // 2
    Action3,       // 3
    Arrive,        // 4
    WalkToPlace,   // 5
    Formation,     // 6
    DelayedWalk,   // 7
    HoldRight,     // 8
    Throw,         // 9
    Guard,         // 10
    Action88,      // 11
    Lines,         // 12
    CountedPush,   // 13
});

}  // namespace qf
