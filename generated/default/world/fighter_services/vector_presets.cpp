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

constexpr GuestAddr kC44 = addr::kCoordHigh;
constexpr GuestAddr kC48 = addr::kCoordLow;
constexpr GuestAddr kD90 = addr::kOne;
constexpr GuestAddr kD98 = addr::kFloat82000D98;
constexpr GuestAddr kDA4 = addr::kKernelFactor;
constexpr GuestAddr kDC0 = addr::kLevelWeight;
constexpr GuestAddr kE58 = addr::kHalf;

constexpr std::array<Row, 7> kPresets = {{
    {kDA4, kC48, kC48},
    {kC48, kC48, kC44},
    {kE58, kDC0, kC44},
    {kC48, kC44, kC48},
    {kE58, kDC0, kD98},
    {kD90, kD90, kD90},
    {kD90, kDC0, kD90},
}};
static_assert(std::size(kPaletteTables) == 12);

}  // namespace

void SetVec3Preset(Guest g, GuestAddr, uint32_t preset, GuestAddr vector) {
  if (preset >= kPresets.size()) return;
  const Row& r = kPresets[preset];
  Set3Floats(g, vector, g.f32(r[0]), g.f32(r[1]), g.f32(r[2]));
}

void SetVec3FromPalette(Guest g, GuestAddr, uint32_t palette, int32_t entry, GuestAddr vector) {
  GuestAddr table = palette < std::size(kPaletteTables) ? kPaletteTables[palette] : 0;
  if (!table) {
    float one = g.f32(addr::kCoordHigh);
    Set3Floats(g, vector, one, one, one);
    return;
  }
  // A negative entry would address bytes before the table: it is taken into 0 .. 15 instead.
  int32_t e = entry % int32_t(kPaletteEntries);
  if (e < 0) e += int32_t(kPaletteEntries);
  GuestAddr at = table + 3 * uint32_t(e);
  float scale = g.f32(kPaletteScale);
  using rex::ppc::MulS;
  Set3Floats(g, vector, MulS(float(g.u8(at)), scale), MulS(float(g.u8(at + 1)), scale),
             MulS(float(g.u8(at + 2)), scale));
}

}  // namespace qf
