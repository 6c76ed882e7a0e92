/*
 * Fills four frame lists with fixed cells, durations and offsets. Each routine hands a constexpr
 * description to FillFrameTable, which writes the offset of frame 0 and then the cell, duration
 * and offset of every later frame. The cell and duration of frame 0 must already be in memory.
 */
#include "quillfang_pch.h"

#include "core/initialisers/initialiser_shapes.h"
#include "core/initialisers/initialisers.h"

namespace qf {
namespace {

using namespace init;

// Every offset is the default component in both coordinates.
template <size_t N>
constexpr std::array<Pair, N> kDefaultOffsets = Repeat<N>({addr::kCoordLow, addr::kCoordLow});

constexpr FrameTable<4> kFrame4{0x82912B98, {2, 3, 0}, {4, 4, 64}, kDefaultOffsets<4>};
// Cells 1 to 8 and 10 to 18, one step each: cell 9 is never named.
constexpr FrameTable<18> kFrame18{0x82912BF0,
                                  ByFrame<18>([](uint32_t k) { return k <= 8 ? k : k + 1; }),
                                  ByFrame<18>([](uint32_t) { return 1; }), kDefaultOffsets<18>};
// Frames 5 to 10 alternate cells 4 and 5 three times at 2 each; from frame 11 on, cells 6 to 11
// last 4.
constexpr FrameTable<17> kFrame17{0x829130A0,
                                  {1, 1, 2, 3, 4, 5, 4, 5, 4, 5, 6, 7, 8, 9, 10, 11},
                                  {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 4, 4, 4, 4, 4, 4},
                                  kDefaultOffsets<17>};
constexpr FrameTable<8> kFrame8{0x82913270, ByFrame<8>([](uint32_t k) { return k; }),
                                ByFrame<8>([](uint32_t) { return 3; }), kDefaultOffsets<8>};

// Each end is table + 12 * N, for example 0x82912B98 + 48 = 0x82912BC8, so a wrong frame count
// fails the build.
static_assert(kFrame4.end() == 0x82912BC8 && kFrame18.end() == 0x82912CC8 &&
              kFrame17.end() == 0x8291316C && kFrame8.end() == 0x829132D0);

}  // namespace

void InitFrameTable4(Guest g) {
  FillFrameTable(g, kFrame4);
}
void InitFrameTable18(Guest g) {
  FillFrameTable(g, kFrame18);
}
void InitFrameTable17(Guest g) {
  FillFrameTable(g, kFrame17);
}
void InitFrameTable8(Guest g) {
  FillFrameTable(g, kFrame8);
}

}  // namespace qf
