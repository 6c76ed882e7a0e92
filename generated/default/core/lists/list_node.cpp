/*
 * Links and unlinks nodes that live inside their owners, by rewriting guest addresses in the node,
 * its neighbours and the list head. A node's list word says whether it is linked and where its
 * head is, so unlinking needs only the node. The linking routines of ordered lists check the
 * request, unlink the node, then read the links they splice into; this order lets them move a node
 * within its own list.
 */
#include "quillfang_pch.h"

#include "core/lists/list_node.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf {
namespace {

// Requests that would write at guest address 0 or link a node next to itself.
bool RefusedHead(GuestAddr head) {
  if (head) return false;
  REX_LOG_ONCE(rex::WorldLog(), warn, "list link into a list without a head refused");
  return true;
}
bool RefusedReference(Guest g, GuestAddr node, GuestAddr reference) {
  // The reference is tested for 0 and for being the node itself before its list word is read.
  if (reference && reference != node && g.ref<ListNode>(reference).list) return false;
  REX_LOG_ONCE(rex::WorldLog(), warn,
               "list link of node 0x{:08X} next to 0x{:08X} refused: the reference is not linked "
               "or is the node itself",
               node, reference);
  return true;
}

}  // namespace

void PlainListUnlink(Guest g, GuestAddr node) {
  ListNode& n = g.ref<ListNode>(node);
  if (!n.list) return;
  if (n.prev) {
    g.ref<ListNode>(n.prev).next = n.next.get();
  } else {
    g.set_u32(n.list, n.next);
  }
  if (n.next) g.ref<ListNode>(n.next).prev = n.prev.get();
  n.list = 0;
}

void ListNodeMoveToFront(Guest g, GuestAddr node, GuestAddr head) {
  PlainListUnlink(g, node);
  ListNode& n = g.ref<ListNode>(node);
  // Read after the unlink: if the node was already first, an earlier read would return the node
  // itself and link it to itself.
  GuestAddr first = g.u32(head);
  n.list = head;
  n.next = first;
  if (first) g.ref<ListNode>(first).prev = node;
  n.prev = 0;
  g.set_u32(head, node);
}

// Does not unlink first, so a node still in a list would leave its old neighbours pointing at it.
void PlainListLinkAfter(Guest g, GuestAddr node, GuestAddr reference) {
  ListNode& n = g.ref<ListNode>(node);
  ListNode& r = g.ref<ListNode>(reference);
  n.list = r.list.get();
  n.next = r.next.get();
  if (r.next) g.ref<ListNode>(r.next).prev = node;
  n.prev = reference;
  r.next = node;
}

// Only for nodes of ordered lists: a plain head is one word, and removing its last node here would
// write the word after it. Removing a sole node sets both head words to 0.
void OrderedListUnlink(Guest g, GuestAddr node) {
  ListNode& n = g.ref<ListNode>(node);
  if (!n.list) return;
  OrderedListHead& h = g.ref<OrderedListHead>(n.list);
  if (n.prev) {
    g.ref<ListNode>(n.prev).next = n.next.get();
  } else {
    h.first = n.next.get();
  }
  if (n.next) {
    g.ref<ListNode>(n.next).prev = n.prev.get();
  } else {
    h.last = n.prev.get();
  }
  n.list = 0;
}

namespace {

using Link = be<uint32_t> ListNode::*;
using End = be<uint32_t> OrderedListHead::*;

// The link forms come in mirrored pairs; each pair is one routine over the side it works on.
// Links `node` at the `near` end of `head`: its `inward` link takes the old end node.
void LinkAtEnd(Guest g, GuestAddr node, GuestAddr head, End near, End far, Link inward,
               Link outward) {
  // Refused before the unlink, so the node stays in its present list.
  if (RefusedHead(head)) return;
  OrderedListUnlink(g, node);
  ListNode& n = g.ref<ListNode>(node);
  OrderedListHead& h = g.ref<OrderedListHead>(head);
  n.list = head;
  n.*inward = (h.*near).get();
  if (h.*near) {
    g.ref<ListNode>(h.*near).*outward = node;
  } else {
    // The list was empty, so the node becomes its other end as well.
    h.*far = node;
  }
  n.*outward = 0;
  h.*near = node;
}

// Links `node` beside `reference` on its `toward` side; `end` is the head's word for that end.
void LinkBeside(Guest g, GuestAddr node, GuestAddr reference, Link toward, Link away, End end) {
  if (RefusedReference(g, node, reference)) return;
  // Moving C after A in A, B, C first leaves A, B with B as last; C then goes between them, giving
  // A, C, B.
  OrderedListUnlink(g, node);
  ListNode& n = g.ref<ListNode>(node);
  ListNode& r = g.ref<ListNode>(reference);
  n.list = r.list.get();
  n.*toward = (r.*toward).get();
  if (r.*toward) {
    g.ref<ListNode>(r.*toward).*away = node;
  } else {
    g.ref<OrderedListHead>(r.list).*end = node;
  }
  n.*away = reference;
  r.*toward = node;
}

}  // namespace

void ListNodeLinkFront(Guest g, GuestAddr node, GuestAddr head) {
  LinkAtEnd(g, node, head, &OrderedListHead::first, &OrderedListHead::last, &ListNode::next,
            &ListNode::prev);
}

void ListNodeLinkBack(Guest g, GuestAddr node, GuestAddr head) {
  LinkAtEnd(g, node, head, &OrderedListHead::last, &OrderedListHead::first, &ListNode::prev,
            &ListNode::next);
}

void ListNodeLinkBefore(Guest g, GuestAddr node, GuestAddr reference) {
  LinkBeside(g, node, reference, &ListNode::prev, &ListNode::next, &OrderedListHead::first);
}

void ListNodeLinkAfter(Guest g, GuestAddr node, GuestAddr reference) {
  LinkBeside(g, node, reference, &ListNode::next, &ListNode::prev, &OrderedListHead::last);
}

}  // namespace qf
