#include "src/app/quillfang_app.h"

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/files/unpack_workers.h"
#include "core/session/qos_worker.h"
#include "core/session/session_worker.h"
#include "core/sound/sound.h"
#include "core/system/text_verify.h"
#include "game_classes.h"
#include "platform/xam/xcontent.h"
#include "platform/xapi/xfile.h"
#include "rex/cvar.h"
#include "rex/filesystem.h"
#include "rex/input/input_system.h"
#include "rex/log_text.h"
#include "rex/logging.h"
#include "rex/thread_name.h"
#include "rex/ui/binds.h"
#include "rex/ui/sdl_windowed_app_context.h"
#include "src/app/config_writer.h"
#include "src/app/game_exit.h"
#include "src/app/keyboard_input.h"
#include "src/app/startup_checks.h"
#include "src/diagnostics/crash_report.h"
#include "src/diagnostics/left_reports.h"
#include "src/diagnostics/perf_tools.h"
#include "src/diagnostics/sampling_profiler.h"
#include "src/menu/host_system_dialogs.h"
#include "src/menu/qf_menu.h"

namespace qf {

QuillfangApp::QuillfangApp(rex::ui::WindowedAppContext& app_context,
                           const rex::PPCImageInfo& image_info)
    : rex::ReXApp(app_context, "quillfang", image_info, "") {}

void ChooseDefaultGpuPlugin(rex::RuntimeConfig& config) {
  if (!config.graphics && config.gpu_plugin.empty() && !std::getenv("QF_NO_GPU")) {
    config.gpu_plugin = "xenos";
  }
}

void QuillfangApp::OnConfigure(rex::RuntimeConfig& config) {
  RaiseTimerResolution();
  ChooseDefaultGpuPlugin(config);
}

std::vector<std::filesystem::path> GameDataCandidates(
    const std::filesystem::path& executable_folder) {
  return {executable_folder / "assets", executable_folder};
}

std::filesystem::path FindGameDataRoot(const std::filesystem::path& executable_folder) {
  for (const std::filesystem::path& candidate : GameDataCandidates(executable_folder)) {
    if (rex::FindAnyCase(candidate, "default.xex")) return candidate;
  }
  return executable_folder / "assets";
}

void QuillfangApp::ResolveGameDataRoot(std::filesystem::path& game_data_root) {
  if (!game_data_root.empty()) return;
  const std::filesystem::path exe_folder = rex::filesystem::GetExecutableFolder();
  game_data_root = FindGameDataRoot(exe_folder);
  SetGameDataSearched(GameDataCandidates(exe_folder));
}

void NameGameThreads() {
  const std::pair<rex::GuestAddr, const char*> names[] = {
      {SoundThreadAddress, "sound"},
      {UnpackWorkerThreadAddress, "loader 1"},
      {UnpackWorkerThread1Address, "loader 2"},
      {UnpackWorkerThread2Address, "loader 3"},
      {SessionWorkerThreadAddress, "session worker"},
      {QosWorkerThreadAddress, "session qos"},
      {TextVerifyThreadAddress, "text check"},
  };
  for (const auto& [entry, name] : names) rex::NameGuestThreadEntry(entry, name);
}

void QuillfangApp::OnModuleLoaded() {
  if (!runtime()) return;
  rex::ClassBindReport report = BindGameClasses(runtime()->base());
  rex::CoreLog().debug(
      "class tables: {} slots bound, {} kept as they were, {} with nothing to bind", report.bound,
      report.clashes, report.unbound);
}

// With the program folder locked and the log open, before the crash handler and the profiler can
// write anything: what a copy that ended left unfinished there.
void QuillfangApp::OnLoggingReady() {
  TakeUpLeftReports(ProgramFolder());
}

void QuillfangApp::OnPostSetup() {
  NameGameThreads();
  if (rex::cvar::Query<bool>("qf_crash_handler")) InstallCrashHandler();
  SetFrameStatsProvider([] { return ReadFrameStats(); });
  StartProfilerIfEnabled();
  StartTitleExitWatcher();
  // The game opens its files (game:\...) under the game data folder.
  if (runtime()) xapi::SetGameDataRoot(runtime()->game_data_root());
  // Saved games live in the user data folder; without one the storage device is not there.
  if (runtime() && !runtime()->user_data_root().empty()) {
    xam::SetContentFolder(SaveFolder(runtime()->user_data_root()));
  }
  rex::input::InputSystem* input = runtime() ? runtime()->input_system() : nullptr;
  if (!input) return;
  input->AddDriver(CreateKeyboardDriver(window()));
  if (rex::cvar::Query<bool>("qf_all_controllers_player1")) {
    input->SetDeviceAssignment(std::make_unique<rex::input::SharedAssignment>());
  }
  ConnectQfMenuInput(input);
}

void QuillfangApp::OnCreateDialogs(rex::ui::ImGuiDrawer* drawer) {
  std::filesystem::path config_path = rex::filesystem::GetExecutableFolder() / kConfigFileName;
  SetUpSettingsMenu(drawer, window(), config_path);
  SetUpSystemDialogs(drawer);
  rex::ui::RegisterBind("bind_qf_menu", "F1", "Toggle the Quillfang settings menu",
                        [] { ToggleSettingsMenu(); });
}

void QuillfangApp::OnBeforeDestroy() {
  TearDownSystemDialogs();
  StartShutdownWatchdogOnce();
}

bool QuillfangApp::OnCloseRequested() {
  StartShutdownWatchdogOnce();
  return true;
}

int RunApp(int argc, char** argv, AppCreator creator) {
  // A write past a file size limit fails (EFBIG) and its writer says why, rather than ending the
  // program without a word.
  ::signal(SIGXFSZ, SIG_IGN);
  // Arguments arrive as UTF-8 already; one pointer per argument, as the cvar parser expects.
  std::vector<std::string> positional = rex::cvar::Init(argc, argv);
  rex::cvar::ApplyEnvironment();
  rex::InitLoggingEarly();

  auto context = std::make_unique<rex::ui::SDLWindowedAppContext>();
  if (!context->Initialize()) return 1;

  std::unique_ptr<rex::ui::WindowedApp> app = creator(*context);
  app->SetParsedPositionalOptions(
      rex::ui::PairPositionalOptions(app->GetPositionalOptions(), positional));
  // A word the program has no use for is most often the value of an option written with a space
  // ("--game_data_root /games/qf").
  for (size_t i = app->GetPositionalOptions().size(); i < positional.size(); ++i) {
    rex::CoreLog().warn("command line: '{}' is not an option (--name=value); ignored",
                        rex::QuoteForLog(positional[i]));
    rex::cvar::NoteIgnoredArgument(positional[i], "not an option (options are --name=value)");
  }

  int exit_code = 1;
  if (app->OnInitialize()) exit_code = context->RunMainMessageLoop();
  context->ExecutePendingFunctionsFromUIThread(false);
  app->OnDestroy();
  app.reset();
  context.reset();
  return exit_code;
}

}  // namespace qf
