// The intrusive list node that world objects, fighter controllers and input listeners carry inside
// themselves, and the plain list (a one-word head holding the first node) they join at the front.
// Joining, leaving and walking never allocate. Main thread only; nothing locks.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// `ListNode` of the world lists; the draw lists' 12-byte ListNode is a different record. Links hold
// node addresses (not owner addresses), 0 for none.
struct ObjectListNode {
  be<uint32_t> list;   // address of the head the node is linked into; 0 = not linked
  be<uint32_t> owner;  // the object holding the node; list operations never change it
  be<uint32_t> prev;   // 0 for the first node
  be<uint32_t> next;   // 0 for the last node
};
static_assert(offsetof(ObjectListNode, owner) == 4);
static_assert(offsetof(ObjectListNode, prev) == 8);
static_assert(offsetof(ObjectListNode, next) == 12);
static_assert(sizeof(ObjectListNode) == 16);

inline constexpr GuestAddr kListNodeMoveToFrontEntry = 0x82478820;

// Takes a linked node out of its plain list: the previous node's next (or the head word) takes the
// node's next, the next node's previous takes the node's previous, and the node's list word is
// cleared. The node's own prev and next keep their stale values. Nothing for an unlinked node.
void PlainListUnlink(Guest g, GuestAddr node);
// Unlinks the node from any plain list, then links it first in the list whose head word is at
// `head`.
void ListNodeMoveToFront(Guest g, GuestAddr node, GuestAddr head);

}  // namespace qf
