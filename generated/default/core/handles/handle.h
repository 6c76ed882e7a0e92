// Weak handles between game objects. A Handle never keeps its object alive and never dangles: all
// handles of one object share one reference-counted HandleHolder, which the object's destruction
// detaches (its target becomes 0), so every handle reads 0 from then on. The holder also carries a
// result word the object posts for its handle owners, readable until the last handle lets go.
// Main thread only: nothing is locked and the count is not atomic.
#pragma once

#include <cstdint>

#include "core/shared/deleting_destructor.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// 8 bytes, embedded in objects and globals.
struct Handle {
  static constexpr GuestAddr kVTable = 0x8200E040;
  be<uint32_t> vtable;  // Handle::kVTable; nothing dispatches through it
  be<uint32_t> holder;  // 0 when the handle is empty

  // Writes the vtable word and lets go of the holder as HandleRelease(handle, 0) does.
  QF_STATIC_ROUTINE(0x8242B4F8, void, Destruct, GuestAddr handle);
  // Destruct, then operator delete of the 8-byte handle when bit 0 of `flags` is set; answers the
  // handle. Reached through a virtual table only.
  static constexpr auto& DeletingDestructor = DeleteThrough<&Destruct>;
};
static_assert(sizeof(Handle) == 8);
inline constexpr rex::ClassTable kHandleClass{.name = "Handle", .image = Handle::kVTable};

// The first 8 bytes of every object handles can refer to; derived classes continue at +8.
struct HandleTarget {
  static constexpr GuestAddr kVTable = 0x820093F8;
  be<uint32_t> vtable;  // slot 0: deleting destructor (object, flags)
  be<uint32_t> holder;  // 0 while no handle refers to the object

  static constexpr uint32_t kSlotDeletingDestructor = 0;

  // vtable = HandleTarget::kVTable, holder = 0.
  QF_STATIC_ROUTINE(0x8242B2D8, void, Construct, GuestAddr object);
  // vtable = HandleTarget::kVTable; detaches the holder (its target becomes 0, its count and result
  // stay) and clears the object's holder word. Derived destructors call it last.
  QF_STATIC_ROUTINE(0x8242B338, void, Destruct, GuestAddr object);
  // Destruct, then operator delete of the object when bit 0 of `flags` is set; answers the object.
  static constexpr auto& DeletingDestructor = DeleteThrough<&Destruct>;
};
static_assert(sizeof(HandleTarget) == 8);
inline constexpr rex::ClassTable kHandleTargetClass{.name = "HandleTarget",
                                                    .image = HandleTarget::kVTable};

// 12 bytes from operator new, shared by all handles of one object.
struct HandleHolder {
  be<uint32_t> target;  // 0 once the object is destroyed
  be<uint32_t> result;  // posted by the object
  be<int32_t> count;    // handles whose holder word points here
};
static_assert(sizeof(HandleHolder) == 12);

// vtable word, empty holder.
QF_ROUTINE(0x8242B2F0, void, HandleInit, GuestAddr handle);
// An embedded handle built as the compiler builds one: HandleInit, its table stored again, and
// HandleRelease with 0.
void HandleConstructEmpty(Guest g, GuestAddr handle);
// Lets go of the handle's holder (freeing it, and clearing its live target's holder word, when it
// was the last handle), then refers the handle to `target` (0: stays empty), creating the target's
// holder when it has none. Without memory for a new holder the handle stays empty (logged).
QF_ROUTINE(0x8242B438, void, HandleRelease, GuestAddr handle, GuestAddr target);
// The target, or 0 for an empty handle or a destroyed object. Two loads, no writes: defined here,
// so that a caller that tests many handles a frame (the fighter slots) pays the loads alone.
QF_ROUTINE(0x8242B3B0, GuestAddr, HandleGet, GuestAddr handle);
inline GuestAddr HandleGet(Guest g, GuestAddr handle) {
  GuestAddr holder = g.ref<Handle>(handle).holder;
  return holder ? GuestAddr(g.ref<HandleHolder>(holder).target) : 0;
}
// The holder's target without testing for an empty handle; callers know the handle is set.
QF_ROUTINE(0x8242B370, GuestAddr, HandleGetUnchecked, GuestAddr handle);
// The holder's result word, or 0 for an empty handle; it outlives the object.
QF_ROUTINE(0x8242B390, uint32_t, HandleGetResult, GuestAddr handle);
// Destroys and frees the target through its virtual slot 0 (flags 1) when the handle has a live
// target; the handle keeps its holder and reads 0 afterwards.
QF_ROUTINE(0x8242B308, void, HandleDeleteTarget, GuestAddr handle);

}  // namespace qf
