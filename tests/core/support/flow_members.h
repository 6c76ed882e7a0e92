// What the flow tests share: the widgets, menus and panels of a SystemFlow that the flow's update
// and close walk, all given one class of the test's own, its timers, and the ids of the sounds the
// flow asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/flow/flow_state_steps.h"
#include "core/flow/system_flow.h"
#include "core/sound/cue_slot.h"
#include "core/timing/timed_callback_slot.h"

namespace qf::test {

inline void SetFlowMemberClasses(rex::Guest g, rex::GuestAddr flow, rex::GuestAddr vtable) {
  for (uint32_t k = 0; k < 4; ++k) g.set_u32(SystemFlow::DialogWidget(flow, k), vtable);
  for (size_t offset : {offsetof(SystemFlow, flow_menu_b), offsetof(SystemFlow, flow_menu_a),
                        offsetof(SystemFlow, flow_view), offsetof(SystemFlow, flow_panel_a),
                        offsetof(SystemFlow, flow_panel_b), offsetof(SystemFlow, flow_panel_c),
                        offsetof(SystemFlow, flow_panel_d), offsetof(SystemFlow, flow_panel_e),
                        offsetof(SystemFlow, flow_panel_f), offsetof(SystemFlow, flow_panel_g),
                        offsetof(SystemFlow, flow_sprites)}) {
    g.set_u32(flow + uint32_t(offset), vtable);
  }
}

// Both timers of the flow, ready to count (the flow's constructor does this in the game).
inline void InitFlowTimers(rex::Guest g, rex::GuestAddr flow) {
  TimedCallbackSlot::Init(g, FlowTimerA(flow));
  TimedCallbackSlot::Init(g, FlowMember(flow, offsetof(SystemFlow, flow_timer_b)));
}

// The ids of the sound requests among `calls`, in order.
template <class Calls>
std::vector<uint32_t> SoundIds(const Calls& calls) {
  std::vector<uint32_t> ids;
  for (const auto& c : calls) {
    if (c.address == RequestSoundByIdAddress) ids.push_back(uint32_t(c.r3));
  }
  return ids;
}

}  // namespace qf::test
