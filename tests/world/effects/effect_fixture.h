// The effect tests' fixture, on ObjectFrameTest: effects built by the base constructor on junk
// with a class table of their own (slots 0 .. 22 recording their calls unless a test names a
// routine), a sprite whose table records slot 6 and the pass questions RegisterDrawable asks,
// and a display double at +916 (slot 17 answers it) whose table records slots 9 and 13. An object
// is registered for drawing in a frame when its slot 3 (the first-pass question) was asked.
#pragma once

#include <cstring>
#include <map>
#include <vector>

#include "core/drawing/draw_lists.h"
#include "core/image_constants.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/save_blocks.h"
#include "core/sprites/sprite_object.h"
#include "tests/world/support/object_frame_fixture.h"
#include "world/display/display_object.h"
#include "world/effects/effect_object.h"

namespace qf::test {

class EffectTest : public ObjectFrameTest {
 protected:
  static constexpr uint32_t kTableSlots = 23;
  static constexpr uint32_t kDisplay = SpriteEffectObject::kDisplayMember;
  // A sprite effect with room for the largest display member (a burst with its particle member,
  // 1,704 bytes).
  static constexpr uint32_t kSpriteEffectSize = 2640;
  static constexpr float kK1 = 0.5f;   // the portion scale (8.8 to sprite scale)
  static constexpr float kK2 = 0.75f;  // the display-to-sprite factor

  EffectTest() {
    image().F32(addr::kPortionScale, kK1);
    image().F32(addr::kFloat82000E7C, kK2);
    image().F32(addr::kCoordHigh, 1.0f);
    sprite_table_ = PlantTable(0, 7);
    display_table_ = PlantTable(0, 14);
    AnswerSlot(EffectObject::kSlotDisplayMember, [](GuestAddr o) { return o + kDisplay; });
    SetDisplayMode(0);
    // A view in which the projections give numbers.
    image().F32(kDepthScale, 0.001f);
    auto& view = g().ref<ScaleRecord>(GlobalRecordAddress(GlobalRecord::kScaleRecord));
    view.halfWidth = 512 * 0x10000;
    view.ratio = 300.0f;
  }

  void SetDisplayMode(uint8_t mode) { g().ref<Settings>(GetSettings(g())).displayMode = mode; }

  // An effect of `size` bytes built on junk by the base constructor, with a table of its own.
  GuestAddr NewEffect(uint32_t size = sizeof(EffectObject),
                      const std::map<uint32_t, GuestAddr>& routines = {}) {
    GuestAddr o = crt::OperatorNew(g(), size);
    EXPECT_NE(o, 0u);
    std::memset(g().host(o), 0xCD, size);
    EffectObject::Construct(g(), o);
    Obj(o).base.vtable = PlantTable(0, kTableSlots, routines);
    return o;
  }
  // A SpriteEffectObject with its sprite built (its table the recording one) and a display double
  // at +916 whose animator and done bytes read 0.
  GuestAddr NewSpriteEffect(const std::map<uint32_t, GuestAddr>& routines = {}) {
    GuestAddr o = NewEffect(kSpriteEffectSize, routines);
    SpriteObject::Construct(g(), o + 388);
    g().ref<SpriteObject>(o + 388).vtable = sprite_table_;
    std::memset(g().host(o + kDisplay), 0, kSpriteEffectSize - kDisplay);
    g().set_u32(o + kDisplay, display_table_);
    return o;
  }
  EffectObject& Effect(GuestAddr o) { return g().ref<EffectObject>(o); }
  BodyRecord& Body(GuestAddr o) { return Obj(o).body; }
  SpriteObjectA& Sprite(GuestAddr o) { return g().ref<SpriteEffectObject>(o).sprite; }
  DisplayObject& Display(GuestAddr o) { return g().ref<DisplayObject>(o + kDisplay); }

  // The objects registered for drawing since the calls were last cleared, in order.
  std::vector<GuestAddr> Registered() const {
    std::vector<GuestAddr> out;
    for (const ObjectCall& c : ObjectCallsOf(Drawable::kSlotInFirstPass)) out.push_back(c.object);
    return out;
  }

  GuestAddr sprite_table_ = 0, display_table_ = 0;
};

}  // namespace qf::test
