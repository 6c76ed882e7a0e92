// The kind-30 gauge move's sound: asked once, with its attack object, on frame 2's first tick.
#include <gtest/gtest.h>

#include "fighters/kind30/fighter_kind30.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using K = FighterKind30;

class Kind30SoundsTest : public KindFighterTest {};

TEST_F(Kind30SoundsTest, TheGaugeMoveSounds971OnlyOnFrame2sFirstTick) {
  ObjectRegistry::Init(g(), 2);
  HearSoundEffects();
  struct Case {
    int32_t frame;
    bool newFrame;
    std::vector<int32_t> ids;
  };
  const Case cases[] = {{2, true, {971}}, {2, false, {}}, {1, true, {}}, {3, true, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame * 10 + c.newFrame);
    GuestAddr f = NewKind(sizeof(FighterKind30));
    K::Construct(g(), f);
    g().set_u32(f, vtable_);
    Body(f).scale = Body(f).scaleX = Body(f).scaleY = 256;
    frame_ = c.frame;
    new_frame_ = c.newFrame;
    QuietCooldowns();
    size_t heard = Played().size();
    EXPECT_EQ(K::UpdateGaugeMove(g(), f), 1u);
    EXPECT_EQ(PlayedIds(heard), c.ids);
  }
}

}  // namespace
}  // namespace qf::test
