/*
 * Launches a guest program's main thread in a test runtime and checks title state, setup from a
 * configuration and the guest heap. The fixture registers a host function at the image's entry
 * address; it copies guest registers into a record reached through a global pointer, counts the
 * call, then blocks until the test sets the record's promise. A launch goes in a fixed order:
 * write the image to the temporary folder, load it, prepare the thread, resume it. Captured log
 * lines back several of the checks.
 */
#include <atomic>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "rex/kernel/crt_heap.h"
#include "rex/kernel/kernel_state.h"
#include "rex/runtime.h"
#include "rex/xstatus.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xex_writer.h"

namespace qf::test {
namespace {

constexpr uint32_t kEntry = 0x82000400;

// What the guest main thread's entry saw.
struct EntryRecord {
  std::atomic<int> calls{0};
  std::atomic<uint64_t> r1{0}, r13{0};
  std::thread::id host;
  std::promise<void> release;  // the entry returns when this is set
  // Must stay declared after release: members are initialised in order, and this takes that
  // promise's one future.
  std::shared_future<void> go = release.get_future().share();
};
// GuestMain is registered as a bare function and gets no test object, so it finds the current
// fixture's record here.
EntryRecord* g_entry = nullptr;

void GuestMain(rex::PPCContext& ctx, uint8_t*) {
  g_entry->r1 = ctx.r1.u64;
  g_entry->r13 = ctx.r13.u64;
  g_entry->host = std::this_thread::get_id();
  // Counted last: host is a plain field, and a test that has seen calls at 1 can read it without a
  // race.
  g_entry->calls++;
  g_entry->go.wait();
  ctx.r3.u64 = 0;
}

class LaunchTest : public ::testing::Test {
 protected:
  LaunchTest() : runtime_(dir_.path(), {}, {}, {}, {}) {
    g_entry = &entry_;
    runtime_.RegisterFunction(kEntry, &GuestMain);
  }
  // Runs before runtime_ is destroyed, so no guest entry may still start once a test's body has
  // ended: GuestMain would go through a null pointer.
  ~LaunchTest() override { g_entry = nullptr; }

  void WriteImage(uint32_t stack_size = 0) {
    XexSpec spec;
    // Zeros are enough, as the entry's work is done by GuestMain and not by code in the image.
    spec.image.assign(4096, 0);
    spec.entry_point = kEntry;
    spec.title_id = 0x4D5307E6;
    spec.stack_size = stack_size;
    auto file = BuildXex(spec);
    dir_.Write("default.xex",
               std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
  }

  // The order matters: runtime_ is built from dir_'s path and, being last, is destroyed first,
  // while the folder, the record and the log capture still exist.
  LogCapture logs_;
  TempDir dir_;
  EntryRecord entry_;
  rex::Runtime runtime_;
};

TEST_F(LaunchTest, GuestMainThreadRunsTheEntryPointOnItsOwnThreadAndEnds) {
  WriteImage(0x80000);
  ASSERT_EQ(runtime_.LoadXexImage("game:\\default.xex"), rex::kStatusSuccess);
  auto thread = runtime_.PrepareModuleLaunch();
  ASSERT_TRUE(thread);
  EXPECT_EQ(thread->name(), "Main XThread");

  // Created suspended: nothing runs, and a timed wait times out.
  int64_t timeout = -20 * 10'000;  // 20 ms in 100-ns units, relative
  EXPECT_EQ(thread->Wait(0, 0, false, &timeout), rex::kStatusTimeout);
  EXPECT_EQ(entry_.calls.load(), 0);

  // Neither 0 nor 1, so the check below shows that Resume wrote the earlier suspend count.
  uint32_t previous = 9;
  EXPECT_EQ(thread->Resume(&previous), rex::kStatusSuccess);
  EXPECT_EQ(previous, 1u);
  // Has to come before the wait without a timeout, which would otherwise never return: the entry
  // blocks until this is set.
  entry_.release.set_value();
  EXPECT_EQ(thread->Wait(0, 0, false, nullptr), rex::kStatusSuccess);
  EXPECT_TRUE(thread->finished());
  EXPECT_EQ(entry_.calls.load(), 1);
  EXPECT_NE(entry_.host, std::this_thread::get_id());
  // Its own stack, of the image's size, in guest memory the heap gave out.
  uint32_t sp = uint32_t(entry_.r1.load());
  EXPECT_TRUE(runtime_.heap().Contains(sp));
  // r13 holds the address of the stack's block, so the heap can tell its size, and the stack
  // pointer lies above it.
  EXPECT_EQ(runtime_.heap().BlockSize(uint32_t(entry_.r13.load())), 0x80000u);
  EXPECT_GT(sp, uint32_t(entry_.r13.load()));
  thread.reset();  // the launch waiter's release
}

TEST_F(LaunchTest, LastReleaseNeverStopsOrBlocksOnTheThread) {
  WriteImage();
  ASSERT_EQ(runtime_.LoadXexImage("game:\\default.xex"), rex::kStatusSuccess);
  {
    // Never resumed: released, it ends without running the entry.
    auto idle = runtime_.PrepareModuleLaunch();
    ASSERT_TRUE(idle);
  }
  EXPECT_EQ(entry_.calls.load(), 0);

  auto running = runtime_.PrepareModuleLaunch();
  ASSERT_TRUE(running);
  running->Resume();
  while (entry_.calls.load() == 0) std::this_thread::yield();
  // Were this to join the thread, the test would hang here, since the entry is let go only on the
  // next line.
  running.reset();  // returns at once although the thread still runs
  entry_.release.set_value();
  // The thread drops its own reference when it ends; give it the moment it needs.
  for (int i = 0; i < 200 && runtime_.heap().live_blocks() > 0; ++i) {
    // At most 200 waits of 5 ms, one second in all; the loop ends as soon as no block is live.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The count covers the whole heap, so the stack of the thread that never ran must be back too.
  EXPECT_EQ(runtime_.heap().live_blocks(), 0u);  // its stack went back to the heap
}

TEST_F(LaunchTest, NoImageMeansNoThread) {
  EXPECT_FALSE(runtime_.PrepareModuleLaunch());
  EXPECT_TRUE(logs_.Contains("cannot launch: no image is loaded"));
}

TEST_F(LaunchTest, KernelStateTitleAndTermination) {
  WriteImage();
  ASSERT_EQ(runtime_.LoadXexImage("game:\\default.xex"), rex::kStatusSuccess);
  rex::system::KernelState* ks = rex::system::kernel_state();
  ASSERT_EQ(ks, runtime_.kernel_state());
  EXPECT_EQ(ks->title_id(), 0x4D5307E6u);
  EXPECT_EQ(ks->title_flags() & 1, 0);
  ks->TerminateTitle();
  // A second call changes nothing: the flag stays set and the log still holds one line.
  ks->TerminateTitle();
  EXPECT_EQ(ks->title_flags() & 1, 1);
  EXPECT_TRUE(ks->is_title_terminated());
  EXPECT_EQ(logs_.Count("title 4D5307E6 terminated"), 1u);

  std::vector<uint32_t> heard;
  auto& achievements = ks->achievement_manager();
  uint64_t id = achievements.RegisterNotificationCallback(
      [&](const rex::system::Achievement& a) { heard.push_back(a.id); });
  EXPECT_TRUE(achievements.Unlock(7));
  EXPECT_FALSE(achievements.Unlock(7));
  achievements.UnregisterCallback(id);
  EXPECT_TRUE(achievements.Unlock(8));
  // Only the first unlock of 7 is heard: the repeat is refused without a notification, and 8 comes
  // after the callback is gone.
  EXPECT_EQ(heard, std::vector<uint32_t>{7});
}

// The image description this program's translated code was built for, with no functions.
rex::PPCImageInfo EmptyImageInfo() {
  // Static, so that the array outlives the returned description it is handed to.
  static const rex::GuestFunctionRecord end[1] = {};
  return rex::PPCImageInfo{rex::kCodeBase, rex::kCodeSize, rex::kImageBase, rex::kImageSize, end};
}

class FailingAudio final : public rex::audio::AudioSystem {
 public:
  const char* name() const override { return "failing"; }
  uint32_t Setup() override { return rex::kStatusUnsuccessful; }
  void Shutdown() override {}
  bool has_output() const override { return false; }
};

TEST_F(LaunchTest, SetupBuildsTheSystemsFromTheConfiguration) {
  static const rex::PPCImageInfo info = EmptyImageInfo();
  // Optional, so that a factory never called (empty) differs from one called with false.
  std::optional<bool> asked_with_window;
  rex::Runtime* audio_dispatcher = nullptr;
  int kernel_inits = 0;
  rex::RuntimeConfig config;
  config.gpu_plugin = "xenos";
  config.input_factory = [&](bool has_window) {
    asked_with_window = has_window;
    return rex::input::CreateDefaultInputSystem(has_window);
  };
  config.audio_factory = [&](rex::Runtime* dispatcher) -> std::unique_ptr<rex::audio::AudioSystem> {
    audio_dispatcher = dispatcher;
    return std::make_unique<FailingAudio>();
  };
  config.kernel_init = [&](rex::system::KernelState&) {
    ++kernel_inits;
    return rex::kStatusSuccess;
  };
  ASSERT_EQ(runtime_.Setup(info, std::move(config)), rex::kStatusSuccess);
  EXPECT_EQ(kernel_inits, 1);
  EXPECT_EQ(asked_with_window, false);
  ASSERT_NE(runtime_.input_system(), nullptr);
  EXPECT_EQ(audio_dispatcher, &runtime_);
  EXPECT_EQ(runtime_.audio_system(), nullptr);  // its set-up failed: no sound, no failure
  EXPECT_TRUE(logs_.Contains("running without sound"));
  EXPECT_EQ(runtime_.gpu_plugin(), "xenos");
  EXPECT_NE(runtime_.kernel_state(), nullptr);

  rex::Runtime other(dir_.path(), {}, {}, {}, {});
  rex::RuntimeConfig failing;
  failing.kernel_init = [](rex::system::KernelState&) { return rex::kStatusUnsuccessful; };
  // A failing kernel_init, unlike failing audio, fails the whole set-up, and its own status is the
  // result.
  EXPECT_EQ(other.Setup(info, std::move(failing)), rex::kStatusUnsuccessful);

  rex::PPCImageInfo wrong = info;
  wrong.image_base = 0x83000000;
  rex::Runtime third(dir_.path(), {}, {}, {}, {});
  // Accepts any status from 0x40000000 up, so the exact code of the refusal is not fixed here.
  EXPECT_GE(third.Setup(wrong, rex::RuntimeConfig{}), 0x40000000u);
}

// The code may end exactly where the indirect-call table begins, and not a word past it.
TEST(RuntimeSetup, CodeEndsNoLaterThanTheTable) {
  static const rex::GuestFunctionRecord end[1] = {};
  LogCapture logs;
  for (uint32_t past : {0u, 1u, 4u}) {
    SCOPED_TRACE(past);
    // Without this, the line logged for 1 would also satisfy the check for 4.
    logs.Clear();
    // The size makes the code end at the table's base plus past: 0 just touches the table, 1 and 4
    // reach into it.
    const rex::PPCImageInfo info{rex::kCodeBase, rex::kIndirectTableBase - rex::kCodeBase + past,
                                 rex::kImageBase, rex::kImageSize, end};
    rex::Runtime rt;
    // Setup with the description alone answers true for success, where the form with a
    // configuration returns a status.
    EXPECT_EQ(rt.Setup(info), past == 0);
    EXPECT_EQ(logs.Contains("image description does not match this program's layout"), past != 0);
  }
}

TEST_F(LaunchTest, GuestCrtHeap) {
  EXPECT_FALSE(rex::kernel::crt::InitHeap(0, runtime_));
  // The size is in MiB: 16 becomes 16 << 20, or 16,777,216 bytes. The refused size of 0 before it
  // does not use up the one set-up allowed.
  EXPECT_TRUE(rex::kernel::crt::InitHeap(16, runtime_));
  EXPECT_EQ(runtime_.crt_heap_size(), 16u << 20);
  EXPECT_TRUE(runtime_.heap().Contains(runtime_.crt_heap_base()));
  EXPECT_FALSE(rex::kernel::crt::InitHeap(16, runtime_));  // once
}

}  // namespace
}  // namespace qf::test
