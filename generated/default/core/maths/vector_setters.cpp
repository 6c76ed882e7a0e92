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
  auto& out = g.ref<Vec3>(v);
  out.x = x;
  out.y = y;
  out.z = z;
}

void SetPackedColour(Guest g, GuestAddr colour, uint32_t red, uint32_t green, uint32_t blue,
                     uint32_t alpha) {
  auto& c = g.ref<PackedColour>(colour);
  c.red = uint8_t(red);
  c.green = uint8_t(green);
  c.blue = uint8_t(blue);
  c.alpha = uint8_t(alpha);
}

void Set4Floats(Guest g, GuestAddr v, float x, float y, float z, float w) {
  rex::ppc::EnterScalarFp(g.ctx);
  auto& out = g.ref<Vec4>(v);
  out.r = x;
  out.g = y;
  out.b = z;
  out.a = w;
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
