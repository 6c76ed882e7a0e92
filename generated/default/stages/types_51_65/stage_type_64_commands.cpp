// Stage type 64's slot command interpreter (stage slot 13, commands 2 to 26): the placements and
// effect showers of the opening, the slot-8 fighter's growth and its gauge in eighths, and the
// approaches, input presses and follow-the-leader turns of the ceremony. A command that needs the
// fighter of slot 7 or 8 while that slot is empty stays as it is.
#include <array>
#include <cstdint>

#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "stages/shape/grow_into_view.h"
#include "stages/shape/opponent_stage.h"
#include "stages/types_51_65/stage_type_64.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighters/fighter.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::DivS32;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

constexpr int32_t kDone = 1;
constexpr int32_t kIdle = stage_fighter::kIdleAction;
constexpr uint32_t kEffectSelector = 1;
constexpr uint32_t kSecondInput = 0x200;
constexpr uint8_t kNearBoxes = 68;

BodyRecord& Body(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f).body;
}
int32_t Centre(Guest g, const SlotCommandCall& c) {
  return StageView(g, c.stage).slotCommandBlock.scroll.targetCentre;
}
be<uint32_t>& InputWord(Guest g, GuestAddr f) {
  return g.ref<be<uint32_t>>(Fighter::InputWordAddress(g, f));
}
be<uint32_t>& InputWord2(Guest g, GuestAddr f) {
  return g.ref<be<uint32_t>>(Fighter::InputWord2Address(g, f));
}
void DepthMove(Guest g, GuestAddr f, int32_t x, int32_t z) {
  rex::CallVirtual<void>(g, f, Fighter::kSlotDepthMove, uint32_t(x), uint32_t(z), 0u, 1u);
}
// The answer of a command that presses on while the fighter stands idle: 1 once it has left it.
int32_t UntilBusy(Guest g, const SlotCommandCall& c) {
  if (CurrentAction(g, c.fighter) != kIdle) return FinishCommand(g, c, kDone);
  return StayCommand(g, c);
}

// Command 6's places around the target centre (z before x; slots 0 and 7 start the idle action
// after both, without a second BeginAction).
struct PlaceRow {
  uint8_t slot;
  int32_t dx, z;
  bool faceLeft;
  bool idle;
  uint8_t boxLists;  // 0: kept
  int32_t next;
};
// clang-format off
constexpr auto kPlaces = std::to_array<PlaceRow>({
    {.slot = 0, .dx = Fixed16(-160), .z = 0,            .faceLeft = false, .idle = true,  .boxLists = 0,  .next = 1},
    {.slot = 1, .dx = Fixed16(-96),  .z = 0,            .faceLeft = false, .idle = false, .boxLists = 0,  .next = 1},
    {.slot = 2, .dx = Fixed16(96),   .z = 0,            .faceLeft = true,  .idle = false, .boxLists = 0,  .next = 8},
    {.slot = 3, .dx = Fixed16(-128), .z = Fixed16(96),  .faceLeft = false, .idle = false, .boxLists = 0,  .next = 8},
    {.slot = 4, .dx = Fixed16(128),  .z = Fixed16(96),  .faceLeft = true,  .idle = false, .boxLists = 0,  .next = 8},
    {.slot = 5, .dx = Fixed16(64),   .z = Fixed16(192), .faceLeft = true,  .idle = false, .boxLists = 0,  .next = 8},
    {.slot = 7, .dx = Fixed16(-288), .z = 0,            .faceLeft = false, .idle = true,  .boxLists = 68, .next = 1},
});
// clang-format on

// Command 7's targets for slots 0 to 2.
constexpr auto kWalkTargets = std::to_array<opponent::WalkTargetRow>({
    {.slot = 0, .dx = Fixed16(-128), .z = 0},
    {.slot = 1, .dx = Fixed16(-64), .z = 0},
    {.slot = 2, .dx = Fixed16(-64), .z = Fixed16(96)},
});

int32_t StepIntoAction4(Guest g, const SlotCommandCall& c) {
  return opponent::StepIntoAction4(g, c, false);
}

// 5: pose 4 once idle.
int32_t PoseWhenIdle(Guest g, const SlotCommandCall& c) {
  if (CurrentAction(g, c.fighter) != kIdle) return StayCommand(g, c);
  rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotPose, 4u);
  return FinishCommand(g, c, kDone);
}

// 6: action 1, then the place of the slot; the role-3 companion takes the same x and z.
int32_t Place(Guest g, const SlotCommandCall& c) {
  CommandWord(g, c) = kDone;
  StartFighterAction(g, c.fighter, 1);
  BodyRecord& b = Body(g, c.fighter);
  for (const PlaceRow& row : kPlaces) {
    if (row.slot != c.slot) continue;
    b.position[2] = row.z;
    b.position[0] = AddW(Centre(g, c), row.dx);
    if (row.faceLeft) b.facing = 1;
    if (row.idle) rex::CallVirtual<void>(g, c.fighter, Fighter::kSlotStartAction, uint32_t(kIdle));
    if (row.boxLists) g.ref<GameObject>(c.fighter).small.boxLists = row.boxLists;
    CommandWord(g, c) = row.next;
  }
  if (const GuestAddr m = RoleCompanion(g, c)) {
    Body(g, m).position[0] = int32_t(b.position[0]);
    Body(g, m).position[2] = int32_t(b.position[2]);
  }
  return CommandWord(g, c);
}

// 7: slots 0 to 2 step to their marks in depth (slot 116); B = the centre; then command 2.
int32_t StepToMark(Guest g, const SlotCommandCall& c) {
  for (const opponent::WalkTargetRow& row : kWalkTargets) {
    if (row.slot == c.slot) DepthMove(g, c.fighter, AddW(Centre(g, c), row.dx), row.z);
  }
  CommandParameter(g, c) = Centre(g, c);
  return FinishCommand(g, c, 2);
}

// 8: the effect shower, level 3 above 127, else B / 32; B - 1, finished once it is 0 or below.
int32_t Shower(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kFullFrom = 127, kPerLevel = 32;
  be<int32_t>& b = CommandParameter(g, c);
  SpawnEffectsAcrossObject(g, c.fighter, kEffectSelector, b > kFullFrom ? 3 : DivS32(b, kPerLevel));
  b = SubW(b, 1);
  if (b <= 0) return FinishCommand(g, c, kDone);
  return StayCommand(g, c);
}

// 9: the colour factor 1.0 and the stance copy, for the role-3 companion too.
int32_t FinishRamp(Guest g, const SlotCommandCall& c) {
  FinishCommand(g, c, kDone);
  const float full = g.ref<be<float>>(addr::kCoordHigh);
  g.ref<Fighter>(c.fighter).vector1776.a = full;
  if (const GuestAddr m = RoleCompanion(g, c)) g.ref<Fighter>(m).vector1776.a = full;
  ResetStanceWithCompanion(g, c);
  return kDone;
}

// 10: the growth into view; then B = 8 (the full gauge) and command 11.
int32_t Grow(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kFullGauge = 8;
  if (!GrowIntoView(g, c)) return StayCommand(g, c);
  CommandParameter(g, c) = kFullGauge;
  return FinishCommand(g, c, 11);
}

// 11: gauge A at B eighths of its maximum once B is below 8; command 12 once B is 0.
int32_t GaugeInEighths(Guest g, const SlotCommandCall& c) {
  const int32_t b = CommandParameter(g, c);
  ActorRecord& a = g.ref<GameObject>(c.fighter).actor;
  if (b < 8) a.gaugeA = int16_t(b * DivS32(a.gaugeAMax, 8));
  if (b == 0) return FinishCommand(g, c, 12);
  return StayCommand(g, c);
}
// 12: gauge A held at 0.
int32_t GaugeEmpty(Guest g, const SlotCommandCall& c) {
  g.ref<GameObject>(c.fighter).actor.gaugeA = 0;
  return StayCommand(g, c);
}

// 13 and 25: turned toward the fighter of slot 0 (13) or slot 7 (25) every frame, while it is
// there.
int32_t FaceSlot(Guest g, const SlotCommandCall& c, uint32_t slot) {
  if (const GuestAddr other = SlotFighter(g, slot)) {
    rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotWalkToX,
                           uint32_t(int32_t(Body(g, other).position[0])));
  }
  return StayCommand(g, c);
}
int32_t FaceSlot0(Guest g, const SlotCommandCall& c) {
  return FaceSlot(g, c, 0);
}
int32_t FaceSlot7(Guest g, const SlotCommandCall& c) {
  return FaceSlot(g, c, StageType64::kWokenSlot);
}

// 14: to the point 80.0 beside the slot-8 fighter, on this fighter's side of it; there, every
// box list but the near ones, B = the centre and command 2.
int32_t BesideGiant(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kBeside = Fixed16(80);
  const GuestAddr giant = SlotFighter(g, StageType64::kGiantSlot);
  if (!giant) return StayCommand(g, c);
  const int32_t gx = Body(g, giant).position[0];
  const int32_t x = Body(g, c.fighter).position[0] >= gx ? AddW(gx, kBeside) : SubW(gx, kBeside);
  const uint32_t away =
      rex::CallVirtual<uint32_t>(g, c.fighter, stage_fighter::kSlotMoveTo, uint32_t(x),
                                 uint32_t(int32_t(Body(g, giant).position[2])));
  if (away != 0) return StayCommand(g, c);
  g.ref<GameObject>(c.fighter).small.boxLists = kNearBoxes;
  CommandParameter(g, c) = Centre(g, c);
  return FinishCommand(g, c, 2);
}

// 15: the approach to within 64.0 of the slot-8 fighter (input right, action 22 at 1.0).
int32_t ApproachGiant(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kAction = 22, kSpeed = Fixed16(1), kNear = Fixed16(64);
  const GuestAddr giant = SlotFighter(g, StageType64::kGiantSlot);
  if (!giant) return StayCommand(g, c);
  const GuestAddr f = c.fighter;
  InputWord(g, f) = Fighter::kInputRight;
  if (CurrentAction(g, f) != kAction) {
    StartFighterActionCleared(g, f, kAction);
    Body(g, f).velocity[0] = kSpeed;
  }
  if (Body(g, f).position[0] < SubW(Body(g, giant).position[0], kNear)) return StayCommand(g, c);
  g.ref<GameObject>(f).small.boxLists = kNearBoxes;
  return FinishCommand(g, c, 16);
}

// 16: the second input bit held.
int32_t HoldSecond(Guest g, const SlotCommandCall& c) {
  InputWord2(g, c.fighter) = kSecondInput;
  return StayCommand(g, c);
}
// 17: pose 103, then 18 once the fighter has left its idle action; 18 ends once it is back.
int32_t Pose103(Guest g, const SlotCommandCall& c) {
  rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotPose, 103u);
  if (CurrentAction(g, c.fighter) != kIdle) return FinishCommand(g, c, 18);
  return StayCommand(g, c);
}
int32_t BackToIdle(Guest g, const SlotCommandCall& c) {
  if (CurrentAction(g, c.fighter) == kIdle) return FinishCommand(g, c, kDone);
  return StayCommand(g, c);
}
// 19 to 22: presses (down, forward, none) with the second input bit until the fighter acts.
int32_t PressDown(Guest g, const SlotCommandCall& c) {
  InputWord(g, c.fighter) = Fighter::kInputDown;
  InputWord2(g, c.fighter) = kSecondInput;
  return UntilBusy(g, c);
}
int32_t PressForward(Guest g, const SlotCommandCall& c) {
  const bool left = Body(g, c.fighter).facing != 0;
  InputWord(g, c.fighter) = left ? Fighter::kInputLeft : Fighter::kInputRight;
  InputWord2(g, c.fighter) = kSecondInput;
  return UntilBusy(g, c);
}
int32_t PressSecond(Guest g, const SlotCommandCall& c) {
  InputWord2(g, c.fighter) = kSecondInput;
  return UntilBusy(g, c);
}
// 23: a depth step to centre - 72.0; then 24, which presses the second bit from the first idle
// frame on until the fighter acts.
int32_t StepBesideCentre(Guest g, const SlotCommandCall& c) {
  DepthMove(g, c.fighter, SubW(Centre(g, c), Fixed16(72)), 0);
  CommandParameter(g, c) = 0;
  return FinishCommand(g, c, 24);
}
int32_t PressOnceIdle(Guest g, const SlotCommandCall& c) {
  be<int32_t>& b = CommandParameter(g, c);
  if (b == 0) {
    if (CurrentAction(g, c.fighter) != kIdle) return StayCommand(g, c);
    b = 1;
  }
  InputWord2(g, c.fighter) = kSecondInput;
  return UntilBusy(g, c);
}

}  // namespace

const std::array<SlotCommand, 25> StageType64::kCommands = std::to_array<SlotCommand>({
    opponent::TurnWhenIdle,   // 2
    StepIntoAction4,          // 3
    StartAction3FromAction1,  // 4
    PoseWhenIdle,             // 5
    Place,                    // 6
    StepToMark,               // 7
    Shower,                   // 8
    FinishRamp,               // 9
    Grow,                     // 10
    GaugeInEighths,           // 11
    GaugeEmpty,               // 12
    FaceSlot0,                // 13
    BesideGiant,              // 14
    ApproachGiant,            // 15
    HoldSecond,               // 16
    Pose103,                  // 17
    BackToIdle,               // 18
    PressDown,                // 19
    PressForward,             // 20
    PressSecond,              // 21
    PressForward,             // 22
    StepBesideCentre,         // 23
    PressOnceIdle,            // 24
    FaceSlot7,                // 25
    opponent::Finish,         // 26
});

}  // namespace qf
