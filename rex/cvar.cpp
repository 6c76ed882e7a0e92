#include "rex/cvar.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <sstream>
#include <system_error>
#include <variant>

#include <fmt/format.h>

#include "rex/toml_text.h"

#include "rex/log_text.h"
#include "rex/logging.h"

extern char** environ;

namespace rex::cvar {
namespace {

// int32 and int64 flags both hold an int64_t; the flag's type bounds it.
using Value = std::variant<bool, int64_t, double, std::string>;

struct Flag {
  const FlagInfo* info;  // owned by Store::infos, never freed
  Value value;
  Source source = Source::kDefault;
};

// A value for a name no flag has (yet): applied when a flag of that name is registered.
struct Pending {
  std::string text;
  Source source;
  std::string origin;
};

struct Callback {
  std::string name;
  std::shared_ptr<ChangeCallback> fn;
};

struct Store {
  std::shared_mutex mutex;
  std::map<std::string, Flag, std::less<>> flags;
  std::map<std::string, Pending, std::less<>> pending;
  std::vector<std::unique_ptr<FlagInfo>> infos;
  // Init's arguments that had no effect (see IgnoredCommandLine); `unknown_name` is set for an
  // option whose name no flag had, which a later registration may still take.
  struct Ignored {
    std::string text, unknown_name;
  };
  std::vector<Ignored> ignored_arguments;

  std::mutex callbacks_mutex;
  std::map<uint64_t, Callback> callbacks;
  uint64_t next_callback_id = 1;
};

}  // namespace

namespace detail {
void LinkRuntimeFlags();  // runtime_flags.cpp: pulls the runtime's own flags into every program
}

namespace {

Store& store() {
  // Never destroyed: FlagRegistrars of other translation units unregister during static
  // destruction, in an order nobody controls.
  static Store* s = [] {
    detail::LinkRuntimeFlags();
    return new Store;
  }();
  return *s;
}

int Rank(Source s) {
  switch (s) {
    case Source::kDefault:
      return 0;
    case Source::kConfigFile:
      return 1;
    case Source::kEnvironment:
      return 2;
    case Source::kCommandLine:
      return 3;
    case Source::kRuntime:
      return 4;
  }
  return 0;
}

const char* TypeName(FlagType t) {
  switch (t) {
    case FlagType::kBool:
      return "a bool (true or false)";
    case FlagType::kInt32:
      return "a 32-bit integer";
    case FlagType::kInt64:
      return "a 64-bit integer";
    case FlagType::kDouble:
      return "a number";
    case FlagType::kString:
      return "a text";
  }
  return "a value";
}

std::string ValueText(const Value& v) {
  return std::visit(
      [](const auto& x) -> std::string {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, bool>) {
          return x ? "true" : "false";
        } else if constexpr (std::is_same_v<T, std::string>) {
          return x;
        } else {
          return fmt::format("{}", x);
        }
      },
      v);
}

std::optional<double> ParseDoubleText(std::string_view text) {
  double d = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(d)) {
    return std::nullopt;
  }
  return d;
}

// Parses `text` for `info`'s type. On rejection returns nothing and says why in `why`; on a value
// that was accepted with a correction (clamped, an unusual bool text) fills `note`.
std::optional<Value> ParseForFlag(const FlagInfo& info, std::string_view text, std::string& why,
                                  std::string& note) {
  switch (info.type) {
    case FlagType::kBool: {
      // As a number that is no number keeps the value, so does a text that is no bool: "maybe"
      // (or "on", "True", nothing at all) is not taken to mean false.
      if (ParseBoolText(text)) return Value(true);
      if (text == "0" || text == "no" || text == "false") return Value(false);
      why = fmt::format("'{}' is not {}", ShortenForLog(text), TypeName(info.type));
      return std::nullopt;
    }
    case FlagType::kInt32:
    case FlagType::kInt64: {
      const bool narrow = info.type == FlagType::kInt32;
      auto v = ParseIntegerText(
          text, narrow ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int64_t>::min(),
          narrow ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int64_t>::max());
      if (!v) {
        why = fmt::format("'{}' is not {}", ShortenForLog(text), TypeName(info.type));
        return std::nullopt;
      }
      int64_t x = *v;
      if (info.min && double(x) < *info.min) x = int64_t(*info.min);
      if (info.max && double(x) > *info.max) x = int64_t(*info.max);
      if (x != *v) {
        note = fmt::format("{} is outside {}'s range {} to {}; using {}", *v, info.name,
                           int64_t(*info.min), int64_t(*info.max), x);
      }
      return Value(x);
    }
    case FlagType::kDouble: {
      auto v = ParseDoubleText(text);
      if (!v) {
        why = fmt::format("'{}' is not {}", ShortenForLog(text), TypeName(info.type));
        return std::nullopt;
      }
      double x = *v;
      if (info.min && x < *info.min) x = *info.min;
      if (info.max && x > *info.max) x = *info.max;
      if (x != *v) {
        note = fmt::format("{} is outside {}'s range {} to {}; using {}", *v, info.name, *info.min,
                           *info.max, x);
      }
      return Value(x);
    }
    case FlagType::kString:
      return Value(std::string(text));
  }
  return std::nullopt;
}

void RunCallbacks(std::string_view name, const std::string& value) {
  Store& s = store();
  std::vector<std::shared_ptr<ChangeCallback>> fns;
  {
    std::lock_guard lock(s.callbacks_mutex);
    for (auto& [id, cb] : s.callbacks) {
      if (cb.name == name) fns.push_back(cb.fn);
    }
  }
  for (auto& fn : fns) (*fn)(name, value);
}

enum class SetResult { kChanged, kUnchanged, kOutranked, kUnknown, kRejected };

// Values for names no flag has are kept for a flag registered later: at most this many names, each
// at most this long (no flag has a longer name). A settings file of unknown names fills no more.
constexpr size_t kMaxPendingNames = 1024;
constexpr size_t kMaxPendingNameLength = 128;

void WarnUnknown(std::string_view origin, std::string_view name) {
  CoreLog().warn("{}: unknown setting '{}' ignored", origin, ShortenForLog(name));
}

// The lines of a value Set did not take as given, for a caller that bounds how many it logs.
struct SetLines {
  std::string refused;    // the value was not taken (an error)
  std::string corrected;  // it was taken corrected (a warning)
};

// Applies `text` from `source`. `origin` names where it came from for log lines ("command line",
// "quillfang.toml:12"). A name no flag has is kept pending (within the bounds above) and left to
// the caller to report. A refused or corrected value is logged, or handed to the caller in `lines`
// when it gives them.
SetResult Set(std::string_view name, std::string_view text, Source source, std::string_view origin,
              SetLines* lines = nullptr) {
  Store& s = store();
  std::string new_text;
  std::string why, note;
  auto corrected = [&] {
    if (note.empty()) return;
    if (lines) {
      lines->corrected = fmt::format("{}: {}", origin, note);
    } else {
      CoreLog().warn("{}: {}", origin, note);
    }
  };
  {
    std::unique_lock lock(s.mutex);
    auto it = s.flags.find(name);
    if (it == s.flags.end()) {
      if (source != Source::kRuntime && name.size() <= kMaxPendingNameLength) {
        auto p = s.pending.find(name);
        if (p == s.pending.end() && s.pending.size() < kMaxPendingNames) {
          s.pending.emplace(std::string(name),
                            Pending{std::string(text), source, std::string(origin)});
        } else if (p != s.pending.end() && Rank(source) >= Rank(p->second.source)) {
          p->second.text.assign(text);  // in place: a file may give one name millions of times
          p->second.source = source;
          p->second.origin.assign(origin);
        }
      }
      return SetResult::kUnknown;
    }
    Flag& f = it->second;
    if (Rank(source) < Rank(f.source)) {
      lock.unlock();
      CoreLog().debug("{}: {} is left as given by a stronger source", origin, name);
      return SetResult::kOutranked;
    }
    auto v = ParseForFlag(*f.info, text, why, note);
    if (!v) {
      std::string line =
          fmt::format("{}: {} for setting '{}'; keeping {}", origin, why, name, ValueText(f.value));
      lock.unlock();
      if (lines) {
        lines->refused = std::move(line);
      } else {
        CoreLog().error("{}", line);
      }
      return SetResult::kRejected;
    }
    f.source = source;
    if (*v == f.value) {
      lock.unlock();
      corrected();
      return SetResult::kUnchanged;
    }
    f.value = std::move(*v);
    new_text = ValueText(f.value);
  }
  corrected();
  RunCallbacks(name, new_text);
  return SetResult::kChanged;
}

// ---- configuration file ---------------------------------------------------------------------

constexpr std::string_view kLogLevelsTable = "log_levels";
using toml_text::CheckBeforeParser;
// Lines not understood that are named one by one; the rest are counted.
constexpr uint32_t kMaxBadLinesLogged = 100;
// The same for settings no flag has, and for values a setting refuses or corrects.
constexpr uint32_t kMaxUnknownLogged = 100;
constexpr uint32_t kMaxValuesLogged = 100;

// Lines of one kind that a file may hold millions of: the first `limit` named, the rest counted.
struct BoundedLines {
  uint32_t limit;
  uint32_t count = 0, first_unnamed = 0, last = 0;
  // Counts line `line`; whether it is to be named.
  bool Take(uint32_t line) {
    if (++count == limit + 1) first_unnamed = line;
    last = line;
    return count <= limit;
  }
  // "<file>: N more <what> (lines a to b)" when some were not named.
  void LogRest(spdlog::level::level_enum level, std::string_view file,
               std::string_view what) const {
    if (count <= limit) return;
    CoreLog().log(level, "{}: {} more {} (lines {} to {})", file, count - limit, what,
                  first_unnamed, last);
  }
};

bool IsRegistered(std::string_view name) {
  Store& s = store();
  std::shared_lock lock(s.mutex);
  return s.flags.count(name) != 0;
}

std::optional<std::string> ScalarText(const toml::node& node) {
  if (auto v = node.as_boolean()) return v->get() ? "true" : "false";
  if (auto v = node.as_integer()) return fmt::format("{}", v->get());
  if (auto v = node.as_floating_point()) return fmt::format("{}", v->get());
  if (auto v = node.as_string()) return v->get();
  return std::nullopt;
}

const char* NodeKind(const toml::node& node) {
  switch (node.type()) {
    case toml::node_type::table:
      return "a table";
    case toml::node_type::array:
      return "a list";
    case toml::node_type::date:
      return "a date";
    case toml::node_type::time:
      return "a time";
    case toml::node_type::date_time:
      return "a date and time";
    default:
      return "a value";
  }
}

class ConfigReader {
 public:
  explicit ConfigReader(std::string file_name) : file_name_(std::move(file_name)) {}

  // Walks a parsed table. `top` is the name of the top-level table the keys stand in ("" for
  // the root); `first_line` is the file line of the parsed text's first line (1 for the whole
  // file, the line itself when lines are parsed one by one).
  void Walk(const toml::table& table, std::string_view top, uint32_t first_line) {
    // Tables iterate by key; report in the order the lines stand in the file.
    std::vector<std::pair<std::string_view, const toml::node*>> entries;
    for (auto&& [key, node] : table) entries.emplace_back(key.str(), &node);
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
      return a.second->source().begin.line < b.second->source().begin.line;
    });
    for (auto& [name, node] : entries) {
      uint32_t line = node->source().begin.line;
      uint32_t at = line ? first_line + line - 1 : first_line;
      std::string_view section = top.empty() && node->is_table() ? name : top;
      if (auto* t = node->as_table()) {
        Walk(*t, section, first_line);
      } else if (auto* a = node->as_array(); a && a->is_array_of_tables() && !a->empty()) {
        for (auto& element : *a) Walk(*element.as_table(), section, first_line);
      } else {
        Leaf(name, *node, top, at);
      }
    }
  }

  void Leaf(std::string_view name, const toml::node& node, std::string_view top, uint32_t line) {
    // Log categories share the file; a registered setting written into that table (an
    // appended line lands in the last table of the file) still counts as the setting.
    if (top == kLogLevelsTable && !IsRegistered(name)) return;
    auto text = ScalarText(node);
    if (!text) {
      if (const FlagInfo* info = GetFlagInfo(name)) {
        if (refused_.Take(line)) {
          CoreLog().error("{}:{}: setting '{}' is {}, expected {}; ignored", file_name_, line, name,
                          NodeKind(node), TypeName(info->type));
        }
      } else {
        Unknown(line, name);
      }
      return;
    }
    Apply(name, *text, line);
  }
  // A value for a setting from line `line`.
  void Apply(std::string_view name, std::string_view text, uint32_t line) {
    // "file:line", made in a kept buffer: a file may hold millions of lines.
    origin_.assign(file_name_).push_back(':');
    char digits[16];
    origin_.append(digits, std::to_chars(digits, digits + sizeof digits, line).ptr);
    lines_.refused.clear();
    lines_.corrected.clear();
    if (Set(name, text, Source::kConfigFile, origin_, &lines_) == SetResult::kUnknown) {
      Unknown(line, name);
    }
    if (!lines_.refused.empty() && refused_.Take(line)) CoreLog().error("{}", lines_.refused);
    if (!lines_.corrected.empty() && corrected_.Take(line)) CoreLog().warn("{}", lines_.corrected);
  }

  // After the whole file: the counts of the lines past the ones named.
  void Finish() {
    using spdlog::level::level_enum;
    unknown_.LogRest(level_enum::warn, file_name_, "unknown settings were ignored");
    refused_.LogRest(level_enum::err, file_name_, "values their settings do not take were ignored");
    corrected_.LogRest(level_enum::warn, file_name_,
                       "values outside their settings' ranges were taken at the nearest end");
  }

  // Each line on its own: for a file that is not TOML as a whole, or one of simple lines only.
  void ReadLines(std::string_view content) {
    std::string top;
    uint32_t number = 0;
    size_t pos = 0;
    while (pos <= content.size()) {
      size_t end = content.find('\n', pos);
      if (end == std::string_view::npos) end = content.size();
      std::string_view line = content.substr(pos, end - pos);
      ++number;
      pos = end + 1;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (number == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
      size_t first = line.find_first_not_of(" \t");
      if (first == std::string_view::npos || line[first] == '#') continue;
      std::string_view body = line.substr(first);
      // Most lines are of the simplest forms, read without the parser.
      if (toml_text::SimpleLine simple = toml_text::ReadSimpleLine(body);
          simple.kind == toml_text::SimpleLine::Kind::kHeader) {
        top = simple.key;
        continue;
      } else if (simple.kind != toml_text::SimpleLine::Kind::kNone) {
        if (top == kLogLevelsTable && !IsRegistered(simple.key)) continue;
        Apply(simple.key, simple.text, number);
        continue;
      }
      if (toml_text::ParserRefusal refused = CheckBeforeParser(body); refused.line != 0) {
        BadLine(number, refused.why, body);
        continue;
      }
      toml::parse_result parsed = toml::parse(body);
      if (!parsed) {
        BadLine(number,
                fmt::format("line not understood ({})", QuoteForLog(parsed.error().description())),
                body);
        continue;
      }
      if (body.front() == '[') {
        // A table header on its own parses to an empty table of that name.
        top.clear();
        for (auto&& [key, node] : parsed.table()) top = std::string(key.str());
        continue;
      }
      Walk(parsed.table(), top, number);
    }
    bad_lines_.LogRest(spdlog::level::err, file_name_, "lines not understood were ignored");
  }

 private:
  // Names a line that is ignored, up to kMaxBadLinesLogged of them; the rest are counted.
  void BadLine(uint32_t number, std::string_view why, std::string_view body) {
    if (bad_lines_.Take(number)) {
      CoreLog().error("{}:{}: {}; ignored: {}", file_name_, number, why, ShortenForLog(body));
    }
  }

  // Names a setting no flag has, up to kMaxUnknownLogged of them; the rest are counted.
  void Unknown(uint32_t line, std::string_view name) {
    if (unknown_.Take(line)) WarnUnknown(fmt::format("{}:{}", file_name_, line), name);
  }

  std::string file_name_, origin_;
  SetLines lines_;  // kept: a file may hold millions of values
  BoundedLines bad_lines_{kMaxBadLinesLogged}, unknown_{kMaxUnknownLogged};
  BoundedLines refused_{kMaxValuesLogged}, corrected_{kMaxValuesLogged};
};

}  // namespace

// ---- text rules -----------------------------------------------------------------------------

bool ParseBoolText(std::string_view text) {
  return text == "1" || text == "yes" || text == "true";
}

std::optional<int64_t> ParseIntegerText(std::string_view text, int64_t min, int64_t max) {
  std::string_view digits = text.substr(text.starts_with('-') ? 1 : 0);
  if (digits.empty() ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  int64_t v = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || ptr != text.data() + text.size() || v < min || v > max) {
    return std::nullopt;
  }
  return v;
}

// ---- start-up -------------------------------------------------------------------------------

namespace {
void NoteIgnored(std::string_view argument, std::string_view why, std::string_view unknown_name) {
  Store& s = store();
  std::unique_lock lock(s.mutex);
  s.ignored_arguments.push_back({fmt::format("{}: {}", argument, why), std::string(unknown_name)});
}
}  // namespace

void NoteIgnoredArgument(std::string_view argument, std::string_view why) {
  NoteIgnored(argument, why, {});
}

std::vector<std::string> IgnoredCommandLine() {
  Store& s = store();
  std::shared_lock lock(s.mutex);
  std::vector<std::string> out;
  for (const Store::Ignored& i : s.ignored_arguments) {
    if (i.unknown_name.empty() || !s.flags.count(i.unknown_name)) out.push_back(i.text);
  }
  return out;
}

std::vector<std::string> Init(int argc, const char* const* argv) {
  {
    Store& s = store();
    std::unique_lock lock(s.mutex);
    s.ignored_arguments.clear();
  }
  std::vector<std::string> positional;
  bool options_done = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view given = argv[i] ? argv[i] : "";
    std::string_view arg = given;
    if (options_done || !arg.starts_with("--")) {
      positional.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      options_done = true;
      continue;
    }
    arg.remove_prefix(2);
    size_t eq = arg.find('=');
    std::string_view name = arg.substr(0, eq);
    if (eq == std::string_view::npos) {
      const FlagInfo* info = GetFlagInfo(name);
      if (info && info->type != FlagType::kBool) {
        CoreLog().error("command line: --{} needs a value (--{}=...); ignored", name, name);
        NoteIgnored(given, fmt::format("needs a value (--{}=...)", name), {});
        continue;
      }
    }
    SetResult result = Set(name, eq == std::string_view::npos ? "true" : arg.substr(eq + 1),
                           Source::kCommandLine, "command line");
    if (result == SetResult::kUnknown) {
      WarnUnknown("command line", name);
      NoteIgnored(given, "no setting has that name", name);
    } else if (result == SetResult::kRejected) {
      NoteIgnored(given, "not a value that setting takes (the log says why)", {});
    }
  }
  return positional;
}

void ApplyEnvironment() {
  constexpr std::string_view kPrefix = "REX_";
  for (char** e = environ; e && *e; ++e) {
    std::string_view entry = *e;
    if (!entry.starts_with(kPrefix)) continue;
    size_t eq = entry.find('=');
    if (eq == std::string_view::npos) continue;
    std::string name(entry.substr(kPrefix.size(), eq - kPrefix.size()));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    const std::string origin = fmt::format("environment {}", ShortenForLog(entry.substr(0, eq)));
    if (Set(name, entry.substr(eq + 1), Source::kEnvironment, origin) == SetResult::kUnknown) {
      WarnUnknown(origin, name);
    }
  }
}

bool ReadConfigFile(const std::filesystem::path& path, std::string& out, std::string& why) {
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    why = ec.message();
    return false;
  }
  if (size > kConfigFileLimit) {
    why = fmt::format("the file is {} bytes, more than a configuration file can be", size);
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "cannot open it";
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) {
    why = "read error";
    return false;
  }
  out = std::move(ss).str();
  // The mark some editors put first is no part of the first line, for every reader of the file.
  if (out.starts_with("\xEF\xBB\xBF")) out.erase(0, 3);
  return true;
}

bool LoadConfig(const std::filesystem::path& path) {
  std::string content, why;
  if (!ReadConfigFile(path, content, why)) {
    CoreLog().error("cannot read configuration file {}: {}", QuotePathForLog(path), why);
    return false;
  }
  const std::string file_name = path.filename().string();
  ConfigReader reader(file_name);
  // A file of the simplest lines reads the same line by line as whole, and much faster.
  if (toml_text::AllSimpleLines(content)) {
    reader.ReadLines(content);
    reader.Finish();
    return true;
  }
  if (toml_text::ParserRefusal refused = CheckBeforeParser(content); refused.line != 0) {
    CoreLog().error("{}:{}: {}; reading the file line by line", file_name, refused.line,
                    refused.why);
    reader.ReadLines(content);
    reader.Finish();
    return true;
  }
  toml::parse_result root = toml::parse(content, path.string());
  if (!root) {
    CoreLog().error("{}:{}: {}; reading the file line by line", file_name,
                    root.error().source().begin.line, QuoteForLog(root.error().description()));
    reader.ReadLines(content);
    reader.Finish();
    return true;
  }
  reader.Walk(root.table(), "", 1);
  reader.Finish();
  return true;
}

// ---- registration ---------------------------------------------------------------------------

bool RegisterFlag(const FlagInfo& info) {
  Store& s = store();
  std::string why, note;
  auto value = ParseForFlag(info, info.default_text, why, note);
  if (!value || !note.empty()) {
    CoreLog().error("setting '{}' not registered: its default {}", info.name, value ? note : why);
    return false;
  }
  std::optional<Pending> pending;
  {
    std::unique_lock lock(s.mutex);
    if (s.flags.count(info.name)) {
      lock.unlock();
      CoreLog().debug("setting '{}' is already registered; the first registration stays",
                      info.name);
      return false;
    }
    s.infos.push_back(std::make_unique<FlagInfo>(info));
    s.flags.emplace(info.name, Flag{s.infos.back().get(), std::move(*value), Source::kDefault});
    if (auto it = s.pending.find(info.name); it != s.pending.end()) {
      pending = std::move(it->second);
      s.pending.erase(it);
    }
  }
  if (pending) Set(info.name, pending->text, pending->source, pending->origin);
  return true;
}

void UnregisterFlag(std::string_view name) {
  Store& s = store();
  std::unique_lock lock(s.mutex);
  if (auto it = s.flags.find(name); it != s.flags.end()) s.flags.erase(it);
}

namespace {
FlagInfo MakeInfo(const char* name, FlagType type, std::string default_text, const char* category,
                  const char* description, Lifecycle lifecycle) {
  FlagInfo info;
  info.name = name;
  info.category = category ? category : "";
  info.description = description ? description : "";
  info.type = type;
  info.lifecycle = lifecycle;
  info.default_text = std::move(default_text);
  return info;
}
}  // namespace

FlagRegistrar::FlagRegistrar(const char* name, bool default_value, const char* category,
                             const char* description, Lifecycle lifecycle)
    : name_(name) {
  registered_ = RegisterFlag(MakeInfo(name, FlagType::kBool, default_value ? "true" : "false",
                                      category, description, lifecycle));
}

namespace {
// A numeric flag takes its range only when both ends are given.
template <class T>
bool RegisterRanged(FlagInfo info, std::optional<T> min, std::optional<T> max) {
  if (min && max) {
    info.min = double(*min);
    info.max = double(*max);
  }
  return RegisterFlag(info);
}
}  // namespace

FlagRegistrar::FlagRegistrar(const char* name, int32_t default_value, const char* category,
                             const char* description, Lifecycle lifecycle,
                             std::optional<int32_t> min, std::optional<int32_t> max)
    : name_(name) {
  registered_ = RegisterRanged(MakeInfo(name, FlagType::kInt32, fmt::format("{}", default_value),
                                        category, description, lifecycle),
                               min, max);
}

FlagRegistrar::FlagRegistrar(const char* name, int64_t default_value, const char* category,
                             const char* description, Lifecycle lifecycle,
                             std::optional<int64_t> min, std::optional<int64_t> max)
    : name_(name) {
  registered_ = RegisterRanged(MakeInfo(name, FlagType::kInt64, fmt::format("{}", default_value),
                                        category, description, lifecycle),
                               min, max);
}

FlagRegistrar::FlagRegistrar(const char* name, double default_value, const char* category,
                             const char* description, Lifecycle lifecycle,
                             std::optional<double> min, std::optional<double> max)
    : name_(name) {
  registered_ = RegisterRanged(MakeInfo(name, FlagType::kDouble, fmt::format("{}", default_value),
                                        category, description, lifecycle),
                               min, max);
}

FlagRegistrar::FlagRegistrar(const char* name, const char* default_value, const char* category,
                             const char* description, Lifecycle lifecycle)
    : name_(name) {
  registered_ = RegisterFlag(MakeInfo(name, FlagType::kString, default_value ? default_value : "",
                                      category, description, lifecycle));
}

FlagRegistrar::~FlagRegistrar() {
  if (registered_) UnregisterFlag(name_);
}

// ---- queries --------------------------------------------------------------------------------

const FlagInfo* GetFlagInfo(std::string_view name) {
  Store& s = store();
  std::shared_lock lock(s.mutex);
  auto it = s.flags.find(name);
  return it == s.flags.end() ? nullptr : it->second.info;
}

std::vector<FlagInfo> ListFlags() {
  Store& s = store();
  std::vector<FlagInfo> out;
  {
    std::shared_lock lock(s.mutex);
    for (auto& [name, f] : s.flags) out.push_back(*f.info);
  }
  std::stable_sort(out.begin(), out.end(), [](const FlagInfo& a, const FlagInfo& b) {
    return a.category != b.category ? a.category < b.category : a.name < b.name;
  });
  return out;
}

namespace {

template <class T>
T FromValue(const Value& v) {
  if constexpr (std::is_same_v<T, std::string>) {
    return ValueText(v);
  } else if constexpr (std::is_same_v<T, bool>) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* i = std::get_if<int64_t>(&v)) return *i != 0;
    if (auto* d = std::get_if<double>(&v)) return *d != 0.0;
    return ParseBoolText(std::get<std::string>(v));
  } else if constexpr (std::is_floating_point_v<T>) {
    if (auto* b = std::get_if<bool>(&v)) return T(*b ? 1 : 0);
    if (auto* i = std::get_if<int64_t>(&v)) return T(*i);
    if (auto* d = std::get_if<double>(&v)) return T(*d);
    return T(ParseDoubleText(std::get<std::string>(v)).value_or(0.0));
  } else {
    constexpr auto lo = std::numeric_limits<T>::min();
    constexpr auto hi = std::numeric_limits<T>::max();
    auto saturate = [&](long double x) -> T {
      if (std::isnan(x)) return T{};
      if (x <= static_cast<long double>(lo)) return lo;
      if (x >= static_cast<long double>(hi)) return hi;
      return T(x);
    };
    if (auto* b = std::get_if<bool>(&v)) return T(*b ? 1 : 0);
    if (auto* i = std::get_if<int64_t>(&v)) return saturate(static_cast<long double>(*i));
    if (auto* d = std::get_if<double>(&v)) return saturate(static_cast<long double>(*d));
    auto parsed = ParseIntegerText(std::get<std::string>(v), std::numeric_limits<int64_t>::min(),
                                   std::numeric_limits<int64_t>::max());
    return parsed ? saturate(static_cast<long double>(*parsed)) : T{};
  }
}

}  // namespace

template <class T>
T Query(std::string_view name) {
  Store& s = store();
  std::shared_lock lock(s.mutex);
  auto it = s.flags.find(name);
  if (it == s.flags.end()) return T{};
  return FromValue<T>(it->second.value);
}

template bool Query<bool>(std::string_view);
template int32_t Query<int32_t>(std::string_view);
template int64_t Query<int64_t>(std::string_view);
template uint32_t Query<uint32_t>(std::string_view);
template double Query<double>(std::string_view);
template std::string Query<std::string>(std::string_view);

std::filesystem::path QueryPath(std::string_view name) {
  return std::filesystem::path(Query<std::string>(name));
}

std::optional<std::string> QueryText(std::string_view name) {
  Store& s = store();
  std::shared_lock lock(s.mutex);
  auto it = s.flags.find(name);
  if (it == s.flags.end()) return std::nullopt;
  return ValueText(it->second.value);
}

std::optional<Source> QuerySource(std::string_view name) {
  Store& s = store();
  std::shared_lock lock(s.mutex);
  auto it = s.flags.find(name);
  if (it == s.flags.end()) return std::nullopt;
  return it->second.source;
}

bool SetFlagByName(std::string_view name, std::string_view value) {
  auto r = Set(name, value, Source::kRuntime, "setting");
  if (r == SetResult::kUnknown) WarnUnknown("setting", name);
  return r == SetResult::kChanged || r == SetResult::kUnchanged;
}

uint64_t RegisterChangeCallback(std::string_view name, ChangeCallback callback) {
  Store& s = store();
  std::lock_guard lock(s.callbacks_mutex);
  uint64_t id = s.next_callback_id++;
  s.callbacks.emplace(
      id, Callback{std::string(name), std::make_shared<ChangeCallback>(std::move(callback))});
  return id;
}

void UnregisterChangeCallback(uint64_t id) {
  Store& s = store();
  std::lock_guard lock(s.callbacks_mutex);
  s.callbacks.erase(id);
}

void ResetForTesting() {
  Store& s = store();
  std::unique_lock lock(s.mutex);
  for (auto& [name, f] : s.flags) {
    std::string why, note;
    f.value = *ParseForFlag(*f.info, f.info->default_text, why, note);
    f.source = Source::kDefault;
  }
  s.pending.clear();
  s.ignored_arguments.clear();
}

}  // namespace rex::cvar
