// The rows of the stage types without events (35, 38, 39, 41, 42 and 44, 47, 49): one row per
// class, in type order, each found by its type. A class's header takes its routines at its row and
// asserts that the row is its own (its type, its table); the family's routines are entered here,
// once. Types 42 and 44 are one class, at type 42's row. Guest main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "rex/ppc/function_table.h"
#include "rex/ppc/numeric.h"
#include "stages/shape/family_rows.h"
#include "stages/shape/thin_stage.h"

namespace qf {

// clang-format off
inline constexpr auto kThinStageRows = std::to_array<ThinStageRow>({
    {.type = 35, .table = 0x8233A010, .construct = 0x825B25F8, .deletingDestructor = 0x825B26A0, .checkStageClear = 0x825B2700, .advanceEvents = 0x825B27A0,
     .clearCentre = rex::ppc::Fixed16(4096), .areaEnd = {.wavesNeeded = 5, .kinds = {}, .kindCount = 0, .moreFrom = 0, .more = {}},
     .clearedKinds = {45, 35, 30}, .clearedCount = 3},
    {.type = 38, .table = 0x8233C4A0, .construct = 0x825B4C50, .deletingDestructor = 0x825B4D10, .wallRight = rex::ppc::Fixed16(1152)},
    {.type = 39, .table = 0x8233C7A8, .construct = 0x825B4D70, .deletingDestructor = 0x825B4DE8, .checkStageClear = 0x825B4E48, .advanceEvents = 0x825B4EF8,
     .areaEnd = {.wavesNeeded = 4, .kinds = {23, 46}, .kindCount = 2, .moreFrom = 0, .more = {}}, .endsOnLeaving = true},
    {.type = 41, .table = 0x8233CBF8, .construct = 0x825B6718, .deletingDestructor = 0x825B67C8, .wallRight = rex::ppc::Fixed16(1152)},
    {.type = 42, .table = 0x8233CF00, .construct = 0x825B6828, .deletingDestructor = 0x825B68B0},
    {.type = 47, .table = 0x8233D410, .construct = 0x825B9538, .deletingDestructor = 0x825B95C0, .checkStageClear = 0x825B9620, .advanceEvents = 0x825B96D0,
     .areaEnd = {.wavesNeeded = 3, .kinds = {45, 35}, .kindCount = 2, .moreFrom = 0, .more = {}}, .endsOnLeaving = true},
    {.type = 49, .table = 0x8233DFB8, .construct = 0x825BA948, .deletingDestructor = 0x825BA9C0},
});
// clang-format on

// The row of stage type `type`: a type with no row, or with two, does not compile.
consteval size_t ThinStageRowOf(uint8_t type) {
  return FindFamilyRow(kThinStageRows, [type](const ThinStageRow& r) { return r.type == type; });
}

// The family's function-table entries: every class's constructor and deleting destructor, and the
// phase 0 checks and event methods of the classes that have them.
inline constexpr auto kThinStageEntries =
    rex::JoinFunctionLists(rex::RowEntries<ThinStageConstruct, kThinStageRows>(),
                           rex::RowEntries<ThinStageDeletingDestructor, kThinStageRows>(),
                           rex::PlacedRowEntries<ThinStageClearCheck, kThinStageRows>(),
                           rex::PlacedRowEntries<ThinStageEventMethod, kThinStageRows>());

}  // namespace qf
