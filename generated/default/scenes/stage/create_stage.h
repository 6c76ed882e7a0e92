// The stage factory of scene id 8: the stage class of GameState's stage type, built by its row
// {type, constructor, size}. The classes are the stage types' own modules; a constructor is
// called by its guest address through the indirect-call path, so a type whose class is not built
// gets its block freed and no stage. Guest main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "core/scenes/scene_switch_rows.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// The new stage of GameState's stage type (type 0 and every type above 65 the class of type 0;
// 44 the class of type 42, 45 that of type 43), or 0 without storage or when the class's
// constructor answers 0. GameState is not changed.
QF_ROUTINE(0x824E1750, GuestAddr, CreateStage);
// Scene id 8's creator in the scene switch's rows.
static_assert(SceneSwitchRowOf(8).creator == CreateStageAddress);

struct StageClassRow {
  uint8_t type;
  GuestAddr constructor;  // (object) -> object
  uint32_t size;          // what operator new is asked for
};
// One row per stage type 0..65: its constructor in the image and its block's size.
inline constexpr auto kStageClassRows = std::to_array<StageClassRow>({
    {0, 0x8256D9F8, 203960},  {1, 0x82570C50, 203960},  {2, 0x82572210, 203960},
    {3, 0x82576640, 204016},  {4, 0x8257A0D8, 203960},  {5, 0x8257A3D0, 203968},
    {6, 0x8257B860, 203960},  {7, 0x82580450, 203960},  {8, 0x82580C40, 203960},
    {9, 0x82580EF8, 203976},  {10, 0x82583B48, 203960}, {11, 0x82585080, 203968},
    {12, 0x82586B48, 203960}, {13, 0x82589F30, 203960}, {14, 0x8258C7C0, 203960},
    {15, 0x8258E7F8, 203960}, {16, 0x82590AF0, 203960}, {17, 0x82592870, 203960},
    {18, 0x82595208, 203968}, {19, 0x825962B8, 203960}, {20, 0x82598260, 203960},
    {21, 0x825A20F0, 203968}, {22, 0x825A2AD0, 203960}, {23, 0x825A2DC8, 203960},
    {24, 0x825A3F80, 203968}, {25, 0x825A5B28, 203960}, {26, 0x825A83E0, 203968},
    {27, 0x825A9B78, 203960}, {28, 0x825AA6C8, 203968}, {29, 0x825ABC78, 203968},
    {30, 0x825ACA88, 203960}, {31, 0x825AE340, 203960}, {32, 0x825AFAA8, 203960},
    {33, 0x825AFD00, 203960}, {34, 0x825AFF98, 203960}, {35, 0x825B25F8, 203960},
    {36, 0x825B2878, 203960}, {37, 0x825B3840, 203960}, {38, 0x825B4C50, 203960},
    {39, 0x825B4D70, 203960}, {40, 0x825B4FA8, 203960}, {41, 0x825B6718, 203960},
    {42, 0x825B6828, 203960}, {43, 0x825B6910, 203960}, {44, 0x825B6828, 203960},
    {45, 0x825B6910, 203960}, {46, 0x825B8278, 203960}, {47, 0x825B9538, 203960},
    {48, 0x825B9780, 203960}, {49, 0x825BA948, 203960}, {50, 0x825BAA20, 203960},
    {51, 0x825BD3B0, 203960}, {52, 0x825BD498, 203960}, {53, 0x825BE1D0, 203960},
    {54, 0x825BE420, 203960}, {55, 0x825C0740, 203960}, {56, 0x825C09D0, 203960},
    {57, 0x825C30B8, 203960}, {58, 0x825C3378, 203960}, {59, 0x825C4748, 203960},
    {60, 0x825C4A18, 203960}, {61, 0x825C6110, 203960}, {62, 0x825C7140, 203960},
    {63, 0x825C8F78, 203968}, {64, 0x825CB188, 203960}, {65, 0x825CD2B8, 203968},
});

constexpr bool StageClassRowsAreWellFormed() {
  for (size_t t = 0; t < kStageClassRows.size(); ++t) {
    if (kStageClassRows[t].type != t || kStageClassRows[t].size < 203960) return false;
  }
  return true;
}
static_assert(kStageClassRows.size() == 66);
static_assert(StageClassRowsAreWellFormed());
static_assert(kStageClassRows[44].constructor == kStageClassRows[42].constructor &&
              kStageClassRows[44].size == kStageClassRows[42].size);
static_assert(kStageClassRows[45].constructor == kStageClassRows[43].constructor &&
              kStageClassRows[45].size == kStageClassRows[43].size);
// The IntermediateStage classes (types 18, 21, 24, 26, 29) carry its byte +203960.
static_assert(kStageClassRows[18].size == 203968 && kStageClassRows[21].size == 203968 &&
              kStageClassRows[24].size == 203968 && kStageClassRows[26].size == 203968 &&
              kStageClassRows[29].size == 203968);

}  // namespace qf
