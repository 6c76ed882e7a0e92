// The family-B spawn functions as rows: each allocates its class's size, runs the class
// constructor (with the emit block or the variant in r4) and, unless it built from a block, stores
// its arguments into fixed fields of the new object. Arguments past the eighth come from the
// caller's outgoing slots (the adapter's positions 9 and up). Each answers the object, or 0 when no
// memory was had. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_effects.h"
#include "world/effects/family_b_spawners.h"

namespace qf {
namespace family_b {

// How the first arguments place the object.
enum class Place : uint8_t {
  kAt,           // positions 1 .. 3: x, y, z
  kAtPoint,      // position 1: the address of x, y, z
  kFromBlock,    // position 1: the emit block, handed to the constructor; nothing stored
  kNoArguments,  // nothing read
};
// An argument into a field: position, offset, width (4, 2 or 1, the argument's low bytes).
enum class Adjust : uint8_t { kAsIs, kHalf, kPlusOne };  // kHalf: arithmetic shift by one
struct ArgStore {
  uint8_t position;
  uint16_t offset;
  uint8_t width;
  Adjust adjust = Adjust::kAsIs;
};
struct FixedStore {
  uint16_t offset;
  uint8_t width;
  int32_t value;
};
struct Variant {
  enum Kind : uint8_t { kNone, kFixed, kArgument } kind;
  uint32_t value;  // the fixed variant or the argument's position
};
inline constexpr Variant kNoVariant{Variant::kNone, 0};
constexpr Variant Fixed(uint32_t v) {
  return {Variant::kFixed, v};
}
constexpr Variant Arg(uint32_t position) {
  return {Variant::kArgument, position};
}

using ConstructFn = GuestAddr (*)(Guest g, GuestAddr object, uint32_t r4);

inline constexpr size_t kMaxArgStores = 9;
inline constexpr size_t kMaxPositions = 13;

struct Spawner {
  GuestAddr address;
  uint16_t size;
  ConstructFn construct;
  Place place;
  Variant variant;
  uint8_t stores;
  std::array<ArgStore, kMaxArgStores> store;
  uint8_t fixed;
  std::array<FixedStore, 1> fixedStore;
};

constexpr Spawner SpawnRow(GuestAddr address, uint16_t size, ConstructFn construct, Place place,
                           Variant variant, std::initializer_list<ArgStore> stores,
                           std::initializer_list<FixedStore> fixed) {
  Spawner r{
      address, size, construct, place, variant, uint8_t(stores.size()), {}, uint8_t(fixed.size()),
      {}};
  size_t i = 0;
  for (const ArgStore& s : stores) r.store[i++] = s;
  i = 0;
  for (const FixedStore& f : fixed) r.fixedStore[i++] = f;
  return r;
}

// The class constructor of EffectB<n> (B6: EffectB11's fixed-variant constructor).
template <uint8_t N>
constexpr ConstructFn B() {
  return &FamilyBConstructorRow<kConstructors, RowOf(N)>::Run;
}
constexpr ConstructFn B6() {
  return &FamilyBConstructorRow<kConstructors, RowOf(11, kFixed6)>::Run;
}
GuestAddr ConstructB12(Guest g, GuestAddr object, uint32_t r4);
GuestAddr ConstructB23(Guest g, GuestAddr object, uint32_t r4);
GuestAddr ConstructB24(Guest g, GuestAddr object, uint32_t r4);

using enum Place;
using enum Adjust;

// clang-format off
inline constexpr Spawner kSpawners[] = {
    // SpawnEffectB01At
    SpawnRow(0x8244DFD8, 1140, B<1>(), kAt, kNoVariant, {{4, 52, 4}, {5, 72, 2}}, {{24, 4, 0}}),
    // SpawnEffectB01WithVelocity
    SpawnRow(SpawnEffectB01WithVelocityAddress, 1140, B<1>(), kAt, kNoVariant,
             {{4, 24, 4}, {5, 28, 4}, {6, 32, 4}, {7, 52, 4}, {8, 72, 2}}, {}),
    // SpawnEffectB02FromEmitter
    SpawnRow(0x8244E1C0, 1140, B<2>(), kFromBlock, kNoVariant, {}, {}),
    // SpawnEffectB03FromEmitter
    SpawnRow(0x8244E218, 1140, B<3>(), kFromBlock, kNoVariant, {}, {}),
    // SpawnEffectB04FromEmitter
    SpawnRow(0x8244E270, 1140, B<4>(), kFromBlock, kNoVariant, {}, {}),
    // SpawnEffectB05FromEmitter
    SpawnRow(0x8244E2C8, 1140, B<5>(), kFromBlock, kNoVariant, {}, {}),
    // SpawnEffectB06FromEmitter
    SpawnRow(0x8244E320, 1156, B<6>(), kFromBlock, kNoVariant, {}, {}),
    // SpawnEffectB07FromEmitter
    SpawnRow(0x8244E378, 1156, B<7>(), kFromBlock, kNoVariant, {}, {}),
    // SpawnEffectB08At
    SpawnRow(0x8244E3D0, 1140, B<8>(), kAt, kNoVariant, {{4, 52, 4}, {5, 72, 2}, {6, 85, 1}}, {}),
    // SpawnEffectB09At
    SpawnRow(0x8244E440, 1124, B<9>(), kAt, kNoVariant, {}, {}),
    // SpawnEffectB28Variant3AtPoint
    SpawnRow(SpawnEffectB28Variant3AtPointAddress, 1140, B<28>(), kAtPoint, Fixed(3),
             {{2, 52, 4}, {3, 72, 2}, {4, 85, 1}}, {}),
    // SpawnEffectB28Variant6AtPoint
    SpawnRow(SpawnEffectB28Variant6AtPointAddress, 1140, B<28>(), kAtPoint, Fixed(6),
             {{2, 52, 4}, {3, 72, 2}, {4, 85, 1}}, {}),
    // SpawnEffectB10AtPoint
    SpawnRow(0x8244E6B0, 1140, B<10>(), kAtPoint, kNoVariant, {{2, 52, 4}, {3, 72, 2}, {4, 85, 1}},
             {}),
    // SpawnEffectB11AtPoint
    SpawnRow(SpawnEffectB11AtPointAddress, 1140, B6(), kAtPoint, kNoVariant,
             {{2, 52, 4}, {3, 72, 2}, {4, 85, 1}}, {}),
    // SpawnEffectB13At
    SpawnRow(SpawnEffectB13AtAddress, 916, B<13>(), kAtPoint, kNoVariant,
             {{2, 52, 4, kHalf}, {3, 72, 2, kPlusOne}}, {}),
    // SpawnEffectB28At
    SpawnRow(SpawnEffectB28AtAddress, 1140, B<28>(), kAt, Arg(6), {{4, 52, 4}, {5, 72, 2}}, {}),
    // SpawnEffectB14At
    SpawnRow(SpawnEffectB14AtAddress, 1140, B<14>(), kAt, Arg(6),
             {{4, 52, 4}, {5, 72, 2}, {7, 78, 2}}, {}),
    // SpawnEffectB11At
    SpawnRow(0x8244E970, 1140, B<11>(), kAt, Arg(6), {{4, 52, 4}, {5, 72, 2}}, {}),
    // SpawnEffectB15At
    SpawnRow(0x8244E9E0, 1140, B<15>(), kAt, Arg(9),
             {{4, 36, 4}, {5, 40, 4}, {6, 44, 4}, {7, 52, 4}, {8, 72, 2}, {10, 80, 2}}, {}),
    // SpawnEffectB16At
    SpawnRow(0x8244EA68, 984, B<16>(), kAt, Arg(12),
             {{4, 24, 4}, {5, 28, 4}, {6, 32, 4}, {7, 52, 4}, {8, 64, 4}, {9, 68, 4}, {10, 72, 2}, {11, 85, 1}, {13, 78, 2}},
             {}),
    // SpawnEffectB14AtWithFlag
    SpawnRow(0x8244EB08, 1140, B<14>(), kAt, Arg(6),
             {{4, 52, 4}, {5, 72, 2}, {7, 78, 2}, {7, 1138, 2}}, {{1136, 1, 1}}),
    // SpawnEffectB17At
    SpawnRow(SpawnEffectB17AtAddress, 1160, B<17>(), kAt, Arg(10),
             {{4, 24, 4}, {5, 28, 4}, {6, 32, 4}, {7, 52, 4}, {8, 72, 2}, {9, 85, 1}}, {}),
    // SpawnEffectB17WithMotion
    SpawnRow(SpawnEffectB17WithMotionAddress, 1160, B<17>(), kAt, Arg(13),
             {{4, 24, 4}, {5, 28, 4}, {6, 32, 4}, {7, 36, 4}, {8, 40, 4}, {9, 44, 4}, {10, 52, 4}, {11, 72, 2}, {12, 85, 1}},
             {}),
    // SpawnEffectB18At
    SpawnRow(0x8244ECB0, 1140, B<18>(), kAt, Arg(9),
             {{4, 36, 4}, {5, 40, 4}, {6, 44, 4}, {7, 52, 4}, {8, 72, 2}}, {}),
    // SpawnEffectB19At
    SpawnRow(0x8244ED30, 1132, B<19>(), kAt, Arg(10),
             {{4, 36, 4}, {5, 40, 4}, {6, 44, 4}, {7, 52, 4}, {8, 72, 2}, {9, 85, 1}, {11, 80, 2}},
             {}),
    // SpawnEffectB20FromEmitter
    SpawnRow(0x8244EDC0, 1148, B<20>(), kFromBlock, kNoVariant, {}, {}),
    // SpawnEffectB21At
    SpawnRow(SpawnEffectB21AtAddress, 1136, B<21>(), kAt, kNoVariant,
             {{4, 40, 4}, {5, 52, 4}, {6, 72, 2}, {7, 85, 1}}, {{80, 2, 1}}),
    // SpawnEffectB21WithVelocity
    SpawnRow(0x8244EE98, 1136, B<21>(), kAt, kNoVariant,
             {{4, 24, 4}, {5, 28, 4}, {6, 32, 4}, {7, 40, 4}, {8, 52, 4}, {9, 72, 2}, {10, 85, 1}},
             {{80, 2, 0}}),
    // SpawnEffectB23
    SpawnRow(0x8244EF30, 980, &ConstructB23, kNoArguments, kNoVariant, {}, {}),
    // SpawnEffectB24
    SpawnRow(0x8244EF78, 856, &ConstructB24, kNoArguments, kNoVariant, {}, {}),
    // SpawnEffectB22FromEmitter
    SpawnRow(0x8244F050, 1868, B<22>(), kFromBlock, kNoVariant, {}, {}),
    // SpawnEffectB12At
    SpawnRow(SpawnEffectB12AtAddress, 628, &ConstructB12, kAtPoint, kNoVariant,
             {{2, 52, 4, kHalf}, {3, 72, 2}}, {}),
    // SpawnEffectB25At
    SpawnRow(SpawnEffectB25AtAddress, 1132, B<25>(), kAt, kNoVariant,
             {{4, 36, 4}, {5, 40, 4}, {6, 44, 4}, {7, 52, 4}, {8, 72, 2}, {9, 85, 1}, {10, 80, 2}},
             {}),
    // SpawnEffectB26At
    SpawnRow(0x8244F1C0, 1140, B<26>(), kAt, Arg(6), {{4, 52, 4}, {5, 72, 2}, {7, 78, 2}}, {}),
    // SpawnEffectB27WithVelocity
    SpawnRow(0x8244F350, 1156, B<27>(), kAt, kNoVariant, {{4, 24, 4}, {5, 28, 4}, {6, 32, 4}}, {}),
};
// clang-format on
static_assert(std::size(kSpawners) == 35);
constexpr bool StoresFit() {
  for (const Spawner& r : kSpawners) {
    for (size_t i = 0; i < r.stores; ++i) {
      if (r.store[i].position > kMaxPositions || r.store[i].offset + r.store[i].width > r.size) {
        return false;
      }
    }
  }
  return true;
}
static_assert(StoresFit());
// The row of the spawner whose effect `construct` builds (std::size(kSpawners) when none does).
constexpr size_t SpawnerRowOf(ConstructFn construct) {
  for (size_t i = 0; i < std::size(kSpawners); ++i) {
    if (kSpawners[i].construct == construct) return i;
  }
  return std::size(kSpawners);
}

}  // namespace family_b

// The shape, over the arguments in position order (1 .. 13).
GuestAddr SpawnFamilyBEffect(Guest g, const family_b::Spawner& row,
                             const std::array<uint32_t, family_b::kMaxPositions>& args);

template <const auto& Rows, size_t I>
struct FamilyBSpawnerRow {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static GuestAddr Run(Guest g, uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t a5,
                       uint32_t a6, uint32_t a7, uint32_t a8, uint32_t a9, uint32_t a10,
                       uint32_t a11, uint32_t a12, uint32_t a13) {
    return SpawnFamilyBEffect(g, Rows[I], {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13});
  }
};

// Three EffectB01 at x, y, z: left and right by the scale / 32 in whole units drifting apart at
// half a unit a frame, then one in place, which it answers; 0 at the first failed allocation
// (the pieces made stay). Registered at SpawnEffectB01TrioAddress.
GuestAddr SpawnThreeEffectB01(Guest g, int32_t x, int32_t y, int32_t z, int32_t scale,
                              int32_t bias);
// Twelve EffectB01 scattered over the owner, rising at graded speeds, then sound effect 51;
// answers the last piece (0 when it had no memory), nothing for owner 0. Registered at
// ScatterEffectB01OverOwnerAddress.
GuestAddr ScatterTwelveEffectB01(Guest g, GuestAddr owner, int32_t x_range, int32_t y_range,
                                 int32_t range, int32_t dx, int32_t dy);

}  // namespace qf
