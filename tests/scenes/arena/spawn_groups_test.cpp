// Scene 11's spawn groups: the nine rows, a group's round of waiting, spawning, retrying and moving
// on to its next kind, the variant search, and the enemy spawn's side, depth, growth and strength.
#include <gtest/gtest.h>

#include <map>

#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "platform/crt/std_string.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/scenes/support/arena_fixture.h"
#include "tests/support/class_table_words.h"
#include "world/fighters/fighter_broadcast.h"
#include "world/fighters/fighter_factory.h"

namespace qf::test {
namespace {

// The groups as the game's table gives them: first slot, slots, quota, list, entries.
struct GroupRow {
  int32_t first, slots, quota;
  GuestAddr list;
  int32_t entries;
};
constexpr GroupRow kGroups[] = {
    {1, 2, 4, 0x8200DE20, 5},  {3, 2, 4, 0x8200DE20, 5},  {5, 2, 4, 0x8200DE20, 5},
    {7, 2, 4, 0x8200DE2C, 5},  {9, 2, 4, 0x8200DE2C, 5},  {11, 2, 4, 0x8200DE2C, 5},
    {13, 4, 8, 0x8200DE38, 3}, {17, 4, 8, 0x8200DE40, 4}, {21, 1, 2, 0x8200DE48, 21},
};

class SpawnGroupTest : public ArenaTest {
 protected:
  static constexpr uint8_t kEnemyKind = 10;  // a kind whose class is not built: faked below

  SpawnGroupTest() : ArenaTest({Fighter::kSlotEndStanding}) {
    Build<Scene11>();
    std::memset(g().host(scene_ + Scene9::kSize), 0, sizeof(Scene11) - Scene9::kSize);
    // Each list entry names its own list and place: 100 * list + entry.
    for (uint32_t l = 0; l < 5; ++l) {
      const GroupRow& r = kGroups[std::array<size_t, 5>{0, 3, 6, 7, 8}[l]];
      for (int32_t i = 0; i < r.entries; ++i)
        image().U16(r.list + 2 * uint32_t(i), uint16_t(100 * l + i));
    }
    for (int32_t i = 0; i < 9; ++i) {
      const GuestAddr group = Group(i);
      g().ref<SpawnGroup>(group).timer.table = addr::kDefaultCallbackTable;
      SpawnGroup::Init(g(), group, scene_, i);
    }
    UseRecordingTable();
    // Slot 11 puts a fighter of the kind into the slot, showing the variant.
    const GuestAddr spawn = NextFakeAddress();
    Fake(spawn, [this](Guest g) {
      spawns_.push_back({g.ctx.r4.s32, g.ctx.r5.s32, g.ctx.r6.s32});
      const GuestAddr f = NewFighter();
      F(f).object.body.kind = uint8_t(g.ctx.r4.u32);
      F(f).object.body.spawnValue = int16_t(g.ctx.r6.u32);
      PlaceInSlot(g.ctx.r5.u32, f);
    });
    g().set_u32(g().u32(scene_) + 4 * Scene11::kSlotSpawnEnemyFighter, spawn);
  }
  // The file of `kind` (its path from the kind's table) put into the resource set.
  void MakeLoaded(int32_t kind) {
    if (kind < int32_t(kFighterKinds)) KindName(uint8_t(kind), "k" + std::to_string(kind));
    stl::LocalString<stl::String> path(g());
    BuildResourcePathFromTable(g(), path.addr(), uint32_t(kind));
    ResourceSet::AddFileData(g(), GetResourcePack(g()), Alloc(16), path.data());
  }
  GuestAddr Group(int32_t i) {
    return scene_ + uint32_t(offsetof(Scene11, spawnGroups) + sizeof(SpawnGroup) * uint32_t(i));
  }
  SpawnGroup& Grp(int32_t i) { return g().ref<SpawnGroup>(Group(i)); }
  // Steps group `i` until it spawns (at most `frames` steps); the steps taken.
  int StepUntilSpawn(int32_t i, int frames = 200) {
    const size_t before = spawns_.size();
    for (int n = 1; n <= frames; ++n) {
      SpawnGroup::Step(g(), Group(i));
      if (spawns_.size() > before) return n;
    }
    return -1;
  }

  struct Spawn {
    int32_t kind, slot, variant;
    bool operator==(const Spawn&) const = default;
  };
  std::vector<Spawn> spawns_;
};

TEST_F(SpawnGroupTest, InitFillsTheNineGroupsFromTheirRows) {
  for (int32_t i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    const SpawnGroup& grp = Grp(i);
    const GroupRow& r = kGroups[i];
    const int32_t list = r.list == 0x8200DE20   ? 0
                         : r.list == 0x8200DE2C ? 1
                         : r.list == 0x8200DE38 ? 2
                         : r.list == 0x8200DE40 ? 3
                                                : 4;
    EXPECT_EQ(uint32_t(grp.scene), scene_);
    EXPECT_EQ(grp.index, i);
    EXPECT_EQ(grp.firstSlot, r.first);
    EXPECT_EQ(grp.slots, r.slots);
    EXPECT_EQ(grp.quota, r.quota);
    EXPECT_EQ(uint32_t(grp.kinds), r.list);
    EXPECT_EQ(grp.kindCount, r.entries);
    EXPECT_EQ(grp.kind, 100 * list);
    EXPECT_EQ(grp.nextKind, 100 * list + 1);
    EXPECT_EQ(grp.kindCursor, 2);
  }
}

TEST_F(SpawnGroupTest, AGroupSpawnsEvery60FramesRetriesWhenFullAndMovesToItsNextKind) {
  // State 0 waits for the kind's file.
  for (int n = 0; n < 5; ++n) SpawnGroup::Step(g(), Group(0));
  EXPECT_EQ(Grp(0).state.current, SpawnGroup::kWaitForFile);
  MakeLoaded(0);
  EXPECT_EQ(StepUntilSpawn(0), 61);  // the entry's 60 frames, then the spawn
  EXPECT_EQ(spawns_.back(), (Spawn{0, 1, 1}));
  EXPECT_EQ(StepUntilSpawn(0), 60);  // 60 frames after the last
  EXPECT_EQ(spawns_.back(), (Spawn{0, 2, 2}));
  EXPECT_EQ(Grp(0).spawned, 2);
  // Both slots taken: a retry every 60 frames that counts nothing.
  EXPECT_EQ(StepUntilSpawn(0, 150), -1);
  EXPECT_EQ(Grp(0).spawned, 2);
  PlaceInSlot(1, 0);  // slot 1's enemy beaten
  EXPECT_GT(StepUntilSpawn(0), 0);
  EXPECT_EQ(spawns_.back().slot, 1);
  PlaceInSlot(2, 0);
  EXPECT_GT(StepUntilSpawn(0), 0);
  EXPECT_EQ(Grp(0).spawned, 4);
  EXPECT_EQ(Grp(0).state.current, SpawnGroup::kWaitBeaten);
  // The quota is reached: the group waits until its slots are clear, then takes its next kind.
  SpawnGroup::Step(g(), Group(0));
  EXPECT_EQ(Grp(0).state.current, SpawnGroup::kWaitBeaten);
  PlaceInSlot(1, 0);
  PlaceInSlot(2, 0);
  SpawnGroup::Step(g(), Group(0));
  EXPECT_EQ(Grp(0).kind, 1);
  EXPECT_EQ(Grp(0).nextKind, 2);
  EXPECT_EQ(Grp(0).kindCursor, 3);
  EXPECT_EQ(Grp(0).state.current, SpawnGroup::kWaitForFile);  // kind 1's file is not there
  // The list wraps: after its last entry the cursor comes back to 0.
  Grp(0).kindCursor = 4;
  Grp(0).state.current = SpawnGroup::kWaitBeaten;
  Grp(0).state.pending = SpawnGroup::kWaitBeaten;
  SpawnGroup::Step(g(), Group(0));
  EXPECT_EQ(Grp(0).nextKind, 4);
  EXPECT_EQ(Grp(0).kindCursor, 0);
}

TEST_F(SpawnGroupTest, Group8SpawnsIntoSlot21TwicePerKind) {
  MakeLoaded(400);
  EXPECT_GT(StepUntilSpawn(8), 0);
  PlaceInSlot(21, 0);
  EXPECT_GT(StepUntilSpawn(8), 0);
  EXPECT_EQ(spawns_, (std::vector<Spawn>{{400, 21, 1}, {400, 21, 2}}));
  EXPECT_EQ(Grp(8).state.current, SpawnGroup::kWaitBeaten);
}

TEST_F(SpawnGroupTest, TheVariantIsTheNextOneNoFighterOfTheKindShows) {
  struct Case {
    const char* what;
    int32_t cursor;
    std::vector<int16_t> shown;  // variants of fighters of the kind on the field
    int32_t variant;
  };
  const Case cases[] = {
      {"the next one", 4, {}, 5},
      {"11 wraps to 0", 10, {11}, 0},
      {"shown variants are passed over, modulo 12", 3, {4, 17, 6}, 7},
      {"all twelve shown: where the search began", 6, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 7},
  };
  MakeLoaded(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (uint32_t s = 0; s < 32; ++s) PlaceInSlot(s, 0);
    for (size_t i = 0; i < c.shown.size(); ++i) {
      const GuestAddr f = NewFighter();
      F(f).object.body.spawnValue = c.shown[i];
      PlaceInSlot(uint32_t(3 + i), f);  // kind 0, outside group 0's slots
    }
    const GuestAddr other = NewFighter();  // another kind's variants do not count
    F(other).object.body.kind = 9;
    F(other).object.body.spawnValue = int16_t((c.cursor + 1) % 12);
    PlaceInSlot(30, other);
    StateLatchInit(g(), rex::AddrOf(Group(0), &SpawnGroup::state), 0);
    Grp(0).variantCursor = c.cursor;
    spawns_.clear();
    EXPECT_GT(StepUntilSpawn(0), 0);
    EXPECT_EQ(spawns_.back().variant, c.variant);
    EXPECT_EQ(Grp(0).variantCursor, c.variant);
  }
}

class EnemySpawnTest : public SpawnGroupTest {
 protected:
  EnemySpawnTest() {
    record_ = Alloc(sizeof(FighterKindRecord));
    image().U32(kFighterKindRecordTable + 4 * kEnemyKind, record_);
    Kind(record_).controllerWord = 0x0130;  // no controller in game mode 3
    Fake(kFighterKindClasses[kEnemyKind].constructor, [this](Guest g) {
      const GuestAddr f = g.ctx.r3.u32;
      g.set_u32(f, vtable_);
      F(f).object.actor.descriptor = record_;
    });
    Mode(3);
    player_ = Participant(0, 3);
    F(player_).object.actor.level = 3;  // the enemies start at level 0: no random stat points
    View().edgeLeft = 0x1000000;
    View().edgeRight = 0x5000000;
    ScriptDraws({0});
  }
  PlayWork& View() { return g().ref<PlayWork>(GetPlayWork(g())); }
  GuestAddr Spawn(int32_t slot, int32_t variant = 0, uint8_t kind = kEnemyKind) {
    Scene11::SpawnEnemyFighter(g(), scene_, kind, slot, variant);
    return SlotFighter(g(), uint32_t(slot));
  }
  GuestAddr record_ = 0, player_ = 0;
};

TEST_F(EnemySpawnTest, NoSpawnIntoANegativeOrTakenSlotOrWithoutThePlayer) {
  const GuestAddr taken = NewFighter();
  PlaceInSlot(5, taken);
  EXPECT_EQ(Spawn(-1), 0u);
  EXPECT_EQ(Spawn(5), taken);
  PlaceInSlot(0, 0);
  EXPECT_EQ(Spawn(6), 0u);
  EXPECT_EQ(CallCount(kFighterKindClasses[kEnemyKind].constructor), 0u);
}

TEST_F(EnemySpawnTest, TheEnemyComesFromBeyondAnEdgeAtADrawnDepth) {
  struct Case {
    int32_t slot;
    uint8_t facing;
    uint32_t draw;  // 0: RandomBelow(3) answers 0; all ones: 2
    int32_t x, z;
  };
  const Case cases[] = {
      {2, 0, 0, 0x1000000 - 0xC00000, 0},
      {2, 1, 0, 0x5000000 + 0xC00000, 0},
      {3, 0, 0xFFFFFFFF, 0x5000000 + 0xC00000, 0xC00000},
      {3, 1, 0, 0x1000000 - 0xC00000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.slot << " facing " << int(c.facing));
    PlaceInSlot(uint32_t(c.slot), 0);
    F(player_).object.body.facing = c.facing;
    ScriptDraws({c.draw});
    const GuestAddr f = Spawn(c.slot, 4);
    ASSERT_NE(f, 0u);
    EXPECT_EQ(F(f).object.body.position[0], c.x);
    EXPECT_EQ(F(f).object.body.position[2], c.z);
    EXPECT_EQ(F(f).object.actor.team, 16);
    EXPECT_EQ(F(f).object.body.spawnValue, 4);
    EXPECT_EQ(F(f).object.small.boxLists, 255);
  }
  // The player's kind and variant: the next variant, 11 wrapping to 0.
  Kind(record_).controllerWord = 0x0130;
  F(player_).object.body.kind = kEnemyKind;
  F(player_).object.body.spawnValue = 11;
  PlaceInSlot(7, 0);
  EXPECT_EQ(F(Spawn(7, 23)).object.body.spawnValue, 0);
  F(player_).object.body.spawnValue = 4;
  PlaceInSlot(7, 0);
  EXPECT_EQ(F(Spawn(7, 4)).object.body.spawnValue, 5);
}

// The groups' spawn is the scene's slot 11: the class's table, as the image holds it, answers it
// with the enemy spawn (a table without it spawned nobody, and the groups counted spawns all the
// same).
TEST_F(EnemySpawnTest, TheScenesTableAnswersTheGroupsSpawn) {
  std::map<GuestAddr, GuestAddr> words;
  const rex::ClassTable* tables[] = {&kScene11Class};
  PlantClassTableWords(image(), tables, words);
  g().set_u32(scene_, Scene11::kVTable);
  rex::CallVirtual(g(), scene_, Scene11::kSlotSpawnEnemyFighter, int32_t(kEnemyKind), 4, 0);
  const GuestAddr f = SlotFighter(g(), 4);
  ASSERT_NE(f, 0u);
  EXPECT_EQ(F(f).object.body.kind, kEnemyKind);
}

TEST_F(EnemySpawnTest, GrowthMovesAThirdOfTwoBytesToTheOtherFourCappedAt32) {
  struct Case {
    const char* what;
    int8_t base[6];
    uint8_t after[6];
  };
  // clang-format off
  const Case cases[] = {
      {"d = (3 + 2) / 3 = 1; 32 stays 32", {5, 4, 32, 3, 0, 9}, {6, 1, 32, 1, 1, 10}},
      {"bytes of 0 give nothing", {7, 0, 7, 0, 7, 7}, {7, 1, 7, 1, 7, 7}},
      {"a byte past the cap comes back to 32, not round past 255", {int8_t(255), 31, 30, 1, int8_t(200), 2}, {32, 1, 32, 1, 32, 12}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (size_t k = 0; k < 6; ++k) Kind(record_).baseStats[k] = c.base[k];
    PlaceInSlot(4, 0);
    const GuestAddr f = Spawn(4);
    ASSERT_NE(f, 0u);
    for (size_t k = 0; k < 6; ++k) EXPECT_EQ(F(f).object.actor.stats[k], c.after[k]) << k;
    EXPECT_EQ(CallsOf(Fighter::kSlotEndStanding).back().fighter, f);
  }
}

TEST_F(EnemySpawnTest, StrengthGrowsWithTheEnemiesSpawnedAndTheSlot) {
  struct Case {
    uint32_t counter;
    int32_t slot;
    int16_t factor;
    uint32_t after;
  };
  const Case cases[] = {
      {0, 1, 5 * 256, 1},
      {300, 2, 5 * 256 + 10, 301},
      {7680, 3, 5 * 256 + 256, 7681},
      {100000, 4, 5 * 256 + 256, 100001},
      {30, 21, 20 * 256 + 1, 31},
      {0xFFFFFFFE, 5, 5 * 256 + 256, 0xFFFFFFFE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counter);
    S11().opponentScaleCounter = c.counter;
    const GuestAddr f = Spawn(c.slot);
    ASSERT_NE(f, 0u);
    EXPECT_EQ(F(f).object.actor.decisionThreshold, c.factor);
    EXPECT_EQ(uint32_t(S11().opponentScaleCounter), c.after);
  }
}

}  // namespace
}  // namespace qf::test
