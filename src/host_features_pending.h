// Host features that are built separately (crash report, profiler, keyboard play, settings menu)
// as the game's app hooks call them. Until they land, each is a stand-in that does nothing but
// say once that it is missing. Remove this file (and its using-declaration in quillfang_app.cpp)
// when the real ones arrive.
#pragma once

#include <filesystem>
#include <memory>

namespace rex::input {
class InputDriver;
class InputSystem;
}  // namespace rex::input
namespace rex::ui {
class ImGuiDrawer;
class Window;
}  // namespace rex::ui

namespace qf::pending {

void InstallCrashHandler();
void StartProfilerIfEnabled();
std::unique_ptr<rex::input::InputDriver> CreateKeyboardDriver(rex::ui::Window* window);
void ConnectQfMenuInput(rex::input::InputSystem* input_system);
void SetUpSettingsMenu(rex::ui::ImGuiDrawer* drawer, rex::ui::Window* window,
                       const std::filesystem::path& config_path);
void ToggleSettingsMenu();

}  // namespace qf::pending
