// Fuzz target of the LZ decoder: the first two bytes of an input give the output's capacity, the
// rest is the stream. Every answer is compared with a plain byte-by-byte decoder written from the
// format alone: the decoder on host buffers of exactly the stream and the capacity (so that
// AddressSanitizer sees any access past them), the game's UnpackToGpuMemory on a packed blob in
// guest memory, and LzUnpackInto on a stream and an output that both run over the guest address
// where the host mapping shifts.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "core/files/lz_stream.h"
#include "core/files/lz_unpack.h"
#include "core/files/memory_kinds.h"
#include "fuzz/support/fixture_target.h"
#include "tests/core/support/core_fixture.h"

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

// The same stream on guest memory, through the game's routines.
class OnGuestMemory : public qf::fuzz::FixtureTarget<qf::test::CoreTest> {
 public:
  void Run(const std::vector<uint8_t>& stream, size_t capacity) {
    // The blob's unpacked size is what the game's output holds, rounded up to whole words.
    const uint32_t unpacked = uint32_t(capacity) & ~3u;
    const Reference want = Decode(stream.data(), stream.size(), unpacked);
    std::vector<uint8_t> blob(8);
    for (int k = 0; k < 4; ++k) {
      blob[k] = uint8_t(unpacked >> (24 - 8 * k));
      blob[4 + k] = uint8_t(stream.size() >> (24 - 8 * k));
    }
    blob.insert(blob.end(), stream.begin(), stream.end());
    const rex::GuestAddr at = Alloc(uint32_t(blob.size()));
    Put(at, blob);
    const rex::GuestAddr out = qf::UnpackToGpuMemory(g(), at);
    if ((out != 0) != (want.status == Status::kOk) || (out && !Holds(out, want.out))) std::abort();
    if (out) qf::FreeMemoryOfKind(g(), out, qf::kMemoryKindGpu);
    if (!Holds(at, blob)) std::abort();  // the blob is neither changed nor freed

    // Stream and output both over the shift, each byte where the guest sees it.
    const rex::GuestAddr shifted_stream = rex::kGuestShiftedBase - uint32_t(stream.size() / 2);
    const rex::GuestAddr shifted_out = rex::kGuestShiftedBase + 0x100000 - unpacked / 2;
    Put(shifted_stream, stream);
    bool ok = qf::LzUnpackInto(g(), shifted_stream, uint32_t(stream.size()), shifted_out, unpacked);
    if (ok != (want.status == Status::kOk) || !Holds(shifted_out, want.out)) std::abort();
  }

 private:
  void Put(rex::GuestAddr a, const std::vector<uint8_t>& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) g().set_u8(a + uint32_t(i), bytes[i]);
  }
  bool Holds(rex::GuestAddr a, const std::vector<uint8_t>& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i)
      if (g().u8(a + uint32_t(i)) != bytes[i]) return false;
    return true;
  }
};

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
  OnGuestMemory().Run(copy, capacity);
  return 0;
}
