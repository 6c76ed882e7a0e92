// Scene 9's match phases: fade in, the opening effect, the wait until every fighter is ready,
// the judging and the fade out, with the results phase's score ordering.
#include "core/drawing/fader.h"
#include "core/handles/handle.h"
#include "core/input/player_slots.h"
#include "core/records/game_state.h"
#include "core/records/profile_records.h"
#include "core/records/save_blocks.h"
#include "core/session/session_service.h"
#include "platform/guest_addresses.h"
#include "scenes/arena/arena_scenes.h"
#include "scenes/hud/hud.h"
#include "world/actions/command_dispatch.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/effects_c/player_displays.h"
#include "world/fighters/fighter.h"

namespace qf {

namespace {

// Runs a match from fade in to fade out as a chain of phase methods on one Scene9 record. Each
// method does its one-time work on the frame where the phase's changed flag is set, returns 1
// while it still waits, and returns 0 once it has written the pending phase. The fades and waits
// simply ask for the next number, while judging picks the no-winner or the results phase. From the
// intro to the judging, a Hud result jumps straight to the fade out. Exit code, best value and
// team list stay in the scene record for later phases.
constexpr uint32_t kScreenFader = 1;
constexpr int32_t kShortFade = 8, kLongFade = 50;
constexpr int16_t kNoWinnerPhase = 9, kResultsPhase = 10, kVictoryPhase = 11, kFadeOutPhase = 12;
constexpr uint32_t kOpeningAction = 3;
constexpr uint32_t kReadyAction = 16;
constexpr uint8_t kOpeningCommand = 2;
constexpr int32_t kLowestScore = -9999999;

// Only pending is written, and current stays as it is. Called in phase 12, this leaves pending at
// 13.
void RequestNext(Guest g, GuestAddr scene) {
  StateLatch& p = g.ref<Scene9>(scene).base.phase;
  p.pending = int16_t(p.current + 1);
}

// The Hud's result word 3 (2) ends the match with exit code 2 (3) through the fade out.
bool EndedByHud(Guest g, GuestAddr scene) {
  Scene9& s = g.ref<Scene9>(scene);
  const uint32_t result = s.base.hud.result;
  if (result != 2 && result != 3) return false;
  // The codes cross over: result 3 gives exit code 2 and result 2 gives 3. Both fall in the range
  // 1 to 3 that the fade out tests for its short fade.
  s.base.base.exitCode = result == 3 ? 2 : 3;
  s.base.phase.pending = kFadeOutPhase;
  return true;
}

// The judge's value of a fighter: gauge A, or its score under the score source.
int32_t JudgedValue(Guest g, GuestAddr fighter, bool score) {
  const ActorRecord& a = g.ref<Fighter>(fighter).object.actor;
  return score ? int32_t(a.score) : int32_t(a.gaugeA);
}

bool ScoreSource(Guest g) {
  return GetByteIfGameModeOne(g, GameStateProfile()) != 0;
}

}  // namespace

// Both ends matter: a negative entry marks an unused slot, and a number at or above kFighterKinds
// is no fighter kind either. The slot itself is not checked, so callers keep it below
// kParticipantSlots.
bool IsArenaParticipant(Guest g, uint32_t slot) {
  const int32_t kind = GameStateView(g).slotEntries[slot];
  return kind >= 0 && kind < int32_t(kFighterKinds);
}

uint32_t Scene9::RunFadeInPhase(Guest g, GuestAddr scene) {
  if (g.ref<Scene9>(scene).base.phase.changed) ScreenFadeToClear(g, kShortFade, kScreenFader);
  if (!ScreenFaderIsIdle(g, kScreenFader)) return 1;
  RequestNext(g, scene);
  return 0;
}

uint32_t Scene9::RunIntroPhase(Guest g, GuestAddr scene) {
  const GuestAddr effect = scene + uint32_t(offsetof(Scene9, phaseEffect));
  if (g.ref<Scene9>(scene).base.phase.changed) {
    // The effect goes into the scene's handle because later frames have only that handle to tell
    // whether it still runs.
    HandleRelease(g, effect, CreateEffectC28(g));
    Hud::Show(g, scene + uint32_t(offsetof(GamePlayScene, hud)));
    for (uint32_t k = 0; k < kParticipantSlots; ++k) {
      const GuestAddr f = SlotFighter(g, k);
      if (!f) continue;
      BeginAction(g, f);
      rex::CallVirtual(g, f, Fighter::kSlotRequestAction, kOpeningAction);
      g.ref<Fighter>(f).object.actor.command = kOpeningCommand;
      CreateEffectC53(g, f);
    }
  }
  // Tested before the effect, so a Hud result ends the match even in mid-opening. The return also
  // keeps RequestNext from overwriting the pending fade out.
  if (EndedByHud(g, scene)) return 0;
  if (HandleGet(g, effect)) return 1;
  RequestNext(g, scene);
  return 0;
}

uint32_t Scene9::RunReadyWaitPhase(Guest g, GuestAddr scene) {
  if (EndedByHud(g, scene)) return 0;
  for (uint32_t k = 0; k < kParticipantSlots; ++k) {
    const GuestAddr f = SlotFighter(g, k);
    // One fighter outside action 16 holds the whole phase. Empty slots do not count, so with no
    // fighter at all the phase passes at once.
    if (f && rex::CallVirtual<uint32_t>(g, f, Fighter::kSlotActionNumber) != kReadyAction) return 1;
  }
  RequestNext(g, scene);
  return 0;
}

uint32_t Scene9::RunJudgePhase(Guest g, GuestAddr scene) {
  // Clearing the stage event also lets OptionDrivenController::Think write input again, since it
  // returns early while the event is non-zero.
  if (g.ref<Scene9>(scene).base.phase.changed) GameStateView(g).stageEvent = 0;
  if (EndedByHud(g, scene)) return 0;
  const int32_t rule = g.ref<Scene9>(scene).aliveSides;
  if (rule == 0) {
    g.ref<Scene9>(scene).base.base.exitCode = 1;
    g.ref<Scene9>(scene).base.phase.pending = kNoWinnerPhase;
    return 0;
  }
  const bool score = ScoreSource(g);
  // Scores may be negative, so their search starts far below zero. Gauge values start at 0, and
  // one below that can neither lead nor lower the best.
  int32_t best = score ? kLowestScore : 0;
  if (rule == 1) {
    // The group rule: the best value among the fighters of the listed teams.
    for (uint32_t k = 0; k < kParticipantSlots; ++k) {
      const GuestAddr f = IsArenaParticipant(g, k) ? SlotFighter(g, k) : 0;
      // This branch only reads the team list and adds nothing to it, so the list must already hold
      // the surviving teams.
      if (!f || !IsTeamListed(g, scene, g.ref<Fighter>(f).object.actor.teamB)) continue;
      const int32_t v = JudgedValue(g, f, score);
      if (v > best) best = v;
    }
    Scene9& s = g.ref<Scene9>(scene);
    s.bestKey = best;
    s.base.base.exitCode = 1;
    s.base.phase.pending = kResultsPhase;
    return 0;
  }
  // The best-score rule, once the match clock has run out.
  if (g.ref<Scene9>(scene).matchClock.count > 0) return 1;
  const GuestAddr teams = scene + uint32_t(offsetof(Scene9, teamList));
  uint32_t leaders = 0;
  for (uint32_t k = 0; k < kParticipantSlots; ++k) {
    const GuestAddr f = IsArenaParticipant(g, k) ? SlotFighter(g, k) : 0;
    if (!f) continue;
    // Skipped before the comparison, so the gauge of a fighter who is down cannot raise the best
    // value either.
    if (!score && g.ref<Fighter>(f).down) continue;  // a fighter down is no leader by gauge
    const int32_t v = JudgedValue(g, f, score);
    if (v < best) continue;
    if (v > best) {
      best = v;
      leaders = 0;
      stl::Vector& list = g.ref<SpacedVector>(teams).vector;
      // A higher value makes the teams gathered so far obsolete. Moving last back to first empties
      // the list but keeps its storage. With scores 300, 500, 500, 200, the first 500 drops the
      // team of 300, the second joins it, and leaders ends at 2.
      list.last = uint32_t(list.first);
    }
    ++leaders;
    const uint32_t team = g.ref<Fighter>(f).object.actor.teamB;
    // Leaders counts fighters while the list holds teams, so two leaders of one team add a single
    // entry.
    if (!IsTeamListed(g, scene, team)) stl::VectorAppendWord(g, teams, team);
  }
  Scene9& s = g.ref<Scene9>(scene);
  s.bestKey = best;
  s.base.base.exitCode = 1;
  // When every live fighter shares the best value, nobody has won. Four scores of 500 give 4 == 4
  // and phase 9; 300, 500, 500, 200 give 2 against 4 and phase 10.
  s.base.phase.pending =
      leaders == CountLiveParticipants(g, scene) ? kNoWinnerPhase : kResultsPhase;
  return 0;
}

// A fighter who is down still counts here, unlike among the gauge leaders, so two tied fighters
// beside two downed ones still reach the results phase.
uint32_t Scene9::CountLiveParticipants(Guest g, GuestAddr) {
  uint32_t n = 0;
  for (uint32_t k = 0; k < kParticipantSlots; ++k) {
    if (IsArenaParticipant(g, k) && SlotFighter(g, k)) ++n;
  }
  return n;
}

// Walks the 4-byte words from first up to but not including last, so an empty list yields 0.
uint32_t Scene9::IsTeamListed(Guest g, GuestAddr scene, uint32_t team) {
  const stl::Vector list = g.ref<Scene9>(scene).teamList.vector;
  for (GuestAddr e = list.first; e < list.last; e += 4) {
    if (g.u32(e) == team) return 1;
  }
  return 0;
}

uint32_t Scene9::RunFadeOutPhase(Guest g, GuestAddr scene) {
  if (g.ref<Scene9>(scene).base.phase.changed) {
    Hud::Hide(g, scene + uint32_t(offsetof(GamePlayScene, hud)), 0);
    const int32_t code = int32_t(uint32_t(g.ref<Scene9>(scene).base.base.exitCode));
    int32_t frames = (code >= 1 && code <= 3) || code == 5 ? kShortFade : kLongFade;
    // Must follow the choice by exit code, because coming from the victory phase overrides it:
    // code 1 alone gives 8 frames, but 50 after phase 11.
    if (g.ref<Scene9>(scene).base.phase.previous == kVictoryPhase) frames = kLongFade;
    const float c = g.f32(addr::kCoordLow);
    ScreenFadeToColour(g, frames, kScreenFader, c, c, c, g.f32(addr::kCoordHigh));
    GameStateView(g).randomSelect = 1;
    if (SessionServiceIsState6(g)) ResetSessionMembership(g);
  }
  if (!ScreenFaderIsIdle(g, kScreenFader)) return 1;
  RequestNext(g, scene);
  return 0;
}

// Compares the upper halves of the second words as signed numbers, so 0xFFFFFFFF there counts as
// -1 and sorts below 0. Equal scores return 0 in both directions, which a sort needs from a strict
// ordering.
uint32_t ResultEntryScoreGreater(Guest, uint64_t, uint64_t a1, uint64_t, uint64_t b1) {
  return int32_t(uint32_t(a1 >> 32)) > int32_t(uint32_t(b1 >> 32)) ? 1 : 0;
}

}  // namespace qf
