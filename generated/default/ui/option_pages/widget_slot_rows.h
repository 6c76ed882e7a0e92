// The rows of a widget class's table: which of its virtual slots the class answers with which
// routine. The classes of the option pages are constructed by the menu family, the panels and the
// HUD, whose constructors lay each class's table out from its base's and these rows.
#pragma once

#include <cstdint>

#include "rex/ppc/function_table.h"

namespace qf {

struct WidgetSlotRow {
  uint32_t slot;
  rex::GuestFunction routine;
};

}  // namespace qf
