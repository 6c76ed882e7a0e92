// libFuzzer target of the LZ decoder: the first two bytes of an input give the output's capacity,
// the rest is the stream. The decoder's output and verdict are compared with a plain byte-by-byte
// decoder written from the format alone, and the output buffer is exactly the capacity, so that
// AddressSanitizer sees any write past it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "core/files/lz_stream.h"

namespace {

using qf::lz::Status;

struct Reference {
  Status status = Status::kOk;
  std::vector<uint8_t> out;
};

Reference Decode(const uint8_t* s, size_t n, size_t capacity) {
  Reference r;
  size_t pos = 0;
  while (pos < n) {
    std::vector<uint8_t> w;
    for (;;) {
      if (pos >= n) return r.status = Status::kTruncated, r;
      uint8_t c = s[pos++];
      size_t d = 0, len = 0;
      if (c == 0) break;
      if (c & 0x80) {
        d = ((c >> 2) & 0x1F) + 1, len = (c & 3) + 1;
      } else if (c & 0x60) {
        if (pos >= n) return r.status = Status::kTruncated, r;
        uint8_t t = s[pos++];
        if (c & 0x40) {
          d = (((c & 0x3F) << 4) | (t >> 4)) + 1, len = (t & 0x0F) + 2;
        } else {
          d = ((c >> 1) & 0x0F) + 1, len = (((c & 1) << 8) | t) + 2;
        }
      } else {
        if (n - pos < c) return r.status = Status::kTruncated, r;
        if (w.size() + c > qf::lz::kWindowSize) return r.status = Status::kBlockTooLong, r;
        w.insert(w.end(), s + pos, s + pos + c);
        pos += c;
        continue;
      }
      if (d > w.size()) return r.status = Status::kReachTooFar, r;
      if (w.size() + len > qf::lz::kWindowSize) return r.status = Status::kBlockTooLong, r;
      for (size_t i = 0; i < len; ++i) w.push_back(w[w.size() - d]);
    }
    w.resize((w.size() + 3) & ~size_t(3), 0);
    if (r.out.size() + w.size() > capacity) return r.status = Status::kOutputTooLong, r;
    r.out.insert(r.out.end(), w.begin(), w.end());
  }
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  size_t capacity = size_t(data[0]) << 8 | data[1];
  const uint8_t* stream = data + 2;
  size_t length = size - 2;
  std::vector<uint8_t> copy(stream, stream + length);  // exactly the stream: reads past it trap
  std::unique_ptr<uint8_t[]> out(new uint8_t[capacity ? capacity : 1]);
  qf::lz::Result got = qf::lz::DecodeTo(copy.data(), length, out.get(), capacity);
  Reference want = Decode(copy.data(), length, capacity);
  if (got.status != want.status || got.written != want.out.size() ||
      (!want.out.empty() && std::memcmp(out.get(), want.out.data(), want.out.size()) != 0)) {
    std::abort();
  }
  return 0;
}
