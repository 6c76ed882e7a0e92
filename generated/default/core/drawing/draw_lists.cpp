#include "quillfang_pch.h"

#include "core/drawing/draw_lists.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "core/drawing/graphics_area.h"
#include "core/drawing/screen_composition.h"
#include "core/main_loop/standard_exception.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/table_answer.h"
#include "rex/runtime.h"

namespace qf {
namespace {

GuestAddr LayerList(uint32_t layer) {
  return gfx::kDrawLayerLists + 12 * layer;
}

// Draw layers that a drawable asked for and that do not exist, each reported once.
rex::OnceKeys<uint32_t> g_reported_layers;

// Moves `node` out of its list and links it before `position` (in the same or another list).
void Relink(Guest g, GuestAddr node, GuestAddr position) {
  DrawListNode& n = g.ref<DrawListNode>(node);
  g.ref<DrawListNode>(n.prev).next = n.next.get();
  g.ref<DrawListNode>(n.next).prev = n.prev.get();
  DrawListNode& p = g.ref<DrawListNode>(position);
  GuestAddr before = p.prev;
  n.next = position;
  n.prev = before;
  g.ref<DrawListNode>(before).next = node;
  p.prev = node;
}

// Moves the first element of `from` to the front of `to`.
void SpliceFirst(Guest g, GuestAddr to, GuestAddr from) {
  ListObject& f = g.ref<ListObject>(from);
  ListObject& t = g.ref<ListObject>(to);
  Relink(g, g.ref<DrawListNode>(f.sentinel).next, g.ref<DrawListNode>(t.sentinel).next);
  f.count = f.count.get() - 1;
  t.count = t.count.get() + 1;
}

// Moves every element of `from` to the front of `to`, in order.
void SpliceAll(Guest g, GuestAddr to, GuestAddr from) {
  ListObject& f = g.ref<ListObject>(from);
  if (f.count == 0u) return;
  ListObject& t = g.ref<ListObject>(to);
  GuestAddr fs = f.sentinel, ts = t.sentinel;
  GuestAddr first = g.ref<DrawListNode>(fs).next, last = g.ref<DrawListNode>(fs).prev;
  GuestAddr front = g.ref<DrawListNode>(ts).next;
  g.ref<DrawListNode>(first).prev = ts;
  g.ref<DrawListNode>(ts).next = first;
  g.ref<DrawListNode>(last).next = front;
  g.ref<DrawListNode>(front).prev = last;
  g.ref<DrawListNode>(fs).next = fs;
  g.ref<DrawListNode>(fs).prev = fs;
  t.count = t.count.get() + f.count.get();
  f.count = 0;
}

void Swap(Guest g, GuestAddr a, GuestAddr b) {
  ListObject& x = g.ref<ListObject>(a);
  ListObject& y = g.ref<ListObject>(b);
  uint32_t s = x.sentinel, c = x.count;
  x.sentinel = y.sentinel.get();
  x.count = y.count.get();
  y.sentinel = s;
  y.count = c;
}

// The sort when the comparator is the game's own sort-key comparison: the same stable descending
// order, computed on the host and written back into the list's nodes in order (the nodes are the
// list's own; which node holds which drawable is not visible outside the list routines).
//
// Keys are mapped so that ascending unsigned order is descending signed order. A layer already in
// order (the usual case when the same objects register in the same order frame after frame) is left
// as it is; a short one is sorted by insertion; a long one by a least-significant-digit radix sort
// over the key bytes in which the keys differ (the usual small keys need one or two passes). All
// three are stable.
struct KeyedDrawable {
  uint32_t key;
  GuestAddr value;
};

constexpr size_t kInsertionSortLimit = 32;

void StableSortAscending(std::vector<KeyedDrawable>& items, std::vector<KeyedDrawable>& scratch,
                         uint32_t differing_bits) {
  const size_t n = items.size();
  if (n <= kInsertionSortLimit) {
    for (size_t i = 1; i < n; ++i) {
      KeyedDrawable e = items[i];
      size_t j = i;
      for (; j > 0 && items[j - 1].key > e.key; --j) items[j] = items[j - 1];
      items[j] = e;
    }
    return;
  }
  scratch.resize(n);
  KeyedDrawable* from = items.data();
  KeyedDrawable* to = scratch.data();
  for (int shift = 0; shift < 32; shift += 8) {
    if (((differing_bits >> shift) & 0xFF) == 0) continue;  // one value in this byte
    uint32_t at[256] = {};
    for (size_t i = 0; i < n; ++i) ++at[(from[i].key >> shift) & 0xFF];
    uint32_t sum = 0;
    for (uint32_t& a : at) {
      uint32_t count = a;
      a = sum;
      sum += count;
    }
    for (size_t i = 0; i < n; ++i) to[at[(from[i].key >> shift) & 0xFF]++] = from[i];
    std::swap(from, to);
  }
  if (from != items.data()) std::copy(from, from + n, items.data());
}

void SortBySortKey(Guest g, GuestAddr list) {
  thread_local std::vector<KeyedDrawable> items, scratch;
  items.clear();
  GuestAddr sentinel = g.ref<ListObject>(list).sentinel;
  bool in_order = true;
  uint32_t previous = 0, differing_bits = 0;
  for (GuestAddr n = g.ref<DrawListNode>(sentinel).next; n != sentinel;
       n = g.ref<DrawListNode>(n).next) {
    GuestAddr value = g.ref<DrawListNode>(n).value;
    uint32_t key = ~(uint32_t(int32_t(g.ref<Drawable>(value).sortKey)) ^ 0x80000000u);
    if (!items.empty()) {
      in_order &= previous <= key;
      differing_bits |= key ^ items.front().key;
    }
    previous = key;
    items.push_back({key, value});
  }
  if (in_order) return;
  StableSortAscending(items, scratch, differing_bits);
  size_t i = 0;
  for (GuestAddr n = g.ref<DrawListNode>(sentinel).next; n != sentinel;
       n = g.ref<DrawListNode>(n).next) {
    DrawListNode& node = g.ref<DrawListNode>(n);
    node.value = items[i++].value;
  }
}

std::atomic<uint64_t> g_sorted_by_key{0};
std::atomic<uint64_t> g_sorted_through_comparator{0};

bool Compare(Guest g, GuestAddr comparator, GuestAddr a, GuestAddr b) {
  return rex::CallGuest<uint8_t>(g, comparator, a, b) != 0;
}

// The draw lists' nodes (the sixteen layers' and the two passes'): a list's first nodes of a frame
// are heap blocks of their own, as any list's; past those, they come from blocks taken for a run of
// nodes each. The list keeps its blocks and gives them all back in one batch when it is emptied,
// which every frame does: a long layer makes one heap call for a run of nodes rather than one for
// each node and one to free it, and a short one takes no more than it uses. Outside a frame nothing
// is held: an emptied list holds no block. A pool belongs to the lists of one heap; one left by a
// heap that is gone (a runtime ended) is forgotten. Main thread only, as the lists are.
constexpr uint32_t kPooledLists = gfx::kDrawLayerCount + 2;
static_assert(gfx::kFirstPassList == gfx::kDrawLayerLists + 12 * gfx::kDrawLayerCount &&
              gfx::kSecondPassList == gfx::kFirstPassList + 12);
constexpr uint32_t kNodeStride = 16;  // the heap's alignment of a node of its own
constexpr uint32_t kNodesPerBlock = 256;
constexpr uint32_t kOwnBlockNodes = 16;  // a list's first nodes, each a block of its own

struct NodePool {
  uint64_t heap = 0;
  std::vector<GuestAddr> blocks;   // in the order taken
  uint32_t own = 0;                // nodes taken as blocks of their own
  uint32_t used = kNodesPerBlock;  // nodes handed out from the last block of a run
};
std::array<NodePool, kPooledLists> g_pools;

uint64_t CurrentHeapId() {
  rex::Runtime* rt = rex::Runtime::current();
  return rt ? rt->heap().id() : 0;
}

bool IsDrawList(GuestAddr list) {
  const uint32_t d = list - gfx::kDrawLayerLists;
  return d % 12 == 0 && d / 12 < kPooledLists;
}

// The pool of a draw list, or null for any other list.
NodePool* PoolOf(GuestAddr list) {
  if (!IsDrawList(list)) return nullptr;
  NodePool& pool = g_pools[(list - gfx::kDrawLayerLists) / 12];
  if (const uint64_t heap = CurrentHeapId(); pool.heap != heap) {
    pool.heap = heap;
    pool.blocks.clear();
    pool.own = 0;
    pool.used = kNodesPerBlock;
  }
  return &pool;
}

// A node for `list`: a block of its own for the list's first nodes, then from the last block of a
// run, a new run when that one is full; a block of one node when the heap has no room for a run
// (it counts as full); 0 without memory.
GuestAddr NewNode(Guest g, GuestAddr list) {
  NodePool* pool = PoolOf(list);
  if (!pool) return crt::OperatorNew(g, sizeof(DrawListNode));
  if (pool->own < kOwnBlockNodes || pool->used == kNodesPerBlock) {
    const bool own = pool->own < kOwnBlockNodes;
    if (!own) {
      if (const GuestAddr run = crt::OperatorNew(g, kNodeStride * kNodesPerBlock)) {
        pool->blocks.push_back(run);
        pool->used = 1;
        return run;
      }
    }
    const GuestAddr node = crt::OperatorNew(g, sizeof(DrawListNode));
    if (node) {
      pool->blocks.push_back(node);
      if (own) ++pool->own;
    }
    return node;
  }
  return pool->blocks.back() + kNodeStride * pool->used++;
}

void GiveBack(Guest g, NodePool& pool) {
  if (!pool.blocks.empty()) crt::OperatorDeleteMany(g, pool.blocks);
  pool.blocks.clear();
  pool.own = 0;
  pool.used = kNodesPerBlock;
}

// Drawables destroyed while they are in the draw lists. A drawable's base destructor calls
// LeaveDrawLists, and the nodes that hold it are unlinked; during the dispatch they stay where they
// are (a walk in progress may stand on one) and their value becomes 0, which the walks pass over
// (the sorts come first), and those left after the dispatch are unlinked at its end. Finding the
// nodes takes a walk of every list, so it is put off: a destroyed drawable's address waits among
// the left ones until the dispatch begins, until it registers again (its old nodes must die before
// its new one is added), until a draw destroys it during the dispatch, or until the left ones are
// many.
//
// Only drawables registered since the last dispatch can be in the lists: registration marks the
// address in a filter of 2^16 bits (a hash of the address), and a destroyed drawable whose bit is
// clear is not looked for. The left ones have a filter of their own (2^12 bits), which spares most
// registrations and most nodes of the walk a search among them. Registration pays for its mark and
// for one test of the left ones being empty. Main thread only, as the lists are.
template <uint32_t kBits>
class AddressFilter {
 public:
  [[gnu::always_inline]] void Add(GuestAddr a) { words_[Bit(a) >> 6] |= Mask(a); }
  [[gnu::always_inline]] bool MayHold(GuestAddr a) const {
    return (words_[Bit(a) >> 6] & Mask(a)) != 0;
  }
  void Clear() { words_.fill(0); }

 private:
  static_assert(kBits >= 64 && kBits <= (1u << 16) && (kBits & (kBits - 1)) == 0);
  static constexpr uint32_t kShift = 32 - std::countr_zero(kBits);
  static uint32_t Bit(GuestAddr a) { return (a * 0x9E3779B1u) >> kShift; }
  static uint64_t Mask(GuestAddr a) { return uint64_t(1) << (Bit(a) & 63); }
  std::array<uint64_t, kBits / 64> words_{};
};

constexpr size_t kMaxLeft = 256;

struct DrawListsLeft {
  AddressFilter<1u << 16> registered;
  AddressFilter<1u << 12> leftFilter;
  std::vector<GuestAddr> left;  // destroyed, not yet looked for
  bool dispatching = false;
};
DrawListsLeft g_left;

// Unlinks a node from its draw list (its block stays with the list's pool until it is emptied).
void UnlinkNode(Guest g, GuestAddr list, GuestAddr n) {
  DrawListNode& node = g.ref<DrawListNode>(n);
  g.ref<DrawListNode>(node.prev).next = node.next.get();
  g.ref<DrawListNode>(node.next).prev = node.prev.get();
  ListObject& l = g.ref<ListObject>(list);
  l.count = l.count.get() - 1;
}

// Takes out every node of the draw lists that holds a left drawable (during the dispatch: gives
// it 0); none is left afterwards.
void MarkLeftNodes(Guest g) {
  std::vector<GuestAddr>& left = g_left.left;
  std::sort(left.begin(), left.end());
  for (uint32_t i = 0; i < kPooledLists; ++i) {
    const GuestAddr list = LayerList(i);
    const GuestAddr sentinel = g.ref<ListObject>(list).sentinel;
    if (!sentinel) continue;
    for (GuestAddr n = g.ref<DrawListNode>(sentinel).next; n != sentinel;) {
      DrawListNode& node = g.ref<DrawListNode>(n);
      const GuestAddr next = node.next;
      const GuestAddr value = node.value;
      if (g_left.leftFilter.MayHold(value) && std::binary_search(left.begin(), left.end(), value)) {
        if (g_left.dispatching) {
          node.value = 0;
        } else {
          UnlinkNode(g, list, n);
        }
      }
      n = next;
    }
  }
  left.clear();
  g_left.leftFilter.Clear();
}

[[gnu::cold, gnu::noinline]] void MarkLeftBeforeRegistering(Guest g, GuestAddr drawable) {
  if (g_left.leftFilter.MayHold(drawable) &&
      std::find(g_left.left.begin(), g_left.left.end(), drawable) != g_left.left.end()) {
    MarkLeftNodes(g);
  }
}

// The address's bit, for a drawable about to join the lists. A drawable destroyed earlier in the
// frame at the same address is another object: its nodes die first.
[[gnu::always_inline]] inline void NoteRegistered(Guest g, GuestAddr drawable) {
  if (!g_left.left.empty()) [[unlikely]] {
    MarkLeftBeforeRegistering(g, drawable);
  }
  g_left.registered.Add(drawable);
}

// After the dispatch: the filter holds what is still in the lists (what a draw registered into a
// list already drawn), nothing else, and the nodes a draw emptied there are unlinked.
void ResetFilter(Guest g) {
  g_left.registered.Clear();
  for (uint32_t i = 0; i < kPooledLists; ++i) {
    const GuestAddr list = LayerList(i);
    const ListObject& l = g.ref<ListObject>(list);
    if (!l.sentinel || l.count == 0u) continue;
    for (GuestAddr n = g.ref<DrawListNode>(l.sentinel).next; n != l.sentinel;) {
      const GuestAddr next = g.ref<DrawListNode>(n).next;
      if (const GuestAddr value = g.ref<DrawListNode>(n).value) {
        g_left.registered.Add(value);
      } else {
        UnlinkNode(g, list, n);
      }
      n = next;
    }
  }
}

// Unlinks every node from the sentinel and gives them back to the heap in one batch: a draw list's
// blocks of nodes, another list's nodes in list order.
void EmptyInto(Guest g, GuestAddr list, GuestAddr sentinel, std::span<const GuestAddr> nodes) {
  ListObject& l = g.ref<ListObject>(list);
  g.ref<DrawListNode>(sentinel).next = sentinel;
  g.ref<DrawListNode>(sentinel).prev = sentinel;
  l.count = 0;
  if (NodePool* pool = PoolOf(list)) return GiveBack(g, *pool);
  crt::OperatorDeleteMany(g, nodes);
}

// Walks a list calling one virtual slot of each drawable, then empties it. The next node is read
// only after the call returns, so what a drawable registers into this list is drawn in this walk;
// a node whose drawable was destroyed (value 0) is passed over.
// The list is emptied at once when the walk ends on the nodes it walked (a draw list gives back its
// blocks); when a draw changed the list other than by adding at the back, it is walked again to
// empty it.
void DrawAndEmpty(Guest g, GuestAddr list, uint32_t slot) {
  GuestAddr sentinel = g.ref<ListObject>(list).sentinel;
  if (!sentinel) return;
  uint32_t walked = 0;
  GuestAddr first = 0, last = 0;
  for (GuestAddr node = g.ref<DrawListNode>(sentinel).next; node != sentinel;
       node = g.ref<DrawListNode>(node).next) {
    if (walked++ == 0) first = node;
    last = node;
    if (const GuestAddr drawable = g.ref<DrawListNode>(node).value) {
      rex::CallVirtual(g, drawable, slot);
    }
  }
  const ListObject& l = g.ref<ListObject>(list);
  if (walked == 0 && l.sentinel == sentinel && l.count == 0u) return;
  const bool unchanged = l.sentinel == sentinel && l.count == walked &&
                         g.ref<DrawListNode>(sentinel).next == first &&
                         g.ref<DrawListNode>(sentinel).prev == last;
  if (unchanged && PoolOf(list)) {
    EmptyInto(g, list, sentinel, {});
  } else {
    ListClearAndFree(g, list);
  }
}

// The refusals of registration, out of the way of the registration itself (every drawable of
// every frame passes through it).
[[gnu::cold, gnu::noinline]] void RefuseUnaddressed() {
  REX_LOG_ONCE(rex::DrawLog(), warn, "a drawable with no address was not registered");
}
[[gnu::cold, gnu::noinline]] void RefuseLayer(GuestAddr drawable, uint32_t layer) {
  if (g_reported_layers.First(layer)) {
    rex::DrawLog().warn(
        "drawable 0x{:08X} asks for draw layer {}; only layers 0 to 15 exist, so it is not drawn",
        drawable, layer);
  }
}
[[gnu::cold, gnu::noinline]] void DropElement(bool list_full) {
  if (list_full) {
    REX_LOG_ONCE(rex::DrawLog(), warn, "a list is at its largest size; the element is dropped");
  } else {
    REX_LOG_ONCE(rex::DrawLog(), warn, "no memory for a list node; the element is dropped");
  }
}

// The drawable's layer list, or 0 when it is refused.
[[gnu::always_inline]] inline GuestAddr Admit(Guest g, GuestAddr drawable) {
  if (!drawable) [[unlikely]] {
    RefuseUnaddressed();
    return 0;
  }
  uint32_t layer = g.ref<Drawable>(drawable).layer;
  if (layer >= gfx::kDrawLayerCount) [[unlikely]] {
    RefuseLayer(drawable, layer);
    return 0;
  }
  NoteRegistered(g, drawable);
  return LayerList(layer);
}

// The pass lists the drawable asks for, at their backs.
[[gnu::always_inline]] inline void JoinPassLists(Guest g, GuestAddr drawable) {
  if (rex::CallVirtual<uint8_t>(g, drawable, Drawable::kSlotInFirstPass)) {
    ListInsertBefore(g, gfx::kFirstPassList, g.ref<ListObject>(gfx::kFirstPassList).sentinel,
                     ListValue{drawable});
  }
  if (rex::CallVirtual<uint8_t>(g, drawable, Drawable::kSlotInSecondPass)) {
    ListInsertBefore(g, gfx::kSecondPassList, g.ref<ListObject>(gfx::kSecondPassList).sentinel,
                     ListValue{drawable});
  }
}

void InitLists(Guest g, GuestAddr first, uint32_t count, GuestAddr teardown) {
  g_left = {};
  for (uint32_t i = 0; i < count; ++i) {
    GuestAddr head = first + 12 * i;
    g.ref<ListObject>(head).count = 0;
    g.ref<ListObject>(head).sentinel = 0;
    ListConstruct(g, head);
    if (!g.ref<ListObject>(head).sentinel) {
      // Before GameMain no memory ends the program; the exit routine is not registered.
      RaiseOutOfMemory(g);
      return;
    }
  }
  crt::Atexit(g, teardown);
}

// Frees the nodes and the sentinel of each list, last list first. The head's sentinel word is
// cleared after the free (the game's routine leaves the freed address there): a list without a
// sentinel reads as empty and refuses elements, so a late caller after exit touches no freed block.
void TeardownLists(Guest g, GuestAddr first, uint32_t count) {
  g_left.left.clear();
  g_left.leftFilter.Clear();
  for (uint32_t i = count; i-- > 0;) {
    GuestAddr head = first + 12 * i;
    GuestAddr s = g.ref<ListObject>(head).sentinel;
    if (!s) continue;
    GuestAddr n = g.ref<DrawListNode>(s).next;
    g.ref<DrawListNode>(s).next = s;
    g.ref<DrawListNode>(s).prev = s;
    g.ref<ListObject>(head).count = 0;
    if (NodePool* pool = PoolOf(head)) {
      GiveBack(g, *pool);
    } else {
      while (n != s) {
        GuestAddr next = g.ref<DrawListNode>(n).next;
        crt::OperatorDelete(g, n);
        n = next;
      }
    }
    crt::OperatorDelete(g, s);
    g.ref<ListObject>(head).sentinel = 0;
  }
}

}  // namespace

GuestAddr ListConstruct(Guest g, GuestAddr list) {
  GuestAddr s = crt::OperatorNew(g, sizeof(DrawListNode));
  ListObject& l = g.ref<ListObject>(list);
  l.count = 0;
  l.sentinel = s;
  if (!s) {
    REX_LOG_ONCE(rex::DrawLog(), warn, "no memory for a list sentinel; the list stays empty");
    return list;
  }
  g.ref<DrawListNode>(s).next = s;
  g.ref<DrawListNode>(s).prev = s;
  return list;
}

// Out of line, so that every registration calls it rather than taking in a copy of its own.
[[gnu::noinline]] void ListInsertBefore(Guest g, GuestAddr list, GuestAddr position,
                                        ListValue value) {
  ListObject& l = g.ref<ListObject>(list);
  if (!l.sentinel) return;
  if (l.count >= kListMaxCount) [[unlikely]] {
    return DropElement(true);
  }
  GuestAddr node = NewNode(g, list);
  if (!node) [[unlikely]] {
    return DropElement(false);
  }
  DrawListNode& n = g.ref<DrawListNode>(node);
  DrawListNode& p = g.ref<DrawListNode>(position);
  GuestAddr before = p.prev;
  n.value = value.word;
  n.next = position;
  n.prev = before;
  l.count = l.count.get() + 1;
  p.prev = node;
  g.ref<DrawListNode>(before).next = node;
}

void ListClearAndFree(Guest g, GuestAddr list) {
  ListObject& l = g.ref<ListObject>(list);
  GuestAddr s = l.sentinel;
  if (!s) return;
  // Every layer is emptied every frame: a draw list's blocks go back to the heap in one batch,
  // another list's nodes in one batch in list order.
  thread_local std::vector<GuestAddr> nodes;
  nodes.clear();
  if (!PoolOf(list)) {
    for (GuestAddr n = g.ref<DrawListNode>(s).next; n != s; n = g.ref<DrawListNode>(n).next)
      nodes.push_back(n);
  }
  EmptyInto(g, list, s, nodes);
}

void ListMerge(Guest g, GuestAddr list, GuestAddr other, GuestAddr comparator) {
  if (list == other) return;
  ListObject& l = g.ref<ListObject>(list);
  ListObject& o = g.ref<ListObject>(other);
  if (!l.sentinel || !o.sentinel) return;
  GuestAddr ls = l.sentinel, os = o.sentinel;
  GuestAddr at = g.ref<DrawListNode>(ls).next;
  GuestAddr from = g.ref<DrawListNode>(os).next;
  while (at != ls && from != os) {
    if (Compare(g, comparator, g.ref<DrawListNode>(from).value, g.ref<DrawListNode>(at).value)) {
      GuestAddr next = g.ref<DrawListNode>(from).next;
      Relink(g, from, at);
      o.count = o.count.get() - 1;
      l.count = l.count.get() + 1;
      from = next;
    } else {
      at = g.ref<DrawListNode>(at).next;
    }
  }
  while (from != os) {
    GuestAddr next = g.ref<DrawListNode>(from).next;
    Relink(g, from, ls);
    o.count = o.count.get() - 1;
    l.count = l.count.get() + 1;
    from = next;
  }
}

void DrawLayerSort(Guest g, GuestAddr list, GuestAddr comparator) {
  constexpr uint32_t kMaxBins = 25;
  if (g.ref<ListObject>(list).count < 2u || !g.ref<ListObject>(list).sentinel) return;
  // Neither sort reads a destroyed drawable.
  if (!g_left.left.empty() && IsDrawList(list)) MarkLeftNodes(g);
  if (rex::TableSlotRoutine(g.base, comparator) == &rex::GuestEntry<&CompareSortKeyGreater>) {
    g_sorted_by_key.fetch_add(1, std::memory_order_relaxed);
    return SortBySortKey(g, list);
  }
  if (g.ref<ListObject>(list).count < 2u) return;
  // The carry list and the bins are temporary list objects on the stack, each with its own
  // sentinel from the heap; without memory for them the layer keeps its registration order.
  rex::GuestStackFrame frame(g, 12 * (kMaxBins + 2));
  GuestAddr carry = frame.addr();
  auto bin = [&](uint32_t i) { return frame.addr(12 * (i + 1)); };
  for (uint32_t i = 0; i <= kMaxBins + 1; ++i) {
    GuestAddr l = frame.addr(12 * i);
    ListConstruct(g, l);
    if (!g.ref<ListObject>(l).sentinel) {
      for (uint32_t j = 0; j < i; ++j)
        crt::OperatorDelete(g, g.ref<ListObject>(frame.addr(12 * j)).sentinel);
      REX_LOG_ONCE(rex::DrawLog(), warn, "no memory to sort a draw layer; it is drawn unsorted");
      return;
    }
  }
  g_sorted_through_comparator.fetch_add(1, std::memory_order_relaxed);
  uint32_t max_bin = 0;
  while (g.ref<ListObject>(list).count != 0u) {
    SpliceFirst(g, carry, list);
    uint32_t b = 0;
    for (; b < max_bin && g.ref<ListObject>(bin(b)).count != 0u; ++b) {
      ListMerge(g, bin(b), carry, comparator);
      Swap(g, bin(b), carry);
    }
    if (b == kMaxBins) {
      ListMerge(g, bin(b - 1), carry, comparator);
    } else {
      Swap(g, bin(b), carry);
      if (b == max_bin) ++max_bin;
    }
  }
  for (uint32_t b = 1; b < max_bin; ++b) ListMerge(g, bin(b), bin(b - 1), comparator);
  SpliceAll(g, list, bin(max_bin - 1));
  for (uint32_t i = 0; i <= kMaxBins + 1; ++i) {
    crt::OperatorDelete(g, g.ref<ListObject>(frame.addr(12 * i)).sentinel);
  }
}

DrawLayerSortCounts DrawLayerSortPaths() {
  return {g_sorted_by_key.load(std::memory_order_relaxed),
          g_sorted_through_comparator.load(std::memory_order_relaxed)};
}

uint8_t CompareSortKeyGreater(Guest g, GuestAddr a, GuestAddr b) {
  return g.ref<Drawable>(a).sortKey > g.ref<Drawable>(b).sortKey ? 1 : 0;
}

namespace {
[[gnu::always_inline]] inline void RegisterAtBack(Guest g, GuestAddr drawable) {
  const GuestAddr list = Admit(g, drawable);
  if (!list) return;
  ListInsertBefore(g, list, g.ref<ListObject>(list).sentinel, ListValue{drawable});
  JoinPassLists(g, drawable);
}
}  // namespace

void RegisterDrawableImpl(Guest g, GuestAddr drawable) {
  RegisterAtBack(g, drawable);
}

void RegisterDrawable(Guest g, GuestAddr drawable) {
  RegisterDrawableImpl(g, drawable);
}

void RegisterDrawableFront(Guest g, GuestAddr drawable) {
  const GuestAddr list = Admit(g, drawable);
  if (!list) return;
  GuestAddr sentinel = g.ref<ListObject>(list).sentinel;
  if (sentinel) ListInsertBefore(g, list, g.ref<DrawListNode>(sentinel).next, ListValue{drawable});
  JoinPassLists(g, drawable);
}

void EmptyLeftDrawListNodes(Guest g) {
  if (!g_left.left.empty()) MarkLeftNodes(g);
}

void DrawDispatch(Guest g) {
  EmptyLeftDrawListNodes(g);
  struct Dispatching {
    bool was = std::exchange(g_left.dispatching, true);
    ~Dispatching() { g_left.dispatching = was; }
  } dispatching;
  for (uint32_t layer : {5u, 7u, 8u, 11u, 12u}) {
    DrawLayerSort(g, LayerList(layer), CompareSortKeyGreaterAddress);
  }
  DrawAndEmpty(g, gfx::kFirstPassList, Drawable::kSlotDrawFirstPass);
  for (uint32_t layer = 0; layer <= 2; ++layer)
    DrawAndEmpty(g, LayerList(layer), Drawable::kSlotDraw);
  DrawAndEmpty(g, gfx::kSecondPassList, Drawable::kSlotDrawSecondPass);
  for (uint32_t layer = 3; layer <= 6; ++layer)
    DrawAndEmpty(g, LayerList(layer), Drawable::kSlotDraw);
  DrawScreenComposition(g);
  for (uint32_t layer = 7; layer <= 15; ++layer)
    DrawAndEmpty(g, LayerList(layer), Drawable::kSlotDraw);
  if (!dispatching.was) ResetFilter(g);
}

void LeaveDrawLists(Guest g, GuestAddr drawable) {
  if (!drawable || !g_left.registered.MayHold(drawable)) return;
  g_left.left.push_back(drawable);
  g_left.leftFilter.Add(drawable);
  if (g_left.dispatching || g_left.left.size() >= kMaxLeft) MarkLeftNodes(g);
}

void InitDrawLayerLists(Guest g) {
  InitLists(g, gfx::kDrawLayerLists, gfx::kDrawLayerCount, TeardownDrawLayerListsAddress);
}
void InitDrawPassLists(Guest g) {
  InitLists(g, gfx::kFirstPassList, 2, TeardownDrawPassListsAddress);
}
void TeardownDrawLayerLists(Guest g) {
  TeardownLists(g, gfx::kDrawLayerLists, gfx::kDrawLayerCount);
}
void TeardownDrawPassLists(Guest g) {
  TeardownLists(g, gfx::kFirstPassList, 2);
}

}  // namespace qf
