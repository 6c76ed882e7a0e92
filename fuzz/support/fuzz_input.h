// Reads a fuzz input as a sequence of fields: big-endian numbers and byte runs. A field past the
// end of the input reads as zeros (or an empty run), so every input is a whole case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qf::fuzz {

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool empty() const { return pos_ >= size_; }
  size_t left() const { return size_ - pos_; }

  uint8_t U8() { return pos_ < size_ ? data_[pos_++] : 0; }
  uint16_t U16() { return uint16_t(U8() << 8 | U8()); }
  uint32_t U32() { return uint32_t(U16()) << 16 | U16(); }
  bool Flag() { return U8() & 1; }
  // The next `n` bytes, or fewer at the end.
  std::span<const uint8_t> Bytes(size_t n) {
    n = n < left() ? n : left();
    std::span<const uint8_t> out(data_ + pos_, n);
    pos_ += n;
    return out;
  }
  // A run of at most `most` bytes whose length comes first (one byte, or two when `most` > 255).
  std::span<const uint8_t> Run(size_t most) {
    size_t n = most > 255 ? U16() : U8();
    return Bytes(n % (most + 1));
  }
  std::string Text(size_t most) {
    auto run = Run(most);
    return std::string(run.begin(), run.end());
  }
  std::span<const uint8_t> Rest() { return Bytes(left()); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

inline std::vector<uint8_t> ToVector(std::span<const uint8_t> s) {
  return std::vector<uint8_t>(s.begin(), s.end());
}

}  // namespace qf::fuzz
