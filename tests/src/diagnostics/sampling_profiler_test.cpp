#include "src/diagnostics/sampling_profiler.h"

#define UNW_LOCAL_ONLY
#include <libunwind.h>

#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/src/support/host_test_util.h"
#include "tests/support/log_capture.h"

namespace qf::test {
namespace {

std::string WriteToText(const ProfileData& data, double seconds = 1.0) {
  char* buf = nullptr;
  size_t size = 0;
  std::FILE* f = ::open_memstream(&buf, &size);
  data.Write(f, seconds, 1234, 59.94);
  std::fclose(f);
  std::string text(buf, size);
  std::free(buf);
  return text;
}

std::string Section(const std::string& text, const std::string& header) {
  size_t at = text.find(header);
  if (at == std::string::npos) return {};
  at = text.find('\n', at) + 1;
  size_t end = text.find("\n\n", at);
  return text.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
}

size_t Lines(const std::string& text) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

ProfileData TwoModules() {
  ProfileData d;
  d.modules.resize(2);
  std::strcpy(d.modules[0].name, "quillfang");
  d.modules[0].base = 0x10000;
  d.modules[0].end = 0x90000;
  std::strcpy(d.modules[1].name, "libc.so.6");
  d.modules[1].base = 0x7f0000000000;
  d.modules[1].end = 0x7f0000100000;
  return d;
}

TEST(ProfileData, CountsSelfAndInclusiveWithRecursionOnce) {
  ProfileData d = TwoModules();
  ProfilerThreadRecord& t = d.threads[42];
  t.tid = 42;
  // Frame 0 in quillfang, a recursion that repeats the same return address, then libc.
  const uint64_t stack[] = {0x10100, 0x10200, 0x10200, 0x10200, 0x7f0000000010};
  d.AddSample(t, stack, 5);
  d.AddSample(t, stack, 0);  // an empty walk counts nothing
  d.ticks = 1;
  EXPECT_EQ(t.busy_samples, 1u);
  EXPECT_EQ(d.busy_samples, 1u);
  std::string text = WriteToText(d);
  EXPECT_EQ(Section(text, "[self]"), "1 quillfang+0x100\n");
  std::string incl = Section(text, "[inclusive]");
  EXPECT_NE(incl.find("1 quillfang+0x200\n"), std::string::npos) << incl;
  EXPECT_NE(incl.find("1 libc.so.6+0x10\n"), std::string::npos) << incl;
  EXPECT_EQ(Lines(incl), 3u);
}

TEST(ProfileData, WritesTheHeaderModulesAndThreadsInTheirFormats) {
  ProfileData d = TwoModules();
  d.ticks = 200;
  ProfilerThreadRecord& busy = d.threads[7];
  busy.tid = 7;
  busy.name = "GameMain";
  ProfilerThreadRecord& unnamed = d.threads[9];
  unnamed.tid = 9;
  ProfilerThreadRecord& idle = d.threads[11];
  idle.tid = 11;
  idle.name = "idle";
  for (int i = 0; i < 200; ++i) {
    uint64_t pc = 0x10000 + static_cast<uint64_t>(i % 20) * 0x10;
    d.AddSample(busy, &pc, 1);  // busy at every tick
    if (i % 4 == 0) d.AddSample(unnamed, &pc, 1);
  }
  std::string text = WriteToText(d, 10.04);
  EXPECT_EQ(text.substr(0, text.find("\n[threads]")),
            "Quillfang profile: 10.0 s, 200 ticks, 250 samples\n"
            "frames: 1234, overlay fps 59.9\n"
            "\n[modules]\n"
            "0 quillfang 10000 80000\n"
            "1 libc.so.6 7F0000000000 100000\n");
  std::string threads = Section(text, "[threads] (samples = times found busy; ~1 per ms of CPU)");
  std::istringstream lines(threads);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "tid 7 \"GameMain\" samples 200 (100.0% of one core)");
  for (int i = 0; i < 12; ++i) {
    std::getline(lines, line);
    EXPECT_TRUE(std::regex_match(line, std::regex("    +10 quillfang\\+0x[0-9A-F]+"))) << line;
  }
  std::getline(lines, line);
  EXPECT_EQ(line, "tid 9 \"\" samples 50 (25.0% of one core)");
  EXPECT_EQ(threads.find("idle"), std::string::npos);
}

TEST(ProfileData, CapsTheListsAndNamesUnknownModules) {
  ProfileData d = TwoModules();
  ProfilerThreadRecord& t = d.threads[1];
  for (uint64_t i = 0; i < 700; ++i) {
    uint64_t stack[2] = {0x10000 + i * 4, 0x20000 + i * 4};
    d.AddSample(t, stack, 2);
  }
  std::string text = WriteToText(d);
  EXPECT_EQ(Lines(Section(text, "[self]")), 300u);
  EXPECT_EQ(Lines(Section(text, "[inclusive]")), 600u);
  EXPECT_EQ(d.LocationText((uint64_t{5} << 32) | 0xABC), "?+0xABC");
  EXPECT_EQ(MakeProfileLocation(d.modules.data(), d.modules.size(), 0x123456789ABC),
            (uint64_t{0xFFFF} << 32) | 0x56789ABC);
}

// The walker keeps the 24 innermost of a deeper stack and stops at an address outside every
// module without counting it.
__attribute__((noinline)) int WalkAtDepth(int depth, const std::vector<NativeModule>& modules,
                                          uint64_t* frames) {
  if (depth > 0) {
    int n = WalkAtDepth(depth - 1, modules, frames);
    asm volatile("" ::: "memory");  // keeps the call from becoming a jump
    return n;
  }
  unw_context_t ctx;
  unw_getcontext(&ctx);
  return WalkThreadStack(reinterpret_cast<ucontext_t*>(&ctx), false, modules.data(), modules.size(),
                         frames);
}

TEST(WalkThreadStack, KeepsTheInnermost24AndStopsOutsideEveryModule) {
  std::vector<NativeModule> modules(kMaxNativeModules);
  modules.resize(CollectNativeModules(modules.data(), modules.size()));
  uint64_t frames[kProfilerMaxFrames] = {};
  EXPECT_EQ(WalkAtDepth(30, modules, frames), 24);
  EXPECT_LT(WalkAtDepth(3, modules, frames), 24);

  unw_context_t ctx;
  unw_getcontext(&ctx);
  auto* uc = reinterpret_cast<ucontext_t*>(&ctx);
  uc->uc_mcontext.gregs[REG_RIP] = 0x1000;
  EXPECT_EQ(WalkThreadStack(uc, true, modules.data(), modules.size(), frames), 0);
}

__attribute__((noinline)) void SpinBusily(const std::atomic<bool>& stop) {
  volatile uint64_t x = 1;
  while (!stop.load(std::memory_order_relaxed)) {
    for (int i = 0; i < 1000; ++i) x = x * 31 + static_cast<uint64_t>(i);
  }
}

// GCC says it builds with ThreadSanitizer through its macro, clang through __has_feature.
#if defined(__SANITIZE_THREAD__)
#define PROFILER_TEST_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define PROFILER_TEST_TSAN 1
#endif
#endif

TEST(SamplingProfiler, NamesTheBusyThreadAndTheFunctionItSpinsIn) {
#ifdef PROFILER_TEST_TSAN
  GTEST_SKIP() << "libunwind locks at thread exit after ThreadSanitizer dropped the thread";
#endif
  TempDir dir;
  SamplingProfilerOptions options;
  options.output_path = (dir / "profile.txt").string();
  options.write_interval = std::chrono::milliseconds(500);
  options.frame_counts = [] { return ProfilerFrameCounts{77, 30.0}; };
  SamplingProfiler profiler(options);
  profiler.Start();

  // Started after the profiler's first look at the threads: found at the next refresh (2 s on).
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  std::atomic<bool> stop{false};
  std::thread busy([&] {
    pthread_setname_np(pthread_self(), "busy worker");
    SpinBusily(stop);
  });
  std::string text;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  std::smatch m;
  const std::regex busy_line(
      "tid [0-9]+ \"busy worker\" samples ([0-9]+) \\(([0-9.]+)% of one core\\)\n +[0-9]+ "
      "src_diagnostics_tests\\+0x([0-9A-F]+)\n");
  while (std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    text = TempDir::Read(options.output_path);
    if (std::regex_search(text, m, busy_line) && std::stoul(m[1]) >= 300) break;
  }
  stop = true;
  busy.join();
  profiler.Stop();

  ASSERT_TRUE(std::regex_search(text, m, busy_line)) << text;
  // The share is of every tick since the profiler started.
  std::smatch header;
  ASSERT_TRUE(std::regex_search(text, header,
                                std::regex("^Quillfang profile: [0-9.]+ s, ([0-9]+) ticks, ")));
  EXPECT_NEAR(std::stod(m[2]), std::stod(m[1]) * 100.0 / std::stod(header[1]), 0.051) << text;
  EXPECT_NE(text.find("frames: 77, overlay fps 30.0\n"), std::string::npos);
  // The hottest place of the busy thread, read back through the program's symbols.
  std::string where =
      RunCommand("addr2line -f -C -e /proc/" + std::to_string(::getpid()) + "/exe 0x" + m[3].str());
  EXPECT_EQ(where.substr(0, where.find('\n')),
            "qf::test::(anonymous namespace)::SpinBusily(std::atomic<bool> const&)")
      << where;
  // The profiler's own thread is never sampled.
  EXPECT_EQ(text.find("\"Quillfang profi\""), std::string::npos);
}

// A profiler that writes to `profile` every 20 ms, started 200 ms ago.
std::unique_ptr<SamplingProfiler> WritingFor200Ms(const std::filesystem::path& profile) {
  SamplingProfilerOptions options;
  options.output_path = profile.string();
  options.write_interval = std::chrono::milliseconds(20);
  auto profiler = std::make_unique<SamplingProfiler>(options);
  profiler->Start();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  return profiler;
}

// What stands at profile.txt that is not a plain file is left as it is, the profiler goes on (a
// FIFO nobody reads does not hold it), and one line says why the profile is not there. A file
// that profile.txt shares with another name (a hard link) keeps its contents under that name: the
// profile is written beside it and takes only the name profile.txt.
TEST(SamplingProfiler, AProfileThatIsNoPlainFileIsNotWrittenAndOneLineSaysWhy) {
  struct Case {
    const char* kind;
    const char* why;  // null: the profile is written
  };
  std::vector<Case> cases;
  for (const NoPlainFile& c : kNoPlainFiles) cases.push_back({c.kind, c.why});
  cases.push_back({"hard link", nullptr});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const std::string kind = c.kind;
    TempDir dir;
    LogCapture logs;
    const std::filesystem::path profile = dir / "profile.txt";
    const std::filesystem::path outside = dir / "notes.txt";
    WriteFile(outside, "24 bytes of someone's.\n\n");
    int reader = PlantNoPlainFile(kind, profile, outside);
    auto profiler = WritingFor200Ms(profile);
    // A reader that comes late lets a writer held on the FIFO through; it stays open until the
    // profiler has stopped, so that the profiler cannot be held again.
    if (kind == "FIFO nobody reads") {
      reader = ::open(profile.c_str(), O_RDONLY | O_NONBLOCK);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    profiler->Stop();
    if (reader >= 0) {
      char buf[64];
      EXPECT_LE(::read(reader, buf, sizeof buf), 0) << "the profile went into the FIFO";
      ::close(reader);
    }
    EXPECT_EQ(TempDir::Read(outside), "24 bytes of someone's.\n\n");
    EXPECT_EQ(std::filesystem::is_symlink(profile), kind == "link");
    EXPECT_EQ(TempDir::Names(dir.path()), (std::vector<std::string>{"notes.txt", "profile.txt"}));
    if (c.why) {
      EXPECT_EQ(logs.Count("the profile cannot be written to " + profile.string() + ": " + c.why +
                           "; tried again at the next write"),
                1u);
    } else {
      EXPECT_TRUE(TempDir::Read(profile).starts_with("Quillfang profile: "))
          << TempDir::Read(profile);
      EXPECT_EQ(std::filesystem::hard_link_count(outside), 1u);
      EXPECT_EQ(logs.Count("the profile cannot be written"), 0u);
    }
  }
}

// A profile cut short by a full disk (here the file size limit, with its signal ignored, in a child
// process of its own) is said not to be written, once, and the last profile stays whole.
TEST(SamplingProfiler, AProfileCutShortByAFullDiskSaysSoOnce) {
  TempDir dir;
  const std::filesystem::path profile = dir / "profile.txt";
  WriteFile(profile, "the last profile\n");
  const pid_t child = ::fork();
  if (child == 0) {
    LogCapture logs;
    const rlimit limit{64, 64};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::signal(SIGXFSZ, SIG_IGN);
    WritingFor200Ms(profile).reset();
    std::_Exit(static_cast<int>(
        std::min<size_t>(logs.Count("the profile cannot be written to " + profile.string() +
                                    ": File too large; tried again at the next write"),
                         100)));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << "lines that say the profile cannot be written";
  EXPECT_EQ(TempDir::Read(profile), "the last profile\n");
  EXPECT_EQ(TempDir::Names(dir.path()), std::vector<std::string>{"profile.txt"});
}

TEST(StartProfilerIfEnabled, StartsNothingWhileQfProfileIsOff) {
  TestFlags flags{BoolFlag("qf_profile", false)};
  StartProfilerIfEnabled();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    EXPECT_NE(TempDir::Read(task.path() / "comm"), "Quillfang profi\n");
  }
}

}  // namespace
}  // namespace qf::test
