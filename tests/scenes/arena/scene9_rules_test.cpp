// Scene 9's rules of every step, the standings and formation, the result walks, the no-winner,
// victory and last phases, the destructor body and the arena file path.
#include <gtest/gtest.h>

#include <map>

#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "core/records/save_blocks.h"
#include "platform/crt/std_string.h"
#include "platform/crt/std_vector.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "tests/scenes/support/arena_fixture.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/effects_c/player_displays.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

// Runs the arena scene's rule routines one at a time on a scene built in the constructor, without
// going through its update. A test plants fighters in participant slots, presets the clock, winner
// lists and phase latch, calls a routine and reads the outcome from guest memory. Survivor
// tracking leaves the team list and fall times; the standings phase ranks fighters and sets walk
// targets from them; the walks and the victory phase follow. Tests that start midway must plant
// what earlier steps would have left.
class Scene9RulesTest : public ArenaTest {
 protected:
  Scene9RulesTest() : ArenaTest({Fighter::kSlotActionNumber, Fighter::kSlotStartAction}) {
    Build();
    // The lookup inserts 0 for a fighter that has no entry, so a test decides an action number by
    // writing action_ before the call that asks for it.
    AnswerWith(Fighter::kSlotActionNumber, [this](GuestAddr f) { return action_[f]; });
    // A count of 0 means time over and switches several rules off, so tests start with time left.
    S9().matchClock.count = 1000;
  }
  void ScoreRules(bool on) {
    Mode(on ? 1 : 0);
    State().profile.option0 = on ? 1 : 0;  // read through GetByteIfGameModeOne
  }
  // Copies the three-pointer header first, then reads the words from first up to last. An empty
  // vector, with both at 0, gives an empty result.
  std::vector<uint32_t> Words(size_t member) {
    std::vector<uint32_t> out;
    const stl::Vector v = g().ref<stl::Vector>(scene_ + uint32_t(member));
    for (GuestAddr e = v.first; e < v.last; e += 4) out.push_back(g().u32(e));
    return out;
  }
  // The header is zeroed before appending, so entries from an earlier case can't stay in front of
  // the new ones.
  void List(size_t member, std::initializer_list<uint32_t> words) {
    g().ref<stl::Vector>(scene_ + uint32_t(member)) = {};
    for (uint32_t w : words) stl::VectorAppendWord(g(), scene_ + uint32_t(member), w);
  }
  // A fighter in `slot` of `team` with gauge A `gauge`, at x `x` (whole units).
  GuestAddr Fighter_(uint32_t slot, uint8_t team, int16_t gauge, int32_t x = 0) {
    const GuestAddr f = Participant(slot, 1, team);
    F(f).object.actor.gaugeA = gauge;
    F(f).object.body.position[0] = Fixed16(x);
    // Action 16 counts as neutral, so a result walk doesn't wait for this fighter. Tests that need
    // a fall or a wait overwrite it, with 114 or 20.
    action_[f] = 16;
    return f;
  }
  std::map<GuestAddr, uint32_t> action_;
};

// aliveSides isn't a count of distinct teams: teams 4, 7, 4 give 3, while 4, 4, 4 give 1. That
// fits adding one whenever the team changes in slot order. The team list still ends with a single
// entry.
TEST_F(Scene9RulesTest, SurvivorsCountSidesAndTheTeamListHoldsTheLastOne) {
  struct Case {
    const char* what;
    std::vector<std::pair<uint8_t, bool>> fighters;  // team, out of play
    int32_t sides;
    std::vector<uint32_t> teams;
  };
  const Case cases[] = {
      {"one team", {{4, false}, {4, false}, {4, false}}, 1, {4}},
      {"two teams", {{4, false}, {7, false}, {4, false}}, 3, {4}},
      {"none in play", {{4, true}, {7, true}}, 0, {}},
      {"empty list", {}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Empties all twelve slots, since a case with fewer fighters would otherwise still count those
    // of the case before it.
    for (uint32_t k = 0; k < 12; ++k) {
      PlaceInSlot(k, 0);
      State().slotEntries[k] = -1;
    }
    for (size_t i = 0; i < c.fighters.size(); ++i) {
      F(Fighter_(uint32_t(i), c.fighters[i].first, 10)).down = c.fighters[i].second;
    }
    S9().aliveSides = 0;
    List(offsetof(Scene9, teamList), {});
    Scene9::TrackSurvivors(g(), scene_);
    EXPECT_EQ(S9().aliveSides, c.sides);
    EXPECT_EQ(Words(offsetof(Scene9, teamList)), c.teams);
  }
}

TEST_F(Scene9RulesTest, AFallenFighterIsPinnedAtMinus1AndItsFirstFallTimeKept) {
  const GuestAddr f = Fighter_(2, 1, -5);
  action_[f] = 114;
  // The clock counts down, so a larger fall time means an earlier fall. The second pass at 650
  // must leave 700 in place; -1 marks a slot that never fell.
  S9().matchClock.count = 700;
  Scene9::TrackSurvivors(g(), scene_);
  EXPECT_EQ(F(f).object.actor.gaugeA, -1);
  EXPECT_EQ(S9().eliminationTime[2], 700);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{101});
  EXPECT_EQ(F(f).object.actor.command, 3);
  EXPECT_EQ(F(f).object.body.drawLayer, -18);
  S9().matchClock.count = 650;
  F(f).object.actor.gaugeA = -3;
  Scene9::TrackSurvivors(g(), scene_);
  EXPECT_EQ(S9().eliminationTime[2], 700);
  EXPECT_EQ(S9().eliminationTime[0], -1);  // never fell
  // Time over or score rules: nothing changes.
  S9().matchClock.count = 0;
  F(f).object.actor.gaugeA = -3;
  Scene9::TrackSurvivors(g(), scene_);
  EXPECT_EQ(F(f).object.actor.gaugeA, -3);
}

TEST_F(Scene9RulesTest, ScoreRulesCountEveryFighterAndRefillTheFallen) {
  ScoreRules(true);
  const GuestAddr a = Fighter_(0, 1, -4), b = Fighter_(5, 1, 9);
  F(a).object.actor.gaugeAMax = 80;
  F(a).object.actor.gaugeBMax = 30;
  F(a).object.actor.gaugeCMax = 20;
  // Action 114 is what the fallen fighter reports in the survivor test too; here the score step
  // answers it with full gauges instead of pinning gauge A at -1.
  action_[a] = 114;
  Scene9::TrackSurvivors(g(), scene_);  // does nothing under score rules
  EXPECT_EQ(S9().aliveSides, 0);
  Scene9::ScoreModeStep(g(), scene_);
  // Both fighters are on team 1, yet the result is 2: under score rules fighters are counted, not
  // sides.
  EXPECT_EQ(S9().aliveSides, 2);
  EXPECT_EQ(F(a).object.actor.gaugeA, 80);
  EXPECT_EQ(F(a).object.actor.gaugeB, 30);
  EXPECT_EQ(F(a).object.actor.gaugeC, 20);
  EXPECT_EQ(F(b).object.actor.gaugeA, 9);
  // A human (no controller) counts in play under score rules even when out of play.
  F(b).down = 1;
  F(a).down = 1;
  EXPECT_EQ(Scene9::IsHumanInPlay(g(), scene_), 1u);
  // The down flags stay as they were, so the change of answer from 1 to 0 comes from the rules
  // alone.
  ScoreRules(false);
  EXPECT_EQ(Scene9::IsHumanInPlay(g(), scene_), 0u);
  F(b).down = 0;
  EXPECT_EQ(Scene9::IsHumanInPlay(g(), scene_), 1u);
}

TEST_F(Scene9RulesTest, TheStandingsOrderSurvivorsByGaugeThenTheLaterFallFirst) {
  Fighter_(0, 1, -1);  // fell with 1200 left
  Fighter_(1, 1, 30);
  Fighter_(2, 2, -1);  // fell with 300 left
  Fighter_(3, 2, 50);
  Fighter_(4, 3, 30);  // ties slot 1: rank shared, slot order kept
  S9().eliminationTime[0] = 1200;
  S9().eliminationTime[2] = 300;
  List(offsetof(Scene9, teamList), {2});
  // With one argument this sets up the phase's entry frame, on which the ranking, targets and
  // timer are made. Passing false stands for a later frame, which keeps them.
  EnterPhase(10);
  Scene9::PhaseStandings(g(), scene_);
  const int32_t slots[] = {3, 1, 4, 2, 0};
  // A tie shares a rank and uses up the next one: gauges 50, 30, 30 take 0, 1, 1, and the fallen
  // follow with 3 and 4. Slot 2 fell with 300 left, later than slot 0 with 1200, so it ranks
  // higher.
  const int32_t ranks[] = {0, 1, 1, 3, 4};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(S9().standings[i].slot, slots[i]) << i;
    EXPECT_EQ(S9().standings[i].rank, ranks[i]) << i;
  }
  EXPECT_EQ(S9().standings[5].slot, -1);  // the rest keep their values
  EXPECT_EQ(State().stageEvent, 3);
  EXPECT_EQ(S9().base.sceneTimer.count, 90);
  EXPECT_EQ(S9().walksActive, 1);
  EXPECT_EQ(S9().blendActive, 1);
}

TEST_F(Scene9RulesTest, UnderScoreRulesTheScoreDecides) {
  ScoreRules(true);
  // Gauges are equal, so only the scores can order the three: 90 comes first, and the two tens
  // share rank 1 in slot order.
  F(Fighter_(0, 1, 5)).object.actor.score = 10;
  F(Fighter_(1, 1, 5)).object.actor.score = 90;
  F(Fighter_(2, 1, 5)).object.actor.score = 10;
  List(offsetof(Scene9, teamList), {1});
  EnterPhase(10);
  Scene9::PhaseStandings(g(), scene_);
  const int32_t slots[] = {1, 0, 2}, ranks[] = {0, 1, 1};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(S9().standings[i].slot, slots[i]);
    EXPECT_EQ(S9().standings[i].rank, ranks[i]);
    EXPECT_EQ(S9().standings[i].fallTime, -1);
  }
}

TEST_F(Scene9RulesTest, TheFormationPlacesTopWinnersThenTheirTeamThenTheOthersStanding) {
  PlayWork& w = g().ref<PlayWork>(GetPlayWork(g()));
  // Bounds this wide keep the clamp on the centre from moving it, so the offsets can be checked
  // from x 100.
  w.scrollLeft = Fixed16(-10000);
  w.scrollRight = Fixed16(10000);
  struct Case {
    uint32_t winners;
    std::vector<int32_t> offsets;  // of the top winners, in slot order
    std::vector<int32_t> depths;
  };
  // Neighbours in a row stand 110 apart. One or three winners have a fighter on the centre; two or
  // four straddle it at 55 either side. With five, the first four fill the row at 45, 155, -65 and
  // 265, and the fifth starts a new row at 45, depth 24.
  const Case cases[] = {
      {1, {0}, {0}},
      {2, {-55, 55}, {0, 0}},
      {3, {0, -110, 110}, {0, 0, 0}},
      {5, {-55, 55, -165, 165, -55}, {0, 0, 0, 0, 24}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.winners);
    for (uint32_t k = 0; k < 12; ++k) PlaceInSlot(k, 0);
    for (uint32_t k = 0; k < c.winners; ++k) Fighter_(k, 1, 40, 100);
    Fighter_(8, 1, 10, 100);   // on the winning team below the best
    Fighter_(9, 2, 5, 100);    // a loser standing
    Fighter_(10, 2, -1, 100);  // a loser fallen: no target
    // A marker value: slot 10 has fallen and gets no target, so 77 must survive the call.
    S9().targetX[10] = 77;
    S9().bestKey = 40;
    List(offsetof(Scene9, teamList), {1});
    EnterPhase(10);
    Scene9::PhaseStandings(g(), scene_);
    EXPECT_EQ(S9().formationCentreX, Fixed16(100));
    for (uint32_t k = 0; k < c.winners; ++k) {
      EXPECT_EQ(S9().targetX[k], Fixed16(100 + c.offsets[k])) << k;
      EXPECT_EQ(S9().targetZ[k], Fixed16(c.depths[k])) << k;
    }
    // The winning team's remaining fighter and the standing loser open rows of their own at depths
    // 96 and 192. A lone fighter there starts at -55, not on the centre.
    EXPECT_EQ(S9().targetX[8], Fixed16(100 - 55));
    EXPECT_EQ(S9().targetZ[8], Fixed16(96));
    EXPECT_EQ(S9().targetX[9], Fixed16(100 - 55));
    EXPECT_EQ(S9().targetZ[9], Fixed16(192));
    EXPECT_EQ(S9().targetX[10], 77);
  }
}

TEST_F(Scene9RulesTest, TheCentreAveragesTheWinnersAndStays220InsideTheBounds) {
  PlayWork& w = g().ref<PlayWork>(GetPlayWork(g()));
  w.scrollLeft = Fixed16(0);
  w.scrollRight = Fixed16(1000);
  w.edgeLeft = Fixed16(0);
  w.edgeRight = Fixed16(640);
  Fighter_(0, 1, 5, 100);
  Fighter_(1, 1, 5, 200);
  const GuestAddr fallen = Fighter_(2, 1, -1, 400);  // revived: gauge A 1
  List(offsetof(Scene9, teamList), {1});
  EnterPhase(10);
  Scene9::PhaseStandings(g(), scene_);
  // Not the plain mean, which would be about 233. The value fits averaging pairwise in slot order:
  // 100 and 200 give 150, then 150 and 400 give 275, so later slots weigh more.
  EXPECT_EQ(S9().formationCentreX, Fixed16(275));
  EXPECT_EQ(F(fallen).object.actor.gaugeA, 1);
  // Far out: pulled to 220 past the window edge, the centre clamped to the bounds.
  for (uint32_t k = 0; k < 12; ++k) PlaceInSlot(k, 0);
  const GuestAddr far = Fighter_(0, 1, -1, 5000);
  EnterPhase(10);
  Scene9::PhaseStandings(g(), scene_);
  // The window's right edge at 640 plus 220 gives 860. The centre is then held to the right bound
  // less 220, 1000 - 220 = 780; the next case meets the left limit, 0 + 220.
  EXPECT_EQ(F(far).object.body.position[0], Fixed16(860));
  EXPECT_EQ(S9().formationCentreX, Fixed16(780));
  Fighter_(0, 1, 5, -900);
  EnterPhase(10);
  Scene9::PhaseStandings(g(), scene_);
  EXPECT_EQ(S9().formationCentreX, Fixed16(220));
}

TEST_F(Scene9RulesTest, TheStandingsEndWhenAllIsDoneOrAfter1800FramesOrThroughTheHud) {
  Fighter_(0, 1, 5);
  List(offsetof(Scene9, teamList), {1});
  EnterPhase(10);
  EXPECT_EQ(Scene9::PhaseStandings(g(), scene_), 1u);
  // Walks (the fighter's walk arrives at once), countdown and effect done: phase 11 this frame.
  HandleRelease(g(), rex::AddrOf(scene_, &Scene9::phaseEffect), 0);
  for (int i = 0; i < 3; ++i) Scene9::StepResultWalks(g(), scene_);
  // Empty slots must report done as well, or the phase would wait for walkers that don't exist.
  for (const StateLatch& l : S9().walkStates) EXPECT_EQ(l.spare, 1);
  S9().base.sceneTimer.count = 0;
  EnterPhase(10, false);
  EXPECT_EQ(Scene9::PhaseStandings(g(), scene_), 0u);
  EXPECT_EQ(Pending(), 11);
  // Waiting: the 1801st frame moves on.
  S9().base.sceneTimer.count = 5;
  // The first call brings the count to 1800 and still waits; the second passes it. The countdown
  // of 5 keeps the normal end out of play.
  S9().standingsFrames = 1799;
  EnterPhase(10, false);
  EXPECT_EQ(Scene9::PhaseStandings(g(), scene_), 1u);
  EXPECT_EQ(Scene9::PhaseStandings(g(), scene_), 0u);
  EXPECT_EQ(Pending(), 11);
  // A result from the HUD skips the victory phase: it asks for 12 directly and sets exit code 2.
  S9().base.hud.result = 3;
  EnterPhase(10, false);
  EXPECT_EQ(Scene9::PhaseStandings(g(), scene_), 0u);
  EXPECT_EQ(Pending(), 12);
  EXPECT_EQ(uint32_t(S9().base.base.exitCode), 2u);
}

TEST_F(Scene9RulesTest, ALoserWithTimeLeftEndsItsWalkAtOnce) {
  const GuestAddr loser = Fighter_(1, 2, 5);
  action_[loser] = 20;  // not neutral: a walker would wait in state 1
  List(offsetof(Scene9, teamList), {1});
  // The standings phase isn't run here, so the test puts the walk latches in state 0 itself. They
  // lie 10 bytes apart in guest memory.
  for (uint32_t k = 0; k < 12; ++k)
    StateLatchInit(g(), rex::AddrOf(scene_, &Scene9::walkStates) + 10 * k, 0);
  Scene9::StepResultWalks(g(), scene_);
  EXPECT_EQ(S9().walkStates[1].current, 6);
  EXPECT_EQ(S9().walkStates[1].spare, 1);
  // After a time-out it walks to its row: it waits in state 1 for its neutral action.
  StateLatchInit(g(), rex::AddrOf(scene_, &Scene9::walkStates) + 10, 0);
  S9().matchClock.count = 0;
  Scene9::StepResultWalks(g(), scene_);
  EXPECT_EQ(S9().walkStates[1].current, 1);
  EXPECT_EQ(S9().walkStates[1].spare, 0);
}

TEST_F(Scene9RulesTest, TheVictoryMessageNamesTheTopWinnersKind) {
  struct Case {
    const char* what;
    uint32_t teamMates;  // fighters on the winning team
    std::vector<uint32_t> top;
    uint32_t kind;
    uint32_t low;
  };
  // The rows fit a first id of 4 * kind + 1, plus 2 when the winner has a team mate: kind 3 gives
  // 13 alone and 15 in a pair, kind 0 gives 1. Two neighbouring ids are accepted for each row.
  const Case cases[] = {
      {"kind 3 in a pair", 2, {0}, 3, 15},
      {"kind 3 alone", 1, {0}, 3, 13},
      {"no top winner: kind as left", 1, {}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (uint32_t k = 0; k < 12; ++k) PlaceInSlot(k, 0);
    for (uint32_t k = 0; k < c.teamMates; ++k) Fighter_(k, 1, 5);
    List(offsetof(Scene9, teamList), {1});
    List(offsetof(Scene9, topWinners), {});
    for (uint32_t t : c.top)
      stl::VectorAppendWord(g(), rex::AddrOf(scene_, &Scene9::topWinners), t);
    S9().winnerKind = c.kind;
    const GuestAddr window = rex::AddrOf(scene_, &Scene9::messageWindow);
    // Emptied so that the 4-byte length checked below proves this entry added exactly one message.
    g().ref<MessageWindow>(window).messageIds = {};
    EnterPhase(11);
    EXPECT_EQ(Scene9::PhaseVictory(g(), scene_), 1u);
    const stl::Vector ids = g().ref<MessageWindow>(window).messageIds;
    ASSERT_EQ(ids.last - ids.first, 4u);
    const uint32_t id = g().u32(ids.first);
    EXPECT_TRUE(id == c.low || id == c.low + 1) << id;
    EXPECT_EQ(S9().base.sceneTimer.count, 600);
    EXPECT_EQ(S9().overlayVisible, 1);
    EXPECT_EQ(S9().blendActive, 0);
  }
}

TEST_F(Scene9RulesTest, TwoTopWinnersLeaveOnAButtonOrTheCountdown) {
  Fighter_(0, 1, 5);
  Fighter_(1, 1, 5);
  List(offsetof(Scene9, teamList), {1});
  List(offsetof(Scene9, topWinners), {0, 1});
  EnterPhase(11);
  EXPECT_EQ(Scene9::PhaseVictory(g(), scene_), 1u);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{88, 88}));
  EXPECT_EQ(S9().base.sceneTimer.count, 600);
  // Gives player 0 the pad whose listener holds the press, so that the button belongs to a player.
  PlayerSetup::SetPad(g(), GetPlayerSetup(g()), 0, 0);
  S9().sceneListeners[0].pad.pressed = 0x1000;  // A
  EnterPhase(11, false);
  EXPECT_EQ(Scene9::PhaseVictory(g(), scene_), 0u);
  EXPECT_EQ(Pending(), 12);
  // After fast-forward: 120 frames, buttons ignored.
  S9().fastForwardUsed = 1;
  EnterPhase(11);
  EXPECT_EQ(Scene9::PhaseVictory(g(), scene_), 1u);
  EXPECT_EQ(S9().base.sceneTimer.count, 120);
  S9().base.sceneTimer.count = 0;
  EnterPhase(11, false);
  EXPECT_EQ(Scene9::PhaseVictory(g(), scene_), 0u);
}

TEST_F(Scene9RulesTest, RankMarkersFollowTheStandingsUntilTheFirstEmptySlot) {
  const GuestAddr a = Fighter_(0, 1, 5);
  List(offsetof(Scene9, teamList), {1});
  List(offsetof(Scene9, topWinners), {0, 0});  // two entries: no message
  S9().standings[0].slot = 4;                  // ranked but gone: no marker, no advance
  S9().standings[0].rank = 0;
  S9().standings[1].slot = 0;
  S9().standings[1].rank = 1;
  // The snapshot lets MadeOf pick out only the markers created by the call that follows.
  const auto before = Objects();
  EnterPhase(11);
  Scene9::PhaseVictory(g(), scene_);
  const auto markers = MadeOf(before, EffectC51::kVTable);
  ASSERT_EQ(markers.size(), 1u);
  (void)a;
  // Nobody ranked: none.
  S9().standings[0].slot = -1;
  const auto again = Objects();
  EnterPhase(11);
  Scene9::PhaseVictory(g(), scene_);
  EXPECT_TRUE(MadeOf(again, EffectC51::kVTable).empty());
}

TEST_F(Scene9RulesTest, TheLastPhaseKeepsAnExitCodeAndMakes0Into3) {
  for (const auto& [code, published] : {std::pair{5u, 5u}, std::pair{0u, 3u}}) {
    S9().base.base.exitCode = code;
    // A new holder for each turn, so the result read back can't be left over from the previous
    // one.
    const GuestAddr holder = Alloc(sizeof(HandleHolder));
    S9().base.base.base.holder = holder;
    EXPECT_EQ(Scene9::PhaseFinish(g(), scene_), 1u);
    EXPECT_EQ(uint32_t(g().ref<HandleHolder>(holder).result), published);
  }
}

TEST_F(Scene9RulesTest, AFreshSceneIsDestroyedWithEmptyVectorsAndGivesThePadsBack) {
  const GuestAddr setup = GetPlayerSetup(g());
  const int32_t saved = PlayerSetup::GetPad(g(), setup, 0);
  PlayerSetup::SetPad(g(), setup, 0, 3);      // changed while the scene ran
  g().ref<PlayerSetup>(setup).padsSaved = 1;  // as an online construction leaves it
  // Runs the destructor body without freeing the block, which is why the scene's members can still
  // be read afterwards.
  Scene9::Destruct(g(), scene_);
  EXPECT_EQ(PlayerSetup::GetPad(g(), setup, 0), saved);
  for (size_t v :
       {offsetof(Scene9, teamList), offsetof(Scene9, topWinners), offsetof(Scene9, loadList)}) {
    EXPECT_EQ(uint32_t(g().ref<stl::Vector>(scene_ + uint32_t(v)).first), 0u);
  }
  EXPECT_EQ(uint32_t(S9().phaseEffect.holder), 0u);
}

TEST_F(Scene9RulesTest, TheArenaPathTakesTheDisplayModesFolder) {
  auto path = [&](uint8_t mode, const char* name) {
    g().ref<Settings>(GetSettings(g())).displayMode = mode;
    // The string lives in a guest stack frame that ends with the lambda, so its text is read into
    // a host string before returning.
    rex::GuestStackFrame frame(g(), sizeof(stl::String));
    stl::String::Construct(g(), frame.addr());
    BuildDisplayModePath(g(), frame.addr(), name ? Text(name) : 0);
    return stl::String::Read(g(), frame.addr());
  };
  EXPECT_EQ(path(0, "arena3"), "ar/arena3.arn");
  EXPECT_EQ(path(2, "arena3"), "ar/arena3.arn");
  // Only mode 1 changes both folder and file prefix; mode 2 gives the same path as mode 0. A null
  // name is treated like an empty one.
  EXPECT_EQ(path(1, "arena3"), "arhd/xarena3.arn");
  EXPECT_EQ(path(0, ""), "ar/.arn");
  EXPECT_EQ(path(0, nullptr), "ar/.arn");
}

}  // namespace
}  // namespace qf::test
