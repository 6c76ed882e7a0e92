// Stage type 63's event scripts (StageType63Task1..3::Step). Each step commits the step latch,
// acts on the current step and answers 1; a step that is done requests the next one. A fighter a
// step reads or writes that is not there is passed over; a wait on it does not hold.
#include <cstdint>
#include <initializer_list>

#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/global_startup.h"
#include "core/sound/sound.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "stages/shape/event_cast.h"
#include "stages/shape/opponent_stage.h"
#include "stages/types_51_65/stage_type_63.h"
#include "world/attached_displays/attached_display.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

using opponent::Give;
using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

constexpr uint32_t kOpponent = StageType63::kOpponentSlot;
constexpr GuestAddr kFull = 0x82340F94;  // the full colour factor (an image float)
constexpr uint8_t kOpponentLevel = 80;
constexpr uint16_t kOpponentController = 41;
constexpr int32_t kSpawnBeyond = Fixed16(256);  // right of the view
constexpr int32_t kBurstSound = 576;
constexpr int8_t kStageResult = -1;  // 255

namespace cmd {
// These numbers select entries of StageType63::kCommands, which begins at command 2, so command n
// runs entry n - 2: kColours = 10 is entry 8, ColourSequence. A reordered table needs these
// changed with it.
constexpr int32_t kAction3 = 3, kAction4 = 4, kPlace = 5, kBurst = 6, kStance = 7, kMark = 8,
                  kLine = 9, kColours = 10, kLeave = 11;
}  // namespace cmd

float Image(Guest g, GuestAddr at) {
  return g.ref<be<float>>(at);
}

// The fade value at wait counter n: the full factor - n x the fade step, one rounding.
float FadeValue(Guest g, int32_t n) {
  // FmsubS forms n x step - full and the minus turns it round, so n = 0 gives the full factor
  // exactly. A separate multiply and subtract would round twice and could differ in the last bit.
  return -rex::ppc::FmsubS(float(n), Image(g, addr::kFloat82014150), Image(g, kFull));
}

// The opponent of slot 7, or 0 (logged once per script step that waits on it).
GuestAddr Opponent(Guest g, const char* where) {
  // The callers treat 0 like a busy fighter: the step answers 1 without moving on and asks again
  // on the next call.
  const GuestAddr f = SlotFighter(g, kOpponent);
  if (!f) {
    static rex::OnceKeys<const char*> reported;
    if (reported.First(where)) {
      rex::StageLog().warn("stage type 63: {} waits on slot 7's fighter, which is not there",
                           where);
    }
  }
  return f;
}

// The opponent's spawn with its gauge-A floor at one eighth of its gauge; a spawn that answered 0
// gets nothing written.
void SpawnOpponent(Guest g, const PlayWork& view) {
  const GuestAddr f =
      SpawnStageFighter(g, StageType63::kOpponentKind, int32_t(kOpponent),
                        AddW(view.edgeRight, kSpawnBeyond), 0, kOpponentLevel, kOpponentController);
  if (!f) return;
  SetGaugeFloor(g, f, StageType63::kWornDownPart);
  // The opponent starts at the low factor; step 4 of event 1 leaves it there until the counter is
  // below 128 and then ramps it.
  g.ref<Fighter>(f).vector1776.a = Image(g, addr::kCoordLow);
}

}  // namespace

// Event 1 places the party and ramps its colour under effect bursts, then spawns the opponent and
// does the same for it, and ends after the party's lines. One call runs one step; after step 6 the
// default case idles.
uint32_t StageType63Task1::Step(Guest g, GuestAddr task) {
  EventScript<StageType63Task1> s(g, task);
  const GuestAddr stage = s.stage;
  auto params = [&](std::initializer_list<int32_t> slots, int32_t v) {
    for (int32_t slot : slots) SetSlotParameter(g, stage, slot, v);
  };
  switch (s.state) {
    case 0:
      if (!opponent::FaderDone(g, stage)) return 1;
      if (!s.AboveZero()) return 1;
      Give(g, stage, {2, 1, 0}, cmd::kPlace);
      s.n = 16;
      s.Next();
      return 1;
    case 1:
      if (!s.AboveZero()) return 1;
      Give(g, stage, {2, 1, 0}, cmd::kBurst);
      // The script's wait and the B of the three bursts both start at 320, so a change to one
      // belongs with the other.
      s.n = 320;
      params({2, 1, 0}, 320);
      TriggerSoundEffect(g, kBurstSound, 0);
      s.Next();
      return 1;
    case 2:
      // Down to a count of 128 the colour is left alone. Below that the factor follows n towards
      // full: full - 127 steps at n = 127, full - 126 steps at n = 126.
      if (s.n < 128) SetStageType63PartyColour(g, FadeValue(g, s.n));
      s.w.targetHalfWidth = SubW(s.w.targetHalfWidth, Fixed16(1));
      if (!s.AboveZero()) return 1;
      // The width loses 1.0 on each pass with no lower bound, so the end value is fixed here
      // whatever width it started from.
      s.w.targetHalfWidth = 0;
      Give(g, stage, {2, 1, 0}, cmd::kStance);
      s.n = 64;
      SetStageType63PartyColour(g, Image(g, kFull));
      s.Next();
      return 1;
    case 3:
      if (!s.AboveZero()) return 1;
      Give(g, stage, {2, 1}, cmd::kAction3);
      SpawnOpponent(g, s.view);
      // Slot 7's row in kPlaces has next = 6, so command 5 goes on to the burst by itself and B is
      // set here along with it. The party's rows have next = 1, which is why step 1 gives them
      // command 6 explicitly.
      SetSlotCommand(g, stage, int32_t(kOpponent), cmd::kPlace);
      s.n = 320;
      SetSlotParameter(g, stage, int32_t(kOpponent), 320);
      TriggerSoundEffect(g, kBurstSound, 0);
      s.Next();
      return 1;
    case 4:
      if (s.n < 128) opponent::SetColourFactor(g, kOpponent, FadeValue(g, s.n));
      if (!s.AboveZero()) return 1;
      SetSlotCommand(g, stage, int32_t(kOpponent), cmd::kStance);
      Give(g, stage, {2, 1}, cmd::kLine);
      opponent::SetColourFactor(g, kOpponent, Image(g, kFull));
      s.Next();
      return 1;
    case 5:
      if (!s.WindowIdle()) return 1;
      SetSlotCommand(g, stage, int32_t(kOpponent), cmd::kAction3);
      s.n = 32;
      s.Next();
      return 1;
    case 6: {
      const GuestAddr f = Opponent(g, "event 1's hand-over");
      if (!f || !FighterIdle(g, f)) return 1;
      // Reached only with the opponent idle, so the event cannot end in the middle of its action.
      if (!s.AboveZero()) return 1;
      s.EndEvent();
      RejoinView(g, f);
      s.Next();
      return 1;
    }
    default:
      return 1;
  }
}

// Event 2 walks the party and the opponent to their marks, shows message 10, and then lets the
// opponent's command 10 switch the scene colours between two music tracks. Its waits read slot 7's
// command result as well as the counter.
uint32_t StageType63Task2::Step(Guest g, GuestAddr task) {
  EventScript<StageType63Task2> s(g, task);
  const GuestAddr stage = s.stage;
  switch (s.state) {
    case 0: {
      if (!opponent::FadeMusicToZero(g, s.n, addr::kFloat82014150)) return 1;
      if (FindFirstBusyFighterSlot0To5(g) != 0) return 1;
      RequestMusicTrack(g, 22, 0);
      const GuestAddr f = Opponent(g, "event 2's first step");
      if (!f || !FighterIdle(g, f)) return 1;
      Give(g, stage, {7, 2, 1, 0}, cmd::kMark);
      s.w.targetHalfWidth = 0;
      s.n = 32;
      s.Next();
      return 1;
    }
    case 1:
      if (FindFirstBusyFighterSlot0To5(g) != 0) return 1;
      if (s.Result(kSlot7) != 1) return 1;
      if (!s.AboveZero()) return 1;
      SetSlotCommand(g, stage, int32_t(kOpponent), cmd::kAction4);
      s.Push({10});
      // The switch has no case 2: Next() would land in the default case and the script would rest
      // there, so step 3 is requested by number.
      s.Goto(3);
      return 1;
    case 3:
      if (!s.WindowIdle()) return 1;
      if (s.Result(kSlot7) != 1) return 1;
      // ColourSequence uses B as its started flag, so it has to be 0 here. A leftover value would
      // skip sequence 500 and leave the command waiting for the command byte to read 1.
      SetSlotParameter(g, stage, int32_t(kOpponent), 0);
      SetSlotCommand(g, stage, int32_t(kOpponent), cmd::kColours);
      s.n = 112;
      s.Next();
      return 1;
    case 4:
      if (!opponent::FadeMusicToZero(g, s.n)) return 1;
      // Command 10 finishes with 1 only after it has switched the colours and set the new fade
      // script, so the fader is asked after that change.
      if (s.Result(kSlot7) != 1) return 1;
      if (!opponent::FaderDone(g, stage)) return 1;
      RequestMusicTrack(g, 11, 0);
      SetSlotCommand(g, stage, int32_t(kOpponent), cmd::kAction3);
      s.n = 48;
      s.Next();
      return 1;
    case 5: {
      const GuestAddr f = Opponent(g, "event 2's last step");
      if (!f || !FighterIdle(g, f)) return 1;
      if (!s.AboveZero()) return 1;
      CreateAttachedDisplayKind0(g, f);
      GameStateView(g).stageEvent = 0;
      s.n = kBlendFrames;
      StageTask::ReleaseScrollParticipants(g, task);
      s.Next();
      return 1;
    }
    default:
      return 1;
  }
}

uint32_t StageType63Task3::Step(Guest g, GuestAddr task) {
  EventScript<StageType63Task3> s(g, task);
  const GuestAddr stage = s.stage;
  constexpr int32_t kCueAt = 56, kCue = 1056;
  switch (s.state) {
    case 0:
      // The level is n times the fade step, so it reaches 0 together with n, and that same call
      // goes on to the busy test. The cue plays once, as n goes from 57 to 56; a count that starts
      // at 56 or less passes it by.
      if (s.n > 0) {
        s.n = SubW(s.n, 1);
        SetMusicLevel(g, rex::ppc::MulS(float(int32_t(s.n)), Image(g, addr::kFloat82014150)));
        if (s.n == kCueAt) GamePlayScene::PlayCueOnActiveTrack(g, stage, kCue);
        if (s.n > 0) return 1;
      }
      if (FindFirstBusyFighterSlot0To5(g) != 0) return 1;
      s.view.scrollLeft = 0;
      s.view.scrollRight = Fixed16(28672);
      Give(g, stage, {2, 1, 0}, cmd::kMark);
      s.w.targetHalfWidth = 0;
      s.n = 8;
      s.Next();
      return 1;
    case 1:
      if (FindFirstBusyFighterSlot0To5(g) != 0) return 1;
      if (!s.AboveZero()) return 1;
      Give(g, stage, {2, 1}, cmd::kAction4);
      s.n = 96;
      s.Next();
      return 1;
    case 2:
      if (!s.AboveZero()) return 1;
      s.Push({8});
      s.n = 64;
      s.Next();
      return 1;
    case 3:
      if (!s.WindowIdle()) return 1;
      if (!s.AboveZero()) return 1;
      s.Push({9});
      s.Next();
      return 1;
    case 4:
      if (!s.WindowIdle()) return 1;
      Give(g, stage, {2, 1, 0}, cmd::kLeave);
      s.w.targetCentre = AddW(s.w.targetCentre, Fixed16(256));
      // 256.0 at a speed of 2.0 makes 128 moves, against a wait counter of 192.
      s.w.centreSpeed = Fixed16(2);
      s.n = 192;
      s.Next();
      return 1;
    case 5:
      if (!s.AboveZero()) return 1;
      MarkKindInBitSet(g, GetProgressData(g), StageType63::kOpponentKind);
      MarkKindInBitSet(g, GetProgressData(g), 47);
      GameStateView(g).scriptByte945 = kStageResult;
      StageView(g, stage).exitFadeCue = 1;
      // Leaving the step in the same pass keeps the marks, the result and the exit cue to a single
      // write.
      s.Next();
      return 1;
    default:
      return 1;
  }
}

}  // namespace qf
