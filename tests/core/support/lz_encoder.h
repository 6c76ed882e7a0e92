// A small encoder of the game's LZ stream for tests and benchmarks: blocks of 2,048 input bytes,
// greedy matches found through a hash of three bytes and a look at the last few distances, every
// code kind used. Not the game's packer; only its output format matters.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace qf::test {

// Each block is encoded on its own, with a fresh hash table and positions counted from its start,
// so no match reaches back into an earlier block. Empty input gives an empty stream.
class LzEncoder {
 public:
  static constexpr uint32_t kBlock = 2048;

  static std::vector<uint8_t> Encode(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out;
    for (size_t start = 0; start < data.size(); start += kBlock) {
      EncodeBlock(data.data() + start, std::min<size_t>(kBlock, data.size() - start), out);
    }
    return out;
  }

  // The packed blob: unpacked size, packed size (big-endian), stream.
  static std::vector<uint8_t> Blob(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> stream = Encode(data);
    std::vector<uint8_t> blob;
    PutWord(blob, uint32_t(data.size()));
    PutWord(blob, uint32_t(stream.size()));
    blob.insert(blob.end(), stream.begin(), stream.end());
    return blob;
  }

 private:
  static void PutWord(std::vector<uint8_t>& v, uint32_t w) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(uint8_t(w >> s));
  }

  static void EncodeBlock(const uint8_t* p, size_t n, std::vector<uint8_t>& out) {
    std::array<int32_t, 4096> head;
    head.fill(-1);
    // Reads three bytes, so callers must make sure that i + 2 < n.
    auto hash = [&](size_t i) { return ((p[i] << 4) ^ (p[i + 1] << 2) ^ p[i + 2]) & 4095; };
    auto match = [&](size_t from, size_t at) {
      size_t len = 0;
      while (at + len < n && p[from + len] == p[at + len] && len < 513) ++len;
      return len;
    };
    size_t literal_start = 0, i = 0;
    auto flush = [&](size_t end) {
      while (literal_start < end) {
        // A run code is its own length, at most 31 to stay below 0x20: 70 literals become runs of
        // 31, 31 and 8.
        size_t run = std::min<size_t>(31, end - literal_start);
        out.push_back(uint8_t(run));
        out.insert(out.end(), p + literal_start, p + literal_start + run);
        literal_start += run;
      }
    };
    while (i < n) {
      size_t best_len = 0, best_dist = 0;
      for (size_t d = 1; d <= 4 && d <= i; ++d) {
        size_t len = match(i - d, i);
        // The strict comparison keeps the nearest distance when lengths tie.
        if (len > best_len) best_len = len, best_dist = d;
      }
      if (i + 2 < n) {
        int32_t cand = head[hash(i)];
        if (cand >= 0 && i - size_t(cand) <= 1024) {
          size_t len = match(size_t(cand), i);
          if (len > best_len) best_len = len, best_dist = i - size_t(cand);
        }
        // Stored after the lookup, or the position would find itself at distance 0.
        head[hash(i)] = int32_t(i);
      }
      size_t take = 0;
      if (best_dist <= 16 && best_len >= 5) {
        take = std::min<size_t>(best_len, 513);
        flush(i);
        // Length less 2 takes nine bits, hence the 513 limit. Distance 3, length 300 gives 298 =
        // 0x12A, so the bytes are 0x25 0x2A.
        uint32_t l = uint32_t(take - 2);
        out.push_back(uint8_t(0x20 | ((best_dist - 1) << 1) | (l >> 8)));
        out.push_back(uint8_t(l & 0xFF));
      } else if (best_dist <= 32 && best_len >= 1 && best_len <= 4) {
        take = best_len;
        flush(i);
        // One byte: distance 20, length 3 gives 0x80 | 0x4C | 2 = 0xCE.
        out.push_back(uint8_t(0x80 | ((best_dist - 1) << 2) | (take - 1)));
      } else if (best_len >= 3) {
        take = std::min<size_t>(best_len, 17);
        flush(i);
        // Ten bits of distance, matching the 1024 limit on the hash candidate. Distance 300,
        // length 10 gives 0x52 0xB8.
        uint32_t d = uint32_t(best_dist - 1);
        out.push_back(uint8_t(0x40 | (d >> 4)));
        out.push_back(uint8_t(((d & 0x0F) << 4) | (take - 2)));
      }
      if (take) {
        i += take;
        literal_start = i;
      } else {
        ++i;
      }
    }
    flush(n);
    // A zero code ends the block; `flush` never emits one, as its runs hold at least one byte.
    out.push_back(0);
  }
};

}  // namespace qf::test
