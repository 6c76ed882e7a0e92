/*
 * Carries the application from start-up checks to process exit. OnInitialize locks the program
 * folder, reads settings, opens the log, locks the saves, builds the window and overlays, then
 * constructs the runtime and queues the launch on the UI thread. The folder members and
 * runtime_config_ are filled early and consumed when the runtime is constructed, so the steps
 * depend on their order. Once launched, the title runs on its own guest thread while a waiter
 * thread watches for its end. There are two ways out: closing the window exits the process at
 * once, while leaving the message loop goes through OnDestroy, which releases things in dependency
 * order.
 */
#include "src/app/rex_app.h"

#include <cstdlib>
#include <system_error>

#include <imgui.h>

#include "rex/audio/sdl_audio_system.h"
#include "rex/cvar.h"
#include "rex/filesystem.h"
#include "rex/graphics/gpu_plugin.h"
#include "rex/input/input_system.h"
#include "rex/instance_lock.h"
#include "rex/kernel/crt_heap.h"
#include "rex/kernel/kernel_state.h"
#include "rex/kernel/kernel_thread.h"
#include "rex/log_text.h"
#include "rex/runtime.h"
#include "rex/thread_name.h"
#include "rex/ui/binds.h"
#include "rex/ui/message_box.h"
#include "rex/ui/overlay_dialogs.h"
#include "rex/ui/window.h"
#include "rex/ui/windowed_app_context.h"
#include "src/app/startup_checks.h"
#include "src/diagnostics/log_capture_sink.h"

namespace rex {
namespace {

constexpr std::string_view kVersionSuffix = " [rexglue-v0.10.1-Release]";
// A guest path, not a host one. ConstructRuntime offers it to OnResolveModulePath, which may
// change it; before that, its file name alone serves to name the image in error texts.
constexpr std::string_view kEntryModulePath = "game:\\default.xex";

}  // namespace

// A start-up error the user can fix: logged at error level and shown in the message box, which
// carries the program's name, with the command-line arguments that had no effect after it (a
// mistyped option is the usual reason a start-up did not find what it was given). Where no box
// can be shown, standard error holds the message once: the log line when the console shows it.
void ReXApp::ReportStartupError(const std::string& message) {
  // Composed once, so the log line and the message box carry the same words, ignored arguments
  // included.
  std::string text = WithIgnoredCommandLine(message, cvar::IgnoredCommandLine());
  spdlog::logger& core = CoreLog();
  const MessageOnStderr on_stderr =
      ConsoleShows(core, spdlog::level::err) ? MessageOnStderr::kAlready : MessageOnStderr::kNotYet;
  core.error("{}", text);
  ShowSimpleMessageBox(SimpleMessageBoxType::kError, text, GetName(), on_stderr);
}

namespace {

// Where the game folder was given, for the texts that say how to give it anew.
cvar::Source GameDataRootSource() {
  return cvar::QuerySource("game_data_root").value_or(cvar::Source::kDefault);
}

// Asked before the start-up details are logged, so paths are not quoted for lines nobody would
// see. A true result also proves that the "core" logger exists, which lets SetupEnvironment
// dereference it.
bool CoreAdmitsDebug() {
  spdlog::logger* core = GetLoggerRaw("core");
  return core && core->should_log(spdlog::level::debug);
}

}  // namespace

ReXApp::ReXApp(ui::WindowedAppContext& app_context, std::string name,
               const PPCImageInfo& image_info, std::string positional_options_usage)
    : ui::WindowedApp(app_context, std::move(name), std::move(positional_options_usage)),
      image_info_(image_info) {}

// launch_waiter_ must have been joined by now, which OnDestroy does: destroying a std::thread that
// is still joinable terminates the process.
ReXApp::~ReXApp() = default;

// ---- start-up -----------------------------------------------------------------------------

bool ReXApp::OnInitialize() {
  // Environment before presentation, which reads the settings loaded there. On false, RunApp skips
  // the message loop and returns 1, but still calls OnDestroy, so tear-down has to cope with a
  // start that stopped halfway.
  if (!SetupEnvironment() || !SetupPresentation()) return false;
  std::optional<PathConfig> config = ResolvePathConfig(path_config_, MakeResumeCallback());
  if (!config) return true;  // start-up goes on in the resume callback
  if (!ConstructRuntime(*config)) return false;
  LaunchModule();
  return true;
}

// Repeats the last two steps of OnInitialize for a start that had to wait for its folders. By then
// OnInitialize has already returned true and the message loop is running, so a failure cannot be
// returned and ends the loop instead. The callback holds a plain pointer to the app, which must
// still exist when it is called.
std::function<void(PathConfig)> ReXApp::MakeResumeCallback() {
  return [this](PathConfig config) {
    if (shutting_down_.load()) return;
    if (ConstructRuntime(config)) {
      LaunchModule();
    } else {
      app_context().QuitFromUIThread();
    }
  };
}

std::filesystem::path ReXApp::ProgramFolder() const {
  return filesystem::GetExecutableFolder();
}

// For example, a user data root of /data/qf gives /data/qf/content. LockSaveFolder names this
// folder in its messages and the app's OnPostSetup points the game's content there, so both must
// get it from here.
std::filesystem::path ReXApp::SaveFolder(const std::filesystem::path& user_data_root) {
  return user_data_root / "content";
}

// Each step feeds the next: the settings decide the folders, both decide the log, and the save
// folder is locked after logging is up, so that a refusal is written to the configured log.
bool ReXApp::SetupEnvironment() {
  const std::filesystem::path exe_folder = ProgramFolder();
  // First of all, before the log file is opened (which sets the last run's log aside) or the
  // settings are read: a second copy started on the same folder leaves the running one's files
  // alone.
  if (!LockAgainstASecondCopy(
          exe_folder,
          fmt::format(
              "{0} is already running from this folder:\n    {1}\n\nOnly one copy runs per "
              "folder, as they would share its log and its settings. Switch to the running one, "
              "or close it and start {0} again.",
              GetName(), QuotePathForLog(exe_folder)),
          [&](std::string_view problem) {
            return ProgramFolderLockFailedMessage(GetName(), exe_folder, problem);
          })) {
    return false;
  }

  // The settings file is a source of settings like the command line and the environment (which
  // win over it): it is read before anything is decided from the settings, the folders first.
  const std::filesystem::path config_path = exe_folder / (GetName() + ".toml");
  // A configuration file that cannot even be looked at (a folder without permission, a broken
  // file system) is a start-up error the user can fix, not a reason to crash.
  PathProbe config_probe = ProbePath(config_path);
  if (config_probe.error == std::errc::too_many_symbolic_link_levels) {
    // A link that leads back to itself is a file that cannot be read, as one without permission
    // is: reported, and the start goes on without it.
    CoreLog().error("cannot read configuration file {}: {}; it is skipped",
                    QuotePathForLog(config_path), config_probe.error.message());
    // Clearing the probe drops the error, so the check below does not stop the start.
    config_probe = {};
  }
  if (config_probe.error) {
    ReportStartupError(fmt::format("Cannot read the configuration file {}: {}",
                                   QuotePathForLog(config_path), config_probe.error.message()));
    return false;
  }
  const bool config_exists = config_probe.exists;
  // A missing file is no error: the queries below then see the command line, the environment and
  // the defaults.
  if (config_exists) cvar::LoadConfig(config_path);

  auto folder = [](std::string_view cvar_name) {
    return std::filesystem::path(cvar::Query<std::string>(cvar_name));
  };
  std::filesystem::path game_data_root = folder("game_data_root");
  std::filesystem::path user_data_root = folder("user_data_root");
  if (user_data_root.empty()) user_data_root = filesystem::GetUserFolder() / GetName();
  std::filesystem::path update_data_root = folder("update_data_root");
  std::filesystem::path cache_root = folder("cache_root");
  // Derived from the user data root as already settled, so moving that root moves the cache with
  // it: user_data_root=/data/qf and an empty cache_root give /data/qf/cache. The update and
  // metadata roots have no such fallback and may stay empty.
  if (cache_root.empty()) cache_root = user_data_root / "cache";
  std::filesystem::path metadata_root = folder("metadata_root");

  // The hook may fill in the folder through the reference, so it has to run before the value is
  // copied to the members and path_config_ below. QuillfangApp leaves a folder that was given
  // untouched.
  ResolveGameDataRoot(game_data_root);

  // LockSaveFolder and the log lines below read these members before the paths are finally
  // resolved. ConstructRuntime sets the five folders again from the configuration it receives,
  // which may differ.
  game_data_root_ = game_data_root;
  user_data_root_ = user_data_root;
  update_data_root_ = update_data_root;
  cache_root_ = cache_root;
  metadata_root_ = metadata_root;
  config_path_ = config_path;
  path_config_ = PathConfig{game_data_root, user_data_root, update_data_root,
                            cache_root,     metadata_root,  config_path};

  std::string level_text = cvar::Query<std::string>("log_level");
  // log_verbose only lifts the level "info". With log_level=error and log_verbose on, the level
  // stays "error"; with "info" it becomes "trace".
  if (cvar::Query<bool>("log_verbose") && level_text == "info") level_text = "trace";
  CategoryLevels category_levels = ParseCategoryLevelsFromConfig(config_path);
  LogConfig log_config = BuildLogConfig(level_text, category_levels);
  log_config.app_name = GetName();
  log_config.log_folder = exe_folder / "logs";
  // The hook sees the configuration with its name and folder filled in. The cvar overrides are
  // applied after it, so what they set replaces the hook's choice.
  OnLogConfig(log_config);
  ApplyLogCvarOverrides(log_config);
  InitLogging(log_config);
  RegisterLogLevelCallback();

  // Held by the app as well as by the logging, because the console overlay, opened much later,
  // takes its lines from it. Adding it right after InitLogging lets it capture start-up messages
  // from before any overlay exists.
  log_capture_sink_ = std::make_shared<LogCaptureSink>();
  AddSink(log_capture_sink_);
  // The program folder is locked at this point but the save folder is not, so the hook may work on
  // files beside the program and should leave the saves alone.
  OnLoggingReady();

  if (!LockSaveFolder()) return false;

  if (CoreAdmitsDebug()) {
    spdlog::logger& core = *GetLoggerRaw("core");
    if (config_exists) {
      core.debug("Loaded config: {}", QuotePathForLog(config_path.filename()));
    }
    core.debug("{} starting", GetName());
    const std::pair<const char*, const std::filesystem::path*> folders[] = {
        {"  Game directory: {}", &game_data_root_},
        {"  User data:      {}", &user_data_root_},
        {"  Update data:    {}", &update_data_root_},
        {"  Cache root:     {}", &cache_root_},
        {"  Metadata root:  {}", &metadata_root_}};
    // The format strings come from the table, so fmt cannot check them at compile time: each entry
    // needs exactly one placeholder.
    for (const auto& [format, path] : folders) {
      if (!path->empty()) core.debug(fmt::runtime(format), QuotePathForLog(*path));
    }
  }
  return true;
}

// Takes the lock on `folder` itself. Another copy holding it stops start-up with `held_message`;
// a lock that cannot be taken stops it too, with `failed_message` of the reason: a copy that
// cannot tell whether another one runs would risk two writers of the same files.
bool ReXApp::LockAgainstASecondCopy(
    const std::filesystem::path& folder, const std::string& held_message,
    const std::function<std::string(std::string_view problem)>& failed_message) {
  std::string problem;
  switch (LockFolder(folder, &problem)) {
    case FolderLockResult::kLocked:
      return true;
    case FolderLockResult::kHeldElsewhere:
      ReportStartupError(held_message);
      return false;
    // The reason is known only after the attempt, which is why this message is built by a function
    // while the other one comes ready-made.
    case FolderLockResult::kUnavailable:
      ReportStartupError(failed_message(problem));
      return false;
  }
  // Reached only by a value outside the three cases above; it stops the start as well.
  return false;
}

// The saves are one folder for every program folder (under the user's data folder unless
// user_data_root says otherwise), so the program folder's lock does not cover them: two copies
// started from two folders would write the same saved games. Its lock lives in the user data
// folder, beside the save folder, whose contents are the game's alone; the folder is made when it
// is not there yet.
bool ReXApp::LockSaveFolder() {
  const std::filesystem::path saves = SaveFolder(user_data_root_);
  CoreLog().info("Saved games: {}", QuotePathForLog(saves));
  auto failed = [this](std::string_view problem) {
    return SaveFolderLockFailedMessage(
        user_data_root_, problem,
        cvar::QuerySource("user_data_root").value_or(cvar::Source::kDefault), config_path_);
  };
  const PathProbe probe = ProbePath(user_data_root_);
  std::string problem;
  std::error_code ec;
  // The lock needs an existing folder, so one is made first if necessary. The three branches cover
  // a path that cannot be examined, one that is not a folder, and one that cannot be created.
  // create_directories also returns false without an error when the folder has appeared in the
  // meantime, so only a set error code counts as failure.
  if (probe.error) {
    problem = probe.error.message();
  } else if (probe.exists && !probe.is_directory()) {
    problem = fmt::format("That is {}, not a folder.", EntryKind(probe.type));
  } else if (!probe.exists && !std::filesystem::create_directories(user_data_root_, ec) && ec) {
    problem = ec.message();
  }
  if (!problem.empty()) {
    ReportStartupError(failed(problem));
    return false;
  }
  return LockAgainstASecondCopy(
      user_data_root_,
      fmt::format(
          "{0} is already running on the same saves:\n    {1}\n\nOnly one copy runs on a save "
          "folder at a time, as two would write over each other's saved games; copies started "
          "from different folders share it. Switch to the running one, or close it and start "
          "{0} again (or give this copy saves of its own with --user_data_root=<folder>).",
          GetName(), QuotePathForLog(saves)),
      failed);
}

// Fills runtime_config_, which ConstructRuntime later moves into the runtime, and builds the
// window and overlays first so that the runtime can be handed both.
bool ReXApp::SetupPresentation() {
  runtime_config_.gpu_plugin = cvar::Query<std::string>("gpu_plugin");
  // A factory rather than an object, because the audio system is created from the Runtime, which
  // does not exist yet.
  runtime_config_.audio_factory = [](Runtime* dispatcher) {
    return audio::sdl::SDLAudioSystem::Create(dispatcher);
  };
  runtime_config_.input_factory = [](bool tool_mode) {
    return input::CreateDefaultInputSystem(tool_mode);
  };
  runtime_config_.kernel_init = kernel::InitializeKernel;

  // Runs after the defaults are in place and before the plugin is loaded, so a name set by the
  // hook takes effect here. In QuillfangApp an empty gpu_plugin becomes "xenos" unless QF_NO_GPU
  // is set in the environment.
  OnConfigure(runtime_config_);

  // A graphics system supplied by the hook wins over a plugin name. With neither, start-up goes on
  // without graphics and takes the fallback drawer path below; only a named plugin that fails to
  // load is an error.
  if (!runtime_config_.graphics && !runtime_config_.gpu_plugin.empty()) {
    runtime_config_.graphics = system::LoadGpuPlugin(runtime_config_.gpu_plugin, "any");
    if (!runtime_config_.graphics) {
      ReportStartupError(
          GpuPluginFailedMessage(runtime_config_.gpu_plugin,
                                 cvar::QuerySource("gpu_plugin").value_or(cvar::Source::kDefault),
                                 config_path_, system::KnownGpuPlugins(), CurrentLogFile()));
      return false;
    }
  }
  system::IGraphicsSystem* graphics = runtime_config_.graphics.get();
  if (graphics) {
    uint32_t status = graphics->Setup(app_context());
    // Values up to 0x3FFFFFFF count as success: 0 passes, 0xC0000001 fails. The runtime set-up and
    // image load checks in ConstructRuntime use the same boundary.
    if (status > 0x3FFFFFFF) {
      CoreLog().error("Graphics presentation setup failed: {:08X}", status);
      return false;
    }
  }

  window_ = ui::Window::Create(app_context(), GetName());
  if (!window_) {
    CoreLog().error("Failed to create window");
    return false;
  }
  window_->SetTitle(GetName() + std::string(kVersionSuffix));
  // The listeners, full-screen state, monitor and cvar reactions are all set before Open, so
  // events raised while the window opens already find this object listening.
  window_->AddListener(this);
  window_->AddInputListener(this, 0);
  if (cvar::Query<bool>("fullscreen")) window_->SetFullscreen(true);
  window_->SetMonitor(cvar::Query<int32_t>("monitor"));
  RegisterWindowCvarReactions();
  window_->Open();

  // Overlays need an immediate drawer. The fallback made in this class is null, so without
  // graphics imgui_drawer_ stays null and OnCreateDialogs is not called; a graphics system without
  // a drawer source ends the same way. Later code therefore checks imgui_drawer_ before using it.
  if (!graphics) {
    immediate_drawer_ = CreateFallbackImmediateDrawer();
    if (immediate_drawer_) SetupOverlays(nullptr, immediate_drawer_.get());
  } else if (ui::Presenter* presenter = graphics->presenter()) {
    if (graphics->has_immediate_drawer_source()) {
      immediate_drawer_ = graphics->CreateImmediateDrawer();
      if (immediate_drawer_) {
        immediate_drawer_->SetPresenter(presenter);
        SetupOverlays(presenter, immediate_drawer_.get());
      }
    }
    window_->SetPresenter(presenter);
  }
  return true;
}

void ReXApp::RegisterWindowCvarReactions() {
  // Changes may arrive on any thread; the window is only touched on the UI thread.
  auto react = [this](std::string_view name,
                      std::function<void(ui::Window&, const std::string&)> f) {
    // The id is kept so that OnDestroy can remove the callback, which holds a pointer to this
    // object.
    cvar_callback_ids_.push_back(
        cvar::RegisterChangeCallback(name, [this, f](std::string_view, std::string_view value) {
          // The value is copied into a string, as the view may no longer be valid when the queued
          // call runs. The window is checked inside the call for the same reason: it may have been
          // released in between.
          app_context().CallInUIThread([this, f, text = std::string(value)] {
            if (window_) f(*window_, text);
          });
        }));
  };
  react("fullscreen", [](ui::Window& w, const std::string& v) {
    // Only these three spellings, in lower case, turn full screen on; any other text turns it off.
    w.SetFullscreen(v == "1" || v == "yes" || v == "true");
  });
  react("fullscreen_exclusive", [](ui::Window& w, const std::string&) { w.RefreshFullscreen(); });
  react("monitor", [](ui::Window& w, const std::string& v) { w.SetMonitor(ParseMonitorIndex(v)); });
  // The changed value itself is ignored. Width and height are resolved together from the current
  // settings, so all three size settings lead to one consistent result.
  auto resize = [](ui::Window& w, const std::string&) {
    uint32_t width = 0, height = 0;
    ui::Window::ResolveConfiguredLogicalSize(width, height);
    w.SetDesiredLogicalSize(width, height);
  };
  react("window_width", resize);
  react("window_height", resize);
  react("resolution", [resize](ui::Window& w, const std::string& v) {
    resize(w, v);
    w.RefreshFullscreen();
  });
}

void ReXApp::UnregisterWindowCvarReactions() {
  for (uint64_t id : cvar_callback_ids_) cvar::UnregisterChangeCallback(id);
  cvar_callback_ids_.clear();
}

// The presenter is null on the fallback path. The drawer is connected to both its partners before
// OnCreateDialogs runs at the end, so dialogs made there get a drawer that is ready for use.
void ReXApp::SetupOverlays(ui::Presenter* presenter, ui::ImmediateDrawer* immediate_drawer) {
  imgui_drawer_ = std::make_unique<ui::ImGuiDrawer>(
      window_.get(), 64, [this](ImFontAtlas& atlas) { OnSetupFonts(atlas); },
      [this](ImGuiStyle& style, ui::Style& runtime_style) { OnSetupStyle(style, runtime_style); });
  imgui_drawer_->SetPresenter(presenter);
  imgui_drawer_->SetImmediateDrawer(immediate_drawer);

  // Each of these binds toggles by existence: a null pointer means closed, and closing destroys
  // the dialog. The actions capture this object, so OnDestroy removes the binds before it releases
  // anything.
  ui::RegisterBind("bind_debug_overlay", "F3", "Toggle debug overlay", [this] {
    if (debug_overlay_) {
      debug_overlay_.reset();
    } else {
      debug_overlay_ =
          std::make_unique<ui::DebugOverlayDialog>(imgui_drawer_.get(), frame_stats_provider_);
    }
  });
  ui::RegisterBind("bind_console", "Backtick", "Toggle console overlay", [this] {
    if (console_dialog_) {
      console_dialog_.reset();
    } else {
      console_dialog_ = std::make_unique<ui::ConsoleDialog>(
          imgui_drawer_.get(), std::shared_ptr<ui::ConsoleLineSource>(log_capture_sink_));
    }
  });
  ui::RegisterBind("bind_settings", "F4", "Toggle settings overlay", [this] {
    if (settings_dialog_) {
      settings_dialog_.reset();
    } else {
      settings_dialog_ = std::make_unique<ui::SettingsDialog>(imgui_drawer_.get(), config_path_);
    }
  });
  ui::RegisterBind("bind_achievements", "F7", "Toggle achievements overlay", [this] {
    if (achievements_overlay_) {
      achievements_overlay_.reset();
    } else {
      // May yield null while there is no kernel yet; the key then shows nothing and the next press
      // tries again.
      achievements_overlay_ = CreateAchievementsOverlay();
    }
  });

  OnCreateDialogs(imgui_drawer_.get());
}

void ReXApp::SetFrameStatsProvider(ui::FrameStatsProvider provider) {
  frame_stats_provider_ = std::move(provider);
  // An overlay opened before the provider was set received the earlier one, so it is updated in
  // place. With no overlay open the cast gives null, and the next one opened picks up the stored
  // provider.
  if (auto* overlay = dynamic_cast<ui::DebugOverlayDialog*>(debug_overlay_.get())) {
    overlay->SetFrameStatsProvider(frame_stats_provider_);
  }
}

std::unique_ptr<ui::ImmediateDrawer> ReXApp::CreateFallbackImmediateDrawer() {
  return nullptr;
}

// ---- window and input listeners ----------------------------------------------------------

void ReXApp::OnResize(ui::UISetupEvent& e) {
  OnWindowDrawableResized(e.width(), e.height());
  OnWindowResized(e.width(), e.height());
}

void ReXApp::OnKeyDown(ui::KeyEvent& e) {
  ui::ProcessKeyEvent(e);
}

}  // namespace rex

// ---- runtime and launch ------------------------------------------------------------------

namespace rex {

// Checks the game folder before touching any member, then builds the runtime, loads the image and
// runs the app's hooks, returning false at the first failure. Setup takes runtime_config_ by move,
// so only one call gets the full configuration; OnInitialize and the resume callback keep to this,
// as just one of them makes the call.
bool ReXApp::ConstructRuntime(const PathConfig& config) {
  // Messages name the folders searched when none was given, else the one given.
  std::string module_name = ModuleHostPath({}, kEntryModulePath).filename().string();
  if (config.game_data_root.empty()) {
    ReportStartupError(NoGameFoundMessage(game_data_searched_, module_name));
    return false;
  }
  PathProbe root = ProbePath(config.game_data_root);
  if (root.error) {
    ReportStartupError(fmt::format("Cannot read the game folder {}: {}",
                                   QuotePathForLog(config.game_data_root), root.error.message()));
    return false;
  }
  // A folder searched for (the option not given) that is missing or a file holds no game.
  if (!game_data_searched_.empty() && !root.is_directory()) {
    ReportStartupError(NoGameFoundMessage(game_data_searched_, module_name));
    return false;
  }
  // A folder that was searched for has been dealt with above, so this message and the next concern
  // a folder that was given, and can say where it was set.
  if (!root.exists) {
    ReportStartupError(GameFolderMissingMessage(config.game_data_root, module_name,
                                                GameDataRootSource(), config_path_));
    return false;
  }
  if (!root.is_directory()) {
    ReportStartupError(GameFolderNotAFolderMessage(config.game_data_root, root.type, module_name,
                                                   GameDataRootSource(), config_path_));
    return false;
  }

  game_data_root_ = config.game_data_root;
  user_data_root_ = config.user_data_root;
  update_data_root_ = config.update_data_root;
  cache_root_ = config.cache_root;
  metadata_root_ = config.metadata_root;

  // Released explicitly, since the assignment alone would construct the new runtime while the old
  // one still existed.
  runtime_.reset();
  runtime_ = std::make_unique<Runtime>(game_data_root_, user_data_root_, update_data_root_,
                                       cache_root_, metadata_root_);
  // Handed over before Setup so that it can use them. The window and the drawer are plain pointers
  // still owned by the app, and OnDestroy clears them in the runtime.
  runtime_->set_app_context(&app_context());
  if (window_) runtime_->set_window(window_.get());
  if (imgui_drawer_) runtime_->set_imgui_drawer(imgui_drawer_.get());

  uint32_t status = runtime_->Setup(image_info_, std::move(runtime_config_));
  if (status >= 0x40000000) {
    CoreLog().error("Runtime setup failed: {:08X}", status);
    return false;
  }
  input::InputSystem* input = runtime_->input_system();
  if (window_ && input) input->AttachWindow(window_.get());
  if (image_info_.post_setup_hook) image_info_.post_setup_hook();
  // Until the game's app installs its own gate, the game hears input only while no ImGui window
  // wants the mouse.
  if (input) {
    ImGuiIO* io = imgui_drawer_ ? imgui_drawer_->GetIO() : nullptr;
    // Without an ImGui drawer io is null and the callback returns true, so the game hears all
    // input.
    input->SetActiveCallback([io] { return !io || !io->WantCaptureMouse; });
  }

  std::string module_path(kEntryModulePath);
  OnResolveModulePath(module_path);
  std::filesystem::path host_path = ModuleHostPath(game_data_root_, module_path);
  // Taken again because the hook may have named another image.
  module_name = host_path.filename().string();
  // The image is found whatever its letter case (DEFAULT.XEX, as copied from a disc).
  if (std::optional<std::filesystem::path> found =
          FindAnyCase(host_path.parent_path(), host_path.filename().string());
      found && *found != host_path && module_path.ends_with(module_name)) {
    // Only the file name at the end of the guest path is replaced. For "game:\default.xex", 17
    // characters with a name of 11, the replacement starts at 6 and gives "game:\DEFAULT.XEX". The
    // ends_with test above guarantees that the subtraction cannot go below zero.
    module_path.replace(module_path.size() - module_name.size(), module_name.size(),
                        found->filename().string());
    host_path = *found;
  }
  PathProbe module = ProbePath(host_path);
  if (module.error) {
    ReportStartupError(fmt::format("Cannot read the game image {}: {}", QuotePathForLog(host_path),
                                   module.error.message()));
    return false;
  }
  if (!module.exists) {
    ReportStartupError(
        NoGameInFolderMessage(host_path, game_data_searched_, GameDataRootSource(), config_path_));
    return false;
  }
  // Loading takes the guest path, while the probe above and the messages use the host path, which
  // is why both were corrected to the name on disk.
  status = runtime_->LoadXexImage(module_path);
  if (status > 0x3FFFFFFF) {
    ReportStartupError(
        ImageLoadFailedMessage(module_path, status, host_path, runtime_->last_load_error()));
    return false;
  }
  // The image is in memory but no launch has been prepared, so the hook can alter guest data
  // before the title reads it; QuillfangApp binds its class tables here.
  OnModuleLoaded();

  if (image_info_.init_guest_crt_heap == 1) {
    if (!kernel::crt::InitHeap(cvar::Query<uint32_t>("rexcrt_heap_size_mb"), *runtime_)) {
      CoreLog().error("Failed to initialize rexcrt heap");
      return false;
    }
  }
  // The last step before the launch is queued: thread names, input drivers and content folders set
  // here are in place before the title's main thread is resumed.
  OnPostSetup();
  return true;
}

// Deferred, so that OnInitialize or the resume callback returns first and the launch runs from the
// UI thread's queue.
void ReXApp::LaunchModule() {
  app_context().CallInUIThreadDeferred([this] { Launch(); });
}

void ReXApp::Launch() {
  system::KernelState* kernel = runtime_ ? runtime_->kernel_state() : nullptr;
  if (!achievement_toast_) achievement_toast_ = CreateAchievementToast();
  // An id of 0 means no callback is registered, which keeps a second one from being added;
  // OnDestroy sets it back to 0.
  if (achievement_toast_ && achievement_callback_id_ == 0 && kernel) {
    // A weak pointer, because a notification can arrive while OnDestroy lets go of the toast: lock
    // either keeps the toast alive for the call or gives nothing. The cast below relies on
    // CreateAchievementToast making exactly an AchievementToastDialog.
    std::weak_ptr<ui::ImGuiDialog> weak_toast = achievement_toast_;
    achievement_callback_id_ = kernel->achievement_manager().RegisterNotificationCallback(
        [weak_toast](const system::Achievement& a) {
          if (auto toast = weak_toast.lock()) {
            static_cast<ui::AchievementToastDialog*>(toast.get())
                ->Notify({a.id, a.title, a.description, a.gamerscore, a.unlocked});
          }
        });
  }
  OnBeforeLaunch();

  system::object_ref<system::XThread> thread =
      runtime_ ? runtime_->PrepareModuleLaunch() : system::object_ref<system::XThread>();
  if (!thread) {
    CoreLog().error("Failed to launch module");
    app_context().QuitFromUIThread();
    return;
  }
  system::IGraphicsSystem* graphics = runtime_->graphics_system();
  // The storage is kept per title, so it needs the id of the loaded image, and it is requested
  // before Resume, ahead of the title's first drawing. An empty cache root or a title id of 0
  // skips it.
  if (graphics && !cache_root_.empty() && kernel) {
    uint32_t title_id = kernel->title_id();
    if (title_id != 0) {
      CoreLog().info("Initializing shader storage for title {:08X}...", title_id);
      graphics->InitializeShaderStorage(cache_root_, title_id, true);
    }
  }
  // The last chance to adjust the guest thread before it runs.
  OnGuestThreadCreated(thread.get());
  thread->Resume();
  // The launch runs once; storing over a running waiter would be a fault worth stopping at.
  launch_waiter_ = std::thread(&ReXApp::LaunchWaiter, this, thread.release());
}

// Waits on its own host thread for the title's main thread to end, leaving the UI thread free. It
// owns the reference that Launch gave up with release() and returns it on the last line; without
// that the thread object would leak.
void ReXApp::LaunchWaiter(ReXApp* app, system::XThread* thread) {
  SetCurrentThreadName("launch waiter");
  thread->Wait(0, 0, false, nullptr);
  app->OnExecutionComplete(thread);
  CoreLog().info("Execution complete");
  // When the window is already closing, that path ends the process itself. Otherwise the quit is
  // queued with a reference to the context alone, not the app, because RunApp keeps the context
  // alive longer than the app.
  if (!app->shutting_down_.load()) {
    ui::WindowedAppContext& context = app->app_context();
    context.CallInUIThread([&context] { context.QuitFromUIThread(); });
  }
  thread->Release();
}

std::unique_ptr<ui::ImGuiDialog> ReXApp::CreateAchievementsOverlay() {
  system::KernelState* kernel = runtime_ ? runtime_->kernel_state() : nullptr;
  if (!kernel || !imgui_drawer_ || !immediate_drawer_) return nullptr;
  system::AchievementManager* manager = &kernel->achievement_manager();
  // The list is read anew on each call, so later unlocks show up. The manager belongs to the
  // kernel state, so the overlay must be gone before the runtime is, an order OnDestroy keeps.
  return std::make_unique<ui::AchievementsOverlayDialog>(imgui_drawer_.get(), [manager] {
    std::vector<ui::AchievementEntry> out;
    for (const system::Achievement& a : manager->achievements()) {
      out.push_back({a.id, a.title, a.description, a.gamerscore, a.unlocked});
    }
    return out;
  });
}

std::unique_ptr<ui::ImGuiDialog> ReXApp::CreateAchievementToast() {
  if (!imgui_drawer_ || !immediate_drawer_ || !runtime_) return nullptr;
  return std::make_unique<ui::AchievementToastDialog>(imgui_drawer_.get());
}

// ---- closing and tear-down ---------------------------------------------------------------

void ReXApp::OnClosing(ui::UIEvent&) {
  CoreLog().info("Window closing, shutting down...");
  // Set before the title is terminated: that termination can wake LaunchWaiter, which must then
  // see the flag and not queue a quit.
  shutting_down_.store(true);
  if (runtime_) {
    if (system::KernelState* kernel = runtime_->kernel_state()) kernel->TerminateTitle();
  }
  CoreLog().info("Title terminated; hard-exiting process.");
  // _Exit runs no destructors or exit handlers and flushes no streams, so log lines still buffered
  // would be lost without this. OnDestroy is not reached on this path either.
  FlushLogging();
  std::_Exit(0);
}

// Also runs after a start that failed partway, hence the null checks. Users go before what they
// use: binds, dialogs, ImGui drawer, immediate drawer, window and finally the runtime.
void ReXApp::OnDestroy() {
  OnBeforeDestroy();
  for (const char* bind :
       {"bind_debug_overlay", "bind_console", "bind_settings", "bind_achievements"}) {
    ui::UnregisterBind(bind);
  }
  // Done while the runtime still exists, as the manager holding the callback belongs to its kernel
  // state.
  if (achievement_callback_id_ != 0 && runtime_) {
    if (system::KernelState* kernel = runtime_->kernel_state()) {
      kernel->achievement_manager().UnregisterCallback(achievement_callback_id_);
    }
  }
  achievement_callback_id_ = 0;
  achievement_toast_.reset();
  achievements_overlay_.reset();
  settings_dialog_.reset();
  console_dialog_.reset();
  debug_overlay_.reset();
  if (imgui_drawer_) {
    imgui_drawer_->SetPresenter(nullptr);
    imgui_drawer_->SetImmediateDrawer(nullptr);
    imgui_drawer_.reset();
  }
  if (immediate_drawer_) {
    immediate_drawer_->SetPresenter(nullptr);
    immediate_drawer_.reset();
  }
  // The runtime outlives the window and the drawer, so its plain pointers to them are cleared.
  if (runtime_) {
    runtime_->set_window(nullptr);
    runtime_->set_imgui_drawer(nullptr);
  }
  if (window_) window_->SetPresenter(nullptr);
  // Blocks until the guest thread has ended. It has to come before the window and runtime are
  // released, as the waiter still uses the app and a kernel thread object.
  if (launch_waiter_.joinable()) launch_waiter_.join();
  UnregisterWindowCvarReactions();
  if (window_) {
    window_->RemoveInputListener(this);
    window_->RemoveListener(this);
    window_.reset();
  }
  runtime_.reset();
}

}  // namespace rex
