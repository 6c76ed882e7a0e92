// Logging by category on spdlog. Every category logger writes to one shared fan-out sink, so a
// sink added once (a file, the console, a test capture) sees every category.
//
// Start-up order: InitLoggingEarly (console only; lines are also kept in a small backlog), then
// BuildLogConfig / ApplyLogCvarOverrides / InitLogging (levels, the log file), which writes the
// backlog into the file so that the file holds the whole run. Loggers are synchronous: after
// FlushLogging every line is written, which the exit paths that end the process at once rely on.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <spdlog/sinks/sink.h>
#include <spdlog/spdlog.h>

namespace rex {

// Registers a category once (thread-safe) and returns its logger; later calls return the same one.
std::shared_ptr<spdlog::logger> RegisterLogCategory(std::string_view name);
// The logger of a category, or nullptr when it was never registered.
spdlog::logger* GetLoggerRaw(std::string_view name);
// Adds a sink that receives the lines of every category, present and future.
void AddSink(std::shared_ptr<spdlog::sinks::sink> sink);
void RemoveSink(const std::shared_ptr<spdlog::sinks::sink>& sink);
void FlushLogging();

// The "core" category, registered on first use: host log lines and runtime notes.
spdlog::logger& CoreLog();

// The categories the translated game, the platform stand-ins and the host log under, one per
// module or topic, each registered on first use (thread-safe). A line's topic is its category,
// never a word in its text, so the configuration's [log_levels] table can set each one apart.
spdlog::logger& AudioLog();      // "audio": the audio engine, its voices and the audio output
spdlog::logger& ContainerLog();  // "container": the game's maps, lists and vectors
spdlog::logger& CrtLog();        // "crt": the runtime library stand-ins (heap, vectors, exit)
spdlog::logger& D3DLog();        // "d3d": the Direct3D device and texture loader stand-ins
spdlog::logger& DrawLog();       // "draw": draw lists, faders, deferred releases, growable vectors
spdlog::logger& FileLog();       // "file": game files and the loaders
spdlog::logger& FlowLog();       // "flow": the system flow and its states
spdlog::logger& FontLog();       // "font": fonts and their glyph data
spdlog::logger& GameLog();       // "game": start-up and the frame loop
spdlog::logger& GfxLog();        // "gfx": graphics set-up, GPU programs, graphics slots
spdlog::logger& GpuLog();        // "gpu": the host graphics system and its presenter
spdlog::logger& HandleLog();     // "handle": handles and their holders
spdlog::logger& InputLog();      // "input": controllers, keyboard, pad records, listeners, slots
spdlog::logger& MenuLog();       // "menu": the host's settings menu
spdlog::logger& MovieLog();      // "movie": the movie player stand-in
spdlog::logger& ProfileLog();    // "profile": the sampling profiler and performance tools
spdlog::logger& RecordLog();     // "record": the global records and the play progress
spdlog::logger& SceneLog();      // "scene": scenes and the switches between them
spdlog::logger& SessionLog();    // "session": the network session library and the session layer
spdlog::logger& SpriteLog();     // "sprite": sprites and their frame data
spdlog::logger& StageLog();      // "stage": the stage types, their events and slot commands
spdlog::logger& SystemLog();     // "system": users, notifications, the system UI, platform requests
spdlog::logger& TextLog();       // "text": text objects and their layout
spdlog::logger& UiLog();         // "ui": widgets, menus and panels
spdlog::logger& WorldLog();      // "world": world objects, their registry and lists

// ---- configuration --------------------------------------------------------------------------

// Category name -> level, as given by the [log_levels] table of the configuration file.
using CategoryLevels = std::map<std::string, spdlog::level::level_enum, std::less<>>;

struct LogConfig {
  std::string app_name;                                   // names the log file: <app_name>.log
  std::filesystem::path log_folder;                       // empty: no log file
  spdlog::level::level_enum level = spdlog::level::info;  // every category without its own
  CategoryLevels category_levels;
  bool log_to_console = true;  // standard error
  std::string pattern = "[%H:%M:%S.%e] [%n] [%l] %v";
};

// Reads a level text: trace, debug, info, warn (or warning), error, critical (or fatal), off.
std::optional<spdlog::level::level_enum> ParseLogLevel(std::string_view text);

// Console logging at the level the log_level cvar has now (command line and environment already
// applied). Safe to call more than once.
void InitLoggingEarly();

// The level text and category levels made into a configuration. An unknown level text logs a
// warning and gives info.
LogConfig BuildLogConfig(std::string_view level_text, const CategoryLevels& category_levels);

// Category levels from the [log_levels] table of a TOML configuration file, for example
//   [log_levels]
//   gpu = "warn"
// A missing file gives none; an unreadable file or entry is logged and skipped. Keys that are
// settings (a setting line appended below the table) are not categories.
CategoryLevels ParseCategoryLevelsFromConfig(const std::filesystem::path& path);

// Applies the logging settings the user gave explicitly (log_level and log_verbose from the
// command line, the environment or the configuration file) over whatever the application's own
// hook put into the configuration.
void ApplyLogCvarOverrides(LogConfig& config);

// Applies levels and the pattern to every category, present and future, and opens the log file
// <log_folder>/<app_name>.log (fresh each run: the last run's file is set aside beside it as
// PreviousLogFile, replacing the one before; one that cannot be set aside is never emptied: this
// run's lines are added after its own, with a line that says why). The file is never opened
// through a symbolic link, nor when it is no plain file. A log file that cannot be opened is
// logged; logging then goes on to the console without it. Returns false in that case.
bool InitLogging(const LogConfig& config);

// Makes later changes of log_level and log_verbose re-level every category. Registers once.
void RegisterLogLevelCallback();

// Sets one category's level now and for the rest of the run (a later InitLogging re-applies its
// configuration).
void SetCategoryLevel(std::string_view category, spdlog::level::level_enum level);

// The file InitLogging opened, or empty.
std::filesystem::path CurrentLogFile();
// Where the last run's log is kept: the name with ".1" before its extension (quillfang.1.log).
std::filesystem::path PreviousLogFile(const std::filesystem::path& log_file);

// Whether a line of `logger` at `level` reaches standard error (the console is attached and the
// logger admits the level).
bool ConsoleShows(const spdlog::logger& logger, spdlog::level::level_enum level);

}  // namespace rex
