#include "rex/logging.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <system_error>
#include <vector>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include "rex/cvar.h"
#include "rex/instance_lock.h"
#include "rex/log_text.h"
#include "rex/plain_file.h"
#include "rex/toml_text.h"

namespace rex {
namespace {

constexpr size_t kBacklogLines = 1024;
constexpr const char* kDefaultPattern = "[%H:%M:%S.%e] [%n] [%l] %v";

struct Registry {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<spdlog::logger>, std::less<>> loggers;
  spdlog::level::level_enum default_level = spdlog::level::info;
  CategoryLevels category_levels;
  std::string pattern = kDefaultPattern;

  std::shared_ptr<spdlog::sinks::dist_sink_mt> fan_out =
      std::make_shared<spdlog::sinks::dist_sink_mt>();
  std::shared_ptr<spdlog::sinks::sink> console =
      std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
  // Lines logged before the log file exists; written into it when it opens.
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> backlog =
      std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(kBacklogLines);
  std::shared_ptr<spdlog::sinks::sink> file;
  std::filesystem::path file_path;
  bool console_attached = true;
  bool backlog_written = false;

  Registry() {
    fan_out->add_sink(console);
    fan_out->add_sink(backlog);
  }

  spdlog::level::level_enum LevelOf(std::string_view name) const {
    auto it = category_levels.find(name);
    return it == category_levels.end() ? default_level : it->second;
  }

  // Caller holds the mutex.
  void Relevel() {
    for (auto& [name, logger] : loggers) logger->set_level(LevelOf(name));
  }
};

Registry& registry() {
  static Registry* r = new Registry;  // never destroyed: loggers outlive static destructors
  return *r;
}

// The level the log_level and log_verbose settings ask for: verbose turns the default "info" into
// "trace" and leaves any other level alone.
std::string EffectiveLevelText() {
  std::string text = cvar::Query<std::string>("log_level");
  if (text.empty()) text = "info";
  if (cvar::Query<bool>("log_verbose") && text == "info") text = "trace";
  return text;
}

// The log file, opened by InitLogging: lines are added at its end. A write that fails (a full
// disk) is said once on standard error, with the file's name and the reason; the lines still go to
// the console, and to the file once it takes them again.
class LogFileSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  LogFileSink(std::FILE* file, std::string shown_path)
      : file_(file), shown_path_(std::move(shown_path)) {}
  ~LogFileSink() override { std::fclose(file_); }

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    spdlog::memory_buf_t formatted;
    formatter_->format(msg, formatted);
    std::fwrite(formatted.data(), 1, formatted.size(), file_);
    SayIfFailed();
  }
  void flush_() override {
    std::fflush(file_);
    SayIfFailed();
  }

 private:
  // Not through a logger: this sink is written under the loggers' own locks.
  void SayIfFailed() {
    if (!std::ferror(file_)) return;
    const int err = errno;
    std::clearerr(file_);
    if (said_) return;
    said_ = true;
    std::fprintf(
        stderr,
        "the log file %s cannot be written: %s; lines from here on may be missing from it\n",
        shown_path_.c_str(), PlainFileRefusal(-1, err));
  }

  std::FILE* file_;
  const std::string shown_path_;
  bool said_ = false;
};

// Opens `path` to add lines at its end, never emptying it, and never through a symbolic link
// (O_NOFOLLOW) or into anything but a plain file (a FIFO, which would hold the start until a
// reader came, a device, a folder). Null with the reason in `why`.
std::FILE* OpenLogFile(const std::filesystem::path& path, std::string& why) {
  int fd = OpenPlainFileToWrite(path.c_str(), O_CREAT | O_APPEND);
  if (fd >= 0 && ::fcntl(fd, F_SETFL, O_WRONLY | O_APPEND) != 0) {
    ::close(fd);
    fd = kNotAPlainFile;
  }
  if (fd < 0) {
    why = PlainFileRefusal(fd, errno);
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd, "a");
  if (!file) {
    why = PlainFileRefusal(-1, errno);
    ::close(fd);
  }
  return file;
}

// Opens this run's fallback log (`path`, its name of this process's id), locked before any other
// copy can see its name, so that no other start's clearing (RemoveOldFallbackLogs) takes it:
// made and locked under a name of its own ("<name>.new"), then linked into place and that name
// removed. A made file that another start's clearing removed in the moment before it was locked
// is made afresh. A log of the name already there (an earlier run of the same process id) is added
// to, once it is locked and still stands at its name. Null with the file that failed in `failed`
// and the reason in `why`.
std::FILE* OpenFallbackLog(const std::filesystem::path& path, std::filesystem::path& failed,
                           std::string& why) {
  std::filesystem::path made = path;
  made += ".new";
  failed = path;
  for (int attempt = 0; attempt < 8; ++attempt) {
    ::unlink(made.c_str());  // left by an earlier run of this process id that ended before the link
    const int fd =
        ::open(made.c_str(),
               O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
      const int err = errno;
      struct stat st {};
      // What stays at the name after the removal above is no file of this program's.
      const bool not_plain =
          err == EEXIST && ::lstat(made.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
      failed = made;
      why = PlainFileRefusal(not_plain ? kNotAPlainFile : -1, err);
      return nullptr;
    }
    ::flock(fd, LOCK_SH);  // no other copy knows the file yet: taken at once
    int err = ::link(made.c_str(), path.c_str()) == 0 ? 0 : errno;
    if (err == EPERM || err == EOPNOTSUPP) {
      // A file system without hard links: moved into place, over an earlier run's log of this id.
      err = ::rename(made.c_str(), path.c_str()) == 0 ? 0 : errno;
    }
    ::unlink(made.c_str());
    if (err == 0) {
      if (std::FILE* file = ::fdopen(fd, "a")) return file;
      why = PlainFileRefusal(-1, errno);
      ::close(fd);
      return nullptr;
    }
    ::close(fd);
    if (err == ENOENT) continue;  // cleared before it was locked: made afresh
    if (err != EEXIST) {
      why = PlainFileRefusal(-1, err);
      return nullptr;
    }
    std::FILE* file = OpenLogFile(path, why);
    if (!file) return nullptr;
    // A clearing holds its lock for one removal only.
    ::flock(::fileno(file), LOCK_SH);
    struct stat held {
    }, named{};
    if (::fstat(::fileno(file), &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
      return file;
    }
    std::fclose(file);  // removed before it was locked: made afresh
  }
  why = "another copy removes it at every try";
  return nullptr;
}

// How many logs of copies that found the logs folder held (`<name>.<process id>.log`) are kept,
// this run's included: each start of such a copy writes a new one.
constexpr size_t kFallbackLogsKept = 5;

// Whether `name` is a fallback log's name: `stem`.<digits>`extension`, the last run's log
// (`stem`.1`extension`, PreviousLogFile) aside.
bool IsFallbackLogName(std::string_view name, std::string_view stem, std::string_view extension) {
  if (name.size() <= stem.size() + 1 + extension.size() || !name.starts_with(stem) ||
      name[stem.size()] != '.' || !name.ends_with(extension)) {
    return false;
  }
  const std::string_view digits =
      name.substr(stem.size() + 1, name.size() - stem.size() - 1 - extension.size());
  return digits != "1" && digits.find_first_not_of("0123456789") == std::string_view::npos;
}

// Removes `path` unless a running copy holds it (its lock): whether it was removed. Never through
// a link, and nothing but a plain file: what stands there is looked at before it is opened, so a
// FIFO or a device of the name is never opened (an open of either can wake a writer or act on the
// device), and what is opened is the very file looked at.
bool RemoveUnlessHeld(const std::filesystem::path& path) {
  struct stat named {};
  if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  const bool removed = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == named.st_dev &&
                       st.st_ino == named.st_ino && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                       ::unlink(path.c_str()) == 0;
  ::close(fd);
  return removed;
}

// Removes the oldest fallback logs beside `own` (this run's, not made yet) until, with it, at most
// kFallbackLogsKept are left, and every made file ("<log>.new") of a copy that ended before it put
// its log in place (it holds no lines). Only plain files; a log or a made file that its copy still
// holds (its lock) stays. How many were removed.
size_t RemoveOldFallbackLogs(const std::filesystem::path& own, std::string_view stem,
                             std::string_view extension) {
  struct Old {
    timespec written;
    std::filesystem::path path;
  };
  std::vector<Old> old;
  size_t removed = 0;
  const std::string own_name = own.filename().string();
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(own.parent_path(), ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.ends_with(".new")) {
      // This run's own made file is its own to remove (OpenFallbackLog).
      name.resize(name.size() - 4);
      if (name != own_name && IsFallbackLogName(name, stem, extension) &&
          RemoveUnlessHeld(it->path())) {
        ++removed;
      }
      continue;
    }
    struct stat st {};
    if (name == own_name || !IsFallbackLogName(name, stem, extension) ||
        ::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
      continue;
    }
    old.push_back({st.st_mtim, it->path()});
  }
  std::sort(old.begin(), old.end(), [](const Old& a, const Old& b) {
    if (a.written.tv_sec != b.written.tv_sec) return a.written.tv_sec < b.written.tv_sec;
    if (a.written.tv_nsec != b.written.tv_nsec) return a.written.tv_nsec < b.written.tv_nsec;
    return a.path < b.path;
  });
  size_t removed_logs = 0;
  for (size_t i = 0; i < old.size() && old.size() - removed_logs >= kFallbackLogsKept; ++i) {
    if (RemoveUnlessHeld(old[i].path)) ++removed_logs;
  }
  return removed + removed_logs;
}

bool IsSymbolicLink(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec));
}

}  // namespace

std::shared_ptr<spdlog::logger> RegisterLogCategory(std::string_view name) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  if (auto it = r.loggers.find(name); it != r.loggers.end()) return it->second;
  auto logger = std::make_shared<spdlog::logger>(std::string(name), r.fan_out);
  logger->set_pattern(r.pattern);
  logger->set_level(r.LevelOf(name));
  logger->flush_on(spdlog::level::warn);
  r.loggers.emplace(std::string(name), logger);
  return logger;
}

spdlog::logger* GetLoggerRaw(std::string_view name) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  auto it = r.loggers.find(name);
  return it == r.loggers.end() ? nullptr : it->second.get();
}

void AddSink(std::shared_ptr<spdlog::sinks::sink> sink) {
  registry().fan_out->add_sink(sink);
}
void RemoveSink(const std::shared_ptr<spdlog::sinks::sink>& sink) {
  registry().fan_out->remove_sink(sink);
}

void FlushLogging() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  for (auto& [name, logger] : r.loggers) logger->flush();
  r.fan_out->flush();
}

// Loggers are never dropped from the registry, so each accessor keeps its pointer.
#define REX_CATEGORY_LOG(Function, name)                             \
  spdlog::logger& Function() {                                       \
    static spdlog::logger* logger = RegisterLogCategory(name).get(); \
    return *logger;                                                  \
  }
REX_CATEGORY_LOG(CoreLog, "core")
REX_CATEGORY_LOG(AudioLog, "audio")
REX_CATEGORY_LOG(ContainerLog, "container")
REX_CATEGORY_LOG(CrtLog, "crt")
REX_CATEGORY_LOG(D3DLog, "d3d")
REX_CATEGORY_LOG(DrawLog, "draw")
REX_CATEGORY_LOG(FileLog, "file")
REX_CATEGORY_LOG(FlowLog, "flow")
REX_CATEGORY_LOG(FontLog, "font")
REX_CATEGORY_LOG(GameLog, "game")
REX_CATEGORY_LOG(GfxLog, "gfx")
REX_CATEGORY_LOG(GpuLog, "gpu")
REX_CATEGORY_LOG(HandleLog, "handle")
REX_CATEGORY_LOG(InputLog, "input")
REX_CATEGORY_LOG(MenuLog, "menu")
REX_CATEGORY_LOG(MovieLog, "movie")
REX_CATEGORY_LOG(ProfileLog, "profile")
REX_CATEGORY_LOG(RecordLog, "record")
REX_CATEGORY_LOG(SceneLog, "scene")
REX_CATEGORY_LOG(SpriteLog, "sprite")
REX_CATEGORY_LOG(StageLog, "stage")
REX_CATEGORY_LOG(SessionLog, "session")
REX_CATEGORY_LOG(SystemLog, "system")
REX_CATEGORY_LOG(TextLog, "text")
REX_CATEGORY_LOG(UiLog, "ui")
REX_CATEGORY_LOG(WorldLog, "world")
#undef REX_CATEGORY_LOG

std::optional<spdlog::level::level_enum> ParseLogLevel(std::string_view text) {
  using spdlog::level::level_enum;
  static constexpr std::pair<std::string_view, level_enum> kNames[] = {
      {"trace", level_enum::trace},       {"debug", level_enum::debug},
      {"info", level_enum::info},         {"warn", level_enum::warn},
      {"warning", level_enum::warn},      {"error", level_enum::err},
      {"critical", level_enum::critical}, {"fatal", level_enum::critical},
      {"off", level_enum::off},
  };
  for (auto& [name, level] : kNames) {
    if (name == text) return level;
  }
  return std::nullopt;
}

void InitLoggingEarly() {
  auto level = ParseLogLevel(EffectiveLevelText());
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  if (level) r.default_level = *level;
  r.Relevel();
}

LogConfig BuildLogConfig(std::string_view level_text, const CategoryLevels& category_levels) {
  LogConfig config;
  if (auto level = ParseLogLevel(level_text)) {
    config.level = *level;
  } else {
    CoreLog().warn(
        "log level '{}' is not one of trace, debug, info, warn, error, critical, off; "
        "using info",
        ShortenForLog(level_text));
  }
  config.category_levels = category_levels;
  return config;
}

namespace {

void ReadCategory(std::string_view file, std::string_view key, const toml::node& node,
                  uint32_t line, CategoryLevels& out) {
  if (cvar::GetFlagInfo(key)) return;  // a setting line that landed in this table
  auto text = node.value<std::string>();
  auto level = text ? ParseLogLevel(*text) : std::nullopt;
  if (!level) {
    CoreLog().warn(
        "{}:{}: log level of category '{}' is not trace, debug, info, warn, error, "
        "critical or off; ignored",
        file, line, ShortenForLog(key));
    return;
  }
  out[std::string(key)] = *level;
}

constexpr std::string_view kLogLevelsTable = "log_levels";

}  // namespace

CategoryLevels ParseCategoryLevelsFromConfig(const std::filesystem::path& path) {
  CategoryLevels out;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return out;
  std::string file = path.filename().string();
  // A file the settings reader refuses (too large, unreadable) is refused here too, unread;
  // LoadConfig reports it.
  std::string content, why;
  if (!cvar::ReadConfigFile(path, content, why)) return out;
  // LoadConfig reports the file's faults; nesting the parser must not recurse into is skipped
  // here, and a file that is not TOML as a whole is read line by line.
  // A file of the simplest lines reads the same line by line as whole, and much faster.
  if (!toml_text::AllSimpleLines(content) && toml_text::ParserTakes(content)) {
    toml::parse_result root = toml::parse(content, path.string());
    if (root) {
      if (auto* t = root.table()[kLogLevelsTable].as_table()) {
        for (auto&& [key, node] : *t) {
          ReadCategory(file, key.str(), node, node.source().begin.line, out);
        }
      }
      return out;
    }
  }
  bool inside = false;
  uint32_t number = 0;
  for (size_t pos = 0; pos <= content.size();) {
    size_t end = std::min(content.find('\n', pos), content.size());
    std::string_view line = std::string_view(content).substr(pos, end - pos);
    pos = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    std::string_view body = line.substr(first);
    // Outside the table only its header matters.
    if (!inside && body.front() != '[') continue;
    if (toml_text::SimpleLine simple = toml_text::ReadSimpleLine(body);
        simple.kind == toml_text::SimpleLine::Kind::kHeader) {
      inside = simple.key == kLogLevelsTable;
      continue;
    } else if (simple.kind == toml_text::SimpleLine::Kind::kString) {
      ReadCategory(file, simple.key, toml::value<std::string>(std::string(simple.text)), number,
                   out);
      continue;
    } else if (simple.kind != toml_text::SimpleLine::Kind::kNone) {
      ReadCategory(file, simple.key, toml::value<int64_t>(0), number, out);  // not a level's name
      continue;
    }
    toml::parse_result parsed =
        toml_text::ParserTakes(body) ? toml::parse(body) : toml::parse_result{};
    if (!parsed) {
      if (body.front() == '[') inside = false;
      continue;
    }
    if (body.front() == '[') {
      inside = parsed.table().contains(kLogLevelsTable) && parsed.table().size() == 1;
      continue;
    }
    for (auto&& [key, node] : parsed.table()) ReadCategory(file, key.str(), node, number, out);
  }
  return out;
}

void ApplyLogCvarOverrides(LogConfig& config) {
  auto explicitly_set = [](std::string_view name) {
    auto source = cvar::QuerySource(name);
    return source && *source != cvar::Source::kDefault;
  };
  if (!explicitly_set("log_level") && !explicitly_set("log_verbose")) return;
  std::string text = EffectiveLevelText();
  if (auto level = ParseLogLevel(text)) {
    config.level = *level;
  } else {
    CoreLog().warn("log_level '{}' is not a level; keeping {}", ShortenForLog(text),
                   spdlog::level::to_string_view(config.level));
  }
}

bool InitLogging(const LogConfig& config) {
  Registry& r = registry();
  std::shared_ptr<spdlog::sinks::sink> file;
  std::filesystem::path file_path;
  std::string failure, kept_failure, shared_note;
  bool fallback = false;
  if (!config.log_folder.empty()) {
    std::string name = (config.app_name.empty() ? std::string("rex") : config.app_name) + ".log";
    file_path = config.log_folder / name;
    std::error_code ec;
    std::filesystem::create_directories(config.log_folder, ec);
    if (ec) {
      failure = fmt::format("cannot create the logs folder {}: {}",
                            QuotePathForLog(config.log_folder), ec.message());
    } else if (IsSymbolicLink(file_path)) {
      // Neither followed nor moved: whatever it leads to is not this program's to write.
      failure = fmt::format(
          "the log file {} is a symbolic link, which is not followed; remove it to have a log "
          "file",
          QuotePathForLog(file_path));
    } else {
      std::string lock_failure;
      const FolderLockResult lock = LockFolder(config.log_folder, &lock_failure);
      if (lock != FolderLockResult::kLocked) {
        // Another running copy logs into this folder (two program folders whose logs folders are
        // one): its log is not the last run's to set aside. This run's lines go to a name of its
        // own.
        const std::filesystem::path shared = file_path;
        file_path.replace_filename(fmt::format("{}.{}{}", shared.stem().string(), ::getpid(),
                                               shared.extension().string()));
        fallback = true;
        const size_t removed =
            RemoveOldFallbackLogs(file_path, shared.stem().string(), shared.extension().string());
        shared_note = fmt::format(
            "{}; this run's lines are in {}{}",
            lock == FolderLockResult::kHeldElsewhere
                ? fmt::format(
                      "the logs folder {} is in use by another running copy, whose log is {}",
                      QuotePathForLog(config.log_folder), QuotePathForLog(shared.filename()))
                : fmt::format(
                      "cannot lock the logs folder {} ({}), so the last run's log is left as it is",
                      QuotePathForLog(config.log_folder), lock_failure),
            QuotePathForLog(file_path.filename()),
            removed ? fmt::format(" ({} older such logs removed; the {} newest are kept)", removed,
                                  kFallbackLogsKept)
                    : std::string());
      } else if (file_path != CurrentLogFile()) {
        // The last run's log is set aside, not emptied: a failed run's log outlives the next
        // try. Only by the copy that holds the logs folder's lock (taken above and held for the
        // run), so never the log of a copy still running; and not when this run has the file
        // open already: its own lines are no last run's.
        std::filesystem::rename(file_path, PreviousLogFile(file_path), ec);
        if (ec && ec != std::errc::no_such_file_or_directory) {
          kept_failure = fmt::format("cannot keep the last run's log as {}: {}",
                                     QuotePathForLog(PreviousLogFile(file_path)), ec.message());
        }
      }
      // Opened to add to it: a file that could not be set aside keeps the last run's lines.
      std::string why;
      std::filesystem::path failed = file_path;
      // A fallback log is held (locked) while this run writes it, so that a later copy's clearing
      // leaves it.
      if (std::FILE* opened =
              fallback ? OpenFallbackLog(file_path, failed, why) : OpenLogFile(file_path, why)) {
        file = std::make_shared<LogFileSink>(opened, QuotePathForLog(file_path));
        if (!kept_failure.empty()) {
          kept_failure += fmt::format("; this run's lines follow the last run's in {}",
                                      QuotePathForLog(file_path));
        }
      } else {
        failure = fmt::format("cannot open the log file {}: {}", QuotePathForLog(failed), why);
      }
    }
  }
  {
    std::lock_guard lock(r.mutex);
    r.default_level = config.level;
    r.category_levels = config.category_levels;
    r.pattern = config.pattern.empty() ? kDefaultPattern : config.pattern;
    for (auto& [name, logger] : r.loggers) logger->set_pattern(r.pattern);
    r.Relevel();
    if (config.log_to_console != r.console_attached) {
      if (config.log_to_console) {
        r.fan_out->add_sink(r.console);
      } else {
        r.fan_out->remove_sink(r.console);
      }
      r.console_attached = config.log_to_console;
    }
    if (r.file) r.fan_out->remove_sink(r.file);
    r.file = file;
    r.file_path = file ? file_path : std::filesystem::path();
    if (file && !r.backlog_written) {
      r.backlog_written = true;
      file->set_pattern(r.pattern);
      // The start of the run, logged before the file existed.
      for (auto& msg : r.backlog->last_raw()) {
        if (msg.level >=
            r.LevelOf(std::string_view(msg.logger_name.data(), msg.logger_name.size()))) {
          file->log(msg);
        }
      }
      r.fan_out->remove_sink(r.backlog);
    }
    if (file) {
      file->set_pattern(r.pattern);
      r.fan_out->add_sink(file);
    }
  }
  if (!kept_failure.empty()) CoreLog().warn("{}", kept_failure);
  if (!shared_note.empty()) CoreLog().warn("{}", shared_note);
  if (!failure.empty()) {
    CoreLog().error("{}; logging to the console only", failure);
    return false;
  }
  return true;
}

void RegisterLogLevelCallback() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto relevel = [](std::string_view, std::string_view) {
      std::string text = EffectiveLevelText();
      auto level = ParseLogLevel(text);
      if (!level) {
        CoreLog().warn("log_level '{}' is not a level; levels unchanged", ShortenForLog(text));
        return;
      }
      Registry& r = registry();
      std::lock_guard lock(r.mutex);
      r.default_level = *level;
      r.Relevel();
    };
    cvar::RegisterChangeCallback("log_level", relevel);
    cvar::RegisterChangeCallback("log_verbose", relevel);
  });
}

void SetCategoryLevel(std::string_view category, spdlog::level::level_enum level) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.category_levels[std::string(category)] = level;
  r.Relevel();
}

bool ConsoleShows(const spdlog::logger& logger, spdlog::level::level_enum level) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  return r.console_attached && logger.should_log(level);
}

std::filesystem::path PreviousLogFile(const std::filesystem::path& log_file) {
  std::filesystem::path previous = log_file;
  previous.replace_filename(log_file.stem().string() + ".1" + log_file.extension().string());
  return previous;
}

std::filesystem::path CurrentLogFile() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  return r.file_path;
}

}  // namespace rex
