// The fixture of the hit-object tests: the slot-fighter fixture (fighters in the game state's
// slots, scripted random draws, sound effects heard at a stand-in bank) with a registry of two
// categories, the class tables of every hit and strip class planted in the image (the update in
// slot 2, the draw in slot 4, the deleting destructor in slot 0), the frame sprites' tables with
// recording slots (3: registration, 6: attach, 8: the rectangle the test chose), and frame data
// whose table entry i shows frame i.
#pragma once

#include <vector>

#include "core/sprites/frame_sprite.h"
#include "tests/world/support/slot_fighter_fixture.h"
#include "world/hit_objects/hit_objects_functions.h"
#include "world/objects/object_registry.h"

namespace qf::test {

class HitObjectTest : public SlotFighterTest {
 protected:
  static constexpr uint32_t kFrames = 32;
  // The screen rectangle slot 8 gives every frame rectangle.
  struct Rect {
    float left, top, right, bottom;
  };

  HitObjectTest() {
    ObjectRegistry::Init(g(), 2);
    const GuestAddr hit_dtor = kHitObjectDeletingDestructors[0].address;
    const GuestAddr strip_dtor = kHitObjectDeletingDestructors[1].address;
    PlantClass(HitObject::kVTable, hit_dtor, HitObject::UpdateAddress, HitObject::DrawAddress);
    PlantClass(HitObjectDebris::kVTable, hit_dtor, HitObject::UpdateAddress,
               HitObjectDebris::DrawAddress);
    for (const PropRow& r : kPropRows) {
      PlantClass(r.vtable, hit_dtor, r.update,
                 r.anchored ? DrawHitObjectAtAnchorAddress : HitObject::DrawAddress);
    }
    PlantClass(StripObject::kVTable, strip_dtor, StripObject::UpdateAddress,
               StripObject::DrawAddress);
    PlantClass(HitObjectEmitter22::kVTable, strip_dtor, HitObjectEmitter22::UpdateAddress,
               StripObject::DrawAddress);

    for (GuestAddr table : {FrameSpriteRect::kVTable, FrameSpriteStrip::kVTable}) {
      GuestAddr registered = NextFakeAddress(), attach = NextFakeAddress(),
                build = NextFakeAddress(), no = NextFakeAddress();
      Fake(registered, [this](Guest g) {
        registered_.push_back(g.ctx.r3.u32);
        g.ctx.r3.u64 = 0;
      });
      FakeReturning(no, 0);
      Fake(attach, [](Guest g) { FrameSprite::AttachData(g, g.ctx.r3.u32, g.ctx.r4.u32); });
      Fake(build, [this](Guest g) { BuildVertices(g.ctx.r3.u32); });
      image().VTable(table, {0, 0, 0, registered, no, 0, attach, 0, build});
    }

    frame_data_ = Alloc(4096, 4096);
    auto& h = g().ref<FrameDataHeader>(frame_data_);
    h.frameTable = sizeof(FrameDataHeader);
    h.records = sizeof(FrameDataHeader) + 2 * kFrames;
    for (uint32_t i = 0; i < kFrames; ++i) {
      g().ref<be<int16_t>>(frame_data_ + h.frameTable + 2 * i) = int16_t(i);
      auto& r = g().ref<FrameRecord>(frame_data_ + h.records + sizeof(FrameRecord) * i);
      r.kind = 2;  // no image: showing it makes no texture
      r.width = int16_t(16 + i);
      r.height = int16_t(8 + i);
    }
  }

  // A class table with the three slots the registry passes call.
  void PlantClass(GuestAddr table, GuestAddr dtor, GuestAddr update, GuestAddr draw) {
    image().VTable(table, {dtor, 0, update, 0, draw});
  }

  // Memory as the heap hands it out: full of an earlier object's bytes.
  GuestAddr Junk(uint32_t size) {
    GuestAddr m = crt::OperatorNew(g(), size);
    EXPECT_NE(m, 0u);
    std::memset(g().host(m), 0xA5, size);
    return m;
  }
  // An object placed as the scene places one: constructed by address, bound to the frame data
  // at table index `frame`, at x, y, z (16.16) with scale 256 and facing `facing`.
  GuestAddr Place(GuestAddr constructor, uint32_t size, uint32_t frame, int32_t x, int32_t y,
                  int32_t z, uint8_t facing = 0) {
    GuestAddr o = rex::CallGuest<GuestAddr>(g(), constructor, Junk(size));
    GuestAddr graphic = o + (size == StripObject::kSize ? offsetof(StripObject, graphic)
                                                        : offsetof(HitObject, graphic));
    rex::CallVirtual<void>(g(), graphic, FrameSprite::kSlotAttachData, frame_data_);
    SetFrameFromTable(g(), graphic, frame);
    BodyRecord& b = g().ref<GameObject>(o).body;
    b.position[0] = x;
    b.position[1] = y;
    b.position[2] = z;
    b.facing = facing;
    return o;
  }

  // The owners of registry category `c`, first to last.
  std::vector<GuestAddr> Category(uint32_t c) {
    std::vector<GuestAddr> out;
    GuestAddr head = g().u32(kCategoryArrayAddress) + 8 * c;
    for (GuestAddr n = g().u32(head); n && out.size() < 256; n = g().ref<ListNode>(n).next) {
      out.push_back(g().ref<ListNode>(n).owner);
    }
    return out;
  }

  HitObject& Hit(GuestAddr o) { return g().ref<HitObject>(o); }
  GameObject& Obj(GuestAddr o) { return g().ref<GameObject>(o); }

  Rect rect_{100.0f, 100.0f, 200.0f, 200.0f};
  std::vector<GuestAddr> registered_;  // drawables registered, in order
  std::vector<GuestAddr> built_;       // graphics whose slot 8 ran, in order
  GuestAddr frame_data_ = 0;

 private:
  void BuildVertices(GuestAddr graphic) {
    built_.push_back(graphic);
    if (g().u32(graphic) != FrameSpriteRect::kVTable) return;
    auto& r = g().ref<FrameSpriteRect>(graphic);
    r.vertex[0].x = rect_.left;
    r.vertex[0].y = rect_.top;
    r.vertex[1].x = rect_.right;
    r.vertex[2].y = rect_.bottom;
  }
};

}  // namespace qf::test
