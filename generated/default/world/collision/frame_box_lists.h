// The boxes of one frame slot published into box lists 1 .. 4, for every owner that builds them
// from frame-box data (fighters and attack objects): one record per element of the slot's list,
// each appended as the frame builders and the append do with one stack record. Main thread only.
#pragma once

#include <cstdint>
#include <cstring>

#include "world/collision/box_records.h"
#include "world/fighters/fighter_animation.h"

namespace qf {

// Appends one record per element of list `List` of `set` (the first `count` of them; callers
// bound the count they read from image data): `shared` writes what every element carries alike
// (the vtable and owner are set before it, the rest of the record starts zeroed), then each
// element's geometry and its `own` part are written into its copy.
template <size_t List, typename Record, typename Shared, typename Own>
void AppendFrameBoxList(Guest g, const BoxShapeSet& set, uint32_t count, const BoxPlacement& place,
                        GuestAddr vtable, Shared shared, Own own) {
  if (count == 0) return;
  Record record{};  // the box record is its first member
  auto& box = reinterpret_cast<BoxRecord&>(record);
  box.vtable = vtable;
  box.owner = place.owner;
  shared(record);
  const GuestAddr elements = set.lists[List - 1].elements;
  const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
  auto finish = [g, elements, &place, own](uint32_t k, uint8_t* copy) {
    const FrameBox& e = g.ref<FrameBox>(elements + uint32_t(sizeof(FrameBox)) * k);
    PlaceFrameBox(*reinterpret_cast<BoxRecord*>(copy), place, e);
    own(*reinterpret_cast<Record*>(copy), e);
  };
  AppendCopiesToBoxList<List>(g, bytes, count, finish);
}

}  // namespace qf
