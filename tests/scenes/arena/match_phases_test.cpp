// Scene 9's match phases: the Hud's early end, the opening, the ready wait, the three judging
// rules, the fade out's length by exit code and the results phase's score ordering.
#include <gtest/gtest.h>

#include "core/drawing/fader.h"
#include "core/drawing/graphics_area.h"
#include "core/records/game_state.h"
#include "platform/crt/std_vector.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/scenes/support/arena_fixture.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/effects_c/player_displays.h"

namespace qf::test {
namespace {

// Names the two Fighter virtual slots whose calls the tests answer or record, and creates the
// screen faders that the fade phases drive. The tests run a phase function directly and read its
// result: 1 to stay, 0 once it has moved on to the phase in Pending().
class MatchPhasesTest : public ArenaTest {
 protected:
  MatchPhasesTest() : ArenaTest({Fighter::kSlotActionNumber, Fighter::kSlotRequestAction}) {
    ScreenFadersCreate(g());
    Build();
  }
  // The table holds 4-byte guest addresses, so + 4 is entry 1. It is looked up again at each call.
  Fader& ScreenFader1() { return g().ref<Fader>(g().u32(gfx::kScreenFaderTable + 4)); }
  // Copies the scene's team list out of guest memory, one 4-byte word per team. An empty list has
  // first equal to last and gives an empty result.
  std::vector<uint32_t> Teams() {
    std::vector<uint32_t> out;
    const stl::Vector v = S9().teamList.vector;
    for (GuestAddr e = v.first; e < v.last; e += 4) out.push_back(g().u32(e));
    return out;
  }
  // Chooses what the judging compares: scores when on, gauges when off. Both values are set
  // because the option counts only in game mode one.
  void ScoreSource(bool on) {
    Mode(on ? 1 : 0);
    State().profile.option0 = on ? 1 : 0;  // read through GetByteIfGameModeOne
  }
};

TEST_F(MatchPhasesTest, TheHudEndsTheMatchInTheSameFrameFromPhases6To8) {
  Participant(0);
  AnswerConst(Fighter::kSlotActionNumber, 5);  // not ready
  using Phase = uint32_t (*)(Guest, GuestAddr);
  const std::pair<int16_t, Phase> phases[] = {
      {6, &Scene9::RunIntroPhase}, {7, &Scene9::RunReadyWaitPhase}, {8, &Scene9::RunJudgePhase}};
  // Every phase is first put in a state where it would go on waiting, so that only the Hud's
  // result can end it: the live effect holds phase 6, action 5 holds phase 7, and a clock of 10
  // under rule 2 holds phase 8.
  for (const auto& [phase, run] : phases) {
    // Pairs of Hud result and expected exit code: 3 gives 2, 2 gives 3, and 1 ends nothing, so the
    // code stays 0.
    for (const auto& [hud, code] : {std::pair{3u, 2u}, std::pair{2u, 3u}, std::pair{1u, 0u}}) {
      SCOPED_TRACE(testing::Message() << phase << " hud " << hud);
      EnterPhase(phase, false);
      S9().aliveSides = 2;
      S9().matchClock.count = 10;
      S9().base.base.exitCode = 0;
      S9().base.hud.result = hud;
      HandleRelease(g(), rex::AddrOf(scene_, &Scene9::phaseEffect), Alloc(16));
      if (code) {
        EXPECT_EQ(run(g(), scene_), 0u);
        // Phase 12 is the fade out; the phases in between are skipped.
        EXPECT_EQ(Pending(), 12);
      } else {
        EXPECT_EQ(run(g(), scene_), 1u);  // still waiting
        EXPECT_EQ(Pending(), phase);
      }
      EXPECT_EQ(uint32_t(S9().base.base.exitCode), code);
    }
  }
}

TEST_F(MatchPhasesTest, TheOpeningStartsEveryFighterAndWaitsForItsEffect) {
  const GuestAddr a = Participant(0), b = Participant(7);
  // Taken before the phase runs, so that MadeOf below counts only the labels the opening creates.
  const auto before = Objects();
  EnterPhase(6);
  EXPECT_EQ(Scene9::RunIntroPhase(g(), scene_), 1u);
  // The opening effect (an EffectC28, 1,156 bytes) is what the scene's handle holds.
  const GuestAddr effect = HandleGet(g(), rex::AddrOf(scene_, &Scene9::phaseEffect));
  ASSERT_NE(effect, 0u);
  EXPECT_EQ(g().u32(effect), 0x8200FB98u);  // EffectC28's class table
  EXPECT_EQ(S9().base.hud.active, 1);
  const auto starts = CallsOf(Fighter::kSlotRequestAction);
  // One request per fighter, in slot order: slot 0 first, then slot 7. The size is asserted
  // because the lines below index the list.
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0].fighter, a);
  EXPECT_EQ(starts[1].fighter, b);
  // The object pointer travels in r3, so r4 is the first argument after it, here the requested
  // action.
  EXPECT_EQ(starts[0].r4, 3u);
  EXPECT_EQ(starts[1].r4, 3u);
  EXPECT_EQ(F(a).object.actor.command, 2);
  EXPECT_EQ(F(b).object.actor.command, 2);
  // Each fighter gets its rising name label.
  ASSERT_EQ(MadeOf(before, EffectC53::kVTable).size(), 2u);
  // The effect ends: its handle reads null and the phase moves on.
  HandleRelease(g(), rex::AddrOf(scene_, &Scene9::phaseEffect), 0);
  EnterPhase(6, false);
  EXPECT_EQ(Scene9::RunIntroPhase(g(), scene_), 0u);
  EXPECT_EQ(Pending(), 7);
}

TEST_F(MatchPhasesTest, TheReadyWaitHoldsUntilEveryFighterStandsInAction16) {
  const GuestAddr a = Participant(0), b = Participant(3);
  std::map<GuestAddr, uint32_t> action = {{a, 16}, {b, 20}};
  // The lambda holds the map by reference, so changing action[b] below changes the answer the next
  // run gets.
  AnswerWith(Fighter::kSlotActionNumber, [&](GuestAddr f) { return action[f]; });
  EnterPhase(7);
  EXPECT_EQ(Scene9::RunReadyWaitPhase(g(), scene_), 1u);
  action[b] = 16;
  EXPECT_EQ(Scene9::RunReadyWaitPhase(g(), scene_), 0u);  // the empty slots hold nothing up
  EXPECT_EQ(Pending(), 8);
}

// Judges prepared line-ups under the three rules. Phase 10 follows when somebody stands out and
// phase 9 when nobody does; the exit code is 1 either way.
TEST_F(MatchPhasesTest, JudgingRules) {
  struct Fighter_ {
    uint32_t slot;
    int16_t gauge;
    int32_t score;
    uint8_t team;
    // A fighter that is down is passed over for the best value but still counts as live: with 90
    // down and 40 standing, the best is 40 and team 2 wins.
    bool down = false;
  };
  struct Case {
    const char* what;
    // Goes into aliveSides: 0 has no winner, 1 judges only the teams already listed, 2 builds the
    // list from the best value.
    int32_t rule;
    bool score;
    std::vector<Fighter_> fighters;
    std::vector<uint32_t> listed;  // teams listed before (rule 1)
    int16_t phase;
    // The expected bestKey. In the first group case team 2 has the highest gauge, 70, but only
    // team 1 is listed, so the best is 60. The search under rule 2 starts at -9999999: a score
    // equal to that still leads, one of -10000000 does not.
    int32_t best;
    // Under rule 2 a tie lists each leading team once: 30, 30 and 10 from teams 1, 2 and 3 give
    // {1, 2}, while two leaders of team 4 give {4}. When everyone ties, the teams are listed but
    // the phase is 9.
    std::vector<uint32_t> teams;  // after
  };
  // clang-format off
  const Case cases[] = {
      {"no sides: no winner", 0, false, {{0, 50, 0, 1}}, {}, 9, 0, {}},
      {"group rule by gauge", 1, false, {{0, 40, 0, 1}, {1, 70, 0, 2}, {2, 60, 0, 1}}, {1}, 10, 60, {1}},
      {"group rule by score", 1, true, {{0, 40, 5, 1}, {1, 70, 9, 2}}, {1, 2}, 10, 9, {1, 2}},
      {"two leaders", 2, false, {{0, 30, 0, 1}, {1, 30, 0, 2}, {2, 10, 0, 3}}, {}, 10, 30, {1, 2}},
      {"two leaders of one team", 2, false, {{0, 30, 0, 4}, {5, 30, 0, 4}, {6, 10, 0, 3}}, {}, 10, 30, {4}},
      {"all equal: nobody stands out", 2, false, {{0, 20, 0, 1}, {1, 20, 0, 2}}, {}, 9, 20, {1, 2}},
      {"a score at the start value ties", 2, true, {{0, 0, -9999999, 5}, {1, 0, -10000000, 6}}, {}, 10, -9999999, {5}},
      {"a fighter down leads nobody but lives", 2, false, {{0, 90, 0, 1, true}, {1, 40, 0, 2}}, {}, 10, 40, {2}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Empties the slots first, since a fighter left from the previous case would be judged and
    // counted too.
    for (uint32_t k = 0; k < kParticipantSlots; ++k) {
      PlaceInSlot(k, 0);
      State().slotEntries[k] = -1;
    }
    S9().teamList.vector = {};
    for (uint32_t t : c.listed)
      stl::VectorAppendWord(g(), rex::AddrOf(scene_, &Scene9::teamList), t);
    for (const Fighter_& d : c.fighters) {
      const GuestAddr f = Participant(d.slot, 1, 0);
      // Both values are set in every case, and ScoreSource decides which one is compared.
      F(f).object.actor.gaugeA = d.gauge;
      F(f).object.actor.score = d.score;
      F(f).object.actor.teamB = d.team;
      F(f).down = d.down ? 1 : 0;
    }
    ScoreSource(c.score);
    S9().aliveSides = c.rule;
    // Higher than every expected best, so a search that failed to reset the key would keep 12345
    // and show up.
    S9().bestKey = 12345;
    S9().base.base.exitCode = 0;
    S9().base.hud.result = 0;
    // Rule 2 judges only once the clock has run down to 0; the next test shows it waiting at 1.
    S9().matchClock.count = 0;
    EnterPhase(8);
    State().stageEvent = 4;
    EXPECT_EQ(Scene9::RunJudgePhase(g(), scene_), 0u);
    EXPECT_EQ(Pending(), c.phase);
    EXPECT_EQ(uint32_t(S9().base.base.exitCode), 1u);
    EXPECT_EQ(State().stageEvent, 0);
    // Rule 0 compares nobody, so the best and teams in its table row are not checked.
    if (c.rule != 0) {
      EXPECT_EQ(S9().bestKey, c.best);
      EXPECT_EQ(Teams(), c.teams);
    }
    EXPECT_EQ(Scene9::CountLiveParticipants(g(), 0), uint32_t(c.fighters.size()));
  }
}

TEST_F(MatchPhasesTest, TheBestScoreRuleWaitsForTheMatchClock) {
  Participant(0);
  S9().aliveSides = 2;
  S9().matchClock.count = 1;
  EnterPhase(8);
  EXPECT_EQ(Scene9::RunJudgePhase(g(), scene_), 1u);
  EXPECT_EQ(Pending(), 8);
  EXPECT_EQ(uint32_t(S9().base.base.exitCode), 0u);
}

TEST_F(MatchPhasesTest, LiveParticipantsNeedAKindAndAFighter) {
  // Of the four slots touched here only slot 0 has both a fighter kind and a fighter. Slot 11
  // starts complete and loses its kind below, when its entry becomes 57.
  Participant(0);
  Participant(11);
  PlaceInSlot(4, NewFighter());  // a fighter in a slot that takes no part
  State().slotEntries[6] = 3;    // a participant whose fighter is gone
  State().slotEntries[11] = 57;  // no fighter kind
  EXPECT_EQ(Scene9::CountLiveParticipants(g(), 0), 1u);
}

TEST_F(MatchPhasesTest, TheFadeOutLengthFollowsTheExitCode) {
  struct Case {
    int32_t code;
    int16_t previous;
    int32_t frames;
  };
  // The short fade of 8 frames needs an exit code of 1, 3 or 5 and a previous phase other than 11.
  // Code 1 takes 8 frames after phase 10 but 50 after phase 11.
  const Case cases[] = {{0, 10, 50}, {-1, 10, 50}, {1, 10, 8},  {3, 8, 8},  {4, 10, 50},
                        {5, 10, 8},  {6, 10, 50},  {1, 11, 50}, {5, 11, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " after " << c.previous);
    S9().base.base.exitCode = uint32_t(c.code);
    // This and the Hud flag start at the opposite of what is expected, so the checks prove that
    // the phase wrote them in each case.
    State().randomSelect = 0;
    S9().base.hud.active = 1;
    EnterPhase(12);
    // Set after EnterPhase, so that this value is the one the phase reads.
    Phase().previous = c.previous;
    EXPECT_EQ(Scene9::RunFadeOutPhase(g(), scene_), 1u);
    EXPECT_EQ(ScreenFader1().countdown.total, c.frames);
    EXPECT_EQ(State().randomSelect, 1);
    EXPECT_EQ(S9().base.hud.active, 0);
  }
  // Marks the fade as finished by hand instead of stepping its frames; the next run then moves on.
  ScreenFader1().idle = 1;
  EnterPhase(12, false);
  EXPECT_EQ(Scene9::RunFadeOutPhase(g(), scene_), 0u);
  EXPECT_EQ(Pending(), 13);
}

TEST_F(MatchPhasesTest, TheFadeInClearsScreenFader1Over8Frames) {
  EnterPhase(5);
  EXPECT_EQ(Scene9::RunFadeInPhase(g(), scene_), 1u);
  ScreenFader1().idle = 1;
  EnterPhase(5, false);
  EXPECT_EQ(Scene9::RunFadeInPhase(g(), scene_), 0u);
  EXPECT_EQ(Pending(), 6);
}

TEST_F(MatchPhasesTest, TheScoreOrderComparesWord8TheHighWordOfR4AndR6) {
  // Puts the score in the upper half of the register and a filler below: 5 becomes
  // 0x000000050000DEAD.
  const auto entry = [](int32_t score) { return uint64_t(uint32_t(score)) << 32 | 0xDEAD; };
  const auto call = [&](int32_t a, int32_t b) {
    // Each entry fills two 64-bit registers, r3 and r4 for the first, r5 and r6 for the second, so
    // byte 8 begins the second one. The first registers hold 0x11111111 and 0x22222222; comparing
    // those instead would never answer greater.
    return rex::CallGuest<uint32_t>(g(), ResultEntryScoreGreaterAddress, uint64_t(0x11111111),
                                    entry(a), uint64_t(0x22222222), entry(b));
  };
  EXPECT_EQ(call(5, 4), 1u);
  EXPECT_EQ(call(4, 5), 0u);
  EXPECT_EQ(call(7, 7), 0u);  // equal is not greater
  EXPECT_EQ(call(-1, -2), 1u);
  // As an unsigned word -2 is 0xFFFFFFFE and would beat 1.
  EXPECT_EQ(call(-2, 1), 0u);  // signed
}

}  // namespace
}  // namespace qf::test
