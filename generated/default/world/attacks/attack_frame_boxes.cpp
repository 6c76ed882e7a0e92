// An attack object's collision boxes of one animation frame, from the frame-box data of its
// class: the same formats as a fighter kind's table (fighter_animation.h) and the same builders,
// without the fighter's timer flags and burst rule. Main thread only.
#include "quillfang_pch.h"

#include <cstring>

#include "rex/log_once.h"
#include "rex/logging.h"
#include "world/attacks/attack_object.h"
#include "world/collision/box_records.h"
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

struct SlotPlace {
  int32_t x, y, z;
  uint8_t flip;
};

// Builds a record for each geometry entry of list `list` of the shape and appends a copy of it;
// the count is read again after every box. An entry array of 0 gives no boxes. The record starts
// zeroed for each list: the bytes its builder does not write are 0, not another list's.
template <typename Build>
void RegisterList(Guest g, const BoxShapeSet& shape, size_t list, GuestAddr record,
                  GuestAddr vtable, Build build) {
  const BoxShapeSet::List& l = shape.lists[list - 1];
  if (!l.elements || l.count == 0) return;
  std::memset(g.host(record), 0, sizeof(HitBoxRecord));
  for (uint32_t k = 0; k < l.count; ++k) {
    if (k == kMaxBoxesPerList) {
      REX_LOG_ONCE(rex::WorldLog(), warn,
                   "an attack frame slot names {} boxes of list {}; {} registered", l.count.get(),
                   list, kMaxBoxesPerList);
      return;
    }
    g.ref<BoxRecord>(record).vtable = vtable;
    build(l.elements + uint32_t(sizeof(FrameBox)) * k);
    AppendToBoxList(g, list, record);
  }
}

// `record` and `block` are the caller's stack records.
void RegisterSlot(Guest g, GuestAddr object, const BoxShapeSet& shape, const SlotPlace& p,
                  int16_t a, int16_t b, GuestAddr record, GuestAddr block) {
  // The slot's attribute block starts zeroed: a slot that takes no block from its shape registers
  // list 2 with a zero block.
  std::memset(g.host(block), 0, sizeof(HitAttributes));
  uint8_t enable = g.ref<GameObject>(object).small.box_lists;

  if ((enable & ListEnableBit(1)) && shape.lists[0].count != 0) {
    if (shape.attributes) {
      std::memcpy(g.host(block), g.host(shape.attributes), sizeof(HitAttributes));
    }
    auto& attributes = g.ref<HitAttributes>(block);
    if (a > 0) attributes.power = a;
    if (b > 0) attributes.power2 = b;
    if (g.u8(block + kListOneEnable) != 0) {
      RegisterList(g, shape, 1, record, kHitBoxRecordVTable, [&](GuestAddr e) {
        BuildFrameBoxRecordWithAttributes(g, record, object, p.x, p.y, p.z, p.flip, e, block, 0);
      });
    }
  }
  if (enable & ListEnableBit(2)) {
    RegisterList(g, shape, 2, record, kHitBoxRecordVTable, [&](GuestAddr e) {
      BuildFrameBoxRecordWithAttributes(g, record, object, p.x, p.y, p.z, p.flip, e, block, 0);
    });
  }
  if (enable & ListEnableBit(3)) {
    RegisterList(g, shape, 3, record, kHurtBoxRecordVTable, [&](GuestAddr e) {
      BuildFrameBoxRecordWithKind(g, record, object, p.x, p.y, p.z, p.flip, e);
    });
  }
  if (enable & ListEnableBit(4)) {
    RegisterList(g, shape, 4, record, kBoxRecordVTable, [&](GuestAddr e) {
      BuildFrameBoxGeometry(g, record, object, p.x, p.y, p.z, p.flip, e);
    });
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

  // The integer position, read once.
  const BodyRecord& body = g.ref<GameObject>(object).body;
  auto whole = [](const be<int32_t>& v) { return int32_t(uint16_t(uint32_t(v.get()) >> 16)); };
  int32_t x = whole(body.position[0]), y = whole(body.position[1]), z = whole(body.position[2]);
  // The box record and the slot's attribute block, on the stack.
  rex::GuestStackFrame locals(g, sizeof(HitBoxRecord) + sizeof(HitAttributes));
  GuestAddr record = locals.addr();
  GuestAddr block = locals.addr(sizeof(HitBoxRecord));
  for (uint32_t i = 0; i < FighterFrameRecord::kSlots; ++i) {
    GuestAddr shape =
        g.u32(table.shape_sets + 4 * (FighterFrameRecord::kSlots * entry.shape_sets[i] + i));
    if (!shape) continue;
    uint8_t f = body.facing;
    int16_t ox = entry.slot_offsets[i][0], oy = entry.slot_offsets[i][1];
    if (f & 1) ox = int16_t(-ox);
    if (f & 2) oy = int16_t(-oy);
    // The slot offset is mirrored before it is scaled (the geometry offsets after).
    auto scaled = [](int32_t scale, int16_t v) {
      return int32_t(uint32_t(scale) * uint32_t(int32_t(v))) >> 8;
    };
    SlotPlace p;
    p.x = int16_t(scaled(body.scale_x, ox) + x);
    p.y = int16_t(scaled(body.scale_y, oy) + y);
    p.z = z;
    p.flip = uint8_t(f ^ (entry.flag_bytes[i] & FighterFrameRecord::kSlotFlipBits));
    RegisterSlot(g, object, g.ref<BoxShapeSet>(shape), p, a, b, record, block);
  }
}

}  // namespace qf
