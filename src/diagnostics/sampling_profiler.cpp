#include "src/diagnostics/sampling_profiler.h"

#define UNW_LOCAL_ONLY
#include <libunwind.h>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "rex/cvar.h"
#include "rex/log_text.h"
#include "rex/logging.h"
#include "rex/plain_file.h"
#include "rex/thread_name.h"
#include "src/diagnostics/perf_tools.h"

namespace qf {
namespace {
rex::cvar::FlagRegistrar qf_profile_flag(
    "qf_profile", false, "Quillfang",
    "Write a CPU sampling profile to profile.txt next to the exe");
}  // namespace

ProfileLocation MakeProfileLocation(const NativeModule* modules, size_t count, uint64_t address) {
  int m = FindNativeModule(modules, count, address);
  if (m < 0) return (uint64_t{0xFFFF} << 32) | (address & 0xFFFFFFFFu);
  return (static_cast<uint64_t>(m) << 32) | ((address - modules[m].base) & 0xFFFFFFFFu);
}

namespace {

// The slow, exact walk: one unwind step at a time from the given context.
int WalkWithCursor(ucontext_t* uc, bool signal_frame, const NativeModule* modules, size_t count,
                   uint64_t* frames) {
  unw_cursor_t cursor;
  if (unw_init_local2(&cursor, reinterpret_cast<unw_context_t*>(uc),
                      signal_frame ? UNW_INIT_SIGNAL_FRAME : 0) != 0) {
    return 0;
  }
  int n = 0;
  while (n < kProfilerMaxFrames) {
    unw_word_t ip = 0;
    if (unw_get_reg(&cursor, UNW_REG_IP, &ip) != 0 || ip == 0) break;
    if (FindNativeModule(modules, count, ip) < 0) break;
    frames[n] = ip;
    int step = unw_step(&cursor);
    if (step < 0) break;  // a frame that cannot be unwound is not counted
    ++n;
    if (step == 0) break;  // the outermost frame
  }
  return n;
}

}  // namespace

int WalkThreadStack(ucontext_t* uc, bool signal_frame, const NativeModule* modules, size_t count,
                    uint64_t* frames) {
  if (signal_frame) {
    // Inside the signal handler of the sampled thread: libunwind's cached fast trace is some 40
    // times cheaper than stepping a cursor, which keeps the profiler's cost to the sampled
    // program small. It starts in the handler; the interrupted frames begin at the
    // interrupted instruction, after the signal trampoline.
    constexpr int kHandlerFrames = 8;
    void* trace[kProfilerMaxFrames + kHandlerFrames];
    int traced = unw_backtrace(trace, kProfilerMaxFrames + kHandlerFrames);
    const auto pc = static_cast<uint64_t>(uc->uc_mcontext.gregs[REG_RIP]);
    for (int i = 0; i < traced && i <= kHandlerFrames; ++i) {
      if (reinterpret_cast<uint64_t>(trace[i]) != pc) continue;
      int n = 0;
      for (int j = i; j < traced && n < kProfilerMaxFrames; ++j, ++n) {
        uint64_t ip = reinterpret_cast<uint64_t>(trace[j]);
        if (ip == 0 || FindNativeModule(modules, count, ip) < 0) break;
        frames[n] = ip;
      }
      return n;
    }
  }
  return WalkWithCursor(uc, signal_frame, modules, count, frames);
}

void ProfileData::AddSample(ProfilerThreadRecord& thread, const uint64_t* frames, int frame_count) {
  if (frame_count <= 0) return;
  ++thread.busy_samples;
  ++busy_samples;
  ProfileLocation seen[kProfilerMaxFrames];
  int distinct = 0;
  for (int i = 0; i < frame_count && i < kProfilerMaxFrames; ++i) {
    ProfileLocation loc = MakeProfileLocation(modules.data(), modules.size(), frames[i]);
    if (i == 0) {
      ++thread.self[loc];
      ++self[loc];
    }
    if (std::find(seen, seen + distinct, loc) != seen + distinct) continue;
    seen[distinct++] = loc;
    ++inclusive[loc];
  }
}

std::string ProfileData::LocationText(ProfileLocation location) const {
  size_t m = static_cast<size_t>(location >> 32);
  char buf[160];
  // Names longer than the 160-byte line are cut.
  std::snprintf(buf, sizeof buf, "%.140s+0x%X", m < modules.size() ? modules[m].name : "?",
                static_cast<unsigned>(location & 0xFFFFFFFFu));
  return buf;
}

namespace {

using CountList = std::vector<std::pair<ProfileLocation, uint32_t>>;

CountList Descending(const std::unordered_map<ProfileLocation, uint32_t>& counts) {
  CountList list(counts.begin(), counts.end());
  std::sort(list.begin(), list.end(),
            [](const auto& a, const auto& b) { return a.second > b.second; });
  return list;
}

}  // namespace

void ProfileData::Write(std::FILE* out, double seconds, uint64_t total_frames, double fps) const {
  std::fprintf(out, "Quillfang profile: %.1f s, %llu ticks, %llu samples\n", seconds,
               static_cast<unsigned long long>(ticks),
               static_cast<unsigned long long>(busy_samples));
  std::fprintf(out, "frames: %llu, overlay fps %.1f\n",
               static_cast<unsigned long long>(total_frames), fps);
  std::fprintf(out, "\n[modules]\n");
  for (size_t i = 0; i < modules.size(); ++i) {
    std::fprintf(out, "%zu %s %llX %llX\n", i, modules[i].name,
                 static_cast<unsigned long long>(modules[i].base),
                 static_cast<unsigned long long>(modules[i].end - modules[i].base));
  }
  std::fprintf(out, "\n[threads] (samples = times found busy; ~1 per ms of CPU)\n");
  std::vector<const ProfilerThreadRecord*> busy;
  for (const auto& [tid, t] : threads) {
    if (t.busy_samples > 0) busy.push_back(&t);
  }
  std::stable_sort(busy.begin(), busy.end(),
                   [](const auto* a, const auto* b) { return a->busy_samples > b->busy_samples; });
  for (const ProfilerThreadRecord* t : busy) {
    double share =
        ticks ? static_cast<double>(t->busy_samples) * 100.0 / static_cast<double>(ticks) : 0.0;
    std::fprintf(out, "tid %lu \"%s\" samples %llu (%.1f%% of one core)\n",
                 static_cast<unsigned long>(t->tid), t->name.c_str(),
                 static_cast<unsigned long long>(t->busy_samples), share);
    CountList top = Descending(t->self);
    for (size_t i = 0; i < top.size() && i < 12; ++i) {
      std::fprintf(out, "    %6u %s\n", top[i].second, LocationText(top[i].first).c_str());
    }
  }
  std::fprintf(out, "\n[self] (where the CPU was, all threads)\n");
  CountList top_self = Descending(self);
  for (size_t i = 0; i < top_self.size() && i < 300; ++i) {
    std::fprintf(out, "%u %s\n", top_self[i].second, LocationText(top_self[i].first).c_str());
  }
  std::fprintf(out, "\n[inclusive] (on the call stack)\n");
  CountList top_incl = Descending(inclusive);
  for (size_t i = 0; i < top_incl.size() && i < 600; ++i) {
    std::fprintf(out, "%u %s\n", top_incl[i].second, LocationText(top_incl[i].first).c_str());
  }
  std::fprintf(out, "\n%s", kProfileEnd);
}

namespace {

// The one sample in flight. The profiler asks a thread for its stack with a signal; the thread's
// handler walks its own stack into these preallocated frames. The state word holds a request
// number (upper 30 bits) and the phase (lower 2 bits), so that a handler that runs late, after
// the profiler gave up on it, can never write into a later request.
enum : uint32_t { kIdle = 0, kRequested = 1, kWriting = 2, kDone = 3 };
constexpr int kSampleSignal = SIGPROF;

struct SampleSlot {
  std::atomic<uint32_t> state{0};
  std::atomic<int> tid{0};
  const NativeModule* modules = nullptr;
  size_t module_count = 0;
  int frame_count = 0;
  uint64_t frames[kProfilerMaxFrames];
};
SampleSlot g_slot;
std::atomic<bool> g_profiler_running{false};

void SampleSignalHandler(int, siginfo_t*, void* uc) {
  int saved_errno = errno;
  uint32_t s = g_slot.state.load(std::memory_order_acquire);
  if ((s & 3u) == kRequested && g_slot.tid.load(std::memory_order_relaxed) == ::gettid() &&
      g_slot.state.compare_exchange_strong(s, (s & ~3u) | kWriting, std::memory_order_acq_rel)) {
    g_slot.frame_count = WalkThreadStack(static_cast<ucontext_t*>(uc), true, g_slot.modules,
                                         g_slot.module_count, g_slot.frames);
    // No wake-up call: the profiler polls, which keeps a system call out of the sampled thread.
    g_slot.state.store((s & ~3u) | kDone, std::memory_order_release);
  }
  errno = saved_errno;
}

// Asks thread `tid` for its stack; -1 when it did not answer (it ended, or blocks the signal).
int RequestSample(int tid, uint32_t& request) {
  request = (request + 1) & 0x3FFFFFFFu;
  const uint32_t base = request << 2;
  g_slot.tid.store(tid, std::memory_order_relaxed);
  g_slot.state.store(base | kRequested, std::memory_order_release);
  if (::syscall(SYS_tgkill, ::getpid(), tid, kSampleSignal) != 0) {
    g_slot.state.store(base | kIdle, std::memory_order_release);
    return -1;
  }
  // A walk takes microseconds: spin for it briefly, then poll gently until the thread answers
  // or is given up on.
  const auto start = std::chrono::steady_clock::now();
  const auto spin_until = start + std::chrono::microseconds(200);
  const auto deadline = start + std::chrono::milliseconds(20);
  for (;;) {
    uint32_t s = g_slot.state.load(std::memory_order_acquire);
    if (s == (base | kDone)) return g_slot.frame_count;
    auto now = std::chrono::steady_clock::now();
    if (s == (base | kRequested) && now >= deadline) {
      uint32_t expected = base | kRequested;
      if (g_slot.state.compare_exchange_strong(expected, base | kIdle)) return -1;
      continue;  // the handler started just now: let it finish
    }
    if (now < spin_until) {
      __builtin_ia32_pause();
    } else {
      timespec pause{0, 50'000};
      ::nanosleep(&pause, nullptr);
    }
  }
}

// The CPU time a thread of this process has used, from its CPU-time clock (the clock id the C
// library derives from a thread id). Exact to the nanosecond, unlike /proc/.../schedstat, which
// advances only at the scheduler's tick (every 4 ms here) and so shows a busy thread idle at most
// 1 ms ticks.
bool ReadThreadCpuNs(int tid, uint64_t* ns) {
  const clockid_t clock = static_cast<clockid_t>((~static_cast<unsigned>(tid) << 3) | 6u);
  timespec ts;
  if (::clock_gettime(clock, &ts) != 0) return false;
  *ns = static_cast<uint64_t>(ts.tv_sec) * 1'000'000'000ull + static_cast<uint64_t>(ts.tv_nsec);
  return true;
}

std::string ReadThreadName(int tid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/self/task/%d/comm", tid);
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  char buf[64];
  ssize_t n = ::read(fd, buf, sizeof buf - 1);
  ::close(fd);
  if (n <= 0) return {};
  std::string name(buf, static_cast<size_t>(n));
  while (!name.empty() && (name.back() == '\n' || name.back() == '\0')) name.pop_back();
  return name;
}

uint64_t NowNs() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

}  // namespace

SamplingProfiler::SamplingProfiler(SamplingProfilerOptions options)
    : options_(std::move(options)) {}

SamplingProfiler::~SamplingProfiler() {
  Stop();
}

void SamplingProfiler::Start() {
  if (thread_.joinable()) return;
  bool expected = false;
  if (!g_profiler_running.compare_exchange_strong(expected, true)) return;
  stop_ = false;
  thread_ = std::thread([this] {
    rex::SetCurrentThreadName("profiler");
    SamplingProfilerThread();
  });
}

void SamplingProfiler::Stop() {
  if (!thread_.joinable()) return;
  stop_ = true;
  thread_.join();
  g_profiler_running = false;
}

void SamplingProfiler::SamplingProfilerThread() {
  // Thread names are limited to 15 bytes on this system.
  pthread_setname_np(pthread_self(), "Quillfang profi");
  ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), -10);  // best effort
  own_tid_ = ::gettid();

  std::vector<NativeModule> modules(kMaxNativeModules);
  modules.resize(CollectNativeModules(modules.data(), modules.size()));
  data_.modules = std::move(modules);
  g_slot.modules = data_.modules.data();
  g_slot.module_count = data_.modules.size();

  // A thread nobody named carries the program's own name; it is listed without a name.
  if (!data_.modules.empty())
    default_thread_name_ = std::string(data_.modules[0].name).substr(0, 15);

  struct sigaction sa {};
  sa.sa_sigaction = &SampleSignalHandler;
  sa.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&sa.sa_mask);
  struct sigaction old {};
  ::sigaction(kSampleSignal, &sa, &old);

  start_ = std::chrono::steady_clock::now();
  uint64_t now = NowNs();
  uint64_t last_refresh = now - 10'000'000'000ull;
  uint64_t last_write = now;
  const uint64_t refresh_ns = static_cast<uint64_t>(options_.thread_refresh.count());
  const uint64_t write_ns = static_cast<uint64_t>(options_.write_interval.count());

  while (!stop_.load(std::memory_order_relaxed)) {
    timespec tick{0, static_cast<long>(options_.tick.count())};
    ::clock_nanosleep(CLOCK_MONOTONIC, 0, &tick, nullptr);
    now = NowNs();
    if (now - last_refresh > refresh_ns) {
      last_refresh = now;
      RefreshThreads();
    }
    ++data_.ticks;
    SampleBusyThreads();
    if (now - last_write > write_ns) {
      WriteProfile();
      last_write = now;
    }
  }
  // A pending request may still reach a thread after the profiler stopped; the handler stays,
  // and finds no request to answer.
}

void SamplingProfiler::RefreshThreads() {
  DIR* dir = ::opendir("/proc/self/task");
  if (!dir) return;
  while (dirent* e = ::readdir(dir)) {
    int tid = std::atoi(e->d_name);
    if (tid <= 0 || tid == own_tid_) continue;
    ProfilerThreadRecord& t = data_.threads[tid];
    t.tid = tid;
    if (!t.readable) {
      t.readable = ReadThreadCpuNs(tid, &t.last_cpu_ns);
      if (!t.readable) continue;  // tried again at the next refresh
    }
    std::string name = ReadThreadName(tid);
    if (!name.empty() && name != default_thread_name_) t.name = name;
  }
  ::closedir(dir);
}

void SamplingProfiler::SampleBusyThreads() {
  static uint32_t request = 0;
  for (auto& [tid, t] : data_.threads) {
    if (!t.readable) continue;
    uint64_t cpu;
    if (!ReadThreadCpuNs(tid, &cpu)) {
      t.readable = false;  // the thread has ended; its record stays
      continue;
    }
    uint64_t delta = cpu - t.last_cpu_ns;
    t.last_cpu_ns = cpu;
    if (delta < options_.busy_threshold_ns) continue;
    int n = RequestSample(tid, request);
    if (n > 0) data_.AddSample(t, g_slot.frames, n);
  }
}

void SamplingProfiler::WriteProfile() {
  std::string path = options_.output_path;
  if (path.empty()) {
    char folder[PATH_MAX];
    if (ProgramFolder(folder, sizeof folder)) path = std::string(folder) + "profile.txt";
  }
  // Written whole beside the name and put in its place: a link, a FIFO or a folder there is left
  // as it is, no other name of the file is written, and the last profile stays until a new one is
  // written whole.
  const char* why = nullptr;
  rex::WholeFileWriter profile;
  if (path.empty()) {
    why = "the program's folder cannot be named";
  } else if (const int fd = profile.Open(path.c_str()); fd < 0) {
    why = rex::PlainFileRefusal(fd, errno);
  } else if (std::FILE* out = ::fdopen(::fcntl(fd, F_DUPFD_CLOEXEC, 0), "w"); !out) {
    why = rex::PlainFileRefusal(-1, errno);
  } else {
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    ProfilerFrameCounts frames;
    if (options_.frame_counts) frames = options_.frame_counts();
    data_.Write(out, seconds, frames.total_frames, frames.fps);
    if (std::fflush(out) != 0 || std::ferror(out)) why = rex::PlainFileRefusal(-1, errno);
    if (std::fclose(out) != 0 && !why) why = rex::PlainFileRefusal(-1, errno);
    if (!why && profile.PutInPlace() != 0) why = rex::PlainFileRefusal(-1, errno);
  }
  // Said once when the profile stops being written, not at every try.
  if (why && !not_written_) {
    rex::ProfileLog().warn(
        "the profile cannot be written to {}: {}; tried again at the next write",
        path.empty() ? std::string("profile.txt next to the program") : rex::QuotePathForLog(path),
        why);
  }
  not_written_ = why != nullptr;
}

void StartProfilerIfEnabled() {
  if (!rex::cvar::Query<bool>("qf_profile")) return;
  rex::ProfileLog().warn("writing profile.txt every 10 seconds (qf_profile is on)");
  SamplingProfilerOptions options;
  options.frame_counts = [] {
    rex::ui::FrameStats stats = ReadFrameStats();  // under the frame-statistics mutex
    return ProfilerFrameCounts{stats.total_frames, stats.fps};
  };
  // Runs until the process ends; never stopped or joined.
  static SamplingProfiler* profiler = new SamplingProfiler(std::move(options));
  profiler->Start();
}

}  // namespace qf
