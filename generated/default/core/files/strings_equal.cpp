/*
 * Walks both texts in step until a byte differs or both end together.
 */
#include "core/files/strings_equal.h"

namespace qf {

uint32_t StringsEqual(Guest g, GuestAddr a, GuestAddr b) {
  if (!a || !b) return 0;
  for (uint32_t i = 0;; ++i) {
    uint8_t ca = g.u8(a + i), cb = g.u8(b + i);
    if (ca != cb) return 0;
    if (!ca) return 1;
  }
}

}  // namespace qf
