/*
 * Fills three-float guest vectors from constants of the game image. The preset rows hold guest
 * addresses, so the floats are read from the image at each call; palettes hold bytes, which are
 * multiplied by one shared scale. Both routines write through Set3Floats.
 */
#include "world/fighter_services/vector_presets.h"
#include "quillfang_pch.h"

#include <array>

#include "core/image_constants.h"
#include "core/maths/vector_setters.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"

namespace qf {
namespace {

using Row = std::array<GuestAddr, 3>;

constexpr std::array<Row, 7> kPresets = {{
    {addr::kKernelFactor, addr::kCoordLow, addr::kCoordLow},
    {addr::kCoordLow, addr::kCoordLow, addr::kCoordHigh},
    {addr::kHalf, addr::kLevelWeight, addr::kCoordHigh},
    {addr::kCoordLow, addr::kCoordHigh, addr::kCoordLow},
    {addr::kHalf, addr::kLevelWeight, addr::kFloat82000D98},
    {addr::kOne, addr::kOne, addr::kOne},
    {addr::kOne, addr::kLevelWeight, addr::kOne},
}};
static_assert(std::size(kPaletteTables) == 12);

}  // namespace

void SetVec3Preset(Guest g, GuestAddr, uint32_t preset, GuestAddr vector) {
  if (preset >= kPresets.size()) return;
  const Row& r = kPresets[preset];
  Set3Floats(g, vector, g.f32(r[0]), g.f32(r[1]), g.f32(r[2]));
}

void SetVec3FromPalette(Guest g, GuestAddr, uint32_t palette, int32_t entry, GuestAddr vector) {
  // The bound is tested before indexing; a number past the end and an empty row both end as 0 and
  // share the fallback below.
  GuestAddr table = palette < std::size(kPaletteTables) ? kPaletteTables[palette] : 0;
  if (!table) {
    float one = g.f32(addr::kCoordHigh);
    Set3Floats(g, vector, one, one, one);
    return;
  }
  // A negative entry would address bytes before the table: it is taken into 0 .. 15 instead.
  int32_t e = entry % int32_t(kPaletteEntries);
  // The remainder keeps the sign of the entry: -1 stays -1 and becomes 15, while 17 has already
  // become 1.
  if (e < 0) e += int32_t(kPaletteEntries);
  // Entries lie three bytes apart, so entry 15 starts at byte 45 of a 48-byte table.
  GuestAddr at = table + 3 * uint32_t(e);
  float scale = g.f32(kPaletteScale);
  using rex::ppc::MulS;
  Set3Floats(g, vector, MulS(float(g.u8(at)), scale), MulS(float(g.u8(at + 1)), scale),
             MulS(float(g.u8(at + 2)), scale));
}

}  // namespace qf
