/*
 * Answers each host feature the app hooks call by passing its own name to rex::NotBuilt; no object
 * is created, and CreateKeyboardDriver returns null, so its caller has to cope with getting no
 * driver.
 */
#include "src/host_features_pending.h"

#include "rex/input/input_system.h"
#include "rex/ppc/placeholder.h"

namespace qf::pending {

void InstallCrashHandler() { rex::NotBuilt("InstallCrashHandler"); }
void StartProfilerIfEnabled() { rex::NotBuilt("StartProfilerIfEnabled"); }
std::unique_ptr<rex::input::InputDriver> CreateKeyboardDriver(rex::ui::Window*) {
  rex::NotBuilt("CreateKeyboardDriver");
  return nullptr;
}
void ConnectQfMenuInput(rex::input::InputSystem*) { rex::NotBuilt("ConnectQfMenuInput"); }
void SetUpSettingsMenu(rex::ui::ImGuiDrawer*, rex::ui::Window*, const std::filesystem::path&) {
  rex::NotBuilt("SetUpSettingsMenu");
}
void ToggleSettingsMenu() { rex::NotBuilt("ToggleSettingsMenu"); }

}  // namespace qf::pending
