// An attack object's collision boxes of one animation frame, from the frame-box data of its
// class: the same formats as a fighter kind's table (fighter_animation.h) and the same builders,
// without the fighter's timer flags and burst rule. Main thread only.
#include "quillfang_pch.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "rex/log_once.h"
#include "rex/logging.h"
#include "world/attacks/attack_object.h"
#include "world/attacks/frame_box_runs.h"
#include "world/collision/box_records.h"
#include "world/collision/frame_box_lists.h"
#include "world/fighter_services/box_builders.h"
#include "world/fighters/fighter_animation.h"

#if QF_FMA_CLONES
#include <immintrin.h>
#endif

namespace qf {
namespace {

template <size_t List>
constexpr uint32_t kRecordBytes = kBoxListRecordBytes[List - 1];

template <size_t List>
[[gnu::always_inline]] inline void WriteRunPlain(uint8_t* out, const FrameBox* in, uint32_t count,
                                                 const FrameBoxRun& run) {
  for (uint32_t k = 0; k < count; ++k, out += kRecordBytes<List>) {
    const FrameBox& e = in[k];
    std::memcpy(out, run.head, sizeof(run.head));
    std::memset(out + sizeof(run.head), 0, sizeof(BoxRecord) - sizeof(run.head));
    PlaceFrameBox(*reinterpret_cast<BoxRecord*>(out), run.place, e);
    if constexpr (List <= 2) {
      std::memcpy(out + offsetof(HitBoxRecord, power), run.hit, sizeof(run.hit));
    } else if constexpr (List == 3) {
      const uint32_t kind = e.kind_byte & 0x7F;  // and the three bytes after it 0
      std::memcpy(out + offsetof(HurtBoxRecord, hurt_kind), &kind, sizeof(kind));
    }
  }
}

#if QF_FMA_CLONES
// The geometry lane by lane as PlaceBoxGeometry computes it: the offsets sign-extended and the
// sizes zero-extended into 32-bit lanes, each times its axis's scale word keeping the low 32 bits,
// shifted right by 8 with its sign, the offsets mirrored and moved to the base point; of each lane
// the low 16 bits are kept, byte-swapped into place.
template <size_t List>
[[gnu::always_inline]] inline QF_FMA_TARGET void WriteRunVector(uint8_t* out, const FrameBox* in,
                                                                uint32_t count,
                                                                const FrameBoxRun& run) {
  static_assert(offsetof(FrameBox, size) == 1 && offsetof(FrameBox, offset) == 4);
  static_assert(offsetof(BoxRecord, x) == 10 && offsetof(BoxRecord, extent_x) == 16);
  const BoxPlacement& p = run.place;
  const __m128i scales = _mm_setr_epi32(p.scale_x, p.scale_y, p.scale_z, 0);
  const __m128i flips = _mm_setr_epi32(p.flip_x, p.flip_y, 0, 0);
  const __m128i bases = _mm_setr_epi32(p.base_x, p.base_y, p.z, 0);
  // Box bytes 4 .. 9 (three big-endian offsets) into the high halves of lanes 0 .. 2; bytes 1 .. 3
  // (the sizes) into the low bytes.
  const __m128i offsets = _mm_setr_epi8(-1, -1, 5, 4, -1, -1, 7, 6, -1, -1, 9, 8, -1, -1, -1, -1);
  const __m128i sizes = _mm_setr_epi8(1, -1, -1, -1, 2, -1, -1, -1, 3, -1, -1, -1, -1, -1, -1, -1);
  // Record bytes +8 .. +23: two zero bytes, x y z from the offsets' lanes, the extents from the
  // sizes', two zero bytes.
  const __m128i centre = _mm_setr_epi8(-1, -1, 1, 0, 5, 4, 9, 8, -1, -1, -1, -1, -1, -1, -1, -1);
  const __m128i extent = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, 1, 0, 5, 4, 9, 8, -1, -1);
  uint64_t head;
  std::memcpy(&head, run.head, sizeof(head));
  const __m128i hit = _mm_loadu_si128(reinterpret_cast<const __m128i*>(run.hit));
  const auto* box = reinterpret_cast<const uint8_t*>(in);
  for (uint32_t k = 0; k < count; ++k, out += kRecordBytes<List>, box += sizeof(FrameBox)) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(box));
    __m128i o = _mm_srai_epi32(_mm_shuffle_epi8(bytes, offsets), 16);
    __m128i s = _mm_shuffle_epi8(bytes, sizes);
    o = _mm_srai_epi32(_mm_mullo_epi32(o, scales), 8);
    s = _mm_srai_epi32(_mm_mullo_epi32(s, scales), 8);
    o = _mm_add_epi32(_mm_xor_si128(o, flips), bases);
    const __m128i geometry =
        _mm_or_si128(_mm_shuffle_epi8(o, centre), _mm_shuffle_epi8(s, extent));
    std::memcpy(out, &head, sizeof(head));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + sizeof(head)), geometry);
    if constexpr (List <= 2) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + offsetof(HitBoxRecord, power)), hit);
    } else if constexpr (List == 3) {
      const uint32_t kind = box[offsetof(FrameBox, kind_byte)] & 0x7F;
      std::memcpy(out + offsetof(HurtBoxRecord, hurt_kind), &kind, sizeof(kind));
    }
  }
}
#endif

// Counts come from image data: one list of a slot registers at most this many boxes a frame.
constexpr uint32_t kMaxBoxesPerList = 10000;
// The byte of the attribute block that lets a slot register its list-1 boxes (HitAttributes
// leaves it unnamed: the fighters' frame boxes read it the same way).
constexpr uint32_t kListOneEnable = 4;
constexpr uint32_t kLists = 4;

// The table word of the records of box list 1 .. 4.
constexpr std::array<GuestAddr, kLists> kVTables = {kHitBoxRecordVTable, kHitBoxRecordVTable,
                                                    kHurtBoxRecordVTable, kBoxRecordVTable};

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

// True when `bytes` bytes from `a` lie on one side of the shifted window and below the top of
// the address space: one host run, where guest address a + k is host address host(a) + k.
constexpr bool OneHostRun(GuestAddr a, uint64_t bytes) {
  return uint64_t(a) + bytes <= (a >= rex::kGuestShiftedBase ? uint64_t(1) << 32
                                                             : uint64_t(rex::kGuestShiftedBase));
}

// The end of one box list as a call sees it: its end of records and the room from there to its
// end of storage that is one host run (0 when the list has no storage yet). Nothing but this
// routine writes a list while it runs, so it is read once a call and carried along, the list's
// end word written after each of its runs of boxes; after a list had to grow (the library's
// growth, which may move its storage), it is read anew.
struct ListEnd {
  GuestAddr last;
  uint32_t room;
  uint8_t* at;  // host address of `last`
};

ListEnd ReadListEnd(Guest g, size_t list) {
  const auto& v = g.ref<GuestVector>(kBoxLists[list - 1]);
  const GuestAddr last = v.last;
  uint32_t room = 0;
  if (v.first != 0) {
    room = v.end - last;
    if (last < rex::kGuestShiftedBase) room = std::min(room, rex::kGuestShiftedBase - last);
  }
  return {last, room, g.host(last)};
}

struct ListEnds {
  std::array<ListEnd, kLists> lists;
  // The lists `enable` serves (bits as in +320).
  void Read(Guest g, uint8_t enable) {
    for (size_t list = 1; list <= kLists; ++list) {
      if (enable & ListEnableBit(list)) lists[list - 1] = ReadListEnd(g, list);
    }
  }
};

// What the records of one call share: the heads of the four lists (their table words and the
// owner) and, for the slot at hand, its placement and the attribute bytes of its list-1 and
// list-2 records (the slot's block with the caller's powers, four zero timer flags).
struct RecordParts {
  std::array<std::array<uint8_t, 8>, kLists> heads;
  FrameBoxRun run;
};

// The boxes of list `List` of the shape. Where the list has room for them and the entries lie in
// one host run the records are written straight into the list; otherwise they go through the
// lists' append one by one, from a stack record that starts zeroed for the list.
template <size_t List, typename Record>
void RegisterList(Guest g, ListEnds& ends, RecordParts& parts, const BoxShapeSet& shape,
                  uint8_t enable) {
  constexpr uint32_t kBytes = sizeof(Record);
  static_assert(kBytes == kRecordBytes<List>);
  const BoxShapeSet::List& l = shape.lists[List - 1];
  const GuestAddr elements = l.elements;
  if (!elements) return;
  // The count is read once: no guest code runs while the boxes are written, and what they are
  // written into is the list's own storage, not the frame data.
  const uint32_t count = l.count <= kMaxBoxesPerList ? uint32_t(l.count) : LoggedBound(l.count, List);
  if (count == 0) return;
  ListEnd& end = ends.lists[List - 1];
  const uint32_t bytes = count * kBytes;
  std::memcpy(parts.run.head, parts.heads[List - 1].data(), sizeof(parts.run.head));
  if (bytes <= end.room && OneHostRun(elements, uint64_t(count) * sizeof(FrameBox))) {
    WriteFrameBoxRun(List, end.at, reinterpret_cast<const FrameBox*>(g.host(elements)), count,
                     parts.run);
    end.at += bytes;
    end.room -= bytes;
    end.last += bytes;
    g.ref<GuestVector>(kBoxLists[List - 1]).last = end.last;
    return;
  }
  auto shared = [&parts](Record& r) {
    if constexpr (List <= 2) std::memcpy(&r.power, parts.run.hit, sizeof(parts.run.hit));
  };
  auto own = [](Record& r, const FrameBox& e) {
    if constexpr (List == 3) SetHurtKind(r, e);
  };
  AppendFrameBoxList<List, Record>(g, shape, count, parts.run.place, kVTables[List - 1], shared,
                                   own);
  ends.Read(g, enable);
}

void RegisterSlot(Guest g, const ObjectBoxes& o, ListEnds& ends, RecordParts& parts,
                  const BoxShapeSet& shape, const SlotPlace& p, int16_t a, int16_t b) {
  // The slot's attribute block starts zeroed: a slot that takes no block from its shape registers
  // list 2 with a zero block. The boxes of lists 1 and 2 carry it with four zero timer flags.
  // The caller's powers replace the block's once list 1 has taken it.
  uint8_t* hit = parts.run.hit;
  std::memset(hit, 0, sizeof(parts.run.hit));
  parts.run.place = BoxPlacementAt(o.scales, p.x, p.y, p.z, p.flip);
  const uint8_t enable = o.enable;

  if ((enable & ListEnableBit(1)) && shape.lists[0].count != 0) {
    if (shape.attributes) std::memcpy(hit, g.host(shape.attributes), sizeof(HitAttributes));
    const bool registers = hit[kListOneEnable] != 0;
    auto put = [hit](size_t offset, int16_t v) {
      const be<int16_t> word = v;
      std::memcpy(hit + offset, &word, sizeof(word));
    };
    if (a > 0) put(offsetof(HitAttributes, power), a);
    if (b > 0) put(offsetof(HitAttributes, power2), b);
    if (registers) RegisterList<1, HitBoxRecord>(g, ends, parts, shape, enable);
  }
  if (enable & ListEnableBit(2)) RegisterList<2, HitBoxRecord>(g, ends, parts, shape, enable);
  if (enable & ListEnableBit(3)) RegisterList<3, HurtBoxRecord>(g, ends, parts, shape, enable);
  if (enable & ListEnableBit(4)) RegisterList<4, BoxRecord>(g, ends, parts, shape, enable);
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
  ListEnds ends;
  ends.Read(g, o.enable);
  RecordParts parts;
  for (size_t list = 0; list < kLists; ++list) {
    const std::array<be<uint32_t>, 2> words = {kVTables[list], object};
    std::memcpy(parts.heads[list].data(), words.data(), sizeof(words));
  }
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
    RegisterSlot(g, o, ends, parts, g.ref<BoxShapeSet>(shape), p, a, b);
  }
}

void WriteFrameBoxRunPlain(size_t list, uint8_t* out, const FrameBox* in, uint32_t count,
                           const FrameBoxRun& run) {
  switch (list) {
    case 1: return WriteRunPlain<1>(out, in, count, run);
    case 2: return WriteRunPlain<2>(out, in, count, run);
    case 3: return WriteRunPlain<3>(out, in, count, run);
    case 4: return WriteRunPlain<4>(out, in, count, run);
  }
}

#if QF_FMA_CLONES
QF_FMA_TARGET void WriteFrameBoxRunVector(size_t list, uint8_t* out, const FrameBox* in,
                                          uint32_t count, const FrameBoxRun& run) {
  switch (list) {
    case 1: return WriteRunVector<1>(out, in, count, run);
    case 2: return WriteRunVector<2>(out, in, count, run);
    case 3: return WriteRunVector<3>(out, in, count, run);
    case 4: return WriteRunVector<4>(out, in, count, run);
  }
}
#endif

}  // namespace qf
