// Frame begin and present, and the deferred releases between them: nothing lets go of a device
// resource or of GPU memory at once. Objects hand what they release to one of the deferred lists,
// and FrameBegin of the next frame frees it, after the previous frame was presented and before
// anything new is drawn.
#pragma once

#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// How a drawable holds a device resource (12 bytes). A fresh or released node reads {0, 0, 1}.
// Also called TextureNode {texture, key, flag}.
struct ResourceNode {
  be<uint32_t> resource;  // 0 when none
  be<uint32_t> data;      // what the resource describes (texture memory), 0 when none
  uint8_t kind;           // 1: made by the device (reference release); 0: a descriptor of ours
  uint8_t pad[3];
};
static_assert(sizeof(ResourceNode) == 12);
inline constexpr uint8_t kResourceFromDevice = 1;
inline constexpr uint8_t kResourceDescriptor = 0;

// A vector of 32-bit guest words (16 bytes): first, one past the last, end of storage, unused.
struct GuestWordVector {
  be<uint32_t> first;
  be<uint32_t> last;
  be<uint32_t> end;
  be<uint32_t> unused;
};
static_assert(sizeof(GuestWordVector) == 16);
// The first 12 bytes are the library's vector: stl::VectorAppendWord (platform/std_vector.h)
// appends to it.
uint32_t GuestWordVectorSize(Guest g, GuestAddr vector);

QF_ROUTINE(0x82413E50, void, FrameBegin);
void FramePresent(Guest g);

void ResourceNodeInit(Guest g, GuestAddr node);
// Hands the node's resource to the deferred release (kind 1) or delete (kind 0) list; the node
// is {0, 0, 1} afterwards in every case.
// Also called ScheduleReleaseAndSetKey (and its forwarder ScheduleReleaseAndSetKeyThunk).
QF_ROUTINE(0x82414148, void, ReleaseResourceNode, GuestAddr node);
// The forwarding entry the graphics object classes use.
QF_ROUTINE(0x82414718, void, ReleaseResourceNodeThunk, GuestAddr node);
// Lists the GPU block a slot holds for freeing at the next frame begin and clears the slot.
void DeferFreeGpuBlock(Guest g, GuestAddr slot);
// Destroys and frees the object a slot holds (its virtual slot 5 with 1) and clears the slot.
void DeleteSlotObject(Guest g, GuestAddr slot);

}  // namespace qf
