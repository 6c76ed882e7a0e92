// One entry of a menu list: its text, its help line, its colour, how the list treats it and how it
// is aligned.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/maths/vector_setters.h"
#include "platform/crt/std_string.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

enum TextItemKind : int32_t {
  kTextItemPlain = 0,
  kTextItemSelectable = 1,
  kTextItemGreyed = 2,
  kTextItemSpacer = 3,
  kTextItemBlank = 4,
};

enum TextItemAlign : int32_t { kTextItemLeft = 0, kTextItemCentre = 1, kTextItemRight = 2 };

// 80 bytes; menus keep them by value in their item vector.
struct TextItem {
  stl::WString text;      // +0
  stl::WString helpText;  // +28
  Vec4 colour;            // +56
  be<int32_t> kind;       // +72: TextItemKind
  be<int32_t> align;      // +76: TextItemAlign

  // Both strings empty (inline), then Reset.
  static void Construct(Guest g, GuestAddr item);
  // Both strings emptied in place (their storage kept), white, Plain, Left.
  static void Reset(Guest g, GuestAddr item);
};

// Copy construction: the strings start empty and take the source's whole text. Answers `dest`.
GuestAddr TextItemCopyConstruct(Guest g, GuestAddr dest, GuestAddr source);
// Copy-assigns [first, last) onto the items from `dest`, front to back (so a run may be shifted
// down within one array). Answers `dest` advanced past the items copied.
GuestAddr TextItemCopyRange(Guest g, GuestAddr first, GuestAddr last, GuestAddr dest);
static_assert(offsetof(TextItem, helpText) == 28);
static_assert(offsetof(TextItem, colour) == 56);
static_assert(offsetof(TextItem, kind) == 72);
static_assert(sizeof(TextItem) == 80);

}  // namespace qf
