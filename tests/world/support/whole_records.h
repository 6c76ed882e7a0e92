// Records a routine hands on to another, read whole: the record a spawner builds on its stack as
// its constructor leaves it, and a byte-for-byte comparison that names every field offset where
// what was handed on differs from what the game gives, so that a slip in any field fails.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "world/fighters/transform_record.h"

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

// The record handed on against `want`, the bytes of no field (+85..+87, +119, +125..+127) aside.
inline void ExpectWholeTransformRecord(const TransformRecord& got, const TransformRecord& want) {
  ExpectSameBytes(&got, &want, sizeof(TransformRecord), {85, 86, 87, 119, 125, 126, 127});
}

}  // namespace qf::test
