// The records of one run of an attack frame's boxes: the boxes of one list of one slot, written
// straight into the list's storage by AttackObject::RegisterFrameBoxes where the list has room
// (attack_frame_boxes.cpp). Built twice, plainly and for hosts with vector instructions (the clone
// the attacks' frames take there, every box's geometry in two vector multiplies); both write the
// same bytes. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/ppc/numeric.h"
#include "world/collision/box_records.h"

namespace qf {

// What every record of a run shares.
struct FrameBoxRun {
  BoxPlacement place;  // the slot's placement
  uint8_t head[8];     // +0: the list's table word and the owner, as guest words
  uint8_t hit[16];     // +24 of a list-1 or list-2 record: attribute block and timer flags
};

// Writes the records of `count` frame boxes `in` of box list `list` (1 .. 4) one after another
// from `out`, each its list's record size: the head, two zero bytes, the box's geometry at the
// run's placement, two zero bytes, then for lists 1 and 2 the run's `hit` bytes, for list 3 the
// box's hurt kind and three zero bytes. The vector form reads 16 bytes from each box (the guest
// mapping holds a spare page past its last byte, so the last of a run may end up to 6 bytes past
// the entries within the mapping).
void WriteFrameBoxRunPlain(size_t list, uint8_t* out, const FrameBox* in, uint32_t count,
                           const FrameBoxRun& run);
#if QF_FMA_CLONES
QF_FMA_TARGET void WriteFrameBoxRunVector(size_t list, uint8_t* out, const FrameBox* in,
                                          uint32_t count, const FrameBoxRun& run);
#endif
inline void WriteFrameBoxRun(size_t list, uint8_t* out, const FrameBox* in, uint32_t count,
                             const FrameBoxRun& run) {
#if QF_FMA_CLONES
  if (rex::ppc::HostHasFma()) return WriteFrameBoxRunVector(list, out, in, count, run);
#endif
  WriteFrameBoxRunPlain(list, out, in, count, run);
}

}  // namespace qf
