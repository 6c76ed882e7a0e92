// What the five presentation classes share in their construction and teardown, and the set-up of
// one picture by class.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "scenes/presentation/presentation_layer.h"

namespace qf {

// The derived construction of class `c` on the base: pictures, the picture file, the message
// and the music.
GuestAddr ConstructPresentation(Guest g, GuestAddr layer, uint32_t from_scene13,
                                PresentationClass c);
void DestructPresentation(Guest g, GuestAddr layer, PresentationClass c);
// Class `c`'s own fields of picture `i`, read after the display mode's scale is set.
void SetUpPresentationPicture(Guest g, GuestAddr layer, PresentationClass c, uint32_t i);

}  // namespace qf
