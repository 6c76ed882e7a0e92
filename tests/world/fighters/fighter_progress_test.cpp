/*
 * Checks payments from gauge B, the experience they earn and the level-ups that follow, with their
 * effect on gauges, stats, sound and decision threshold. A test sets the game state and the
 * fighter's records directly, calls one routine and reads the records back. Level n needs 16 x (n
 * - 1) x (n - 1) experience, which is where the totals in the tests come from, and a new level
 * derives the gauges again. Scripted draws fix the random parts, and the draw count shows whether
 * chance was consulted at all.
 */
#include "world/fighters/fighter_progress.h"

#include "core/image_constants.h"
#include "core/records/profile_records.h"
#include "core/records/save_blocks.h"
#include "core/sound/cue_slot.h"
#include "platform/guest_addresses.h"
#include "tests/world/support/slot_fighter_fixture.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/view_projection.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

constexpr uint8_t kKind = 5;
constexpr uint32_t kNoDraw = ~0u;  // scripted draw making RandomBelow(n) answer n - 1
// A level-up plays sound effect 48, guarded by its byte of the sound guard table.
constexpr int32_t kLevelUp = 48;
// The experience stops at 633,616 (16 x 199 x 199), so the level rises to 200 and no further.
constexpr int32_t kCap = 633616;

class FighterProgressTest : public SlotFighterTest {
 protected:
  FighterProgressTest() {
    HearSoundEffects();
    image().F32(kSpanFullFactor, 0.0f);
    image().F32(addr::kPortionScale, 1.0f / 256);
    image().F32(addr::kCoordHigh, 1.0f);
    State().profile.kinds[kKind].state = 1;
    State().profile.kinds[kKind].valueB = 200;
    SetRate(256);
    ScriptDraws({});
    f_ = NewFighter(1);
    record_ = Alloc(sizeof(FighterKindRecord));
    F(f_).object.body.kind = kKind;
    A().descriptor = record_;
    A().level = 10;
    A().experience = 1500;  // 1,600 makes level 11
  }
  // The rate counts in 256ths, so 256 charges a cost as given and 512 doubles it.
  void SetRate(uint32_t rate) { image().U32(kWordTableA + 4, rate); }
  ActorRecord& A() { return F(f_).object.actor; }
  FighterKindRecord& Record() { return g().ref<FighterKindRecord>(record_); }
  void RuleFlag(bool on) { State().profile.flags = on ? ProfileRecord::kCollidable : 0; }
  size_t Sounds() const { return Played().size(); }
  // Answers 0 when the cost was paid or waived and 1 when it was refused, the reverse of Afford,
  // which answers 1 for yes.
  uint32_t Spend(uint32_t cost, uint32_t exact) {
    return rex::CallGuest<uint32_t>(g(), FighterSpendGaugeBAddress, f_, cost, exact);
  }
  uint32_t Afford(uint32_t cost, uint32_t exact) {
    return rex::CallGuest<uint32_t>(g(), FighterCanAffordGaugeBAddress, f_, cost, exact);
  }
  uint32_t SpendPortion(float ratio, uint32_t force) {
    return rex::CallGuest<uint32_t>(g(), FighterSpendGaugeBPortionAddress, f_, ratio, force);
  }
  uint32_t AffordPortion(float ratio) {
    return rex::CallGuest<uint32_t>(g(), FighterCanAffordGaugeBPortionAddress, f_, ratio);
  }
  void AddExperience(int32_t amount) {
    rex::CallGuest<uint32_t>(g(), Fighter::AddExperienceAddress, f_, uint32_t(amount));
  }

  GuestAddr f_ = 0;
  GuestAddr record_ = 0;
};

TEST_F(FighterProgressTest, IntegerCostsPayWhileTheGaugeIsAboveHalfTheCost) {
  A().level = 200;  // no level-up disturbs the gauge
  // A stat +231 of 1 makes each payment take one draw, which RandomBelow(1) answers with 0, so a
  // payment shows up in the draw count.
  A().stats[5] = 1;
  struct Case {
    uint32_t rate;
    int16_t cost;
    uint8_t exact;
    int16_t gauge;
    uint32_t spent;  // answer of the spending routine
    int16_t after;
  };
  // A cost of 16 needs more than 8: a gauge of 9 pays and goes below zero to -7, while 8 is
  // refused. Exact rows skip the rate, so 16 stays 16 at rate 1, and a cost of 0 stays 0 but still
  // needs a gauge above 0. The inexact -4 at rate 512 comes to -8 and is raised to 1.
  for (const Case& c : {Case{256, 16, 0, 9, 0, -7}, Case{256, 16, 0, 8, 1, 8},
                        Case{8, 1, 0, 1, 0, 0},  // 8 / 256 truncates, raised to 1
                        Case{1, 16, 1, 9, 0, -7}, Case{256, 0, 1, 1, 0, 1},
                        Case{256, 0, 1, 0, 1, 0}, Case{512, -4, 0, 1, 0, 0}}) {
    SetRate(c.rate);
    A().gaugeB = c.gauge;
    EXPECT_EQ(Afford(uint16_t(c.cost), c.exact), c.spent == 0 ? 1u : 0u) << c.rate << " " << c.cost;
    size_t draws = DrawsMade();
    EXPECT_EQ(Spend(uint16_t(c.cost), c.exact), c.spent) << c.rate << " " << c.cost;
    EXPECT_EQ(A().gaugeB, c.after) << c.rate << " " << c.cost;
    EXPECT_EQ(DrawsMade(), draws + (c.spent == 0 ? 1 : 0)) << "a refusal draws nothing";
  }
}

TEST_F(FighterProgressTest, PortionCostsComeFromTheGaugeMaximum) {
  A().level = 200;
  struct Case {
    float ratio;
    int16_t max;
    uint8_t force;
    int16_t gauge;
    uint32_t spent;
    int16_t after;
  };
  // Unlike an integer cost, a portion needs the whole cost in the gauge: 0.25 of 100 is 25, so 24
  // is refused and 25 pays down to 0. With force, a gauge of 20 pays what it has and stops at 0. A
  // maximum of 0 still costs 1, taking 3 to 2.
  for (const Case& c : {Case{0.25f, 100, 0, 30, 0, 5}, Case{0.25f, 100, 0, 24, 1, 24},
                        Case{0.25f, 100, 0, 25, 0, 0}, Case{0.25f, 100, 1, 20, 0, 0},
                        Case{4.0f, 100, 0, 150, 0, 50},  // clamped to the whole maximum
                        Case{-1.0f, 100, 0, 3, 0, 2},    // clamped to 0: the cost is 1
                        Case{0.5f, 0, 0, 3, 0, 2}}) {
    A().gaugeBMax = c.max;
    A().gaugeB = c.gauge;
    if (c.force == 0) {
      EXPECT_EQ(AffordPortion(c.ratio), c.spent == 0 ? 1u : 0u) << c.ratio << " " << c.gauge;
    }
    EXPECT_EQ(SpendPortion(c.ratio, c.force), c.spent) << c.ratio << " " << c.gauge;
    EXPECT_EQ(A().gaugeB, c.after) << c.ratio << " " << c.gauge;
  }
}

TEST_F(FighterProgressTest, PaymentsEarnExperienceFromTheStatsAndTheBonus) {
  struct Case {
    uint8_t stat228;
    uint8_t stat231;
    bool bonus;
    int32_t earned;
  };
  // The cost of 16 earns 16 with both stats at 0, and a stat +228 of 16 doubles that. The bonus
  // bit alone adds nothing; 64 is reached in the row that also draws 32.
  for (const Case& c : {Case{0, 0, false, 16}, Case{16, 0, false, 32}, Case{16, 33, true, 64},
                        Case{0, 0, true, 16}}) {
    A().experience = 1500;
    A().gaugeB = 100;
    A().stats[2] = c.stat228;
    A().stats[5] = c.stat231;
    State().profile.flagWord = c.bonus ? 0x0002 : 0;
    ScriptDraws({kNoDraw});  // RandomBelow(33) = 32
    EXPECT_EQ(Spend(16, 1), 0u);
    EXPECT_EQ(A().experience, 1500 + c.earned) << int(c.stat228) << " " << int(c.stat231);
    EXPECT_EQ(DrawsMade(), c.stat231 != 0 ? 1u : 0u);
  }
  // The rule flag withholds the experience, except while a stage event runs.
  RuleFlag(true);
  A().experience = 1500;
  A().stats[2] = 0;
  State().profile.flagWord = 0;
  EXPECT_EQ(Spend(16, 1), 0u);
  EXPECT_EQ(A().experience, 1500);
  State().stageEvent = 3;
  A().gaugeBMax = 100;
  EXPECT_EQ(SpendPortion(0.25f, 0), 0u);  // cost 25
  EXPECT_EQ(A().experience, 1525);
}

TEST_F(FighterProgressTest, TheCostOptionWaivesCostsInGameMode2Only) {
  auto& settings = g().ref<Settings>(GlobalRecordAddress(GlobalRecord::kSettings));
  // An empty gauge would refuse both costs, so the answers in mode 2 can only come from the
  // waiver.
  A().gaugeB = 0;
  A().gaugeBMax = 100;
  settings.costOptionSlot0 = 2;
  for (int mode : {0, 1, 3}) {
    State().gameMode = uint8_t(mode);
    EXPECT_EQ(FighterCostWaivedSetting(g(), f_), 0u);
  }
  State().gameMode = 2;
  A().slot = 0;
  EXPECT_EQ(FighterCostWaivedSetting(g(), f_), 1u);
  EXPECT_EQ(Spend(16, 0), 0u);
  EXPECT_EQ(SpendPortion(0.5f, 0), 0u);
  EXPECT_EQ(Afford(16, 0), 1u);
  EXPECT_EQ(AffordPortion(0.5f), 1u);
  EXPECT_EQ(A().gaugeB, 0);
  EXPECT_EQ(DrawsMade(), 0u);
  A().slot = 3;  // every other slot reads the option after
  EXPECT_EQ(FighterCostWaivedSetting(g(), f_), 0u);
  settings.costOptionOthers = 2;
  EXPECT_EQ(FighterCostWaivedSetting(g(), f_), 1u);
}

TEST_F(FighterProgressTest, GaugeSettersStoreBothHalvesAndCapGaugeBUnderTheRuleFlag) {
  // Only the low 16 bits are stored, so 0x12345 becomes 0x2345; below, 0xFFFF reads back as -1
  // from the signed field.
  Fighter::SetGaugesAB(g(), f_, 0x12345, 250);
  EXPECT_EQ(A().gaugeA, 0x2345);
  EXPECT_EQ(A().gaugeAMax, 0x2345);
  EXPECT_EQ(A().gaugeBMax, 250);
  Fighter::SetGaugeC(g(), f_, 0xFFFF);
  EXPECT_EQ(A().gaugeC, -1);
  EXPECT_EQ(A().gaugeCMax, -1);
  RuleFlag(true);
  State().stageEvent = 1;  // the setter tests the bit itself
  for (auto [in, out] : std::to_array<std::pair<int, int>>({{250, 100}, {-5, -5}, {100, 100}})) {
    Fighter::SetGaugeB(g(), f_, uint32_t(in));
    EXPECT_EQ(A().gaugeB, out);
    EXPECT_EQ(A().gaugeBMax, out);
  }
  EXPECT_EQ(ComputeGaugeBMax(g(), 0, 50, 50), 100u);
  RuleFlag(false);
  // The level is cut to 5 and the stat to 2, giving (5 + 2 x 2) x 10 = 90. Gauge A has the same
  // form, (3 + 2 x 4) x 10 = 110, and gauge C is a plain sum, 255 + 1 + 2 = 258.
  EXPECT_EQ(ComputeGaugeBMax(g(), 0, 0x105, 0x102), 90u);  // low bytes
  EXPECT_EQ(ComputeGaugeAMax(g(), 0, 3, 4), 110u);
  EXPECT_EQ(ComputeGaugeCMax(g(), 0, 0x1FF, 1, 2), 258u);
}

TEST_F(FighterProgressTest, TheRuleFlagChoosesTheKindParameterBlock) {
  EXPECT_EQ(GetKindRateRecordField(g(), f_), record_ + 20);
  RuleFlag(true);
  EXPECT_EQ(GetKindRateRecordField(g(), f_), record_ + 44);
  // A running stage event brings back the plain block although the flag bit is still set. A
  // fighter without a kind record gets 0 rather than a small offset.
  State().stageEvent = 2;
  EXPECT_EQ(GetKindRateRecordField(g(), f_), record_ + 20);
  A().descriptor = 0;
  EXPECT_EQ(GetKindRateRecordField(g(), f_), 0u);
}

TEST_F(FighterProgressTest, DecisionThreshold) {
  struct Case {
    bool rule;
    uint8_t event;
    uint8_t mode;
    uint8_t team;
    int8_t difficulty;
    uint8_t stat228;
    uint8_t level;
    int16_t value;
  };
  // The plain value is 4 x stat +228 + level, here 4 x 2 + 5 = 13, and it also holds under the
  // rule flag during a stage event or in mode 1. Otherwise the flag gives team 0 a fixed 256 and
  // team 1 at least 20: 13 rises to 20, while 80 is halved to 40 at difficulty 0 and kept at
  // difficulty 2.
  for (const Case& c : {Case{false, 0, 0, 1, 0, 2, 5, 13}, Case{true, 0, 0, 0, 0, 2, 5, 256},
                        Case{true, 0, 0, 1, 0, 2, 5, 20}, Case{true, 0, 0, 1, 2, 2, 5, 20},
                        Case{true, 0, 0, 1, 0, 20, 0, 40}, Case{true, 0, 0, 1, 2, 20, 0, 80},
                        Case{true, 4, 0, 0, 0, 2, 5, 13}, Case{true, 0, 1, 0, 0, 2, 5, 13}}) {
    RuleFlag(c.rule);
    State().stageEvent = c.event;
    State().gameMode = c.mode;
    State().difficulty = c.difficulty;
    A().teamB = c.team;
    A().stats[2] = c.stat228;
    A().level = c.level;
    Fighter::ComputeStat288(g(), f_);
    EXPECT_EQ(A().decisionThreshold, c.value) << c.rule << int(c.team) << int(c.difficulty);
  }
}

TEST_F(FighterProgressTest, ALevelUpPlaysTheSoundAndRederivesTheGauges) {
  A().level = 1;
  A().experience = 0;
  A().stats[1] = 10;  // gauge A: (1 + 20) x 10 = 210 before
  A().stats[3] = 5;
  A().gaugeA = 30;
  // The stored maximum differs from the 210 that level 1 gives. Gauge A gains the new maximum less
  // the stored one, 220 - 200 = 20, and so goes from 30 to 50.
  A().gaugeAMax = 200;
  A().gaugeB = 7;
  A().gaugeBMax = 100;
  A().gaugeC = 3;
  A().gaugeCMax = 99;
  // Sixteen is exactly what level 2 needs. Gauge B's maximum becomes (2 + 2 x 5) x 10 = 120 and
  // gauge C's 2 + 10 + 5 = 17.
  AddExperience(16);
  EXPECT_EQ(A().level, 2);
  EXPECT_EQ(A().experience, 16);
  EXPECT_EQ(Sounds(), 1u);
  EXPECT_EQ(Played().back().id, kLevelUp);
  EXPECT_EQ(g().ref<int8_t>(kSoundCooldownTable + kLevelUp), 4);
  EXPECT_EQ(A().gaugeAMax, 220);
  EXPECT_EQ(A().gaugeA, 50);  // what was spent stays spent
  EXPECT_EQ(A().gaugeBMax, 120);
  EXPECT_EQ(A().gaugeB, 27);
  EXPECT_EQ(A().gaugeC, 17);  // refilled
  EXPECT_EQ(A().gaugeCMax, 17);
  EXPECT_EQ(A().decisionThreshold, 2);  // 4 x 0 + 2

  // Under the rule flag gauge B stays at 100 and keeps its value; a sound still cooling down is
  // skipped and keeps its byte.
  RuleFlag(true);
  A().gaugeB = 60;
  A().gaugeBMax = 100;
  g().ref<int8_t>(kSoundCooldownTable + kLevelUp) = 2;
  AddExperience(48);
  EXPECT_EQ(A().level, 3);
  EXPECT_EQ(Sounds(), 1u);
  EXPECT_EQ(g().ref<int8_t>(kSoundCooldownTable + kLevelUp), 2);
  EXPECT_EQ(A().gaugeB, 60);
  EXPECT_EQ(A().gaugeBMax, 100);
  EXPECT_EQ(A().gaugeAMax, 230);
}

TEST_F(FighterProgressTest, TheLevelRisesAtMost64PerCallUpTo200) {
  A().level = 1;
  A().experience = 0;
  // The experience is capped at once, but the level climbs in steps: 1 + 64 = 65, then 129 and
  // 193, then the last 7 to 200. Adding 0 is enough to continue the climb.
  AddExperience(700000);
  EXPECT_EQ(A().experience, kCap);
  EXPECT_EQ(A().level, 65);
  for (uint8_t level : {129, 193, 200, 200}) {
    AddExperience(0);
    EXPECT_EQ(A().level, level);
  }
  // The loss takes the experience below what level 200 needs, yet the level does not fall.
  AddExperience(-50);
  EXPECT_EQ(A().experience, kCap - 50);
  EXPECT_EQ(A().level, 200);
}

TEST_F(FighterProgressTest, ALossOrNoLevelChangeTouchesNothingElse) {
  A().gaugeA = 5;
  A().gaugeC = 1;
  AddExperience(-50);
  EXPECT_EQ(A().experience, 1450);
  EXPECT_EQ(A().level, 10);
  EXPECT_EQ(A().gaugeA, 5);
  EXPECT_EQ(A().gaugeC, 1);
  EXPECT_EQ(Sounds(), 0u);
}

TEST_F(FighterProgressTest, RefusedFightersKeepTheirExperience) {
  struct Case {
    const char* what;
    std::function<void()> set;
  };
  for (const Case& c : {Case{"mode 2", [&] { State().gameMode = 2; }},
                        Case{"code 85", [&] { Record().kindCode = 85; }},
                        Case{"no record", [&] { A().descriptor = 0; }},
                        Case{"gauge A < 0", [&] { A().gaugeA = -1; }}}) {
    // Each case sets one reason to refuse, and all four are put back after the checks, so none
    // carries over into the next case.
    c.set();
    AddExperience(5000);
    EXPECT_EQ(A().experience, 1500) << c.what;
    EXPECT_EQ(A().level, 10) << c.what;
    State().gameMode = 0;
    Record().kindCode = 0;
    A().descriptor = record_;
    A().gaugeA = 0;
  }
}

TEST_F(FighterProgressTest, Mode1HoldsTheKindsLevelLimit) {
  State().gameMode = 1;
  State().profile.kinds[kKind].valueB = 50;
  AddExperience(700000);
  // The limit of 50 caps the total at what level 50 needs. The 40 missing levels fit in one call,
  // since a call may add 64.
  EXPECT_EQ(A().experience, 16 * 49 * 49);
  EXPECT_EQ(A().level, 50);
  // A limit of 0 also takes the level down from 50, and the total becomes 0, not the 16 that the
  // formula would give for n = 0.
  State().profile.kinds[kKind].valueB = 0;
  AddExperience(0);
  EXPECT_EQ(A().experience, 0);
  EXPECT_EQ(A().level, 0);
}

TEST_F(FighterProgressTest, Mode3GrowsAStatBelowItsBaseAndAHalfPerLevel) {
  State().gameMode = 3;
  for (uint32_t k = 0; k < 6; ++k) {
    // A stat may grow to its base + 32, with the base read as signed: -2 gives 30 and 4 gives 36.
    Record().baseStats[k] = int8_t(k == 0 ? -2 : 4);
    A().stats[k] = uint8_t(k == 0 ? 29 : 36);  // only +226 and +231 have room
  }
  A().stats[5] = 35;
  A().decisionThreshold = 77;
  // Each new level draws once among the stats that still have room. The first point fills +231, so
  // the second draw has only +226 to choose.
  ScriptDraws({kNoDraw, 0});  // the last listed (+231), then the first (+226)
  AddExperience(436);         // level 10 to 12: experience 1,936 passes 1,600 and 1,936
  ASSERT_EQ(A().level, 12);
  EXPECT_EQ(A().stats[5], 36);
  EXPECT_EQ(A().stats[0], 30);
  EXPECT_EQ(DrawsMade(), 2u);
  EXPECT_EQ(A().decisionThreshold, 77) << "the threshold is not computed in mode 3";

  // Every stat maxed: no draw, gauges still re-derived.
  AddExperience(2500);
  EXPECT_GT(A().level, 12);
  EXPECT_EQ(DrawsMade(), 2u);
  EXPECT_EQ(A().gaugeCMax, A().level + 36 + 36);
}

TEST_F(FighterProgressTest, Mode3GrowthWithoutMemoryEndsWithALogLine) {
  State().gameMode = 3;
  // 1500 + 100 is exactly level 11, so there is one stat point to place. Without memory it is
  // lost, while the level and gauges go on.
  heap().FailAll(true);
  AddExperience(100);
  heap().FailAll(false);
  EXPECT_EQ(A().level, 11);
  EXPECT_EQ(DrawsMade(), 0u);
  EXPECT_EQ(logs().Count("stat growth"), 1u);
  EXPECT_EQ(A().gaugeAMax, 110);  // gauges still follow the level
}

}  // namespace
}  // namespace qf::test
