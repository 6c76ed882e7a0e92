// The five pair passes the collision driver runs once per world step, in this order: contacts
// between the boxes of list 2, guarded hits of list 1 on list 2, hits of list 1 on list 3, pushes
// between the boxes of list 4 and grabs of list 5 on list 3. Each visits every pair of its lists
// (no spatial sorting), cheap byte tests first; what one pass writes into the owners is seen by
// the passes after it. A pass holds records by index and reads them again after every call that
// may append to a list (growing moves the storage). Main thread only.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "world/collision/box_records.h"

namespace qf {

// List 2 with itself: owners of different sides whose masks admit each other and that are not
// guarding make contact: partners, pauses, strengths, pushes apart and the contact effect.
void BoxPassContacts(Guest g);
// List 1 on list 2 boxes of guarding owners: chip damage, pause, facing, guard reaction and the
// guard effect on the guard box.
void BoxPassList1List2(Guest g);
// List 1 on list 3: a guarded hit when the receiver guards, else a full hit with damage, score,
// experience, reaction, combo counters and the hit effects.
void BoxPassList1List3(Guest g);
// List 4 with itself: owners of different sides push each other apart by half the x overlap.
void BoxPassList4(Guest g);
// List 5 on list 3: a grab box seizes a grabbable owner and places it at the hold offset.
void BoxPassList3List5(Guest g);

namespace collision_detail {
// The midpoint of two box centres as three 16.16 words (a half unit kept).
struct Point {
  int32_t v[3];
};
Point Midpoint(const BoxRecord& a, const BoxRecord& b);
// The point pulled into the box's span on each axis, the bounds kept to 16 bits.
Point ClampIntoBox(Point p, const BoxRecord& box);
// Writes the point to guest memory at `at` (12 bytes).
void StorePoint(Guest g, GuestAddr at, const Point& p);
}  // namespace collision_detail

}  // namespace qf
