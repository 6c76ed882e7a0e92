/*
 * Checks two effects that show a number from the game state in a display member at +388: a counter
 * that moves one step a frame toward the defeat count, and a clock that takes its value at once.
 * The fixture plants the class tables through which the registry reaches their update and draw
 * routines, and recording tables for the display members. The tests write the game state, play
 * frames, and read the display's value and the objects registered for drawing.
 */
#include <cstdint>
#include <vector>

#include "core/records/game_state.h"
#include "tests/world/effects/effect_fixture.h"
#include "world/display/display_construction.h"
#include "world/effects/effect_object.h"

namespace qf::test {
namespace {

class CounterEffectTest : public EffectTest {
 protected:
  CounterEffectTest() {
    image().F32(kCounterEffectX, 600.0f);
    image().F32(kCounterEffectY, 40.0f);
    // The classes' tables: update and draw where the registry calls them, and the display
    // members' tables recording slot 9 and the pass questions.
    PlantTable(EffectB23::kVTable, 5,
               {{GameObject::kSlotUpdate, EffectB23::UpdateAddress},
                {GameObject::kSlotDraw, EffectB23::DrawAddress}});
    PlantTable(EffectB24::kVTable, 5,
               {{GameObject::kSlotUpdate, EffectB24::UpdateAddress},
                {GameObject::kSlotDraw, EffectB24::DrawAddress}});
    using display_build::kDisplayConstructors;
    using display_build::RowOf;
    // Planted at the address the constructor row names, not swapped into the object, so the tests
    // run on the effect as Construct left it.
    PlantTable(kDisplayConstructors[RowOf(8)].vtable, 14);
    PlantTable(kDisplayConstructors[RowOf(9)].vtable, 14);
  }
  GuestAddr Make(uint32_t size, GuestAddr (*construct)(Guest, GuestAddr)) {
    GuestAddr o = crt::OperatorNew(g(), size);
    // The junk makes a field that Construct fails to set visible; on zeroed memory a counter
    // starting at 0 would prove nothing.
    std::memset(g().host(o), 0xCD, size);
    EXPECT_EQ(construct(g(), o), o);
    return o;
  }
  // One frame of the registry's passes and the scene's draw pass.
  void PlayFrame() {
    Frame();
    ObjectRegistry::DrawPass(g());
  }
  void ExpectPlaced(GuestAddr o) {
    const DisplayObject& d = g().ref<DisplayObject>(o + 388);
    EXPECT_EQ(d.base.layer, 8u);
    EXPECT_EQ(d.base.sortKey, 0);
    EXPECT_EQ(d.position.x, 600.0f);
    EXPECT_EQ(d.position.y, 40.0f);
    EXPECT_EQ(d.scale.x, 1.0f);
    EXPECT_EQ(d.scale.y, 1.0f);
    EXPECT_EQ(Obj(o).category, kCategoryFightersAndEffects);
  }
};

TEST_F(CounterEffectTest, TheCounterStartsAtZeroAndRollsOneAFrameEitherWay) {
  State().defeatCount = 3;
  GuestAddr o = Make(sizeof(EffectB23), &EffectB23::Construct);
  ExpectPlaced(o);
  const EffectB23& e = g().ref<EffectB23>(o);
  EXPECT_EQ(Obj(o).base.vtable, EffectB23::kVTable);
  EXPECT_EQ(e.shown, 0u);
  EXPECT_EQ(e.display.value, 0u);
  std::vector<uint32_t> shown;
  for (int frame = 0; frame < 4; ++frame) {
    PlayFrame();
    shown.push_back(e.display.value);
  }
  State().defeatCount = 1;
  for (int frame = 0; frame < 3; ++frame) {
    PlayFrame();
    shown.push_back(e.display.value);
  }
  // The first four frames climb to 3 and stay there; the next three come down to 1 and stay.
  EXPECT_EQ(shown, (std::vector<uint32_t>{1, 2, 3, 3, 2, 1, 1}));
  // The recorded calls are not cleared between frames, so seven frames give seven entries.
  EXPECT_EQ(Registered(), std::vector<GuestAddr>(7, o + 388));
  EXPECT_EQ(Obj(o).finished, 0) << "it lives until the scene ends";

  // Counting off (all ones) is followed all the same: the display tops out at 9,999,999.
  State().defeatCount = GameState::kDefeatCountingOff;
  g().ref<EffectB23>(o).shown = 9999999;
  PlayFrame();
  // The effect's own counter goes one past what the display can show; the limit applies to the
  // displayed value alone.
  EXPECT_EQ(e.shown, 10000000u);
  EXPECT_EQ(e.display.value, 9999999u);
}

TEST_F(CounterEffectTest, TheClockShowsAtOnceAndHidesWhileAnEventRuns) {
  State().arenaClock = 7200;
  GuestAddr o = Make(sizeof(EffectB24), &EffectB24::Construct);
  ExpectPlaced(o);
  EXPECT_EQ(Obj(o).base.vtable, EffectB24::kVTable);
  const EffectB24& e = g().ref<EffectB24>(o);
  // The display holds 59 more than the clock, 7259 for 7200, and has it from construction, before
  // a frame has run.
  EXPECT_EQ(e.display.value, 7200u + 59) << "no rolling";
  State().arenaClock = 10;
  PlayFrame();
  EXPECT_EQ(e.display.value, 69u);
  EXPECT_EQ(Registered(), std::vector<GuestAddr>{o + 388});
  // Cleared so that the empty lists below speak for the frame with the event alone.
  object_calls_.clear();
  State().stageEvent = 4;
  PlayFrame();
  EXPECT_TRUE(Registered().empty());
  EXPECT_TRUE(ObjectCallsOf(GraphicsObject::kSlotUpdateVertices).empty());
}

}  // namespace
}  // namespace qf::test
