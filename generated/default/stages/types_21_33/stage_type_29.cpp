// Stage type 29's class: the wait for area 3 and event 1's script. A fighter the script reads a
// position from or waits on is used only while it is there: a wait on an absent one does not hold,
// a value read from it is passed over and the rest of the state runs.
#include "stages/types_21_33/stage_type_29.h"

#include "stages/shape/intermediate_frame.h"
#include "stages/shape/newcomer_entry.h"

#include <array>
#include <cstddef>
#include <initializer_list>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/sound/sound.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_factory.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::SubW;

namespace {

static_assert(StageType29::kPhases.size() == 11 && StageType29::kPhases.back().phase == 108);

// Unlike type 27's opening, each watched slot keeps its answer here, so watches and result words
// must grow together.
static_assert(StageType29Task1::kWatched.size() == std::size(StageType29Task1{}.results));

// Positions (16.16) and the play range.
constexpr int32_t kOpenRangeRight = Fixed16(28672);
constexpr int32_t kWindowLead = Fixed16(384);  // 384.0 right of the view's right edge
constexpr int32_t kSlowCentre = Fixed16(2);    // 2.0 per run
constexpr int32_t kEscortLead = Fixed16(224);
constexpr int32_t kPartyBack = Fixed16(512);
constexpr int32_t kPartyDepth = Fixed16(96);
constexpr int32_t kEntryHalfWidth = Fixed16(64);
constexpr int32_t kTargetHalfWidth = Fixed16(160);
constexpr int32_t kWindowStepOn = Fixed16(128);
constexpr int32_t kEndLeft = Fixed16(768);   // 768.0 left of the window's centre
constexpr int32_t kEndRight = Fixed16(512);  // 512.0 right of it

// The fighters.
constexpr uint32_t kGuideKind = 10, kNewcomerKind = 8, kEscortKind = 12, kPartyKind = 1;
// Slot 15's parameter serves as storage: state 6 saves the window centre in it, and states 7 and 8
// read it back.
constexpr uint32_t kGuideSlot = 7, kEscortSlot = 14, kSavedCentreSlot = 15;
constexpr uint8_t kGuideLevel = 40, kNewcomerLevel = 80, kNewcomerTeam = 24, kEscortLevel = 1,
                  kPartyLevel = 35;
constexpr uint16_t kNewcomerController = 24, kPartyController = 2;

// Counts, sounds, tracks, and the principal fighters' parameter of state 4.
constexpr int32_t kGroupParameter = 32;
constexpr int32_t kMusicFadeTicks = 112;
constexpr int32_t kHandOverWait = 128;
constexpr int32_t kEntrySound = 540;
constexpr int32_t kLastTrack = 2;

namespace cmd {
// kStand and kCompanionOn share the number 4; the script gives the first to the party's slots and
// the second to slot 14.
constexpr int32_t kTurn = 2, kEnter = 3, kStand = 4, kGather = 8, kCompanionBack = 29,
                  kGuideBack = 30, kCompanionOff = 31, kGuideFollow = 32, kNewcomerOn = 33,
                  kNewcomerEnd = 34, kCompanionOn = 4;
}  // namespace cmd

constexpr auto& Give = GiveSlotCommands;
constexpr auto& GiveParameter = GiveSlotParameters;

// The x of the fighter in `slot`, into `out` while it is there.
void ReadX(Guest g, uint32_t slot, be<int32_t>& out) {
  // With no fighter in the slot, `out` keeps its old value, so callers must be content with what
  // it already holds.
  if (const GuestAddr f = SlotFighter(g, slot)) out = g.ref<GameObject>(f).body.position[0];
}

// State 0's two newcomers from one record: the kind-10 guide into slot 7, then the kind-8 fighter
// of slot 8 with its team kept, both at x.
void SpawnGuideAndNewcomer(Guest g, int32_t x) {
  // SpawnFighter takes the record by guest address, so it is built in a guest stack frame that
  // lasts until this function returns.
  rex::GuestStackFrame frame(g, sizeof(SpawnRecord));
  const GuestAddr rec = frame.addr();
  ClearSpawnRecord(g, rec);
  SpawnRecord& r = g.ref<SpawnRecord>(rec);
  r.flags = 0;
  r.level = kGuideLevel;
  r.controller = 0;
  SpawnFighter(g, rec, kGuideKind, kGuideSlot, x, 0);
  // The record is reused, so each field that differs from the guide's is set again before the
  // second spawn. The team goes with the keep-team flag, which the guide's spawn left at 0.
  r.controller = kNewcomerController;
  r.flags = SpawnRecord::kFlagKeepTeam;
  r.level = kNewcomerLevel;
  r.team = kNewcomerTeam;
  SpawnFighter(g, rec, kNewcomerKind, kNewcomerSlot, x, 0);
}

}  // namespace

uint32_t StageType29::AwaitArea3Clear(Guest g, GuestAddr stage) {
  if (StageWaveIndex(g, stage) < kAreaNeeded) return 1;
  if (CountLiveSlots(g, GlobalRecordAddress(GlobalRecord::kGameState), 8, 31) != 0) return 1;
  Stage& s = StageView(g, stage);
  // Only requests the next phase; the current phase number is not touched here.
  s.stepLatch.pending = int16_t(s.stepLatch.current + 1);
  return 0;
}

// Runs one state per call and answers 1 throughout. A state either breaks early to be tried again
// on the next call, or does its work once and moves on with Next(), so no wait may follow work
// that must not repeat.
uint32_t StageType29Task1::Step(Guest g, GuestAddr task) {
  EventScript<StageType29Task1> s(g, task);
  SlotCommandBlock& block = StageView(g, s.stage).slotCommandBlock;
  const int32_t p0 = StageTask::GetPrincipalSlot0(g, task);
  switch (s.state) {
    case 0:
      if (FindFirstBusyFighterSlot0To5(g) != 0) break;
      s.view.scrollLeft = 0;
      s.view.scrollRight = kOpenRangeRight;
      // Set before the spawn below, which uses it as x. With the view's right edge at 1280.0, the
      // window heads for 1664.0 and both newcomers appear there.
      s.w.targetCentre = AddW(s.view.edgeRight, kWindowLead);
      s.w.centreSpeed = kSlowCentre;
      s.w.targetHalfWidth = 0;
      SpawnGuideAndNewcomer(g, s.w.targetCentre);
      Give(g, s.stage, {8, 7}, cmd::kEnter);
      s.Next();
      break;
    case 1:
      // An exact match is needed: the script goes on only when the window has arrived at its
      // target.
      if (s.w.targetCentre != s.w.currentCentre) break;
      Give(g, s.stage, {2, 1, p0, 0}, cmd::kStand);
      SpawnStageFighter(g, kEscortKind, int32_t(kEscortSlot), AddW(s.w.targetCentre, kEscortLead),
                        0, kEscortLevel, 0);
      Give(g, s.stage, {14}, cmd::kEnter);
      // Fills the principal slot only if its number is in range and nobody is there. With the
      // centre at 1664.0 the fighter enters at x 1152.0, while the escort above stands at 1888.0.
      if (p0 >= 0 && uint32_t(p0) < kStageFighterSlots && !SlotFighter(g, uint32_t(p0))) {
        SpawnStageFighter(g, kPartyKind, p0, SubW(s.w.targetCentre, kPartyBack), kPartyDepth,
                          kPartyLevel, kPartyController);
      }
      s.Push({40});
      s.Next();
      break;
    case 2:
      if (!s.WindowIdle() || FindFirstBusyFighterSlot0To5(g) != 0) break;
      // Slot 8's parameter takes the escort's x and is then copied to slot 7, so both fighters get
      // the same position. If the escort is absent, both get the value slot 8 already had.
      // Parameters are set before the commands that follow.
      ReadX(g, kEscortSlot, block.parameters[kNewcomerSlot]);
      SetSlotParameter(g, s.stage, int32_t(kGuideSlot), block.parameters[kNewcomerSlot]);
      Give(g, s.stage, {7}, cmd::kGuideFollow);
      Give(g, s.stage, {8}, cmd::kTurn);
      Give(g, s.stage, {14}, cmd::kCompanionOn);
      s.n = kMusicFadeTicks;
      s.Push({41});
      TriggerSoundEffect(g, kEntrySound, 0);
      s.Next();
      break;
    case 3:
      // Tested alone and first, so the window and slot 14 are not looked at until the fade is
      // over.
      if (!s.Faded()) break;
      if (!s.WindowIdle() || s.Result(kSlot14) != 1) break;
      s.Push({42});
      // Number 43 is added only when a player uses character 2; otherwise 42 is followed directly
      // by 44.
      if (FindPlayerUsingCharacter(g, 2) != 0) s.Push({43});
      s.Push({44, 45, 46});
      s.Next();
      break;
    case 4:
      if (!s.WindowIdle()) break;
      Give(g, s.stage, {8}, cmd::kNewcomerOn);
      GiveParameter(g, s.stage, {2, 1, p0, 0}, kGroupParameter);
      Give(g, s.stage, {2, 1, p0, 0}, cmd::kGather);
      // Slots 7 and 14 get a zero parameter before their commands, replacing what state 2 left in
      // slot 7.
      GiveParameter(g, s.stage, {7, 14}, 0);
      Give(g, s.stage, {14}, cmd::kCompanionBack);
      Give(g, s.stage, {7}, cmd::kGuideBack);
      ReadX(g, kNewcomerSlot, s.w.targetCentre);
      // The current half-width is set at once and the target after it, so the window widens from
      // 64.0 to 160.0 whatever its width was before.
      s.w.currentHalfWidth = kEntryHalfWidth;
      s.w.targetHalfWidth = kTargetHalfWidth;
      s.Next();
      break;
    case 5:
      if (s.Result(kSlot14) != 1) break;
      s.Push({47});
      s.Next();
      break;
    case 6:
      if (!s.WindowIdle()) break;
      // Saved before the next line moves it: a centre of 3000.0 is kept in slot 15 while the
      // window goes on to 3128.0.
      SetSlotParameter(g, s.stage, int32_t(kSavedCentreSlot), s.w.targetCentre);
      s.w.targetCentre = AddW(s.w.targetCentre, kWindowStepOn);
      // The guide is turned towards the right end of the play range here, and back to the saved
      // centre in state 7.
      SetSlotParameter(g, s.stage, int32_t(kGuideSlot), s.view.scrollRight);
      Give(g, s.stage, {7}, cmd::kTurn);
      s.Push({48, 49, 50});
      s.Next();
      break;
    case 7:
      // Both the scroll and the messages pushed in state 6 must be finished.
      if (s.w.targetCentre != s.w.currentCentre || !s.WindowIdle()) break;
      SetSlotParameter(g, s.stage, int32_t(kGuideSlot), block.parameters[kSavedCentreSlot]);
      Give(g, s.stage, {7}, cmd::kTurn);
      SetSlotParameter(g, s.stage, int32_t(kEscortSlot), 80);
      Give(g, s.stage, {14}, cmd::kCompanionOff);
      s.n = kHandOverWait;
      s.Next();
      break;
    case 8:
      // Waits for a negative answer from slot 14, not for the 1 that states 3 and 5 wait for.
      if (s.Result(kSlot14) >= 0) break;
      Give(g, s.stage, {8}, cmd::kNewcomerEnd);
      // Undoes the 128.0 step of state 6.
      s.w.targetCentre = block.parameters[kSavedCentreSlot];
      s.Next();
      break;
    case 9: {
      if (s.Result(kSlot8) != 1) break;
      const GuestAddr newcomer = SlotFighter(g, kNewcomerSlot);
      // Needs the fighter itself: while slot 8 is empty the script stays in this state.
      if (!newcomer || !FighterIdle(g, newcomer)) break;
      RequestMusicTrack(g, kLastTrack, 0);
      // Replaces the wide range of state 0 by one of 1280.0 around the window's target: a centre
      // of 3000.0 gives 2232.0 to 3512.0.
      s.view.scrollLeft = SubW(s.w.targetCentre, kEndLeft);
      s.view.scrollRight = AddW(s.w.targetCentre, kEndRight);
      // The hand-over is posted only after the new range is in place, as the script's last act
      // before it rests in state 10.
      GameStateView(g).stageEvent = StageType29::kHandOverEvent;
      s.Next();
      break;
    }
    default:
      break;  // 10: the script rests
  }
  return 1;
}

}  // namespace qf
