/*
 * Takes display members apart from raw offsets, inner parts before the member itself. The two text
 * displays share one helper and differ just in the offsets they pass in, so a layout change means
 * editing those numbers.
 */
#include "world/display/effect_display_members.h"

#include "core/containers/guest_containers.h"
#include "core/graphics/graphics_object.h"
#include "core/text/text_object.h"

namespace qf {
namespace {

// The C51 and C53 displays: the array of the graphics part, that part, the two texts, the member.
void DestroyTextDisplay(Guest g, GuestAddr member, uint32_t graphics, uint32_t text_a,
                        uint32_t text_b) {
  // The array's offset counts from the graphics part, not from the member: 600 + 160 = 760 for
  // C51, 596 + 160 = 756 for C53.
  VectorFreeStorage(g, member + graphics + 160);
  GraphicsObject::Destruct(g, member + graphics);
  TextObjectDestruct(g, member + text_a);
  TextObjectDestruct(g, member + text_b);
  GraphicsObject::Destruct(g, member);
}

}  // namespace

void DestroyTwoArrayDisplayMember(Guest g, GuestAddr member) {
  VectorFreeStorage(g, member + 176);
  VectorFreeStorage(g, member + 160);
  GraphicsObject::Destruct(g, member);
}

void DestroyThreeArrayDisplayMember(Guest g, GuestAddr member) {
  VectorFreeStorage(g, member + 192);
  VectorFreeStorage(g, member + 176);
  VectorFreeStorage(g, member + 160);
  GraphicsObject::Destruct(g, member);
}

void DestroyEffectC51Display(Guest g, GuestAddr member) {
  DestroyTextDisplay(g, member, 600, 412, 224);
}

void DestroyEffectC53Display(Guest g, GuestAddr member) {
  DestroyTextDisplay(g, member, 596, 408, 220);
}

}  // namespace qf
