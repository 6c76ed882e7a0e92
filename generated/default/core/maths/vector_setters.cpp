#include "core/maths/vector_setters.h"

#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/sync.h"

namespace qf {
namespace {

// a * k + b * t with b * t rounded to single first and one fused rounding for the rest.
float LerpComponent(float a, float k, float b, float t) {
  return rex::ppc::FmaddS(a, k, rex::ppc::MulS(b, t));
}

// k = U - t, once per call, with U the image's unit float.
float LerpWeight(Guest g, float t) {
  return rex::ppc::SubS(g.f32(addr::kCoordHigh), t);
}

// Component by component, each stored before the next is read.
void LerpComponents(Guest g, GuestAddr out, GuestAddr a, GuestAddr b, float t, uint32_t count) {
  float k = LerpWeight(g, t);
  for (uint32_t i = 0; i < 4 * count; i += 4) {
    g.set_f32(out + i, LerpComponent(g.f32(a + i), k, g.f32(b + i), t));
  }
}

}  // namespace

void Set3Floats(Guest g, GuestAddr v, float x, float y, float z) {
  g.set_f32(v + 0, x);
  g.set_f32(v + 4, y);
  g.set_f32(v + 8, z);
}

void SetPackedColour(Guest g, GuestAddr colour, uint32_t red, uint32_t green, uint32_t blue,
                     uint32_t alpha) {
  g.set_u8(colour + 1, uint8_t(red));
  g.set_u8(colour + 2, uint8_t(green));
  g.set_u8(colour + 3, uint8_t(blue));
  g.set_u8(colour + 0, uint8_t(alpha));
}

void Set4Floats(Guest g, GuestAddr v, float x, float y, float z, float w) {
  rex::ppc::EnterScalarFp(g.ctx);
  g.set_f32(v + 0, x);
  g.set_f32(v + 4, y);
  g.set_f32(v + 8, z);
  g.set_f32(v + 12, w);
}

void LerpFloat(Guest g, float a, GuestAddr out, float b, float t) {
  g.set_f32(out, LerpComponent(a, LerpWeight(g, t), b, t));
}

void LerpVec3(Guest g, GuestAddr out, GuestAddr a, GuestAddr b, float t) {
  LerpComponents(g, out, a, b, t, 3);
}

void LerpVec4(Guest g, GuestAddr out, GuestAddr a, GuestAddr b, float t) {
  LerpComponents(g, out, a, b, t, 4);
}

}  // namespace qf
