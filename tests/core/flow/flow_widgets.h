// Flows under test get one class for every widget member (menus, panels, view, sprites and the
// four dialog widgets), so that the flow's frame can update and open them without real widgets.
#pragma once

#include <cstddef>

#include "core/flow/system_flow.h"

namespace qf::test {

inline void SetFlowWidgetTables(rex::Guest g, rex::GuestAddr flow, rex::GuestAddr vtable) {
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

}  // namespace qf::test
