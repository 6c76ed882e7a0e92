// libFuzzer target of the exchange messages' decoding, the part of the three handlers that reads
// what another console sent. Byte 0 picks the message kind (typed message, input packet, member
// notice), byte 1 the member count; the rest is the payload, held in a buffer of exactly its size
// so that AddressSanitizer sees any read past it. A payload the checker accepts must then decode
// in full, as the handlers decode it without checking again, and every packed stream it carries
// must pack back to a stream that decodes to the same words.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/lockstep/input_exchange_format.h"

namespace {

using namespace qf::lockstep;

// Decodes `n` frames at the reader a block at a time, as the handlers do, checks that frame by
// frame gives the same, and that they survive packing again.
void Reframe(StreamReader& reader, uint32_t n) {
  StreamReader by_frame = reader;
  std::vector<uint32_t> words(n), slow(n);
  if (!reader.Frames(n, words.data())) std::abort();  // the checker let a short stream through
  for (uint32_t k = 0; k < n; ++k) {
    if (!by_frame.Next(k, slow[k])) std::abort();
  }
  if (words != slow || by_frame.pos() != reader.pos()) std::abort();
  std::vector<uint8_t> packed(PackedStreamBound(n));
  uint32_t size = PackStream(packed.data(), n, [&](uint32_t k) { return words[k]; });
  if (size > packed.size()) std::abort();
  StreamReader again(packed.data(), size, 0);
  for (uint32_t k = 0; k < n; ++k) {
    uint32_t w;
    if (!again.Next(k, w) || w != words[k]) std::abort();
  }
  if (again.pos() != size) std::abort();
}

void SyncMessage(const uint8_t* p, uint32_t size) {
  if (!CheckSyncMessage(p, size) || LoadBe16(p) != kInputFrames) return;
  uint32_t pos = kMessageHeaderSize;
  for (uint32_t e = 0, count = LoadBe16(p + 2); e < count; ++e) {
    int32_t n = int32_t(LoadBe32(p + pos + 12));
    uint32_t frames = FrameCountOf(n);
    pos += kFramesEntryHeaderSize;
    if (n >= 0) {
      for (uint32_t k = 0; k < frames; ++k) (void)LoadBe32(p + pos + 4 * k);
      pos += 4 * frames;
    } else {
      StreamReader reader(p, size, pos);
      Reframe(reader, frames);
      pos = reader.pos();
    }
  }
}

void InputPacket(const uint8_t* p, uint32_t size, uint32_t members) {
  if (!CheckInputPacket(p, size, members)) return;
  uint32_t n = LoadBe16(p + 4), mask = LoadBe16(p + 6);
  StreamReader reader(p, size, kMessageHeaderSize);
  for (uint32_t j = 0; j < members && j < 16; ++j) {
    if (mask >> j & 1) Reframe(reader, n);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  uint32_t kind = data[0] % 3, members = data[1] % 13;
  std::vector<uint8_t> payload(data + 2, data + size);
  const uint8_t* p = payload.empty() ? nullptr : payload.data();
  uint32_t n = uint32_t(payload.size());
  if (kind == 0 && n) SyncMessage(p, n);
  if (kind == 1 && n) InputPacket(p, n, members);
  if (kind == 2 && CheckMemberLeftNotice(n)) (void)LoadBe32(p);
  return 0;
}
