// The records of an attack frame's boxes, written straight into the box lists' storage by
// AttackObject::RegisterFrameBoxes where the lists have room (attack_frame_boxes.cpp): a run is
// the boxes of one list of one slot. Built twice, plainly and for hosts with vector instructions
// (the clone the attacks' frames take there, each box's geometry in two vector multiplies, the
// runs of a call written together); both write the same bytes. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/ppc/numeric.h"
#include "world/collision/box_records.h"

namespace qf {

// The boxes of one list of one slot.
struct FrameBoxRun {
  uint8_t* out;        // host address of the first record
  const FrameBox* in;  // the first box
  uint32_t count;
  uint8_t list;  // 1 .. 4
  uint8_t slot;  // its slot's part in FrameBoxRuns::slots
};

// What the runs of one slot share: its placement (BoxPlacement's mirror masks and base point as
// 32-bit lanes) and the bytes +24 .. +39 of its list-1 and list-2 records (the attribute block
// and four timer flags).
struct FrameBoxSlot {
  int32_t flips[4];  // x, y: 0, or -1 where the axis is mirrored; 0, 0
  int32_t bases[4];  // x, y, z; 0
  uint8_t hit[16];
};

// The runs of one call, in the order they are written.
struct FrameBoxRuns {
  static constexpr uint32_t kSlots = 3;
  static constexpr uint32_t kMaxRuns = 4 * kSlots;
  int32_t scales[4];    // the owner's scale words: x +56, y +60, z +52; 0
  uint8_t heads[4][8];  // +0 of a record of list 1 .. 4: its table word and the owner
  FrameBoxSlot slots[kSlots];
  FrameBoxRun runs[kMaxRuns];
  uint32_t count = 0;
};

// Writes the records of every run, each run's boxes one after another from its `out`, each its
// list's record size: the head, two zero bytes, the box's geometry at the slot's placement (as
// PlaceFrameBox places it), two zero bytes, then for lists 1 and 2 the slot's `hit` bytes, for
// list 3 the box's hurt kind and three zero bytes. The vector form reads 16 bytes from each box
// (the guest mapping holds a spare page past its last byte: the last box of a run may be read up
// to 6 bytes past its end, within the mapping).
void WriteFrameBoxRunsPlain(const FrameBoxRuns& runs);
#if QF_FMA_CLONES
QF_FMA_TARGET void WriteFrameBoxRunsVector(const FrameBoxRuns& runs);
#endif
inline void WriteFrameBoxRuns(const FrameBoxRuns& runs) {
#if QF_FMA_CLONES
  if (rex::ppc::HostHasFma()) return WriteFrameBoxRunsVector(runs);
#endif
  WriteFrameBoxRunsPlain(runs);
}

}  // namespace qf
