// Records a routine hands on to another, read whole: the record a spawner builds on its stack as
// its constructor leaves it, and a byte-for-byte comparison that names every field offset where
// what was handed on differs from what the game gives, so that a slip in any field fails.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <tuple>

#include "core/handles/handle.h"
#include "rex/ppc/guest.h"
#include "world/effects/effect_object.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/fighters/transform_record.h"
#include "world/objects/game_object.h"

namespace qf::test {

// Compares `size` bytes of `got` and `want` but those at `gaps` (bytes that belong to no field),
// and lists each differing byte offset with both values.
inline void ExpectSameBytes(const void* got, const void* want, size_t size,
                            std::initializer_list<uint32_t> gaps = {}) {
  const auto* a = static_cast<const uint8_t*>(got);
  const auto* b = static_cast<const uint8_t*>(want);
  std::string differ;
  for (uint32_t off = 0; off < size; ++off) {
    bool gap = false;
    for (uint32_t g : gaps) gap = gap || g == off;
    if (gap || a[off] == b[off]) continue;
    differ += " +" + std::to_string(off) + " (" + std::to_string(a[off]) + " for " +
              std::to_string(b[off]) + ")";
  }
  EXPECT_TRUE(differ.empty()) << "bytes differ at" << differ;
}

// A transform record as InitTransformRecordMember leaves it: every field 0 except +68 (`low`,
// the image's float at 0x82000B48), +84 and +124 (1), the colour and +144 (`high`, the image's
// float at 0x82000B44). A test writes the spawner's stores over it.
inline TransformRecord ConstructedTransformRecord(float high, float low) {
  TransformRecord r;
  std::memset(&r, 0, sizeof r);
  r.float68 = low;
  r.flag84 = 1;
  r.defaultSound = 1;
  r.colour = {high, high, high, high};
  r.float144 = high;
  return r;
}

// A fighter's record before its refill, every byte planted (byte n is 0x30 + n), so that what a
// reset keeps and what a fill leaves out shows.
inline TransformRecord PlantedTransformRecord() {
  TransformRecord r;
  auto* bytes = reinterpret_cast<uint8_t*>(&r);
  for (uint32_t n = 0; n < sizeof r; ++n) bytes[n] = uint8_t(0x30 + n);
  return r;
}

// `r` as ResetTransformRecord leaves it: +84 and +124 1, +120 0, +144 `high`; the rest kept.
inline TransformRecord ResetOf(TransformRecord r, float high) {
  r.flag84 = 1;
  r.spawnSound = 0;
  r.defaultSound = 1;
  r.float144 = high;
  return r;
}

// The record handed on against `want`, the bytes of no field (+85..+87, +119, +125..+127) aside.
inline void ExpectWholeTransformRecord(const TransformRecord& got, const TransformRecord& want) {
  ExpectSameBytes(&got, &want, sizeof(TransformRecord), {85, 86, 87, 119, 125, 126, 127});
}

// The EffectC19 a growing effect's record gives, every field it takes from the record read: held
// by `owner`, at the owner's place with no offset, the record's `extent` as its scale, the fade of
// the image's float at 0x82000B44 (`high`), the owner's facing and a parameter of 0.
inline void ExpectGrowingEffect(rex::Guest g, rex::GuestAddr effect, rex::GuestAddr owner,
                                int32_t extent, float high) {
  const BodyRecord& e = g.ref<GameObject>(effect).body;
  const BodyRecord& o = g.ref<GameObject>(owner).body;
  EXPECT_EQ(
      (std::tuple{HandleGet(g, rex::AddrOf(effect, &EffectC19::owner)), e.position[0].get(),
                  e.position[1].get(), e.position[2].get(), e.acceleration[0].get(),
                  e.acceleration[1].get(), e.acceleration[2].get()}),
      (std::tuple{owner, o.position[0].get(), o.position[1].get(), o.position[2].get(), 0, 0, 0}));
  EXPECT_EQ((std::tuple{e.scale.get(), g.f32(effect + EffectC19::kFade), e.facing,
                        g.ref<EffectObject>(effect).parameter.get()}),
            (std::tuple{extent, high, o.facing, 0u}));
}

}  // namespace qf::test
