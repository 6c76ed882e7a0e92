// The kind-53 burst attack: the glows of frame 1, the fans of frame 2 by facing, the single shots
// on multiples of 3 of the tick counter, and the end that takes precedence.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/maths/vector_routines.h"
#include "fighters/kind47/fighter_kind53.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/attacks/attack_tables.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;
using K = FighterKind53;
// One whole unit in the 16.16 fixed-point form of positions and velocities. Literals such as 100 *
// U read as 100.0.
constexpr int32_t U = Fixed16(1);

class Kind53BurstTest : public KindFighterTest {
 protected:
  Kind53BurstTest() {
    HearSoundEffects();
    ObjectRegistry::Init(g(), 2);
  }
  // Filters what was made since the snapshot by class table, so the sparks that accompany the
  // shots are not counted. Take the snapshot just before the step under test.
  std::vector<GuestAddr> Shots(const std::vector<GuestAddr>& before, uint8_t number) {
    return MadeOf(before, rex::ClassTableAddress(g(), DeclaredAttackClass(number)));
  }
  const BodyRecord& Of(GuestAddr object) { return g().ref<GameObject>(object).body; }
  GuestAddr Kind53(uint8_t facing = 0) {
    GuestAddr f = NewKind(sizeof(K));
    K::Construct(g(), f);
    // Must come after Construct, which writes the class's own table. With the fixture's table in
    // place the test can count the slot calls.
    g().set_u32(f, vtable_);
    Body(f).facing = facing;
    Body(f).scale = 384;
    Body(f).scaleX = 256;
    Body(f).scaleY = 256;
    Body(f).drawLayer = 5;
    Place(f, 100 * U, 150 * U, 10 * U);
    return f;
  }
  // The table value is narrowed to a signed 16-bit number, so sines and cosines of the lower half
  // keep their minus sign.
  int32_t S(int32_t a) { return int16_t(SinFromTable(g(), a)); }
  int32_t C(int32_t a) { return int16_t(CosFromTable(g(), a)); }
};

TEST_F(Kind53BurstTest, Frame1GlowsOnEvenTicksAndRestartsOnItsFirstUpdate) {
  GuestAddr f = Kind53(1);
  frame_ = 1;
  // 7 is odd, so glows can appear only if the frame's first update resets the counter before
  // testing whether it is even.
  F(f).stepCounter.count = 7;
  new_frame_ = true;
  std::vector<GuestAddr> before = Objects();
  EXPECT_EQ(K::StepBurstAttack(g(), f), 1u);
  EXPECT_EQ(F(f).stepCounter.count, 0);
  std::vector<GuestAddr> glows = MadeSince(before);
  ASSERT_EQ(glows.size(), 3u);
  // Facing -x: 8.0 and 50.0 in front (smaller x) and 58.0 and 28.0 up, 40.0 behind 24.0 up.
  const int32_t xs[] = {92 * U, 50 * U, 140 * U}, ys[] = {92 * U, 122 * U, 126 * U};
  // Up is smaller y: the first glow is at 100 - 8 = 92 and 150 - 58 = 92, the third, behind, at
  // 100 + 40 = 140 and 150 - 24 = 126.
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Of(glows[i]).position[0], xs[i]) << i;
    EXPECT_EQ(Of(glows[i]).position[1], ys[i]) << i;
    EXPECT_EQ(Of(glows[i]).position[2], 10 * U) << i;
  }
  EXPECT_EQ(CountOf(kind_slot::kFrameHold), 1u);
  new_frame_ = false;
  F(f).stepCounter.count = 3;
  before = Objects();
  K::StepBurstAttack(g(), f);
  EXPECT_TRUE(MadeSince(before).empty());
  // The hold slot is called again although the odd tick made no glow. The count is 2 because the
  // calls were not cleared in between.
  EXPECT_EQ(CountOf(kind_slot::kFrameHold), 2u);
}

TEST_F(Kind53BurstTest, TheFansComeOnceByFacingThenASingleOnTheSameUpdate) {
  for (uint8_t facing : {0, 1}) {
    SCOPED_TRACE(int(facing));
    GuestAddr f = Kind53(facing);
    F(f).object.actor.stats[2] = 4;
    // 5 is no multiple of 3, so the single below also proves that the counter was reset before its
    // test.
    F(f).stepCounter.count = 5;
    frame_ = 2;
    new_frame_ = true;
    ScriptDraws({0});  // the single's angle 272
    QuietCooldowns();
    size_t played = Played().size();
    // Both facings run on one fixture, so calls of the first pass would otherwise be counted in
    // the second.
    slot_calls_.clear();
    std::vector<GuestAddr> before = Objects();
    EXPECT_EQ(K::StepBurstAttack(g(), f), 1u);
    std::vector<GuestAddr> fans = Shots(before, 1);
    ASSERT_EQ(fans.size(), 6u);
    const int32_t d = facing ? 1 : -1;
    // Each angle for facing 1 is 1024 minus its counterpart for facing 0, as in 864 = 1024 - 160.
    // That flips the sine and keeps the cosine, mirroring the fan in x.
    const std::vector<int32_t> angles = facing ? std::vector<int32_t>{864, 800, 736, 352, 288, 224}
                                               : std::vector<int32_t>{160, 224, 288, 672, 736, 800};
    for (size_t i = 0; i < 6; ++i) {
      const int32_t a = angles[i];
      const bool front = i < 3;
      const BodyRecord& t = Of(fans[i]);
      // 256 * 12800 is 50.0 and 256 * 10240 is 40.0, so three shots centre 50.0 in front and three
      // 40.0 behind. The sine term then moves each shot out along its own angle by four times its
      // velocity.
      const int32_t x = 100 * U + 64 * ((256 * S(a)) / 256) + d * 256 * (front ? -12800 : 10240);
      const int32_t y = 150 * U - 256 * (front ? 7168 : 6144) - 64 * ((256 * C(a)) / 256);
      EXPECT_EQ(t.position[0], x) << a;
      EXPECT_EQ(t.position[1], y) << a;
      EXPECT_EQ(t.velocity[0], 16 * S(a)) << a;
      EXPECT_EQ(t.velocity[1], -16 * C(a)) << a;
      EXPECT_EQ(t.acceleration[2], 36 * 512);
    }
    // The single follows at once (the counter is 0): 8.0 in front and 58.0 up, its velocity
    // not mirrored.
    std::vector<GuestAddr> singles = Shots(before, 2);
    ASSERT_EQ(singles.size(), 1u);
    EXPECT_EQ(Of(singles[0]).position[0], 100 * U - d * 8 * U);
    EXPECT_EQ(Of(singles[0]).velocity[0], 32 * S(272));
    EXPECT_EQ(Of(singles[0]).acceleration[0], 0);
    // A spark with every shot.
    EXPECT_EQ(MadeSince(before).size(), 14u);
    EXPECT_EQ(F(f).stepCounter.count, 0);
    EXPECT_EQ(CountOf(kind_slot::kAttackEventA), 1u);
    std::vector<int32_t> sounds = PlayedIds(played);
    // Sound 29 for the fans and again for the single (the second within the re-trigger guard).
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), 29), sounds.end());
  }
}

TEST_F(Kind53BurstTest, LaterSinglesUseTheSignedRemainder) {
  GuestAddr f = Kind53();
  frame_ = 2;
  // Signed, -3 leaves remainder 0 and shoots, while -1 leaves -1 and does not. An unsigned
  // remainder would swap the two, since 4294967295 divides by 3 and 4294967293 does not.
  for (auto [tick, shot] : {std::pair{-3, true}, {-1, false}, {4, false}, {6, true}}) {
    F(f).stepCounter.count = tick;
    std::vector<GuestAddr> before = Objects();
    K::StepBurstAttack(g(), f);
    EXPECT_EQ(Shots(before, 2).size(), shot ? 1u : 0u) << tick;
    EXPECT_TRUE(Shots(before, 1).empty());
  }
}

TEST_F(Kind53BurstTest, TheEndTakesPrecedence) {
  GuestAddr f = Kind53();
  frame_ = 2;
  new_frame_ = true;
  // Set together with the entry of frame 2, which would otherwise throw the fans; the end must be
  // tested first.
  finished_ = true;
  std::vector<GuestAddr> before = Objects();
  EXPECT_EQ(K::StepBurstAttack(g(), f), 0u);
  EXPECT_EQ(CountOf(kind_slot::kEndAction), 1u);
  EXPECT_TRUE(MadeSince(before).empty());
}

}  // namespace
}  // namespace qf::test
