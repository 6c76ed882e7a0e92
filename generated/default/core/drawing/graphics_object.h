// The 2D graphics object class of the shared graphics services, as far as the drawing core uses it
// so far: made in place in a 132-byte block, set up from a block of a loaded resource pack through
// virtual slot 6, destroyed and freed through slot 5 (argument 1), its texture at +16.
#pragma once

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

struct GraphicsObject {
  static constexpr uint32_t kSize = 132;
  static constexpr uint32_t kTexture = 16;  // u32: the object's texture
  static constexpr uint32_t kSlotDeletingDestructor = 5;
  static constexpr uint32_t kSlotBindBlock = 6;

  // Constructs a graphics object in `object`; result: the object.
  static GuestAddr Construct(Guest g, GuestAddr object);
};

}  // namespace qf
