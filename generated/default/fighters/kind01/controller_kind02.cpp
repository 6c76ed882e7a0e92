#include "quillfang_pch.h"

#include "fighters/kind01/controller_kind02.h"

#include "fighters/kind_shapes/kind_shapes.h"

namespace qf {

GuestAddr ControllerKind02::Construct(Guest g, GuestAddr controller) {
  FighterController::Construct(g, controller);
  g.set_u32(controller, kVTable);
  return controller;
}

uint32_t ControllerKind02::Think(Guest g, GuestAddr controller) {
  rex::CallVirtual<uint32_t>(g, controller, kSlotStepState);
  return 1;
}

uint32_t ControllerKind02::StepState(Guest g, GuestAddr controller) {
  return StepControllerState(g, controller, kSlotDecide);
}

}  // namespace qf
