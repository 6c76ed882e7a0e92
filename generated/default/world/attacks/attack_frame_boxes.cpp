// An attack object's collision boxes of one animation frame, from the frame-box data of its
// class: the same formats as a fighter kind's table (fighter_animation.h) and the same builders,
// without the fighter's timer flags and burst rule. Main thread only.
#include "quillfang_pch.h"

#include <cstring>

#include "rex/log_once.h"
#include "rex/logging.h"
#include "world/attacks/attack_object.h"
#include "world/collision/box_records.h"
#include "world/collision/frame_box_lists.h"
#include "world/fighter_services/box_builders.h"
#include "world/fighters/fighter_animation.h"

namespace qf {
namespace {

// Counts come from image data: one list of a slot registers at most this many boxes a frame.
constexpr uint32_t kMaxBoxesPerList = 10000;
// The byte of the attribute block that lets a slot register its list-1 boxes (HitAttributes
// leaves it unnamed: the fighters' frame boxes read it the same way).
constexpr uint32_t kListOneEnable = 4;

// The enable bit of box list 1 .. 4 in +320: 0x40, 0x20, 0x10, 0x08.
constexpr uint8_t ListEnableBit(size_t list) { return uint8_t(0x80 >> list); }

// What every slot of a call shares, read once from the object: its scales, facing and list
// enables (the boxes are written into the lists' storage, never into the object).
struct ObjectBoxes {
  BoxPlacement scales;  // at the origin, unmirrored
  int32_t x, y, z;      // the integer position
  uint8_t facing;
  uint8_t enable;  // +320
};

struct SlotPlace {
  int32_t x, y, z;
  uint8_t flip;
};

[[gnu::noinline]] uint32_t LoggedBound(uint32_t count, size_t list) {
  REX_LOG_ONCE(rex::WorldLog(), warn, "an attack frame slot names {} boxes of list {}; {} registered",
               count, list, kMaxBoxesPerList);
  return kMaxBoxesPerList;
}

// The boxes of list `List` of the shape: the record starts zeroed for each list, so the bytes
// its builder does not write are 0, not another list's; an entry array of 0 gives no boxes.
template <size_t List, typename Record, typename Shared, typename Own>
void RegisterList(Guest g, const BoxShapeSet& shape, const BoxPlacement& place, GuestAddr vtable,
                  Shared shared, Own own) {
  const BoxShapeSet::List& l = shape.lists[List - 1];
  if (!l.elements) return;
  const uint32_t count = l.count <= kMaxBoxesPerList ? uint32_t(l.count) : LoggedBound(l.count, List);
  AppendFrameBoxList<List, Record>(g, shape, count, place, vtable, shared, own);
}

void RegisterSlot(Guest g, const ObjectBoxes& o, const BoxShapeSet& shape, const SlotPlace& p,
                  int16_t a, int16_t b) {
  // The slot's attribute block starts zeroed: a slot that takes no block from its shape registers
  // list 2 with a zero block. The boxes of lists 1 and 2 carry it with four zero timer flags.
  // The caller's powers replace the block's once list 1 has taken it; they are written into each
  // list's shared record rather than into the block, so that the block is only ever copied whole.
  alignas(4) uint8_t block[sizeof(HitAttributes)] = {};
  bool powers = false;
  const BoxPlacement place = BoxPlacementAt(o.scales, p.x, p.y, p.z, p.flip);
  auto hit = [&](HitBoxRecord& r) {
    SetHitAttributes(r, block, nullptr);
    if (powers && a > 0) r.power = a;
    if (powers && b > 0) r.power2 = b;
  };
  auto geometry_only = [](auto&, const FrameBox&) {};
  const uint8_t enable = o.enable;

  if ((enable & ListEnableBit(1)) && shape.lists[0].count != 0) {
    if (shape.attributes) std::memcpy(block, g.host(shape.attributes), sizeof(HitAttributes));
    powers = true;
    if (block[kListOneEnable] != 0) {
      RegisterList<1, HitBoxRecord>(g, shape, place, kHitBoxRecordVTable, hit, geometry_only);
    }
  }
  if (enable & ListEnableBit(2)) {
    RegisterList<2, HitBoxRecord>(g, shape, place, kHitBoxRecordVTable, hit, geometry_only);
  }
  if (enable & ListEnableBit(3)) {
    RegisterList<3, HurtBoxRecord>(g, shape, place, kHurtBoxRecordVTable, [](HurtBoxRecord&) {},
                                   [](HurtBoxRecord& r, const FrameBox& e) { SetHurtKind(r, e); });
  }
  if (enable & ListEnableBit(4)) {
    RegisterList<4, BoxRecord>(g, shape, place, kBoxRecordVTable, [](BoxRecord&) {},
                               geometry_only);
  }
}

}  // namespace

void AttackObject::RegisterFrameBoxes(Guest g, GuestAddr object, GuestAddr data,
                                      int32_t animation, int32_t frame, int16_t a, int16_t b) {
  // Absent data (a record, its tables or the animation's frames at 0) gives no boxes.
  if (!data) return;
  const FrameBoxTable& table = g.ref<FrameBoxTable>(data);
  if (!table.animations || !table.shape_sets) return;
  GuestAddr frames =
      g.ref<AnimationEntry>(table.animations + uint32_t(sizeof(AnimationEntry)) * uint32_t(animation))
          .frames;
  if (!frames) return;
  const auto& entry = g.ref<FighterFrameRecord>(
      frames + uint32_t(sizeof(FighterFrameRecord)) * uint32_t(frame));

  // The object's part, read once.
  const BodyRecord& body = g.ref<GameObject>(object).body;
  auto whole = [](const be<int32_t>& v) { return int32_t(uint16_t(uint32_t(v.get()) >> 16)); };
  const ObjectBoxes o = {BoxPlacementOf(g, object, 0, 0, 0, 0),
                         whole(body.position[0]),
                         whole(body.position[1]),
                         whole(body.position[2]),
                         body.facing,
                         g.ref<GameObject>(object).small.box_lists};
  for (uint32_t i = 0; i < FighterFrameRecord::kSlots; ++i) {
    GuestAddr shape =
        g.u32(table.shape_sets + 4 * (FighterFrameRecord::kSlots * entry.shape_sets[i] + i));
    if (!shape) continue;
    const uint8_t f = o.facing;
    int16_t ox = entry.slot_offsets[i][0], oy = entry.slot_offsets[i][1];
    if (f & 1) ox = int16_t(-ox);
    if (f & 2) oy = int16_t(-oy);
    // The slot offset is mirrored before it is scaled (the geometry offsets after).
    auto scaled = [](int32_t scale, int16_t v) {
      return int32_t(uint32_t(scale) * uint32_t(int32_t(v))) >> 8;
    };
    SlotPlace p;
    p.x = int16_t(scaled(o.scales.scale_x, ox) + o.x);
    p.y = int16_t(scaled(o.scales.scale_y, oy) + o.y);
    p.z = o.z;
    p.flip = uint8_t(f ^ (entry.flag_bytes[i] & FighterFrameRecord::kSlotFlipBits));
    RegisterSlot(g, o, g.ref<BoxShapeSet>(shape), p, a, b);
  }
}

}  // namespace qf
