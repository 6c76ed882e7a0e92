#include "quillfang_pch.h"

#include "core/input/input.h"

namespace qf {

uint8_t GetSceneFlowGateA(Guest g) {
  return g.u8(kSceneFlowGateA);
}
uint8_t GetSceneFlowGateB(Guest g) {
  return g.u8(kSceneFlowGateB);
}

QF_PLACEHOLDER(void, InputInit, Guest g)
QF_PLACEHOLDER(void, InputUpdate, Guest g)
int32_t SessionServiceGetState(Guest g) {
  GuestAddr service = g.u32(kSessionService);
  return service ? rex::CallVirtual<int32_t>(g, service, kSessionServiceSlotState) : -1;
}

}  // namespace qf
