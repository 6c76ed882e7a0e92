// The scene switch's rows: one per enter routine, {ids, enter routine, the scene's Create, next
// id}. The switch runs the row of the current id; each scene's header asserts that its row names
// its Create, so this header names no scene class. Every row is a routine at its enter address
// (SceneEnter, registered by RowEntries): a row with a `next` id only creates its scene and names
// that id, a row with a `body` is the enter routine written out in scene_switch.cpp. Main thread
// only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

// The enter routines written out: each creates its scene when its id was just entered (after
// preparing the records where it has to), and once the scene has posted an exit code deletes it,
// does the code's work and requests the id the code picks. All answer 1.
uint32_t EnterScene3(rex::Guest g);
uint32_t EnterScene4(rex::Guest g);
uint32_t EnterScene5Or6(rex::Guest g);
uint32_t EnterScene7(rex::Guest g);
uint32_t EnterScene8(rex::Guest g);
uint32_t EnterScene9(rex::Guest g);
uint32_t EnterScene10(rex::Guest g);
uint32_t EnterScene11(rex::Guest g);
uint32_t EnterScene12(rex::Guest g);
uint32_t EnterScene13(rex::Guest g);
uint32_t EnterScene15Or16(rex::Guest g);
uint32_t EnterScene17(rex::Guest g);
uint32_t EnterScene18Or19(rex::Guest g);

inline constexpr int16_t kNextByExitCode = -1;

struct SceneSwitchRow {
  int16_t id;
  int16_t secondId = 0;  // the other id of a scene that serves two (told apart by its argument)
  rex::GuestAddr enter;
  rex::GuestAddr creator = 0;      // the scene's Create; 0: the id has no scene
  int16_t next = kNextByExitCode;  // the id requested after every exit code
  uint32_t (*body)(rex::Guest) = nullptr;
};

// Ids 1 to 20, by enter routine; 21 to 32 have none. The creators take no argument except scene
// 3's (the previous id), 5 and 6's, 15 and 16's, 18 and 19's (1 for the second id) and scene 12's
// (1 when it comes from scene 13).
// clang-format off
inline constexpr auto kSceneSwitchRows = std::to_array<SceneSwitchRow>({
    {.id = 1, .enter = 0x824892D0, .next = 2},
    {.id = 2, .enter = 0x82489390, .creator = 0x824EE038, .next = 3},
    {.id = 3, .enter = 0x82489418, .creator = 0x824F3458, .body = EnterScene3},
    {.id = 4, .enter = 0x82489660, .creator = 0x824F4B90, .body = EnterScene4},
    {.id = 5, .secondId = 6, .enter = 0x824897C0, .creator = 0x82502D08, .body = EnterScene5Or6},
    {.id = 7, .enter = 0x824898A8, .creator = 0x825001E0, .body = EnterScene7},
    {.id = 8, .enter = 0x824899E8, .creator = 0x824E1750, .body = EnterScene8},
    {.id = 9, .enter = 0x82489D80, .creator = 0x824EB0C0, .body = EnterScene9},
    {.id = 10, .enter = 0x82489F38, .creator = 0x824E9138, .body = EnterScene10},
    {.id = 11, .enter = 0x8248A030, .creator = 0x8243E810, .body = EnterScene11},
    {.id = 12, .enter = 0x8248A130, .creator = 0x82505460, .body = EnterScene12},
    {.id = 13, .enter = 0x8248A1D8, .creator = 0x82508CD8, .body = EnterScene13},
    {.id = 14, .enter = 0x8248A258, .creator = 0x8250A170, .next = 15},
    {.id = 15, .secondId = 16, .enter = 0x8248A2E0, .creator = 0x8250C7D8, .body = EnterScene15Or16},
    {.id = 17, .enter = 0x8248A3A8, .creator = 0x8250F790, .body = EnterScene17},
    {.id = 18, .secondId = 19, .enter = 0x8248A480, .creator = 0x82512BC0, .body = EnterScene18Or19},
    {.id = 20, .enter = 0x8248A568, .creator = 0x8250D7B0, .next = 3},
});
// clang-format on

inline constexpr int16_t kLastEnteredSceneId = 20;
inline constexpr SceneSwitchRow kNoSceneSwitchRow{.id = 0, .enter = 0};

// The row that enters scene `id`; kNoSceneSwitchRow when none does.
constexpr const SceneSwitchRow& SceneSwitchRowOf(int16_t id) {
  for (const SceneSwitchRow& row : kSceneSwitchRows) {
    if (id != 0 && (row.id == id || row.secondId == id)) return row;
  }
  return kNoSceneSwitchRow;
}

// The place in kSceneSwitchRows of the row that enters scene `id`: an id no row enters does not
// compile.
consteval size_t SceneSwitchRowIndex(int16_t id) {
  for (size_t i = 0; i < kSceneSwitchRows.size(); ++i) {
    if (id != 0 && (kSceneSwitchRows[i].id == id || kSceneSwitchRows[i].secondId == id)) return i;
  }
  throw "no row enters this scene id";
}

// Each id 1 to 20 has one row, each row either names the next id or has a body, and the enter
// routines are in address order (the table's order, so that no address comes twice).
constexpr bool SceneSwitchRowsAreWellFormed() {
  for (int16_t id = 1; id <= kLastEnteredSceneId; ++id) {
    int rows = 0;
    for (const SceneSwitchRow& row : kSceneSwitchRows) rows += row.id == id || row.secondId == id;
    if (rows != 1) return false;
  }
  for (size_t i = 0; i < kSceneSwitchRows.size(); ++i) {
    const SceneSwitchRow& row = kSceneSwitchRows[i];
    if ((row.body == nullptr) == (row.next == kNextByExitCode)) return false;
    if (row.creator == 0 && row.body != nullptr) return false;
    if (i > 0 && !(kSceneSwitchRows[i - 1].enter < row.enter)) return false;
  }
  return true;
}
static_assert(SceneSwitchRowsAreWellFormed());

// The enter routine of a row that names the next id: it creates the scene when its id was just
// entered, and once the scene has posted an exit code deletes it and requests `next`. A row
// without a scene deletes the current one and requests `next` at once. Answers 1.
uint32_t EnterAndNameTheNext(rex::Guest g, rex::GuestAddr creator, int16_t next);

// Row I as the routine at its enter address: its body, or the create-and-name shape.
template <const auto& Rows, size_t I>
struct SceneEnter {
  static constexpr rex::GuestAddr kAddress = Rows[I].enter;
  static uint32_t NameTheNext(rex::Guest g) {
    return EnterAndNameTheNext(g, Rows[I].creator, Rows[I].next);
  }
  static constexpr auto& Run = *(Rows[I].body != nullptr ? Rows[I].body : &NameTheNext);
};

QF_ROW_ROUTINE(EnterScene1, SceneEnter, kSceneSwitchRows, SceneSwitchRowIndex(1));
QF_ROW_ROUTINE(EnterScene2, SceneEnter, kSceneSwitchRows, SceneSwitchRowIndex(2));
QF_ROW_ROUTINE(EnterScene14, SceneEnter, kSceneSwitchRows, SceneSwitchRowIndex(14));
QF_ROW_ROUTINE(EnterScene20, SceneEnter, kSceneSwitchRows, SceneSwitchRowIndex(20));

}  // namespace qf
