// The application skeleton: brings the program from a bare process to a running game on the UI
// thread (environment, presentation and overlays, path configuration, runtime, deferred module
// launch) and owns everything it creates until the tear-down. A game's app class derives from it
// and fills in the hooks it needs.
//
// The virtual operations are declared in a fixed order (after the three of ui::WindowedApp);
// keep it, and add new ones at the end.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "rex/logging.h"
#include "rex/ppc/context.h"
#include "rex/runtime.h"
#include "rex/ui/frame_stats.h"
#include "rex/ui/imgui_drawer.h"
#include "rex/ui/window_listener.h"
#include "rex/ui/windowed_app.h"

struct ImFontAtlas;
struct ImGuiStyle;

namespace rex {

class LogCaptureSink;

namespace system {
class XThread;
}

namespace ui {
class ImmediateDrawer;
class Window;
}  // namespace ui

// The folders of one run and the configuration file.
struct PathConfig {
  std::filesystem::path game_data_root;
  std::filesystem::path user_data_root;
  std::filesystem::path update_data_root;
  std::filesystem::path cache_root;
  std::filesystem::path metadata_root;
  std::filesystem::path config_path;
};

class ReXApp : public ui::WindowedApp, public ui::WindowListener, public ui::WindowInputListener {
 public:
  ~ReXApp() override;

  // Slots 1 and 2.
  bool OnInitialize() override;
  void OnDestroy() override;

  // Slot 3: before the GPU plugin is chosen.
  virtual void OnConfigure(RuntimeConfig& config) {}
  // Slot 4: may change the guest path of the entry module.
  virtual void OnResolveModulePath(std::string& module_path) {}
  // Slot 5: last step of ConstructRuntime.
  virtual void OnPostSetup() {}
  // Slot 6: last step of the overlay set-up.
  virtual void OnCreateDialogs(ui::ImGuiDrawer* drawer) {}
  // Slot 7: first step of OnDestroy.
  virtual void OnBeforeDestroy() {}
  // Slot 8: may fill in or change the game data folder.
  virtual void ResolveGameDataRoot(std::filesystem::path& game_data_root) {}
  // Slot 9: before logging starts.
  virtual void OnLogConfig(LogConfig& config) {}
  // Slot 10: the folders to run with, now or (returning nothing) later through `resume`.
  virtual std::optional<PathConfig> ResolvePathConfig(const PathConfig& current,
                                                      std::function<void(PathConfig)> resume) {
    return current;
  }
  // Slots 11 and 12: the ImGui drawer's font and style callbacks.
  virtual void OnSetupFonts(ImFontAtlas& atlas) {}
  virtual void OnSetupStyle(ImGuiStyle& style, ui::Style& runtime_style) {}
  // Slot 13: the log sinks exist.
  virtual void OnLoggingReady() {}
  // Slot 14: the game image is loaded.
  virtual void OnModuleLoaded() {}
  // Slot 15: before the guest main thread is prepared.
  virtual void OnBeforeLaunch() {}
  // Slot 16: before the guest main thread is resumed.
  virtual void OnGuestThreadCreated(system::XThread* thread) {}
  // Slot 17: on the launch waiter, after the guest main thread ended.
  virtual void OnExecutionComplete(system::XThread* thread) {}
  // Slot 18: the overlays' drawer when there is no graphics system (none by default).
  virtual std::unique_ptr<ui::ImmediateDrawer> CreateFallbackImmediateDrawer();
  // Slots 19 and 20: the window's size changed (logical, then drawable pixels).
  virtual void OnWindowResized(uint32_t width, uint32_t height) {}
  virtual void OnWindowDrawableResized(uint32_t width, uint32_t height) {}
  // Slot 21: the user asked to close the window; true lets it close.
  virtual bool OnCloseRequested() { return true; }
  // Slot 22: the window gained (true) or lost (false) the focus.
  virtual void OnWindowFocusChanged(bool focused) {}
  // Slot 23: the window's scale changed.
  virtual void OnWindowScaleChanged(float ratio) {}
  // Slots 24 and 25: the window moved to another monitor; full screen changed.
  virtual void OnWindowMonitorChanged() {}
  virtual void OnWindowFullscreenChanged() {}
  // Slot 26: the F7 dialog, or null.
  virtual std::unique_ptr<ui::ImGuiDialog> CreateAchievementsOverlay();
  // Slot 27: the achievement toast, or null.
  virtual std::unique_ptr<ui::ImGuiDialog> CreateAchievementToast();
  // Slots 28 to 31: the start-up steps.
  virtual bool SetupEnvironment();
  virtual bool ConstructRuntime(const PathConfig& config);
  virtual bool SetupPresentation();
  virtual void LaunchModule();

  // Not virtual.
  void SetupOverlays(ui::Presenter* presenter, ui::ImmediateDrawer* immediate_drawer);
  std::function<void(PathConfig)> MakeResumeCallback();
  void SetFrameStatsProvider(ui::FrameStatsProvider provider);
  // The folders ResolveGameDataRoot searched when no game folder was given, in order; start-up
  // names them all when none holds the game.
  void SetGameDataSearched(std::vector<std::filesystem::path> folders) {
    game_data_searched_ = std::move(folders);
  }
  // Logs the message and shows it in a message box titled with the program's name.
  void ReportStartupError(const std::string& message);
  // The program's own folder: its lock, its settings file and its log folder (the executable's
  // folder; tests that run side by side from one folder give each app a folder of its own).
  virtual std::filesystem::path ProgramFolder() const;
  // The folder of the saved games under a user data folder.
  static std::filesystem::path SaveFolder(const std::filesystem::path& user_data_root);

  // Window listener (the window's close arrives here) and input listener.
  void OnClosing(ui::UIEvent& e) override;
  bool OnCloseRequested(ui::UIEvent& e) override { return OnCloseRequested(); }
  void OnMonitorUpdate(ui::MonitorUpdateEvent& e) override { OnWindowMonitorChanged(); }
  void OnFullscreenChanged(ui::UIEvent& e) override { OnWindowFullscreenChanged(); }
  void OnDpiChanged(ui::UISetupEvent& e) override { OnWindowScaleChanged(e.scale()); }
  void OnResize(ui::UISetupEvent& e) override;
  void OnFocusGained(ui::UIEvent& e) override { OnWindowFocusChanged(true); }
  void OnFocusLost(ui::UIEvent& e) override { OnWindowFocusChanged(false); }
  void OnKeyDown(ui::KeyEvent& e) override;

  // Read access for the game's hooks and for tests.
  Runtime* runtime() const { return runtime_.get(); }
  ui::Window* window() const { return window_.get(); }
  ui::ImGuiDrawer* imgui_drawer() const { return imgui_drawer_.get(); }
  ui::ImmediateDrawer* immediate_drawer() const { return immediate_drawer_.get(); }
  const PathConfig& path_config() const { return path_config_; }
  const RuntimeConfig& runtime_config() const { return runtime_config_; }
  const std::filesystem::path& config_path() const { return config_path_; }
  const std::shared_ptr<LogCaptureSink>& log_capture_sink() const { return log_capture_sink_; }
  bool shutting_down() const { return shutting_down_.load(); }
  ui::ImGuiDialog* debug_overlay() const { return debug_overlay_.get(); }
  ui::ImGuiDialog* console_dialog() const { return console_dialog_.get(); }
  ui::ImGuiDialog* settings_dialog() const { return settings_dialog_.get(); }
  ui::ImGuiDialog* achievements_overlay() const { return achievements_overlay_.get(); }

 protected:
  ReXApp(ui::WindowedAppContext& app_context, std::string name, const PPCImageInfo& image_info,
         std::string positional_options_usage = {});

 private:
  // False (after the message) when another copy holds the folder's lock, or when the folder
  // cannot be locked at all (`failed_message` of the reason).
  bool LockAgainstASecondCopy(
      const std::filesystem::path& folder, const std::string& held_message,
      const std::function<std::string(std::string_view problem)>& failed_message);
  // Logs where the saves are and keeps a second copy off them; false (after the message) when
  // another copy runs on them.
  bool LockSaveFolder();
  void RegisterWindowCvarReactions();
  void UnregisterWindowCvarReactions();
  void Launch();
  static void LaunchWaiter(ReXApp* app, system::XThread* thread);

  PPCImageInfo image_info_;
  PathConfig path_config_;
  RuntimeConfig runtime_config_;
  std::filesystem::path game_data_root_, user_data_root_, update_data_root_, cache_root_,
      metadata_root_;
  std::unique_ptr<Runtime> runtime_;
  std::unique_ptr<ui::Window> window_;
  std::thread launch_waiter_;
  std::atomic<bool> shutting_down_{false};
  std::unique_ptr<ui::ImmediateDrawer> immediate_drawer_;
  std::unique_ptr<ui::ImGuiDrawer> imgui_drawer_;
  std::shared_ptr<LogCaptureSink> log_capture_sink_;
  std::unique_ptr<ui::ImGuiDialog> debug_overlay_, console_dialog_, settings_dialog_,
      achievements_overlay_;
  std::shared_ptr<ui::ImGuiDialog> achievement_toast_;
  uint64_t achievement_callback_id_ = 0;
  ui::FrameStatsProvider frame_stats_provider_;
  std::filesystem::path config_path_;
  std::vector<uint64_t> cvar_callback_ids_;
  std::vector<std::filesystem::path> game_data_searched_;
};

}  // namespace rex
