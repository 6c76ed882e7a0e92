#include "quillfang_pch.h"

#include "core/containers/guest_containers.h"

#include <vector>

#include "core/main_loop/standard_exception.h"
#include "platform/guest_string.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf {
namespace {

constexpr uint8_t kRed = 0;
constexpr uint8_t kBlack = 1;

OrderedMapNode& Node(Guest g, GuestAddr n) {
  return g.ref<OrderedMapNode>(n);
}

bool IsNil(Guest g, GuestAddr n) {
  return Node(g, n).is_nil != 0;
}

void RotateLeft(Guest g, GuestAddr head, GuestAddr x) {
  GuestAddr y = Node(g, x).right;
  Node(g, x).right = Node(g, y).left.get();
  if (!IsNil(g, Node(g, y).left)) Node(g, Node(g, y).left).parent = x;
  Node(g, y).parent = Node(g, x).parent.get();
  GuestAddr p = Node(g, x).parent;
  if (x == Node(g, head).parent) {
    Node(g, head).parent = y;
  } else if (x == Node(g, p).left) {
    Node(g, p).left = y;
  } else {
    Node(g, p).right = y;
  }
  Node(g, y).left = x;
  Node(g, x).parent = y;
}

void RotateRight(Guest g, GuestAddr head, GuestAddr x) {
  GuestAddr y = Node(g, x).left;
  Node(g, x).left = Node(g, y).right.get();
  if (!IsNil(g, Node(g, y).right)) Node(g, Node(g, y).right).parent = x;
  Node(g, y).parent = Node(g, x).parent.get();
  GuestAddr p = Node(g, x).parent;
  if (x == Node(g, head).parent) {
    Node(g, head).parent = y;
  } else if (x == Node(g, p).right) {
    Node(g, p).right = y;
  } else {
    Node(g, p).left = y;
  }
  Node(g, y).right = x;
  Node(g, x).parent = y;
}

// Restores the red-black rules after `z` (red) was linked in.
void Rebalance(Guest g, GuestAddr head, GuestAddr z) {
  while (Node(g, Node(g, z).parent).colour == kRed) {
    GuestAddr p = Node(g, z).parent;
    GuestAddr gp = Node(g, p).parent;
    bool left_side = p == Node(g, gp).left;
    GuestAddr uncle = left_side ? Node(g, gp).right : Node(g, gp).left;
    if (Node(g, uncle).colour == kRed) {
      Node(g, p).colour = kBlack;
      Node(g, uncle).colour = kBlack;
      Node(g, gp).colour = kRed;
      z = gp;
      continue;
    }
    if (left_side) {
      if (z == Node(g, p).right) {
        z = p;
        RotateLeft(g, head, z);
      }
      Node(g, Node(g, z).parent).colour = kBlack;
      Node(g, Node(g, Node(g, z).parent).parent).colour = kRed;
      RotateRight(g, head, Node(g, Node(g, z).parent).parent);
    } else {
      if (z == Node(g, p).left) {
        z = p;
        RotateRight(g, head, z);
      }
      Node(g, Node(g, z).parent).colour = kBlack;
      Node(g, Node(g, Node(g, z).parent).parent).colour = kRed;
      RotateLeft(g, head, Node(g, Node(g, z).parent).parent);
    }
  }
  Node(g, Node(g, head).parent).colour = kBlack;
}

// Frees every element node under `head`, children before parents; the head's links are left
// as they were.
void EraseTree(Guest g, GuestAddr head) {
  std::vector<GuestAddr> pending{Node(g, head).parent};
  while (!pending.empty()) {
    GuestAddr n = pending.back();
    pending.pop_back();
    if (n == head || IsNil(g, n)) continue;
    pending.push_back(Node(g, n).left);
    pending.push_back(Node(g, n).right);
    crt::OperatorDelete(g, n);
  }
}

void LinkHeadToItself(Guest g, GuestAddr head) {
  auto& h = Node(g, head);
  h.left = head;
  h.parent = head;
  h.right = head;
}

}  // namespace

bool GuestVectorPush(Guest g, GuestAddr vector, GuestAddr element, uint32_t size) {
  return stl::VectorAppend(g, vector, element, size);
}

bool GuestVectorPushWord(Guest g, GuestAddr vector, uint32_t value) {
  return stl::VectorAppendWord(g, vector, value);
}

uint32_t GuestVectorCount(Guest g, GuestAddr vector, uint32_t element_size) {
  const auto& v = g.ref<GuestVector>(vector);
  return element_size ? (v.last - v.first) / element_size : 0;
}

void GuestVectorClear(Guest g, GuestAddr vector) {
  auto& v = g.ref<GuestVector>(vector);
  v.last = v.first.get();
}

void VectorFreeStorage(Guest g, GuestAddr vector) {
  auto& v = g.ref<GuestVector>(vector);
  if (v.first) crt::OperatorDelete(g, v.first);
  v.first = 0;
  v.last = 0;
  v.end = 0;
}

bool OrderedMapReset(Guest g, GuestAddr map) {
  auto& m = g.ref<OrderedMap>(map);
  GuestAddr head = m.head;
  if (!head) {
    head = crt::OperatorNew(g, sizeof(OrderedMapNode));
    if (!head) {
      rex::ContainerLog().error("no memory for the head node of the map at 0x{:08X}", map);
      return false;
    }
    Node(g, head).colour = kBlack;
    Node(g, head).is_nil = 1;
    m.head = head;
  } else {
    EraseTree(g, head);
  }
  LinkHeadToItself(g, head);
  m.size = 0;
  return true;
}

GuestAddr OrderedMapInit(Guest g, GuestAddr map) {
  auto& m = g.ref<OrderedMap>(map);
  m.size = 0;
  GuestAddr head = crt::OperatorNew(g, sizeof(OrderedMapNode));
  if (!head) {
    RaiseOutOfMemory(g);
    return 0;  // only where the stop returned (tests): nothing is written through 0
  }
  m.head = head;
  LinkHeadToItself(g, head);
  Node(g, head).colour = kBlack;
  Node(g, head).is_nil = 1;
  return head;
}

void OrderedMapEraseRange(Guest g, GuestAddr result, GuestAddr map, GuestAddr first,
                          GuestAddr last) {
  auto& m = g.ref<OrderedMap>(map);
  GuestAddr head = m.head;
  if (head && first == Node(g, head).left && last == head) {
    EraseTree(g, head);
    LinkHeadToItself(g, head);
    m.size = 0;
    g.set_u32(result, head);
    return;
  }
  if (first != last) {
    REX_LOG_ONCE(rex::ContainerLog(), warn,
                 "erasing part of an ordered map is not built; the elements stay");
  }
  g.set_u32(result, first);
}

bool OrderedMapInsert(Guest g, GuestAddr map, uint32_t key, uint32_t value) {
  auto& m = g.ref<OrderedMap>(map);
  GuestAddr head = m.head;
  if (!head) return false;
  GuestAddr parent = head;
  bool left = true;
  for (GuestAddr x = Node(g, head).parent; !IsNil(g, x);) {
    parent = x;
    uint32_t k = Node(g, x).key;
    if (key == k) return false;
    left = key < k;
    x = left ? Node(g, x).left : Node(g, x).right;
  }
  GuestAddr z = crt::OperatorNew(g, sizeof(OrderedMapNode));
  if (!z) {
    rex::ContainerLog().error("no memory for a node of the map at 0x{:08X}; key {} is dropped", map,
                              key);
    return false;
  }
  auto& n = Node(g, z);
  n.left = head;
  n.right = head;
  n.parent = parent;
  n.key = key;
  n.value = value;
  n.colour = kRed;
  n.is_nil = 0;
  auto& h = Node(g, head);
  if (parent == head) {
    h.parent = z;
    h.left = z;
    h.right = z;
  } else if (left) {
    Node(g, parent).left = z;
    if (parent == h.left) h.left = z;
  } else {
    Node(g, parent).right = z;
    if (parent == h.right) h.right = z;
  }
  m.size = m.size + 1;
  Rebalance(g, head, z);
  return true;
}

GuestAddr OrderedMapFirst(Guest g, GuestAddr map) {
  GuestAddr head = g.ref<OrderedMap>(map).head;
  if (!head) return 0;
  GuestAddr first = Node(g, head).left;
  return first == head ? 0 : first;
}

GuestAddr OrderedMapNext(Guest g, GuestAddr node) {
  GuestAddr right = Node(g, node).right;
  if (!IsNil(g, right)) {
    GuestAddr n = right;
    while (!IsNil(g, Node(g, n).left)) n = Node(g, n).left;
    return n;
  }
  GuestAddr p = Node(g, node).parent;
  while (!IsNil(g, p) && node == Node(g, p).right) {
    node = p;
    p = Node(g, p).parent;
  }
  return IsNil(g, p) ? 0 : p;
}

}  // namespace qf
