// The guest standard library's vector and ordered map, as records of the game hold them.
//
// A vector is the standard library's (platform/std_vector.h): three words {first, one past the
// last, end of storage}; emptying keeps the storage.
//
// An ordered map of 32-bit keys to 32-bit values is three words {a word the map routines leave
// alone, head node, size}: a red-black tree of 24-byte nodes {left, parent, right, key, value,
// colour byte (0 red, 1 black), nil byte}. The head node is the tree's nil: its parent is the
// root, its left the smallest node and its right the largest, and every missing child points to
// it. Keys are unique and in ascending order.
//
// Not thread-safe: a container belongs to one guest thread at a time.
#pragma once

#include <cstdint>

#include "platform/crt/std_vector.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// The standard library's vector (platform/std_vector.h).
using GuestVector = stl::Vector;

// Appends a copy of the `size` bytes at `element` by the library's one growth rule; false (with
// one log line) when the element was dropped for want of memory.
bool GuestVectorPush(Guest g, GuestAddr vector, GuestAddr element, uint32_t size);
bool GuestVectorPushWord(Guest g, GuestAddr vector, uint32_t value);
uint32_t GuestVectorCount(Guest g, GuestAddr vector, uint32_t element_size);
// No elements; the storage stays.
void GuestVectorClear(Guest g, GuestAddr vector);
// Frees the storage (when there is one) and zeroes the three words.
QF_ROUTINE(0x8242A040, void, VectorFreeStorage, GuestAddr vector);

struct OrderedMap {
  be<uint32_t> unused;
  be<uint32_t> head;
  be<uint32_t> size;
};
static_assert(sizeof(OrderedMap) == 12);

struct OrderedMapNode {
  be<uint32_t> left;
  be<uint32_t> parent;
  be<uint32_t> right;
  be<uint32_t> key;
  be<uint32_t> value;
  uint8_t colour;
  uint8_t isNil;
  uint8_t pad[2];
};
static_assert(offsetof(OrderedMapNode, key) == 12);
static_assert(offsetof(OrderedMapNode, value) == 16);
static_assert(offsetof(OrderedMapNode, colour) == 20);
static_assert(offsetof(OrderedMapNode, isNil) == 21);
static_assert(sizeof(OrderedMapNode) == 24);

// Frees every node and leaves the map empty; a map without a head node gets one. False (with one
// log line) when no head node could be had: the map then stays without one, and inserts refuse.
bool OrderedMapReset(Guest g, GuestAddr map);
// Guest 0x82424300: size 0 and a new head node linked to itself, black, the nil byte set. With no
// memory for the head the out-of-memory exception is raised (which ends the program). Answers the
// head, or 0 where the raise returned (tests).
QF_ROUTINE(0x82424300, GuestAddr, OrderedMapInit, GuestAddr map);
// Guest 0x82424A10: erases the elements from `first` up to, not including, `last` and stores the
// iterator after them at `result`. From the first element to the head it frees every element node
// and leaves the map empty; other ranges are not built here: they log once and erase nothing.
QF_ROUTINE(0x82424A10, void, OrderedMapEraseRange, GuestAddr result, GuestAddr map, GuestAddr first,
           GuestAddr last);
// Inserts {key, value} unless the key is present (the map keeps the first value). False when the
// key was present, the map has no head or no node could be had.
bool OrderedMapInsert(Guest g, GuestAddr map, uint32_t key, uint32_t value);
// The node with the smallest key, or 0 when the map is empty; the next node in key order, or 0.
GuestAddr OrderedMapFirst(Guest g, GuestAddr map);
GuestAddr OrderedMapNext(Guest g, GuestAddr node);

}  // namespace qf
