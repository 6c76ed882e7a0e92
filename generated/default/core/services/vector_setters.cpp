/*
 * Writes small float and colour records field by field into guest memory and blends two four-float
 * records, with single-precision helpers that fix where rounding happens.
 */
#include "core/services/vector_setters.h"

#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/sync.h"

namespace qf {

void Set3Floats(Guest g, GuestAddr v, float x, float y, float z) {
  g.set_f32(v + 0, x);
  g.set_f32(v + 4, y);
  g.set_f32(v + 8, z);
}

void Set4Floats(Guest g, GuestAddr v, float x, float y, float z, float w) {
  rex::ppc::EnterScalarFp(g.ctx);
  g.set_f32(v + 0, x);
  g.set_f32(v + 4, y);
  g.set_f32(v + 8, z);
  g.set_f32(v + 12, w);
}

void SetPackedColour(Guest g, GuestAddr colour, uint32_t red, uint32_t green, uint32_t blue,
                     uint32_t alpha) {
  auto& c = g.ref<PackedColour>(colour);
  // The cast drops the higher bits and does not clamp: 0x1FF stores 0xFF and 256 stores 0.
  c.red = uint8_t(red);
  c.green = uint8_t(green);
  c.blue = uint8_t(blue);
  c.alpha = uint8_t(alpha);
}

void LerpVec4(Guest g, GuestAddr out, GuestAddr a, GuestAddr b, float t) {
  float k = rex::ppc::SubS(g.f32(addr::kCoordHigh), t);
  for (uint32_t i = 0; i < 16; i += 4) {
    // This product is rounded before the fused step, which rounds once more; swapping the two
    // products could change the last bit.
    float bt = rex::ppc::MulS(g.f32(b + i), t);
    g.set_f32(out + i, rex::ppc::FmaddS(g.f32(a + i), k, bt));
  }
}

}  // namespace qf
