/*
 * Checks the searches that pick another fighter out of the game's slots, and the random numbers
 * one of them uses. A test puts fighters into slots with At, runs a search for searcher_ and
 * compares the address it returns, where 0 means nobody was found. The draw counters of the two
 * generators show whether a search used up a random number, and from which generator.
 */
#include "world/fighter_services/opponent_search.h"

#include "core/records/play_work.h"
#include "tests/world/support/slot_fighter_fixture.h"
#include "world/fighter_services/world_random.h"

namespace qf::test {
namespace {

constexpr int32_t kUnit = 0x10000;

class SearchTest : public SlotFighterTest {
 protected:
  SearchTest() : SlotFighterTest({Fighter::kSlotActionNumber}) {
    // A fighter without an entry in action_ answers 0, since the map's operator[] inserts a zero.
    AnswerWith(Fighter::kSlotActionNumber, [this](GuestAddr f) { return action_[f]; });
    searcher_ = NewFighter(1);
    // The random pick tests x against two ranges: the scroll range of -1000 to 1000 units, and
    // inside it the edge window of -500 to 500.
    Work().scrollLeft = -1000 * kUnit;
    Work().scrollRight = 1000 * kUnit;
    Work().edgeLeft = -500 * kUnit;
    Work().edgeRight = 500 * kUnit;
  }
  // Coordinates are raw 16.16 values, so one unit is kUnit. A fighter already in the slot is
  // replaced.
  GuestAddr At(uint32_t slot, uint8_t team, int32_t x, int32_t y = 0, int32_t z = 0) {
    GuestAddr f = NewFighter(team);
    F(f).object.body.position[0] = x;
    F(f).object.body.position[1] = y;
    F(f).object.body.position[2] = z;
    PlaceInSlot(slot, f);
    return f;
  }
  PlayWork& Work() { return g().ref<PlayWork>(GlobalRecordAddress(GlobalRecord::kPlayWork)); }
  uint32_t PrimaryDraws() { return Generator(kPrimaryRandomGenerator).draws; }

  GuestAddr searcher_;
  std::map<GuestAddr, uint32_t> action_;
};

TEST_F(SearchTest, NearestOpponentTakesTheLowerSlotOnATieAndSkipsOwnTeamAndNoTeam) {
  PlaceInSlot(0, searcher_);
  At(1, 1, kUnit);    // own team
  At(2, 255, kUnit);  // no team
  // 3.0 away along y, the same as slot 9 along z, so distance counts both axes and either sign. On
  // a tie the fighter found first stays.
  GuestAddr a = At(5, 2, 0, 3 * kUnit);
  At(9, 3, 0, 0, -3 * kUnit);  // same distance, later slot
  At(12, 2, 50 * kUnit);
  EXPECT_EQ(FindNearestOpponent(g(), searcher_), a);
}

TEST_F(SearchTest, TheDistanceLimitIsNeverReached) {
  // A fighter at exactly the limit is not found, while one raw step closer is.
  At(3, 2, kSearchDistanceLimit);
  EXPECT_EQ(FindNearestOpponent(g(), searcher_), 0u);
  F(searcher_).object.actor.teamB = 255;  // a searcher without a team sees every team
  GuestAddr near = At(4, 1, kSearchDistanceLimit - 1);
  EXPECT_EQ(FindNearestOpponent(g(), searcher_), near);
}

TEST_F(SearchTest, OutOfPlayNeedsBothANegativeGaugeAndAnActionOf96To159) {
  struct Case {
    int16_t gauge;
    uint32_t action;
    bool target;
  };
  // Only a gauge below 0 together with an action from 96 to 159 hides a fighter. With gauge -1,
  // action 159 hides it and 160 does not; with gauge 0, action 100 does not.
  for (const Case& c : {Case{-1, 100, false}, Case{-1, 159, false}, Case{-1, 10, true},
                        Case{-1, 160, true}, Case{0, 100, true}}) {
    GuestAddr f = At(6, 2, kUnit);
    F(f).object.actor.gaugeA = c.gauge;
    action_[f] = c.action;
    EXPECT_EQ(FindNearestOpponent(g(), searcher_), c.target ? f : 0u) << c.gauge << " " << c.action;
    EXPECT_EQ(PickRandomOpponentInView(g(), searcher_), c.target ? f : 0u);
    F(f).object.actor.teamB = 0;  // the player search ignores teams
    PlaceInSlot(1, f);
    EXPECT_EQ(FindNearestPlayerFighter(g(), searcher_), c.target ? f : 0u);
    // Empties slot 1 again, or this case's fighter would still stand there during the next case's
    // searches.
    HandleRelease(g(), GameStateSlotHandle(1), 0);
  }
}

TEST_F(SearchTest, RandomPickHonoursBothRangesInclusivelyAndDrawsOnlyWithCandidates) {
  At(0, 2, -1001 * kUnit);  // outside the first range
  At(1, 2, 600 * kUnit);    // outside the window
  EXPECT_EQ(PickRandomOpponentInView(g(), searcher_), 0u);
  EXPECT_EQ(PrimaryDraws(), 0u) << "no candidate, no draw";

  // Exactly on the right edge of the window, which still counts as inside.
  GuestAddr edge = At(2, 2, 500 * kUnit);
  EXPECT_EQ(PickRandomOpponentInView(g(), searcher_), edge);
  EXPECT_EQ(PrimaryDraws(), 1u) << "one candidate still draws";

  F(searcher_).object.actor.areaExempt = 1;  // the window is not tested
  HandleRelease(g(), GameStateSlotHandle(2), 0);
  // Slot 1 at 600 units is now the only candidate: the exemption lifts the window, but slot 0 at
  // -1001 still fails the scroll range.
  EXPECT_EQ(PickRandomOpponentInView(g(), searcher_), HandleGet(g(), GameStateSlotHandle(1)));
}

TEST_F(SearchTest, RandomPickDrawsFromTheSelectedGenerator) {
  At(0, 2, 0);
  At(1, 2, kUnit);
  State().randomSelect = 1;
  // The new state is just over half of 2^32, so of two candidates the second, slot 1, is taken.
  Generator(kSecondaryRandomGenerator).state = 0x80000000;  // next 0x80003039: the upper half
  GuestAddr pick = PickRandomOpponentInView(g(), searcher_);
  EXPECT_EQ(Generator(kSecondaryRandomGenerator).draws, 1u);
  EXPECT_EQ(Generator(kPrimaryRandomGenerator).draws, 0u);
  EXPECT_EQ(pick, HandleGet(g(), GameStateSlotHandle(1)));
}

TEST_F(SearchTest, PlayerSearchLooksAtTheThreePlayerSlotsOnly) {
  PlaceInSlot(0, searcher_);  // never itself
  GuestAddr own_team = At(2, 1, 40 * kUnit);
  At(1, 255, kUnit);  // no team
  At(3, 2, kUnit);    // not a player slot
  EXPECT_EQ(FindNearestPlayerFighter(g(), searcher_), own_team);
  // As a signed byte this is -128. The fighter is still in the slot, but the search now passes
  // over it.
  State().slotEntries[2] = int8_t(0x80);
  EXPECT_EQ(FindNearestPlayerFighter(g(), searcher_), 0u);
}

TEST_F(SearchTest, RandomBelowFollowsTheExamples) {
  struct Case {
    uint32_t state;
    int32_t n;
    int32_t result;
  };
  // From state 1 the next state is 1103527590, about 0.257 of 2^32, so a range of 100 gives 25 and
  // a range of 10 gives 2.
  for (const Case& c : {Case{1, 100, 25}, Case{1, 10, 2}, Case{0, 100, 0}, Case{1, 1, 0}}) {
    Generator(kPrimaryRandomGenerator).state = c.state;
    EXPECT_EQ(RandomBelow(g(), c.n), c.result) << c.state << " " << c.n;
    EXPECT_EQ(Generator(kPrimaryRandomGenerator).state, c.state * 1103515245u + 12345u);
  }
  uint32_t draws = PrimaryDraws();
  // A range of 0 or less returns 0 and must not advance the generator.
  for (int32_t n : {0, -5}) EXPECT_EQ(RandomBelow(g(), n), 0);
  EXPECT_EQ(PrimaryDraws(), draws);

  State().randomSelect = 1;
  Generator(kSecondaryRandomGenerator).state = 1;
  EXPECT_EQ(RandomBelow(g(), 100), 25);
  EXPECT_EQ(PrimaryDraws(), draws) << "the primary generator is left alone";
  // Through its entry: the range travels in f1 and r3 is not read.
  g().ctx.r3.u64 = 0xDEADBEEF;
  float f = rex::CallGuest<float>(g(), RandomFloatAddress, 2.0f);
  EXPECT_EQ(Generator(kSecondaryRandomGenerator).draws, 2u);
  EXPECT_GE(f, 0.0f);
  Generator(kSecondaryRandomGenerator).state = 1;
  EXPECT_EQ(rex::CallGuest<float>(g(), RandomFloatAddress, 4.0f), 2.0f * f);
}

}  // namespace
}  // namespace qf::test
