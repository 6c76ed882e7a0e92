// The wave fight's slot command interpreter (commands 2 to 11, stage slot 13 of types 11 and 5):
// the player fighters' placing, gathering and lines, the wave's formation, and everyone's refill.
#include <array>
#include <cstdint>
#include <cstdlib>

#include "core/records/game_state.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "stages/shape/stage_type_shape.h"
#include "stages/shape/wave_stage.h"
#include "world/actions/command_dispatch.h"
#include "world/fighters/fighter.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

// Carries out one slot command for one fighter per call and answers the command the slot is left
// with, 1 meaning done. The handlers are reached through WaveStage::kCommands, whose first entry
// is command 2. Immediate commands do their work in one call; the moving ones, 6 and 7, are called
// again until the fighter's move answers 0, then mostly hand over to command 2, which uses the x
// they left in the slot's parameter. The places are relative to the stage's scroll target centre,
// which the first fighter to gather resets to its own x.
constexpr int32_t kDone = 1;
constexpr int32_t kTurnToParameter = 2;  // command 2: face B once idle
constexpr int32_t kGather = 7;
constexpr int32_t kNear = Fixed16(64);
constexpr int32_t kMaxStride = Fixed16(640);  // the farthest a formation target is set
constexpr uint32_t kControlSlot = 20;
constexpr int32_t kControlGather = 3;  // slot 20's command when the first fighter gathers
constexpr uint8_t kCommandStart3 = 2, kCommandStart88 = 1;

// Command 6's formation: x relative to the scroll target, z absolute; other slots take the row
// {-64.0, 0}.
struct FormationRow {
  uint8_t slot;
  int32_t dx;
  int32_t z;
};
// Slot 9, for example, stands 128.0 right of the target centre at depth 96.0.
constexpr auto kFormation = std::to_array<FormationRow>({
    {2, Fixed16(-64), Fixed16(192)},
    {8, Fixed16(64), 0},
    {9, Fixed16(128), Fixed16(96)},
    {10, Fixed16(64), Fixed16(192)},
    {11, Fixed16(128), 0},
    {12, Fixed16(192), Fixed16(96)},
    {13, Fixed16(128), Fixed16(192)},
    {14, Fixed16(192), 0},
    {15, Fixed16(256), Fixed16(96)},
    {16, Fixed16(192), Fixed16(192)},
});
// Slot 1 has no row of its own and takes this one, so the two players stand 64.0 left of the
// centre at depths 0 and 192.0.
constexpr FormationRow kFormationElsewhere{0, Fixed16(-64), 0};
// The rows by fighter slot (a later row for the same slot wins), so that a call finds its place
// without walking the rows.
constexpr auto kFormationBySlot = [] {
  std::array<FormationRow, kSlotCommandSlots> bySlot{};
  // The default goes in first; filled later, it would wipe out the rows.
  for (FormationRow& r : bySlot) r = kFormationElsewhere;
  for (const FormationRow& r : kFormation) bySlot[r.slot] = r;
  return bySlot;
}();

// Command 7's places by gathering order: the first at the target, the second beside it, every
// later one behind.
struct GatherRow {
  int32_t dx;
  int32_t z;
};
constexpr auto kGatherPlaces = std::to_array<GatherRow>({
    {0, 0},
    {Fixed16(-64), Fixed16(16)},
    {0, Fixed16(96)},
});

int32_t TargetCentre(Guest g, GuestAddr stage) {
  return StageView(g, stage).slotCommandBlock.scroll.targetCentre;
}
int32_t Action(Guest g, GuestAddr f) {
  return rex::CallVirtual<int32_t>(g, f, Fighter::kSlotActionNumber);
}
void Start(Guest g, GuestAddr f, int32_t action) {
  BeginAction(g, f);
  rex::CallVirtual<void>(g, f, Fighter::kSlotStartAction, action);
}
// Answers the stored value so that a handler can write the word and return it in one expression.
int32_t Set(Guest g, const SlotCommandCall& c, int32_t a) {
  SlotCommandOf(g, c.stage, c.slot) = a;
  return a;
}
// The slot's player byte k as a message id base; ids below 1 (no player) are not pushed.
void PushLine(Guest g, const SlotCommandCall& c, int32_t id) {
  if (id < 1) return;
  MessageWindow::PushMessage(g, AddrOf(c.stage, &Stage::messageWindow), uint32_t(id));
}
bool WindowIdle(Guest g, const SlotCommandCall& c) {
  return MessageWindow::IsIdle(g, AddrOf(c.stage, &Stage::messageWindow)) != 0;
}
// Four ids belong to a player byte. Byte 1 gives base 4: Start88 pushes 1 or 2, command 10 pushes
// 3 and command 11 pushes 4. Byte 0 or lower gives ids below 1, which PushLine drops.
int32_t LineBase(Guest g, const SlotCommandCall& c) {
  return 4 * int32_t(PlayerByte(g, int32_t(c.slot)));
}

int32_t TurnToParameter(Guest g, const SlotCommandCall& c) {
  if (Action(g, c.fighter) != stage_fighter::kIdleAction) return kTurnToParameter;
  rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotWalkToX,
                         int32_t(SlotParameterOf(g, c.stage, c.slot)));
  return Set(g, c, kDone);
}

// Action 3 is started only out of action 1, the one DropIn starts; in another action the command
// just ends. The word is read again at the end, so a change made while the action starts is
// answered too.
int32_t Start3(Guest g, const SlotCommandCall& c) {
  Set(g, c, kDone);
  if (Action(g, c.fighter) == 1) {
    Start(g, c.fighter, 3);
    g.ref<GameObject>(c.fighter).actor.command = kCommandStart3;
  }
  return SlotCommandOf(g, c.stage, c.slot);
}

int32_t BackToIdle(Guest g, const SlotCommandCall& c) {
  Set(g, c, kDone);
  Start(g, c.fighter, stage_fighter::kIdleAction);
  return SlotCommandOf(g, c.stage, c.slot);
}

// Places slots 1 and 2 on their formation places, so the scroll target must be set before this
// command runs. Another slot only starts the action.
int32_t DropIn(Guest g, const SlotCommandCall& c) {
  Start(g, c.fighter, 1);
  if (c.slot == 1 || c.slot == 2) {
    BodyRecord& b = g.ref<GameObject>(c.fighter).body;
    b.position[2] = c.slot == 1 ? 0 : Fixed16(192);
    b.facing = 0;
    b.position[0] = SubW(TargetCentre(g, c.stage), kNear);
  }
  return Set(g, c, kDone);
}

int32_t Formation(Guest g, const SlotCommandCall& c) {
  const FormationRow& place = kFormationBySlot[c.slot];
  const int32_t centre = TargetCentre(g, c.stage);
  int32_t x = AddW(centre, place.dx);
  const int32_t fx = g.ref<GameObject>(c.fighter).body.position[0];
  // The difference is taken in 64 bits, so distant positions cannot overflow it. A fighter at
  // 1000.0 with its place at 100.0 is 900.0 away and is sent to 360.0 for now; the limit moves
  // with it on later calls.
  if (std::abs(int64_t(x) - fx) > kMaxStride)
    x = fx > x ? SubW(fx, kMaxStride) : AddW(fx, kMaxStride);
  if (rex::CallVirtual<int32_t>(g, c.fighter, stage_fighter::kSlotMoveTo, x, place.z) != 0) {
    return SlotCommandOf(g, c.stage, c.slot);
  }
  // The centre is what command 2 passes on as x once the fighter is idle.
  SlotParameterOf(g, c.stage, c.slot) = TargetCentre(g, c.stage);
  return Set(g, c, kTurnToParameter);
}

int32_t Gather(Guest g, const SlotCommandCall& c) {
  Stage& s = StageView(g, c.stage);
  SlotCommandBlock& block = s.slotCommandBlock;
  be<int32_t>& b = SlotParameterOf(g, c.stage, c.slot);
  // A parameter of 0 means no gathering order yet, so the parameter and commandCounter must both
  // be 0 before a new gathering starts. Afterwards the parameter holds the order, 1 for the first
  // fighter.
  if (b == 0) {
    if (Action(g, c.fighter) != stage_fighter::kIdleAction) return kGather;
    // The first fighter found idle fixes the meeting point at its own x; later ones leave it alone
    // and take places around it.
    if (block.commandCounter == 0) {
      block.scroll.targetCentre = int32_t(g.ref<GameObject>(c.fighter).body.position[0]);
      block.scroll.targetHalfWidth = 0;
      SetSlotParameter(g, c.stage, int32_t(kControlSlot), 0);
      SetSlotCommand(g, c.stage, int32_t(kControlSlot), kControlGather);
    }
    block.commandCounter = AddW(block.commandCounter, 1);
    b = int32_t(block.commandCounter);
  }
  const uint32_t order = b == 1 ? 0 : b == 2 ? 1 : 2;
  const GatherRow& place = kGatherPlaces[order];
  const int32_t x = AddW(block.scroll.targetCentre, place.dx);
  if (rex::CallVirtual<int32_t>(g, c.fighter, stage_fighter::kSlotMoveTo, x, place.z) != 0) {
    return kGather;
  }
  Set(g, c, kDone);
  // The first fighter stands at the centre itself and is done. The others swap their order number
  // for the centre's x and go on to command 2.
  if (b != 1) {
    b = int32_t(block.scroll.targetCentre);
    Set(g, c, kTurnToParameter);
  }
  return SlotCommandOf(g, c.stage, c.slot);
}

int32_t Start88(Guest g, const SlotCommandCall& c) {
  Set(g, c, kDone);
  Start(g, c.fighter, 88);
  g.ref<GameObject>(c.fighter).actor.command = kCommandStart88;
  // Gather leaves 1 in the parameter of the first fighter to gather, so after a gathering that one
  // speaks; the frame count's lowest bit picks between its two lines.
  if (SlotParameterOf(g, c.stage, c.slot) == 1) {
    const int32_t parity = int32_t(GameStateView(g).stageFrames & 1);
    PushLine(g, c, LineBase(g, c) - 3 + parity);
  }
  return SlotCommandOf(g, c.stage, c.slot);
}

int32_t Refill(Guest g, const SlotCommandCall& c) {
  Set(g, c, kDone);
  ActorRecord& a = g.ref<GameObject>(c.fighter).actor;
  a.secondRange = 1;
  a.areaFlags = 0;
  a.gaugeA = int16_t(a.gaugeAMax);
  a.gaugeB = int16_t(a.gaugeBMax);
  return kDone;
}

template <int32_t Offset>
int32_t LineWhenIdle(Guest g, const SlotCommandCall& c) {
  // The command ends whether or not the window is idle, so a busy window drops the line instead of
  // delaying it.
  Set(g, c, kDone);
  if (WindowIdle(g, c)) PushLine(g, c, LineBase(g, c) + Offset);
  return SlotCommandOf(g, c.stage, c.slot);
}

}  // namespace

// Commands 2 .. 11.
const std::array<SlotCommand, 10> WaveStage::kCommands = std::to_array<SlotCommand>({
    TurnToParameter,
    Start3,
    BackToIdle,
    DropIn,
    Formation,
    Gather,
    Start88,
    Refill,
    LineWhenIdle<-1>,
    LineWhenIdle<0>,
});

}  // namespace qf
