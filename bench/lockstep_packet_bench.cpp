// A full input packet (12 members of 72 frames) packed and decoded with the exchange's stream
// codec, with every word different and with every word equal, against copying the same 3,456
// bytes of words: what the change masks cost over moving the words.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>

#include "bench/ratios.h"
#include "core/lockstep/input_exchange_format.h"

namespace {

using namespace qf::lockstep;

constexpr uint32_t kMembers = 12, kFrames = 72;
constexpr uint32_t kWordBytes = kMembers * kFrames * 4;
static_assert(kWordBytes == 3456);

struct Packet {
  std::array<uint32_t, kMembers * kFrames> words{}, decoded{};
  std::array<uint8_t, 8 + kMembers * PackedStreamBound(kFrames)> bytes{};

  explicit Packet(bool different) {
    for (uint32_t i = 0; i < words.size(); ++i) words[i] = different ? 0x1000 + i * 7 : 0x40;
  }
  // Packs every member's frames and decodes them again; answers the packet's length.
  uint32_t RoundTrip() {
    uint32_t length = 8;
    for (uint32_t j = 0; j < kMembers; ++j) {
      const uint32_t* w = &words[j * kFrames];
      length += PackStream(bytes.data() + length, kFrames, [w](uint32_t k) { return w[k]; });
    }
    StreamReader reader(bytes.data(), length, 8);
    for (uint32_t j = 0; j < kMembers; ++j) reader.Frames(kFrames, &decoded[j * kFrames]);
    return length;
  }
};

void BM_PacketRoundTrip(benchmark::State& state) {
  Packet p(state.range(0) != 0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(p.RoundTrip());
    benchmark::ClobberMemory();
  }
  if (p.decoded != p.words) state.SkipWithError("the packet did not decode to its words");
}
BENCHMARK(BM_PacketRoundTrip)->Arg(1)->Arg(0);

void BM_PacketWordCopy(benchmark::State& state) {
  Packet p(true);
  for (auto _ : state) {
    benchmark::DoNotOptimize(p.words.data());
    std::memcpy(p.bytes.data(), p.words.data(), kWordBytes);
    benchmark::DoNotOptimize(p.bytes.data());
    std::memcpy(p.decoded.data(), p.bytes.data(), kWordBytes);
    benchmark::DoNotOptimize(p.decoded.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PacketWordCopy);

QF_BENCH_RATIO("input packet pack+decode, words all different / word copy", "BM_PacketRoundTrip/1",
               "BM_PacketWordCopy");
QF_BENCH_RATIO("input packet pack+decode, words all equal / word copy", "BM_PacketRoundTrip/0",
               "BM_PacketWordCopy");

}  // namespace
