// Stage type 18's class: event 1's spawner and the event tasks' scripts. A fighter a script reads
// or writes that is not there is passed over: a wait on it does not hold, writes through it are
// skipped, and the rest of the step runs.
#include "stages/types_14_20/stage_type_18.h"

#include <array>
#include <initializer_list>

#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "core/sound/sound.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "stages/shape/event_cast.h"
#include "stages/shape/intermediate_frame.h"
#include "world/attached_displays/attached_display.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::MulS;
using rex::ppc::SubS;
using rex::ppc::SubW;

namespace {

static_assert(StageType18::kPhases.size() == 10 &&
              StageType18::kPhases.back().phase == IntermediateStage::kClosingIdleState);

static_assert(StageType18Task1::kWatched.size() == std::size(StageType18Task1{}.results));
static_assert(StageType18Task2::kWatched.size() == std::size(StageType18Task2{}.results));
static_assert(StageType18::kNewcomerSlot == kNewcomerSlot);

constexpr uint32_t kOpeningCue = 492;
// Event 1's view and play range.

constexpr int32_t k96 = Fixed16(96), k256 = Fixed16(256), k384 = Fixed16(384);
constexpr int32_t kEntryHalfWidth = Fixed16(64);
constexpr int32_t kTargetHalfWidth = Fixed16(160);

// The opponent, and the party's first fighter when event 2 finds its slot empty.
constexpr uint32_t kOpponentKind = 10, kPartyKind = 1;
constexpr uint8_t kOpponentLevel = 40, kPartyLevel = 35;
constexpr uint16_t kOpponentController = 14, kPartyController = 2;

constexpr int32_t kMusicFadeTicks = 112;
constexpr int32_t kRampFrames = 256;  // the newcomer's countdown (also its B word)
constexpr int32_t kRampBelow = 128;   // its alpha ramps while the countdown is below this
constexpr int32_t kHandOverWait = 128;

namespace cmd {
constexpr int32_t kPlace = 3, kStand = 4, kGather = 8, kArrive = 10, kNewcomerEnter = 3,
                  kNewcomerWait = 5, kNewcomerOn = 6;
}  // namespace cmd

GameObject& O(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f);
}
void Give(Guest g, GuestAddr stage, std::initializer_list<int32_t> slots, int32_t command) {
  for (int32_t slot : slots) SetSlotCommand(g, stage, slot, command);
}
GuestAddr Opponent(Guest g) {
  return SlotFighter(g, StageType18::kOpponentSlot);
}
bool IdleFighters(Guest g) {
  return FindFirstBusyFighterSlot0To5(g) == 0;
}

constexpr IntermediateEventRow kEvent1{1, sizeof(StageType18Task1), StageType18Task1::Construct};
static_assert(StageType18::kHandOverEvent == kHandOverEvent);

}  // namespace

uint32_t StageType18::SpawnEventTask1(Guest g, GuestAddr stage) {
  const bool entered = StageView(g, stage).stepLatch.changed != 0;
  const uint32_t result = SpawnThenAwaitWornDown(g, stage, kEvent1, kOpponentSlot, kWornDownPart);
  // The cue goes with the task: without memory the phase is entered again next tick.
  if (entered && StageView(g, stage).eventTask) {
    GamePlayScene::PlayCueOnActiveTrack(g, stage, kOpeningCue);
  }
  return result;
}

// --- Event 1: the opponent's entrance ------------------------------------------------------------

uint32_t StageType18Task1::Step(Guest g, GuestAddr task) {
  EventScript<StageType18Task1> s(g, task);
  constexpr int32_t kOpponent = int32_t(StageType18::kOpponentSlot);
  switch (s.state) {
    case 0:
      Give(g, s.stage, {2, 1, 0}, cmd::kPlace);
      s.n = 48;
      s.Next();
      break;
    case 1: {
      if (StageView(g, s.stage).stageFader.idle == 0) break;
      if (!s.AboveZero()) break;
      const GuestAddr f =
          SpawnStageFighter(g, kOpponentKind, kOpponent, AddW(s.w.targetCentre, k384), 0,
                            kOpponentLevel, kOpponentController);
      if (f) {
        rex::CallVirtual<void>(g, f, Fighter::kSlotStartAction, 1);
        O(g, f).body.facing = 1;
        SetGaugeFloor(g, f, StageType18::kWornDownPart);
      }
      s.Push({40});
      s.Next();
      break;
    }
    case 2:
      if (!s.WindowIdle()) break;
      if (const GuestAddr f = Opponent(g)) s.w.targetCentre = SubW(O(g, f).body.position[0], k96);
      Give(g, s.stage, {2, 1, 0}, cmd::kStand);
      s.Next();
      break;
    case 3:
      if (s.w.currentCentre != s.w.targetCentre || !IdleFighters(g)) break;
      s.Push({41});
      SetSlotCommand(g, s.stage, kOpponent, cmd::kArrive);
      s.Next();
      break;
    case 4:
      if (!s.WindowIdle()) break;
      s.EndEvent();
      RejoinView(g, Opponent(g));
      s.Next();
      break;
    default:
      break;  // 5: the script rests
  }
  return 1;
}

// --- Event 2: the newcomer ----------------------------------------------------------------------

uint32_t StageType18Task2::Step(Guest g, GuestAddr task) {
  EventScript<StageType18Task2> s(g, task);
  SlotCommandBlock& block = StageView(g, s.stage).slotCommandBlock;
  const int32_t p0 = StageTask::GetPrincipalSlot0(g, task);
  constexpr int32_t kOpponent = int32_t(StageType18::kOpponentSlot);
  constexpr int32_t kNewcomer = int32_t(StageType18::kNewcomerSlot);
  switch (s.state) {
    case 0: {
      if (!s.Faded() || !IdleFighters(g)) break;
      RequestMusicTrack(g, 4, 0);
      const GuestAddr f = Opponent(g);
      if (!f || CurrentAction(g, f) != stage_fighter::kIdleAction) break;
      s.view.scrollLeft = SubW(s.view.edgeLeft, k384);
      s.view.scrollRight = AddW(s.view.edgeRight, k384);
      Give(g, s.stage, {kOpponent, 2, 1, p0, 0}, cmd::kStand);
      s.w.targetHalfWidth = 0;
      s.Next();
      break;
    }
    case 1:
      if (!IdleFighters(g) || s.Result(kSlot7) != 1) break;
      s.Push({FindPlayerUsingCharacter(g, 2) == 0 ? 42u : 43u});
      s.Next();
      break;
    case 2:
      if (!s.WindowIdle()) break;
      // A principal slot word that names no fighter slot is no slot to fill.
      if (p0 >= 0 && uint32_t(p0) < kStageFighterSlots && !SlotFighter(g, uint32_t(p0))) {
        SpawnStageFighter(g, kPartyKind, p0, SubW(s.w.targetCentre, k384), k96, kPartyLevel,
                          kPartyController);
        TriggerSoundEffect(g, 1005, 0);
      }
      s.n = 32;
      s.Next();
      break;
    case 3:
      if (s.Result(kFirstPrincipal) != 1) break;
      if (!s.AboveZero()) break;
      s.Push({44, 45, 46});
      s.Next();
      break;
    case 4:
      if (!s.WindowIdle()) break;
      SpawnNewcomer(g, AddW(s.view.edgeRight, k256));
      SetSlotCommand(g, s.stage, kNewcomer, cmd::kNewcomerEnter);
      Give(g, s.stage, {kOpponent, 2, 1, p0, 0}, cmd::kGather);
      s.n = kRampFrames;
      SetSlotParameter(g, s.stage, kNewcomer, kRampFrames);
      s.w.currentHalfWidth = kEntryHalfWidth;
      block.commandCounter = kMusicFadeTicks;
      s.w.targetHalfWidth = kTargetHalfWidth;
      s.Next();
      break;
    case 5: {
      // The music fades on its own count beside the newcomer's.
      if (block.commandCounter > 0) {
        block.commandCounter = block.commandCounter - 1;
        SetMusicLevel(g,
                      MulS(float(int32_t(block.commandCounter)), g.f32(kStageMusicLevelPerPass)));
      }
      const int32_t n = s.n;
      if (n < kRampBelow) {
        // 1.0 - n x step, the product rounded before the difference.
        SetNewcomerFade(g, SlotFighter(g, kNewcomerSlot),
                        SubS(g.f32(addr::kCoordHigh), MulS(float(n), g.f32(addr::kFloat82014150))));
      }
      SetSlotCommand(g, s.stage, kNewcomer, cmd::kNewcomerWait);
      if (!s.AboveZero()) break;
      RequestMusicTrack(g, 2, 0);
      SetSlotCommand(g, s.stage, kNewcomer, cmd::kNewcomerOn);
      s.n = kHandOverWait;
      s.Next();
      break;
    }
    case 6:
      if (!s.AboveZero()) break;
      SetNewcomerFade(g, SlotFighter(g, kNewcomerSlot), g.f32(addr::kCoordHigh));
      GameStateView(g).stageEvent = StageType18::kHandOverEvent;
      s.Next();
      break;
    default:
      break;  // 7: the script rests
  }
  return 1;
}

}  // namespace qf
