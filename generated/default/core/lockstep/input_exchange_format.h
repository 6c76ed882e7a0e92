// The byte formats of the synchronised-input exchange between consoles: the packed stream of input
// words, the typed messages (input frames, profile, greeting), the input packet and the member-left
// notice. All big-endian.
//
// Packed stream: frames are taken in order k = 0, 1, ...; at every k that is a multiple of 32 a
// change mask is read; when bit (k mod 32) of the current mask is set, a word is read and becomes
// the current word; frame k's input is the current word. The writer sets the bit of the first frame
// of every block of 32, so a stream it wrote never depends on what came before it.
//
// Messages come from other consoles: the checkers below trust none of their counts and never read
// past the payload they are given. A message that fails its checker is dropped whole.
//
// Host-only (no guest runtime): the fuzz target builds this header alone.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace qf::lockstep {

inline constexpr uint32_t kRingFrames = 720;  // rows of the input ring; no message carries more
inline constexpr uint32_t kMessageHeaderSize = 8;
inline constexpr uint32_t kProfileEntrySize = 72;
inline constexpr uint32_t kGreetingEntrySize = 8;
inline constexpr uint32_t kFramesEntryHeaderSize = 16;
inline constexpr uint32_t kNoticeSize = 8;

enum MessageType : uint16_t { kInputFrames = 0, kProfile = 1, kGreeting = 2 };

// One unaligned load or store and a byte swap (the host is little-endian).
inline uint32_t LoadBe32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return __builtin_bswap32(v);
}
inline uint16_t LoadBe16(const uint8_t* p) {
  return uint16_t(p[0] << 8 | p[1]);
}
inline uint64_t LoadBe64(const uint8_t* p) {
  return uint64_t(LoadBe32(p)) << 32 | LoadBe32(p + 4);
}
inline void StoreBe32(uint8_t* p, uint32_t v) {
  v = __builtin_bswap32(v);
  std::memcpy(p, &v, 4);
}

// The largest packed form of n frames: every word different.
inline constexpr uint32_t PackedStreamBound(uint32_t n) {
  return 4 * (n + (n + 31) / 32);
}

// Packs the words of n frames, `word_at(k)` giving frame k's word, at `out` (room for
// PackedStreamBound(n) bytes); answers the bytes written.
template <class WordAt>
uint32_t PackStream(uint8_t* out, uint32_t n, WordAt&& word_at) {
  uint8_t* p = out;
  for (uint32_t first = 0; first < n; first += 32) {
    uint8_t* mask = p;
    uint32_t last = word_at(first);
    StoreBe32(p + 4, last);
    p += 8;
    uint32_t bits = 1, count = n - first < 32 ? n - first : 32;
    for (uint32_t k = 1; k < count; ++k) {
      // Every word is stored where the next one goes and kept only when it changed: the store
      // stays within the bound, as frame k still has its place there.
      uint32_t w = word_at(first + k);
      StoreBe32(p, w);
      uint32_t changed = w != last ? 1 : 0;
      bits |= changed << k;
      p += 4 * changed;
      last = w;
    }
    StoreBe32(mask, bits);
  }
  return uint32_t(p - out);
}

// Reads packed streams one after another from one message; the change mask and the current word
// carry over from one stream to the next, as the receivers read them.
class StreamReader {
 public:
  StreamReader(const uint8_t* data, uint32_t size, uint32_t pos)
      : data_(data), size_(size), pos_(pos) {}
  // Frame k of the current stream into `word`; false when the stream would pass the end.
  bool Next(uint32_t k, uint32_t& word) {
    if (k % 32 == 0) {
      if (!Read(mask_)) return false;
    }
    if (mask_ >> (k % 32) & 1) {
      if (!Read(word_)) return false;
    }
    word = word_;
    return true;
  }
  // The n frames of the next stream into `out` (room for n words; null: consumed only); false
  // when they pass the end. Reads as Next does, a block of 32 frames at a time.
  bool Frames(uint32_t n, uint32_t* out) {
    const uint8_t* data = data_;
    uint32_t pos = pos_, mask = mask_, word = word_;
    for (uint32_t first = 0; first < n; first += 32) {
      if (size_ < 4 || pos > size_ - 4) return false;
      mask = LoadBe32(data + pos);
      pos += 4;
      uint32_t count = n - first < 32 ? n - first : 32;
      uint32_t used = count == 32 ? mask : mask & ((1u << count) - 1);
      if (uint32_t(std::popcount(used)) * 4 > size_ - pos) return false;
      if (!out) {
        pos += uint32_t(std::popcount(used)) * 4;
        if (used) word = LoadBe32(data + pos - 4);
        continue;
      }
      if (used == 0xFFFFFFFF) {  // a word for every frame: a straight copy
        for (uint32_t k = 0; k < 32; ++k) out[first + k] = LoadBe32(data + pos + 4 * k);
        pos += 128;
        word = out[first + 31];
        continue;
      }
      if (used == 1) {  // one word held throughout
        word = LoadBe32(data + pos);
        pos += 4;
        for (uint32_t k = 0; k < count; ++k) out[first + k] = word;
        continue;
      }
      for (uint32_t k = 0; k < count; ++k) {
        if (used >> k & 1) {
          word = LoadBe32(data + pos);
          pos += 4;
        }
        out[first + k] = word;
      }
    }
    pos_ = pos, mask_ = mask, word_ = word;
    return true;
  }
  // Consumes n frames without storing them; false when they pass the end.
  bool Skip(uint32_t n) { return Frames(n, nullptr); }
  uint32_t pos() const { return pos_; }

 private:
  bool Read(uint32_t& v) {
    if (size_ < 4 || pos_ > size_ - 4) return false;
    v = LoadBe32(data_ + pos_);
    pos_ += 4;
    return true;
  }
  const uint8_t* data_;
  uint32_t size_, pos_;
  uint32_t mask_ = 0, word_ = 0;
};

// The frame count of a frames entry: n >= 0 plain, n < 0 packed with -n frames (taken on 32 bits,
// so n = INT_MIN counts 2^31 frames and is refused by the checkers).
inline uint32_t FrameCountOf(int32_t n) {
  return n < 0 ? 0u - uint32_t(n) : uint32_t(n);
}

// A typed message whose header, entry count and entries lie within `size` bytes, carrying at most
// kRingFrames frames per entry. Types other than 0, 1 and 2 pass (the receiver ignores them).
inline bool CheckSyncMessage(const uint8_t* p, uint32_t size) {
  if (size < kMessageHeaderSize) return false;
  uint16_t type = LoadBe16(p), count = LoadBe16(p + 2);
  uint32_t room = size - kMessageHeaderSize;
  switch (type) {
    case kProfile:
      return uint32_t(count) * kProfileEntrySize <= room;
    case kGreeting:
      return uint32_t(count) * kGreetingEntrySize <= room;
    case kInputFrames: {
      StreamReader reader(p, size, kMessageHeaderSize);
      uint32_t pos = kMessageHeaderSize;
      for (uint32_t e = 0; e < count; ++e) {
        if (size - pos < kFramesEntryHeaderSize) return false;
        int32_t n = int32_t(LoadBe32(p + pos + 12));
        uint32_t frames = FrameCountOf(n);
        if (frames > kRingFrames) return false;
        pos += kFramesEntryHeaderSize;
        if (n >= 0) {
          if (4 * frames > size - pos) return false;
          pos += 4 * frames;
        } else {
          reader = StreamReader(p, size, pos);
          if (!reader.Skip(frames)) return false;
          pos = reader.pos();
        }
      }
      return true;
    }
    default:
      return true;
  }
}

// An input packet whose streams (one for each member below `members` in its mask) lie within
// `size` bytes and carry at most kRingFrames frames each.
inline bool CheckInputPacket(const uint8_t* p, uint32_t size, uint32_t members) {
  if (size < kMessageHeaderSize) return false;
  uint32_t n = LoadBe16(p + 4), mask = LoadBe16(p + 6);
  if (n > kRingFrames) return false;
  StreamReader reader(p, size, kMessageHeaderSize);
  for (uint32_t j = 0; j < members && j < 16; ++j) {
    if ((mask >> j & 1) && !reader.Skip(n)) return false;
  }
  return true;
}

// A member-left notice: the member index is its first word.
inline bool CheckMemberLeftNotice(uint32_t size) {
  return size >= 4;
}

}  // namespace qf::lockstep
