// Stage type 27's class: the exit wait, event 1's construction and script, and the slot command
// interpreter.
#include "stages/types_21_33/stage_type_27.h"

#include <array>
#include <initializer_list>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/shared/deleting_destructor.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "world/attached_displays/attached_display.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::ppc::AddW;

namespace {

// Nine fighters are watched but only seven result words exist, because the answers of slots 9 and
// 10 are dropped. A new watched slot that keeps its answer needs a result word too, or this
// difference of two breaks.
static_assert(StageType27Task1::kWatched.size() == std::size(StageType27Task1{}.results) + 2);

// The opening's fighters: kind 44 with controller kind 30 into slots 8 to 10, one behind the other.
constexpr uint32_t kOpeningKind = 44;
constexpr uint8_t kOpeningLevel = 10;
constexpr uint16_t kOpeningController = 30;
constexpr int16_t kOpeningValue = 3;
struct OpeningSpawn {
  uint8_t slot;
  int32_t z;
};
// The z values equal those of slots 8 to 10 in kType27StartPlaces, so command 3 changes only the x
// these fighters were spawned with.
constexpr std::array<OpeningSpawn, 3> kOpeningSpawns{
    {{8, 0}, {9, Fixed16(96)}, {10, Fixed16(192)}}};

constexpr int32_t kWindowCentre = Fixed16(512);
constexpr int32_t kFaderWait = 32, kPlaceWait = 48, kEndWait = 24;
constexpr int32_t kArrivalSound = 1002;

namespace cmd {
constexpr int32_t kDone = 1, kTurnToB = 2, kStart = 3, kPlace = 4;
}  // namespace cmd

void Give(Guest g, GuestAddr stage, std::initializer_list<int32_t> slots, int32_t command) {
  for (int32_t slot : slots) SetSlotCommand(g, stage, slot, command);
}

int32_t Centre(Guest g, const SlotCommandCall& c) {
  return StageView(g, c.stage).slotCommandBlock.scroll.targetCentre;
}

// Last link of the chain 4, 2, done: it turns to the parameter that Place has left in the slot.
int32_t TurnWhenIdle(Guest g, const SlotCommandCall& c) {  // 2
  return TurnToParameterWhenIdle(g, c, cmd::kDone);
}

int32_t StartPlace(Guest g, const SlotCommandCall& c) {  // 3
  for (const Type27StartPlace& p : kType27StartPlaces) {
    if (p.slot != c.slot) continue;
    BodyRecord& b = g.ref<GameObject>(c.fighter).body;
    // With the centre at 512.0, slot 0 starts at x 192.0 and slot 8 at 128.0. The height,
    // position[1], is left alone.
    b.position[0] = AddW(Centre(g, c), p.dx);
    b.position[2] = p.z;
    if (p.display) CreateAttachedDisplayKind2(g, c.fighter);
    break;
  }
  // Outside the loop on purpose: a slot without a row still gets its flags cleared and its command
  // finished.
  g.ref<GameObject>(c.fighter).actor.areaFlags = 0;
  return FinishCommand(g, c, cmd::kDone);
}

int32_t Place(Guest g, const SlotCommandCall& c) {  // 4
  const int32_t centre = Centre(g, c);
  for (const Type27Place& p : kType27Places) {
    if (p.slot != c.slot) continue;
    // With the centre at 512.0, slot 0 is sent to x 384.0 and slot 8 to 592.0.
    rex::CallVirtual<int32_t>(g, c.fighter, Fighter::kSlotDepthMove, AddW(centre, p.dx), p.z, 0, 1);
    break;
  }
  // Stored before the change to command 2, which reads it. Slots 0 to 2 have places left of this
  // centre and slots 8 to 10 right of it, so the two groups turn towards each other.
  CommandParameter(g, c) = centre;
  return FinishCommand(g, c, cmd::kTurnToB);
}

}  // namespace

uint32_t StageType27::FinishStage(Guest g, GuestAddr stage) {
  Stage& s = StageView(g, stage);
  GameState& gs = GameStateView(g);
  if (s.stepLatch.changed) {
    gs.scriptByte947 = 255;
    return 1;
  }
  if (StageWaveIndex(g, stage) < kExitRecordIndex) return 1;
  if (CountLiveSlots(g, GlobalRecordAddress(GlobalRecord::kGameState), 8, 31) != 0) return 1;
  if (g.ref<PlayWork>(GetPlayWork(g)).edgeRight < kExitEdge) return 1;
  // Reached only once the three waits above have passed; these two writes then repeat on each call
  // until the fighters are in place.
  gs.scriptByte945 = -1;
  gs.nextStageType = kNextWhileWaiting;
  for (uint32_t slot = 0; slot < 3; ++slot) {
    const GuestAddr f = SlotFighter(g, slot);
    // The depth must match exactly, and an empty slot does not hold the exit.
    if (f && g.ref<GameObject>(f).body.position[2] != kExitDepth) return 1;
  }
  // Replaces the 29 written above, so it must come after the last wait.
  gs.nextStageType = kNextOnExit;
  s.stepLatch.pending = int16_t(s.stepLatch.current + 1);
  return 0;
}

// Ordered by command number starting at 2, so the first entry is command 2 and the last command 4.
const std::array<SlotCommand, 3> StageType27::kCommands =
    std::to_array<SlotCommand>({TurnWhenIdle, StartPlace, Place});

GuestAddr StageType27Task1::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  // Comes first because it clears the slot command block, which also holds the scroll window set
  // below.
  ConstructEventTask<StageType27Task1>(g, task, stage, kStageType27Task1Class, 1, true);
  ScrollWindow& w = StageView(g, stage).slotCommandBlock.scroll;
  w.targetCentre = kWindowCentre;
  w.targetHalfWidth = 0;
  StageTask::SnapScrollWindow(g, task);
  return task;
}

uint32_t StageType27Task1::Step(Guest g, GuestAddr task) {
  EventScript<StageType27Task1> s(g, task);
  switch (s.state) {
    case 0:
      for (const OpeningSpawn& o : kOpeningSpawns) {
        SpawnStageFighter(g, kOpeningKind, o.slot, 0, o.z, kOpeningLevel, kOpeningController,
                          kOpeningValue);
      }
      // Follows the spawns, since a command needs a fighter in its slot.
      Give(g, s.stage, {10, 9, 8, 2, 1, 0}, cmd::kStart);
      s.Next();
      break;
    case 1:
      if (StageView(g, s.stage).stageFader.idle == 0) break;
      s.n = kFaderWait;
      s.Next();
      break;
    case 2:
      if (!s.AboveZero()) break;
      Give(g, s.stage, {2, 1, 0}, cmd::kPlace);
      s.n = kPlaceWait;
      s.Next();
      break;
    case 3:
      // While a fighter of slots 0 to 5 is busy, the test of s.n below is not reached.
      if (FindFirstBusyFighterSlot0To5(g) != 0) break;
      if (!s.AboveZero()) break;
      Give(g, s.stage, {10, 9, 8}, cmd::kPlace);
      s.n = kEndWait;
      TriggerSoundEffect(g, kArrivalSound, 0);
      s.Next();
      break;
    case 4:
      // Only slot 8 is waited for. Its command 4 passes through 2 before it reads as done, so the
      // turn is included.
      if (s.Result(StageType27Task1::kSlot8) != cmd::kDone) break;
      if (!s.AboveZero()) break;
      s.EndEvent();
      s.Next();
      break;
    default:
      break;  // 5: the script rests
  }
  return 1;
}

}  // namespace qf
