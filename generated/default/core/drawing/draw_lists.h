// The sixteen draw-layer lists and the two pass lists: every visible object registers itself once
// per frame, and DrawDispatch draws and empties them in a fixed order of lists. The lists hold
// guest addresses only; they never own what they hold.
#pragma once

#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// Anything handed to RegisterDrawable. Virtual slots: 0 Draw, 1 DrawFirstPass, 2 DrawSecondPass,
// 3 InFirstPass (byte), 4 InSecondPass (byte); each takes the drawable only.
struct Drawable {
  static constexpr uint32_t kSlotDraw = 0;
  static constexpr uint32_t kSlotDrawFirstPass = 1;
  static constexpr uint32_t kSlotDrawSecondPass = 2;
  static constexpr uint32_t kSlotInFirstPass = 3;
  static constexpr uint32_t kSlotInSecondPass = 4;
  be<uint32_t> vtable;
  be<uint32_t> layer;   // 0 to 15
  be<int32_t> sortKey;  // read for layers 5, 7, 8, 11 and 12
};
static_assert(sizeof(Drawable) == 12);

// A node of a circular list with a sentinel (12 bytes, operator new).
struct DrawListNode {
  be<uint32_t> next;
  be<uint32_t> prev;
  be<uint32_t> value;
};
static_assert(sizeof(DrawListNode) == 12);

// A list object (12 bytes): the sentinel, the element count and a word no list routine uses.
struct ListObject {
  be<uint32_t> sentinel;
  be<uint32_t> count;
  be<uint32_t> unused;
};
static_assert(sizeof(ListObject) == 12);

// Lists never grow past this many elements.
inline constexpr uint32_t kListMaxCount = 0x3FFFFFFE;

// Allocates the sentinel and links it to itself; count 0. When the allocation fails the list is
// left without a sentinel (0), which every list routine treats as an empty list that refuses
// elements. Result: the list.
GuestAddr ListConstruct(Guest g, GuestAddr list);
// The value a list node holds, handed over in a register.
struct ListValue {
  uint32_t word;
};
// Links a new node holding `value` before `position`; count + 1.
void ListInsertBefore(Guest g, GuestAddr list, GuestAddr position, ListValue value);
// The game's form: the value is the word at `value_addr`.
inline void ListInsertBefore(Guest g, GuestAddr list, GuestAddr position, GuestAddr value_addr) {
  ListInsertBefore(g, list, position, ListValue{g.u32(value_addr)});
}
// Unlinks and frees every node; the sentinel stays, linked to itself; count 0.
QF_ROUTINE(0x82413CC8, void, ListClearAndFree, GuestAddr list);
// Merges the sorted `other` into the sorted `list`: an element of `other` goes before the current
// element of `list` when comparator(element of other, element of list) answers non-zero.
void ListMerge(Guest g, GuestAddr list, GuestAddr other, GuestAddr comparator);
// A stable merge sort in place through the guest comparator (a byte result).
void DrawLayerSort(Guest g, GuestAddr list, GuestAddr comparator);
// How many sorts took each way since start-up: with the game's own comparator the layer is sorted
// on the host by its keys; any other comparator runs the merge sort, which calls it for every
// comparison. Lists of fewer than two elements, and sorts given up for want of memory, count in
// neither. Tests read these to see which way a sort went. Safe to read from any thread.
struct DrawLayerSortCounts {
  uint64_t byKey;
  uint64_t throughComparator;
};
DrawLayerSortCounts DrawLayerSortPaths();
// Guest 0x824119D0: 1 when a's sort key is greater than b's (signed), else 0.
QF_ROUTINE(0x824119D0, uint8_t, CompareSortKeyGreater, GuestAddr a, GuestAddr b);

// Registers a drawable for this frame, at the back of its layer (and in the pass lists it asks
// for). A drawable with no address or with a layer of 16 or more is refused with a log line.
// RegisterDrawable is the entry every caller uses; it forwards to RegisterDrawableImpl.
QF_ROUTINE(0x82414828, void, RegisterDrawable, GuestAddr drawable);
void RegisterDrawableImpl(Guest g, GuestAddr drawable);
// The same, at the front of its layer.
void RegisterDrawableFront(Guest g, GuestAddr drawable);
// Sorts layers 5, 7, 8, 11 and 12, draws the first pass list, layers 0-2, the second pass list,
// layers 3-6, the screen composition and layers 7-15, emptying each list after its walk.
QF_ROUTINE(0x82414D48, void, DrawDispatch);

// A drawable being destroyed leaves every list it joined since the last dispatch: the dispatch
// draws nothing of it, nor of another object later made at its address that did not register.
// Every drawable base's destructor calls it; nothing to do for one that is in no list.
void LeaveDrawLists(Guest g, GuestAddr drawable);
// The dispatch's first step: the nodes of every drawable that left since it registered read 0 now,
// so a walk of the lists from here on meets only live drawables.
void EmptyLeftDrawListNodes(Guest g);

// Initialisers of the game's globals and their exit routines.
QF_ROUTINE(0x828ECE28, void, InitDrawLayerLists);      // guest 0x828ECE28
QF_ROUTINE(0x828ECEA0, void, InitDrawPassLists);       // guest 0x828ECEA0
QF_ROUTINE(0x82904710, void, TeardownDrawLayerLists);  // guest 0x82904710
QF_ROUTINE(0x82904788, void, TeardownDrawPassLists);   // guest 0x82904788

}  // namespace qf
