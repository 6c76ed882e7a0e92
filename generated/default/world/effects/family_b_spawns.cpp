// The family-B spawn functions: one shape over the rows of family_b::kSpawners, and the emitter of
// collision code 18 on top of it. Main thread only.
#include "quillfang_pch.h"
#include "world/effects/family_b_spawn_rows.h"

#include "platform/crt/crt.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/transform_record.h"

namespace qf {
namespace family_b {

// Builds family-B effects in guest memory from table rows. The typed entry points widen their
// arguments to 32-bit words in the row's position order, find the row by its address and pass both
// to SpawnFamilyBEffect, which allocates, constructs and then fills fields. The variant-0 emitter
// adds four pieces built from one stack block, while the two multi-piece EffectB01 spawners skip
// the rows and write the body record themselves. The small adapters give constructors that take no
// r4 the signature a row expects.
GuestAddr ConstructB12(Guest g, GuestAddr object, uint32_t) {
  return EffectB12::Construct(g, object);
}
GuestAddr ConstructB23(Guest g, GuestAddr object, uint32_t) {
  return EffectB23::Construct(g, object);
}
GuestAddr ConstructB24(Guest g, GuestAddr object, uint32_t) {
  return EffectB24::Construct(g, object);
}

}  // namespace family_b

namespace {

using namespace family_b;

// Keeps only the low bytes of the value, so a sign-extended layer of -1 lands in a halfword as
// 0xFFFF. A width other than 4, 2 or 1 writes nothing.
void Store(Guest g, GuestAddr at, uint8_t width, uint32_t value) {
  if (width == 4) g.set_u32(at, value);
  if (width == 2) g.set_u16(at, uint16_t(value));
  if (width == 1) g.set_u8(at, uint8_t(value));
}

uint32_t Adjusted(uint32_t v, Adjust a) {
  // The signed cast makes the shift arithmetic, so negative values round down: -5 becomes -3.
  if (a == kHalf) return uint32_t(int32_t(v) >> 1);
  if (a == kPlusOne) return v + 1;
  return v;
}

// Linear search by spawner address. An address without a row yields the first row, an EffectB01,
// rather than an error, so callers must pass an address that is in kSpawners.
const Spawner& RowAt(GuestAddr address) {
  for (const Spawner& r : kSpawners) {
    if (r.address == address) return r;
  }
  return kSpawners[0];
}

// Fills positions 1 to 4 of the point forms; the remaining positions are zero.
GuestAddr SpawnAtPoint(Guest g, GuestAddr address, GuestAddr point, int32_t extent, int16_t layer,
                       uint8_t facing) {
  return SpawnFamilyBEffect(g, RowAt(address),
                            {point, uint32_t(extent), uint32_t(int32_t(layer)), facing});
}

}  // namespace

// The constructor runs before any argument is stored, so the stored values replace whatever it put
// in those fields. Positions count from 1 while args counts from 0, hence the - 1 on each lookup.
GuestAddr SpawnFamilyBEffect(Guest g, const Spawner& row,
                             const std::array<uint32_t, kMaxPositions>& args) {
  GuestAddr memory = crt::OperatorNew(g, row.size);
  if (memory == 0) return 0;
  // r4 is the constructor's extra input: the block address, a fixed variant or an argument. For
  // example, Arg(6) passes args[5]. It stays 0 for rows that have neither block nor variant.
  uint32_t r4 = 0;
  if (row.place == kFromBlock) r4 = args[0];
  if (row.variant.kind == Variant::kFixed) r4 = row.variant.value;
  if (row.variant.kind == Variant::kArgument) r4 = args[row.variant.value - 1];
  GuestAddr object = row.construct(g, memory, r4);
  // Block-built and argument-less effects are complete once constructed, so nothing below may
  // touch them.
  if (row.place == kFromBlock || row.place == kNoArguments || object == 0) return object;

  BodyRecord& b = g.ref<GameObject>(object).body;
  if (row.place == kAt) {
    for (int i = 0; i < 3; ++i) b.position[i] = int32_t(args[size_t(i)]);
  } else {  // the point's words as they are now
    for (int i = 0; i < 3; ++i) b.position[i] = int32_t(g.u32(args[0] + 4u * uint32_t(i)));
  }
  for (size_t i = 0; i < row.stores; ++i) {
    const ArgStore& s = row.store[i];
    Store(g, object + s.offset, s.width, Adjusted(args[s.position - 1u], s.adjust));
  }
  // Fixed values go in after the arguments and would win if both named the same field.
  for (size_t i = 0; i < row.fixed; ++i) {
    const FixedStore& f = row.fixedStore[i];
    Store(g, object + f.offset, f.width, uint32_t(f.value));
  }
  // The point forms of EffectB28 store its class table once more (it holds it already).
  if (row.place == kAtPoint && row.construct == B<28>()) {
    g.ref<GameObject>(object).base.vtable = kConstructors[RowOf(28)].table;
  }
  return object;
}

// The row halves the extent and reads only positions 1 to 3, so the facing of 0 is never stored.
GuestAddr SpawnEffectB12At(Guest g, GuestAddr point, int32_t extent, int16_t layer) {
  return SpawnAtPoint(g, SpawnEffectB12AtAddress, point, extent, layer, 0);
}

// Takes the same arguments as EffectB12, but this row also adds one to the layer; a layer of 4 is
// stored as 5.
GuestAddr SpawnEffectB13At(Guest g, GuestAddr point, int32_t extent, int16_t layer) {
  return SpawnAtPoint(g, SpawnEffectB13AtAddress, point, extent, layer, 0);
}

// The variant in position 6 goes to the constructor only; the timer in position 7 is stored at
// +78.
GuestAddr SpawnEffectB14At(Guest g, int32_t x, int32_t y, int32_t z, int32_t extent, int16_t layer,
                           int32_t variant, int16_t timer) {
  return SpawnFamilyBEffect(
      g, RowAt(SpawnEffectB14AtAddress),
      {uint32_t(x), uint32_t(y), uint32_t(z), uint32_t(extent), uint32_t(int32_t(layer)),
       uint32_t(variant), uint32_t(int32_t(timer))});
}
// The row also sets halfword +80 to 1, where the velocity form sets it to 0.
GuestAddr SpawnEffectB21At(Guest g, int32_t x, int32_t y, int32_t z, int32_t ay, int32_t extent,
                           int16_t layer, uint8_t facing) {
  return SpawnFamilyBEffect(g, RowAt(SpawnEffectB21AtAddress),
                            {uint32_t(x), uint32_t(y), uint32_t(z), uint32_t(ay), uint32_t(extent),
                             uint32_t(int32_t(layer)), uint32_t(facing)});
}
GuestAddr SpawnEffectB25At(Guest g, int32_t x, int32_t y, int32_t z, int32_t x2, int32_t y2,
                           int32_t z2, int32_t extent, int16_t layer, uint8_t facing,
                           int16_t half80) {
  return SpawnFamilyBEffect(
      g, RowAt(SpawnEffectB25AtAddress),
      {uint32_t(x), uint32_t(y), uint32_t(z), uint32_t(x2), uint32_t(y2), uint32_t(z2),
       uint32_t(extent), uint32_t(int32_t(layer)), uint32_t(facing), uint32_t(int32_t(half80))});
}
// The order arrives as a full word, but the row stores only its low 16 bits.
GuestAddr SpawnEffectB28At(Guest g, int32_t x, int32_t y, int32_t z, int32_t extent, int32_t order,
                           int32_t variant) {
  return SpawnFamilyBEffect(g, RowAt(SpawnEffectB28AtAddress),
                            {uint32_t(x), uint32_t(y), uint32_t(z), uint32_t(extent),
                             uint32_t(order), uint32_t(variant)});
}
GuestAddr SpawnEffectB17At(Guest g, int32_t x, int32_t y, int32_t z, int32_t vx, int32_t vy,
                           int32_t vz, int32_t extent, int16_t layer, uint8_t facing,
                           int32_t variant) {
  return SpawnFamilyBEffect(
      g, RowAt(SpawnEffectB17AtAddress),
      {uint32_t(x), uint32_t(y), uint32_t(z), uint32_t(vx), uint32_t(vy), uint32_t(vz),
       uint32_t(extent), uint32_t(int32_t(layer)), facing, uint32_t(variant)});
}
GuestAddr SpawnEffectB01WithVelocity(Guest g, int32_t x, int32_t y, int32_t z, int32_t vx,
                                     int32_t vy, int32_t vz, int32_t extent, int16_t layer) {
  return SpawnFamilyBEffect(g, RowAt(SpawnEffectB01WithVelocityAddress),
                            {uint32_t(x), uint32_t(y), uint32_t(z), uint32_t(vx), uint32_t(vy),
                             uint32_t(vz), uint32_t(extent), uint32_t(int32_t(layer))});
}
// Uses all thirteen positions; the last, the variant, goes to the constructor and is not stored.
GuestAddr SpawnEffectB17WithMotion(Guest g, int32_t x, int32_t y, int32_t z, int32_t vx, int32_t vy,
                                   int32_t vz, int32_t ax, int32_t ay, int32_t az, int32_t extent,
                                   int16_t layer, uint8_t facing, int32_t variant) {
  return SpawnFamilyBEffect(
      g, RowAt(SpawnEffectB17WithMotionAddress),
      {uint32_t(x), uint32_t(y), uint32_t(z), uint32_t(vx), uint32_t(vy), uint32_t(vz),
       uint32_t(ax), uint32_t(ay), uint32_t(az), uint32_t(extent), uint32_t(int32_t(layer)), facing,
       uint32_t(variant)});
}

GuestAddr SpawnEffectB21WithVelocity(Guest g, int32_t x, int32_t y, int32_t z, int32_t vx,
                                     int32_t vy, int32_t vz, int32_t ay, int32_t extent,
                                     int16_t layer, uint8_t facing) {
  return SpawnFamilyBEffect(
      g, RowAt(SpawnEffectB21WithVelocityAddress),
      {uint32_t(x), uint32_t(y), uint32_t(z), uint32_t(vx), uint32_t(vy), uint32_t(vz),
       uint32_t(ay), uint32_t(extent), uint32_t(int32_t(layer)), facing});
}

GuestAddr SpawnEffectB28Variant0AtPoint(Guest g, GuestAddr point, int32_t extent, int16_t layer,
                                        uint8_t facing) {
  // Variant 0 and the stores of the variant-3 form.
  Spawner row = RowAt(SpawnEffectB28Variant3AtPointAddress);
  // Changes a local copy, so the shared variant-3 row keeps its own variant.
  row.variant = Fixed(0);
  GuestAddr effect =
      SpawnFamilyBEffect(g, row, {point, uint32_t(extent), uint32_t(int32_t(layer)), facing});
  if (effect == 0) return 0;

  // The frame must outlive the loop below, because each EffectB02 constructor is handed this
  // block's address.
  rex::GuestStackFrame frame(g, sizeof(EffectEmitBlock));
  GuestAddr block = frame.addr();
  InitTransformRecordMember(g, block);
  EffectEmitBlock& e = g.ref<EffectEmitBlock>(block);
  e.extent = extent;
  e.drawLayer = layer;
  e.facing = facing;
  e.displayParam = 0;
  e.spriteParam = 0;
  for (uint32_t i = 0; i < 3; ++i) e.position[i] = int32_t(g.u32(point + 4 * i));
  for (int k = 0; k < 4; ++k) {
    GuestAddr piece = crt::OperatorNew(g, kConstructors[RowOf(2)].size);
    if (piece != 0) EffectB02::Construct(g, piece, block);
  }
  return effect;
}

GuestAddr SpawnThreeEffectB01(Guest g, int32_t x, int32_t y, int32_t z, int32_t scale,
                              int32_t bias) {
  // Clearing the low five bits and shifting by 11 equals (scale / 32) whole units in 16.16. A
  // scale of 100 becomes 96, then 196608, which is 3.0 units. The unsigned shift avoids signed
  // overflow.
  int32_t d = int32_t((uint32_t(scale) & ~31u) << 11);
  struct Piece {
    int32_t x;
    int32_t vx;
  };
  // The centre piece comes last so that its address is the one returned; 32768 is half a unit in
  // 16.16.
  const Piece pieces[3] = {{x - d, -32768}, {x + d, 32768}, {x, 0}};
  GuestAddr object = 0;
  for (const Piece& p : pieces) {
    GuestAddr memory = crt::OperatorNew(g, kConstructors[RowOf(1)].size);
    if (memory == 0) return 0;
    object = EffectB01::Construct(g, memory, 0);
    BodyRecord& b = g.ref<GameObject>(object).body;
    b.position[1] = y;
    b.position[2] = z;
    b.position[0] = p.x;
    b.scale = scale;
    b.drawLayer = int16_t(bias);
    b.velocity[0] = p.vx;
  }
  return object;
}

GuestAddr ScatterTwelveEffectB01(Guest g, GuestAddr owner, int32_t x_range, int32_t y_range,
                                 int32_t range, int32_t dx, int32_t dy) {
  if (owner == 0) return 0;
  constexpr int32_t kRise = 0x1555;  // per piece
  int32_t step = y_range / 12;
  GuestAddr last = 0;
  int32_t vy = 0;
  // Twelve steps of 5461 make 65532, so the loop runs for i = 0 to 11 and the last piece gets a
  // vertical velocity of -60071. Changing kRise alone would change the number of pieces.
  for (int32_t i = 0; vy > -65532; ++i, vy -= kRise) {
    int32_t rx = RandomBelow(g, x_range);
    // The vertical spread widens with each piece: a y_range of 120 gives limits of 0, 10, 20 and
    // so on up to 110.
    int32_t ry = RandomBelow(g, int32_t(uint32_t(step) * uint32_t(i)));
    RandomBelow(g, range);  // unused: it only advances the sequence
    const BodyRecord& o = g.ref<GameObject>(owner).body;
    int32_t x = o.position[0] + (dx + rx);
    int32_t y = o.position[1] - ry + dy;
    int32_t z = o.position[2];
    int32_t scale = o.scale + o.scale / 2;
    int16_t bias = int16_t(o.drawLayer + 1);
    // Cleared on each pass, so a failed final allocation answers 0 even when earlier pieces exist.
    // The random draws come before the allocation, so a failure does not change how many are made.
    last = 0;
    GuestAddr memory = crt::OperatorNew(g, kConstructors[RowOf(1)].size);
    if (memory == 0) continue;
    last = EffectB01::Construct(g, memory, 0);
    BodyRecord& b = g.ref<GameObject>(last).body;
    b.position[2] = z;
    b.position[0] = x;
    b.position[1] = y;
    b.velocity[0] = 0;
    b.velocity[1] = vy;
    b.velocity[2] = 0;
    b.scale = scale;
    b.drawLayer = bias;
  }
  // Plays once after the loop, even if some or all pieces had no memory; only a zero owner skips
  // it.
  TriggerSoundEffect(g, 51, 0);
  return last;
}

}  // namespace qf
