// The console's message box and keyboard drawn in the game window with ImGui. The game's input is
// withheld while one is open (see QfMenuInputActive); the pads answer it (left/right, A, B) as do
// the keys (arrows, Enter, Escape).
#pragma once

namespace rex::ui {
class ImGuiDrawer;
}

namespace qf {

// Creates the view on the drawer and installs the dialogs as the platform's system-UI host.
// UI thread, once the drawer exists.
void SetUpSystemDialogs(rex::ui::ImGuiDrawer* drawer);
// Cancels open dialogs and removes the host (before the drawer goes away).
void TearDownSystemDialogs();
// Whether a system dialog is open (any thread).
bool SystemDialogOpen();

}  // namespace qf
