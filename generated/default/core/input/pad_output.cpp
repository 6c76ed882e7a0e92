#include "core/input/pad_output.h"

#include "platform/guest_addresses.h"

namespace qf {

void DisplayBlockReset(rex::Guest g) {
  uint32_t low = g.u32(addr::kCoordLow);
  for (uint32_t pad = 0; pad < 4; ++pad) {
    rex::GuestAddr record = kPadOutputRecords + kPadOutputRecordSize * pad;
    g.set_u32(record + 4, low);
    g.set_u32(record + 8, low);
  }
}

}  // namespace qf
