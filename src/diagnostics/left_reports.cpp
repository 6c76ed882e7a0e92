#include "src/diagnostics/left_reports.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "rex/instance_lock.h"
#include "rex/log_text.h"
#include "rex/logging.h"
#include "rex/plain_file.h"
#include "src/app/config_writer.h"
#include "src/diagnostics/crash_report.h"
#include "src/diagnostics/sampling_profiler.h"

namespace qf {
namespace {

// What becomes of a file of a kind that a copy left unfinished.
enum class Policy {
  kCrashReport,  // a whole one takes the name or is kept beside it, as is one with no end line
  kProfile,      // the newest whole one takes the name; the rest go
  kSettings,     // the settings file's new contents, never renamed over it: removed
};

// The files a handler, the profiler or the settings menu writes whole and puts in place.
struct Kind {
  const char* name;  // the name the file is put at
  const char* what;  // "crash report"
  Policy policy;
};

constexpr Kind kKinds[] = {{"crash.txt", "crash report", Policy::kCrashReport},
                           {"profile.txt", "profile", Policy::kProfile},
                           {kConfigFileName, "settings file", Policy::kSettings}};
constexpr const Kind& kCrashReports = kKinds[0];

// How many crash reports are kept beside crash.txt (crash.<process>.txt), as the logs keep theirs:
// each start removes the older ones.
constexpr size_t kKeptReports = 5;

// How much of a report a left file holds.
enum class Held {
  kWhole,     // its first line and its end line
  kHeadOnly,  // a crash report's first line but no end line: cut short, or written before reports
              // had one
  kCut,       // cut short: a crash report without its first line whole, a profile without its
              // end line (and any settings file, whose contents are never taken)
};

struct Left {
  std::string name;
  std::string pid;  // the process that wrote it, from its name
  std::string n;    // its writer's count, from its name
  timespec written;
  Held held;
};

bool AllDigits(std::string_view text) {
  return !text.empty() && text.size() <= 10 &&
         text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Whether `entry` is "<name>.tmp.<process>.<n>", the new file of WholeFileWriter; its process and
// count.
bool IsLeftName(std::string_view entry, std::string_view name, std::string* pid, std::string* n) {
  constexpr std::string_view mark = rex::WholeFileWriter::kTemporaryMark;
  if (!entry.starts_with(name) || !entry.substr(name.size()).starts_with(mark)) return false;
  entry.remove_prefix(name.size() + mark.size());
  const size_t dot = entry.find('.');
  if (dot == std::string_view::npos || !AllDigits(entry.substr(0, dot)) ||
      !AllDigits(entry.substr(dot + 1))) {
    return false;
  }
  *pid = entry.substr(0, dot);
  *n = entry.substr(dot + 1);
  return true;
}

bool Earlier(const timespec& a, const timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_nsec < b.tv_nsec;
}

// Files oldest first, those written at the same moment by name.
bool Older(const timespec& a, std::string_view a_name, const timespec& b, std::string_view b_name) {
  return Earlier(a, b) || (!Earlier(b, a) && a_name < b_name);
}

// Reads `length` bytes at `at`; what was read.
std::string ReadAt(int fd, off_t at, size_t length) {
  std::string text(length, '\0');
  size_t done = 0;
  while (done < length) {
    const ssize_t r = ::pread(fd, text.data() + done, length - done, at + off_t(done));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    done += size_t(r);
  }
  text.resize(done);
  return text;
}

// How much of a report of its kind the open file `fd` of `size` bytes holds: its first line and
// its end line (a termination report is its one line). A settings file is not read: none of it is
// taken up.
Held ReadHeld(const Kind& kind, int fd, off_t size) {
  if (kind.policy == Policy::kSettings) return Held::kCut;
  constexpr size_t kEdge = 64;
  const std::string head = ReadAt(fd, 0, kEdge);
  const std::string tail = ReadAt(fd, size > off_t(kEdge) ? size - off_t(kEdge) : 0, kEdge);
  if (kind.policy == Policy::kCrashReport) {
    const size_t termination = std::strlen(kTerminationReport);
    if (size == off_t(termination) && ReadAt(fd, 0, termination) == kTerminationReport) {
      return Held::kWhole;
    }
    if (!head.starts_with(kCrashReportStart)) return Held::kCut;
    return tail.ends_with(std::string("\n\n") + kCrashReportEnd) ? Held::kWhole : Held::kHeadOnly;
  }
  return head.starts_with("Quillfang profile: ") &&
                 tail.ends_with(std::string("\n\n") + kProfileEnd)
             ? Held::kWhole
             : Held::kCut;
}

// The names in the folder open as `folder_fd`, in the order the folder lists them.
std::vector<std::string> FolderNames(int folder_fd) {
  std::vector<std::string> names;
  const int list_fd = ::fcntl(folder_fd, F_DUPFD_CLOEXEC, 0);
  DIR* dir = list_fd >= 0 ? ::fdopendir(list_fd) : nullptr;
  if (!dir) {
    if (list_fd >= 0) ::close(list_fd);
    return names;
  }
  ::rewinddir(dir);  // the copy shares its place in the listing with the folder's descriptor
  while (const dirent* e = ::readdir(dir)) names.emplace_back(e->d_name);
  ::closedir(dir);
  return names;
}

// Opens `name` in the folder to read when it is a plain file: its descriptor (what it is in
// `*opened`), or -1. A link, a FIFO, a folder or a device is no writer's file: it is not opened.
int OpenPlain(int folder_fd, const std::string& name, struct stat* opened) {
  struct stat st {};
  if (::fstatat(folder_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) {
    return -1;
  }
  const int fd =
      ::openat(folder_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::fstat(fd, opened) == 0 && S_ISREG(opened->st_mode) && opened->st_ino == st.st_ino) {
    return fd;
  }
  ::close(fd);
  return -1;
}

// The plain files of that kind left in the folder, oldest first.
std::vector<Left> FindLeft(int folder_fd, const Kind& kind) {
  std::vector<Left> found;
  for (const std::string& name : FolderNames(folder_fd)) {
    Left left;
    struct stat opened {};
    if (!IsLeftName(name, kind.name, &left.pid, &left.n)) continue;
    const int fd = OpenPlain(folder_fd, name, &opened);
    if (fd < 0) continue;
    left.name = name;
    left.written = opened.st_mtim;
    left.held = ReadHeld(kind, fd, opened.st_size);
    found.push_back(std::move(left));
    ::close(fd);
  }
  std::sort(found.begin(), found.end(), [](const Left& a, const Left& b) {
    return Older(a.written, a.name, b.written, b.name);
  });
  return found;
}

// Gives `from` the name `to` unless a file stands there already: 0, or the errno.
int RenameNoReplace(int folder_fd, const char* from, const char* to) {
  if (::linkat(folder_fd, from, folder_fd, to, 0) == 0) {
    ::unlinkat(folder_fd, from, 0);
    return 0;
  }
  if (errno != EPERM && errno != EOPNOTSUPP) return errno;
  // A file system without hard links.
  return ::renameat2(folder_fd, from, folder_fd, to, RENAME_NOREPLACE) == 0 ? 0 : errno;
}

// Keeps the whole crash report `left` beside crash.txt, as crash.<process>.txt (or, when that is
// taken, crash.<process>.<n>.txt): the name it has now, or empty with the reason in `why`.
std::string KeepBeside(int folder_fd, const Kind& kind, const Left& left, std::string* why) {
  const std::string_view name = kind.name;
  const size_t dot = name.rfind('.');
  const std::string stem(name.substr(0, dot)), extension(name.substr(dot));
  for (const std::string& kept :
       {stem + "." + left.pid + extension, stem + "." + left.pid + "." + left.n + extension}) {
    const int err = RenameNoReplace(folder_fd, left.name.c_str(), kept.c_str());
    if (err == 0) return kept;
    if (err != EEXIST) {
      *why = rex::PlainFileRefusal(-1, err);
      return {};
    }
  }
  *why = "both names it would be kept under are taken";
  return {};
}

// Removes `name` from the folder with the line "removed <path>, <why>", or says why it could not.
void RemoveWithLine(spdlog::logger& log, int folder_fd, const std::filesystem::path& folder,
                    const std::string& name, std::string_view why) {
  const std::string shown = rex::QuotePathForLog(folder / name);
  if (::unlinkat(folder_fd, name.c_str(), 0) == 0) {
    log.warn("removed {}, {}", shown, why);
  } else {
    log.warn("cannot remove {}, {}: {}", shown, why, rex::PlainFileRefusal(-1, errno));
  }
}

// Takes up the files of `kind` left in the folder; the names of the crash reports it kept beside
// crash.txt are added to `kept_now`.
void TakeUp(int folder_fd, const std::filesystem::path& folder, const Kind& kind,
            std::vector<std::string>* kept_now) {
  std::vector<Left> found = FindLeft(folder_fd, kind);
  if (found.empty()) return;
  const bool crash = kind.policy == Policy::kCrashReport;
  spdlog::logger& log = kind.policy == Policy::kProfile ? rex::ProfileLog() : rex::CoreLog();
  const std::string at_name = rex::QuotePathForLog(folder / kind.name);
  if (kind.policy == Policy::kSettings) {
    // Whole or not, its rename never came: the file keeps what the last whole save gave it.
    for (const Left& left : found) {
      RemoveWithLine(log, folder_fd, folder, left.name,
                     fmt::format("the {} that process {} did not put in place before it ended; {} "
                                 "keeps the settings it had",
                                 kind.what, left.pid, at_name));
    }
    return;
  }
  // What stands at the name: nothing, a plain file (with the time it was written) or something
  // that no report replaces.
  struct stat st {};
  const bool absent =
      ::fstatat(folder_fd, kind.name, &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
  const bool plain = !absent && S_ISREG(st.st_mode);
  // Only the newest whole one may take the name, and only from an older file.
  const Left* newest_whole = nullptr;
  for (const Left& left : found) {
    if (left.held == Held::kWhole) newest_whole = &left;
  }
  const bool takes_name =
      newest_whole && (absent || (plain && Earlier(st.st_mtim, newest_whole->written)));
  for (const Left& left : found) {
    const std::string shown = rex::QuotePathForLog(folder / left.name);
    const char* what = kind.what;
    // A crash report with its first line is kept even without its end line (kHeadOnly): reports
    // written before they had one end without it.
    if (left.held == Held::kCut) {
      RemoveWithLine(log, folder_fd, folder, left.name,
                     fmt::format("the {} of process {} cut short when it ended", what, left.pid));
      continue;
    }
    if (&left == newest_whole && takes_name) {
      if (::renameat(folder_fd, left.name.c_str(), folder_fd, kind.name) == 0) {
        log.warn("the {} of process {}, which ended before it put it in place, is now {}", what,
                 left.pid, at_name);
      } else {
        log.warn("cannot put the {} of process {} ({}) at {}: {}; it stays where it is", what,
                 left.pid, shown, at_name, rex::PlainFileRefusal(-1, errno));
      }
      continue;
    }
    const std::string reason = left.held == Held::kHeadOnly
                                   ? std::string("it has no end line, so it may be cut short")
                               : plain || absent ? fmt::format("{} holds a later one", at_name)
                                                 : fmt::format("{} is not a plain file", at_name);
    if (!crash) {
      RemoveWithLine(log, folder_fd, folder, left.name,
                     fmt::format("a {} of process {} that ended before it put it in place: {}",
                                 what, left.pid, reason));
      continue;
    }
    std::string why;
    const std::string kept = KeepBeside(folder_fd, kind, left, &why);
    if (!kept.empty()) {
      kept_now->push_back(kept);
      log.warn("the {} of process {}, which ended before it put it in place, is kept as {} ({})",
               what, left.pid, rex::QuotePathForLog(folder / kept), reason);
    } else {
      log.warn(
          "cannot keep the {} of process {} ({}) under a name of its own: {}; it stays where "
          "it is",
          what, left.pid, shown, why);
    }
  }
}

// Whether `entry` is the name a crash report is kept under beside crash.txt: crash.<process>.txt
// or crash.<process>.<n>.txt (KeepBeside).
bool IsKeptReportName(std::string_view entry) {
  constexpr std::string_view stem = "crash.", extension = ".txt";
  if (!entry.starts_with(stem) || !entry.ends_with(extension)) return false;
  entry = entry.substr(stem.size(), entry.size() - stem.size() - extension.size());
  const size_t dot = entry.find('.');
  return AllDigits(entry.substr(0, dot)) &&
         (dot == std::string_view::npos || AllDigits(entry.substr(dot + 1)));
}

// Removes the oldest crash reports kept beside crash.txt until kKeptReports are left, one line
// each. Only plain files of those names that a crash handler could have written (a report's first
// line, or the terminate handler's line) count; a file of the player's under such a name, a link
// or a folder is left as it is and not counted. Those in `kept_now`, kept by this start, are the
// newest and never removed. A report dated ahead of the clock was written while it ran fast, at
// no time that can be told: it counts as older than every report dated before now.
void RemoveOldKeptReports(int folder_fd, const std::filesystem::path& folder,
                          const std::vector<std::string>& kept_now) {
  // How a kept report ranks, the oldest first.
  enum Rank { kAheadOfTheClock, kDatedBeforeNow, kKeptNow };
  struct Kept {
    Rank rank;
    timespec written;
    std::string name;
  };
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::vector<Kept> kept;
  for (const std::string& name : FolderNames(folder_fd)) {
    if (!IsKeptReportName(name)) continue;
    struct stat opened {};
    const int fd = OpenPlain(folder_fd, name, &opened);
    if (fd < 0) continue;
    if (ReadHeld(kCrashReports, fd, opened.st_size) != Held::kCut) {
      const Rank rank = std::ranges::find(kept_now, name) != kept_now.end() ? kKeptNow
                        : Earlier(now, opened.st_mtim)                      ? kAheadOfTheClock
                                                                            : kDatedBeforeNow;
      kept.push_back({rank, opened.st_mtim, name});
    }
    ::close(fd);
  }
  if (kept.size() <= kKeptReports) return;
  std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) {
    return a.rank != b.rank ? a.rank < b.rank : Older(a.written, a.name, b.written, b.name);
  });
  for (size_t i = 0; i + kKeptReports < kept.size() && kept[i].rank != kKeptNow; ++i) {
    RemoveWithLine(rex::CoreLog(), folder_fd, folder, kept[i].name,
                   fmt::format("{}: the newest {} are kept",
                               kept[i].rank == kAheadOfTheClock
                                   ? "a kept crash report dated ahead of the clock"
                                   : "an older kept crash report",
                               kKeptReports));
  }
}

}  // namespace

void TakeUpLeftReports(const std::filesystem::path& program_folder) {
  // Another copy running from the folder may be writing its own right now.
  if (rex::LockFolder(program_folder) != rex::FolderLockResult::kLocked) return;
  const int folder_fd = ::open(program_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd < 0) return;
  std::vector<std::string> kept_now;
  for (const Kind& kind : kKinds) TakeUp(folder_fd, program_folder, kind, &kept_now);
  RemoveOldKeptReports(folder_fd, program_folder, kept_now);
  ::close(folder_fd);
}

}  // namespace qf
