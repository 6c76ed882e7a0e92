#include "quillfang_pch.h"

#include "rex/log_once.h"
#include "rex/logging.h"
#include "world/lists/list_node.h"

namespace qf {
namespace {

ListNode& Node(Guest g, GuestAddr node) {
  return g.ref<ListNode>(node);
}
OrderedListHead& Head(Guest g, GuestAddr head) {
  return g.ref<OrderedListHead>(head);
}

// Requests that would write at guest address 0 or link a node next to itself.
bool RefusedHead(GuestAddr head) {
  if (head) return false;
  REX_LOG_ONCE(rex::WorldLog(), warn, "list link into a list without a head refused");
  return true;
}
bool RefusedReference(Guest g, GuestAddr node, GuestAddr reference) {
  if (reference && reference != node && Node(g, reference).list) return false;
  REX_LOG_ONCE(rex::WorldLog(), warn,
               "list link of node 0x{:08X} next to 0x{:08X} refused: the reference is not linked "
               "or is the node itself",
               node, reference);
  return true;
}

}  // namespace

void PlainListUnlink(Guest g, GuestAddr node) {
  ListNode& n = Node(g, node);
  if (!n.list) return;
  if (n.prev) {
    Node(g, n.prev).next = n.next.get();
  } else {
    g.set_u32(n.list, n.next);
  }
  if (n.next) Node(g, n.next).prev = n.prev.get();
  n.list = 0;
}

void ListNodeMoveToFront(Guest g, GuestAddr node, GuestAddr head) {
  PlainListUnlink(g, node);
  ListNode& n = Node(g, node);
  GuestAddr first = g.u32(head);
  n.list = head;
  n.next = first;
  if (first) Node(g, first).prev = node;
  n.prev = 0;
  g.set_u32(head, node);
}

void PlainListLinkAfter(Guest g, GuestAddr node, GuestAddr reference) {
  ListNode& n = Node(g, node);
  ListNode& r = Node(g, reference);
  n.list = r.list.get();
  n.next = r.next.get();
  if (r.next) Node(g, r.next).prev = node;
  n.prev = reference;
  r.next = node;
}

void OrderedListUnlink(Guest g, GuestAddr node) {
  ListNode& n = Node(g, node);
  if (!n.list) return;
  OrderedListHead& h = Head(g, n.list);
  if (n.prev) {
    Node(g, n.prev).next = n.next.get();
  } else {
    h.first = n.next.get();
  }
  if (n.next) {
    Node(g, n.next).prev = n.prev.get();
  } else {
    h.last = n.prev.get();
  }
  n.list = 0;
}

void ListNodeLinkFront(Guest g, GuestAddr node, GuestAddr head) {
  if (RefusedHead(head)) return;
  OrderedListUnlink(g, node);
  ListNode& n = Node(g, node);
  OrderedListHead& h = Head(g, head);
  n.list = head;
  n.next = h.first.get();
  if (h.first) {
    Node(g, h.first).prev = node;
  } else {
    h.last = node;
  }
  n.prev = 0;
  h.first = node;
}

void ListNodeLinkBack(Guest g, GuestAddr node, GuestAddr head) {
  if (RefusedHead(head)) return;
  OrderedListUnlink(g, node);
  ListNode& n = Node(g, node);
  OrderedListHead& h = Head(g, head);
  n.list = head;
  n.prev = h.last.get();
  if (h.last) {
    Node(g, h.last).next = node;
  } else {
    h.first = node;
  }
  n.next = 0;
  h.last = node;
}

void ListNodeLinkBefore(Guest g, GuestAddr node, GuestAddr reference) {
  if (RefusedReference(g, node, reference)) return;
  OrderedListUnlink(g, node);
  ListNode& n = Node(g, node);
  ListNode& r = Node(g, reference);
  n.list = r.list.get();
  n.prev = r.prev.get();
  if (r.prev) {
    Node(g, r.prev).next = node;
  } else {
    Head(g, r.list).first = node;
  }
  n.next = reference;
  r.prev = node;
}

void ListNodeLinkAfter(Guest g, GuestAddr node, GuestAddr reference) {
  if (RefusedReference(g, node, reference)) return;
  OrderedListUnlink(g, node);
  ListNode& n = Node(g, node);
  ListNode& r = Node(g, reference);
  n.list = r.list.get();
  n.next = r.next.get();
  if (r.next) {
    Node(g, r.next).prev = node;
  } else {
    Head(g, r.list).last = node;
  }
  n.prev = reference;
  r.next = node;
}

}  // namespace qf
