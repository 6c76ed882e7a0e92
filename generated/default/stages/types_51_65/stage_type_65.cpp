// Stage type 65's class: its construction, the event method with the effect rain, event 1's
// spawner, the slot commands, and the event tasks' scripts.
#include "stages/types_51_65/stage_type_65.h"

#include <array>
#include <cstring>

#include "core/drawing/fader.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/global_startup.h"
#include "core/shared/deleting_destructor.h"
#include "core/sound/sound.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "stages/shape/event_cast.h"
#include "stages/shape/falling_effect.h"
#include "stages/shape/opponent_stage.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_factory.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

using opponent::Give;
using rex::ppc::AddW;
using rex::ppc::SubW;

// Builds the stage and runs its two events, each as a phase that starts a task and a script that
// steps through numbered states. On each advance the phase table runs first, then the falling
// effect, which shares its counter with event 1's spawner. The scripts steer fighters by giving
// numbered slot commands; the handlers in the command table carry them out over one or more frames
// and leave a result that the scripts can wait on. Handlers take their places from the scroll's
// target centre, so that centre has to be set before a command uses it.
constexpr uint8_t kEvent1 = 1;

// Results are stored in the order of the watched list, so the two lengths must match; a slot added
// to one alone stops the build.
static_assert(StageType65Task1::kWatched.size() == std::size(StageType65Task1{}.results));
static_assert(StageType65Task2::kWatched.size() == std::size(StageType65Task2{}.results));

// The first phase asks for the current step plus one, which leads from row 0 to row 1.
constexpr auto kPhases = std::to_array<EventPhaseRow>({
    {0, StageType65::SpawnEventTask1},
    {1, StageType65::SpawnEventTask2},
});

// --- Slot commands -------------------------------------------------------------------------------

constexpr int32_t kOffSide = Fixed16(512);
constexpr int32_t kBackRow = Fixed16(96);  // z 96.0

// The centre the scroll is heading for, not the view's present one, so places stay fixed while the
// view still moves.
int32_t Centre(Guest g, const SlotCommandCall& c) {
  return StageView(g, c.stage).slotCommandBlock.scroll.targetCentre;
}
BodyRecord& Body(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f).body;
}

// 3: once the fighter stands in action 1, the turn toward B and action 1 again; then 1.
int32_t TurnThenStand(Guest g, const SlotCommandCall& c) {
  // Waiting for action 1 keeps the turn from cutting into another action.
  if (CurrentAction(g, c.fighter) != 1) return StayCommand(g, c);
  rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotWalkToX,
                         int32_t(CommandParameter(g, c)));
  StartFighterAction(g, c.fighter, 1);
  return FinishCommand(g, c, 1);
}

// 5: held in action 4 until the fighter's slot 11 releases it.
int32_t HoldInAction4(Guest g, const SlotCommandCall& c) {
  return opponent::StepIntoAction4(g, c, false);
}

// 6: the entry places around the centre: the party off to the right, the slot-7 fighter left of
// the centre in action 1; other slots stay. Role 3's companion (slot 6) goes off to the right too.
struct EntryPlace {
  uint8_t slot;
  // dx is added to the centre, but z is an absolute depth.
  int32_t dx, z;
  // True starts action 1 after the move; false leaves the fighter's action as it is.
  bool stand;
};
constexpr auto kEntryPlaces = std::to_array<EntryPlace>({
    {.slot = 0, .dx = kOffSide, .z = 0, .stand = false},
    {.slot = 1, .dx = kOffSide, .z = 0, .stand = false},
    {.slot = 2, .dx = kOffSide, .z = kBackRow, .stand = false},
    {.slot = 7, .dx = Fixed16(-96), .z = 0, .stand = true},
});
int32_t PlaceForEntry(Guest g, const SlotCommandCall& c) {
  // Written before the search so that a slot without a row finishes as well, unmoved.
  CommandWord(g, c) = 1;
  const int32_t centre = Centre(g, c);
  for (const EntryPlace& p : kEntryPlaces) {
    if (p.slot != c.slot) continue;
    BodyRecord& b = Body(g, c.fighter);
    // With the centre at 768.0, slot 7 lands at 672.0 and slot 0 at 1280.0.
    b.position[0] = AddW(centre, p.dx);
    b.position[2] = p.z;
    if (p.stand) StartFighterAction(g, c.fighter, 1);
    break;
  }
  // Only x changes; the companion keeps its depth.
  if (const GuestAddr f = RoleCompanion(g, c)) Body(g, f).position[0] = AddW(centre, kOffSide);
  return CommandWord(g, c);
}

// 7: slots 0, 1 and 2 handed a point near the centre (their slot 116); then command 2 with the
// centre.
constexpr auto kNearPoints = std::to_array<opponent::WalkTargetRow>({
    {.slot = 0, .dx = Fixed16(128), .z = 0},
    {.slot = 1, .dx = Fixed16(64), .z = 0},
    {.slot = 2, .dx = Fixed16(64), .z = kBackRow},
});
int32_t GoNearCentre(Guest g, const SlotCommandCall& c) {
  const int32_t centre = Centre(g, c);
  for (const opponent::WalkTargetRow& p : kNearPoints) {
    if (p.slot != c.slot) continue;
    // Slots 1 and 2 share an x of centre + 64.0 and are kept apart by depth alone, 0 against 96.0.
    rex::CallVirtual<void>(g, c.fighter, Fighter::kSlotDepthMove, AddW(centre, p.dx), p.z, 0, 1);
    break;
  }
  // Command 2 follows on the same slot and takes its target from this parameter, so it must be set
  // before the switch. Slots without a row still make this turn.
  CommandParameter(g, c) = centre;
  return FinishCommand(g, c, 2);
}

// 8: the walk to the formation around the centre (front row slots 0 and 1, back row 4, 2, 3, 5).
constexpr auto kFormation = std::to_array<opponent::WalkTargetRow>({
    {.slot = 0, .dx = Fixed16(-128), .z = 0},
    {.slot = 1, .dx = Fixed16(-64), .z = 0},
    {.slot = 2, .dx = Fixed16(-32), .z = kBackRow},
    {.slot = 3, .dx = Fixed16(32), .z = kBackRow},
    {.slot = 4, .dx = Fixed16(-112), .z = kBackRow},
    {.slot = 5, .dx = Fixed16(112), .z = kBackRow},
});
// One row for each of slots 0 to 5, since the closing script sends all six here. With the centre
// at 1000.0, slot 0 walks to 872.0 and slot 5 to 1112.0.
static_assert(kFormation.size() == 6);
int32_t WalkToFormation(Guest g, const SlotCommandCall& c) {
  return opponent::WalkToTarget(g, c, kFormation);
}

// 9: message 1 and the role's own (role + 1) while the window is idle; used up either way.
int32_t SayLine(Guest g, const SlotCommandCall& c) {
  CommandWord(g, c) = 1;
  const GuestAddr window = rex::AddrOf(c.stage, &Stage::messageWindow);
  if (MessageWindow::IsIdle(g, window) == 0) return 1;
  MessageWindow::PushMessage(g, window, 1);
  // Role 3 adds message 4. A role outside the principal range leaves message 1 on its own.
  if (c.role >= 1 && c.role <= kPrincipalRoles) MessageWindow::PushMessage(g, window, c.role + 1);
  return 1;
}

// 10: a player's closing line, 7, the role's own (role + 7) and 13, while the window is idle and
// the slot has a player; used up either way.
constexpr auto kClosingLines = std::to_array<RoleMessagesRow>({
    {1, {7, 8, 13}},
    {2, {7, 9, 13}},
    {3, {7, 10, 13}},
    {4, {7, 11, 13}},
    {5, {7, 12, 13}},
});
// Used for a role that has no row above: the shared first and last lines without a personal one
// between them.
constexpr auto kClosingLineOthers = std::to_array<uint32_t>({7, 13});
int32_t SayClosingLine(Guest g, const SlotCommandCall& c) {
  CommandWord(g, c) = 1;
  PushRoleMessages(g, c, kClosingLines, kClosingLineOthers);
  return 1;
}

// 11: the walk to 64.0 right of the centre; there, action 1 with its counters cleared.
int32_t WalkToCentre(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kDx = Fixed16(64);
  // Called again on each frame with a freshly read centre, so the walk follows a centre that
  // changes; a nonzero answer means it is still under way.
  if (rex::CallVirtual<uint32_t>(g, c.fighter, stage_fighter::kSlotMoveTo, AddW(Centre(g, c), kDx),
                                 0) != 0) {
    return StayCommand(g, c);
  }
  StartFighterActionCleared(g, c.fighter, 1);
  // This 1 is the result the closing script waits for on slot 8.
  return FinishCommand(g, c, 1);
}

// 12: the end action (114) with command byte 17; then 13, which does nothing.
int32_t EndAction(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kEndAction = 114;
  constexpr uint8_t kEndCommand = 17;
  StartFighterAction(g, c.fighter, kEndAction);
  // Set after the action is started, so that starting it cannot overwrite the byte.
  g.ref<GameObject>(c.fighter).actor.command = kEndCommand;
  // The table covers commands 2 to 12, so 13 has no handler and the fighter is left in its end
  // action.
  return FinishCommand(g, c, 13);
}

// --- Scripts ------------------------------------------------------------------------------------

namespace cmd {
// Each number is the handler's index in kCommands plus 2: kToCentre, 11, is entry 9. Reordering
// the table means changing these too.
constexpr int32_t kOpening = 4, kHold = 5, kPlace = 6, kNear = 7, kFormation = 8, kLine = 9,
                  kClosingLine = 10, kToCentre = 11;
}  // namespace cmd

constexpr int32_t kEvent1Centre = Fixed16(768);
constexpr uint8_t kHeldLevel = 80;
constexpr uint16_t kHeldController = 34;
constexpr int32_t kHandOverRange = Fixed16(512);
constexpr int32_t kClosingTrack = 12;
constexpr uint8_t kRespawnCode = 10;
constexpr int32_t kRespawnBeyond = Fixed16(256);  // 256.0 right of the view
constexpr int32_t kRespawnDepth = Fixed16(192);
constexpr int32_t kSecondBeyond = Fixed16(128);  // 128.0 right of the view
constexpr int32_t kFadeFrames = 180;
constexpr int8_t kStageResult = -1;  // 255

// The scene's background-layer words on event 1's first frame.
constexpr uint32_t kLayer1Word = 3, kLayer2Word = 0;

int32_t ChoiceValue(Guest g, uint32_t slot) {
  const GuestAddr f = SlotFighter(g, slot);
  // The counter is read as signed 16-bit, so a stored 0xFFFF counts as -1. An empty slot counts as
  // 0 and does not sway the sum.
  return f ? int32_t(int16_t(g.ref<GameObject>(f).actor.carriedCounter.get())) : 0;
}

}  // namespace

GuestAddr StageType65::Construct(Guest g, GuestAddr stage) {
  // Clearing has to come first, as it would wipe whatever the shared construction sets up.
  std::memset(g.host(stage), 0, sizeof(StageType65));
  ConstructStageType(g, stage, kStageType65Class);
  StageType65& s = g.ref<StageType65>(stage);
  s.rainCounter = 0;
  s.rainInterval = kFallingEffectFirstPeriod;
  return stage;
}

void StageType65::AdvanceEvents(Guest g, GuestAddr stage) {
  // Running the phases first lets the falling effect see a counter started by event 1's spawner in
  // the same frame.
  RunEventPhases(g, stage, kPhases);
  RunFallingEffect(g, rex::AddrOf(stage, &StageType65::rainCounter),
                   rex::AddrOf(stage, &StageType65::rainInterval));
}

uint32_t StageType65::SpawnEventTask1(Guest g, GuestAddr stage) {
  StageType65& t = g.ref<StageType65>(stage);
  Stage& s = t.stage;
  // True on the step's first frame only, which keeps the task from being started again on later
  // frames.
  if (s.stepLatch.changed) {
    if (StartPhaseTask(g, stage, kEvent1, sizeof(StageType65Task1), StageType65Task1::Construct)) {
      s.scene.layerGraphics[0].base.layer = kLayer1Word;
      s.scene.layerGraphics[1].base.layer = kLayer2Word;
    }
    return 1;
  }
  if (s.eventTask) return 1;
  // This line is passed on each frame of the waits below, so only a zero counter is set; a running
  // count is left alone.
  if (t.rainCounter == 0) t.rainCounter = 1;
  // The next phase waits until slot 7 is empty and the preloaded files are ready, since those
  // files are adopted just before the step changes.
  if (SlotFighter(g, kHeldSlot) != 0) return 1;
  if (Stage::ArePreloadFilesReady(g, stage) == 0) return 1;
  Stage::AdoptPreloadedFiles(g, stage);
  s.stepLatch.pending = int16_t(s.stepLatch.current + 1);
  return 0;
}

// Looked up by position, with command 2 first; the order is part of the meaning.
const std::array<SlotCommand, 11> StageType65::kCommands = std::to_array<SlotCommand>({
    opponent::TurnWhenIdle,   // 2
    TurnThenStand,            // 3
    StartAction3FromAction1,  // 4
    HoldInAction4,            // 5
    PlaceForEntry,            // 6
    GoNearCentre,             // 7
    WalkToFormation,          // 8
    SayLine,                  // 9
    SayClosingLine,           // 10
    WalkToCentre,             // 11
    EndAction,                // 12
});

uint32_t StageType65Task1::Step(Guest g, GuestAddr task) {
  EventScript<StageType65Task1> s(g, task);
  const GuestAddr stage = s.stage;
  constexpr uint32_t held = StageType65::kHeldSlot;
  switch (s.state) {
    case 0:
      SpawnStageFighter(g, StageType65::kHeldKind, int32_t(held), kEvent1Centre, 0, kHeldLevel,
                        kHeldController);
      // The place command moves slot 7 again, to 96.0 left of the centre, so the spawn position
      // does not last. All of this happens before the fader wait in state 1.
      Give(g, stage, {int32_t(held), 2, 1, 0}, cmd::kPlace);
      s.Next();
      return 1;
    case 1:
      if (!opponent::FaderDone(g, stage)) return 1;
      Give(g, stage, {2, 1, 0}, cmd::kNear);
      s.n = 64;
      s.Next();
      return 1;
    case 2:
      // The 64 passes are counted only while no fighter in slots 0 to 5 is busy, so a slow walk
      // delays the line.
      if (FindFirstBusyFighterSlot0To5(g) != 0) return 1;
      if (!s.AboveZero()) return 1;
      Give(g, stage, {2, 1}, cmd::kLine);
      s.Next();
      return 1;
    case 3:
      if (!s.WindowIdle()) return 1;
      Give(g, stage, {int32_t(held), 2, 1, 0}, cmd::kOpening);
      s.n = 32;
      s.Next();
      return 1;
    case 4: {
      if (!s.AboveZero()) return 1;
      s.EndEvent();
      // Without the slot-7 fighter there is no display and its writes are skipped.
      RejoinView(g, SlotFighter(g, held));
      // The range reaches 512.0 to each side of the view's centre: at 768.0 it runs from 256.0 to
      // 1280.0.
      s.view.scrollLeft = SubW(s.view.centreX, kHandOverRange);
      s.view.scrollRight = AddW(s.view.centreX, kHandOverRange);
      StageView(g, stage).slotCommandBlock.commandCounter = 1;
      s.Next();
      return 1;
    }
    default:
      return 1;
  }
}

uint32_t StageType65Task2::Step(Guest g, GuestAddr task) {
  EventScript<StageType65Task2> s(g, task);
  const GuestAddr stage = s.stage;
  switch (s.state) {
    case 0:
      // The new track is requested only after the old music has faded out and the fighters are
      // idle.
      if (!opponent::FadeMusicToZero(g, s.n, addr::kFloat82014150)) return 1;
      if (FindFirstBusyFighterSlot0To5(g) != 0) return 1;
      RequestMusicTrack(g, kClosingTrack, 0);
      Give(g, stage, {5, 4, 3, 2, 1, 0}, cmd::kFormation);
      s.w.targetHalfWidth = 0;
      s.n = 32;
      s.Next();
      return 1;
    case 1:
      if (FindFirstBusyFighterSlot0To5(g) != 0) return 1;
      if (!s.AboveZero()) return 1;
      // The party has finished walking to its formation by now, so the principals are brought in
      // beyond the right edge without disturbing it.
      Stage::RespawnPrincipalFighters(g, stage, kRespawnCode,
                                      AddW(s.view.edgeRight, kRespawnBeyond), kRespawnDepth);
      s.Next();
      return 1;
    case 2:
      if (FindFirstBusyFighterSlot0To5(g) != 0) return 1;
      SpawnStageFighter(g, StageType65::kSecondKind, int32_t(StageType65::kSecondSlot),
                        AddW(s.view.edgeRight, kSecondBeyond), 0, 1, 0);
      SetSlotCommand(g, stage, int32_t(StageType65::kSecondSlot), cmd::kToCentre);
      // Slot 0 is left out of the hold; the other five stay in action 4 while the slot-8 fighter
      // walks in.
      Give(g, stage, {5, 4, 3, 2, 1}, cmd::kHold);
      s.n = 64;
      s.Next();
      return 1;
    case 3:
      // The 64 passes start after the arrival, not at the spawn.
      if (s.Result(kSlot8) != 1) return 1;
      if (!s.AboveZero()) return 1;
      Give(g, stage, {2, 1}, cmd::kClosingLine);
      s.Next();
      return 1;
    case 4:
      if (!s.WindowIdle()) return 1;
      // The two players' values are added and the sign picks the pair: 3 and -5 give -2 and
      // messages 16 and 17, while a sum of 0, as with both slots empty, gives 14 and 15.
      if (AddW(ChoiceValue(g, 1), ChoiceValue(g, 2)) >= 0) {
        s.Push({14, 15});
      } else {
        s.Push({16, 17});
      }
      s.n = kFadeFrames;
      s.Next();
      return 1;
    case 5:
      if (!s.WindowIdle()) return 1;
      // n keeps its starting value while the window is busy, because the count comes after that
      // test. The comparison therefore holds on the first idle pass only, and the fade is started
      // once.
      if (s.n == kFadeFrames) {
        const float low = g.f32(addr::kCoordLow);
        FaderFadeToColour(g, rex::AddrOf(stage, &Stage::stageFader), kFadeFrames, low, low, low,
                          g.f32(addr::kCoordHigh));
      }
      if (!s.AboveZero()) return 1;
      // The kind is recorded and the stage result set only when the full fade time has run out.
      MarkKindInBitSet(g, GetProgressData(g), int32_t(StageType65::kHeldKind));
      GameStateView(g).scriptByte945 = kStageResult;
      s.Next();
      return 1;
    default:
      return 1;
  }
}

}  // namespace qf
