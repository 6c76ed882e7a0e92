// Effects of the C family built by hand on EffectTest: members planted where a class's view puts
// them (displays zeroed with the recording display table, sprites constructed with the recording
// sprite table), latches armed on state 0, countdowns on the default table, and what the two
// projections give for an object apart from any draw.
#pragma once

#include <cstring>

#include "core/sprites/sprite_object.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/guest_addresses.h"
#include "tests/world/effects/effect_fixture.h"
#include "world/fighter_services/view_projection.h"

namespace qf::test {

class MemberEffectTest : public EffectTest {
 protected:
  MemberEffectTest() {
    image().U32(addr::kDefaultCallbackTable, CountdownTickAddress);
    image().F32(addr::kCoordLow, 0.0f);
  }

  // A display member of `size` bytes at `at`, zeroed, with the recording table.
  void PlantDisplay(GuestAddr at, uint32_t size = sizeof(DisplayObject)) {
    std::memset(g().host(at), 0, size);
    g().set_u32(at, display_table_);
  }
  void PlantSprite(GuestAddr at) {
    SpriteObject::Construct(g(), at);
    g().ref<SpriteObject>(at).vtable = sprite_table_;
  }
  // A latch that the next commit enters state 0 with, and a countdown at 0 on the default table.
  void PlantLatchAndTimer(GuestAddr latch, GuestAddr timer) {
    StateLatchInit(g(), latch, 0);
    TimedCallbackSlot::Init(g(), timer);
  }
  StateLatch& Latch(GuestAddr at) { return g().ref<StateLatch>(at); }
  TimedCallbackSlot& Timer(GuestAddr at) { return g().ref<TimedCallbackSlot>(at); }

  // The screen position (or, with `scale`, the perspective scale) of the object's position.
  Vec2 Projected(GuestAddr o, bool scale) {
    GuestAddr out = Alloc(8);
    if (scale) {
      ComputeObjectViewPositionB(g(), o, out);
    } else {
      ComputeObjectViewPosition(g(), o, out, 0, 0);
    }
    return g().ref<Vec2>(out);
  }
  // An effect whose position words are x, y, z (16.16) and whose draw-order bias is `bias`.
  void Place(GuestAddr o, int32_t x, int32_t y, int32_t z, int16_t bias) {
    BodyRecord& b = Body(o);
    b.position[0] = x, b.position[1] = y, b.position[2] = z;
    b.drawLayer = bias;
  }
};

}  // namespace qf::test
