// A fixture for world objects that live a frame at a time (attack and effect objects): the
// registry with its two categories, fighter owners from SlotFighterTest (each naming itself in its
// root-owner handle +112, as fighters do), class tables planted at the image addresses the
// constructors store, whose slots either name built routines or record their calls in order and
// answer from per-test rules, one frame of the registry's passes with the box lists read and
// emptied where the collision passes would run, the sine table (amplitude 16,384), the attack kind
// descriptor, and a builder of frame-box data in guest memory.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <numbers>
#include <optional>
#include <vector>

#include "core/image_constants.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/sprites/sprite_object.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/world/support/slot_fighter_fixture.h"
#include "world/attacks/attack_object.h"
#include "world/collision/box_records.h"
#include "world/fighter_services/view_projection.h"
#include "world/fighters/fighter_animation.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/fighters/transform_record.h"
#include "world/objects/game_object.h"
#include "world/objects/object_registry.h"

namespace qf::test {

class ObjectFrameTest : public SlotFighterTest {
 protected:
  static constexpr int32_t kUnit = 0x10000;
  static constexpr int16_t kSineAmplitude = 16384;

  struct ObjectCall {
    uint32_t slot;
    GuestAddr object;
    uint32_t r4 = 0;
    bool operator==(const ObjectCall&) const = default;
  };
  using ObjectAnswer = std::function<uint32_t(GuestAddr object)>;

  // The boxes registered during one frame, copied out before the lists were emptied.
  struct FrameBoxes {
    std::vector<HitBoxRecord> list1, list2;
    std::vector<HurtBoxRecord> list3;
    std::vector<BoxRecord> list4;
    std::vector<GrabBoxRecord> list5;
    std::array<size_t, 5> Counts() const {
      return {list1.size(), list2.size(), list3.size(), list4.size(), list5.size()};
    }
  };

  explicit ObjectFrameTest(std::initializer_list<uint32_t> fighter_slots = {})
      : SlotFighterTest(fighter_slots) {
    ObjectRegistry::Init(g(), 2);
    for (uint32_t k = 0; k < 1024; ++k) {
      double s = std::sin(2 * std::numbers::pi * k / 1024);
      image().U16(addr::kSineTable + 2 * k, uint16_t(int16_t(std::lround(kSineAmplitude * s))));
    }
    // The descriptor is a kind record of zeros (weight 0) until a test sets it.
    for (uint32_t i = 0; i < sizeof(FighterKindRecord); i += 4) {
      image().U32(kAttackKindDescriptor + i, 0);
    }
  }

  FighterKindRecord& KindDescriptor() { return Kind(kAttackKindDescriptor); }

  // A view that projects to ordinary numbers: screen centre, depth factor, span factors and the
  // scale record.
  void ProjectingView() {
    image().F32(addr::kScreenCentreX, 320.0f);
    image().F32(addr::kScreenCentreY, 240.0f);
    image().F32(kDepthScale, 0.001f);
    image().F32(kSpanSlope, 0.25f);
    image().F32(kSpanFullFactor, 0.5f);
    auto& scale = g().ref<ScaleRecord>(GlobalRecordAddress(GlobalRecord::kScaleRecord));
    scale.halfWidth = 512 * kUnit;
    scale.ratio = 300.0f;
  }

  // An AttackObject base built in a fresh heap block of `size` bytes filled with junk (the heap
  // hands out used memory); its table is the base's until the test stores another.
  GuestAddr NewAttack(uint32_t size = sizeof(AttackObject)) {
    GuestAddr o = crt::OperatorNew(g(), size);
    EXPECT_NE(o, 0u);
    std::memset(g().host(o), 0xCD, size);
    AttackObject::Construct(g(), o);
    return o;
  }
  AttackObject& Attack(GuestAddr o) { return g().ref<AttackObject>(o); }
  GameObject& Obj(GuestAddr o) { return g().ref<GameObject>(o); }

  // A fighter owner on `team` whose root-owner handle names itself, with stat bytes 1 .. 6.
  GuestAddr NewOwner(uint8_t team = 0) {
    GuestAddr f = NewFighter(team);
    GameObject& o = F(f).object;
    o.actor.team = team;
    for (uint8_t i = 0; i < 6; ++i) o.actor.stats[i] = uint8_t(i + 1);
    HandleRelease(g(), RootOwnerHandle(f), f);
    return f;
  }
  static GuestAddr RootOwnerHandle(GuestAddr object) {
    return rex::AddrOf(rex::AddrOf(object, &GameObject::actor), &ActorRecord::handles) +
           sizeof(Handle) * ActorRecord::kRootOwner;
  }

  // A class table of `slots` words at `address` (an image address, or 0 for a fresh block):
  // the slots in `routines` hold those addresses, every other slot records its calls and
  // answers by AnswerSlot (0 by default). Answers the table's address.
  GuestAddr PlantTable(GuestAddr address, uint32_t slots,
                       const std::map<uint32_t, GuestAddr>& routines = {}) {
    if (!address) address = Alloc(4 * slots);
    for (uint32_t slot = 0; slot < slots; ++slot) {
      auto it = routines.find(slot);
      image().U32(address + 4 * slot, it != routines.end() ? it->second : SlotFake(slot));
    }
    return address;
  }
  void AnswerSlot(uint32_t slot, ObjectAnswer answer) { object_answers_[slot] = std::move(answer); }
  // Answers the block-form spawner at `address` with 0 (no effect made), handing `take` a copy of
  // each emit block it is given.
  void FakeBlockSpawner(GuestAddr address, std::function<void(const TransformRecord&)> take) {
    Fake(address, [take = std::move(take)](Guest g) {
      TransformRecord r;
      std::memcpy(&r, g.host(g.ctx.r3.u32), sizeof(r));
      take(r);
      g.ctx.r3.u64 = 0;
    });
  }
  std::vector<ObjectCall> ObjectCallsOf(uint32_t slot) const {
    std::vector<ObjectCall> out;
    for (const ObjectCall& c : object_calls_) {
      if (c.slot == slot) out.push_back(c);
    }
    return out;
  }
  // The slots called, in order.
  std::vector<uint32_t> SlotOrder() const {
    std::vector<uint32_t> out;
    for (const ObjectCall& c : object_calls_) out.push_back(c.slot);
    return out;
  }

  // One frame as the stage runs it: the update pass, the second (draw) pass, the box lists read
  // and emptied where the collision passes run, then the reaping pass.
  FrameBoxes Frame() {
    ObjectRegistry::UpdatePass(g());
    ObjectRegistry::PassB(g());
    FrameBoxes boxes = TakeBoxes();
    ObjectRegistry::ReapPass(g());
    return boxes;
  }
  // The records of the five lists, then the lists emptied.
  FrameBoxes TakeBoxes() {
    FrameBoxes b;
    Copy(1, b.list1);
    Copy(2, b.list2);
    Copy(3, b.list3);
    Copy(4, b.list4);
    Copy(5, b.list5);
    ClearAllBoxLists(g());
    return b;
  }

  // Frame-box data in guest memory, in the formats of fighter_animation.h: a FrameBoxTable with
  // `animations` animation entries and a shape table of `shape_entries` words (all 0 at first).
  struct FrameBoxData {
    GuestAddr table, animations, shapes;
  };
  // One geometry entry of a shape list.
  struct Geometry {
    uint8_t kind;
    std::array<uint8_t, 3> size;
    std::array<int16_t, 3> offset;
  };
  struct Shape {
    // The 12-byte attribute block; absent: the shape's block pointer is 0.
    std::optional<std::array<uint8_t, 12>> attributes;
    std::array<std::vector<Geometry>, 4> lists;  // box lists 1 .. 4
  };
  FrameBoxData NewFrameBoxData(uint32_t animations, uint32_t shape_entries) {
    FrameBoxData d{Alloc(sizeof(FrameBoxTable)), Alloc(sizeof(AnimationEntry) * animations),
                   Alloc(4 * shape_entries)};
    g().ref<FrameBoxTable>(d.table) = {d.animations, d.shapes};
    return d;
  }
  // `frames` zeroed frame entries for animation `animation`; answers their address.
  GuestAddr AddFrames(const FrameBoxData& d, uint32_t animation, uint32_t frames) {
    GuestAddr a = Alloc(sizeof(FighterFrameRecord) * frames);
    g().ref<AnimationEntry>(d.animations + sizeof(AnimationEntry) * animation).frames = a;
    return a;
  }
  FighterFrameRecord& FrameEntry(const FrameBoxData& d, uint32_t animation, uint32_t frame) {
    GuestAddr frames =
        g().ref<AnimationEntry>(d.animations + sizeof(AnimationEntry) * animation).frames;
    return g().ref<FighterFrameRecord>(frames + sizeof(FighterFrameRecord) * frame);
  }
  // Shape table entry `entry` (3 x box id + slot) names a new shape record; answers it.
  GuestAddr AddShape(const FrameBoxData& d, uint32_t entry, const Shape& s) {
    GuestAddr shape = Alloc(sizeof(BoxShapeSet));
    auto& set = g().ref<BoxShapeSet>(shape);
    if (s.attributes) {
      set.attributes = Alloc(sizeof(HitAttributes));
      for (uint32_t i = 0; i < 12; ++i) g().set_u8(set.attributes + i, (*s.attributes)[i]);
    }
    for (uint32_t l = 0; l < 4; ++l) {
      const auto& list = s.lists[l];
      if (list.empty()) continue;
      GuestAddr elements = Alloc(uint32_t(sizeof(FrameBox) * list.size()));
      for (size_t k = 0; k < list.size(); ++k) {
        auto& e = g().ref<FrameBox>(elements + uint32_t(sizeof(FrameBox) * k));
        e.kindByte = list[k].kind;
        for (int a = 0; a < 3; ++a) {
          e.size[a] = list[k].size[a];
          e.offset[a] = list[k].offset[a];
        }
      }
      set.lists[l] = {elements, uint32_t(list.size())};
    }
    g().set_u32(d.shapes + 4 * entry, shape);
    return shape;
  }

  // Gives a constructed sprite animations of `frame_counts` frames (each frame one step, no
  // cell) in a loaded block of their own, as a bound pack would, and makes `current` its
  // animation at frame 0; no textures are made.
  void GiveSpriteAnimations(GuestAddr sprite, const std::vector<uint16_t>& frame_counts,
                            int32_t current = 0) {
    constexpr uint32_t kAnimations = sizeof(SpritePack);
    uint32_t frames = kAnimations + uint32_t(sizeof(SpritePack::Animation) * frame_counts.size());
    uint32_t total = 0;
    for (uint16_t n : frame_counts) total += n;
    GuestAddr pack = Alloc(frames + uint32_t(sizeof(SpritePack::Frame)) * (total + 1), 4096);
    uint16_t first = 0;
    for (size_t a = 0; a < frame_counts.size(); ++a) {
      auto& anim = g().ref<SpritePack::Animation>(pack + kAnimations +
                                                  uint32_t(sizeof(SpritePack::Animation) * a));
      anim.first = first;
      anim.count = frame_counts[a];
      first = uint16_t(first + frame_counts[a]);
    }
    for (uint32_t f = 0; f < total; ++f) {
      auto& fr =
          g().ref<SpritePack::Frame>(pack + frames + uint32_t(sizeof(SpritePack::Frame)) * f);
      fr.cell = -1;
      fr.duration = 1;
    }
    auto& s = g().ref<SpriteObject>(sprite);
    s.pack = pack;
    s.animations = pack + kAnimations;
    s.frames = pack + frames;
    s.animation = current;
    s.frame = 0;
    s.finished = 0;
    s.hold = 0;
  }

  std::vector<ObjectCall> object_calls_;
  std::map<uint32_t, ObjectAnswer> object_answers_;

 private:
  GuestAddr SlotFake(uint32_t slot) {
    auto it = slot_fakes_.find(slot);
    if (it != slot_fakes_.end()) return it->second;
    GuestAddr fake = NextFakeAddress();
    Fake(fake, [this, slot](Guest g) {
      GuestAddr o = g.ctx.r3.u32;
      object_calls_.push_back({slot, o, g.ctx.r4.u32});
      auto answer = object_answers_.find(slot);
      g.ctx.r3.u64 = answer != object_answers_.end() ? answer->second(o) : 0;
    });
    slot_fakes_[slot] = fake;
    return fake;
  }
  template <typename Record>
  void Copy(size_t list, std::vector<Record>& out) {
    for (uint32_t i = 0; i < BoxListCount(g(), list); ++i) {
      out.push_back(g().ref<Record>(BoxListRecord(g(), list, i)));
    }
  }

  std::map<uint32_t, GuestAddr> slot_fakes_;
};

}  // namespace qf::test
