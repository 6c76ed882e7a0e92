// Teardown of the effect display members that hold growable arrays of their own (strips, dot lists,
// glyph vectors): each array's block is freed when it has one and its three words are zeroed, the
// text and graphics members go next, and the member's own graphics teardown comes last. Members
// whose arrays never grew free nothing and still release their textures.
#pragma once

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// Arrays at +176 and +160, then the member.
QF_ROUTINE(0x824564C0, void, DestroyTwoArrayDisplayMember, GuestAddr member);
// Arrays at +192, +176 and +160, then the member.
QF_ROUTINE(0x82456538, void, DestroyThreeArrayDisplayMember, GuestAddr member);
// The array at +760 of the graphics part at +600, that part, the texts at +412 and +224, then the
// member.
QF_ROUTINE(0x824565C8, void, DestroyEffectC51Display, GuestAddr member);
// The same one word lower: array +756, graphics part +596, texts +408 and +220.
QF_ROUTINE(0x824570B0, void, DestroyEffectC53Display, GuestAddr member);

}  // namespace qf
