/*
 * Checks how a ground patch is drawn as a strip of projected rows running from far to near. The
 * fixture builds a patch in a projecting view and swaps the tables of its two drawing members for
 * recording ones. Expected works the row rule out again through the same view projection, and the
 * tests compare its rows with those the draw left in both members. The recorded calls then show
 * which member was registered for drawing.
 */
#include <vector>

#include "core/drawing/draw_lists.h"
#include "core/graphics/graphics_object.h"
#include "core/records/global_records.h"
#include "core/records/settings.h"
#include "core/sprites/sprite_object_c.h"
#include "tests/world/support/object_frame_fixture.h"
#include "world/attacks/attack_classes.h"
#include "world/attacks/attack_draws.h"
#include "world/display/trail_displays.h"
#include "world/effects_c/element_arrays.h"
#include "world/fighter_services/view_projection.h"

namespace qf::test {
namespace {

constexpr GuestAddr kStrip = offsetof(AttackObject39, display);
constexpr GuestAddr kSprite = offsetof(AttackObject39, sprite);
// Both members keep a row array of the same kind, so one reader serves both and needs only the
// offset.
constexpr GuestAddr kStripRows = kStrip + DisplayObject59::kSamples;
constexpr GuestAddr kSpriteRows = kSprite + offsetof(SpriteObjectC, points);
constexpr int32_t kX = 0x00200000, kY = 0x00100000, kZ = 0x00400000;

// A host copy of a guest row. The comparison is exact, without tolerance, so Expected must do its
// float arithmetic just as the draw does.
struct Row {
  float lx, ly, rx, ry, v;
  bool operator==(const Row&) const = default;
};

// A hitting ground patch in a projecting view, its two members on recording tables (slot 9
// prepares the strip, slot 6 the sprite; RegisterDrawable asks slot 3).
class GroundStripTest : public ObjectFrameTest {
 protected:
  GroundStripTest() {
    ProjectingView();
    owner_ = NewOwner(1);
    patch_ = AttackObject40::Construct(g(), crt::OperatorNew(g(), 888), owner_);
    // Planted after construction, because the constructor sets up the members itself. Both share
    // one table, so the recorded object address is what tells their calls apart.
    GuestAddr table = PlantTable(0, 12);
    g().set_u32(patch_ + kStrip, table);
    g().set_u32(patch_ + kSprite, table);
    BodyRecord& b = Obj(patch_).body;
    b.position[0] = kX;
    b.position[1] = kY;
    b.position[2] = kZ;
    b.drawLayer = 16;
    b.scaleX = 256;
    b.scaleY = 256;
  }
  void Mode(uint8_t m) { g().ref<Settings>(GetSettings(g())).displayMode = m; }
  std::vector<Row> Rows(GuestAddr array) {
    std::vector<Row> out;
    const ElementArray& a = g().ref<ElementArray>(patch_ + array);
    // The array is bounded by two guest addresses, and equal ones mean no rows.
    for (GuestAddr at = a.items.first; at < a.items.last; at += sizeof(StripRow)) {
      const StripRow& r = g().ref<StripRow>(at);
      out.push_back({r.leftX, r.leftY, r.rightX, r.rightY, r.v});
    }
    return out;
  }
  // The rows the strip rule gives for `n` rows `h` units either side of the patch's x.
  std::vector<Row> Expected(int32_t n, int32_t h) {
    // A separate object with the same body is moved about for the projection, so working out the
    // expected rows never disturbs the patch under test.
    GuestAddr probe = NewAttack();
    Obj(probe).body = Obj(patch_).body;
    GuestAddr out = Alloc(8);
    auto at = [&](int32_t x, int32_t z) {
      Obj(probe).body.position[0] = x;
      Obj(probe).body.position[2] = z;
      ComputeObjectViewPosition(g(), probe, out, 0, 0);
      return std::array<float, 2>{g().f32(out), g().f32(out + 4)};
    };
    std::vector<Row> rows;
    float last = 0.0f;
    for (int32_t i = 0; i < n; ++i) {
      // Rows start n/2 units behind the patch and come nearer by 1.0 each. For 72 rows that runs
      // from +36 to -35.
      int32_t z = kZ + (n / 2 - i) * 0x10000;
      auto l = at(kX - h * 0x10000, z);
      // The gap is measured from the last row kept, not the last one tried. Screen heights of
      // 10.0, 10.4, 10.9 and 11.1 keep the first and the last.
      if (l[1] - last < 1.0f) continue;
      auto r = at(kX + h * 0x10000, z);
      // The texture position follows the row's index, not the number kept, so skipped rows do not
      // shift the picture.
      rows.push_back({l[0], l[1], r[0], r[1], float(i) / float(n)});
      last = l[1];
    }
    return rows;
  }
  std::vector<GuestAddr> Calls(uint32_t slot) {
    std::vector<GuestAddr> out;
    for (const ObjectCall& c : ObjectCallsOf(slot)) out.push_back(c.object);
    return out;
  }

  GuestAddr owner_ = 0, patch_ = 0;
};

TEST_F(GroundStripTest, ModeOneDrawsFortyEightRowsThroughTheSpriteOthersSeventyTwoThroughTheStrip) {
  for (uint8_t mode : {0, 1, 2}) {
    object_calls_.clear();
    Mode(mode);
    AttackObject39::Draw(g(), patch_);
    const int32_t base = mode == 1 ? 48 : 72;
    std::vector<Row> want = Expected(base, base / 2);
    // Without this check two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(Rows(kStripRows), want) << int(mode);
    EXPECT_EQ(Rows(kSpriteRows), want) << int(mode);
    EXPECT_EQ(Obj(patch_).body.position[0], kX) << "x restored";
    EXPECT_EQ(Obj(patch_).body.position[2], kZ) << "z restored";
    EXPECT_EQ(g().ref<GraphicsObject>(patch_ + kStrip).sortKey, kZ - 16);
    EXPECT_EQ(g().ref<SpriteObject>(patch_ + kSprite).sortKey, kZ - 16);
    EXPECT_EQ(Calls(GraphicsObject::kSlotUpdateVertices), std::vector<GuestAddr>{patch_ + kStrip});
    EXPECT_EQ(Calls(kAttackSpritePrepareSlot), std::vector<GuestAddr>{patch_ + kSprite});
    // Both members are filled and prepared in every mode, but only one is registered: the sprite
    // in mode 1, the strip otherwise.
    EXPECT_EQ(Calls(Drawable::kSlotInFirstPass),
              std::vector<GuestAddr>{mode == 1 ? patch_ + kSprite : patch_ + kStrip});
  }
}

TEST_F(GroundStripTest, RowsEmptiedEachDrawKeepTheirStorage) {
  Mode(0);
  AttackObject39::Draw(g(), patch_);
  GuestAddr first = g().ref<ElementArray>(patch_ + kStripRows).items.first;
  uint32_t live = heap().live_blocks();
  AttackObject39::Draw(g(), patch_);
  // The second draw must reuse the first one's storage: no new blocks, and the rows at the same
  // address.
  EXPECT_EQ(heap().live_blocks(), live);
  EXPECT_EQ(g().ref<ElementArray>(patch_ + kStripRows).items.first, first);
  EXPECT_EQ(Rows(kStripRows), Expected(72, 36)) << "not appended to the last frame's";

  // No rows at scale 0: the arrays empty, the strip still registered.
  object_calls_.clear();
  Obj(patch_).body.scaleY = 0;
  AttackObject39::Draw(g(), patch_);
  EXPECT_TRUE(Rows(kStripRows).empty());
  EXPECT_TRUE(Rows(kSpriteRows).empty());
  EXPECT_EQ(Calls(Drawable::kSlotInFirstPass), std::vector<GuestAddr>{patch_ + kStrip});
}

TEST_F(GroundStripTest, RowsCloserThanOneScreenUnitAreSkippedAndHugeScalesStopAtTenThousand) {
  Mode(0);
  // The scale multiplies only the depth, 72 times 8 making 576 rows. The half width stays 36
  // because scaleX is still 256.
  Obj(patch_).body.scaleY = 256 * 8;  // 576 rows over 576 units of depth
  AttackObject39::Draw(g(), patch_);
  std::vector<Row> rows = Rows(kStripRows);
  EXPECT_EQ(rows, Expected(576, 36));
  EXPECT_LT(rows.size(), 576u) << "the far rows crowd together";
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_GE(rows[i].ly - rows[i - 1].ly, 1.0f);

  // The largest scale whose product with 72 still fits in 32 bits. It asks for over eight million
  // rows, so the cap has to act, and two draws must log it only once.
  Obj(patch_).body.scaleY = 0x7FFFFFFF / 72;
  AttackObject39::Draw(g(), patch_);
  AttackObject39::Draw(g(), patch_);
  EXPECT_LE(Rows(kStripRows).size(), 10000u);
  EXPECT_EQ(logs().Count("ground strip asks for"), 1u);
  EXPECT_EQ(Obj(patch_).body.position[2], kZ);
}

}  // namespace
}  // namespace qf::test
