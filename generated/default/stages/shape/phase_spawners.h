// A phase's spawner: the row of the event task it makes on the tick the phase is entered (event
// number, size, constructor) and what the phase waits for before it moves on, the spawners that run
// such a row and their row form, the making of an event task outside them, and the closing events'
// awards. Guest main thread only.
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/crt/crt.h"
#include "rex/ppc/guest.h"
#include "scenes/stage/stage.h"
#include "stages/shape/row_routines.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// A phase's event task: its event number, its size and its constructor (task, stage), the type's
// own wait (non-zero: the phase goes on waiting once the task has ended), what the type does first
// on every call of the spawner (none where not named), and what the event's entry does besides
// making the task, once, on the tick the task is made (none where not named), and the phase it
// goes to once the task and the wait are over (`next`'s answer, or `nextPhase`; the next one where
// neither is named).
struct SpawnerRow {
  uint8_t event;
  uint32_t size;
  GuestAddr (*construct)(Guest g, GuestAddr task, GuestAddr stage);
  uint32_t (*wait)(Guest g, GuestAddr stage) = nullptr;
  void (*everyCall)(Guest g, GuestAddr stage) = nullptr;
  void (*enter)(Guest g, GuestAddr stage) = nullptr;
  int16_t (*next)(Guest g, GuestAddr stage) = nullptr;
  int16_t nextPhase = -1;  // -1: none
  GuestAddr address = 0;   // the spawner's own routine, where the row is one (PhaseSpawner)
};

// The spawner: on the tick the phase is entered, the task made (StartPhaseTask) and, once it is,
// the row's entry. Afterwards 1 while the task runs or the wait holds; then the next phase is
// requested (0).
uint32_t RunSpawner(Guest g, GuestAddr stage, const SpawnerRow& row);

// A closing event's award: `award` (kind 0) queued, and the session service told where there is
// one.
void QueueClosingAward(Guest g, uint32_t award);
// A row's entry that queues a closing event's award.
template <uint32_t Award>
void QueueAwardOnEntry(Guest g, GuestAddr) {
  QueueClosingAward(g, Award);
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

// NewEventTask's store: `task` (0 when it could not be made) as the stage's event task, its number
// written once it is there, the first failure of each event logged. Answers `task`.
GuestAddr AdoptEventTask(Guest g, GuestAddr stage, uint8_t event, uint32_t size, GuestAddr task);

// Every stage event task is made here. `size` bytes built by `construct` (task, stage, then
// `args`), stored as the stage's event task and its event number written. Without memory the stage
// keeps no task and no event number is written: a number with no task would stay until a later
// task's last step clears it, and while it stands a fighter without a controller reads no pad. The
// caller tries again on the next tick and does nothing else of the event meanwhile; the first
// failure of each event is logged. Answers the task or 0.
template <typename... Args>
GuestAddr NewEventTask(Guest g, GuestAddr stage, uint8_t event, uint32_t size,
                       GuestAddr (*construct)(Guest g, GuestAddr task, GuestAddr stage, Args...),
                       std::type_identity_t<Args>... args) {
  GuestAddr task = crt::OperatorNew(g, size);
  if (task) task = construct(g, task, stage, args...);
  return AdoptEventTask(g, stage, event, size, task);
}

// The task of a phase on the tick the phase is entered (NewEventTask). Without memory the phase is
// entered again on the next tick, so that the task is tried once more. Answers whether the task was
// made: only then does the caller do the rest of the event's entry.
template <typename... Args>
bool StartPhaseTask(Guest g, GuestAddr stage, uint8_t event, uint32_t size,
                    GuestAddr (*construct)(Guest g, GuestAddr task, GuestAddr stage, Args...),
                    std::type_identity_t<Args>... args) {
  if (NewEventTask(g, stage, event, size, construct, args...)) return true;
  StageView(g, stage).stepLatch.first = 1;
  return false;
}

// A phase's spawner at its own address (the row's `address`): RunSpawner on the row.
template <const auto& Rows, size_t I>
struct PhaseSpawner {
  static constexpr GuestAddr kAddress = RowOf<Rows, I>().address;
  static uint32_t Run(Guest g, GuestAddr stage) { return RunSpawner(g, stage, RowOf<Rows, I>()); }
};

}  // namespace qf
