// What the flow tests share: the widgets, menus and panels of a SystemFlow that the flow's update
// and close walk, all given one class of the test's own, and its timers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/flow/flow_state_steps.h"
#include "core/flow/system_flow.h"
#include "core/timing/timed_callback_slot.h"

namespace qf::test {

inline void SetFlowMemberClasses(rex::Guest g, rex::GuestAddr flow, rex::GuestAddr vtable) {
  for (uint32_t k = 0; k < 4; ++k) g.set_u32(SystemFlow::DialogWidget(flow, k), vtable);
  for (size_t offset : {offsetof(SystemFlow, flowMenuB), offsetof(SystemFlow, flowMenuA),
                        offsetof(SystemFlow, flowView), offsetof(SystemFlow, flowPanelA),
                        offsetof(SystemFlow, flowPanelB), offsetof(SystemFlow, flowPanelC),
                        offsetof(SystemFlow, flowPanelD), offsetof(SystemFlow, flowPanelE),
                        offsetof(SystemFlow, flowPanelF), offsetof(SystemFlow, flowPanelG),
                        offsetof(SystemFlow, flowSprites)}) {
    g.set_u32(flow + uint32_t(offset), vtable);
  }
}

// Both timers of the flow, ready to count (the flow's constructor does this in the game).
inline void InitFlowTimers(rex::Guest g, rex::GuestAddr flow) {
  TimedCallbackSlot::Init(g, FlowTimerA(flow));
  TimedCallbackSlot::Init(g, FlowMember(flow, offsetof(SystemFlow, flowTimerB)));
}

}  // namespace qf::test
