// The asynchronous file loader against its physical floor, in one run: a 64 MiB game file from the
// page cache through the loader (overlapped reads of 10 MiB on the platform's I/O thread, polled
// by the frame step, frames run back to back) against one read(2) of the same file into a
// page-aligned buffer of the same size (read(2) into memory that starts off a page boundary is much
// slower, and would flatter the loader).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "bench/bench_guest.h"
#include "bench/ratios.h"
#include "core/files/async_file_loader.h"
#include "core/files/memory_kinds.h"
#include "platform/guest_string.h"
#include "platform/xapi/xfile.h"
#include "platform/xapi/xobject.h"
#include "rex/runtime.h"

namespace {

constexpr uint32_t kFileSize = 64u << 20;

// The file, written once and read once so that it sits in the page cache; removed at exit.
class CachedFile {
 public:
  static CachedFile& Get() {
    static CachedFile file;
    return file;
  }
  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path path() const { return root_ / "big.bin"; }

 private:
  CachedFile() {
    root_ = std::filesystem::temp_directory_path() / ("qf-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_);
    std::vector<char> data(kFileSize);
    std::mt19937 rng(1);
    for (auto& c : data) c = char(rng());
    std::ofstream(path(), std::ios::binary).write(data.data(), kFileSize);
    std::ifstream(path(), std::ios::binary).read(data.data(), kFileSize);
  }
  ~CachedFile() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  std::filesystem::path root_;
};

void BM_ReadSyscall64MiB(benchmark::State& state) {
  auto path = CachedFile::Get().path();
  std::unique_ptr<char, decltype(&std::free)> buffer(
      static_cast<char*>(std::aligned_alloc(4096, kFileSize)), &std::free);
  std::memset(buffer.get(), 1, kFileSize);  // touched, as the loader's reused block is
  for (auto _ : state) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ssize_t n = ::read(fd, buffer.get(), kFileSize);
    ::close(fd);
    if (n != ssize_t(kFileSize)) state.SkipWithError("short read");
    benchmark::DoNotOptimize(buffer.get());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kFileSize);
}
BENCHMARK(BM_ReadSyscall64MiB)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_AsyncLoader64MiB(benchmark::State& state) {
  qf::bench::BenchContext guest;
  rex::Runtime& rt = guest.rt;
  rex::Guest g{guest.ctx, rt.base()};
  qf::xapi::SetGameDataRoot(CachedFile::Get().root());
  // The image texts the path is built from.
  qf::WriteGuestString(g.base, 0x82910A00, "game:");
  g.set_u32(0x82910910, 0x82910A00);
  qf::WriteGuestString(g.base, 0x82001024, "\\");
  uint32_t name = rt.heap().Alloc(16);
  qf::WriteGuestString(g.base, name, "big.bin");
  uint32_t loader = rt.heap().Alloc(sizeof(qf::AsyncFileLoader));
  std::memset(g.host(loader), 0, sizeof(qf::AsyncFileLoader));

  for (auto _ : state) {
    qf::FileLoaderInit(g, loader);
    qf::AsyncFileLoader::AddRequest(g, loader, name);
    // Frames back to back: the rest of a frame is a yield, so polling does not starve the reads.
    while (!qf::AsyncFileLoader::IsReady(g, loader, name)) {
      qf::FileLoaderFrameStep(g, loader);
      std::this_thread::yield();
    }
    uint32_t data = qf::AsyncFileLoader::TakeData(g, loader, name);
    benchmark::DoNotOptimize(data);
    qf::FreeMemoryOfKind(g, data, 1);
    g.ref<qf::AsyncFileLoader>(loader).stopped = 1;
    qf::AsyncFileLoader::ClearRequests(g, loader);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kFileSize);
  qf::xapi::ResetObjects();
  qf::xapi::SetGameDataRoot({});
}
BENCHMARK(BM_AsyncLoader64MiB)->UseRealTime()->Unit(benchmark::kMillisecond);
QF_BENCH_RATIO("asynchronous loader, 64 MiB / one read(2) into page-aligned memory",
               "BM_AsyncLoader64MiB", "BM_ReadSyscall64MiB");

}  // namespace
