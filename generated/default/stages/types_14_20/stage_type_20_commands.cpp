// Stage type 20's slot command interpreter (commands 2 to 15): the turns, the release and the
// retreat, the places and walks around the scroll window's target centre, the approach to slot
// 0's fighter, the hand-back, the exit walk with the view following, the press and the timed end.
// Finished commands become 1 (done), 2 (turn toward B once idle) or 16 (gone).
#include <array>

#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "stages/shape/timed_finish.h"
#include "stages/types_14_20/stage_type_20.h"
#include "world/actions/command_dispatch.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter.h"
#include "world/motion/motion_steps.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

constexpr int32_t kDone = 1, kTurnToB = 2, kPlaced = 3, kRetreat = 5, kExitWalk = 11,
                  kEndCount = 15, kGone = 16;
constexpr int32_t kFaceAction = 1, kReleaseFrom = 1, kReleaseAction = 3, kExitAction = 23;
constexpr int32_t kRetreatKind = 28, kKindRetreat = 9, kFirstRest = 64, kRests = 3;
constexpr int32_t kBackLane = Fixed16(288);
constexpr int32_t kApproachAhead = Fixed16(64), kApproachShift = 48;
constexpr int32_t kExitFirst = Fixed16(128), kExitSecond = Fixed16(256);  // left of view
constexpr int32_t kExitSpeed = Fixed16(4);
constexpr int32_t kWalkLeft = Fixed16(256);
constexpr uint32_t kPressBit = 0x200;
constexpr int32_t kHandBackPose = 103;
constexpr uint8_t kAllBoxes = 255;

PlayWork& View(Guest g) {
  return g.ref<PlayWork>(GetPlayWork(g));
}
GameObject& O(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f);
}
be<int32_t>& Centre(Guest g, const SlotCommandCall& c) {
  return StageView(g, c.stage).slotCommandBlock.scroll.targetCentre;
}
int32_t WalkTo(Guest g, GuestAddr f, int32_t x, int32_t z, int32_t shift) {
  return rex::CallVirtual<int32_t>(g, f, Fighter::kSlotDepthMove, x, z, shift, 1);
}
bool MoveTo(Guest g, GuestAddr f, int32_t x, int32_t z) {  // true once it stands there
  return rex::CallVirtual<int32_t>(g, f, stage_fighter::kSlotMoveTo, x, z) == 0;
}
void Face(Guest g, const SlotCommandCall& c) {
  rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotWalkToX,
                         int32_t(CommandParameter(g, c)));
}

int32_t TurnToB(Guest g, const SlotCommandCall& c) {  // 2
  return TurnToParameterWhenIdle(g, c, kDone);
}

// Asked a second time when the first answer is not the idle action.
int32_t FaceAndAct(Guest g, const SlotCommandCall& c) {  // 3
  if (!FighterIdle(g, c.fighter) && CurrentAction(g, c.fighter) != kFaceAction) {
    return StayCommand(g, c);
  }
  Face(g, c);
  StartFighterAction(g, c.fighter, kFaceAction);
  return FinishCommand(g, c, kDone);
}

// Finished at once; only a fighter in action 1 is released.
int32_t Release(Guest g, const SlotCommandCall& c) {  // 4
  CommandWord(g, c) = kDone;
  const GuestAddr f = c.fighter;
  if (CurrentAction(g, f) == kReleaseFrom) {
    BeginAction(g, f);
    ClearMotionAndCrouchFlag(g, f);
    ActorRecord& a = O(g, f).actor;
    a.bytes249[0] = 0;
    rex::CallVirtual<void>(g, f, Fighter::kSlotStartAction, kReleaseAction);
    a.command = 2;
    O(g, f).small.boxLists = kAllBoxes;
  }
  return kDone;
}

int32_t Retreat(Guest g, const SlotCommandCall& c) {  // 5
  const GuestAddr f = c.fighter;
  if (!FighterIdle(g, f)) return StayCommand(g, c);
  Face(g, c);
  BeginAction(g, f);
  ClearMotionAndCrouchFlag(g, f);
  O(g, f).actor.command = 1;
  const int32_t action =
      O(g, f).body.kind == kRetreatKind ? kKindRetreat : kFirstRest + RandomBelow(g, kRests);
  rex::CallVirtual<void>(g, f, Fighter::kSlotStartAction, action);
  return FinishCommand(g, c, kDone);
}

// Placed at once (slot 0 goes on to the turn); a slot without a place keeps its own. The role-3
// companion takes the fighter's place too.
int32_t Place(Guest g, const SlotCommandCall& c) {  // 6
  be<int32_t>& a = CommandWord(g, c);
  a = kPlaced;
  BodyRecord& body = O(g, c.fighter).body;
  for (const Type20Place& p : kType20Places) {
    if (p.slot != c.slot) continue;
    const int32_t centre = Centre(g, c);
    body.position[0] = AddW(centre, p.dx);
    body.position[2] = p.z;
    CommandParameter(g, c) = p.parameterIsCentre ? centre : int32_t(View(g).edgeLeft);
    if (c.slot == 0) a = kTurnToB;
  }
  if (const GuestAddr companion = RoleCompanion(g, c)) {
    BodyRecord& other = O(g, companion).body;
    other.position[0] = body.position[0];
    other.position[2] = body.position[2];
  }
  return a;
}

// Waits while slot 0 holds no fighter.
int32_t ApproachSlot0(Guest g, const SlotCommandCall& c) {  // 7
  const GuestAddr lead = SlotFighter(g, 0);
  if (!lead) return StayCommand(g, c);
  const BodyRecord& l = O(g, lead).body;
  be<int32_t>& b = CommandParameter(g, c);
  WalkTo(g, c.fighter, AddW(l.position[0], b), l.position[2], kApproachShift);
  b = AddW(l.position[0], kApproachAhead);
  return FinishCommand(g, c, kPlaced);
}

int32_t HandBack(Guest g, const SlotCommandCall& c) {  // 8
  if (!FighterIdle(g, c.fighter)) return StayCommand(g, c);
  O(g, c.fighter).small.boxLists = kAllBoxes;
  rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotPose, kHandBackPose);
  return FinishCommand(g, c, kDone);
}

// B: 0 not started, 1 walking, 2 walking from the back lane (ends in the retreat). A slot without
// a target walks to where it stands and ends as a listed one does.
int32_t WalkToPlace(Guest g, const SlotCommandCall& c) {  // 9
  be<int32_t>& b = CommandParameter(g, c);
  const BodyRecord& body = O(g, c.fighter).body;
  if (b == 0) {
    if (!FighterIdle(g, c.fighter)) return StayCommand(g, c);
    b = body.position[2] == kBackLane ? 2 : 1;
  }
  int32_t x = body.position[0], z = body.position[2];
  for (const Type20Target& t : kType20Targets) {
    if (t.slot == c.slot) {
      x = AddW(Centre(g, c), t.dx);
      z = t.z;
    }
  }
  if (!MoveTo(g, c.fighter, x, z)) return StayCommand(g, c);
  CommandWord(g, c) = b == 2 ? kRetreat : kTurnToB;
  b = int32_t(Centre(g, c));
  return CommandWord(g, c);
}

int32_t WalkToX(Guest g, const SlotCommandCall& c) {  // 10
  be<int32_t>& b = CommandParameter(g, c);
  if (b < 0) {
    if (!FighterIdle(g, c.fighter)) return StayCommand(g, c);
    for (const Type20WalkCode& w : kType20WalkCodes) {
      if (b == w.code) {
        b = AddW(Centre(g, c), w.dx);
        break;
      }
    }
  }
  if (!MoveTo(g, c.fighter, b, 0)) return StayCommand(g, c);
  b = int32_t(Centre(g, c));
  return FinishCommand(g, c, kTurnToB);
}

int32_t ExitWalk(Guest g, const SlotCommandCall& c) {  // 11
  const GuestAddr f = c.fighter;
  be<int32_t>& b = CommandParameter(g, c);
  const int32_t z = O(g, f).body.position[2];
  if (b == 0) {
    b = AddW(WalkTo(g, f, SubW(View(g).edgeLeft, kExitFirst), z, 0), 48);
    TriggerSoundEffect(g, 543, 0);
  }
  b = SubW(b, 1);
  if (b <= 0) {
    b = SubW(WalkTo(g, f, SubW(View(g).edgeLeft, kExitSecond), z, 0), 8);
    TriggerSoundEffect(g, 545, 0);
    TriggerSoundEffect(g, 445, 0);
    return FinishCommand(g, c, kEndCount);
  }
  if (FighterIdle(g, f)) {
    StartFighterActionCleared(g, f, kExitAction);
    O(g, f).body.velocity[0] = kExitSpeed;
  }
  Centre(g, c) = int32_t(O(g, f).body.position[0]);  // the view follows the fighter
  return kExitWalk;
}

int32_t Press(Guest g, const SlotCommandCall& c) {  // 12
  g.ref<be<uint32_t>>(Fighter::InputWord2Address(g, c.fighter)) = kPressBit;
  if (FighterIdle(g, c.fighter)) return StayCommand(g, c);
  return FinishCommand(g, c, kDone);
}

int32_t WalkToKept(Guest g, const SlotCommandCall& c) {  // 13
  WalkTo(g, c.fighter, SlotParameterOf(g, c.stage, 15), O(g, c.fighter).body.position[2], 0);
  CommandParameter(g, c) = int32_t(View(g).scrollLeft);
  return FinishCommand(g, c, kTurnToB);
}

int32_t WalkLeft(Guest g, const SlotCommandCall& c) {  // 14
  const BodyRecord& body = O(g, c.fighter).body;
  MoveTo(g, c.fighter, SubW(body.position[0], kWalkLeft), body.position[2]);
  return StayCommand(g, c);
}

int32_t CountDownAndEnd(Guest g, const SlotCommandCall& c) {  // 15
  return FinishAfterCountdown(g, c, kGone);
}

}  // namespace

const std::array<SlotCommand, 14> StageType20::kCommands = std::to_array<SlotCommand>({
    TurnToB,          // 2
    FaceAndAct,       // 3
    Release,          // 4
    Retreat,          // 5
    Place,            // 6
    ApproachSlot0,    // 7
    HandBack,         // 8
    WalkToPlace,      // 9
    WalkToX,          // 10
    ExitWalk,         // 11
    Press,            // 12
    WalkToKept,       // 13
    WalkLeft,         // 14
    CountDownAndEnd,  // 15
});

}  // namespace qf
