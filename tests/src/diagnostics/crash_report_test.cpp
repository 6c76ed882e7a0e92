#include "src/diagnostics/crash_report.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/resource.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/src/support/host_test_util.h"

// GCC says it builds with ThreadSanitizer through its macro, clang through __has_feature.
#if defined(__SANITIZE_THREAD__)
#define CRASH_TEST_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define CRASH_TEST_TSAN 1
#endif
#endif

namespace qf::test {
namespace {

namespace fs = std::filesystem;

struct Death {
  bool signaled = false;
  int signal = 0;
  std::string report;  // crash.txt next to the program, empty when none was written
};

size_t CountOf(const std::string& text, const std::string& needle) {
  size_t n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

// Runs a copy of the victim program from a folder of its own (the report lands next to the
// program); with `kill_with`, waits for it to be ready and sends it that signal.
class CrashReportTest : public ::testing::Test {
 protected:
  // Starts the copy (or the program at `program`, from the folder `from`); its standard output
  // comes back through `*output`. `in_child` runs in the child before the program starts.
  pid_t Start(const std::string& mode, int* output, bool with_stderr = false,
              const std::function<void()>& in_child = {}, fs::path program = {}) {
    if (program.empty()) {
      program = dir_ / "crash_victim";
      fs::copy_file(QF_CRASH_VICTIM, program, fs::copy_options::overwrite_existing);
    }
    int out[2];
    EXPECT_EQ(::pipe(out), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
      ::dup2(out[1], 1);
      if (with_stderr) ::dup2(out[1], 2);
      ::close(out[0]);
      if (in_child) in_child();
      ::execl(program.c_str(), program.c_str(), mode.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(out[1]);
    *output = out[0];
    return pid;
  }

  Death Run(const std::string& mode, int kill_with = 0) {
    int out = -1;
    pid_t pid = Start(mode, &out);
    if (kill_with) {
      char buf[16];
      EXPECT_GT(::read(out, buf, sizeof buf), 0);  // "ready"
      ::kill(pid, kill_with);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(out);
    Death d;
    d.signaled = WIFSIGNALED(status);
    d.signal = d.signaled ? WTERMSIG(status) : 0;
    d.report = TempDir::Read(dir_ / "crash.txt");
    pid_ = pid;
    return d;
  }
  // Starts the copy that logs (or `mode`), lets it get ready and crashes it by SIGSEGV: what it
  // wrote on standard output and error, and its wait status.
  std::pair<std::string, int> CrashLogged(const std::function<void()>& in_child = {},
                                          const std::string& mode = "logged",
                                          const fs::path& program = {}) {
    int out = -1;
    pid_t pid = Start(mode, &out, /*with_stderr=*/true, in_child, program);
    std::string output;
    char buf[4096];
    while (output.find("ready\n") == std::string::npos) {
      ssize_t n = ::read(out, buf, sizeof buf);
      EXPECT_GT(n, 0) << output;
      if (n <= 0) break;
      output.append(buf, static_cast<size_t>(n));
    }
    ::kill(pid, SIGSEGV);
    for (ssize_t n; (n = ::read(out, buf, sizeof buf)) > 0;) output.append(buf, size_t(n));
    ::close(out);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return {output, status};
  }
  TempDir dir_;
  pid_t pid_ = 0;
};

TEST_F(CrashReportTest, ASigsegvSentByAnotherProcessIsReported) {
  Death d = Run("wait", SIGSEGV);
  EXPECT_TRUE(d.signaled);
  EXPECT_EQ(d.signal, SIGSEGV);
  EXPECT_TRUE(std::regex_search(
      d.report,
      std::regex("^Quillfang crashed\n\nException 0xC0000005 at   [^\n]+\\+0x[0-9A-F]+[^\n]*\n"
                 "Thread id " +
                 std::to_string(pid_) + "\n\nCall stack:\n  ")))
      << d.report;
  // Nothing faulted, so there is no access to describe.
  EXPECT_EQ(d.report.find("Access violation"), std::string::npos);
}

// The user learns where the report is: one line on standard error and at the end of the log, and
// the report ends with its line's end.
TEST_F(CrashReportTest, ACrashSaysWhereItsReportIsOnStandardErrorAndInTheLog) {
  const auto [output, status] = CrashLogged();
  EXPECT_TRUE(WIFSIGNALED(status));
  const std::string line =
      "Quillfang crashed. The crash report is in " + (dir_ / "crash.txt").string() + "\n";
  EXPECT_EQ(CountOf(output, line), 1u) << output;
  const std::string log = TempDir::Read(dir_ / "logs" / "crash_victim.log");
  EXPECT_NE(log.find("victim running"), std::string::npos) << log;
  EXPECT_TRUE(log.ends_with(line)) << log;
  const std::string report = TempDir::Read(dir_ / "crash.txt");
  EXPECT_TRUE(report.starts_with("Quillfang crashed\n")) << report;
  EXPECT_TRUE(report.ends_with(std::string("\n\n") + kCrashReportEnd)) << report;
}

TEST_F(CrashReportTest, RealFaultsNameTheAccessAndTheFaultingFunction) {
  struct Case {
    const char* mode;
    const char* first_frame;  // pattern of the line after "Exception 0xC0000005 at "
    const char* access;       // pattern of the access-violation line
  };
  // clang-format off
  const Case cases[] = {
      {"read-null", "  crash_victim\\+0x[0-9A-F]+  victim::ReadNull\\+0x[0-9A-F]+\n", "Access violation reading address 0x0\n"},
      {"write-read-only", "  crash_victim\\+0x[0-9A-F]+  victim::WriteReadOnly\\+0x[0-9A-F]+\n", "Access violation writing address 0x[0-9A-F]+000\n"},
      // Outside every module: no module name, the full address as the offset.
      {"jump-outside", "  \\?\\+0x1000\n", "Access violation executing address 0x1000\n"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Death d = Run(c.mode);
    EXPECT_EQ(d.signal, SIGSEGV);
    EXPECT_TRUE(std::regex_search(
        d.report, std::regex(std::string("^Quillfang crashed\n\nException 0xC0000005 at ") +
                             c.first_frame + c.access + "Thread id [0-9]+\n\nCall stack:\n")))
        << d.report;
  }
}

TEST_F(CrashReportTest, ADeepStackIsCutAt48Frames) {
  Death d = Run("deep");
  EXPECT_EQ(d.signal, SIGSEGV);
  // The frame lines, then a blank line and the report's end line.
  std::string stack = d.report.substr(d.report.find("Call stack:\n") + 12);
  ASSERT_TRUE(stack.ends_with(std::string("\n\n") + kCrashReportEnd)) << d.report;
  stack.resize(stack.size() - std::strlen(kCrashReportEnd) - 1);
  EXPECT_EQ(CountOf(stack, "\n"), 48u) << d.report;
  EXPECT_EQ(CountOf(stack, "victim::Recurse"), 47u) << d.report;
}

TEST_F(CrashReportTest, OnlyTheFirstOfTwoCrashingThreadsWrites) {
  Death d = Run("two-threads");
  EXPECT_EQ(d.signal, SIGSEGV);
  EXPECT_EQ(CountOf(d.report, "Quillfang crashed"), 1u) << d.report;
  EXPECT_EQ(CountOf(d.report, "Thread id"), 1u) << d.report;
  EXPECT_EQ(CountOf(d.report, "Access violation"), 1u) << d.report;
}

// A fault while the allocator's lock is held: the report is written without allocating, and the
// log flush after it, which hangs on that lock, is cut short by the handler's time limit.
TEST_F(CrashReportTest, AFaultInsideTheAllocatorStillEndsWithAReport) {
  int out = -1;
  pid_t pid = Start("in-allocator", &out);
  char buf[16];
  ssize_t got = ::read(out, buf, sizeof buf);  // "faulting", or nothing when not available
  const auto fault = std::chrono::steady_clock::now();
  ::close(out);
  int status = 0;
  bool ended = false;
  while (!ended && std::chrono::steady_clock::now() - fault < std::chrono::seconds(10)) {
    ended = ::waitpid(pid, &status, WNOHANG) == pid;
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const auto took = std::chrono::steady_clock::now() - fault;
  if (!ended) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    FAIL() << "the crashed program hung";
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) {
    GTEST_SKIP() << "this build has the sanitizer's allocator";
  }
  EXPECT_GT(got, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_LT(took, std::chrono::seconds(2));
  std::string report = TempDir::Read(dir_ / "crash.txt");
  EXPECT_TRUE(std::regex_search(
      report,
      std::regex("^Quillfang crashed\n\nException 0xC0000005 at   crash_victim\\+0x[0-9A-F]+  "
                 "victim::ReadNull\\+0x[0-9A-F]+\nAccess violation reading address 0x0\n"
                 "Thread id [0-9]+\n\nCall stack:\n")))
      << report;
  EXPECT_NE(report.find("victim::FaultInsideTheAllocator+0x"), std::string::npos) << report;
}

// Whatever stands at crash.txt that is not a plain file is left as it is: a link is not followed
// (the file it leads to stays whole), a FIFO does not hold the handler (read or not), a folder is
// not a report. The crash still ends the program with its own signal, before the handler's time
// limit, and standard error and the log say where the report would have gone and why it is not.
TEST_F(CrashReportTest, AReportThatIsNoPlainFileIsNotWrittenAndTheCrashSaysWhy) {
  const fs::path report = dir_ / "crash.txt";
  const fs::path outside = dir_ / "outside" / "notes.txt";
  const std::string notes = "a file outside the program folder\n";
  for (const NoPlainFile& c : kNoPlainFiles) {
    SCOPED_TRACE(c.kind);
    fs::remove_all(report);
    fs::remove_all(dir_ / "logs");
    fs::create_directories(outside.parent_path());
    WriteFile(outside, notes);
    const std::string kind = c.kind;
    const int reader = PlantNoPlainFile(kind, report, outside);

    const auto [output, status] = CrashLogged();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV)
        << "ended by " << (WIFSIGNALED(status) ? WTERMSIG(status) : -1)
        << " (the time limit's SIGALRM is " << SIGALRM << ")";

    const std::string line = "Quillfang crashed. The crash report could not be written to " +
                             report.string() + ": " + c.why + "\n";
    EXPECT_EQ(CountOf(output, line), 1u) << output;
    EXPECT_TRUE(TempDir::Read(dir_ / "logs" / "crash_victim.log").ends_with(line));
    EXPECT_EQ(TempDir::Read(outside), notes);
    if (kind == "link") {
      EXPECT_TRUE(fs::is_symlink(report));
    } else if (kind == "folder") {
      EXPECT_TRUE(fs::is_empty(report));
    } else {
      EXPECT_TRUE(fs::is_fifo(report));
    }
    EXPECT_EQ(TempDir::Names(dir_.path()),
              (std::vector<std::string>{"crash.txt", "crash_victim", "logs", "outside"}));
    if (reader >= 0) {
      char buf[64];
      EXPECT_LE(::read(reader, buf, sizeof buf), 0) << "the report went into the FIFO";
      ::close(reader);
    }
  }
}

// The report is written beside crash.txt and put at its name whole: a file that crash.txt shares
// with another name (a hard link) keeps its contents under that name, and nothing else is left in
// the folder.
TEST_F(CrashReportTest, AReportReplacesTheNameAndNeverWritesAnotherNameOfItsFile) {
  const fs::path outside = dir_ / "outside" / "notes.txt";
  fs::create_directories(outside.parent_path());
  WriteFile(outside, "mine\n");
  fs::create_hard_link(outside, dir_ / "crash.txt");
  const auto [output, status] = CrashLogged();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV);
  EXPECT_EQ(CountOf(output, "The crash report is in " + (dir_ / "crash.txt").string() + "\n"), 1u)
      << output;
  EXPECT_TRUE(TempDir::Read(dir_ / "crash.txt").starts_with("Quillfang crashed\n"));
  EXPECT_EQ(TempDir::Read(outside), "mine\n");
  EXPECT_EQ(fs::hard_link_count(outside), 1u);
  EXPECT_EQ(TempDir::Names(dir_.path()),
            (std::vector<std::string>{"crash.txt", "crash_victim", "logs", "outside"}));
}

// A file system that takes no more (here the file size limit, with its signal ignored, as a full
// disk answers): the report that could not be written whole is not said to be there, and the last
// report stays whole.
TEST_F(CrashReportTest, AReportCutShortByAFullDiskSaysItCouldNotBeWritten) {
#ifdef CRASH_TEST_TSAN
  GTEST_SKIP() << "ThreadSanitizer's own memory faults (SIGBUS) under a file size limit";
#endif
  const std::string last = "the last report\n";
  for (const rlim_t room : {rlim_t{0}, rlim_t{100}}) {
    SCOPED_TRACE(room);
    WriteFile(dir_ / "crash.txt", last);
    fs::remove_all(dir_ / "logs");
    const auto [output, status] = CrashLogged([room] {
      const rlimit limit{room, room};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      ::signal(SIGXFSZ, SIG_IGN);
    });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV);
    EXPECT_EQ(TempDir::Read(dir_ / "crash.txt"), last);
    EXPECT_EQ(TempDir::Names(dir_.path()),
              (std::vector<std::string>{"crash.txt", "crash_victim", "logs"}));
    EXPECT_EQ(output.find("The crash report is in"), std::string::npos) << output;
    EXPECT_EQ(CountOf(output, "Quillfang crashed. The crash report could not be written to " +
                                  (dir_ / "crash.txt").string() + ": File too large\n"),
              1u)
        << output;
  }
}

// Makes the folders of `names` one inside the other in the folder of `at`, by descriptor (the whole
// path may be longer than the system takes at once); the innermost's descriptor.
int MakeNested(int at, const std::vector<std::string>& names) {
  int fd = ::dup(at);
  for (const std::string& name : names) {
    ::mkdirat(fd, name.c_str(), 0755);
    const int inner = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
    ::close(fd);
    fd = inner;
  }
  return fd;
}

// Removes what `fd` holds, by descriptor.
void EmptyFolder(int fd) {
  DIR* dir = ::fdopendir(::dup(fd));
  while (dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    if (::unlinkat(fd, name.c_str(), 0) == 0) continue;
    const int inner = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
    EmptyFolder(inner);
    ::close(inner);
    ::unlinkat(fd, name.c_str(), AT_REMOVEDIR);
  }
  ::closedir(dir);
}

// A program folder whose name is as long as the system names a folder still gets its report, and
// one too long to be named gets none: never a crash.txt in the folder the program was started from.
TEST_F(CrashReportTest, ALongProgramFolderKeepsItsReportAndOneThatCannotBeNamedGetsNone) {
  TempDir started_from;
  const int root = ::open(dir_.path().c_str(), O_RDONLY | O_DIRECTORY);
  const auto in_started_from = [&] { EXPECT_EQ(::chdir(started_from.path().c_str()), 0); };
  {
    // 4,080 characters: the program's own path is 4,093, within what the system names.
    std::string folder = dir_.path().string();
    std::vector<std::string> names;
    while (folder.size() < 4080) {
      names.push_back(std::string(std::min<size_t>(200, 4080 - folder.size() - 1), 'f'));
      folder += "/" + names.back();
    }
    ASSERT_EQ(folder.size(), 4080u);
    ::close(MakeNested(root, names));
    fs::copy_file(QF_CRASH_VICTIM, folder + "/crash_victim");
    const auto [output, status] = CrashLogged(in_started_from, "wait", folder + "/crash_victim");
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV);
    EXPECT_TRUE(TempDir::Read(folder + "/crash.txt").starts_with("Quillfang crashed\n"));
    EXPECT_FALSE(fs::exists(started_from / "crash.txt"));
    EXPECT_NE(output.find("The crash report is in " + folder + "/crash.txt\n"), std::string::npos)
        << output.substr(0, 300);
    EXPECT_EQ(::unlink((folder + "/crash.txt").c_str()), 0);
    EXPECT_EQ(::unlink((folder + "/crash_victim").c_str()), 0);
  }
  {
    // About 4,300 characters: started through a path relative to a folder on the way.
    const std::vector<std::string> outer(4, std::string(250, 'a'));
    const std::vector<std::string> names(13, std::string(250, 'b'));
    const int top = MakeNested(root, outer);
    const int inner = MakeNested(top, names);
    const int source = ::open(QF_CRASH_VICTIM, O_RDONLY);
    const int copy = ::openat(inner, "crash_victim", O_WRONLY | O_CREAT, 0755);
    struct stat st {};
    ::fstat(source, &st);
    ASSERT_EQ(::sendfile(copy, source, nullptr, size_t(st.st_size)), st.st_size);
    ::close(copy);
    ::close(source);
    std::string relative;
    for (const std::string& name : names) relative += name + "/";
    fs::path from = dir_.path();
    for (const std::string& name : outer) from /= name;
    const auto [output, status] =
        CrashLogged([&] { EXPECT_EQ(::fchdir(top), 0); }, "wait", relative + "crash_victim");
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV);
    EXPECT_FALSE(fs::exists(from / "crash.txt"));
    EXPECT_FALSE(fs::exists(started_from / "crash.txt"));
    EXPECT_EQ(::faccessat(inner, "crash.txt", F_OK, 0), -1);
    EXPECT_EQ(CountOf(output,
                      "Quillfang crashed. The crash report could not be written to "
                      "crash.txt next to the program: the program's folder cannot be "
                      "named\n"),
              1u)
        << output;
    EmptyFolder(top);
    ::close(inner);
    ::close(top);
  }
  ::close(root);
}

// The termination line replaces an earlier, longer report whole; through a link it is not written.
TEST_F(CrashReportTest, AnUncaughtExceptionWritesTheTerminationLine) {
  WriteFile(dir_ / "crash.txt", std::string(4096, 'x') + "\n");
  Death d = Run("terminate");
  EXPECT_EQ(d.signal, SIGABRT);
  EXPECT_EQ(d.report, "Quillfang terminated (std::terminate: uncaught C++ exception or abort)\n");

  fs::remove(dir_ / "crash.txt");
  WriteFile(dir_ / "notes.txt", "mine\n");
  fs::create_symlink(dir_ / "notes.txt", dir_ / "crash.txt");
  d = Run("terminate");
  EXPECT_EQ(d.signal, SIGABRT);
  EXPECT_EQ(TempDir::Read(dir_ / "notes.txt"), "mine\n");
}

// The stack walks link libunwind, which carries an unwinder for C++ exceptions as well (about 30
// times slower per exception); exceptions must keep going through the system's.
// The first library in the program's lookup order that defines the unwinder's entry point
// (sanitizer runtimes, which wrap it and pass the call on, left aside).
std::string UnwinderLibrary() {
  std::vector<std::string> libraries;
  ::dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        if (info->dlpi_name && info->dlpi_name[0]) {
          static_cast<std::vector<std::string>*>(data)->push_back(info->dlpi_name);
        }
        return 0;
      },
      &libraries);
  for (const std::string& library : libraries) {
    if (library.find("san.so") != std::string::npos) continue;
    void* handle = ::dlopen(library.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (!handle) continue;
    void* entry = ::dlsym(handle, "_Unwind_RaiseException");
    Dl_info info{};
    const bool own = entry && ::dladdr(entry, &info) && library == info.dli_fname;
    ::dlclose(handle);
    if (own) return library;
  }
  return "";
}

TEST(ExceptionUnwinder, ExceptionsGoThroughTheSystemUnwinder) {
  std::string library = UnwinderLibrary();
  EXPECT_NE(library.find("libgcc_s"), std::string::npos) << library;
}

TEST(ReadableSymbolName, SpellsPlainNamesAndLeavesTheRestMangled) {
  const std::pair<const char*, const char*> cases[] = {
      {"_ZN6victim8ReadNullEv", "victim::ReadNull"},
      {"_ZN2qf6QfMenu4SaveEv", "qf::QfMenu::Save"},
      {"_ZN2qf14KeyboardDriverC2EPN3rex2ui6WindowE", "qf::KeyboardDriver::KeyboardDriver"},
      {"_ZN2qf14KeyboardDriverD0Ev", "qf::KeyboardDriver::~KeyboardDriver"},
      {"_ZN12_GLOBAL__N_15TouchEi", "(anonymous namespace)::Touch"},
      {"_ZL9LocalFuncv", "LocalFunc"},
      {"_Z4mainv.cold", "main.cold"},
      {"_ZNKSt6vector4sizeEv", "std::vector::size"},
      {"main", "main"},
      {"_ZN3rex10GuestEntryIXadL_Z3FooEEEEvRNS_10PPCContextEPh",
       "_ZN3rex10GuestEntryIXadL_Z3FooEEEEvRNS_10PPCContextEPh"},
      {"_Z99short", "_Z99short"},
  };
  for (auto [in, want] : cases) {
    char out[256];
    ReadableSymbolName(in, out, sizeof out);
    EXPECT_STREQ(out, want) << in;
  }
  char tiny[8];
  ReadableSymbolName("_ZN6victim8ReadNullEv", tiny, sizeof tiny);
  EXPECT_STREQ(tiny, "victim:");
}

}  // namespace
}  // namespace qf::test
