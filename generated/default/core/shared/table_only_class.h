// A class that is another class's view under a table of its own (a menu that is a MenuWidget with
// the image's own table, an exception built on the stack): it holds only its table's address,
// `kVTable`, as every class holds it beside its view.
#pragma once

#include "rex/ppc/guest.h"

namespace qf {

template <rex::GuestAddr Table>
struct TableOnlyClass {
  static constexpr rex::GuestAddr kVTable = Table;
};

}  // namespace qf
