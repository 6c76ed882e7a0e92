// Fuzz target of what other consoles send: game messages delivered by the session library to the
// game's session listener, which hands each to the handler registered for its id (the input
// exchange's three and the nine session-event handlers), with members joining and leaving and
// status callbacks between them, on a session of two to seven members whose records are attached.
// Every payload also goes through the exchange's message checkers and a plain decoding that must
// agree with them: a payload a checker accepts decodes in full, as the handlers decode it without
// checking again, and every packed stream it carries packs back to a stream that decodes to the
// same words.
//
// Input: a byte of members (2 + n % 6) and one of which is this console's, then operations: a
// byte picks one (message, member joined, member left, status); a message is a sender byte, a
// recipient mask, an id byte (id % 14; 13 has no handler) and a payload run (at most 600 bytes).
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/flow/session_events.h"
#include "core/lockstep/input_exchange_format.h"
#include "fuzz/support/fixture_target.h"
#include "fuzz/support/fuzz_input.h"
#include "game_functions.h"
#include "tests/core/support/session_layer_fixture.h"

namespace {

using namespace qf::lockstep;
using qf::kGameFunctions;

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

// The exchange's checkers and decoding on one payload, for a session of `members`.
void CheckedDecoding(const std::vector<uint8_t>& payload, uint32_t members) {
  const uint8_t* p = payload.empty() ? nullptr : payload.data();
  const uint32_t n = uint32_t(payload.size());
  if (n) SyncMessage(p, n);
  if (n) InputPacket(p, n, members);
  if (CheckMemberLeftNotice(n)) (void)LoadBe32(p);
}

class PeerFuzz : public qf::fuzz::FixtureTarget<qf::test::SessionLayerTest> {
 public:
  void Run(qf::fuzz::FuzzInput& in) {
    for (const auto& r : kGameFunctions) runtime().RegisterFunction(uint32_t(r.guest), r.host);
    MarkStarted();
    const uint32_t members = 2 + in.U8() % 6, own = in.U8() % members;
    for (uint32_t i = 0; i < members; ++i) {
      AddMember(i == own ? LocalXuid() : 0xC0 + i, i == own);
      AttachRecord(i, i);
    }
    qf::RegisterSessionEventHandlers(g());
    for (int op = 0; op < 64 && !in.empty(); ++op) {
      switch (in.U8() % 4) {
        case 0: {
          const uint32_t sender = in.U8() % members, mask = in.U8();
          std::vector<uint32_t> recipients;
          for (uint32_t i = 0; i < members; ++i)
            if (mask >> i & 1) recipients.push_back(i);
          std::vector<uint8_t> bytes = {0, 0, 0, uint8_t(in.U8() % 14)};
          const std::vector<uint8_t> payload = qf::fuzz::ToVector(in.Run(600));
          bytes.insert(bytes.end(), payload.begin(), payload.end());
          library().Message(g(), sender, recipients, bytes);
          CheckedDecoding(payload, members);
          break;
        }
        case 1:
          library().MemberJoined(g(), in.U8() % members);
          break;
        case 2:
          library().MemberLeft(g(), in.U8() % members);
          break;
        default:
          library().Status(g(), in.U8() % 8);
          break;
      }
    }
  }
};

}  // namespace

QF_FUZZ_FIXTURE_TARGET(PeerFuzz)
