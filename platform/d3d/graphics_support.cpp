/*
 * Computes texture pitches, level sizes and EDRAM tile counts, fills texture and surface records
 * in guest memory, and writes projection and view matrices there. Texture sizes start from
 * RowPitchBytes, which counts in 64 bits so that its callers can cut, clamp or reject the result.
 * A texture record is first filled by DescribeTexture and then pointed at its texels; each
 * function that changes one ends with NoteTextureDescribed, once the fields hold their new values.
 */
#include "platform/d3d/graphics_support.h"

#include <cmath>

#include "platform/d3d/d3d_device.h"
#include "platform/guest_string.h"

namespace qf::d3d {

namespace {
// These are the low six bits of the three DXT format words: 0x92 & 0x3F is 18.
bool IsBlockFormat(uint32_t kind) {
  return kind == 18 || kind == 19 || kind == 20;
}
// Meaningful only for kinds that pass IsBlockFormat, since every other kind would get 16.
uint32_t BlockBytes(uint32_t kind) {
  return kind == 18 ? 8 : 16;
}
uint32_t TexelBytes(uint32_t kind) {
  switch (kind) {
    case 2:
      return 1;
    case 21:
    case 32:
    case 37:
      return 8;
    default:
      return 4;
  }
}

// Block formats round the width up to whole 4-texel blocks: a DXT1 row 5 texels wide takes 2
// blocks, 16 bytes. Widening before the + 3 keeps a width near 2^32 from wrapping to a tiny pitch.
uint64_t RowPitchBytes(uint32_t format, uint32_t width) {
  uint32_t kind = FormatKind(format);
  if (IsBlockFormat(kind)) return ((uint64_t(width) + 3) / 4) * BlockBytes(kind);
  return uint64_t(width) * TexelBytes(kind);
}
}  // namespace

uint32_t TextureRowPitch(uint32_t format, uint32_t width) {
  return uint32_t(RowPitchBytes(format, width));
}

uint64_t SaturatedTexelBytes(uint64_t rows, uint64_t row_bytes) {
  uint64_t bytes = 0;
  return __builtin_mul_overflow(rows, row_bytes, &bytes) ? kTextureBytesPast64Bits : bytes;
}

uint64_t TextureLevelBytes(uint32_t format, uint32_t width, uint32_t height) {
  // For block formats a row is a row of blocks, so a 5 x 5 DXT1 level is 2 rows of 16 bytes.
  uint64_t rows = IsBlockFormat(FormatKind(format)) ? (uint64_t(height) + 3) / 4 : height;
  return SaturatedTexelBytes(rows, RowPitchBytes(format, width));
}

uint32_t TextureLevelSize(uint32_t format, uint32_t width, uint32_t height) {
  uint64_t size = TextureLevelBytes(format, width, height);
  // Plain truncation would turn a level of exactly 2^32 bytes into size 0.
  return size > 0xFFFFFFFFull ? 0xFFFFFFFFu : uint32_t(size);
}

bool TextureSizeFits(uint32_t format, uint32_t width, uint32_t height) {
  // The pitch needs its own test because a height of 0 makes the level 0 bytes however wide the
  // row is.
  return RowPitchBytes(format, width) <= 0xFFFFFFFFull &&
         TextureLevelBytes(format, width, height) <= 0xFFFFFFFFull;
}

uint32_t EdramTileCount(Guest g, uint32_t width, uint32_t height, uint32_t format,
                        int32_t sample_mode) {
  uint64_t w = width, h = height;
  if (sample_mode == 2) w *= 2;
  if (sample_mode > 0) h *= 2;
  // Rounding follows the doubling: 8 rows in sample mode 1 become 16 and fill one tile row, not
  // two. At 4 bytes a pixel a tile is 80 x 16, so 1280 x 720 without multisampling takes 16 x 45 =
  // 720 tiles.
  uint64_t columns = (w + 79) / 80;
  uint64_t rows = (h + 15) & ~uint64_t(15);
  return uint32_t(columns * 80 * rows * EdramBytesPerPixel(format) / 5120);
}

void DescribeTexture(Guest g, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                     uint32_t format, uint32_t pitch, GuestAddr texture) {
  GuestMemset(g.base, texture, 0, sizeof(TextureRecord));
  auto& t = g.ref<TextureRecord>(texture);
  t.header.type = uint32_t(ResourceType::kTexture);
  t.header.ref_count = 1;
  t.format = format;
  t.width = width;
  t.height = height;
  t.levels = levels ? levels : 1;
  t.pitch = pitch ? pitch : TextureRowPitch(format, width);
  NoteTextureDescribed(texture);
}

void SetTextureBaseAddress(Guest g, GuestAddr texture, GuestAddr data) {
  g.ref<TextureRecord>(texture).base = data;
  NoteTextureDescribed(texture);
}

void InitTextureDescriptor(Guest g, GuestAddr texture, GuestAddr base, GuestAddr mip_base) {
  auto& t = g.ref<TextureRecord>(texture);
  // The addresses are adjusted in place, so a second call on the same record would shift them
  // again.
  t.base = t.base + base;
  t.mip_base = t.mip_base + mip_base;
  NoteTextureDescribed(texture);
}

void DescribeSurface(Guest g, uint32_t width, uint32_t height, uint32_t format,
                     uint32_t multisample, GuestAddr params, GuestAddr surface) {
  GuestMemset(g.base, surface, 0, sizeof(SurfaceRecord));
  auto& s = g.ref<SurfaceRecord>(surface);
  s.header.type = uint32_t(ResourceType::kSurface);
  s.header.ref_count = 1;
  s.format = format;
  s.width = width;
  s.height = height;
  s.multisample = multisample;
  s.edram_base = params ? g.u32(params) : 0;
  s.edram_tiles = EdramTileCount(g, width, height, format, int32_t(multisample));
}

namespace {
void StoreMatrix(Guest g, GuestAddr out, const float (&m)[16]) {
  for (int i = 0; i < 16; ++i) g.set_f32(out + 4 * i, m[i]);
}
struct V3 {
  float x, y, z;
};
V3 LoadV3(Guest g, GuestAddr a) {
  return {g.f32(a), g.f32(a + 4), g.f32(a + 8)};
}
V3 Sub(V3 a, V3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 Cross(V3 a, V3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(V3 a, V3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
V3 Normalise(V3 v) {
  float len = std::sqrt(Dot(v, v));
  if (len == 0.0f) return v;  // a degenerate camera keeps its zero axis rather than NaN
  return {v.x / len, v.y / len, v.z / len};
}
}  // namespace

void MatrixPerspectiveFovLH(Guest g, GuestAddr out, float fov_y, float aspect, float z_near,
                            float z_far) {
  float y_scale = 1.0f / std::tan(fov_y / 2.0f);
  float x_scale = aspect != 0.0f ? y_scale / aspect : 0.0f;
  float depth = z_far - z_near;
  // Depth z maps to q * (z - z_near) / z, which is 0 at the near plane and 1 at the far one. With
  // planes 1 and 101, q is 1.01 and z = 101 gives 1.01 * 100 / 101 = 1.
  float q = depth != 0.0f ? z_far / depth : 0.0f;
  const float m[16] = {x_scale, 0, 0, 0, 0, y_scale, 0, 0, 0, 0, q, 1, 0, 0, -q * z_near, 0};
  StoreMatrix(g, out, m);
}

void MatrixLookAtLH(Guest g, GuestAddr out, GuestAddr eye_at, GuestAddr at_at, GuestAddr up_at) {
  // The vectors are copied out before anything is stored, so the output may overlap them.
  V3 eye = LoadV3(g, eye_at), at = LoadV3(g, at_at), up = LoadV3(g, up_at);
  V3 z = Normalise(Sub(at, eye));
  V3 x = Normalise(Cross(up, z));
  // Needs no normalising, as z and x are perpendicular unit vectors; if up is parallel to the
  // view, x and y are both zero.
  V3 y = Cross(z, x);
  const float m[16] = {x.x, y.x, z.x, 0, x.y,          y.y,          z.y,          0,
                       x.z, y.z, z.z, 0, -Dot(x, eye), -Dot(y, eye), -Dot(z, eye), 1};
  StoreMatrix(g, out, m);
}

}  // namespace qf::d3d
