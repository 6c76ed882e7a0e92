// The UI layer on SDL's dummy video driver: the UI loop and its queue, binds, the window and its
// listeners, GPU plugins by name, the overlays drawn through the presenter, the message box.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "rex/ui/binds.h"
#include "rex/ui/gpu_plugin.h"
#include "rex/ui/imgui_drawer.h"
#include "rex/ui/message_box.h"
#include "rex/ui/overlay_dialogs.h"
#include "rex/ui/sdl_windowed_app_context.h"
#include "rex/ui/window.h"
#include "src/log_capture_sink.h"
#include "tests/support/log_capture.h"

namespace rex::ui {
namespace {

// Each test gets a fresh SDL application context on the dummy video driver, and a log capture. The
// test's own thread acts as the UI thread: work posted to the context waits there until the test
// pumps it once or runs the main loop, so a test decides when queued calls happen. Windows are
// created on that context, and drawers and presenters are then attached to a window. Input skips
// SDL's queue, as key events go straight to the bind functions or to a window.
class UITest : public ::testing::Test {
 protected:
  UITest() {
    // SDL reads this variable when its video subsystem starts, so it has to be set before
    // Initialize. The final 1 replaces a value already in the environment; otherwise a run on a
    // desktop could open real windows.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    context_ = std::make_unique<SDLWindowedAppContext>();
    // A constructor cannot use the ASSERT macros, which return from the function. A failure here
    // is therefore reported, but the test body still runs.
    EXPECT_TRUE(context_->Initialize());
  }
  std::unique_ptr<SDLWindowedAppContext> context_;
  // Members are built before the constructor body, so the capture already exists when Initialize
  // runs.
  qf::test::LogCapture logs_;
};

TEST_F(UITest, CallsFromOtherThreadsRunOnTheUIThreadInOrder) {
  std::vector<int> order;
  std::thread::id ran_on;
  std::thread poster([&] {
    context_->CallInUIThread([&] {
      order.push_back(1);
      ran_on = std::this_thread::get_id();
    });
    context_->CallInUIThread([&] { order.push_back(2); });
  });
  // The join puts both posts before the checks. Since the posted functions touch the vector only
  // inside PumpOnce, on this thread, it needs no lock.
  poster.join();
  EXPECT_TRUE(order.empty());
  context_->PumpOnce();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  // A default thread id equals no running thread's id, so this also fails if the first function
  // never ran.
  EXPECT_EQ(ran_on, std::this_thread::get_id());
}

// On the UI thread CallInUIThread runs its function before it returns, so the count is 1 without a
// pump, while the deferred form queues even there.
TEST_F(UITest, DeferredCallsWaitForTheLoopEvenOnTheUIThread) {
  int immediate = 0, deferred = 0;
  context_->CallInUIThread([&] { ++immediate; });
  context_->CallInUIThreadDeferred([&] { ++deferred; });
  EXPECT_EQ(immediate, 1);
  EXPECT_EQ(deferred, 0);
  context_->PumpOnce();
  EXPECT_EQ(deferred, 1);
}

TEST_F(UITest, QuitPostedFromAnotherThreadEndsTheLoop) {
  // Starting the thread from a deferred call means that the loop is already running when the quit
  // is posted. The 20 ms pause lets the loop run out of work first, so the post has to reach an
  // idle loop.
  context_->CallInUIThreadDeferred([&] {
    std::thread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      context_->CallInUIThread([&] { context_->QuitFromUIThread(); });
    }).detach();
  });
  EXPECT_EQ(context_->RunMainMessageLoop(), 0);
  EXPECT_TRUE(context_->HasQuitFromUIThread());
  // After the final pass the queue is closed: late posts are refused, not lost silently.
  context_->ExecutePendingFunctionsFromUIThread(true);
  EXPECT_FALSE(context_->CallInUIThreadDeferred([] {}));
}

TEST_F(UITest, BindsRunOnAFreshPressOfTheirKey) {
  int toggles = 0;
  EXPECT_TRUE(RegisterBind("bind_test_toggle", "F3", "Toggle", [&] { ++toggles; }));
  KeyEvent press(nullptr, VirtualKey(0x72), 1, false, false, false, false);
  ProcessKeyEvent(press);
  EXPECT_TRUE(press.is_handled());
  // This event reports the key as already down, so holding F3 does not toggle again and the count
  // stays at 1.
  KeyEvent repeat(nullptr, VirtualKey(0x72), 2, true, false, false, false);
  ProcessKeyEvent(repeat);
  KeyEvent other(nullptr, VirtualKey(0x73), 1, false, false, false, false);
  ProcessKeyEvent(other);
  EXPECT_FALSE(other.is_handled());
  EXPECT_EQ(toggles, 1);
  // The bind's function refers to the local counter, so it has to be removed before the test
  // returns.
  UnregisterBind("bind_test_toggle");
  ProcessKeyEvent(press);
  EXPECT_EQ(toggles, 1);

  EXPECT_EQ(VirtualKeyFromName("Backtick"), VirtualKey::kOem3);
  // Function keys count up from F1 at 0x70, which puts F7 at 0x76. The codes end at F24, so F25
  // has no key.
  EXPECT_EQ(VirtualKeyFromName("F7"), VirtualKey(0x76));
  EXPECT_EQ(VirtualKeyFromName("F25"), std::nullopt);
  EXPECT_FALSE(RegisterBind("bind_test_bad", "Hyper", "No such key", [] {}));
  EXPECT_TRUE(logs_.Contains("unknown key name 'Hyper'"));
  UnregisterBind("bind_test_bad");
}

// The return value is this listener's vote on closing. Requests and actual closings are counted
// apart, so that a refused request can be told from a completed one.
struct RecordingListener : WindowListener {
  bool OnCloseRequested(UIEvent&) override {
    ++close_requests;
    return allow_close;
  }
  void OnClosing(UIEvent&) override { ++closing; }
  int close_requests = 0, closing = 0;
  bool allow_close = true;
};

TEST_F(UITest, WindowOpensWithItsTitleAndClosesOnlyWhenEveryListenerAgrees) {
  auto window = Window::Create(*context_, "quillfang", 640, 360);
  ASSERT_TRUE(window);
  window->SetTitle("quillfang [rexglue-v0.10.1-Release]");
  RecordingListener a, b;
  window->AddListener(&a);
  window->AddListener(&b);
  ASSERT_TRUE(window->Open());
  EXPECT_STREQ(SDL_GetWindowTitle(window->sdl_window()), "quillfang [rexglue-v0.10.1-Release]");

  // Listener a agrees and b refuses, so the window stays open. The closing counts of 1 at the end
  // show that the refused request announced no closing.
  b.allow_close = false;
  window->RequestClose();
  EXPECT_TRUE(window->IsOpen());
  EXPECT_EQ(a.close_requests, 1);
  b.allow_close = true;
  window->RequestClose();
  EXPECT_FALSE(window->IsOpen());
  EXPECT_EQ(a.closing, 1);
  EXPECT_EQ(b.closing, 1);
}

TEST_F(UITest, WindowKeepsFullscreenMonitorAndSizeRequests) {
  auto window = Window::Create(*context_, "quillfang", 640, 360);
  ASSERT_TRUE(window->Open());
  window->SetMonitor(7);  // no such display: display 0, with a note
  EXPECT_EQ(window->monitor(), 7);
  EXPECT_TRUE(logs_.Contains("monitor 7 does not exist"));
  window->SetFullscreen(true);
  EXPECT_TRUE(window->IsFullscreen());
  // The size asked for during fullscreen is remembered, and the window takes it on return to
  // windowed mode.
  window->SetDesiredLogicalSize(800, 600);
  EXPECT_EQ(window->desired_logical_width(), 800u);
  window->SetFullscreen(false);
  int w = 0, h = 0;
  SDL_GetWindowSize(window->sdl_window(), &w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
}

TEST_F(UITest, KeyEventsReachInputListenersByZOrderUntilHandled) {
  auto window = Window::Create(*context_, "keys", 320, 200);
  ASSERT_TRUE(window->Open());
  struct Listener : WindowInputListener {
    explicit Listener(std::vector<std::string>& log, std::string name, bool handle)
        : log(log), name(std::move(name)), handle(handle) {}
    void OnKeyDown(KeyEvent& e) override {
      log.push_back(name + ":" + std::to_string(e.key_code()));
      e.set_handled(handle);
    }
    std::vector<std::string>& log;
    std::string name;
    bool handle;
  };
  std::vector<std::string> log;
  // All three write to one shared log, so its order is the order of delivery.
  Listener low(log, "low", false), high(log, "high", false), blocker(log, "blocker", true);
  window->AddInputListener(&low, 0);
  window->AddInputListener(&high, 64);
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = SDL_GetWindowID(window->sdl_window());
  e.key.keysym.sym = SDLK_BACKQUOTE;
  window->HandleSDLEvent(e);
  // The higher z-order, 64, comes before 0, and both see the key because neither handles it. The
  // codes are virtual keys, not SDL's: backquote gives 192 and q gives 81, the capital letter. The
  // blocker at 100 handles its event, which ends delivery.
  EXPECT_EQ(log, (std::vector<std::string>{"high:192", "low:192"}));
  log.clear();
  window->AddInputListener(&blocker, 100);
  e.key.keysym.sym = SDLK_q;
  window->HandleSDLEvent(e);
  EXPECT_EQ(log, (std::vector<std::string>{"blocker:81"}));
}

TEST_F(UITest, OnlyBuiltInGpuPluginsLoadByName) {
  auto xenos = system::LoadGpuPlugin("xenos", "any");
  ASSERT_TRUE(xenos);
  EXPECT_STREQ(xenos->name(), "xenos");
  struct Case {
    const char* name;
    const char* log;
  };
  for (const Case& c :
       {Case{"other", "Unknown GPU plugin 'other'"}, Case{"Xenos", "Unknown GPU plugin 'Xenos'"},
        Case{"./libxenos.so", "looks like a path"}, Case{"/tmp/evil.so", "looks like a path"},
        Case{"..\\xenos", "looks like a path"}, Case{"xenos.dll", "looks like a path"},
        Case{"C:xenos", "looks like a path"}}) {
    // Without this, a line logged for an earlier name could satisfy the check for a later one.
    logs_.Clear();
    EXPECT_FALSE(system::LoadGpuPlugin(c.name, "any")) << c.name;
    EXPECT_TRUE(logs_.Contains(c.log)) << c.name;
  }
}

struct CountingDialog : ImGuiDialog {
  using ImGuiDialog::ImGuiDialog;
  void OnDraw(ImGuiIO&) override { ++draws; }
  int draws = 0;
};

TEST_F(UITest, XenosPresenterPaintsTheOverlaysOnTheWindow) {
  auto graphics = system::LoadGpuPlugin("xenos", "any");
  ASSERT_EQ(graphics->Setup(*context_), 0u);
  EXPECT_EQ(logs_.Count("the console's GPU is not emulated"), logs_.Count("xenos: stand-in"));
  auto window = Window::Create(*context_, "overlays", 640, 360);
  ASSERT_TRUE(window->Open());
  Presenter* presenter = graphics->presenter();
  ASSERT_TRUE(presenter);
  auto immediate = graphics->CreateImmediateDrawer();
  immediate->SetPresenter(presenter);
  ImGuiDrawer drawer(window.get(), 64);
  drawer.SetPresenter(presenter);
  drawer.SetImmediateDrawer(immediate.get());
  window->SetPresenter(presenter);
  ASSERT_TRUE(presenter->renderer());

  presenter->Paint();  // no dialog: ImGui does not run
  EXPECT_EQ(drawer.frames_drawn(), 0u);
  {
    // Dialogs join the drawer when constructed and leave it when destroyed, so the count goes from
    // 5 back to 0 at the end of this block.
    CountingDialog dialog(&drawer);
    auto sink = std::make_shared<LogCaptureSink>();
    ConsoleDialog console(&drawer, sink);
    DebugOverlayDialog stats(&drawer, [] { return FrameStats{16.7, 59.9, 1234}; });
    SettingsDialog settings(&drawer, "/tmp/quillfang.toml");
    AchievementsOverlayDialog achievements(&drawer, [] {
      return std::vector<AchievementEntry>{{1, "First", "Do it", 10, true}};
    });
    EXPECT_EQ(drawer.dialog_count(), 5u);
    presenter->Paint();
    presenter->Paint();
    EXPECT_EQ(dialog.draws, 2);
    EXPECT_EQ(drawer.frames_drawn(), 2u);
  }
  EXPECT_EQ(drawer.dialog_count(), 0u);
  // The first paint had no dialog and drew no ImGui frame, so there are three paints but two
  // frames.
  EXPECT_EQ(presenter->paint_count(), 3u);
  // The presenter comes from the graphics object, so it is detached while the window, the drawer
  // and the graphics object all still exist.
  window->SetPresenter(nullptr);
  drawer.SetPresenter(nullptr);
}

TEST_F(UITest, MessageBoxWithoutADisplayGoesToStandardError) {
  // Capture has to start before the call. The "Error: " prefix expected below comes from the box
  // type, not from the message.
  testing::internal::CaptureStderr();
  ShowSimpleMessageBox(SimpleMessageBoxType::kError, "--game_data_root was not provided.");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Error: --game_data_root was not provided."), std::string::npos) << err;
}

}  // namespace
}  // namespace rex::ui
