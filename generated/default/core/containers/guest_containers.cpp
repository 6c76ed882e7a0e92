/*
 * Keeps guest vectors and red-black maps in guest memory, with links held as guest addresses.
 * Vector appends go to the shared library routines, while the map code does its own linking,
 * balancing and walking. The head node doubles as nil and as a shortcut to root, smallest and
 * largest, so inserting and emptying must keep its three links right. A map needs its head from
 * OrderedMapInit or OrderedMapReset before it can take elements.
 */
#include "quillfang_pch.h"

#include "core/containers/guest_containers.h"

#include <vector>

#include "core/main_loop/standard_exception.h"
#include "platform/guest_string.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf {
namespace {

using Node = OrderedMapNode;

constexpr uint8_t kRed = 0;
constexpr uint8_t kBlack = 1;

// Reads the byte inside the node, so `n` must be a node address: a missing link is the head, not
// 0.
bool IsNil(Guest g, GuestAddr n) {
  return g.ref<Node>(n).isNil != 0;
}

void RotateLeft(Guest g, GuestAddr head, GuestAddr x) {
  GuestAddr y = g.ref<Node>(x).right;
  g.ref<Node>(x).right = g.ref<Node>(y).left.get();
  // The nil test keeps the head's parent, which is the root link, from being overwritten when the
  // moved subtree is empty.
  if (!IsNil(g, g.ref<Node>(y).left)) g.ref<Node>(g.ref<Node>(y).left).parent = x;
  g.ref<Node>(y).parent = g.ref<Node>(x).parent.get();
  GuestAddr p = g.ref<Node>(x).parent;
  // The root must be tested first. Its parent is the head, whose left and right are the smallest
  // and largest nodes, not children.
  if (x == g.ref<Node>(head).parent) {
    g.ref<Node>(head).parent = y;
  } else if (x == g.ref<Node>(p).left) {
    g.ref<Node>(p).left = y;
  } else {
    g.ref<Node>(p).right = y;
  }
  g.ref<Node>(y).left = x;
  g.ref<Node>(x).parent = y;
}

void RotateRight(Guest g, GuestAddr head, GuestAddr x) {
  GuestAddr y = g.ref<Node>(x).left;
  g.ref<Node>(x).left = g.ref<Node>(y).right.get();
  if (!IsNil(g, g.ref<Node>(y).right)) g.ref<Node>(g.ref<Node>(y).right).parent = x;
  g.ref<Node>(y).parent = g.ref<Node>(x).parent.get();
  GuestAddr p = g.ref<Node>(x).parent;
  if (x == g.ref<Node>(head).parent) {
    g.ref<Node>(head).parent = y;
  } else if (x == g.ref<Node>(p).right) {
    g.ref<Node>(p).right = y;
  } else {
    g.ref<Node>(p).left = y;
  }
  g.ref<Node>(y).right = x;
  g.ref<Node>(x).parent = y;
}

// Restores the red-black rules after `z` (red) was linked in.
void Rebalance(Guest g, GuestAddr head, GuestAddr z) {
  // The head is black, so the loop also ends once `z` is the root. A red parent is not the root,
  // so the grandparent is a real node.
  while (g.ref<Node>(g.ref<Node>(z).parent).colour == kRed) {
    GuestAddr p = g.ref<Node>(z).parent;
    GuestAddr gp = g.ref<Node>(p).parent;
    bool left_side = p == g.ref<Node>(gp).left;
    GuestAddr uncle = left_side ? g.ref<Node>(gp).right : g.ref<Node>(gp).left;
    // With a red uncle, recolouring is enough here, but the grandparent turns red and may now
    // clash with its own parent. A missing uncle is the head and counts as black.
    if (g.ref<Node>(uncle).colour == kRed) {
      g.ref<Node>(p).colour = kBlack;
      g.ref<Node>(uncle).colour = kBlack;
      g.ref<Node>(gp).colour = kRed;
      z = gp;
      continue;
    }
    if (left_side) {
      if (z == g.ref<Node>(p).right) {
        z = p;
        RotateLeft(g, head, z);
      }
      g.ref<Node>(g.ref<Node>(z).parent).colour = kBlack;
      g.ref<Node>(g.ref<Node>(g.ref<Node>(z).parent).parent).colour = kRed;
      RotateRight(g, head, g.ref<Node>(g.ref<Node>(z).parent).parent);
    } else {
      // An inner grandchild is first turned to the outside. For 10, 20, 15: rotating right at 20
      // puts 15 above it, then rotating left at 10 leaves 15 on top of 10 and 20.
      if (z == g.ref<Node>(p).left) {
        z = p;
        RotateRight(g, head, z);
      }
      g.ref<Node>(g.ref<Node>(z).parent).colour = kBlack;
      g.ref<Node>(g.ref<Node>(g.ref<Node>(z).parent).parent).colour = kRed;
      RotateLeft(g, head, g.ref<Node>(g.ref<Node>(z).parent).parent);
    }
  }
  // The root can end up red, as a first node or after recolouring. Blackening it adds one black
  // node to every path alike.
  g.ref<Node>(g.ref<Node>(head).parent).colour = kBlack;
}

// Frees every element node under `head`, children before parents; the head's links are left
// as they were.
void EraseTree(Guest g, GuestAddr head) {
  std::vector<GuestAddr> pending{g.ref<Node>(head).parent};
  while (!pending.empty()) {
    GuestAddr n = pending.back();
    pending.pop_back();
    if (n == head || IsNil(g, n)) continue;
    // Both child links are read before the node is freed, since its memory can't be used
    // afterwards.
    pending.push_back(g.ref<Node>(n).left);
    pending.push_back(g.ref<Node>(n).right);
    crt::OperatorDelete(g, n);
  }
}

void LinkHeadToItself(Guest g, GuestAddr head) {
  auto& h = g.ref<Node>(head);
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
  // The words are byte addresses, so 36 bytes of 12-byte elements give 3. An element size of 0
  // answers 0 instead of dividing by it.
  return element_size ? (v.last - v.first) / element_size : 0;
}

void GuestVectorClear(Guest g, GuestAddr vector) {
  auto& v = g.ref<GuestVector>(vector);
  v.last = v.first.get();
}

void VectorFreeStorage(Guest g, GuestAddr vector) {
  auto& v = g.ref<GuestVector>(vector);
  if (v.first) crt::OperatorDelete(g, v.first);
  // With the words zeroed, a second call finds no storage and frees nothing.
  v.first = 0;
  v.last = 0;
  v.end = 0;
}

bool OrderedMapReset(Guest g, GuestAddr map) {
  auto& m = g.ref<OrderedMap>(map);
  GuestAddr head = m.head;
  // The head word must be 0 or a live head node, because any other value is walked as a tree.
  if (!head) {
    head = crt::OperatorNew(g, sizeof(OrderedMapNode));
    if (!head) {
      rex::ContainerLog().error("no memory for the head node of the map at 0x{:08X}", map);
      return false;
    }
    g.ref<Node>(head).colour = kBlack;
    g.ref<Node>(head).isNil = 1;
    m.head = head;
  } else {
    EraseTree(g, head);
  }
  // EraseTree leaves the head pointing at freed nodes, so it must be relinked before anything
  // reads the map.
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
  // The old head word is overwritten unread, so a map that still holds nodes would lose them.
  // OrderedMapReset is the call for reuse.
  m.head = head;
  LinkHeadToItself(g, head);
  g.ref<Node>(head).colour = kBlack;
  g.ref<Node>(head).isNil = 1;
  return head;
}

void OrderedMapEraseRange(Guest g, GuestAddr result, GuestAddr map, GuestAddr first,
                          GuestAddr last) {
  auto& m = g.ref<OrderedMap>(map);
  GuestAddr head = m.head;
  // An empty map passes this test too when `first` and `last` are both the head. Nothing is freed
  // then, and the result is the head.
  if (head && first == g.ref<Node>(head).left && last == head) {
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
  for (GuestAddr x = g.ref<Node>(head).parent; !IsNil(g, x);) {
    parent = x;
    uint32_t k = g.ref<Node>(x).key;
    // Duplicates are found before the node is allocated, so there is nothing to undo.
    if (key == k) return false;
    // Keys compare unsigned. With 10 at the root and 20 to its right, key 15 goes right, then
    // left, and ends with parent 20 and `left` true.
    left = key < k;
    x = left ? g.ref<Node>(x).left : g.ref<Node>(x).right;
  }
  GuestAddr z = crt::OperatorNew(g, sizeof(OrderedMapNode));
  if (!z) {
    rex::ContainerLog().error("no memory for a node of the map at 0x{:08X}; key {} is dropped", map,
                              key);
    return false;
  }
  auto& n = g.ref<Node>(z);
  n.left = head;
  n.right = head;
  n.parent = parent;
  n.key = key;
  n.value = value;
  // A red node leaves the black count of each path unchanged, so only a red parent needs repair.
  n.colour = kRed;
  n.isNil = 0;
  auto& h = g.ref<Node>(head);
  if (parent == head) {
    h.parent = z;
    h.left = z;
    h.right = z;
  } else if (left) {
    g.ref<Node>(parent).left = z;
    // A new smallest node can only appear to the left of the old smallest; the right side mirrors
    // this.
    if (parent == h.left) h.left = z;
  } else {
    g.ref<Node>(parent).right = z;
    if (parent == h.right) h.right = z;
  }
  m.size = m.size + 1;
  // Rotations keep key order, so the head's smallest and largest links set above stay valid.
  Rebalance(g, head, z);
  return true;
}

GuestAddr OrderedMapFirst(Guest g, GuestAddr map) {
  GuestAddr head = g.ref<OrderedMap>(map).head;
  if (!head) return 0;
  GuestAddr first = g.ref<Node>(head).left;
  return first == head ? 0 : first;
}

GuestAddr OrderedMapNext(Guest g, GuestAddr node) {
  GuestAddr right = g.ref<Node>(node).right;
  if (!IsNil(g, right)) {
    GuestAddr n = right;
    while (!IsNil(g, g.ref<Node>(n).left)) n = g.ref<Node>(n).left;
    return n;
  }
  GuestAddr p = g.ref<Node>(node).parent;
  // The climb passes every ancestor whose right subtree is finished. The nil test must come first:
  // in a one-node map the head's right is that node, and the climb would go past the head.
  while (!IsNil(g, p) && node == g.ref<Node>(p).right) {
    node = p;
    p = g.ref<Node>(p).parent;
  }
  return IsNil(g, p) ? 0 : p;
}

}  // namespace qf
