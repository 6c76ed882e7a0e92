/*
 * Checks table initialisers by tracing each copied float back to the address it came from. The
 * constructor fills the source ranges with encoded floats; `ExpectFilled` then plants sentinels
 * and guards over the target, runs the initialiser and decodes what it left. Planting has to come
 * before the run, since the checks tell written words from untouched ones by the sentinel.
 */
#include "tests/core/support/initialiser_fixture.h"

#include <xmmintrin.h>

#include <cmath>

#include "platform/guest_addresses.h"
#include "rex/ppc/image.h"
#include "rex/ppc/sync.h"

namespace qf::test {
namespace {

// The ranges the initialisers read: the image's constants and its initialised data.
constexpr uint32_t kSourceRanges[][2] = {{0x82000000, 0x82016000}, {0x82912000, 0x82914000}};

// In the order of `CellSources`, so one index serves both the expected source and the name in the
// failure message.
const char* const kFields[] = {"uvTopLeft.x", "uvTopLeft.y", "uvBottomRight.x", "uvBottomRight.y",
                               "size.x",      "size.y",      "offset.x",        "offset.y"};

std::string Hex(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%08X", v);
  return b;
}

}  // namespace

std::vector<std::array<uint32_t, 2>> DefaultOffsets(size_t n) {
  return std::vector<std::array<uint32_t, 2>>(n, {addr::kCoordLow, addr::kCoordLow});
}

InitialiserTest::InitialiserTest() : saved_mxcsr_(_mm_getcsr()) {
  for (const auto& r : kSourceRanges) PlantSources(r[0], r[1]);
}

InitialiserTest::~InitialiserTest() {
  // The control register belongs to the host thread, so a mode left on by `EnterVectorMode` would
  // carry over into later tests.
  _mm_setcsr(saved_mxcsr_);
}

float InitialiserTest::Encode(uint32_t address) {
  // Address 0x82000010 becomes 1 + 16 / 4 = 5.0. Starting at 1 keeps 0.0 from naming an address.
  return 1.0f + float((address - rex::kImageBase) / 4);
}

uint32_t InitialiserTest::Decode(float value) {
  // The negated range test also rejects NaN. The upper bound is 2^24, below which a float holds
  // every whole number exactly. The sentinel reads as a negative float and the guard as a huge
  // one, so both decode to 0 and an unwritten word fails its comparison.
  if (!(value >= 1.0f && value < 16777216.0f) || value != std::floor(value)) return 0;
  return rex::kImageBase + 4 * (uint32_t(value) - 1);
}

void InitialiserTest::PlantSources(uint32_t first, uint32_t end) {
  for (uint32_t a = first; a < end; a += 4) image().F32(a, Encode(a));
}

void InitialiserTest::PlantTarget(uint32_t first, uint32_t end) {
  // The guards sit directly against the target, so a write up to 32 bytes outside either end
  // changes one.
  for (uint32_t a = first - kGuardBytes; a < first; a += 4) image().U32(a, kGuard);
  for (uint32_t a = first; a < end; a += 4) image().U32(a, kSentinel);
  for (uint32_t a = end; a < end + kGuardBytes; a += 4) image().U32(a, kGuard);
}

void InitialiserTest::ExpectGuards(uint32_t first, uint32_t end) {
  for (uint32_t a = first - kGuardBytes; a < first; a += 4) EXPECT_EQ(g().u32(a), kGuard) << Hex(a);
  for (uint32_t a = end; a < end + kGuardBytes; a += 4) EXPECT_EQ(g().u32(a), kGuard) << Hex(a);
}

void InitialiserTest::Run(uint32_t address) {
  rex::CallGuest(g(), address);
}

void InitialiserTest::ExpectCells(uint32_t table, const std::vector<CellSources>& cells,
                                  const std::string& what) {
  for (size_t k = 0; k < cells.size(); ++k) {
    for (int f = 0; f < 8; ++f) {
      // Cells are 32 bytes of eight floats: cell 2, field 3 lies at 64 + 12 = 76 bytes into the
      // table.
      uint32_t at = table + 32 * uint32_t(k) + 4 * f;
      uint32_t want = cells[k][f];
      if (!want) {
        // A computed component has no source address to compare, so the check is only that
        // something was written there.
        EXPECT_NE(g().u32(at), kSentinel) << what << " cell " << k << " " << kFields[f];
        continue;
      }
      uint32_t got = Decode(g().f32(at));
      EXPECT_EQ(got, want) << what << " cell " << k << " " << kFields[f] << " at " << Hex(at)
                           << ": copied from " << Hex(got) << ", expected from " << Hex(want);
    }
  }
}

void InitialiserTest::ExpectPairs(uint32_t first, const std::vector<std::array<uint32_t, 2>>& pairs,
                                  const std::string& what) {
  for (size_t k = 0; k < pairs.size(); ++k) {
    for (int c = 0; c < 2; ++c) {
      uint32_t at = first + 8 * uint32_t(k) + 4 * c;
      uint32_t got = Decode(g().f32(at));
      EXPECT_EQ(got, pairs[k][c]) << what << " Vec2 " << k << (c ? ".y" : ".x") << " at " << Hex(at)
                                  << ": copied from " << Hex(got) << ", expected from "
                                  << Hex(pairs[k][c]);
    }
  }
}

void InitialiserTest::ExpectFrames(uint32_t table, const FrameSources& frames,
                                   const std::string& what) {
  // One compare covers both 16-bit halves, the cell and the duration. `offsets` needs at least one
  // entry, because frame 0's is read unconditionally.
  EXPECT_EQ(g().u32(table), kSentinel) << what << ": frame 0's cell and duration were written";
  ExpectPairs(table + 4, {frames.offsets[0]}, what + " frame 0 offset");
  for (size_t k = 1; k < frames.offsets.size(); ++k) {
    uint32_t at = table + 12 * uint32_t(k);
    // `cells` and `durations` begin at frame 1, hence k - 1; each needs one entry fewer than
    // `offsets`.
    EXPECT_EQ(g().s16(at), frames.cells[k - 1]) << what << " frame " << k << " cell";
    EXPECT_EQ(g().s16(at + 2), frames.durations[k - 1]) << what << " frame " << k << " duration";
    ExpectPairs(at + 4, {frames.offsets[k]}, what + " frame " + std::to_string(k) + " offset");
  }
}

void InitialiserTest::ExpectFilled(const CellTableRows& t) {
  uint32_t end = t.table + 32 * uint32_t(t.cells.size());
  PlantTarget(t.table, end);
  Run(t.initialiser);
  ExpectCells(t.table, t.cells, t.name);
  ExpectGuards(t.table, end);
}

void InitialiserTest::ExpectFilled(const FrameTableRows& t) {
  // Frames are 12 bytes: a 16-bit cell, a 16-bit duration and two offset floats. Three frames make
  // a 36-byte target.
  uint32_t end = t.table + 12 * uint32_t(t.frames.offsets.size());
  PlantTarget(t.table, end);
  Run(t.initialiser);
  ExpectFrames(t.table, t.frames, t.name);
  ExpectGuards(t.table, end);  // a one-frame list writes its 8 offset bytes and nothing more
}

void InitialiserTest::EnterVectorMode() {
  rex::ppc::EnterVectorFp(g().ctx);
}

}  // namespace qf::test
