// The game's LZ stream, decoded on host memory. The stream is a run of blocks, each a run of codes
// ended by a zero control byte; a block decodes into a 2,048-byte window that is then written out
// in whole 32-bit words (its size rounded up to 4). Back references reach only into the current
// block's window, so the output is written once, front to back, and never read.
//
// The decoder trusts nothing: every read stays inside the stream, every copy inside the window and
// every write inside the output's capacity. A stream that would leave any of them is refused with
// the reason; the blocks before the faulty one have been written by then.
//
// No guest types here: the fuzz target builds this header alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qf::lz {

inline constexpr uint32_t kWindowSize = 2048;

enum class Status : uint8_t {
  kOk,
  kTruncated,      // the stream ends inside a code or a block (no closing zero byte)
  kBlockTooLong,   // a block decodes to more than the window holds
  kReachTooFar,    // a copy reaches back before the start of its block
  kOutputTooLong,  // the output would pass the capacity
};

struct Result {
  Status status = Status::kOk;
  uint64_t written = 0;  // bytes of output, filler included
};

inline const char* StatusText(Status s) {
  switch (s) {
    case Status::kOk:
      return "ok";
    case Status::kTruncated:
      return "the stream ends inside a block";
    case Status::kBlockTooLong:
      return "a block is longer than 2048 bytes";
    case Status::kReachTooFar:
      return "a copy reaches before the start of its block";
    case Status::kOutputTooLong:
      return "the output is longer than its destination";
  }
  return "?";
}

// The output a stream of `unpacked` bytes needs: whole 32-bit words. More than 32 bits for a size
// near 4 GiB, which no allocation serves.
constexpr uint64_t OutputSize(uint32_t unpacked) {
  return (uint64_t(unpacked) + 3) & ~uint64_t(3);
}

// Decodes `length` bytes of stream at `src`. Each finished block goes to
// `write(offset, window, count)` with `count` a multiple of 4 that fits below `capacity`; the
// filler bytes after a block's data are zero.
template <class Write>
Result Decode(const uint8_t* src, size_t length, uint64_t capacity, Write&& write) {
  // Slack after the window lets literal runs and copies move whole 8 or 32 bytes at a time; what
  // they write past a code's last byte is overwritten by the next code or zeroed as filler.
  alignas(16) uint8_t window[kWindowSize + 32];
  Result r;
  size_t pos = 0;
  while (pos < length) {
    uint32_t fill = 0;
    for (;;) {
      if (pos >= length) return {Status::kTruncated, r.written};
      uint32_t c = src[pos++];
      uint32_t distance, count;
      if (c & 0x80) {
        distance = ((c >> 2) & 0x1F) + 1;
        count = (c & 0x03) + 1;
      } else if (c & 0x60) {
        if (pos >= length) return {Status::kTruncated, r.written};
        uint32_t t = src[pos++];
        if (c & 0x40) {
          distance = (((c & 0x3F) << 4) | (t >> 4)) + 1;
          count = (t & 0x0F) + 2;
        } else {
          distance = ((c >> 1) & 0x0F) + 1;
          count = (((c & 0x01) << 8) | t) + 2;
        }
      } else if (c != 0) {
        if (length - pos < c) return {Status::kTruncated, r.written};
        if (fill + c > kWindowSize) return {Status::kBlockTooLong, r.written};
        if (length - pos >= 32) {
          std::memcpy(window + fill, src + pos, 32);
        } else {
          std::memcpy(window + fill, src + pos, c);
        }
        pos += c;
        fill += c;
        continue;
      } else {
        break;
      }
      if (distance > fill) return {Status::kReachTooFar, r.written};
      if (fill + count > kWindowSize) return {Status::kBlockTooLong, r.written};
      uint8_t* to = window + fill;
      const uint8_t* from = to - distance;
      if (distance >= 8) {
        // Each 8-byte piece reads only bytes written before it, as a byte-by-byte copy would.
        for (uint32_t i = 0; i < count; i += 8) std::memcpy(to + i, from + i, 8);
      } else if (distance == 1) {
        std::memset(to, *from, count);
      } else {
        // Close overlap: each byte may be one just written, so the pattern repeats.
        for (uint32_t i = 0; i < count; ++i) to[i] = from[i];
      }
      fill += count;
    }
    uint32_t rounded = (fill + 3) & ~3u;
    if (rounded > capacity - r.written) return {Status::kOutputTooLong, r.written};
    std::memset(window + fill, 0, rounded - fill);
    if (rounded) write(r.written, window, rounded);
    r.written += rounded;
  }
  return r;
}

// Decodes into host memory of `capacity` bytes.
inline Result DecodeTo(const uint8_t* src, size_t length, uint8_t* dst, uint64_t capacity) {
  return Decode(src, length, capacity, [dst](uint64_t offset, const uint8_t* window, uint32_t n) {
    std::memcpy(dst + offset, window, n);
  });
}

}  // namespace qf::lz
