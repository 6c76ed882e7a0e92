// The working states of the flow. Each handler runs its state's steps for one frame; until a
// state is built its handler logs once and answers "done", so the driver never spins on it.
#include "core/flow/system_flow.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf {

template <uint32_t State>
uint32_t RunStateNotBuilt(Guest g, GuestAddr flow) {
  static_assert(State >= 1 && State < SystemFlow::kStates);
  REX_LOG_ONCE(rex::GameLog(), warn, "flow state {} is not built; the flow waits", State);
  return 1;
}

template uint32_t RunStateNotBuilt<1>(Guest, GuestAddr);
template uint32_t RunStateNotBuilt<2>(Guest, GuestAddr);
template uint32_t RunStateNotBuilt<3>(Guest, GuestAddr);
template uint32_t RunStateNotBuilt<4>(Guest, GuestAddr);
template uint32_t RunStateNotBuilt<5>(Guest, GuestAddr);
template uint32_t RunStateNotBuilt<6>(Guest, GuestAddr);
template uint32_t RunStateNotBuilt<7>(Guest, GuestAddr);
template uint32_t RunStateNotBuilt<8>(Guest, GuestAddr);
template uint32_t RunStateNotBuilt<9>(Guest, GuestAddr);
template uint32_t RunStateNotBuilt<10>(Guest, GuestAddr);
template uint32_t RunStateNotBuilt<11>(Guest, GuestAddr);

}  // namespace qf
