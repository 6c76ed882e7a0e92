/*
 * Keeps neighbours and head word consistent while a node leaves a list or moves to its front.
 */
#include "quillfang_pch.h"

#include "world/lists/list_node.h"

namespace qf {

void PlainListUnlink(Guest g, GuestAddr node) {
  auto& n = g.ref<ObjectListNode>(node);
  if (!n.list) return;
  if (n.prev) {
    g.ref<ObjectListNode>(n.prev).next = n.next.get();
  } else {
    g.set_u32(n.list, n.next);
  }
  if (n.next) g.ref<ObjectListNode>(n.next).prev = n.prev.get();
  n.list = 0;
}

void ListNodeMoveToFront(Guest g, GuestAddr node, GuestAddr head) {
  PlainListUnlink(g, node);
  auto& n = g.ref<ObjectListNode>(node);
  // Read after the unlink: if the node was already first, an earlier read would link it to itself.
  GuestAddr first = g.u32(head);
  n.list = head;
  n.next = first;
  if (first) g.ref<ObjectListNode>(first).prev = node;
  n.prev = 0;
  g.set_u32(head, node);
}

}  // namespace qf
