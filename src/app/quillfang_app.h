// The game's application class: the skeleton plus seven hooks that pick the GPU plugin, find the
// game data folder, bind the game's classes once its image is mapped, wire the host features into
// the runtime and arm the shutdown watchdog.
#pragma once

#include <memory>
#include <vector>

#include "src/app/rex_app.h"

namespace qf {

class QuillfangApp final : public rex::ReXApp {
 public:
  QuillfangApp(rex::ui::WindowedAppContext& app_context, const rex::PPCImageInfo& image_info);

  using rex::ReXApp::OnCloseRequested;

  void OnConfigure(rex::RuntimeConfig& config) override;
  void OnModuleLoaded() override;
  void OnPostSetup() override;
  void OnCreateDialogs(rex::ui::ImGuiDrawer* drawer) override;
  void OnBeforeDestroy() override;
  void ResolveGameDataRoot(std::filesystem::path& game_data_root) override;
  bool OnCloseRequested() override;
  void OnLoggingReady() override;
};

// The folders searched for the game when none was given, in order: an "assets" folder next to the
// program, then the program's folder.
std::vector<std::filesystem::path> GameDataCandidates(
    const std::filesystem::path& executable_folder);
// The game data folder when none was given: the first candidate that holds a default.xex (any
// kind of entry, in any letter case); else "assets".
std::filesystem::path FindGameDataRoot(const std::filesystem::path& executable_folder);

// Gives the game's threads their names (sound, loaders, session workers...) by entry routine.
void NameGameThreads();

// The GPU plugin the app asks for when the configuration names none.
void ChooseDefaultGpuPlugin(rex::RuntimeConfig& config);

using AppCreator = std::unique_ptr<rex::ui::WindowedApp> (*)(rex::ui::WindowedAppContext&);
// Defined by the program (main.cpp), which owns the function table and the image description.
std::unique_ptr<rex::ui::WindowedApp> CreateQuillfangApp(rex::ui::WindowedAppContext& context);
AppCreator GetAppCreator();

// The program from its arguments to its exit code: cvars, early logging, the UI context, the
// app's start-up, the UI loop and the tear-down.
int RunApp(int argc, char** argv, AppCreator creator);

}  // namespace qf
