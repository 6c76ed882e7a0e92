/*
 * Fills three palette entries: the Vec4 colours name four source addresses each, while the packed
 * one passes its components as numbers.
 */
#include "quillfang_pch.h"

#include "core/initialisers/initialiser_shapes.h"
#include "core/initialisers/initialisers.h"
#include "core/maths/vector_setters.h"

namespace qf {
namespace {

using namespace init;

constexpr ColourSources kRed = {0x8297C078, {0x82000B44, 0x82000B48, 0x82000B48, 0x82000B44}};
constexpr ColourSources kMagenta = {0x8297C0B8, {0x82000B44, 0x82000B48, 0x82000B44, 0x82000B44}};
// Red is index 2 and magenta index 6, so the sixteen-byte targets lie 0x40 apart.
static_assert(kRed.target == kPaletteVec4Red && kMagenta.target == kPaletteVec4Magenta);

}  // namespace

void InitPaletteVec4Red(Guest g) {
  SetColour(g, kRed);
}

void InitPaletteVec4Magenta(Guest g) {
  SetColour(g, kMagenta);
}

void InitPalettePackedGreen(Guest g) {
  SetPackedColour(g, 0x8297C0E4, 0, 255, 0, 255);
}

}  // namespace qf
