#include "rex/logging.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "rex/cvar.h"
#include "rex/filesystem.h"
#include "rex/log_text.h"
#include "tests/support/log_capture.h"
#include "tests/support/spawn_self.h"
#include "tests/support/temp_dir.h"

namespace qf::test {
namespace {

namespace cvar = rex::cvar;
using spdlog::level::level_enum;

class LoggingTest : public ::testing::Test {
 protected:
  LoggingTest() { cvar::ResetForTesting(); }
  ~LoggingTest() override {
    cvar::ResetForTesting();
    rex::InitLogging(rex::LogConfig{});  // closes any log file, levels back to info
  }
  TempDir dir_;
  LogCapture logs_;
};

TEST_F(LoggingTest, LevelTexts) {
  EXPECT_EQ(rex::ParseLogLevel("warning"), level_enum::warn);
  EXPECT_EQ(rex::ParseLogLevel("off"), level_enum::off);
  EXPECT_FALSE(rex::ParseLogLevel("Info"));
  EXPECT_EQ(rex::BuildLogConfig("debug", {}).level, level_enum::debug);
  EXPECT_EQ(rex::BuildLogConfig("loud", {}).level, level_enum::info);
  EXPECT_TRUE(logs_.Contains("log level 'loud' is not one of"));
}

TEST_F(LoggingTest, CategoryLevelsFromTheConfigurationFile) {
  auto path = dir_.Write("quillfang.toml",
                         "log_level = \"warn\"\n"
                         "[log_levels]\n"
                         "gpu = \"debug\"\n"
                         "audio = \"loud\"\n"
                         "cpu = 3\n"
                         "# --- Set from the in-game menu (F1) ---\n"
                         "vsync = true\n");
  auto levels = rex::ParseCategoryLevelsFromConfig(path);
  EXPECT_EQ(levels, (rex::CategoryLevels{{"gpu", level_enum::debug}}));
  EXPECT_TRUE(logs_.Contains("quillfang.toml:4: log level of category 'audio'"));
  EXPECT_TRUE(logs_.Contains("quillfang.toml:5: log level of category 'cpu'"));

  EXPECT_TRUE(rex::ParseCategoryLevelsFromConfig(dir_ / "missing.toml").empty());

  // A file that is not valid TOML as a whole still gives the table's readable lines.
  auto broken = dir_.Write("broken.toml",
                           "a = b\n[log_levels]\ngpu = \"error\"\nx = y\n[GPU]\n"
                           "core = \"trace\"\n");
  EXPECT_EQ(rex::ParseCategoryLevelsFromConfig(broken),
            (rex::CategoryLevels{{"gpu", level_enum::err}}));

  // One byte over the settings reader's limit: refused unread here too, and not reported twice.
  logs_.Clear();
  auto large = dir_.Write("large.toml", "[log_levels]\ngpu = \"debug\"\n");
  std::filesystem::resize_file(large, rex::cvar::kConfigFileLimit + 1);
  EXPECT_TRUE(rex::ParseCategoryLevelsFromConfig(large).empty());
  EXPECT_FALSE(rex::cvar::LoadConfig(large));
  EXPECT_EQ(logs_.Count("large.toml"), 1u);
}

// A byte-order mark before the first line hides nothing from either reader, whichever way each
// reads the file (simple lines, as one document, line by line when the parser refuses it).
TEST_F(LoggingTest, AByteOrderMarkHidesNeitherTheLogLevelsNorTheSettings) {
  for (std::string_view rest : {"", "list = [1, 2]\n", "x = y\n"}) {
    SCOPED_TRACE(rest);
    cvar::ResetForTesting();
    logs_.Clear();
    auto path = dir_.Write("quillfang.toml", "\xEF\xBB\xBF[log_levels]\ngpu = \"debug\"\n" +
                                                 std::string(rest) + "[x]\nlog_level = \"warn\"\n");
    EXPECT_EQ(rex::ParseCategoryLevelsFromConfig(path),
              (rex::CategoryLevels{{"gpu", level_enum::debug}}));
    ASSERT_TRUE(cvar::LoadConfig(path));
    EXPECT_EQ(cvar::Query<std::string>("log_level"), "warn");
    EXPECT_FALSE(logs_.Contains("outside ASCII"));
    EXPECT_FALSE(logs_.Contains(":1:"));
  }
}

TEST_F(LoggingTest, VerboseTurnsInfoIntoTraceOnlyWhenTheUserAskedForIt) {
  struct Case {
    std::vector<const char*> args;
    level_enum expected;
  };
  for (auto& c : {Case{{}, level_enum::err}, Case{{"--log_verbose"}, level_enum::trace},
                  Case{{"--log_verbose", "--log_level=warn"}, level_enum::warn},
                  Case{{"--log_level=debug"}, level_enum::debug}}) {
    cvar::ResetForTesting();
    std::vector<const char*> argv{"quillfang"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    cvar::Init(int(argv.size()), argv.data());
    rex::LogConfig config = rex::BuildLogConfig("error", {});  // as an app hook might leave it
    rex::ApplyLogCvarOverrides(config);
    EXPECT_EQ(config.level, c.expected) << (c.args.empty() ? "" : c.args[0]);
  }
}

TEST_F(LoggingTest, LogFileInTheLogsFolderHoldsTheWholeRun) {
  rex::CoreLog().info("a line from before the log file existed");
  rex::LogConfig config = rex::BuildLogConfig("info", {{"quiet", level_enum::err}});
  config.app_name = "quillfang";
  config.log_folder = dir_ / "logs";
  ASSERT_TRUE(rex::InitLogging(config));
  EXPECT_EQ(rex::CurrentLogFile(), dir_ / "logs" / "quillfang.log");
  rex::RegisterLogCategory("quiet")->warn("not shown");
  rex::RegisterLogCategory("quiet")->error("shown");
  rex::CoreLog().debug("debug not shown");
  rex::FlushLogging();
  std::string text = TempDir::Read(dir_ / "logs" / "quillfang.log");
  EXPECT_NE(text.find("a line from before the log file existed"), std::string::npos);
  EXPECT_NE(text.find("[quiet] [error] shown"), std::string::npos);
  EXPECT_EQ(text.find("not shown"), std::string::npos);
}

TEST_F(LoggingTest, EachRunKeepsTheLastRunsLogBesideItsOwn) {
  dir_.Write("logs/quillfang.1.log", "the run before last\n");
  dir_.Write("logs/quillfang.log", "the last run\n");
  rex::LogConfig config;
  config.app_name = "quillfang";
  config.log_folder = dir_ / "logs";
  ASSERT_TRUE(rex::InitLogging(config));
  rex::CoreLog().info("this run");
  rex::FlushLogging();
  EXPECT_EQ(TempDir::Read(dir_ / "logs" / "quillfang.1.log"), "the last run\n");
  std::string text = TempDir::Read(dir_ / "logs" / "quillfang.log");
  EXPECT_NE(text.find("this run"), std::string::npos) << text;
  EXPECT_EQ(text.find("the last run"), std::string::npos) << text;
  // Logging set up again in the same run does not take this run's file for the last run's.
  ASSERT_TRUE(rex::InitLogging(config));
  EXPECT_EQ(TempDir::Read(dir_ / "logs" / "quillfang.1.log"), "the last run\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ / "logs"),
                          std::filesystem::directory_iterator()),
            2);
}

rex::LogConfig LogIn(const std::filesystem::path& folder) {
  rex::LogConfig config;
  config.app_name = "quillfang";
  config.log_folder = folder;
  return config;
}

// The last run's log that cannot be set aside is added to, not emptied; a link at the log's name
// is neither followed nor moved, whatever it leads to: the earlier bytes are whole afterwards.
TEST_F(LoggingTest, ALogThatCannotBeSetAsideIsAddedToAndALinkIsNotFollowed) {
  struct Case {
    const char* layout;
    bool previous_is_folder;
    const char* link_to;  // in a folder elsewhere, or null: a file of the last run's lines
  } cases[] = {
      {"the last run's name taken by a folder", true, nullptr},
      {"a link to a file elsewhere", false, "notes.txt"},
      {"a link to a file elsewhere, the last run's name a folder", true, "notes.txt"},
      {"a link to no file", true, "missing.log"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    TempDir run, outside;
    logs_.Clear();
    const auto logs = run / "logs";
    const auto log = logs / "quillfang.log";
    if (c.previous_is_folder) run.Write("logs/quillfang.1.log/kept", "kept\n");
    outside.Write("notes.txt", "9 bytes!\n");
    if (c.link_to) {
      std::filesystem::create_directories(logs);
      std::filesystem::create_symlink(outside / c.link_to, log);
    } else {
      run.Write("logs/quillfang.log", "the last run\n");
    }
    rex::CoreLog().info("a line from before the log file existed");
    const bool opened = rex::InitLogging(LogIn(logs));
    rex::CoreLog().info("this run");
    rex::FlushLogging();
    EXPECT_EQ(TempDir::Read(outside / "notes.txt"), "9 bytes!\n");
    EXPECT_FALSE(std::filesystem::exists(outside / "missing.log"));
    if (c.previous_is_folder) {
      EXPECT_EQ(TempDir::Read(logs / "quillfang.1.log" / "kept"), "kept\n");
    }
    if (c.link_to) {
      EXPECT_FALSE(opened);
      EXPECT_TRUE(std::filesystem::is_symlink(log)) << "the link is left as it is";
      EXPECT_TRUE(logs_.Contains("the log file " + log.string() +
                                 " is a symbolic link, which is not followed"));
      EXPECT_TRUE(logs_.Contains("logging to the console only"));
      EXPECT_EQ(rex::CurrentLogFile(), std::filesystem::path());
    } else {
      EXPECT_TRUE(opened);
      const std::string text = TempDir::Read(log);
      EXPECT_TRUE(text.starts_with("the last run\n")) << text;
      EXPECT_NE(text.find("this run"), std::string::npos) << text;
      EXPECT_TRUE(logs_.Contains("cannot keep the last run's log as " +
                                 (logs / "quillfang.1.log").string()));
      EXPECT_TRUE(logs_.Contains("this run's lines follow the last run's in " + log.string()));
    }
    rex::InitLogging(rex::LogConfig{});
  }
}

// A logs folder the user cannot write (a shared or backed-up folder): the last run's log, which
// cannot be set aside, is added to where the user may write it, and left whole where not. Run
// directly or (as root, who may write anywhere) in a child process as the user "nobody".
void CheckLogsFolderNotWritable() {
  LogCapture logs;
  for (bool file_writable : {true, false}) {
    SCOPED_TRACE(file_writable ? "the log writable" : "the log read-only");
    logs.Clear();
    TempDir own;
    const auto folder = own / "logs";
    const auto log = own.Write("logs/quillfang.log", "the last run\n");
    if (!file_writable) std::filesystem::permissions(log, std::filesystem::perms::owner_read);
    std::filesystem::permissions(
        folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    ASSERT_NE(::access(folder.c_str(), W_OK), 0) << "the folder is writable for this user";
    EXPECT_EQ(rex::InitLogging(LogIn(folder)), file_writable);
    rex::CoreLog().info("this run");
    rex::FlushLogging();
    const std::string text = TempDir::Read(log);
    EXPECT_TRUE(text.starts_with("the last run\n")) << text;
    EXPECT_EQ(text.find("this run") != std::string::npos, file_writable) << text;
    EXPECT_FALSE(std::filesystem::exists(folder / "quillfang.1.log"));
    EXPECT_TRUE(logs.Contains("cannot keep the last run's log as"));
    EXPECT_EQ(logs.Contains("cannot open the log file " + log.string()), !file_writable);
    rex::InitLogging(rex::LogConfig{});
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);  // for the removal
  }
}

// Runs `check` as a player would: directly, or as root (who may read and write anywhere) through
// the test `helper` of this program, which runs it as the user nobody (AsNobodyHelper).
void CheckAsAPlayer(const std::function<void()>& check, const char* helper, const char* variable) {
  if (::geteuid() != 0) {
    check();
    return;
  }
  const AsNobody run = RunAsNobody(std::string("LoggingTest.") + helper, variable);
  if (!run.skip.empty()) GTEST_SKIP() << run.skip;
  EXPECT_FALSE(run.failed) << "the checks failed as the user nobody (output above)";
}

// The helper's side: only in the child that CheckAsAPlayer starts with `variable` set.
void AsNobodyHelper(const std::function<void()>& check, const char* variable) {
  if (!std::getenv(variable)) GTEST_SKIP() << "run by the test of the same name without Helper";
  BecomeNobody();
  check();
}

constexpr char kAsNobodyVariable[] = "QF_LOGS_AS_NOBODY";

TEST_F(LoggingTest, LogsFolderNotWritableHelper) {
  AsNobodyHelper(CheckLogsFolderNotWritable, kAsNobodyVariable);
}

TEST_F(LoggingTest, LogsFolderNotWritable) {
  CheckAsAPlayer(CheckLogsFolderNotWritable, "LogsFolderNotWritableHelper", kAsNobodyVariable);
}

TEST_F(LoggingTest, LogsFolderThatCannotBeMadeLeavesTheConsole) {
  dir_.Write("logs", "a file where the folder should be");
  rex::LogConfig config;
  config.app_name = "quillfang";
  config.log_folder = dir_ / "logs";
  EXPECT_FALSE(rex::InitLogging(config));
  EXPECT_TRUE(logs_.Contains("cannot create the logs folder"));
  rex::CoreLog().info("still logging");
  EXPECT_TRUE(logs_.Contains("still logging"));
}

// A logs folder whose lock cannot be taken (it cannot be read) is treated as one another copy
// holds: the last run's log stays as it is, this run's lines go to a file of its own, and a line
// says why. Run directly or (as root, who may read anywhere) as the user "nobody".
void CheckLogsFolderThatCannotBeLocked() {
  LogCapture logs;
  TempDir own;
  const auto folder = own / "logs";
  const auto log = own.Write("logs/quillfang.log", "the last run\n");
  std::filesystem::permissions(
      folder, std::filesystem::perms::owner_write | std::filesystem::perms::owner_exec);
  const auto mine = folder / ("quillfang." + std::to_string(::getpid()) + ".log");
  EXPECT_TRUE(rex::InitLogging(LogIn(folder)));
  rex::CoreLog().info("this run");
  rex::FlushLogging();
  rex::InitLogging(rex::LogConfig{});
  EXPECT_EQ(TempDir::Read(log), "the last run\n");
  EXPECT_FALSE(std::filesystem::exists(folder / "quillfang.1.log"));
  EXPECT_NE(TempDir::Read(mine).find("this run"), std::string::npos);
  EXPECT_TRUE(logs.Contains("cannot lock the logs folder " + folder.string() +
                            " (Permission denied), so the last run's log is left as it is; "
                            "this run's lines are in " +
                            mine.filename().string()));
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all);  // for the removal
}

constexpr char kUnlockableAsNobodyVariable[] = "QF_UNLOCKABLE_LOGS_AS_NOBODY";

TEST_F(LoggingTest, LogsFolderThatCannotBeLockedHelper) {
  AsNobodyHelper(CheckLogsFolderThatCannotBeLocked, kUnlockableAsNobodyVariable);
}

TEST_F(LoggingTest, LogsFolderThatCannotBeLocked) {
  CheckAsAPlayer(CheckLogsFolderThatCannotBeLocked, "LogsFolderThatCannotBeLockedHelper",
                 kUnlockableAsNobodyVariable);
}

// Each start of a copy that finds the logs folder held writes a log of its own: the five newest
// such logs are kept, the oldest removed, except one that its copy still writes; nothing else of
// the folder is touched.
TEST_F(LoggingTest, OnlyTheNewestLogsOfCopiesThatFoundTheFolderHeldAreKept) {
  const auto logs = dir_ / "logs";
  // Process ids above any the system gives, oldest first.
  std::vector<std::filesystem::path> earlier;
  for (int i = 1; i <= 7; ++i) {
    earlier.push_back(
        dir_.Write("logs/quillfang." + std::to_string(5000000 + i) + ".log", "run\n"));
    const timespec times[2] = {{1000 + i, 0}, {1000 + i, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, earlier.back().c_str(), times, 0), 0);
  }
  const std::vector<std::string> others = {"quillfang.log", "quillfang.1.log", "quillfang.x1.log",
                                           "notes.log", "quillfang.5000000.txt"};
  for (const std::string& name : others) dir_.Write("logs/" + name, name + "\n");
  dir_.Write("outside.txt", "outside\n");
  std::filesystem::create_symlink(dir_ / "outside.txt", logs / "quillfang.4999999.log");
  const timespec oldest[2] = {{1, 0}, {1, 0}};
  ::utimensat(AT_FDCWD, (logs / "quillfang.4999999.log").c_str(), oldest, AT_SYMLINK_NOFOLLOW);
  // The second oldest is still written by its copy; another copy holds the folder.
  const int running = ::open(earlier[1].c_str(), O_RDONLY);
  ASSERT_EQ(::flock(running, LOCK_SH), 0);
  const int holder = ::open(logs.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);

  ASSERT_TRUE(rex::InitLogging(LogIn(logs)));
  rex::CoreLog().info("this run");
  rex::FlushLogging();
  rex::InitLogging(rex::LogConfig{});
  ::close(holder);
  ::close(running);

  const std::vector<std::string> left = TempDir::Names(logs);
  std::vector<std::string> want = others;
  want.push_back("quillfang.4999999.log");
  for (int i : {2, 5, 6, 7}) want.push_back("quillfang." + std::to_string(5000000 + i) + ".log");
  want.push_back("quillfang." + std::to_string(::getpid()) + ".log");
  std::sort(want.begin(), want.end());
  EXPECT_EQ(left, want);
  EXPECT_EQ(TempDir::Read(dir_ / "outside.txt"), "outside\n");
  EXPECT_TRUE(logs_.Contains("(3 older such logs removed; the 5 newest are kept)"));
}

// Copies started together beside a running one each write a log of their own, and none removes
// another's: a copy's log is locked before any other copy can see its name, so the clearing at
// each start takes only the logs of copies that have ended. Ten copies at once, again and again
// (the clearing of a start runs while the others make their logs).
TEST_F(LoggingTest, CopiesStartedTogetherEachKeepTheirOwnLog) {
  const auto logs = dir_ / "logs";
  std::filesystem::create_directories(logs);
  const int holder = ::open(logs.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);  // the running copy
  constexpr int kCopies = 10;
  int lost = 0;
  for (int round = 0; round < 60 && lost == 0; ++round) {
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> copies;
    for (int i = 0; i < kCopies; ++i) {
      const pid_t pid = ::fork();
      if (pid == 0) {
        ::close(ready[0]);
        ::close(go[1]);
        const bool opened = rex::InitLogging(LogIn(logs));
        char byte = 1;
        (void)!::write(ready[1], &byte, 1);
        while (::read(go[0], &byte, 1) > 0) {
        }
        rex::CoreLog().info("copy {} ran", ::getpid());
        rex::FlushLogging();
        std::_Exit(opened ? 0 : 1);
      }
      copies.push_back(pid);
    }
    ::close(ready[1]);
    ::close(go[0]);
    char byte;
    for (int i = 0; i < kCopies; ++i) ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(go[1]);  // every copy has made its log: each writes its line
    ::close(ready[0]);
    for (const pid_t pid : copies) {
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      const auto log = logs / ("quillfang." + std::to_string(pid) + ".log");
      if (TempDir::Read(log).find("copy " + std::to_string(pid) + " ran") == std::string::npos) {
        ++lost;
        ADD_FAILURE() << "round " << round << ": the log of copy " << pid << " is gone";
      }
    }
  }
  ::close(holder);
}

// A fallback log of this process id already there (an earlier run that had the same id) is added
// to, not emptied, and a made file an earlier run left before it was linked into place goes.
TEST_F(LoggingTest, AnEarlierFallbackLogOfTheSameProcessIdIsAddedTo) {
  const auto logs = dir_ / "logs";
  const std::string name = "quillfang." + std::to_string(::getpid()) + ".log";
  const auto mine = dir_.Write("logs/" + name, "an earlier run\n");
  dir_.Write("logs/" + name + ".new", "left before its link\n");
  const int holder = ::open(logs.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);  // the running copy
  ASSERT_TRUE(rex::InitLogging(LogIn(logs)));
  rex::CoreLog().info("this run");
  rex::FlushLogging();
  rex::InitLogging(rex::LogConfig{});
  ::close(holder);
  const std::string text = TempDir::Read(mine);
  EXPECT_TRUE(text.starts_with("an earlier run\n")) << text;
  EXPECT_NE(text.find("this run"), std::string::npos) << text;
  EXPECT_FALSE(std::filesystem::exists(logs / (name + ".new")));
}

// A copy killed between making its log and linking it into place leaves the made file
// ("<log>.new", no lines in it): the next copy that finds the folder held removes it with the old
// logs, unless its copy holds it still (it is about to link it). Nothing else of those names goes:
// no link (nor what it leads to), no folder, no FIFO (never opened: an open would wake a writer
// waiting on it), no other program's file.
TEST_F(LoggingTest, AMadeLogThatAKilledCopyLeftGoesWithTheOldLogs) {
  const auto logs = dir_ / "logs";
  for (int i = 1; i <= 3; ++i)
    dir_.Write("logs/quillfang." + std::to_string(5000000 + i) + ".log.new", "");
  const auto held = dir_.Write("logs/quillfang.5000004.log.new", "");
  dir_.Write("outside.txt", "outside\n");
  std::filesystem::create_symlink(dir_ / "outside.txt", logs / "quillfang.5000005.log.new");
  std::filesystem::create_directory(logs / "quillfang.5000006.log.new");
  const auto fifo = logs / "quillfang.5000009.log.new";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const int opens = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(opens, 0);
  ASSERT_GE(::inotify_add_watch(opens, fifo.c_str(), IN_OPEN), 0);
  const std::vector<std::string> others = {"quillfang.5000007.txt.new", "notes.5000008.log.new",
                                           "quillfang.1.log.new"};
  for (const std::string& name : others) dir_.Write("logs/" + name, name + "\n");
  const int running = ::open(held.c_str(), O_RDONLY);
  ASSERT_EQ(::flock(running, LOCK_SH), 0);
  const int holder = ::open(logs.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);  // the running copy

  ASSERT_TRUE(rex::InitLogging(LogIn(logs)));
  rex::InitLogging(rex::LogConfig{});
  ::close(holder);
  ::close(running);
  alignas(inotify_event) char events[sizeof(inotify_event) + 256];
  EXPECT_LT(::read(opens, events, sizeof events), 0) << "the FIFO was opened";
  ::close(opens);

  const std::vector<std::string> left = TempDir::Names(logs);
  std::vector<std::string> want = others;
  for (int i : {4, 5, 6, 9})
    want.push_back("quillfang." + std::to_string(5000000 + i) + ".log.new");
  want.push_back("quillfang." + std::to_string(::getpid()) + ".log");
  std::sort(want.begin(), want.end());
  EXPECT_EQ(left, want);
  EXPECT_EQ(TempDir::Read(dir_ / "outside.txt"), "outside\n");
  EXPECT_TRUE(logs_.Contains("(3 older such logs removed; the 5 newest are kept)"));
}

// A folder at this run's made file: the log goes to the console, and the line names the made
// file, which is the one that could not be made.
TEST_F(LoggingTest, AFolderAtThisRunsMadeLogIsTheFileItsLineNames) {
  const auto logs = dir_ / "logs";
  const auto made = logs / ("quillfang." + std::to_string(::getpid()) + ".log.new");
  std::filesystem::create_directories(made);
  const int holder = ::open(logs.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);  // the running copy
  EXPECT_FALSE(rex::InitLogging(LogIn(logs)));
  ::close(holder);
  EXPECT_TRUE(logs_.Contains("cannot open the log file " + made.string() +
                             ": it is not a plain file; logging to the console only"));
  EXPECT_TRUE(std::filesystem::is_directory(made));
}

// What stands at the log's name that is not a plain file, and cannot be set aside (a folder holds
// the last run's name), is refused with the reason the crash report gives for it.
TEST_F(LoggingTest, ALogThatIsNoPlainFileIsRefusedWithTheCrashReportsReasons) {
  const auto logs = dir_ / "logs";
  const auto log = logs / "quillfang.log";
  for (const char* kind : {"FIFO nobody reads", "FIFO with a reader", "folder"}) {
    SCOPED_TRACE(kind);
    logs_.Clear();
    std::filesystem::remove_all(logs);
    dir_.Write("logs/quillfang.1.log/kept", "kept\n");
    int reader = -1;
    if (std::string_view(kind) == "folder") {
      std::filesystem::create_directory(log);
    } else {
      ASSERT_EQ(::mkfifo(log.c_str(), 0644), 0);
      if (std::string_view(kind) == "FIFO with a reader") {
        reader = ::open(log.c_str(), O_RDONLY | O_NONBLOCK);
      }
    }
    EXPECT_FALSE(rex::InitLogging(LogIn(logs)));
    EXPECT_TRUE(logs_.Contains("cannot open the log file " + log.string() +
                               ": it is not a plain file; logging to the console only"));
    if (reader >= 0) ::close(reader);
  }
}

TEST_F(LoggingTest, LogLevelChangesApplyAtOnceAfterRegistration) {
  rex::RegisterLogLevelCallback();
  rex::RegisterLogLevelCallback();  // once is enough
  auto* cat = rex::RegisterLogCategory("test_cat").get();
  cvar::SetFlagByName("log_level", "debug");
  EXPECT_TRUE(cat->should_log(level_enum::debug));
  EXPECT_EQ(rex::CoreLog().level(), level_enum::debug);
  cvar::SetFlagByName("log_verbose", "true");
  EXPECT_TRUE(cat->should_log(level_enum::debug));
  EXPECT_FALSE(cat->should_log(level_enum::trace));  // verbose only lifts "info"
  cvar::SetFlagByName("log_level", "info");
  EXPECT_TRUE(cat->should_log(level_enum::trace));
  cvar::SetFlagByName("log_level", "chatty");
  EXPECT_TRUE(logs_.Contains("log_level 'chatty' is not a level"));
}

// A log level or a category name with a line feed or an escape in it, from the settings file, the
// command line, the environment or set while running, is quoted in the one line that refuses it:
// no line of its own, nothing for a terminal to obey.
TEST_F(LoggingTest, ALevelOrACategoryWithALineFeedOrAnEscapeForgesNoLine) {
  const std::string forged = "warn\n[core] [error] forged\x1B[2J";
  const std::string shown = "warn\\x0A[core] [error] forged\\x1B[2J";
  const std::string in_toml = "\"warn\\n[core] [error] forged\\u001B[2J\"";
  auto build = [] {
    rex::LogConfig config = rex::BuildLogConfig(cvar::Query<std::string>("log_level"), {});
    rex::ApplyLogCvarOverrides(config);
  };
  struct Case {
    const char* source;
    std::function<void()> give;
  };
  const Case cases[] = {
      {"the settings file",
       [&] {
         ASSERT_TRUE(cvar::LoadConfig(dir_.Write("quillfang.toml", "log_level = " + in_toml)));
         build();
       }},
      {"the command line",
       [&] {
         const std::string arg = "--log_level=" + forged;
         const char* argv[] = {"quillfang", arg.c_str()};
         cvar::Init(2, argv);
         build();
       }},
      {"the environment",
       [&] {
         setenv("REX_LOG_LEVEL", forged.c_str(), 1);
         cvar::ApplyEnvironment();
         unsetenv("REX_LOG_LEVEL");
         build();
       }},
      {"a change while running",
       [&] {
         rex::RegisterLogLevelCallback();
         cvar::SetFlagByName("log_level", forged);
       }},
      {"a category name",
       [&] {
         rex::ParseCategoryLevelsFromConfig(
             dir_.Write("quillfang.toml", "[log_levels]\n" + in_toml + " = \"loud\"\n"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    cvar::ResetForTesting();
    logs_.Clear();
    c.give();
    EXPECT_TRUE(logs_.Contains(shown));
    for (const LogLine& line : logs_.lines()) {
      EXPECT_EQ(line.text.find_first_of("\n\x1B"), std::string::npos) << line.text;
    }
  }
}

constexpr char kNoHomeVariable[] = "QF_NO_HOME_FOLDER";
constexpr uid_t kUserWithNoEntry = 54321;

// In a child: a user the system has no entry for, without HOME or XDG_DATA_HOME, in the folder
// the variable names (one with a line feed in its name).
TEST_F(LoggingTest, NoHomeFolderHelper) {
  const char* folder = std::getenv(kNoHomeVariable);
  if (!folder) GTEST_SKIP() << "run by NoHomeFolderIsQuotedInItsLine";
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  if (::setgid(kUserWithNoEntry) != 0 || ::setuid(kUserWithNoEntry) != 0 ||
      ::getpwuid(kUserWithNoEntry)) {
    std::_Exit(kCannotBecomeNobody);
  }
  ASSERT_EQ(::chdir(folder), 0);
  EXPECT_EQ(rex::filesystem::GetUserFolder(), std::filesystem::path(folder) / ".local/share");
  EXPECT_TRUE(logs_.Contains("no home folder; keeping user data under " +
                             rex::QuoteForLog(std::string_view(folder))));
  for (const LogLine& line : logs_.lines()) {
    EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
  }
}

TEST_F(LoggingTest, NoHomeFolderIsQuotedInItsLine) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can become a user the system has no entry for";
  const std::filesystem::path folder = dir_ / "a\n[core] [warning] forged";
  std::filesystem::create_directory(folder);
  std::filesystem::permissions(dir_.path(), std::filesystem::perms::all);
  std::filesystem::permissions(folder, std::filesystem::perms::all);
  pid_t pid = 0;
  ASSERT_EQ(SpawnSelf("LoggingTest.NoHomeFolderHelper",
                      {std::string(kNoHomeVariable) + "=" + folder.string()}, &pid),
            0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kCannotBecomeNobody) GTEST_SKIP() << "no user without an entry here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the checks failed in the child (output above)";
}

TEST(FilesystemTest, ExecutableAndUserFolders) {
  EXPECT_EQ(rex::filesystem::GetExecutableFolder(),
            std::filesystem::read_symlink("/proc/self/exe").parent_path());

  const char* old_xdg = getenv("XDG_DATA_HOME");
  const char* old_home = getenv("HOME");
  std::string saved_xdg = old_xdg ? old_xdg : "", saved_home = old_home ? old_home : "";
  setenv("XDG_DATA_HOME", "/srv/data", 1);
  EXPECT_EQ(rex::filesystem::GetUserFolder(), "/srv/data");
  setenv("XDG_DATA_HOME", "relative/data", 1);  // ignored, as the XDG rules say
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(rex::filesystem::GetUserFolder(), "/home/player/.local/share");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(rex::filesystem::GetUserFolder(), "/home/player/.local/share");
  if (old_xdg) setenv("XDG_DATA_HOME", saved_xdg.c_str(), 1);
  if (old_home)
    setenv("HOME", saved_home.c_str(), 1);
  else
    unsetenv("HOME");
}

}  // namespace
}  // namespace qf::test
