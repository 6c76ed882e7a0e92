// Configuration variables (cvars): named, typed settings registered by the runtime and by host
// source files, set from the command line (--name=value), the environment (REX_<NAME>) and the
// configuration file, queried by name from any thread.
//
// Precedence: a value given on the command line wins over the environment, which wins over the
// configuration file, which wins over the default. SetFlagByName (a settings dialog, the menu)
// always applies.
//
// Text rules, used wherever a value arrives as text (command line, environment, SetFlagByName,
// scalar values of the configuration file):
//   bool    true for exactly "1", "yes" and "true", false for exactly "0", "no" and "false";
//           any other text ("True", "on", "maybe", an empty text) is rejected and the value kept.
//   integer an optional "-" and decimal digits, nothing else; a text without digits, with other
//           characters or outside the flag's integer range is rejected and the value kept.
//   double  a whole decimal or scientific number, finite; anything else is rejected.
//   string  any text.
// A flag with a declared range clamps an accepted value into it (and says so in the log).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rex::cvar {

enum class FlagType : uint8_t { kBool, kInt32, kInt64, kDouble, kString };

// Whether a change takes effect while the program runs (1) or only at the next start (0).
// Settings views show "(after restart)" for kRequiresRestart.
enum class Lifecycle : uint8_t { kRequiresRestart = 0, kHotReload = 1 };

// Where the current value of a flag came from.
enum class Source : uint8_t { kDefault, kConfigFile, kEnvironment, kCommandLine, kRuntime };

struct FlagInfo {
  std::string name;
  std::string category;
  std::string description;
  FlagType type = FlagType::kString;
  Lifecycle lifecycle = Lifecycle::kHotReload;
  std::string default_text;
  // Declared range of an integer or double flag (both set or both empty).
  std::optional<double> min, max;
};

// ---- start-up -------------------------------------------------------------------------------

// Consumes the options written --name=value (and --name alone for a bool flag, meaning true) and
// returns the remaining positional arguments in order. argv[0] is the program and is skipped; an
// argument "--" ends the options. An option that names no registered flag is logged and kept: a
// flag registered later under that name takes it.
std::vector<std::string> Init(int argc, const char* const* argv);

// The arguments of the last Init that had no effect, in the order given, each as
// "<argument>: <why>": an option without the value its flag needs, a name no flag has (unless a
// flag registered since took it), a value its flag refused; then those the program added with
// NoteIgnoredArgument (positional arguments it has no use for). A start-up that fails shows them,
// as a mistyped option is the usual reason it did not find what it was given.
std::vector<std::string> IgnoredCommandLine();
void NoteIgnoredArgument(std::string_view argument, std::string_view why);

// Applies REX_<NAME> environment variables (the flag name upper-cased) to every registered flag
// not set on the command line.
void ApplyEnvironment();

// Reads a TOML configuration file. Every key, in any table, whose name is a registered flag sets
// that flag (unless the command line or the environment set it). Unknown keys, values of the wrong
// type and lines that cannot be read are each logged with their line number; the rest of the file
// still loads. A file that is not valid TOML as a whole is read line by line, so lines of the
// form `name = value` always load. Keys of the [log_levels] table are log categories, not flags.
// Returns false (and logs why) only when the file cannot be opened or read.
bool LoadConfig(const std::filesystem::path& path);

// The largest configuration file that is read. Every reader of the file refuses a larger one
// whole before reading any of it; LoadConfig logs the refusal.
inline constexpr std::uintmax_t kConfigFileLimit = 16u << 20;
// Reads a configuration file whole, without the UTF-8 byte-order mark that may start it; false,
// with `why`, when it cannot be read or is larger than kConfigFileLimit.
bool ReadConfigFile(const std::filesystem::path& path, std::string& out, std::string& why);

// ---- registration ---------------------------------------------------------------------------

// Registers a flag; the default is given as text and must be valid for the type. Returns false
// (and logs why) for a second registration of a name or an invalid default. A value for the name
// that arrived before registration (command line, environment, configuration file) is applied.
bool RegisterFlag(const FlagInfo& info);
void UnregisterFlag(std::string_view name);

// Registers a flag from a global initialiser of a host source file and unregisters it when the
// program exits. The type of `default_value` is the flag's type.
//   static rex::cvar::FlagRegistrar qf_fps_cap("qf_fps_cap", 0, "Quillfang", "Frame limiter...",
//                                              rex::cvar::Lifecycle::kHotReload, 0, 240);
class FlagRegistrar {
 public:
  using Lifecycle = cvar::Lifecycle;

  FlagRegistrar(const char* name, bool default_value, const char* category, const char* description,
                Lifecycle lifecycle = Lifecycle::kHotReload);
  FlagRegistrar(const char* name, int32_t default_value, const char* category,
                const char* description, Lifecycle lifecycle = Lifecycle::kHotReload,
                std::optional<int32_t> min = std::nullopt,
                std::optional<int32_t> max = std::nullopt);
  FlagRegistrar(const char* name, int64_t default_value, const char* category,
                const char* description, Lifecycle lifecycle = Lifecycle::kHotReload,
                std::optional<int64_t> min = std::nullopt,
                std::optional<int64_t> max = std::nullopt);
  FlagRegistrar(const char* name, double default_value, const char* category,
                const char* description, Lifecycle lifecycle = Lifecycle::kHotReload,
                std::optional<double> min = std::nullopt, std::optional<double> max = std::nullopt);
  FlagRegistrar(const char* name, const char* default_value, const char* category,
                const char* description, Lifecycle lifecycle = Lifecycle::kHotReload);
  ~FlagRegistrar();
  FlagRegistrar(const FlagRegistrar&) = delete;
  FlagRegistrar& operator=(const FlagRegistrar&) = delete;

  const std::string& name() const { return name_; }
  // False when the name was already taken (the earlier registration stays in force).
  bool registered() const { return registered_; }

 private:
  std::string name_;
  bool registered_ = false;
};

// ---- queries and changes (thread-safe) ------------------------------------------------------

// Information about a registered flag, or nullptr. The record stays valid for the whole process.
const FlagInfo* GetFlagInfo(std::string_view name);
// Every registered flag, ordered by category then name.
std::vector<FlagInfo> ListFlags();

// The value of a flag converted to T (bool, int32_t/int, int64_t, uint32_t, double, std::string).
// An unknown flag gives T{}. Numbers convert between the numeric types (saturating); a string flag
// converts by the text rules (an unreadable text gives T{}); bool from a number is "non-zero".
// bool, integer and double queries do not allocate.
template <class T>
T Query(std::string_view name);

// A folder or file flag's text as a path (empty text: empty path). Whether it names a folder is
// the caller's check: std::filesystem::is_directory(QueryPath("game_data_root")).
std::filesystem::path QueryPath(std::string_view name);

// The current value as text (bools "true"/"false"), or nothing for an unknown flag.
std::optional<std::string> QueryText(std::string_view name);
std::optional<Source> QuerySource(std::string_view name);

// Sets a flag from text by the text rules. False (with a log line) for an unknown flag or a
// rejected text. Change callbacks run when the value changed, on the calling thread, after the
// store's lock is released.
bool SetFlagByName(std::string_view name, std::string_view value);

// Called with (name, new value as text) after each change of the flag. Returns an id for
// UnregisterChangeCallback (never 0).
using ChangeCallback = std::function<void(std::string_view name, std::string_view value)>;
uint64_t RegisterChangeCallback(std::string_view name, ChangeCallback callback);
void UnregisterChangeCallback(uint64_t id);

// The text rules on their own (for callers that parse cvar-style texts).
bool ParseBoolText(std::string_view text);
std::optional<int64_t> ParseIntegerText(std::string_view text, int64_t min, int64_t max);

// Returns every flag to its default and forgets pending values and sources. For tests.
void ResetForTesting();

}  // namespace rex::cvar
