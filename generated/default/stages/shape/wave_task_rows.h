// The rows of the wave fight's stage types (5, 11 and 28): what each type's scripts read, one row
// per type, and its two event tasks, one row per task (event 1, event 2), each found by its type.
// A type's header takes its wave routine, its scripts and its tasks' routines at its rows and
// asserts that the rows are its own (its type, its wave table, its tasks' tables); the family's
// routines are entered here, once. Guest main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "rex/ppc/function_table.h"
#include "stages/shape/family_rows.h"
#include "stages/shape/wave_stage.h"

namespace qf {

// clang-format off
inline constexpr auto kWaveScriptRows = std::to_array<WaveScriptRow>({
    {.type = 5, .waves = 0x8232B0FC, .nextStageOnEnd = 6, .spawnWave = 0x8257A538, .event1Step = 0x8257A7A0, .event2Step = 0x8257ACA0},
    {.type = 11, .waves = 0x8232F1C4, .nextStageOnEnd = 12, .spawnWave = 0x825851E8, .event1Step = 0x82585A70, .event2Step = 0x82585F88},
    {.type = 28, .waves = 0x823371CC, .nextStageOnEnd = 29, .onceKind = 46, .spawnWave = 0x825AA908, .event1Step = 0x825AABB8,
     .event2Step = 0x825AB0B8},
});
// clang-format on

// The script row of stage type `type`: a type with no row, or with two, does not compile.
consteval size_t WaveScriptRowOf(uint8_t type) {
  return FindFamilyRow(kWaveScriptRows, [type](const WaveScriptRow& r) { return r.type == type; });
}

// Each task runs its type's script of its event; event 2's constructor captures the view's
// participants.
// clang-format off
inline constexpr auto kWaveTaskRows = std::to_array<WaveTaskRow>({
    {.type = 5, .event = 1, .construct = 0x8257A728, .run = 0x8257B490, .table = 0x8232B11C,
     .step = WaveEvent1Script<kWaveScriptRows, WaveScriptRowOf(5)>::Run},
    {.type = 5, .event = 2, .construct = 0x8257AC20, .run = 0x8257B610, .table = 0x8232B128, .capture = true,
     .step = WaveEvent2Script<kWaveScriptRows, WaveScriptRowOf(5)>::Run},
    {.type = 11, .event = 1, .construct = 0x825859F8, .run = 0x82586778, .table = 0x8232F1E4,
     .step = WaveEvent1Script<kWaveScriptRows, WaveScriptRowOf(11)>::Run},
    {.type = 11, .event = 2, .construct = 0x82585EF0, .run = 0x825868F8, .table = 0x8232F1F0, .capture = true,
     .step = WaveEvent2Script<kWaveScriptRows, WaveScriptRowOf(11)>::Run},
    {.type = 28, .event = 1, .construct = 0x825AAB40, .run = 0x825AB8A8, .table = 0x823371EC,
     .step = WaveEvent1Script<kWaveScriptRows, WaveScriptRowOf(28)>::Run},
    {.type = 28, .event = 2, .construct = 0x825AB038, .run = 0x825ABA28, .table = 0x823371F8, .capture = true,
     .step = WaveEvent2Script<kWaveScriptRows, WaveScriptRowOf(28)>::Run},
});
// clang-format on

// The task row of event `event` of stage type `type`: no row, or two, does not compile.
consteval size_t WaveTaskRowOf(uint8_t type, uint8_t event) {
  return FindFamilyRow(kWaveTaskRows, [type, event](const WaveTaskRow& r) {
    return r.type == type && r.event == event;
  });
}

// The family's function-table entries: every type's wave routine and two scripts, every task's
// constructor and run.
inline constexpr auto kWaveFamilyEntries =
    rex::JoinFunctionLists(rex::RowEntries<WaveSpawn, kWaveScriptRows>(),
                           rex::RowEntries<WaveEvent1Script, kWaveScriptRows>(),
                           rex::RowEntries<WaveEvent2Script, kWaveScriptRows>(),
                           rex::RowEntries<WaveTaskConstruct, kWaveTaskRows>(),
                           rex::RowEntries<WaveTaskRun, kWaveTaskRows>());

}  // namespace qf
