/*
 * Passes the dashboard launch data and a zero to the platform routine.
 */
#include "core/main_loop/exit_to_dashboard.h"

#include "platform/guest_addresses.h"

namespace qf {

void ExitToDashboard(rex::Guest g) {
  rex::CallGuest(g, addr::kReturnToDashboard, addr::kDashboardLaunchData, 0u);
}

}  // namespace qf
