/*
 * Writes an identity matrix whose ones fall at byte offsets 0, 20, 40 and 60.
 */
#include "core/maths/matrix_identity.h"

namespace qf {

void MatrixIdentity(Guest g, GuestAddr m) {
  for (uint32_t row = 0; row < 4; ++row) {
    for (uint32_t col = 0; col < 4; ++col) {
      g.set_f32(m + 16 * row + 4 * col, row == col ? 1.0f : 0.0f);
    }
  }
}

}  // namespace qf
