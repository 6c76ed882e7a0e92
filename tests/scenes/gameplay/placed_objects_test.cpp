/*
 * Checks how a placement table becomes objects in the scene: which class each kind constructs, how
 * its record sets position, scale and layer, and what happens on bad tables or failed allocations.
 * Fake constructors stand at the classes' guest addresses and give each object a display table
 * whose binding slot is also fake. One run of CreatePlacedObjects therefore leaves two trails,
 * constructed_ from the constructors and recorded_ from the bindings, and the tests compare these
 * with kKinds. The later tests skip construction and call the placing methods directly on one
 * prepared object. Both trails grow across calls, so a test that loops or counts again clears them
 * first.
 */
#include "scenes/gameplay/placed_objects.h"

#include <cstring>
#include <utility>
#include <vector>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "tests/scenes/support/gameplay_fixture.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

// The kinds as the placement table of the image lists them, apart from the code's rows: the class's
// constructor, its allocation size and whether it is placed as a strip object.
struct KindCase {
  uint16_t kind;
  GuestAddr constructor;
  // Compared with the size of the heap block the constructor receives, so it checks the allocation
  // made by the code under test.
  uint32_t size;
  // Picks the fake display table the object gets, and with it the kind of placing call the test
  // expects.
  bool strip;
};
// Kinds 2 and 3 have no row because they place nothing. Kind 23 shares kind 1's constructor, so
// that address is registered twice; this works because both rows have the same size and strip
// flag.
const KindCase kKinds[] = {
    {1, 0x824439C8, 640, false},  {4, 0x82443BD0, 640, false},  {5, 0x82443AA0, 640, false},
    {6, 0x82443C48, 640, false},  {7, 0x82443CE0, 640, false},  {8, 0x82443D78, 640, false},
    {9, 0x82443E10, 640, false},  {10, 0x82443E88, 640, false}, {11, 0x82443F00, 640, false},
    {12, 0x82443F98, 640, false}, {13, 0x82444010, 640, false}, {14, 0x82444088, 640, false},
    {15, 0x82444120, 640, false}, {16, 0x824441B8, 640, false}, {17, 0x82444250, 640, false},
    {18, 0x824442E8, 640, false}, {19, 0x82443B38, 640, false}, {20, 0x82444380, 640, false},
    {21, 0x82444478, 584, true},  {22, 0x82444548, 584, true},  {23, 0x824439C8, 640, false},
};

class PlacedObjectsTest : public GamePlaySceneTest {
 protected:
  PlacedObjectsTest() {
    Build();
    // Has to follow Build, which leaves this field 0; with 0 here no record is placed at all.
    Scene().placedObjectGraphics = 0x82700000u;
    // The displays' slot 6 (the binding that starts placing) records which placing ran: a hit
    // object's display sits at +392, a strip object's at +380.
    for (const auto& display :
         {std::pair{kPlaceHit, uint32_t(offsetof(HitObject, graphic))},
          std::pair{kPlaceObject, uint32_t(offsetof(StripObject, graphic))}}) {
      const uint32_t kind = display.first, offset = display.second;
      // Eight entries of four bytes: slot 6 lies at byte 24, inside the table.
      const GuestAddr table = Alloc(4 * 8);
      const GuestAddr bind = NextFakeAddress();
      Fake(bind, [this, kind, offset](Guest g) {
        // The call brings the display in r3 and the graphics block in r4. Taking the display's
        // offset off r3 gives the object, so a hit object's display at object + 392 leads back to
        // the object. The scene stored beside them is the fixture's own.
        const GuestAddr object = g.ctx.r3.u32 - offset;
        recorded_.push_back({kind, scene_, object, g.ctx.r4.u32});
        // Runs in the middle of placing, which lets a test change the object or the table before
        // CreatePlacedObjects goes on.
        if (on_place_) on_place_(object);
      });
      g().set_u32(table + 4 * GraphicsObject::kSlotCreateTexturesFromImageFile, bind);
      display_tables_[kind == kPlaceHit ? 0 : 1] = table;
    }
    // Every class's constructor answers its memory cleared, with its display's table, and
    // records it.
    for (const KindCase& k : kKinds) {
      // r3 is both the first argument and the return register, so leaving it unchanged answers the
      // object's own address.
      Fake(k.constructor, [this, k](Guest g) {
        const GuestAddr object = g.ctx.r3.u32;
        const uint32_t size = heap().BlockSize(object);
        constructed_.push_back({k.constructor, object, size});
        // Clearing must come before the display table is stored, or it would wipe the pointer that
        // the binding call goes through.
        std::memset(g.host(object), 0, size);
        if (k.strip) {
          g.set_u32(rex::AddrOf(object, &StripObject::graphic), display_tables_[1]);
        } else {
          g.set_u32(rex::AddrOf(object, &HitObject::graphic), display_tables_[0]);
        }
      });
    }
  }
  GuestAddr display_tables_[2] = {};
  struct Constructed {
    GuestAddr constructor, object;
    uint32_t size;
  };

  // A table of records of the given kinds (record i at x = i).
  GuestAddr Table(std::initializer_list<uint16_t> kinds, int32_t count = -2) {
    // At least one record is allocated, so an empty list still gives the table a records address.
    const GuestAddr records =
        Alloc(uint32_t(sizeof(PlacementRecord) * std::max<size_t>(kinds.size(), 1)));
    uint16_t i = 0;
    for (uint16_t kind : kinds) {
      auto& r = g().ref<PlacementRecord>(records + uint32_t(sizeof(PlacementRecord)) * i);
      r.x = i++;
      r.kind = kind;
    }
    const GuestAddr table = Alloc(sizeof(PlacementTable));
    g().ref<PlacementTable>(table).records = records;
    // The default -2 stands for the number of kinds given. This keeps 0 and -1 free for tests that
    // need an empty or a negative count.
    g().ref<PlacementTable>(table).count = count == -2 ? int32_t(kinds.size()) : count;
    return table;
  }
  GuestAddr Record(GuestAddr table, uint32_t i) {
    return g().ref<PlacementTable>(table).records + uint32_t(sizeof(PlacementRecord)) * i;
  }

  // Kept in order of construction, so index i matches the i-th record that got as far as its
  // constructor.
  std::vector<Constructed> constructed_;
};

TEST_F(PlacedObjectsTest, EachKindConstructsItsClassAndPlacesIt) {
  for (const KindCase& k : kKinds) {
    constructed_.clear();
    recorded_.clear();
    const GuestAddr table = Table({k.kind});
    GamePlayScene::CreatePlacedObjects(g(), scene_, table);
    ASSERT_EQ(constructed_.size(), 1u) << k.kind;
    EXPECT_EQ(constructed_[0].constructor, k.constructor) << k.kind;
    EXPECT_EQ(constructed_[0].size, k.size) << k.kind;
    // Just one placing call of the expected sort may appear; the last check of the loop rules out
    // the other sort.
    const auto places = CallsOf(k.strip ? kPlaceObject : kPlaceHit);
    ASSERT_EQ(places.size(), 1u) << k.kind;
    EXPECT_EQ(places[0].a, scene_);
    EXPECT_EQ(places[0].b, constructed_[0].object);
    EXPECT_EQ(places[0].c, 0x82700000u) << "bound to the scene's block";
    EXPECT_EQ(CallsOf(k.strip ? kPlaceHit : kPlaceObject).size(), 0u) << k.kind;
  }
}

TEST_F(PlacedObjectsTest, KindsOutsideTheTableAndKinds2And3PlaceNothing) {
  // One kind below the table, one just above its last kind 23, the two gaps, and the largest
  // 16-bit value.
  const GuestAddr table = Table({0, 24, 2, 3, 0xFFFF});
  // Taken after the table is built, so only CreatePlacedObjects can change the number before it is
  // compared.
  const uint32_t live = heap().live_blocks();
  GamePlayScene::CreatePlacedObjects(g(), scene_, table);
  EXPECT_TRUE(constructed_.empty());
  EXPECT_TRUE(recorded_.empty());
  EXPECT_EQ(heap().live_blocks(), live);
}

TEST_F(PlacedObjectsTest, TheKindsSetUpComesAfterPlacing) {
  image().F32(kStripTuningKind21, 1.5f);
  image().F32(kStripTuningKind22, 2.5f);
  // Placing puts a deep hit object in layer 6 and one at the middle depth code in layer 2; kind
  // 23's own set-up then wins.
  struct Case {
    uint16_t kind, z;
    uint32_t layer;
  };
  // 0xFFC0 is -64 as a signed 16-bit depth, below the -48 limit, so placing alone gives layer 6,
  // as kind 1 shows. Kind 23 has the same depth but ends in layer 1, so its own set-up ran after
  // placing.
  for (const Case& c : {Case{23, 0xFFC0, 1}, Case{1, 0xFFC0, 6}, Case{1, 0x7FFD, 2}}) {
    constructed_.clear();
    const GuestAddr table = Table({c.kind});
    g().ref<PlacementRecord>(Record(table, 0)).z = c.z;
    GamePlayScene::CreatePlacedObjects(g(), scene_, table);
    ASSERT_EQ(constructed_.size(), 1u);
    EXPECT_EQ(uint32_t(g().ref<HitObject>(constructed_[0].object).graphic.base.layer), c.layer)
        << c.kind;
  }
  // The -7 is written during placing. Finding 0 and 46 afterwards shows that the set-up of kinds
  // 21 and 22 overwrites what placing left.
  on_place_ = [&](GuestAddr object) { g().ref<StripObject>(object).depthOffset = int16_t(-7); };
  constructed_.clear();
  GamePlayScene::CreatePlacedObjects(g(), scene_, Table({21, 22}));
  ASSERT_EQ(constructed_.size(), 2u);
  const StripObject& s21 = g().ref<StripObject>(constructed_[0].object);
  const StripObject& s22 = g().ref<StripObject>(constructed_[1].object);
  EXPECT_EQ(float(s21.graphic.base.height), 1.5f);
  EXPECT_EQ(int16_t(s21.depthOffset), 0);
  EXPECT_EQ(float(s22.graphic.base.height), 2.5f);
  EXPECT_EQ(int16_t(s22.depthOffset), 46);
}

TEST_F(PlacedObjectsTest, NothingWithoutTableRecordsOrGraphics) {
  struct Case {
    const char* what;
    GuestAddr table;
    GuestAddr graphics;
  };
  // The count stays 1 while the records address is 0, so only a check of the address itself can
  // stop the walk.
  const GuestAddr no_records = Table({1});
  g().ref<PlacementTable>(no_records).records = 0;
  for (const Case& c :
       {Case{"null table", 0, 0x82700000u}, Case{"empty", Table({1}, 0), 0x82700000u},
        Case{"negative count", Table({1}, -1), 0x82700000u},
        Case{"no records", no_records, 0x82700000u}, Case{"graphics unbound", Table({1, 4}), 0}}) {
    // Set for every case, because the last one clears it and is otherwise a valid table of two
    // records.
    Scene().placedObjectGraphics = c.graphics;
    GamePlayScene::CreatePlacedObjects(g(), scene_, c.table);
    EXPECT_TRUE(constructed_.empty()) << c.what;
    EXPECT_TRUE(recorded_.empty()) << c.what;
  }
}

TEST_F(PlacedObjectsTest, TheCountIsReadBeforeEachRecordAndBounded) {
  // The first object's construction shortens the table: the walk ends after it.
  const GuestAddr table = Table({4, 4, 4});
  // The count drops from 3 to 1 while the first object is being placed. A walk that had read the
  // count once at the start would construct three.
  on_place_ = [&](GuestAddr) { g().ref<PlacementTable>(table).count = 1; };
  GamePlayScene::CreatePlacedObjects(g(), scene_, table);
  EXPECT_EQ(constructed_.size(), 1u);
  // A count beyond any table stops after 10,000 records (all kind 0 here).
  on_place_ = nullptr;
  const GuestAddr huge = Table({});
  // Room for exactly 10,000 records, the number the walk may visit; the huge count would otherwise
  // take it past the end of this memory.
  g().ref<PlacementTable>(huge).records = Alloc(sizeof(PlacementRecord) * 10000);
  g().ref<PlacementTable>(huge).count = 0x7FFFFFFF;
  GamePlayScene::CreatePlacedObjects(g(), scene_, huge);
  EXPECT_EQ(logs().Count("stopped after 10000"), 1u);
}

TEST_F(PlacedObjectsTest, AFailedAllocationSkipsOnlyItsRecord) {
  const GuestAddr table = Table({4, 5});
  // Lets one allocation succeed, which goes to kind 4, and fails the next, for kind 5. The table
  // is built before this so that it cannot use up the allowance.
  heap().FailAfter(1);
  GamePlayScene::CreatePlacedObjects(g(), scene_, table);
  heap().FailAll(false);
  ASSERT_EQ(constructed_.size(), 1u);
  EXPECT_EQ(constructed_[0].constructor, 0x82443BD0u);
  EXPECT_EQ(CallsOf(kPlaceHit).size(), 1u);
}

TEST_F(PlacedObjectsTest, AClassNotAnsweredGivesItsBlockBack) {
  // Replaces the fixture's fake for kind 4 with a constructor that answers 0, which the scene
  // takes as a failure.
  FakeReturning(0x82443BD0, 0);
  const GuestAddr table = Table({4, 4});
  const uint32_t live = heap().live_blocks();
  GamePlayScene::CreatePlacedObjects(g(), scene_, table);
  EXPECT_EQ(heap().live_blocks(), live);
  EXPECT_TRUE(recorded_.empty());
  // Two records fail in the same way, but the line is logged once.
  EXPECT_EQ(logs().Count("kind 4 could not be constructed"), 1u);
}

TEST_F(PlacedObjectsTest, ARealHitObjectRegistersItself) {
  // The plain hit object's own constructor (not the fake) on a fresh test.
  runtime().RegisterFunction(HitObject::ConstructAddress, &rex::GuestEntry<&HitObject::Construct>);
  GamePlayScene::CreatePlacedObjects(g(), scene_, Table({1}));
  // The category heads lie 8 bytes apart, so this is the head of category 1. Its first node's
  // owner must be the new object, recognised by the real class table.
  const GuestAddr head = g().u32(kCategoryArrayAddress) + 8 * 1;
  ASSERT_NE(g().u32(head), 0u);
  const GuestAddr object = g().ref<ListNode>(g().u32(head)).owner;
  EXPECT_EQ(g().u32(object), HitObject::kVTable);
}

// Placing on its own: a cleared object with the hit display's table, a record of the test's.
class PlacementTest : public PlacedObjectsTest {
 protected:
  // No constructor runs here, so the display table is set by hand; both placing methods call
  // through it. The layer depths 10 and 13 have an odd sum, so their midpoint 11.5 would show a
  // result cut to whole units.
  PlacementTest() {
    object_ = Alloc(HitObject::kSize);
    g().set_u32(rex::AddrOf(object_, &HitObject::graphic), display_tables_[0]);
    record_ = Alloc(sizeof(PlacementRecord));
    auto& depths = g().ref<ScaleRecord>(GetScaleRecord(g()));
    depths.divisorBase = 400;
    depths.layer0Depth = 10;
    depths.layer1Depth = 13;
  }
  PlacementRecord& R() { return g().ref<PlacementRecord>(record_); }
  BodyRecord& Body() { return g().ref<GameObject>(object_).body; }
  GuestAddr object_ = 0, record_ = 0;
};

TEST_F(PlacementTest, DepthCodesTakeTheLayerDepthsAndAZeroFactorComesFromTheDepth) {
  struct Case {
    uint16_t z;
    int16_t factor;
    // The depth is 16.16, while a factor of 256 means 1.0. A record factor of 0 is replaced by 256
    // divided by 400 / (400 + z): at z = 100 that is 256 / 0.8 = 320. At z = -400 the sum is 0 and
    // a divisor of 1 takes its place, so the ratio is 400 and the integer division gives 0.
    int32_t wantZ, wantFactor;
  } cases[] = {
      {0x7FFD, 256, 0xB8000, 256},      // halfway between 10 and 13: 11.5
      {0x7FFE, 256, Fixed16(10), 256},  // layer 0's depth
      {0x7FFF, 256, Fixed16(13), 256},  // layer 1's depth
      {0, 0, 0, 256},                   // depth 0: 1.0
      {100, 0, Fixed16(100), 320},      // 400 / 500 of the unit: 1.25
      {500, 256, Fixed16(500), 256},    // a factor of its own stays
      {0xFE70, 0, int32_t(0xFE700000), 16777216 / (400 * 65536)},  // -400: divisor 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.z);
    R().x = 7;
    R().y = 0xFFFF;  // wraps to -1.0
    R().z = c.z;
    R().depthFactor = c.factor;
    R().facing = 1;
    GamePlayScene::ApplyPlacement(g(), scene_, object_, record_);
    EXPECT_EQ(int32_t(Body().position[0]), Fixed16(7));
    EXPECT_EQ(int32_t(Body().position[1]), int32_t(0xFFFF0000));
    EXPECT_EQ(int32_t(Body().position[2]), c.wantZ);
    EXPECT_EQ(int32_t(Body().scale), c.wantFactor);
    EXPECT_EQ(Body().facing, 1);
  }
}

TEST_F(PlacementTest, HitObjectsGoBehindBelowMinus48UnlessAtTheMiddleCodeAndNullIsSkipped) {
  struct Case {
    uint16_t z;
    uint32_t layer;
  } cases[] = {{uint16_t(-48), 5}, {uint16_t(-49), 6}, {0x7FFD, 2}, {0, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.z);
    // Reset for each case, since the object is shared and would otherwise keep the layer of the
    // case before.
    g().ref<HitObject>(object_).graphic.base.layer = 5u;
    R().z = c.z;
    GamePlayScene::PlaceHitObject(g(), scene_, object_, record_);
    EXPECT_EQ(uint32_t(g().ref<HitObject>(object_).graphic.base.layer), c.layer);
  }
  // The middle code wins even when the layer depths lie below -48.
  g().ref<ScaleRecord>(GetScaleRecord(g())).layer0Depth = uint16_t(-100);
  g().ref<ScaleRecord>(GetScaleRecord(g())).layer1Depth = uint16_t(-100);
  // The midpoint of the two depths is now -100, which as a plain depth would mean layer 6; the
  // code in the record decides first.
  R().z = 0x7FFD;
  GamePlayScene::PlaceHitObject(g(), scene_, object_, record_);
  EXPECT_EQ(uint32_t(g().ref<HitObject>(object_).graphic.base.layer), 2u);

  recorded_.clear();
  // With a null object all three methods must return before reaching the binding, so nothing is
  // recorded.
  GamePlayScene::PlaceHitObject(g(), scene_, 0, record_);
  GamePlayScene::PlaceObject(g(), scene_, 0, record_);
  GamePlayScene::ApplyPlacement(g(), scene_, 0, record_);
  EXPECT_TRUE(recorded_.empty());
}

TEST_F(PlacementTest, StripObjectsTakeTheirPointCountAndWidthAndKeepTheirLayer) {
  const GuestAddr strip = Alloc(StripObject::kSize);
  g().set_u32(rex::AddrOf(strip, &StripObject::graphic), display_tables_[1]);
  g().ref<StripObject>(strip).graphic.base.layer = 9u;
  // Deep enough to send a hit object to layer 6, so the unchanged layer 9 shows that strip objects
  // skip that rule.
  R().z = uint16_t(-60);
  R().auxValue = 12;
  R().auxWord = 0x1234u;
  GamePlayScene::PlaceObject(g(), scene_, strip, record_);
  EXPECT_EQ(int16_t(g().ref<StripObject>(strip).pointCount), 12);
  EXPECT_EQ(int32_t(g().ref<StripObject>(strip).width), 0x1234);
  EXPECT_EQ(uint32_t(g().ref<StripObject>(strip).graphic.base.layer), 9u);
  EXPECT_EQ(int32_t(g().ref<GameObject>(strip).body.position[2]), -60 * 65536);
  ASSERT_EQ(CallsOf(kPlaceObject).size(), 1u);
}

}  // namespace
}  // namespace qf::test
