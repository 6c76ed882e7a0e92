// Stage type 15's slot command interpreter (commands 2 to 11): the turn once landed, the places
// at once, the step beside fighter 0, actions 97 and 88 with their effects, the principal lines,
// the line-up walks around the scroll window's target centre, and the run off to the left with
// its timed end. Finished commands become 1 (done) or 2 (turn toward B once landed); the run off
// ends in 11, then 12 (the fighter has finished).
#include <array>

#include "core/records/play_work.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "stages/types_14_20/stage_type_15.h"
#include "world/attached_displays/attached_display.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/fighters/transform_record.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

constexpr int32_t kDone = 1, kTurnToB = 2, kCounting = 11, kOver = 12;
constexpr uint32_t kBurstSelector = 1;

GameObject& O(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f);
}
int32_t Centre(Guest g, const SlotCommandCall& c) {
  return StageView(g, c.stage).slotCommandBlock.scroll.targetCentre;
}
PlayWork& View(Guest g) {
  return g.ref<PlayWork>(GetPlayWork(g));
}
// The walk to (x, z) one step (the fighter's slot 117): true once it stands there.
bool Arrived(Guest g, GuestAddr f, int32_t x, int32_t z) {
  return rex::CallVirtual<int32_t>(g, f, stage_fighter::kSlotMoveTo, x, z) == 0;
}
void WalkTo(Guest g, GuestAddr f, int32_t x, int32_t z) {
  rex::CallVirtual<int32_t>(g, f, Fighter::kSlotDepthMove, x, z, 0, 1);
}

int32_t TurnOnceLanded(Guest g, const SlotCommandCall& c) {  // 2
  const BodyRecord& b = O(g, c.fighter).body;
  if (int32_t(b.position[1]) < int32_t(b.familyWord)) return StayCommand(g, c);
  rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotWalkToX,
                         int32_t(CommandParameter(g, c)));
  return FinishCommand(g, c, kDone);
}

// Command 3's places by fighter slot; the companions of slots 9 to 11 get their display first.
struct Type15Place {
  uint8_t slot;
  int32_t x, z;
  bool display;
};
constexpr auto kPlaces = std::to_array<Type15Place>({
    {0, Fixed16(704), 0, false},
    {1, Fixed16(704), 0, false},
    {2, Fixed16(704), Fixed16(96), false},
    {9, Fixed16(512), 0, true},
    {10, Fixed16(512), Fixed16(96), true},
    {11, Fixed16(512), Fixed16(192), true},
});
static_assert(kPlaces.size() == 6);

// A slot without a place stays where it is; the command ends the same way.
int32_t PlaceAtOnce(Guest g, const SlotCommandCall& c) {  // 3
  CommandWord(g, c) = kDone;
  BodyRecord& b = O(g, c.fighter).body;
  int32_t x = b.position[0], z = b.position[2];
  for (const Type15Place& p : kPlaces) {
    if (p.slot != c.slot) continue;
    if (p.display) CreateAttachedDisplayKind2(g, c.fighter);
    x = p.x;
    z = p.z;
  }
  b.position[0] = x;
  b.position[2] = z;
  O(g, c.fighter).actor.areaFlags = 0;
  if (c.role == kCompanionRole) {
    if (const GuestAddr m = SlotFighter(g, kCompanionSlot)) {
      O(g, m).body.position[0] = x;
      O(g, m).body.position[2] = z;
    }
  }
  return kDone;
}

// Command 4's places beside fighter 0, by fighter slot.
struct Type15Beside {
  uint8_t slot;
  int32_t dx;
};
constexpr auto kBeside = std::to_array<Type15Beside>({{1, Fixed16(-112)}, {2, Fixed16(112)}});

// Slots 1 and 2 need fighter 0 and wait while slot 0 is empty; another slot walks to where it
// stands.
int32_t StepBesideFighter0(Guest g, const SlotCommandCall& c) {  // 4
  const BodyRecord& b = O(g, c.fighter).body;
  int32_t x = b.position[0], z = b.position[2];
  GuestAddr f0 = 0;
  for (const Type15Beside& p : kBeside) {
    if (p.slot != c.slot) continue;
    f0 = SlotFighter(g, 0);
    if (!f0) return StayCommand(g, c);
    x = AddW(O(g, f0).body.position[0], p.dx);
    z = O(g, f0).body.position[2];
  }
  if (!Arrived(g, c.fighter, x, z)) return StayCommand(g, c);
  CommandParameter(g, c) = f0 ? int32_t(O(g, f0).body.position[0]) : x;
  return FinishCommand(g, c, kTurnToB);
}

int32_t Hold97(Guest g, const SlotCommandCall& c) {  // 5
  constexpr int32_t kAction = 97;
  if (CurrentAction(g, c.fighter) != kAction) StartFighterAction(g, c.fighter, kAction);
  if (rex::CallVirtual<int32_t>(g, c.fighter, Fighter::kSlotShownFrame) >= 2) {
    rex::CallVirtual<void>(g, c.fighter, Fighter::kSlotFallStarted, 2);
  }
  SpawnEffectsAcrossObject(g, c.fighter, kBurstSelector, 3);
  return StayCommand(g, c);
}

// The flash of action 88 in the frame B reads 89: an EffectC38 61.0 above the fighter.
void Action88Flash(Guest g, GuestAddr f) {
  rex::GuestStackFrame frame(g, sizeof(TransformRecord));
  InitTransformRecordMember(g, frame.addr());
  TransformRecord& r = g.ref<TransformRecord>(frame.addr());
  r.offset[0] = 0;
  r.offset[1] = Fixed16(-61);
  r.halves108[0] = 10;
  r.halves108[1] = 4;
  r.halves108[2] = 60;
  CreateEffectC38(g, f, frame.addr());
}

int32_t Action88(Guest g, const SlotCommandCall& c) {  // 6
  constexpr int32_t kAction = 88, kLength = 128, kFlashAt = 89;
  const GuestAddr f = c.fighter;
  be<int32_t>& b = CommandParameter(g, c);
  if (CurrentAction(g, f) != kAction) {
    StartFighterAction(g, f, kAction);
    b = kLength;
  }
  if (rex::CallVirtual<int32_t>(g, f, Fighter::kSlotShownFrame) < 4) {
    const int32_t n = b < kLength ? rex::ppc::DivS32(b, 32) : 3;
    SpawnEffectsAcrossObject(g, f, kBurstSelector, n);
  }
  if (b == kFlashAt) {
    TriggerSoundEffect(g, 1004, 0);
    Action88Flash(g, f);
  }
  b = SubW(b, 1);
  if (b > 0) return StayCommand(g, c);
  StartFighterAction(g, f, stage_fighter::kIdleAction);
  return FinishCommand(g, c, kDone);
}

// Command 7's line of each principal role, after the common line 6.
struct Type15Line {
  uint32_t role;
  uint32_t id;
};
constexpr auto kRoleLines = std::to_array<Type15Line>({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}});
constexpr uint32_t kCommonLine = 6;

// A busy window loses the lines.
int32_t PrincipalLines(Guest g, const SlotCommandCall& c) {  // 7
  CommandWord(g, c) = kDone;
  const GuestAddr window = rex::AddrOf(c.stage, &Stage::messageWindow);
  if (MessageWindow::IsIdle(g, window) == 0) return kDone;
  MessageWindow::PushMessage(g, window, kCommonLine);
  for (const Type15Line& l : kRoleLines) {
    if (l.role == c.role) MessageWindow::PushMessage(g, window, l.id);
  }
  return kDone;
}

// Command 8's place: the slots that read fighter 0 wait while slot 0 is empty.
int32_t LineUpLater(Guest g, const SlotCommandCall& c) {  // 8
  const GuestAddr f = c.fighter;
  be<int32_t>& b = CommandParameter(g, c);
  if (b > 0) {
    if (FighterIdle(g, f)) b = SubW(b, 1);
    return StayCommand(g, c);
  }
  const int32_t centre = Centre(g, c);
  GameObject& o = O(g, f);
  const GuestAddr f0 = SlotFighter(g, 0);
  int32_t x = 0, z = 0;
  switch (c.slot) {
    case 0:
      x = SubW(centre, Fixed16(160));
      z = o.body.position[2];
      break;
    case 1:
    case 2:
      if (!f0) return StayCommand(g, c);
      x = SubW(centre, Fixed16(96));
      if (c.slot == 1) {
        z = O(g, f0).body.position[2];
      } else {
        z = int32_t(O(g, f0).body.position[2]) == Fixed16(96) ? 0 : Fixed16(96);
      }
      break;
    case 7:
      if (!f0) return StayCommand(g, c);
      o.actor.areaExempt = 1;
      x = AddW(centre, Fixed16(96));
      z = O(g, f0).body.position[2];
      break;
    default:
      o.actor.areaExempt = 1;
      x = AddW(centre, int32_t(c.slot * Fixed16(16)));
      z = int32_t(c.slot % 3) * Fixed16(96);
      break;
  }
  if (!Arrived(g, f, x, z)) return StayCommand(g, c);
  CommandParameter(g, c) = Centre(g, c);
  return FinishCommand(g, c, kTurnToB);
}

// Command 9's places around the target centre, by fighter slot.
struct Type15LineUpPlace {
  uint8_t slot;
  int32_t dx, z;
};
constexpr auto kLineUpPlaces = std::to_array<Type15LineUpPlace>({
    {0, Fixed16(-128), 0},
    {1, Fixed16(-32), 0},
    {2, Fixed16(-32), Fixed16(96)},
    {9, Fixed16(80), 0},
    {10, Fixed16(128), Fixed16(96)},
    {11, Fixed16(80), Fixed16(192)},
});
static_assert(kLineUpPlaces.size() == 6);

int32_t LineUp(Guest g, const SlotCommandCall& c) {  // 9
  for (const Type15LineUpPlace& p : kLineUpPlaces) {
    if (p.slot == c.slot) WalkTo(g, c.fighter, AddW(Centre(g, c), p.dx), p.z);
  }
  CommandParameter(g, c) = Centre(g, c);
  return FinishCommand(g, c, kTurnToB);
}

// The countdown of command 11 is the walk's length less 8, but at least 1: it ends only at
// exactly 0.
int32_t RunOff(Guest g, const SlotCommandCall& c) {  // 10
  constexpr int32_t kAction = 23;
  const GuestAddr f = c.fighter;
  GameObject& o = O(g, f);
  if (CurrentAction(g, f) != kAction) {
    StartFighterActionCleared(g, f, kAction);
    o.body.facing = 1;
    o.body.velocity[0] = Fixed16(4);
  }
  const int32_t left = View(g).edgeLeft;
  if (int32_t(o.body.position[0]) > AddW(left, Fixed16(64))) return StayCommand(g, c);
  o.actor.areaExempt = 1;
  const int32_t n =
      rex::CallVirtual<int32_t>(g, f, Fighter::kSlotDepthMove, SubW(left, Fixed16(256)),
                                int32_t(o.body.acceleration[2]), 0, 1);
  const int32_t ticks = SubW(n, 8);
  CommandParameter(g, c) = ticks < 1 ? 1 : ticks;
  return FinishCommand(g, c, kCounting);
}

int32_t TimedEnd(Guest g, const SlotCommandCall& c) {  // 11
  if (CountCommandDown(g, c)) {
    O(g, c.fighter).finished = 1;
    CommandWord(g, c) = kOver;
  }
  return StayCommand(g, c);
}

}  // namespace

const std::array<SlotCommand, 10> StageType15::kCommands = std::to_array<SlotCommand>({
    TurnOnceLanded,      // 2
    PlaceAtOnce,         // 3
    StepBesideFighter0,  // 4
    Hold97,              // 5
    Action88,            // 6
    PrincipalLines,      // 7
    LineUpLater,         // 8
    LineUp,              // 9
    RunOff,              // 10
    TimedEnd,            // 11
});

}  // namespace qf
