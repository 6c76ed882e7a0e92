// The kind-30 sounds of the gauge move (with its attack object, on frame 2's first tick) and of
// the two strikes (with their flash, on their frame's first tick).
#include <gtest/gtest.h>

#include "fighters/kind30/fighter_kind30.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using K = FighterKind30;

class Kind30SoundsTest : public KindFighterTest {
 protected:
  GuestAddr Kind30() {
    GuestAddr f = NewKind(sizeof(FighterKind30));
    K::Construct(g(), f);
    g().set_u32(f, vtable_);
    Body(f).scale = Body(f).scaleX = Body(f).scaleY = 256;
    return f;
  }
};

TEST_F(Kind30SoundsTest, TheGaugeMoveSounds971OnlyOnFrame2sFirstTick) {
  ObjectRegistry::Init(g(), 2);
  auto make = [this] { return Kind30(); };
  ExpectStepSounds(make, {{"frame 2", &K::UpdateGaugeMove, 2, true, 0, {971}},
                          {"frame 2, later tick", &K::UpdateGaugeMove, 2, false, 0, {}},
                          {"frame 1", &K::UpdateGaugeMove, 1, true, 0, {}},
                          {"frame 3", &K::UpdateGaugeMove, 3, true, 0, {}}});
}

TEST_F(Kind30SoundsTest, TheStrikesSoundTheirOwnIdsOnTheirFramesFirstTick) {
  ObjectRegistry::Init(g(), 2);
  auto make = [this] { return Kind30(); };
  ExpectStepSounds(make, {{"strike A, frame 3", &K::UpdateStrikeA, 3, true, 0, {322}},
                          {"strike A, frame 3 later", &K::UpdateStrikeA, 3, false, 0, {}},
                          {"strike A, frame 4", &K::UpdateStrikeA, 4, true, 0, {}},
                          {"strike B, frame 4", &K::UpdateStrikeB, 4, true, 0, {324}},
                          {"strike B, frame 3", &K::UpdateStrikeB, 3, true, 0, {}}});
}

}  // namespace
}  // namespace qf::test
