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

// The placement of a run's slot as PlaceFrameBox takes it (its owner is not read there).
BoxPlacement SlotPlacement(const FrameBoxRuns& runs, const FrameBoxSlot& slot) {
  return {0,
          runs.scales[0],
          runs.scales[1],
          runs.scales[2],
          int16_t(slot.flips[0]),
          int16_t(slot.flips[1]),
          int16_t(slot.bases[0]),
          int16_t(slot.bases[1]),
          int16_t(slot.bases[2])};
}

// What a run shares is copied into locals first: the records are written through byte pointers,
// which could otherwise be the run's own fields for all the compiler knows.
template <size_t List>
[[gnu::always_inline]] inline void WriteRunPlain(const FrameBoxRuns& runs, const FrameBoxRun& run) {
  const FrameBoxSlot& slot = runs.slots[run.slot];
  const BoxPlacement place = SlotPlacement(runs, slot);
  uint64_t head;
  std::memcpy(&head, runs.heads[List - 1], sizeof(head));
  uint8_t hit[sizeof(slot.hit)];
  std::memcpy(hit, slot.hit, sizeof(hit));
  uint8_t* out = run.out;
  const FrameBox* in = run.in;
  const FrameBox* const stop = in + run.count;
  for (; in != stop; ++in, out += kRecordBytes<List>) {
    const FrameBox& e = *in;
    std::memcpy(out, &head, sizeof(head));
    std::memset(out + sizeof(head), 0, sizeof(BoxRecord) - sizeof(head));
    PlaceFrameBox(*reinterpret_cast<BoxRecord*>(out), place, e);
    if constexpr (List <= 2) {
      std::memcpy(out + offsetof(HitBoxRecord, power), hit, sizeof(hit));
    } else if constexpr (List == 3) {
      const uint32_t kind = e.kindByte & 0x7F;  // and the three bytes after it 0
      std::memcpy(out + offsetof(HurtBoxRecord, hurtKind), &kind, sizeof(kind));
    }
  }
}

#if QF_FMA_CLONES
// What the vector form keeps in registers over a call.
struct VectorParts {
  __m128i scales;
  // Box bytes 4 .. 9 (three big-endian offsets) into the high halves of lanes 0 .. 2; bytes 1 .. 3
  // (the sizes) into the low bytes.
  __m128i offsets, sizes;
  // Record bytes +8 .. +23: two zero bytes, x y z from the offsets' lanes, the extents from the
  // sizes', two zero bytes.
  __m128i centre, extent;
};

// The geometry lane by lane as PlaceBoxGeometry computes it: the offsets sign-extended and the
// sizes zero-extended into 32-bit lanes, each times its axis's scale word keeping the low 32 bits,
// shifted right by 8 with its sign, the offsets mirrored and moved to the base point; of each lane
// the low 16 bits are kept, byte-swapped into place.
template <size_t List>
[[gnu::always_inline]] inline QF_FMA_TARGET void WriteRunVector(const FrameBoxRuns& runs,
                                                                const FrameBoxRun& run,
                                                                const VectorParts& v) {
  static_assert(offsetof(FrameBox, size) == 1 && offsetof(FrameBox, offset) == 4);
  static_assert(offsetof(BoxRecord, x) == 10 && offsetof(BoxRecord, extentX) == 16);
  const FrameBoxSlot& slot = runs.slots[run.slot];
  const __m128i flips = _mm_loadu_si128(reinterpret_cast<const __m128i*>(slot.flips));
  const __m128i bases = _mm_loadu_si128(reinterpret_cast<const __m128i*>(slot.bases));
  const __m128i hit = _mm_loadu_si128(reinterpret_cast<const __m128i*>(slot.hit));
  uint64_t head;
  std::memcpy(&head, runs.heads[List - 1], sizeof(head));
  uint8_t* out = run.out;
  const auto* box = reinterpret_cast<const uint8_t*>(run.in);
  for (uint32_t k = 0; k < run.count; ++k, out += kRecordBytes<List>, box += sizeof(FrameBox)) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(box));
    __m128i o = _mm_srai_epi32(_mm_shuffle_epi8(bytes, v.offsets), 16);
    __m128i s = _mm_shuffle_epi8(bytes, v.sizes);
    o = _mm_srai_epi32(_mm_mullo_epi32(o, v.scales), 8);
    s = _mm_srai_epi32(_mm_mullo_epi32(s, v.scales), 8);
    o = _mm_add_epi32(_mm_xor_si128(o, flips), bases);
    const __m128i geometry =
        _mm_or_si128(_mm_shuffle_epi8(o, v.centre), _mm_shuffle_epi8(s, v.extent));
    std::memcpy(out, &head, sizeof(head));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + sizeof(head)), geometry);
    if constexpr (List <= 2) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + offsetof(HitBoxRecord, power)), hit);
    } else if constexpr (List == 3) {
      const uint32_t kind = box[offsetof(FrameBox, kindByte)] & 0x7F;
      std::memcpy(out + offsetof(HurtBoxRecord, hurtKind), &kind, sizeof(kind));
    }
  }
}
#endif

// Whether the vector clone is built: where it is taken the runs of a call are written together
// (its constants set once), the plain form writes each run as it is taken.
constexpr bool kVectorRuns = QF_FMA_CLONES != 0;

// Counts come from image data: one list of a slot registers at most this many boxes a frame.
constexpr uint32_t kMaxBoxesPerList = 10000;
constexpr uint32_t kLists = 4;

// The table word of the records of box list 1 .. 4.
constexpr std::array<GuestAddr, kLists> kVTables = {HitBoxRecord::kVTable, HitBoxRecord::kVTable,
                                                    HurtBoxRecord::kVTable, BoxRecord::kVTable};

// The enable bit of box list 1 .. 4 in +320: 0x40, 0x20, 0x10, 0x08.
constexpr uint8_t ListEnableBit(size_t list) {
  return uint8_t(0x80 >> list);
}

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
  REX_LOG_ONCE(rex::WorldLog(), warn,
               "an attack frame slot names {} boxes of list {}; {} registered", count, list,
               kMaxBoxesPerList);
  return kMaxBoxesPerList;
}

// True when `bytes` bytes from `a` lie on one side of the shifted window and below the top of
// the address space: one host run, where guest address a + k is host address host(a) + k.
constexpr bool OneHostRun(GuestAddr a, uint64_t bytes) {
  return uint64_t(a) + bytes <=
         (a >= rex::kGuestShiftedBase ? uint64_t(1) << 32 : uint64_t(rex::kGuestShiftedBase));
}

// The end of one box list as a call sees it: its end of records and the room from there to its
// end of storage that is one host run (0 when the list has no storage yet).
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

// The call's state: where each list ends and the runs not yet written. No guest code runs while
// the boxes are placed and nothing but this routine writes the lists meanwhile, so a list's end
// is read once a call and carried along, its end word written as each run is taken; the runs are
// written before any list has to grow (through the library's growth, which may move the storage:
// the list ends are read anew after it) and at the end of the call, in the order they were taken.
// What is read meanwhile is the object and its frame data, never a list's storage, so when the
// records are written changes nothing that is read.
struct CallBoxes {
  std::array<ListEnd, kLists> ends;
  uint8_t enable;  // +320
  GuestAddr owner;
  FrameBoxRuns runs;

  void ReadEnds(Guest g) {
    for (size_t list = 1; list <= kLists; ++list) {
      if (enable & ListEnableBit(list)) ends[list - 1] = ReadListEnd(g, list);
    }
  }
  void Flush() {
    if (runs.count == 0) return;
    WriteFrameBoxRuns(runs);
    runs.count = 0;
  }
};

// The boxes of list `List` of the slot's shape. Where the list has room for them and the entries
// lie in one host run they become a run written straight into the list; otherwise they go through
// the lists' append one by one, from a stack record that starts zeroed for the list.
template <size_t List, typename Record>
void RegisterList(Guest g, CallBoxes& c, uint8_t slot, const BoxShapeSet& shape) {
  constexpr uint32_t kBytes = sizeof(Record);
  static_assert(kBytes == kRecordBytes<List>);
  const BoxShapeSet::List& l = shape.lists[List - 1];
  const GuestAddr elements = l.elements;
  if (!elements) return;
  // The count is read once: what the boxes are written into is the list's own storage, not the
  // frame data.
  const uint32_t count =
      l.count <= kMaxBoxesPerList ? uint32_t(l.count) : LoggedBound(l.count, List);
  if (count == 0) return;
  ListEnd& end = c.ends[List - 1];
  const uint32_t bytes = count * kBytes;
  if (bytes <= end.room && OneHostRun(elements, uint64_t(count) * sizeof(FrameBox))) {
    const FrameBoxRun run = {end.at, reinterpret_cast<const FrameBox*>(g.host(elements)), count,
                             uint8_t(List), slot};
    if (kVectorRuns && rex::ppc::HostHasFma()) {
      c.runs.runs[c.runs.count++] = run;
    } else {
      WriteRunPlain<List>(c.runs, run);  // here, where the run's parts are at hand
    }
    end.at += bytes;
    end.room -= bytes;
    end.last += bytes;
    g.ref<GuestVector>(kBoxLists[List - 1]).last = end.last;
    return;
  }
  c.Flush();
  const FrameBoxSlot& parts = c.runs.slots[slot];
  auto shared = [&](Record& r) {
    if constexpr (List <= 2) std::memcpy(&r.power, parts.hit, sizeof(parts.hit));
  };
  auto own = [](Record& r, const FrameBox& e) {
    if constexpr (List == 3) SetHurtKind(r, e);
  };
  BoxPlacement place = SlotPlacement(c.runs, parts);
  place.owner = c.owner;
  AppendFrameBoxList<List, Record>(g, shape, count, place, kVTables[List - 1], shared, own);
  c.ReadEnds(g);
}

void RegisterSlot(Guest g, const ObjectBoxes& o, CallBoxes& c, uint8_t slot,
                  const BoxShapeSet& shape, const SlotPlace& p, int16_t a, int16_t b) {
  FrameBoxSlot& parts = c.runs.slots[slot];
  const BoxPlacement place = BoxPlacementAt(o.scales, p.x, p.y, p.z, p.flip);
  parts.flips[0] = place.flipX;
  parts.flips[1] = place.flipY;
  parts.flips[2] = parts.flips[3] = 0;
  parts.bases[0] = place.baseX;
  parts.bases[1] = place.baseY;
  parts.bases[2] = place.z;
  parts.bases[3] = 0;
  // The slot's attribute block starts zeroed: a slot that takes no block from its shape registers
  // list 2 with a zero block. The boxes of lists 1 and 2 carry it with four zero timer flags.
  // The caller's powers replace the block's once list 1 has taken it.
  uint8_t* hit = parts.hit;
  std::memset(hit, 0, sizeof(parts.hit));
  const uint8_t enable = o.enable;

  if ((enable & ListEnableBit(1)) && shape.lists[0].count != 0) {
    if (shape.attributes) std::memcpy(hit, g.host(shape.attributes), sizeof(HitAttributes));
    const bool registers = hit[offsetof(HitAttributes, listOneEnable)] != 0;
    auto put = [hit](size_t offset, int16_t v) {
      const be<int16_t> word = v;
      std::memcpy(hit + offset, &word, sizeof(word));
    };
    if (a > 0) put(offsetof(HitAttributes, power), a);
    if (b > 0) put(offsetof(HitAttributes, power2), b);
    if (registers) RegisterList<1, HitBoxRecord>(g, c, slot, shape);
  }
  if (enable & ListEnableBit(2)) RegisterList<2, HitBoxRecord>(g, c, slot, shape);
  if (enable & ListEnableBit(3)) RegisterList<3, HurtBoxRecord>(g, c, slot, shape);
  if (enable & ListEnableBit(4)) RegisterList<4, BoxRecord>(g, c, slot, shape);
}

}  // namespace

void AttackObject::RegisterFrameBoxes(Guest g, GuestAddr object, GuestAddr data, int32_t animation,
                                      int32_t frame, int16_t a, int16_t b) {
  // Absent data (a record, its tables or the animation's frames at 0) gives no boxes.
  if (!data) return;
  const FrameBoxTable& table = g.ref<FrameBoxTable>(data);
  if (!table.animations || !table.shapeSets) return;
  GuestAddr frames = g.ref<AnimationEntry>(table.animations +
                                           uint32_t(sizeof(AnimationEntry)) * uint32_t(animation))
                         .frames;
  if (!frames) return;
  const auto& entry =
      g.ref<FighterFrameRecord>(frames + uint32_t(sizeof(FighterFrameRecord)) * uint32_t(frame));

  // The object's part, read once.
  const BodyRecord& body = g.ref<GameObject>(object).body;
  auto whole = [](const be<int32_t>& v) { return int32_t(uint16_t(uint32_t(v.get()) >> 16)); };
  const ObjectBoxes o = {BoxPlacementOf(g, object, 0, 0, 0, 0),
                         whole(body.position[0]),
                         whole(body.position[1]),
                         whole(body.position[2]),
                         body.facing,
                         g.ref<GameObject>(object).small.boxLists};
  CallBoxes c;
  c.enable = o.enable;
  c.owner = object;
  c.ReadEnds(g);
  c.runs.scales[0] = o.scales.scaleX;
  c.runs.scales[1] = o.scales.scaleY;
  c.runs.scales[2] = o.scales.scaleZ;
  c.runs.scales[3] = 0;
  for (size_t list = 0; list < kLists; ++list) {
    const std::array<be<uint32_t>, 2> words = {kVTables[list], object};
    std::memcpy(c.runs.heads[list], words.data(), sizeof(words));
  }
  for (uint32_t i = 0; i < FighterFrameRecord::kSlots; ++i) {
    GuestAddr shape =
        g.u32(table.shapeSets + 4 * (FighterFrameRecord::kSlots * entry.shapeSets[i] + i));
    if (!shape) continue;
    const uint8_t f = o.facing;
    int16_t ox = entry.slotOffsets[i][0], oy = entry.slotOffsets[i][1];
    if (f & 1) ox = int16_t(-ox);
    if (f & 2) oy = int16_t(-oy);
    // The slot offset is mirrored before it is scaled (the geometry offsets after).
    auto scaled = [](int32_t scale, int16_t v) {
      return int32_t(uint32_t(scale) * uint32_t(int32_t(v))) >> 8;
    };
    SlotPlace p;
    p.x = int16_t(scaled(o.scales.scaleX, ox) + o.x);
    p.y = int16_t(scaled(o.scales.scaleY, oy) + o.y);
    p.z = o.z;
    p.flip = uint8_t(f ^ (entry.flagBytes[i] & FighterFrameRecord::kSlotFlipBits));
    RegisterSlot(g, o, c, uint8_t(i), g.ref<BoxShapeSet>(shape), p, a, b);
  }
  c.Flush();
}

void WriteFrameBoxRunsPlain(const FrameBoxRuns& runs) {
  for (uint32_t i = 0; i < runs.count; ++i) {
    const FrameBoxRun& run = runs.runs[i];
    switch (run.list) {
      case 1:
        WriteRunPlain<1>(runs, run);
        break;
      case 2:
        WriteRunPlain<2>(runs, run);
        break;
      case 3:
        WriteRunPlain<3>(runs, run);
        break;
      case 4:
        WriteRunPlain<4>(runs, run);
        break;
    }
  }
}

#if QF_FMA_CLONES
QF_FMA_TARGET void WriteFrameBoxRunsVector(const FrameBoxRuns& runs) {
  const VectorParts v = {_mm_loadu_si128(reinterpret_cast<const __m128i*>(runs.scales)),
                         _mm_setr_epi8(-1, -1, 5, 4, -1, -1, 7, 6, -1, -1, 9, 8, -1, -1, -1, -1),
                         _mm_setr_epi8(1, -1, -1, -1, 2, -1, -1, -1, 3, -1, -1, -1, -1, -1, -1, -1),
                         _mm_setr_epi8(-1, -1, 1, 0, 5, 4, 9, 8, -1, -1, -1, -1, -1, -1, -1, -1),
                         _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, 1, 0, 5, 4, 9, 8, -1, -1)};
  for (uint32_t i = 0; i < runs.count; ++i) {
    const FrameBoxRun& run = runs.runs[i];
    switch (run.list) {
      case 1:
        WriteRunVector<1>(runs, run, v);
        break;
      case 2:
        WriteRunVector<2>(runs, run, v);
        break;
      case 3:
        WriteRunVector<3>(runs, run, v);
        break;
      case 4:
        WriteRunVector<4>(runs, run, v);
        break;
    }
  }
}
#endif

}  // namespace qf
