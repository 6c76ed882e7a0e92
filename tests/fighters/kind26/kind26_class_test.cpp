// The kind-26 class: the dash's target point (the depth clamped into the scale record's range)
// keeping the other action words, and the emitter step's mirrored pair and sprite-page step.
#include <gtest/gtest.h>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "fighters/kind26/fighter_kind26.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/actions/command_dispatch.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;
using K = FighterKind26;

constexpr GuestAddr kDash = 0x8254BCA0;

class Kind26Test : public KindFighterTest {
 protected:
  Kind26Test() {
    ObjectRegistry::Init(g(), 2);  // the effects register there
  }
  GuestAddr Kind26() { return NewKind(sizeof(FighterKind26)); }
  FighterKind26& View(GuestAddr f) { return g().ref<FighterKind26>(f); }
};

TEST_F(Kind26Test, TheDashAimsAheadOnTheGroundAndFurtherInDepthWithinRange) {
  HearSoundEffects();
  ScaleRecord& s = g().ref<ScaleRecord>(GetScaleRecord(g()));
  s.lowBound = 0;
  s.highBound = 300;
  struct Case {
    uint8_t facing;
    int32_t z, targetZ;
  };
  for (const Case& c : {Case{0, Fixed16(50), Fixed16(242)}, Case{1, Fixed16(200), Fixed16(300)}}) {
    SCOPED_TRACE(int(c.facing));
    QuietCooldowns();
    GuestAddr f = Kind26();
    SetMidAction(f);
    Body(f).familyWord = Fixed16(210);
    Place(f, Fixed16(500), Fixed16(180), c.z);
    Body(f).facing = c.facing;
    slot_calls_.clear();
    size_t played = Played().size();
    EXPECT_EQ(RunAt(kDash, f), 1u);
    ExpectStartSlots(false, 162, false);
    EXPECT_EQ(Body(f).velocity[0], c.facing ? Fixed16(244) : Fixed16(756));
    EXPECT_EQ(Body(f).velocity[1], Fixed16(210));
    EXPECT_EQ(Body(f).velocity[2], c.targetZ);
    // The other action words stay as they were: the action words are not cleared.
    EXPECT_EQ(Body(f).acceleration[0], kMidAction);
    EXPECT_EQ(Body(f).acceleration[2], kMidAction);
    EXPECT_EQ(F(f).object.actor.command, 41);
    EXPECT_EQ(F(f).object.actor.actionStarted, 0);
    ASSERT_EQ(Played().size(), played + 1);
    EXPECT_EQ(Played().back().id, 1179);
  }
}

TEST_F(Kind26Test, TheEmitterPairsOnFrameOnesFirstTickAndStepsThePageEveryCall) {
  GuestAddr f = Kind26();
  Place(f, Fixed16(400), Fixed16(200), Fixed16(30));
  Body(f).scale = 256;
  Body(f).scaleX = 256;
  Body(f).scaleY = 256;
  Body(f).drawLayer = 4;
  struct Case {
    int32_t frame;
    bool newFrame;
    bool emits;
  };
  for (const Case& c : {Case{1, true, true}, Case{1, false, false}, Case{2, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.frame << " " << c.newFrame);
    frame_ = c.frame;
    new_frame_ = c.newFrame;
    uint32_t step = View(f).spriteStep;
    auto before = Objects();
    EXPECT_EQ(K::EmitterActionStep(g(), f), 1u);
    EXPECT_EQ(View(f).spriteStep, step == 0 ? 1u : 0u);  // the sprite page's step ran once
    EXPECT_EQ(MadeSince(before).size(), c.emits ? 2u : 0u);
    if (c.emits) {
      // The second of the pair: 48.0 to the left (the first 48.0 to the right), 64.0 above.
      const TransformRecord& e = F(f).spawnParams;
      EXPECT_EQ(e.position[0], Fixed16(400) - Fixed16(48));
      EXPECT_EQ(e.position[1], Fixed16(200) - Fixed16(64));
      EXPECT_EQ(e.position[2], Fixed16(30));
      EXPECT_EQ(e.facing, 1);
      EXPECT_EQ(e.velocity[0], 0x40000);
      EXPECT_EQ(e.drawLayer, 5);
      auto made = MadeSince(before);
      EXPECT_EQ(g().ref<GameObject>(made[0]).body.position[0], Fixed16(448));
    }
  }
  // The end of the animation ends the action before any emission or page step.
  finished_ = true;
  uint32_t step = View(f).spriteStep;
  EXPECT_EQ(K::EmitterActionStep(g(), f), 0u);
  EXPECT_EQ(View(f).spriteStep, step);
  EXPECT_EQ(CountOf(kind_slot::kEndAction), 1u);
}

}  // namespace
}  // namespace qf::test
