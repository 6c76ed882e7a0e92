// The fixture of the tests of the global initialisers: every source float of the image holds a
// value that names its own address, every target lies between guard words, and the checkers decode
// what an initialiser wrote back to the address it was copied from. Expected sources are written
// out by the tests apart from the code's descriptions.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tests/core/support/core_fixture.h"

namespace qf::test {

// The sources of one cell, field by field, x before y: uvTopLeft, uvBottomRight, size, offset.
// 0 stands for a computed component, which the checkers skip.
using CellSources = std::array<uint32_t, 8>;
// The expected contents of frames 1 .. N - 1 of a frame list, and the offset sources of every
// frame.
struct FrameSources {
  std::vector<int16_t> cells, durations;
  std::vector<std::array<uint32_t, 2>> offsets;
};

// A table as the image holds it, with the initialiser that fills it.
struct CellTableRows {
  const char* name;
  uint32_t initialiser;
  uint32_t table;
  std::vector<CellSources> cells;
};
struct FrameTableRows {
  const char* name;
  uint32_t initialiser;
  uint32_t table;
  FrameSources frames;
};

// n offsets that are both the image's default component.
std::vector<std::array<uint32_t, 2>> DefaultOffsets(size_t n);

class InitialiserTest : public CoreTest {
 protected:
  InitialiserTest();
  ~InitialiserTest() override;

  // The float that names `address`: 1 + (address - 0x82000000) / 4, exact for the whole image.
  static float Encode(uint32_t address);
  // The address a written float names, or 0 when it names none.
  static uint32_t Decode(float value);
  static constexpr uint32_t kSentinel = 0xDEADBEEF;
  static constexpr uint32_t kGuard = 0x6E6E6E6E;
  static constexpr uint32_t kGuardBytes = 32;

  // Encoded floats at every word of [first, end).
  void PlantSources(uint32_t first, uint32_t end);
  // kSentinel at every word of [first, end), kGuard in the 32 bytes on either side.
  void PlantTarget(uint32_t first, uint32_t end);
  // The guard words of a target planted with PlantTarget are untouched.
  void ExpectGuards(uint32_t first, uint32_t end);
  // Runs the routine at `address` through the indirect-call path.
  void Run(uint32_t address);

  // Each word of the table is the copy of the source `cells` names for it; every mismatch is
  // reported with its cell, field and both addresses.
  void ExpectCells(uint32_t table, const std::vector<CellSources>& cells, const std::string& what);
  // Vec2 k of `first` holds copies of pairs[k].
  void ExpectPairs(uint32_t first, const std::vector<std::array<uint32_t, 2>>& pairs,
                   const std::string& what);
  // Frames 1 .. N - 1 hold the listed cells and durations, every offset the listed sources, and
  // frame 0's cell and duration are still the sentinel.
  void ExpectFrames(uint32_t table, const FrameSources& frames, const std::string& what);

  // Plants the table's target, runs its initialiser by address, checks every word it wrote and
  // the guard words on either side.
  void ExpectFilled(const CellTableRows& t);
  void ExpectFilled(const FrameTableRows& t);

  // Flush-to-zero and denormals-are-zero on, in the context and on the host, as vector code
  // leaves them; the host's mode is restored at the end of the test.
  void EnterVectorMode();

 private:
  uint32_t saved_mxcsr_;
};

}  // namespace qf::test
