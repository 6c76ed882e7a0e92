// A phase's spawner: the row of the event task it makes on the tick the phase is entered (event
// number, size, constructor) and what the phase waits for before it moves on, the spawners that run
// such a row and their row form, the making of an event task outside them, and the closing events'
// awards. Guest main thread only.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "scenes/stage/stage.h"
#include "stages/shape/row_routines.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// A phase's event task: its event number, its size and its constructor (task, stage), the type's
// own wait (non-zero: the phase goes on waiting once the task has ended), whether a failed
// allocation is tried again on the next tick (only where the task alone writes what the stage
// waits for, the stage result), what the type does first on every call of the spawner (none where
// not named), and what the type does besides on the tick the phase is entered,
// once the task has been asked for (none where not named; it reads the stage's event task where
// it waits for the task to be made), and the phase it goes to once the task and the wait are over
// (`next`'s answer, or `nextPhase`; the next one where neither is named).
struct SpawnerRow {
  uint8_t event;
  uint32_t size;
  GuestAddr (*construct)(Guest g, GuestAddr task, GuestAddr stage);
  uint32_t (*wait)(Guest g, GuestAddr stage) = nullptr;
  bool retry = false;
  void (*everyCall)(Guest g, GuestAddr stage) = nullptr;
  void (*enter)(Guest g, GuestAddr stage) = nullptr;
  int16_t (*next)(Guest g, GuestAddr stage) = nullptr;
  int16_t nextPhase = -1;  // -1: none
  GuestAddr address = 0;   // the spawner's own routine, where the row is one (PhaseSpawner)
};

// The spawner: on the tick the phase is entered, the task made (StartPhaseTask) and stored as the
// stage's event task, its event number written also when the task could not be made (the event is
// then skipped), or, for a retrying row, the same phase entered again on the next tick with no
// event number meanwhile. Afterwards 1 while the task runs or the wait holds; then the next phase
// is requested (0).
uint32_t RunSpawner(Guest g, GuestAddr stage, const SpawnerRow& row);

// A closing event's award: `award` (kind 0) queued, and the session service told where there is
// one.
void QueueClosingAward(Guest g, uint32_t award);
// A row's entry for the closing event that alone writes the stage result (a retrying row): its
// award, once the task has been made.
template <uint32_t Award>
void QueueAwardOnceMade(Guest g, GuestAddr stage) {
  if (StageView(g, stage).eventTask) QueueClosingAward(g, Award);
}

// The wait of a phase after a group of enemies: 1 while a fighter is in slots 8 to 31 or the
// stage's preloaded files are not all there; then the files are adopted and 0.
uint32_t WaitForNoEnemiesThenFiles(Guest g, GuestAddr stage);
// A spawner's wait: 1 while a fighter is in slots 8 to 31.
uint32_t WaitForNoEnemies(Guest g, GuestAddr stage);
// The wait of a phase that never moves on once its task has ended: 1 always.
constexpr uint32_t WaitForever(Guest, GuestAddr) {
  return 1;
}

// The task of a phase on the tick the phase is entered (NewEventTask). Without memory the event is
// skipped with its number written, or, for a retrying event (the sole writer of what the stage
// waits for), the phase is entered again on the next tick with no event number meanwhile.
void StartPhaseTask(Guest g, GuestAddr stage, uint8_t event, uint32_t size,
                    GuestAddr (*construct)(Guest g, GuestAddr task, GuestAddr stage), bool retry);

// An event task made outside the spawner shape: `size` bytes built by `construct` (task, stage),
// stored as the stage's event task and its event number written. Without memory the stage keeps no
// task and no event number is written; the first failure of each event is logged, saying whether
// the caller tries again on the next tick (`retried`). Answers the task or 0.
GuestAddr NewEventTask(Guest g, GuestAddr stage, uint8_t event, uint32_t size,
                       GuestAddr (*construct)(Guest g, GuestAddr task, GuestAddr stage),
                       bool retried);

// A phase's spawner at its own address (the row's `address`): RunSpawner on the row.
template <const auto& Rows, size_t I>
struct PhaseSpawner {
  static constexpr GuestAddr kAddress = RowOf<Rows, I>().address;
  static uint32_t Run(Guest g, GuestAddr stage) { return RunSpawner(g, stage, RowOf<Rows, I>()); }
};

}  // namespace qf
