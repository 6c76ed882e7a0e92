// The working states of the flow. Each handler runs its state's steps for one frame; until a
// state is built its handler logs once and answers "done", so the driver never spins on it.
#include "core/flow/system_flow.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf {
namespace {

uint32_t StateNotBuilt(uint32_t state) {
  static rex::OnceFlag once[SystemFlow::kStates];
  if (once[state].First()) rex::GameLog().warn("flow state {} is not built; the flow waits", state);
  return 1;
}

}  // namespace

uint32_t RunState1(Guest g, GuestAddr flow) {
  return StateNotBuilt(1);
}
uint32_t RunState2(Guest g, GuestAddr flow) {
  return StateNotBuilt(2);
}
uint32_t RunState3(Guest g, GuestAddr flow) {
  return StateNotBuilt(3);
}
uint32_t RunState4(Guest g, GuestAddr flow) {
  return StateNotBuilt(4);
}
uint32_t RunState5(Guest g, GuestAddr flow) {
  return StateNotBuilt(5);
}
uint32_t RunState6(Guest g, GuestAddr flow) {
  return StateNotBuilt(6);
}
uint32_t RunState7(Guest g, GuestAddr flow) {
  return StateNotBuilt(7);
}
uint32_t RunState8(Guest g, GuestAddr flow) {
  return StateNotBuilt(8);
}
uint32_t RunState9(Guest g, GuestAddr flow) {
  return StateNotBuilt(9);
}
uint32_t RunState10(Guest g, GuestAddr flow) {
  return StateNotBuilt(10);
}
uint32_t RunState11(Guest g, GuestAddr flow) {
  return StateNotBuilt(11);
}

}  // namespace qf
