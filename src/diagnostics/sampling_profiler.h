// The sampling profiler: with qf_profile on, a host thread finds the busy threads of the process
// about every millisecond, has each record its own stack, and rewrites profile.txt next to the
// program every 10 seconds with the counts since start.
#pragma once

#include <ucontext.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "src/app/native_modules.h"

namespace qf {

inline constexpr int kProfilerMaxFrames = 24;

// The last line of a profile, after a blank line: a profile without it was cut short.
inline constexpr char kProfileEnd[] = "(end of the profile)\n";

// A sampled place: the module's index in the module list in the high 32 bits (0xFFFF when no
// listed module holds it) and the offset into that module in the low 32 bits.
using ProfileLocation = uint64_t;
ProfileLocation MakeProfileLocation(const NativeModule* modules, size_t count, uint64_t address);

// Walks the stack of the context `uc` (a signal frame when `signal_frame`), at most 24 frames,
// stopping at the first address outside every listed module and at a frame that cannot be
// unwound; neither of those is counted. Returns the count of frames written to `frames`.
// Async-signal-safe: allocates nothing and takes no lock of its own.
int WalkThreadStack(ucontext_t* uc, bool signal_frame, const NativeModule* modules, size_t count,
                    uint64_t* frames);

struct ProfilerThreadRecord {
  int tid = 0;
  bool readable = false;  // its CPU clock could be read; false until then and after it ended
  uint64_t last_cpu_ns = 0;
  uint64_t busy_samples = 0;
  std::string name;
  std::unordered_map<ProfileLocation, uint32_t> self;
};

// The counts the profiler accumulates and the profile.txt it writes from them. Owned by the
// profiler thread alone.
class ProfileData {
 public:
  std::vector<NativeModule> modules;
  std::map<int, ProfilerThreadRecord> threads;  // by thread id, never removed
  std::unordered_map<ProfileLocation, uint32_t> self;
  std::unordered_map<ProfileLocation, uint32_t> inclusive;
  uint64_t ticks = 0;
  uint64_t busy_samples = 0;

  // Counts one walked stack of `thread` (frame 0 innermost). A stack without frames counts
  // nothing; a location found twice in one stack counts once towards the inclusive counts.
  void AddSample(ProfilerThreadRecord& thread, const uint64_t* frames, int frame_count);

  // Writes the profile text. `seconds` since the start; the frame counters come from the frame
  // statistics.
  void Write(std::FILE* out, double seconds, uint64_t total_frames, double fps) const;

  std::string LocationText(ProfileLocation location) const;
};

struct ProfilerFrameCounts {
  uint64_t total_frames = 0;
  double fps = 0;
};

struct SamplingProfilerOptions {
  std::chrono::nanoseconds tick = std::chrono::milliseconds(1);
  std::chrono::nanoseconds thread_refresh = std::chrono::seconds(2);
  std::chrono::nanoseconds write_interval = std::chrono::seconds(10);
  // CPU time a thread must have used since the previous tick to be sampled.
  uint64_t busy_threshold_ns = 100'000;
  // Empty: profile.txt next to the program.
  std::string output_path;
  // Reads the frame statistics (under their mutex); absent: zeros.
  std::function<ProfilerFrameCounts()> frame_counts;
};

class SamplingProfiler {
 public:
  explicit SamplingProfiler(SamplingProfilerOptions options = {});
  ~SamplingProfiler();  // stops and joins the thread
  SamplingProfiler(const SamplingProfiler&) = delete;
  SamplingProfiler& operator=(const SamplingProfiler&) = delete;

  // Starts the profiler thread (once). Only one profiler samples at a time in a process.
  void Start();
  void Stop();

 private:
  void SamplingProfilerThread();
  void RefreshThreads();
  void SampleBusyThreads();
  void WriteProfile();

  SamplingProfilerOptions options_;
  ProfileData data_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  int own_tid_ = 0;
  std::chrono::steady_clock::time_point start_;
  std::string default_thread_name_;
  bool not_written_ = false;  // the last write of the profile failed (and said so)
};

// Starts a profiler that lives as long as the process, when qf_profile is on.
void StartProfilerIfEnabled();

}  // namespace qf
