// The head of the controllers' state steps whose opening states are their own (controller kinds
// 10, 11 and 21): every other state is the shared step's, and a step of their own needs the own
// fighter. Main thread only; no locks.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "core/handles/handle.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/guest.h"
#include "world/fighters/fighter_controller.h"

namespace qf {

struct OwnStateStep {
  uint16_t state;  // +24 read unsigned
  GuestAddr own;   // 0: the step is over, answering `answer`
  uint32_t answer;
};

// A state outside `own_states` runs StepControllerState with `decide`; one of them without an own
// fighter writes nothing and answers 1.
inline OwnStateStep BeginOwnStateStep(Guest g, GuestAddr controller,
                                      std::initializer_list<uint16_t> own_states, uint32_t decide) {
  const uint16_t state = uint16_t(g.ref<FighterController>(controller).parameter.get());
  bool own_state = false;
  for (uint16_t s : own_states) own_state = own_state || s == state;
  if (!own_state) return {state, 0, StepControllerState(g, controller, decide)};
  return {state, HandleGet(g, rex::AddrOf(controller, &FighterController::fighter)), 1};
}

}  // namespace qf
