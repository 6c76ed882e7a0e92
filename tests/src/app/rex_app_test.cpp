// The application skeleton's start-up steps in-process, on SDL's dummy video and audio drivers:
// folders and the configuration file, log levels, the GPU plugin and the window, the overlay
// binds, the window's cvar reactions, and the runtime's module path.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include <SDL.h>

#include "rex/cvar.h"
#include "rex/filesystem.h"
#include "rex/instance_lock.h"
#include "rex/kernel/kernel_state.h"
#include "rex/ui/binds.h"
#include "rex/ui/sdl_windowed_app_context.h"
#include "rex/ui/window.h"
#include "src/app/program_function_table.h"
#include "src/app/rex_app.h"
#include "src/diagnostics/log_capture_sink.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xex_writer.h"

namespace rex {
namespace {

using qf::test::TempDir;

void WriteFile(const std::filesystem::path& path, std::string_view text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(text.data(), std::streamsize(text.size()));
}

// An app that records its hooks, runs from a temporary program folder (tests running side by side
// lock folders of their own), logs into a temporary folder and may change the module path.
class TestApp : public ReXApp {
 public:
  TestApp(ui::WindowedAppContext& context, std::string name, std::filesystem::path program_folder,
          std::filesystem::path log_folder)
      : ReXApp(context, std::move(name), qf::kImageInfo),
        program_folder_(std::move(program_folder)),
        log_folder_(std::move(log_folder)) {}

  std::filesystem::path ProgramFolder() const override { return program_folder_; }
  void OnLogConfig(LogConfig& config) override { config.log_folder = log_folder_; }
  void OnConfigure(RuntimeConfig& config) override {
    if (!plugin.empty()) config.gpu_plugin = plugin;
  }
  void OnResolveModulePath(std::string& path) override {
    if (!module_path.empty()) path = module_path;
  }
  void OnModuleLoaded() override { ++modules_loaded; }

  std::string plugin;
  std::string module_path;
  int modules_loaded = 0;

 private:
  std::filesystem::path program_folder_;
  std::filesystem::path log_folder_;
};

class ReXAppTest : public ::testing::Test {
 protected:
  ReXAppTest() {
    // The host's display and sound system are never reached: the runtime's sound opens SDL's
    // dummy device.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    cvar::ResetForTesting();
    context_ = std::make_unique<ui::SDLWindowedAppContext>();
    EXPECT_TRUE(context_->Initialize());
    // The configuration file lives next to the program, named after the app.
    name_ = "qf-app-test-" + std::to_string(getpid());
    std::filesystem::create_directories(dir_ / "program");
    config_path_ = dir_ / "program" / (name_ + ".toml");
    cvar::SetFlagByName("user_data_root", (dir_ / "user").string());
    app_ = std::make_unique<TestApp>(*context_, name_, dir_ / "program", dir_ / "logs");
  }
  ~ReXAppTest() override {
    app_->OnDestroy();
    app_.reset();
    ReleaseFolderLocks();
    cvar::ResetForTesting();
  }

  void WriteConfig(std::string_view text) { WriteFile(config_path_, text); }
  void PressKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(app_->window()->sdl_window());
    e.key.keysym.sym = key;
    app_->window()->HandleSDLEvent(e);
  }

  TempDir dir_;
  std::string name_;
  std::filesystem::path config_path_;
  std::unique_ptr<ui::SDLWindowedAppContext> context_;
  std::unique_ptr<TestApp> app_;
  qf::test::LogCapture logs_;
};

TEST_F(ReXAppTest, TheConfigurationFileLoadsBeforeTheFoldersAreDecided) {
  // The file gives the folders a stronger source did not: the game folder set here (as the
  // command line would) stays, the file's cache folder applies.
  cvar::SetFlagByName("game_data_root", (dir_ / "game").string());
  WriteConfig("game_data_root = \"/elsewhere\"\ncache_root = \"" + (dir_ / "cache").string() +
              "\"\nlog_level = \"debug\"\n");
  ASSERT_TRUE(app_->SetupEnvironment());
  const PathConfig& p = app_->path_config();
  EXPECT_EQ(p.game_data_root, dir_ / "game");
  EXPECT_EQ(p.user_data_root, dir_ / "user");
  EXPECT_EQ(p.cache_root, dir_ / "cache");
  EXPECT_EQ(p.config_path, config_path_);
  // The file's log level applies in the same run.
  EXPECT_TRUE(GetLoggerRaw("core")->should_log(spdlog::level::debug));
  EXPECT_TRUE(logs_.Contains("Loaded config: " + name_ + ".toml"));
  EXPECT_TRUE(logs_.Contains("  Cache root:     " + (dir_ / "cache").string()));
  // Where the saves are is said at every level.
  EXPECT_TRUE(logs_.Contains("Saved games: " + (dir_ / "user" / "content").string()));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "logs" / (name_ + ".log")));
  // The console's capture sees every category from now on.
  RegisterLogCategory("core")->warn("captured line");
  EXPECT_NE(app_->log_capture_sink()->LatestLines(1).at(0).text.find("captured line"),
            std::string::npos);
}

TEST_F(ReXAppTest, AUserDataFolderThatCannotBeLockedStopsTheStartAndSaysWhy) {
  // Two copies must never share saves: what cannot be locked is refused, with where the folder
  // was given and what stands there. A folder whose name holds a line feed is used, and quoted
  // with the line feed escaped so that it forges no log line.
  mkfifo((dir_ / "pipe").c_str(), 0644);
  WriteFile(dir_ / "file", "x");
  struct Case {
    std::filesystem::path root;
    const char* problem;  // null: it starts
  };
  for (const Case& c : {Case{dir_ / "pipe", "That is a named pipe (FIFO), not a folder."},
                        Case{"/dev/zero", "That is a device, not a folder."},
                        Case{dir_ / "file" / "user", "Not a directory"},
                        Case{dir_ / "a\n[core] [info] b", nullptr}}) {
    std::string value;  // as a TOML basic string: the line feed escaped
    for (char ch : c.root.string()) value += ch == '\n' ? std::string("\\n") : std::string(1, ch);
    WriteConfig("user_data_root = \"" + value + "\"\n");
    cvar::ResetForTesting();  // the file's user_data_root is the one that counts
    logs_.Clear();
    testing::internal::CaptureStderr();
    const bool started = app_->SetupEnvironment();
    testing::internal::GetCapturedStderr();
    ReleaseFolderLocks();
    if (!c.problem) {
      EXPECT_TRUE(started);
      EXPECT_TRUE(
          logs_.Contains("Saved games: " + (dir_ / "a\\x0A[core] [info] b/content").string()));
      EXPECT_FALSE(logs_.Contains("\n[core] [info] b"));
      continue;
    }
    EXPECT_FALSE(started) << c.root;
    EXPECT_TRUE(logs_.Contains("Cannot lock the saved games against a second copy:\n    " +
                               c.root.string() + "\n" + c.problem +
                               "\n(given as user_data_root in " + config_path_.string() + ")\n\n"))
        << c.root;
  }
}

TEST_F(ReXAppTest, AProgramFolderThatCannotBeLockedStopsTheStart) {
  TestApp app(*context_, name_, dir_ / "gone", dir_ / "logs");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(app.SetupEnvironment());
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(logs_.Contains("Cannot lock the program folder against a second copy:\n    " +
                             (dir_ / "gone").string() + "\nNo such file or directory\n\n"));
  app.OnDestroy();
}

TEST_F(ReXAppTest, VerboseLogsAtTraceOnlyWhenTheLevelIsInfo) {
  struct Case {
    const char* level;
    spdlog::level::level_enum expected;
  };
  for (const Case& c : {Case{"info", spdlog::level::trace}, Case{"warn", spdlog::level::warn}}) {
    cvar::SetFlagByName("log_level", c.level);
    cvar::SetFlagByName("log_verbose", "true");
    ASSERT_TRUE(app_->SetupEnvironment());
    EXPECT_EQ(GetLoggerRaw("core")->level(), c.expected) << c.level;
  }
  EXPECT_FALSE(logs_.Contains("Loaded config"));  // no file, no line and no error
}

TEST_F(ReXAppTest, WithoutAGpuPluginTheWindowOpensWithoutOverlays) {
  ASSERT_TRUE(app_->SetupEnvironment());
  ASSERT_TRUE(app_->SetupPresentation());
  ASSERT_TRUE(app_->window());
  EXPECT_TRUE(app_->window()->IsOpen());
  EXPECT_EQ(app_->window()->title(), name_ + " [rexglue-v0.10.1-Release]");
  EXPECT_EQ(app_->window()->presenter(), nullptr);
  EXPECT_EQ(app_->imgui_drawer(), nullptr);
  EXPECT_FALSE(ui::IsBindRegistered("bind_debug_overlay"));
}

TEST_F(ReXAppTest, XenosShowsTheOverlaysOnTheirBinds) {
  app_->plugin = "xenos";
  ASSERT_TRUE(app_->SetupEnvironment());
  ASSERT_TRUE(app_->SetupPresentation());
  ASSERT_TRUE(app_->window()->presenter());
  ASSERT_TRUE(app_->imgui_drawer());
  for (const char* bind :
       {"bind_debug_overlay", "bind_console", "bind_settings", "bind_achievements"}) {
    EXPECT_TRUE(ui::IsBindRegistered(bind)) << bind;
  }
  PressKey(SDLK_F3);
  EXPECT_TRUE(app_->debug_overlay());
  PressKey(SDLK_BACKQUOTE);
  PressKey(SDLK_F4);
  EXPECT_TRUE(app_->console_dialog());
  EXPECT_TRUE(app_->settings_dialog());
  EXPECT_EQ(app_->imgui_drawer()->dialog_count(), 3u);
  app_->window()->presenter()->Paint();
  EXPECT_EQ(app_->imgui_drawer()->frames_drawn(), 1u);
  PressKey(SDLK_F3);
  EXPECT_FALSE(app_->debug_overlay());
  PressKey(SDLK_F7);  // no runtime, no kernel state: nothing to show
  EXPECT_FALSE(app_->achievements_overlay());

  app_->OnDestroy();
  EXPECT_FALSE(ui::IsBindRegistered("bind_console"));
  EXPECT_FALSE(app_->window());
}

TEST_F(ReXAppTest, UnknownGpuPluginStopsStartUpWithAMessageOnStandardErrorOnce) {
  // No display here: the message is on standard error once, as the log line when the console
  // shows errors, else as the box would have shown it; the reason there is no box follows.
  const std::string message = "Failed to load GPU plugin 'nope'. See log for details.";
  struct Case {
    const char* level;
    std::string opening;
  };
  for (const Case& c :
       {Case{"info", "[error] " + message}, Case{"critical", name_ + ": " + message}}) {
    cvar::SetFlagByName("log_level", c.level);
    app_->plugin = "nope";
    ASSERT_TRUE(app_->SetupEnvironment());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(app_->SetupPresentation());
    std::string err = testing::internal::GetCapturedStderr();
    size_t at = err.find(c.opening);
    EXPECT_NE(at, std::string::npos) << c.level << ":\n" << err;
    EXPECT_EQ(err.find(message, at + c.opening.size()), std::string::npos) << c.level << ":\n"
                                                                           << err;
    EXPECT_NE(err.find("(no message box could be shown: "), std::string::npos) << err;
    EXPECT_FALSE(app_->window());
  }
  EXPECT_TRUE(logs_.Contains(message));
}

TEST_F(ReXAppTest, WindowFollowsItsCvarsOnTheUIThread) {
  ASSERT_TRUE(app_->SetupEnvironment());
  ASSERT_TRUE(app_->SetupPresentation());
  ui::Window* window = app_->window();
  cvar::SetFlagByName("fullscreen", "True");  // not one of the texts that mean on
  context_->PumpOnce();
  EXPECT_FALSE(window->IsFullscreen());
  cvar::SetFlagByName("fullscreen", "true");
  context_->PumpOnce();
  EXPECT_TRUE(window->IsFullscreen());
  cvar::SetFlagByName("fullscreen", "false");
  cvar::SetFlagByName("resolution", "800x600");
  context_->PumpOnce();
  EXPECT_EQ(window->desired_logical_width(), 800u);
  EXPECT_EQ(window->desired_logical_height(), 600u);
  cvar::SetFlagByName("monitor", "0x0");
  context_->PumpOnce();
  EXPECT_EQ(window->monitor(), 0);
}

TEST_F(ReXAppTest, ModulePathHookKeepsTheGuestPathForTheLoader) {
  std::filesystem::path game = dir_ / "game";
  qf::test::XexSpec spec;
  spec.image.assign(0x11000, 0);
  spec.entry_point = 0x82010000;
  spec.title_id = 0;
  auto bytes = qf::test::BuildXex(spec);
  WriteFile(game / "sub" / "main.xex",
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  cvar::SetFlagByName("game_data_root", game.string());
  app_->module_path = "d:\\sub\\main.xex";
  ASSERT_TRUE(app_->SetupEnvironment());
  ASSERT_TRUE(app_->SetupPresentation());
  ASSERT_TRUE(app_->ConstructRuntime(app_->path_config()));
  EXPECT_EQ(app_->modules_loaded, 1);
  EXPECT_TRUE(logs_.Contains("Loaded d:\\sub\\main.xex"));

  // Launch: the guest main thread ends at once and the waiter quits the loop; a title id of 0
  // means no shader storage.
  app_->LaunchModule();
  EXPECT_EQ(context_->RunMainMessageLoop(), 0);
  EXPECT_TRUE(logs_.Contains("Execution complete"));
  EXPECT_FALSE(logs_.Contains("Initializing shader storage"));
}

TEST_F(ReXAppTest, MissingModuleIsReportedWithItsHostPath) {
  std::filesystem::create_directories(dir_ / "game");
  cvar::SetFlagByName("game_data_root", (dir_ / "game").string());
  app_->module_path = "no\\such.xex";  // no device prefix: joined whole
  ASSERT_TRUE(app_->SetupEnvironment());
  ASSERT_TRUE(app_->SetupPresentation());
  testing::internal::CaptureStderr();
  EXPECT_FALSE(app_->ConstructRuntime(app_->path_config()));
  testing::internal::GetCapturedStderr();
  // The system's own line first, then where it was looked for.
  EXPECT_TRUE(logs_.Contains(
      "Entrypoint XEX not found: " + (dir_ / "game" / "no" / "such.xex").string() +
      "\n\nThere is no such.xex in the game folder\n    " + (dir_ / "game" / "no").string()));
}

}  // namespace
}  // namespace rex
