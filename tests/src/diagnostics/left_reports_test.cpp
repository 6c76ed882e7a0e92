#include "src/diagnostics/left_reports.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rex/durable_file.h"
#include "rex/instance_lock.h"
#include "src/app/config_writer.h"
#include "src/diagnostics/crash_report.h"
#include "src/diagnostics/sampling_profiler.h"
#include "tests/src/support/host_test_util.h"
#include "tests/support/log_capture.h"

namespace qf::test {
namespace {

namespace fs = std::filesystem;

const std::string kReport =
    "Quillfang crashed\n\nException 0xC0000005 at   quillfang+0x1234\nThread id 77\n\n"
    "Call stack:\n  quillfang+0x1234\n  libc.so.6+0x29D90\n\n" +
    std::string(kCrashReportEnd);
const std::string kProfile =
    "Quillfang profile: 20.0 s, 20000 ticks, 31 samples\n"
    "frames: 1200, overlay fps 60.0\n\n[inclusive] (on the call stack)\n"
    "31 quillfang+0x10\n\n" +
    std::string(kProfileEnd);

// A folder of the program's, locked by this process as the start locks it.
class LeftReportsTest : public ::testing::Test {
 protected:
  ~LeftReportsTest() override { rex::ReleaseFolderLocks(); }

  // Writes `text` at `name`, last written at `second`.
  fs::path Plant(const std::string& name, const std::string& text, time_t second) {
    const fs::path path = dir_.Write(name, text);
    const timespec times[2] = {{second, 0}, {second, 0}};
    EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    return path;
  }
  std::string At(const std::string& name) const { return (dir_ / name).string(); }

  TempDir dir_;
  LogCapture logs_;
};

// The newest whole report takes crash.txt from an older one, an older whole report is kept beside
// it under a name of its own, and so is a report without its end line (as reports were written
// before they had one), which may be cut short; one without even its first line is removed. The
// same for the profile, whose older whole ones and those without their end line are removed. Files
// of other names, and links, FIFOs and folders of those names, stay as they are (a link's target
// unread).
TEST_F(LeftReportsTest, AWholeReportIsPutInPlaceOrKeptBesideAndTheRestRemoved) {
  Plant("crash.txt", "an earlier crash\n", 1000);
  Plant("crash.txt.tmp.5000001.0", kReport, 2000);
  const std::string older = "Quillfang crashed\n\n(older)\n\n" + std::string(kCrashReportEnd);
  Plant("crash.txt.tmp.5000002.3", older, 1500);
  // A whole report of the version before the end line.
  const std::string no_end = kReport.substr(0, kReport.size() - std::strlen(kCrashReportEnd) - 1);
  Plant("crash.txt.tmp.5000003.1", no_end, 3000);
  Plant("crash.txt.tmp.5000013.0", "Quillfang cra", 3000);
  Plant("crash.txt.tmp.5000004.0", kTerminationReport, 1200);
  Plant("crash.5000004.txt", "a player's own file\n", 900);
  Plant("profile.txt", "Quillfang profile: earlier\n", 1000);
  Plant("profile.txt.tmp.5000005.7", kProfile, 2000);
  Plant("profile.txt.tmp.5000006.2", kProfile, 500);
  Plant("profile.txt.tmp.5000007.0", kProfile.substr(0, 40), 2500);
  const std::vector<std::string> others = {"crash.txt.tmp.x.0", "crash.txt.tmp.5000008",
                                           "notes.txt.tmp.1.0", "crash.txt.tmp.5000012.0.old"};
  for (const std::string& name : others) Plant(name, kReport, 4000);
  Plant("outside.txt", kReport, 5000);
  fs::create_symlink(dir_ / "outside.txt", dir_ / "crash.txt.tmp.5000009.0");
  fs::create_directory(dir_ / "crash.txt.tmp.5000010.0");
  ASSERT_EQ(::mkfifo((dir_ / "profile.txt.tmp.5000011.0").c_str(), 0644), 0);

  TakeUpLeftReports(dir_.path());

  std::vector<std::string> want = others;
  for (const char* name :
       {"crash.txt", "crash.5000002.txt", "crash.5000003.txt", "crash.5000004.txt",
        "crash.5000004.0.txt", "profile.txt", "outside.txt", "crash.txt.tmp.5000009.0",
        "crash.txt.tmp.5000010.0", "profile.txt.tmp.5000011.0"}) {
    want.push_back(name);
  }
  std::sort(want.begin(), want.end());
  EXPECT_EQ(TempDir::Names(dir_.path()), want);
  EXPECT_EQ(TempDir::Read(dir_ / "crash.txt"), kReport);
  EXPECT_EQ(TempDir::Read(dir_ / "crash.5000002.txt"), older);
  EXPECT_EQ(TempDir::Read(dir_ / "crash.5000003.txt"), no_end);
  EXPECT_EQ(TempDir::Read(dir_ / "crash.5000004.txt"), "a player's own file\n");
  EXPECT_EQ(TempDir::Read(dir_ / "crash.5000004.0.txt"), kTerminationReport);
  EXPECT_EQ(TempDir::Read(dir_ / "profile.txt"), kProfile);
  EXPECT_EQ(TempDir::Read(dir_ / "outside.txt"), kReport);
  const std::string later = " (" + At("crash.txt") + " holds a later one)";
  for (const std::string& line : {
           "the crash report of process 5000001, which ended before it put it in place, is now " +
               At("crash.txt"),
           "the crash report of process 5000002, which ended before it put it in place, is kept "
           "as " +
               At("crash.5000002.txt") + later,
           "the crash report of process 5000004, which ended before it put it in place, is kept "
           "as " +
               At("crash.5000004.0.txt") + later,
           "the crash report of process 5000003, which ended before it put it in place, is kept "
           "as " +
               At("crash.5000003.txt") + " (it has no end line, so it may be cut short)",
           "removed " + At("crash.txt.tmp.5000013.0") +
               ", the crash report of process 5000013 cut short when it ended",
           "the profile of process 5000005, which ended before it put it in place, is now " +
               At("profile.txt"),
           "removed " + At("profile.txt.tmp.5000006.2") +
               ", a profile of process 5000006 that ended before it put it in place: " +
               At("profile.txt") + " holds a later one",
           "removed " + At("profile.txt.tmp.5000007.0") +
               ", the profile of process 5000007 cut short when it ended",
       }) {
    EXPECT_EQ(logs_.Count(line), 1u) << line;
  }
  EXPECT_EQ(logs_.lines().size(), 8u);
}

// A link, a FIFO or a folder at crash.txt is left as it is, as the crash handler leaves it: the
// whole report is kept beside it.
TEST_F(LeftReportsTest, AReportWhoseNameIsNoPlainFileIsKeptBesideIt) {
  for (const NoPlainFile& at : kNoPlainFiles) {
    SCOPED_TRACE(at.kind);
    logs_.Clear();
    fs::remove_all(dir_ / "crash.txt");
    fs::remove(dir_ / "crash.5000001.txt");
    Plant("outside.txt", "outside\n", 3000);
    const int reader = PlantNoPlainFile(at.kind, dir_ / "crash.txt", dir_ / "outside.txt");
    Plant("crash.txt.tmp.5000001.0", kReport, 2000);
    const fs::file_status before = fs::symlink_status(dir_ / "crash.txt");
    TakeUpLeftReports(dir_.path());
    if (reader >= 0) ::close(reader);
    EXPECT_EQ(fs::symlink_status(dir_ / "crash.txt").type(), before.type());
    EXPECT_EQ(TempDir::Read(dir_ / "crash.5000001.txt"), kReport);
    EXPECT_EQ(TempDir::Read(dir_ / "outside.txt"), "outside\n");
    EXPECT_TRUE(logs_.Contains("is kept as " + At("crash.5000001.txt") + " (" + At("crash.txt") +
                               " is not a plain file)"));
  }
}

// A settings save killed before its rename leaves its new file beside quillfang.toml: whole or not,
// it is removed with a line, and the settings file keeps what it had. A link or a folder of such a
// name stays.
TEST_F(LeftReportsTest, ASettingsFileNeverPutInPlaceIsRemoved) {
  Plant(kConfigFileName, "vsync = false\n", 1000);
  fs::path whole, cut;
  for (fs::path* tmp : {&whole, &cut}) {
    const int fd = rex::filesystem::CreateTemporaryBeside(dir_ / kConfigFileName, tmp);
    ASSERT_GE(fd, 0);
    ::close(fd);
  }
  dir_.Write(whole.filename().string(), "vsync = true\n");
  Plant("outside.txt", "outside\n", 900);
  fs::create_symlink(dir_ / "outside.txt", dir_ / "quillfang.toml.tmp.5000001.0");
  fs::create_directory(dir_ / "quillfang.toml.tmp.5000002.0");

  TakeUpLeftReports(dir_.path());

  EXPECT_EQ(
      TempDir::Names(dir_.path()),
      (std::vector<std::string>{"outside.txt", kConfigFileName, "quillfang.toml.tmp.5000001.0",
                                "quillfang.toml.tmp.5000002.0"}));
  EXPECT_EQ(TempDir::Read(dir_ / kConfigFileName), "vsync = false\n");
  EXPECT_EQ(TempDir::Read(dir_ / "outside.txt"), "outside\n");
  for (const fs::path& tmp : {whole, cut}) {
    EXPECT_EQ(logs_.Count("removed " + tmp.string() + ", the settings file that process " +
                          std::to_string(::getpid()) + " did not put in place before it ended; " +
                          At(kConfigFileName) + " keeps the settings it had"),
              1u);
  }
  EXPECT_EQ(logs_.lines().size(), 2u);
}

// Kept reports do not pile up: beside crash.txt the newest five stay, and each older one goes with
// a line. Only the names reports are kept under count, and only plain files.
TEST_F(LeftReportsTest, OnlyTheNewestKeptReportsStay) {
  Plant("crash.txt", kReport, 5000);
  std::vector<std::string> kept;
  for (int n = 0; n < 6; ++n) {
    kept.push_back(n % 2 ? "crash.50000" + std::to_string(n) + ".txt"
                         : "crash.50000" + std::to_string(n) + ".2.txt");
    Plant(kept.back(), kReport, 1000 + n);
  }
  Plant("crash.txt.tmp.5000099.0", kReport, 1003);  // older than crash.txt: kept beside it
  const std::vector<std::string> others = {"crash.old.txt", "crash.1.2.3.txt", "crash..txt"};
  for (const std::string& name : others) Plant(name, kReport, 10);
  Plant("outside.txt", kReport, 10);
  fs::create_symlink(dir_ / "outside.txt", dir_ / "crash.5000098.txt");

  TakeUpLeftReports(dir_.path());

  std::vector<std::string> want = {"crash.txt", "crash.5000099.txt", "crash.5000098.txt",
                                   "outside.txt"};
  want.insert(want.end(), others.begin(), others.end());
  want.insert(want.end(), kept.begin() + 2, kept.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(TempDir::Names(dir_.path()), want);
  for (size_t n = 0; n < 2; ++n) {
    EXPECT_EQ(logs_.Count("removed " + At(kept[n]) +
                          ", an older kept crash report: the newest 5 are kept"),
              1u);
  }
  EXPECT_EQ(logs_.lines().size(), 3u);
}

// The report a start keeps beside crash.txt is the newest kept one, whatever its date, and is never
// the one removed; a report dated ahead of the clock (written while it ran fast) counts as older
// than every one dated before now, and goes first.
TEST_F(LeftReportsTest, TheReportThisStartKeepsStaysAndNoneDatedAheadOfTheClockOutranksIt) {
  const time_t ahead = ::time(nullptr) + 86400;
  struct Case {
    const char* what;
    std::vector<time_t> kept;  // the dates of the reports kept before this start
    bool left;                 // whether a copy left a report this start keeps, dated 1000
    const char* reason;        // why the first of them goes
  };
  const Case cases[] = {
      {"five dated ahead, one kept now",
       {ahead, ahead + 1, ahead + 2, ahead + 3, ahead + 4},
       true,
       "a kept crash report dated ahead of the clock"},
      {"five dated ahead, one dated before now",
       {ahead, ahead + 1, ahead + 2, ahead + 3, ahead + 4, 1000},
       false,
       "a kept crash report dated ahead of the clock"},
      {"five dated after the one kept now",
       {2000, 2001, 2002, 2003, 2004},
       true,
       "an older kept crash report"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : TempDir::Names(dir_.path())) fs::remove(dir_ / name);
    logs_.Clear();
    std::vector<std::string> want = {"crash.txt"};
    Plant("crash.txt", kReport, 1500);
    for (size_t n = 0; n < c.kept.size(); ++n) {
      want.push_back("crash.60000" + std::to_string(n) + ".txt");
      Plant(want.back(), kReport, c.kept[n]);
    }
    if (c.left) {
      Plant("crash.txt.tmp.5000001.0", kReport, 1000);  // older than crash.txt: kept beside it
      want.push_back("crash.5000001.txt");
    }
    const std::string first = want[1];
    want.erase(want.begin() + 1);
    std::sort(want.begin(), want.end());

    TakeUpLeftReports(dir_.path());

    EXPECT_EQ(TempDir::Names(dir_.path()), want);
    EXPECT_EQ(logs_.Count("removed " + At(first) + ", " + c.reason + ": the newest 5 are kept"),
              1u);
    EXPECT_EQ(logs_.lines().size(), c.left ? 2u : 1u);
  }
}

// A file of the player's under a name reports are kept under (a note saved as crash.1.txt, the
// line the program said when it crashed) is no kept report: it is not counted, nor removed. The
// reports the handlers write count whole, without their end line (as reports were written before
// they had one) and as the terminate handler's one line.
TEST_F(LeftReportsTest, APlayersFileUnderAKeptReportsNameIsNotCountedNorRemoved) {
  std::vector<std::string> want;
  for (int n = 1; n <= 6; ++n) {
    want.push_back("crash." + std::to_string(n) + ".txt");
    Plant(want.back(), "a note of the player's\n", 100 + n);
  }
  want.push_back("crash.7.txt");
  Plant(want.back(), "Quillfang crashed. The crash report is in /home/player/crash.txt\n", 100);
  want.push_back("crash.8.txt");
  Plant(want.back(), std::string(kTerminationReport) + "and what came after\n", 100);
  TakeUpLeftReports(dir_.path());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(TempDir::Names(dir_.path()), want);
  EXPECT_TRUE(logs_.lines().empty());

  const std::string no_end = kReport.substr(0, kReport.size() - std::strlen(kCrashReportEnd) - 1);
  const std::string reports[] = {kReport, kReport, no_end, kTerminationReport, kReport, kReport};
  for (size_t n = 0; n < std::size(reports); ++n) {
    want.push_back("crash.1" + std::to_string(n) + ".txt");
    Plant(want.back(), reports[n], 2000 + time_t(n));
  }
  TakeUpLeftReports(dir_.path());
  want.erase(std::find(want.begin(), want.end(), "crash.10.txt"));
  std::sort(want.begin(), want.end());
  EXPECT_EQ(TempDir::Names(dir_.path()), want);
  EXPECT_EQ(logs_.Count("removed " + At("crash.10.txt") +
                        ", an older kept crash report: the newest 5 are kept"),
            1u);
  EXPECT_EQ(logs_.lines().size(), 1u);
}

// While another copy holds the folder, what stands there may be its report being written: nothing
// is touched, and nothing said.
TEST_F(LeftReportsTest, NothingIsTouchedWhileAnotherCopyRunsFromTheFolder) {
  Plant("crash.txt.tmp.5000001.0", kReport, 2000);
  Plant("crash.txt.tmp.5000002.0", "Quillfang crashed\n", 2000);
  Plant("profile.txt.tmp.5000003.0", kProfile, 2000);
  Plant("quillfang.toml.tmp.5000004.0", "vsync = true\n", 2000);
  const int holder = ::open(dir_.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  TakeUpLeftReports(dir_.path());
  ::close(holder);
  EXPECT_EQ(
      TempDir::Names(dir_.path()),
      (std::vector<std::string>{"crash.txt.tmp.5000001.0", "crash.txt.tmp.5000002.0",
                                "profile.txt.tmp.5000003.0", "quillfang.toml.tmp.5000004.0"}));
  EXPECT_TRUE(logs_.lines().empty());
}

// The reports the crash handlers write and the profile the profiler writes are whole as they are,
// and cut short by so much as their last line, which may end where a frame line ends, they are not.
TEST_F(LeftReportsTest, TheWritersOwnReportsAreWholeAndAnyCutOfThemIsNot) {
  std::vector<std::pair<std::string, std::string>> written;  // (name, text)
  for (const char* mode : {"deep", "terminate"}) {
    const fs::path program = dir_ / "victim" / "crash_victim";
    fs::create_directories(program.parent_path());
    fs::copy_file(QF_CRASH_VICTIM, program, fs::copy_options::overwrite_existing);
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::dup2(null, 2);
      ::execl(program.c_str(), program.c_str(), mode, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << mode;
    written.emplace_back("crash.txt", TempDir::Read(program.parent_path() / "crash.txt"));
    ASSERT_FALSE(written.back().second.empty()) << mode;
  }
  ProfileData profile;
  profile.modules.resize(1);
  std::strcpy(profile.modules[0].name, "quillfang");
  profile.modules[0].end = 0x1000;
  const uint64_t stack[2] = {0x10, 0x20};
  profile.AddSample(profile.threads[1], stack, 2);
  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* out = ::open_memstream(&buffer, &size);
  profile.Write(out, 10.0, 600, 60.0);
  std::fclose(out);
  written.emplace_back("profile.txt", std::string(buffer, size));
  std::free(buffer);

  for (const auto& [name, text] : written) {
    SCOPED_TRACE(text);
    // The last line's start, and the end of the line before the blank line before it (a crash
    // report's last frame line); the termination report is its one line.
    const size_t last_line = text.rfind('\n', text.size() - 2) + 1;
    std::vector<size_t> cuts = {text.size() - 1, text.size() / 2, 1};
    if (last_line > 1) cuts.insert(cuts.end(), {last_line, last_line - 1});
    Plant(name + ".tmp.5000001.0", text, 2000);
    for (size_t i = 0; i < cuts.size(); ++i) {
      Plant(name + ".tmp.5000002." + std::to_string(i), text.substr(0, cuts[i]), 2000);
    }
    TakeUpLeftReports(dir_.path());
    EXPECT_EQ(TempDir::Read(dir_ / name), text);
    std::vector<std::string> left = TempDir::Names(dir_.path());
    EXPECT_EQ(std::count_if(left.begin(), left.end(),
                            [](const std::string& n) { return n.find(".tmp.") != n.npos; }),
              0);
    fs::remove(dir_ / name);
  }
}

}  // namespace
}  // namespace qf::test
