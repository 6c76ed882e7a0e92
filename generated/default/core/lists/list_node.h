// The intrusive list node that world objects, fighter controllers and input listeners carry inside
// themselves, and the two kinds of list it joins: a plain list (a one-word head holding the first
// node; nodes join at the front) and an ordered list (a two-word head, first and last; nodes join
// first, last, or next to another node). Joining, leaving and walking never allocate. Main thread
// only; nothing locks.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// 16 bytes inside its owner. Links hold node addresses (not owner addresses), 0 for none. After an
// unlink only `list` is cleared: prev and next keep stale values that nothing reads until the node
// is linked again.
struct ListNode {
  be<uint32_t> list;   // address of the head the node is linked into; 0 = not linked
  be<uint32_t> owner;  // the object holding the node; list operations never change it
  be<uint32_t> prev;   // 0 for the first node
  be<uint32_t> next;   // 0 for the last node
};
static_assert(offsetof(ListNode, owner) == 4);
static_assert(offsetof(ListNode, prev) == 8);
static_assert(offsetof(ListNode, next) == 12);
static_assert(sizeof(ListNode) == 16);

struct PlainListHead {
  be<uint32_t> first;  // 0 = empty
};
static_assert(sizeof(PlainListHead) == 4);

struct OrderedListHead {
  be<uint32_t> first;  // both 0 = empty
  be<uint32_t> last;
};
static_assert(offsetof(OrderedListHead, last) == 4);
static_assert(sizeof(OrderedListHead) == 8);

// --- Plain lists ---------------------------------------------------------------------------------

// Takes a linked node out of its plain list: the previous node's next (or the head word) takes the
// node's next, the next node's previous takes the node's previous, and the list word is cleared.
// Nothing for an unlinked node.
void PlainListUnlink(Guest g, GuestAddr node);
// Unlinks the node from any plain list, then links it first in the list whose head word is at
// `head`.
QF_ROUTINE(0x82478820, void, ListNodeMoveToFront, GuestAddr node, GuestAddr head);
// Links an unlinked `node` just after the linked `reference` of a plain list (a walk's bookmark).
void PlainListLinkAfter(Guest g, GuestAddr node, GuestAddr reference);

// --- Ordered lists -------------------------------------------------------------------------------

// As PlainListUnlink, and the head's last word takes the node's previous when it was the last.
void OrderedListUnlink(Guest g, GuestAddr node);

// Each of these first takes the node out of the ordered list it is in (so each also moves a node
// within its list or to another list), then links it where it says. A head of 0, or a reference
// that is not linked or is the node itself, would make the guest write at address 0 or link a node
// to itself: such a request is refused (logged once) and nothing changes.
QF_ROUTINE(0x82442028, void, ListNodeLinkFront, GuestAddr node, GuestAddr head);
QF_ROUTINE(0x824420B8, void, ListNodeLinkBack, GuestAddr node, GuestAddr head);
QF_ROUTINE(0x82442148, void, ListNodeLinkBefore, GuestAddr node, GuestAddr reference);
QF_ROUTINE(0x824421D8, void, ListNodeLinkAfter, GuestAddr node, GuestAddr reference);

}  // namespace qf
