// The sound data file as the sound thread reads it: a 32-byte head, one 32-byte descriptor per
// record ({offset, size} big-endian, the rest unread), then each record's 16 bytes, the first of
// which names the record (0xA0 + its number).
#pragma once

#include <cstdint>
#include <vector>

namespace qf::test {

inline std::vector<uint8_t> SoundDataFile(uint32_t records) {
  const uint32_t table = 32 + 32 * records;
  std::vector<uint8_t> bytes(table + 16 * records, 0);
  for (uint32_t k = 0; k < records; ++k) {
    const uint32_t offset = table + 16 * k;
    for (int b = 0; b < 4; ++b) bytes[32 + 32 * k + b] = uint8_t(offset >> (24 - 8 * b));
    bytes[32 + 32 * k + 7] = 16;
    bytes[offset] = uint8_t(0xA0 + k);
  }
  return bytes;
}

}  // namespace qf::test
