/*
 * Tests the fighter factory and the two spawners built on it. The spawn record is the input: a
 * test or `SpawnFighter` fills it, the factory picks a class by its kind, runs the constructor and
 * copies the record's values into the fighter, then calls slot 16 and afterwards slot 189. Planted
 * constructors log address and size in `built_`, and heap counts show whether a failed build gives
 * its block back. The companion spawner adds a controller of its own after the factory's pass.
 */
#include "world/fighters/fighter_factory.h"

#include "rex/ppc/guest_ptr.h"
#include "tests/world/fighters/fighter_fixture.h"

namespace qf::test {
namespace {

// The classes by kind as the kind table of the fighter classes lists them (57 stands for every
// kind above 56).
struct ClassRow {
  GuestAddr constructor;
  uint32_t bytes;
  // More than one entry means that the kinds share a constructor and size; the fighter's own kind
  // field then tells them apart.
  std::vector<uint32_t> kinds;
};
const std::vector<ClassRow> kClassRows = {
    {0x825387A0, 2436, {0}},  {0x82533EE0, 3524, {1}},  {0x82513E90, 2632, {2, 7, 16, 17, 18, 57}},
    {0x8251F4D8, 3320, {3}},  {0x82527360, 3516, {4}},  {0x8252DD40, 2924, {5}},
    {0x825231F8, 1960, {6}},  {0x82563AB0, 2656, {8}},  {0x82568DB0, 2564, {9, 56}},
    {0x8253A6E8, 2428, {10}}, {0x8256CF30, 1892, {11}}, {0x8256D310, 1884, {12}},
    {0x8253DEC8, 3524, {13}}, {0x82542A40, 1892, {14}}, {0x82529D08, 2020, {15}},
    {0x8253ED48, 2020, {19}}, {0x8253F720, 2020, {20}}, {0x8253FFD8, 2020, {21}},
    {0x8256C088, 1884, {22}}, {0x82549E68, 2088, {23}}, {0x8253E088, 2436, {24}},
    {0x82545C60, 2292, {25}}, {0x8254C308, 2040, {26}}, {0x825519B8, 2972, {27}},
    {0x82554088, 3940, {28}}, {0x825558A8, 2700, {29}}, {0x8251C598, 2368, {30}},
    {0x8254E778, 2368, {31}}, {0x8256CDE0, 1884, {32}}, {0x825477E8, 2172, {33}},
    {0x8256CDA0, 1960, {34}}, {0x825409A8, 1884, {35}}, {0x825400A8, 1896, {36}},
    {0x8256B118, 1884, {37}}, {0x8256B9C0, 1884, {38}}, {0x82541178, 1884, {39}},
    {0x82542378, 1884, {40}}, {0x825423F8, 1884, {41}}, {0x825425E8, 1884, {42}},
    {0x82542650, 1884, {43}}, {0x8253CC58, 2020, {44}}, {0x8254F480, 2292, {45}},
    {0x82543CF0, 2292, {46}}, {0x82518D60, 2524, {47}}, {0x8255F5D8, 2504, {48}},
    {0x8252B890, 2428, {49}}, {0x8256D380, 1884, {50}}, {0x82559CE0, 2444, {51}},
    {0x8255CDD8, 2844, {52}}, {0x82557390, 2524, {53}}, {0x8253E020, 2632, {54}},
    {0x8256D420, 1884, {55}},
};

// Plants the fighter constructors and the one controller constructor that these tests reach, and
// keeps a single spawn record in guest memory.
class FighterFactoryTest : public FighterTest {
 protected:
  FighterFactoryTest() {
    for (const ClassRow& row : kClassRows) PlantFighterConstructor(row.constructor);
    PlantControllerConstructor(0x82523158);  // controller kind 5, the companion's
  }
  // A cleared record on the guest stack of the test.
  GuestAddr Record(uint8_t kind, uint8_t slot) {
    // Each call clears and refills the same guest record, so a later call overwrites what an
    // earlier one returned. A record must be used before the next is made.
    GuestAddr r = frame_.addr();
    ClearSpawnRecord(g(), r);
    auto& rec = g().ref<SpawnRecord>(r);
    rec.kind = kind;
    rec.slot = slot;
    return r;
  }
  // Kind k's defaults entry: each field names the kind and its own offset.
  void PlantDefaults(uint32_t kind) {
    for (uint32_t off = 0; off < 14; off += 2) {
      // For kind 12 the halfword at offset 8 becomes 0x100 * 9 + 12 = 0x90C. A two-byte field
      // therefore shows its offset and its kind, while the one-byte fields checked below show just
      // the kind.
      image().U16(kKindSpawnDefaults + 14 * kind + off, uint16_t(0x100 * (off + 1) + kind));
    }
  }

  rex::GuestStackFrame frame_{g(), sizeof(SpawnRecord)};
};

TEST_F(FighterFactoryTest, EachKindBuildsItsClassAndAKindNotBuiltYetLeavesNothingBehind) {
  // The constructors now answer 0. They still log the call, so the choice of class can be checked
  // for each kind without making a fighter.
  build_ = false;
  for (const ClassRow& row : kClassRows) {
    for (uint32_t kind : row.kinds) {
      built_.clear();
      uint32_t live = heap().live_blocks();
      EXPECT_EQ(FighterFactory(g(), Record(uint8_t(kind), 4)), 0u) << kind;
      EXPECT_EQ(built_, (std::vector<Built>{{row.constructor, row.bytes}})) << kind;
      // The block was allocated before the constructor refused, so an equal count means the
      // factory freed it.
      EXPECT_EQ(heap().live_blocks(), live) << kind;
      EXPECT_EQ(SlotFighter(4), 0u);
    }
  }
  EXPECT_TRUE(slot_calls_.empty());
  // Kinds 9 and 56 run the same constructor, yet each has its own message: the report goes by
  // kind, not by class.
  EXPECT_EQ(logs().Count("fighter kind 9 is not built"), 1u);
  EXPECT_EQ(logs().Count("fighter kind 56 is not built"), 1u);

  // Kinds sharing a class keep their own number.
  build_ = true;
  // 56 shares the class of kind 9; 57 and 200 both lie above 56 and get the class of kind 2. The
  // fighter must keep the requested number, not the one its class was chosen by.
  for (uint32_t kind : {56u, 57u, 200u}) {
    GuestAddr f = FighterFactory(g(), Record(uint8_t(kind), 1));
    ASSERT_NE(f, 0u);
    EXPECT_EQ(F(f).object.body.kind, kind);
  }
}

TEST_F(FighterFactoryTest, TheFactoryFillsTheCommonFieldsThenSlot16ThenTheController) {
  State().gameMode = 1;
  // Runs inside the planted constructor, before the factory fills anything in. A value that is
  // reset afterwards was therefore reset by the factory.
  after_construct_ = [this](GuestAddr f) {
    // What the start of an action resets, dirtied.
    ActorRecord& a = F(f).object.actor;
    a.hitMask = 0xFFFFFFFF;
    a.byte241 = a.byte242 = a.actionFlags = 9;
    for (auto& h : a.actionWindows) h = 9;
    a.repelWindow = 9;  // +264 is not the reset's
    F(f).actionByte1870 = 9;
    F(f).sprite.base.loop = 0;
    F(f).actionState.current = 5;
    // Marks the first of the four scene floats, so that a copy made in the wrong game mode would
    // be seen.
    g().set_u32(f + 976, 0x11111111);
  };
  GuestAddr r = Record(4, 3);
  auto& rec = g().ref<SpawnRecord>(r);
  rec.team = 9;
  rec.level = 15;
  rec.spawnValue = -7;
  rec.x = 0x120000;
  rec.z = -0x30000;
  // A controller that is not linked to the new fighter; spawning must not drop it.
  GuestAddr old = NewController();
  GuestAddr f = FighterFactory(g(), r);
  ASSERT_NE(f, 0u);
  const Fighter& v = F(f);
  EXPECT_EQ(SlotFighter(3), f);
  EXPECT_EQ(v.object.actor.slot, 3);
  EXPECT_EQ(v.object.body.kind, 4);
  // The record's single spawn value goes to both the sprite page and the spawn value, sign
  // included.
  EXPECT_EQ(v.object.body.spritePage, -7);
  EXPECT_EQ(v.object.body.spawnValue, -7);
  EXPECT_EQ(v.object.body.position[0], 0x120000);
  EXPECT_EQ(v.object.body.position[1], 0);
  EXPECT_EQ(v.object.body.familyWord, 0u);
  EXPECT_EQ(v.object.body.position[2], -0x30000);
  for (int16_t gauge : {v.object.actor.gaugeA, v.object.actor.gaugeAMax, v.object.actor.gaugeB,
                        v.object.actor.gaugeBMax}) {
    EXPECT_EQ(gauge, -1);
  }
  EXPECT_EQ(v.object.actor.team, 9);
  // Both team fields start from the record's one team.
  EXPECT_EQ(v.object.actor.teamB, 9);
  EXPECT_EQ(v.object.actor.hitMask, 0u);
  EXPECT_EQ(v.object.actor.byte241, 0);
  EXPECT_EQ(v.object.actor.byte242, 0);
  EXPECT_EQ(v.object.actor.actionFlags, 0);
  for (int16_t h : v.object.actor.actionWindows) EXPECT_EQ(h, 0);
  EXPECT_EQ(v.object.actor.repelWindow, 9);
  EXPECT_EQ(v.actionByte1870, 0);
  EXPECT_EQ(v.sprite.base.loop, 1);
  EXPECT_EQ(v.actionState.current, 0);
  EXPECT_EQ(v.object.actor.command, 1);
  EXPECT_EQ(v.object.actor.playerIndex, 255);
  EXPECT_EQ(v.object.actor.level, 15);
  // Outside game mode 0 the scene floats are not copied.
  EXPECT_EQ(g().u32(f + 976), 0x11111111u);
  // Controller word 0: no controller, slot 189 all the same, after slot 16.
  std::vector<uint32_t> order;
  for (const auto& [slot, who] : slot_calls_) {
    // Other slots and other fighters are filtered out, leaving the relative order of the two calls
    // that matter.
    if (who == f && (slot == 16 || slot == 189)) order.push_back(slot);
  }
  EXPECT_EQ(order, (std::vector<uint32_t>{16, 189}));
  EXPECT_EQ(Link(f), 0u);
  EXPECT_EQ(g().ref<FighterController>(old).dropped, 0) << "another fighter's controller";
}

TEST_F(FighterFactoryTest, GameModeZeroCopiesTheSceneFloatsBitForBit) {
  State().gameMode = 0;
  GuestAddr scene_work = GlobalRecordAddress(GlobalRecord::kSceneWork);
  // The first word is a signalling NaN, which a load and store through floating-point conversion
  // may turn into a quiet one. With negative zero, 1.0 and an all-ones NaN beside it, equality
  // holds only for a copy of the raw bits.
  const uint32_t words[] = {0x7FA00001, 0x80000000, 0x3F800000, 0xFFFFFFFF};
  for (uint32_t i = 0; i < 4; ++i) g().set_u32(scene_work + 128 + 4 * i, words[i]);
  GuestAddr f = FighterFactory(g(), Record(12, 0));
  ASSERT_NE(f, 0u);
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(g().u32(f + 976 + 4 * i), words[i]) << i;
}

TEST_F(FighterFactoryTest, SpawnFighterAddsTheKindsDefaultsAndKeepsTheTeamOnlyWhenAsked) {
  State().gameMode = 1;
  PlantDefaults(12);
  PlantDefaults(2);
  PlantDefaults(57);  // past the table: never read
  struct Case {
    uint32_t kind;
    uint8_t flags;
    // The kind whose defaults entry is expected. It differs from `kind` for 57, which reads entry
    // 2.
    uint32_t defaultsOf;
    uint8_t team;
  };
  // Flag 2 is what keeps the caller's team 77; without it the team comes from the defaults, 12 for
  // kind 12. For kind 57 a team of 57 would betray a read past the end of the table.
  for (const Case& c : {Case{12, 0, 12, 12}, Case{12, 2, 12, 77}, Case{57, 0, 2, 2}}) {
    GuestAddr r = frame_.addr();
    ClearSpawnRecord(g(), r);
    auto& rec = g().ref<SpawnRecord>(r);
    rec.flags = c.flags;
    rec.team = 77;
    GuestAddr f = SpawnFighter(g(), r, c.kind, 5, 0x10000, 0x20000);
    ASSERT_NE(f, 0u) << c.kind;
    uint32_t k = c.defaultsOf;
    // Slot, kind, position and defaults are written back into the caller's record, which the
    // factory then reads.
    EXPECT_EQ(rec.slot, 5);
    EXPECT_EQ(rec.kind, c.kind);
    EXPECT_EQ(rec.team, c.team);
    EXPECT_EQ(rec.defaultB, uint8_t(k));
    EXPECT_EQ(rec.defaultC, 0x900 + k);
    EXPECT_EQ(rec.defaultD, uint8_t(k));
    EXPECT_EQ(rec.defaultE, 0xD00 + k);
    EXPECT_EQ(rec.x, 0x10000);
    EXPECT_EQ(rec.z, 0x20000);
    EXPECT_EQ(F(f).object.actor.team, c.team);
    EXPECT_EQ(F(f).object.body.kind, c.kind);
    EXPECT_EQ(F(f).object.body.position[2], 0x20000);
  }
}

TEST_F(FighterFactoryTest, ClearingTheRecordKeepsByteSeven) {
  GuestAddr r = frame_.addr();
  std::memset(g().host(r), 0xA5, sizeof(SpawnRecord));
  rex::CallGuest(g(), ClearSpawnRecordAddress, r);
  for (uint32_t off = 0; off < sizeof(SpawnRecord); ++off) {
    // Byte 7 is not part of the clearing, so a caller finds its previous content there.
    EXPECT_EQ(g().u8(r + off), off == 7 ? 0xA5 : 0) << off;
  }
}

TEST_F(FighterFactoryTest, AnOccupiedSlotOnlyMovesItsHandle) {
  GuestAddr first = FighterFactory(g(), Record(12, 2));
  GuestAddr second = FighterFactory(g(), Record(12, 2));
  EXPECT_EQ(SlotFighter(2), second);
  // The first fighter is neither destroyed nor unlisted, and keeps slot number 2 although the slot
  // now leads to the second.
  EXPECT_EQ(Category(0), (std::vector<GuestAddr>{first, second}));
  EXPECT_EQ(F(first).object.actor.slot, 2);
}

TEST_F(FighterFactoryTest, ASlotOutsideTheTableIsRefusedBeforeAnythingIsAllocated) {
  uint32_t live = heap().live_blocks();
  // 32 is the first number past the table, whose slots run from 0 to 31.
  EXPECT_EQ(FighterFactory(g(), Record(12, 32)), 0u);
  EXPECT_TRUE(built_.empty());
  EXPECT_EQ(heap().live_blocks(), live);
  EXPECT_TRUE(logs().Contains("slot 32 is outside the slot table"));
}

TEST_F(FighterFactoryTest, NoMemoryForTheFighterWritesNothing) {
  heap().FailAll(true);
  // The record's kind 0 does not matter, as `SpawnFighter` writes kind 12 over it.
  GuestAddr r = Record(0, 1);
  EXPECT_EQ(SpawnFighter(g(), r, 12, 1, 0, 0), 0u);
  EXPECT_EQ(SpawnCompanionFighter(g(), 0, 0, 0), 0u);
  heap().FailAll(false);
  EXPECT_TRUE(built_.empty());
  EXPECT_EQ(SlotFighter(1), 0u);
  // Slot 6 is the one the companion takes.
  EXPECT_EQ(SlotFighter(6), 0u);
  EXPECT_TRUE(slot_calls_.empty());
}

TEST_F(FighterFactoryTest, TheCompanionIsAKindSixFighterWithControllerKindFiveForItsOwner) {
  State().gameMode = 1;
  GuestAddr owner = FighterFactory(g(), Record(12, 0));
  // The second round has no owner and finds slot 6 still held by the first companion, so it also
  // covers a handle moving to a newer fighter.
  for (GuestAddr who : {owner, GuestAddr(0)}) {
    GuestAddr c = SpawnCompanionFighter(g(), who, 0x50000, 0x60000);
    ASSERT_NE(c, 0u);
    EXPECT_EQ(SlotFighter(6), c);
    EXPECT_EQ(F(c).object.body.kind, 6);
    EXPECT_EQ(F(c).object.body.position[0], 0x50000);
    EXPECT_EQ(F(c).object.body.position[2], 0x60000);
    EXPECT_EQ(F(c).object.actor.team, 0);
    EXPECT_EQ(F(c).object.actor.level, 0);
    GuestAddr controller = Link(c);
    ASSERT_NE(controller, 0u);
    EXPECT_EQ(built_.back(), (Built{0x82523158, 80}));
    EXPECT_EQ(HandleGet(g(), rex::AddrOf(controller, &FighterController::fighter)), c);
    // The owner is remembered in the controller's fourth handle, which stays empty when there is
    // none.
    EXPECT_EQ(HandleGet(g(), rex::AddrOf(controller, &FighterController::fourth)), who);
    // Parameter 17 when the companion belongs to a fighter, else the controller word's 0.
    EXPECT_EQ(C(controller).parameter, who ? 17 : 0);
    // The factory's own pass (controller word 0) and the companion's: slot 189 twice.
    EXPECT_EQ(std::count(slot_calls_.begin(), slot_calls_.end(), std::pair{189u, c}), 2);
  }
}

TEST_F(FighterFactoryTest, TheCompanionWithoutMemoryForItsControllerHasNone) {
  // The fighter's block comes; its slot holder and the controller's block do not.
  heap().FailAfter(1);
  GuestAddr c = SpawnCompanionFighter(g(), 0, 0, 0);
  heap().FailAll(false);
  ASSERT_NE(c, 0u);
  EXPECT_EQ(Link(c), 0u);
  // The controller's allocation failed before its constructor could be called. The fighter is
  // returned all the same and simply has no controller.
  EXPECT_EQ(built_.size(), 1u) << "only the fighter's constructor ran";
}

}  // namespace
}  // namespace qf::test
