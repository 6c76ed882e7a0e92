// The deleting destructor that most classes of the game have in their virtual table: destructs the
// object through the class's destructor, frees it with operator delete when bit 0 of `flags` is
// set, and answers the object. One shape: a class names its own with
//   static constexpr auto& DeletingDestructor = DeleteThrough<&Destruct>;
// and its module registers it as a row {address, destructor} of a table
// (rex::RowEntries<DeletingDestructorRow, kRows>()) or of a plain row of its class; both reach the
// same routine.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/shared/row_of.h"
#include "platform/crt/crt.h"
#include "rex/ppc/guest.h"

namespace qf {

using Destructor = void (*)(rex::Guest g, rex::GuestAddr object);

template <Destructor Destruct>
rex::GuestAddr DeleteThrough(rex::Guest g, rex::GuestAddr object, uint32_t flags) {
  Destruct(g, object);
  if (flags & 1) crt::OperatorDelete(g, object);
  return object;
}

struct DeletingDestructorOf {
  rex::GuestAddr address;
  Destructor destruct;
};

// Row I of a table of deleting destructors, or a class's one plain row.
template <const auto& Rows, size_t I>
struct DeletingDestructorRow {
  static constexpr rex::GuestAddr kAddress = RowOf<Rows, I>().address;
  static constexpr auto& Run = DeleteThrough<RowOf<Rows, I>().destruct>;
};

}  // namespace qf
