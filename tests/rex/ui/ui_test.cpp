// The UI layer on SDL's dummy video driver: the UI loop and its queue, binds, the window and its
// listeners, GPU plugins by name, the overlays drawn through the presenter, painting only what
// changed, the pacing of paints and presents on a simulated clock, the no-picture notice, the
// audio system's mute, the message box.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "rex/audio/sdl_audio_system.h"
#include "rex/cvar.h"
#include "rex/graphics/gpu_plugin.h"
#include "rex/graphics/xenos_graphics_system.h"
#include "rex/ui/binds.h"
#include "rex/ui/display_pacing.h"
#include "rex/ui/imgui_drawer.h"
#include "rex/ui/message_box.h"
#include "rex/ui/no_picture_notice.h"
#include "rex/ui/overlay_dialogs.h"
#include "rex/ui/sdl_windowed_app_context.h"
#include "rex/ui/window.h"
#include "src/diagnostics/log_capture_sink.h"
#include "tests/support/log_capture.h"
#include "tests/support/simulated_display_clock.h"

namespace rex::ui {
namespace {

using qf::test::SimulatedDisplayClock;

// Brings up the app context on the dummy video driver, with the test's own thread as the UI
// thread. The log capture is built before the constructor body runs, so it also sees what
// initialization logs.
class UITest : public ::testing::Test {
 protected:
  UITest() {
    // SDL picks its video driver when it is initialized, so the environment has to be settled
    // before the context is. Unsetting the two display variables also gives the message box test
    // its reason for showing no box.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    context_ = std::make_unique<SDLWindowedAppContext>();
    EXPECT_TRUE(context_->Initialize());
  }
  std::unique_ptr<SDLWindowedAppContext> context_;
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
  // Once the thread is joined both posts are known to be queued and the vector can be read without
  // a race; that it is still empty shows that nothing ran on the posting thread.
  poster.join();
  EXPECT_TRUE(order.empty());
  context_->PumpOnce();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(ran_on, std::this_thread::get_id());
}

// On the UI thread the plain call runs at once, inside the caller, while the deferred one is
// queued until the next pass of the loop.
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
  // The thread is started by a deferred call, so the loop is already running when the quit is
  // posted. The 20 ms give the loop time to go idle, so the post also has to wake it.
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
  // Virtual key codes count up from F1 at 0x70, so 0x72 is F3 and 0x73 is F4. The repeat below
  // differs from this press by its count of 2 and the true after it, and must not toggle again.
  KeyEvent press(nullptr, VirtualKey(0x72), 1, false, false, false, false);
  ProcessKeyEvent(press);
  EXPECT_TRUE(press.is_handled());
  KeyEvent repeat(nullptr, VirtualKey(0x72), 2, true, false, false, false);
  ProcessKeyEvent(repeat);
  KeyEvent other(nullptr, VirtualKey(0x73), 1, false, false, false, false);
  ProcessKeyEvent(other);
  EXPECT_FALSE(other.is_handled());
  EXPECT_EQ(toggles, 1);
  UnregisterBind("bind_test_toggle");
  // The same key once more after the bind is gone: the counter has to stay at 1.
  ProcessKeyEvent(press);
  EXPECT_EQ(toggles, 1);

  EXPECT_EQ(VirtualKeyFromName("Backtick"), VirtualKey::kOem3);
  EXPECT_EQ(VirtualKeyFromName("F7"), VirtualKey(0x76));
  EXPECT_EQ(VirtualKeyFromName("F25"), std::nullopt);
  EXPECT_FALSE(RegisterBind("bind_test_bad", "Hyper", "No such key", [] {}));
  EXPECT_TRUE(logs_.Contains("unknown key name 'Hyper'"));
  UnregisterBind("bind_test_bad");
}

// Counts the two stages of a close apart: the request, which a listener can refuse by returning
// false, and the closing, which is past refusing.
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

  // The first listener agrees and the second refuses, so the first is asked but the window stays
  // open. Its closing count of 1 at the end shows that the refused attempt sent no closing notice;
  // otherwise it would be 2.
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
  // The window keeps the number that was asked for, not the display it fell back to.
  EXPECT_EQ(window->monitor(), 7);
  EXPECT_TRUE(logs_.Contains("monitor 7 does not exist"));
  window->SetFullscreen(true);
  EXPECT_TRUE(window->IsFullscreen());
  // A size asked for in fullscreen is only remembered; it reaches the SDL window when fullscreen
  // ends, which the 800 by 600 read back below shows.
  window->SetDesiredLogicalSize(800, 600);
  EXPECT_EQ(window->desired_logical_width(), 800u);
  window->SetFullscreen(false);
  int w = 0, h = 0;
  SDL_GetWindowSize(window->sdl_window(), &w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
}

// A resolution that is no size, from the settings file, the command line or the environment, is
// quoted in its warning: a line feed in it forges no line, an escape reaches no terminal.
TEST(WindowConfig, AResolutionThatIsNoSizeIsQuotedInItsWarning) {
  // Needs neither a window nor the UI thread, so it does without the fixture and brings its own
  // log capture.
  qf::test::LogCapture logs;
  // The flag takes any text; the check comes when the size is resolved. The line feed must come
  // out as the four characters \x0A and the escape as \x1B, so the warning stays one line. The
  // flag is global and is replaced before the checks, so that this text does not reach later
  // tests.
  ASSERT_TRUE(cvar::SetFlagByName("resolution", "80\n[core] [error] forged\x1B[2J"));
  uint32_t width = 0, height = 0;
  Window::ResolveConfiguredLogicalSize(width, height);
  cvar::SetFlagByName("resolution", "");
  EXPECT_EQ(logs.Count("resolution '80\\x0A[core] [error] forged\\x1B[2J' is not WIDTHxHEIGHT; "
                       "ignored"),
            1u);
  EXPECT_EQ(logs.Count("\x1B"), 0u);
}

TEST_F(UITest, KeyEventsReachInputListenersByZOrderUntilHandled) {
  auto window = Window::Create(*context_, "keys", 320, 200);
  ASSERT_TRUE(window->Open());
  // Writes its name and the key code to a log shared by the listeners, so the log shows both who
  // was called and in which order. The handle flag decides whether the event stops here.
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
  Listener low(log, "low", false), high(log, "high", false), blocker(log, "blocker", true);
  window->AddInputListener(&low, 0);
  window->AddInputListener(&high, 64);
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  // The event carries the ID of the window it is meant for, as a real one from SDL would.
  e.key.windowID = SDL_GetWindowID(window->sdl_window());
  e.key.keysym.sym = SDLK_BACKQUOTE;
  window->HandleSDLEvent(e);
  // The listener at 64 comes before the one at 0, though it was added later. Neither handles the
  // key, so both see it; 192 is 0xC0, the code of the backtick key.
  EXPECT_EQ(log, (std::vector<std::string>{"high:192", "low:192"}));
  log.clear();
  window->AddInputListener(&blocker, 100);
  e.key.keysym.sym = SDLK_q;
  window->HandleSDLEvent(e);
  // The blocker at 100 is first and handles the key, so the other two log nothing. The SDL key is
  // a lowercase q, but the code is that of the capital letter, 81.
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
  // Names match exactly, case included. A slash, a backslash, a library extension or a drive colon
  // makes the name a path, which is refused with a message of its own.
  for (const Case& c :
       {Case{"other", "Unknown GPU plugin 'other'"}, Case{"Xenos", "Unknown GPU plugin 'Xenos'"},
        Case{"./libxenos.so", "looks like a path"}, Case{"/tmp/evil.so", "looks like a path"},
        Case{"..\\xenos", "looks like a path"}, Case{"xenos.dll", "looks like a path"},
        Case{"C:xenos", "looks like a path"}}) {
    logs_.Clear();
    EXPECT_FALSE(system::LoadGpuPlugin(c.name, "any")) << c.name;
    EXPECT_TRUE(logs_.Contains(c.log)) << c.name;
  }
}

// Counts the frames in which the drawer ran this dialog.
struct CountingDialog : ImGuiDialog {
  using ImGuiDialog::ImGuiDialog;
  void OnDraw(ImGuiIO&) override { ++draws; }
  int draws = 0;
};

TEST_F(UITest, XenosPresenterPaintsTheOverlaysOnTheWindow) {
  auto graphics = system::LoadGpuPlugin("xenos", "any");
  ASSERT_EQ(graphics->Setup(*context_), 0u);
  // Compares two counts instead of fixing one, because the notice may have been logged any number
  // of times before; the two phrases only have to appear equally often.
  EXPECT_EQ(logs_.Count("the console's GPU is not emulated"),
            logs_.Count("stand-in graphics system"));
  auto window = Window::Create(*context_, "overlays", 640, 360);
  ASSERT_TRUE(window->Open());
  Presenter* presenter = graphics->presenter();
  ASSERT_TRUE(presenter);
  auto immediate = graphics->CreateImmediateDrawer();
  immediate->SetPresenter(presenter);
  ImGuiDrawer drawer(window.get(), 64);
  drawer.SetPresenter(presenter);
  drawer.SetImmediateDrawer(immediate.get());
  // Attaching the presenter to the open window is what the renderer check below relies on, so it
  // comes before the first paint.
  window->SetPresenter(presenter);
  ASSERT_TRUE(presenter->renderer());

  presenter->Paint();  // no dialog: ImGui does not run
  EXPECT_EQ(drawer.frames_drawn(), 0u);
  {
    // Dialogs join the drawer when constructed and leave it when destroyed, so the count is 5
    // inside this block and 0 after it.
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
  // One paint without dialogs and two with them; the drawer counted only the latter two as frames.
  EXPECT_EQ(presenter->paint_count(), 3u);
  // The window and the drawer let go of the presenter before the locals are destroyed.
  window->SetPresenter(nullptr);
  drawer.SetPresenter(nullptr);
}

TEST_F(UITest, MessageBoxWithoutADisplayGoesToStandardErrorWithTheReason) {
  // Titled with the program's name when one is given, else with the kind of message.
  for (const char* title : {"quillfang", ""}) {
    // Each capture covers a single call, so text from one title cannot satisfy the check for the
    // next.
    testing::internal::CaptureStderr();
    ShowSimpleMessageBox(SimpleMessageBoxType::kError, "No game found.", title);
    std::string err = testing::internal::GetCapturedStderr();
    const std::string want = std::string(*title ? title : "Error") +
                             ": No game found.\n(no message box could be shown: ";
    EXPECT_NE(err.find(want), std::string::npos) << err;
  }
  // A message on standard error already (its log line) is not written there again.
  testing::internal::CaptureStderr();
  ShowSimpleMessageBox(SimpleMessageBoxType::kError, "No game found.", "quillfang",
                       MessageOnStderr::kAlready);
  std::string err = testing::internal::GetCapturedStderr();
  // The reason has to be the very first thing written, so nothing of the message can stand before
  // it.
  EXPECT_TRUE(err.starts_with("(no message box could be shown: ")) << err;
  EXPECT_EQ(err.find("No game found."), std::string::npos) << err;
  // Without a display the line says so in words a user can act on, and SDL's reason (a helper
  // program that failed to start) is left out; with one, SDL's reason is all there is to say.
  EXPECT_EQ(NoMessageBoxLine(false, "zenity reported error or failed to launch: 129"),
            "(no message box could be shown: there is no display here (DISPLAY and "
            "WAYLAND_DISPLAY are unset); the message above is what it would have said)");
  EXPECT_EQ(NoMessageBoxLine(true, "No fonts"),
            "(no message box could be shown: the display did not show one (No fonts); the "
            "message above is what it would have said)");
}

// Its Prepare answers whether the picture changed, which the test sets by hand. Prepares count the
// frames that were run and draws count the paints that came of them, so the two drift apart when
// nothing changes.
struct CountingDrawer : UIDrawer {
  bool Prepare(Presenter&) override {
    ++prepares;
    return changed;
  }
  void Draw(Presenter&) override { ++draws; }
  bool changed = false;
  int prepares = 0, draws = 0;
};

TEST_F(UITest, PresenterPaintsOnlyWhenThePictureChanged) {
  auto window = Window::Create(*context_, "paints", 320, 200);
  ASSERT_TRUE(window->Open());
  Presenter presenter;
  window->SetPresenter(&presenter);
  CountingDrawer drawer;
  presenter.AddUIDrawer(&drawer, 0);
  EXPECT_TRUE(presenter.Paint());  // the first picture
  EXPECT_FALSE(presenter.Paint());
  EXPECT_FALSE(presenter.Paint());
  EXPECT_EQ(drawer.prepares, 3);  // every drawer runs its frame, painted or not
  EXPECT_EQ(drawer.draws, 1);
  drawer.changed = true;  // the drawer's content changed
  EXPECT_TRUE(presenter.Paint());
  // Cleared first, so that the next paint can only come from the invalidation.
  drawer.changed = false;
  presenter.Invalidate();  // the window was exposed
  EXPECT_TRUE(presenter.Paint());
  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.windowID = SDL_GetWindowID(window->sdl_window());
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  // The exposure goes in through the window, which has to pass it on to its presenter.
  window->HandleSDLEvent(exposed);
  EXPECT_TRUE(presenter.Paint());
  presenter.RemoveUIDrawer(&drawer);  // the picture without it
  EXPECT_TRUE(presenter.Paint());
  EXPECT_FALSE(presenter.Paint());
  // The first picture, the changed drawer, the invalidation, the exposure and the removal make
  // five; calls that returned false are not counted.
  EXPECT_EQ(presenter.paint_count(), 5u);
  window->SetPresenter(nullptr);
}

TEST_F(UITest, OverlaysThatDrawTheSameFrameAreNotPaintedAgain) {
  auto window = Window::Create(*context_, "overlays", 640, 360);
  ASSERT_TRUE(window->Open());
  Presenter presenter;
  window->SetPresenter(&presenter);
  ImGuiDrawer drawer(window.get(), 64);
  drawer.SetPresenter(&presenter);
  // Uses up the first paint that a new presenter owes, so that the next call can show that an
  // empty drawer asks for none.
  presenter.Paint();
  EXPECT_FALSE(presenter.Paint());  // no dialog: nothing to paint
  EXPECT_EQ(drawer.frames_drawn(), 0u);
  {
    SettingsDialog settings(&drawer, "/tmp/quillfang.toml");
    EXPECT_TRUE(presenter.Paint());
    // ImGui lays a new window out over its first frames; then the frame stays the same.
    for (int i = 0; i < 4; ++i) presenter.Paint();
    uint64_t painted = presenter.paint_count();
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(presenter.Paint());
    EXPECT_EQ(presenter.paint_count(), painted);
    // One paint on opening, four to settle and ten unchanged ones: ImGui ran in all 15, because
    // only a finished frame can be compared with the last.
    EXPECT_EQ(drawer.frames_drawn(), 15u);  // the dialog still ran every time
  }
  EXPECT_TRUE(presenter.Paint());  // the dialog closed: once more, without it
  EXPECT_FALSE(presenter.Paint());
  drawer.SetPresenter(nullptr);
  window->SetPresenter(nullptr);
}

// Time moves only when the test moves the clock, so the waits are exact. A wait of -1 means no
// timeout: the loop sleeps until an event comes.
TEST_F(UITest, TheUILoopPaintsAtMostOncePerRefreshAndWaitsUntilTheNext) {
  SimulatedDisplayClock clock;
  context_->SetClock(clock);
  EXPECT_EQ(context_->NextWaitMs(), -1);  // nothing presents: wait for events alone
  auto window = Window::Create(*context_, "loop", 320, 200);
  ASSERT_TRUE(window->Open());
  EXPECT_EQ(context_->NextWaitMs(), -1);
  Presenter presenter;
  window->SetPresenter(&presenter);
  CountingDrawer drawer;
  presenter.AddUIDrawer(&drawer, 0);
  context_->PumpOnce();  // the window's own events, and the first paint
  EXPECT_EQ(drawer.prepares, 1);
  presenter.SetRefreshRateHz(100);  // 10 ms

  struct Step {
    int64_t advance_ns;
    int prepares;  // after PumpOnce
    int wait_ms;   // NextWaitMs after it
  };
  // The steps build on each other. The paint is at 0 and the period is 10 ms, so 4 ms leaves 6,
  // 9.5 ms leaves 0.5 and 10 ms paints. The next period counts from the paint itself: after the 25
  // ms step the wait is 10 ms, where a fixed grid would have left 5.
  const Step steps[] = {
      {4'000'000, 1, 6},    // 4 ms after the paint: no paint, 6 ms left
      {5'500'000, 1, 1},    // 0.5 ms left: rounded up
      {500'000, 2, 10},     // due: paint, a whole period to the next
      {25'000'000, 3, 10},  // long after: one paint, not a catch-up run
      {0, 3, 10},
  };
  for (const Step& step : steps) {
    clock.now += step.advance_ns;
    context_->PumpOnce();
    EXPECT_EQ(drawer.prepares, step.prepares) << step.advance_ns;
    EXPECT_EQ(context_->NextWaitMs(), step.wait_ms) << step.advance_ns;
  }
  presenter.SetRefreshRateHz(0);  // the display does not say: 60 Hz
  // No time has passed since the last paint, so a whole period of 16.67 ms is left, rounded up so
  // that the loop does not wake early.
  EXPECT_EQ(context_->NextWaitMs(), 17);
  window->SetPresenter(nullptr);
  EXPECT_EQ(context_->NextWaitMs(), -1);
}

// One run of presents: the work times and the return times have the same length and go together by
// index.
struct VsyncCase {
  const char* name;
  bool vsync;
  int refresh_hz;
  std::vector<int64_t> work_ns;   // before each present
  std::vector<int64_t> presents;  // when each present returns, from the first one
};

TEST_F(UITest, XenosHoldsPresentsToTheDisplayRefreshWhenVsyncIsOn) {
  // One second in nanoseconds divided by 60 and by 144, rounded to the nearest. In the
  // missed-refresh case the third frame is ready at two periods plus 1 ms, so it goes out at
  // three, and the fourth follows at four.
  constexpr int64_t kP60 = 16'666'667, kP144 = 6'944'444, kMs = 1'000'000;
  // clang-format off
  const VsyncCase cases[] = {
      {"a fast game presents once per refresh", true, 60, {0, kMs, kMs, kMs}, {0, kP60, 2 * kP60, 3 * kP60}},
      {"no rate from the display: 60 Hz", true, 0, {0, 0, 0}, {0, kP60, 2 * kP60}},
      {"a 144 Hz display", true, 144, {0, kMs, kMs}, {0, kP144, 2 * kP144}},
      {"a frame that misses its refresh goes out on the next one", true, 60, {0, kMs, kP60 + kMs, kMs}, {0, kP60, 3 * kP60, 4 * kP60}},
      {"vsync off: no wait", false, 60, {0, kMs, kMs, kP60 + kMs}, {0, kMs, 2 * kMs, kP60 + 3 * kMs}},
  };
  // clang-format on
  for (const VsyncCase& c : cases) {
    SCOPED_TRACE(c.name);
    cvar::SetFlagByName("vsync", c.vsync ? "true" : "false");
    SimulatedDisplayClock clock;
    // A new clock and graphics system for each case, so no cadence carries over from the one
    // before.
    XenosGraphicsSystem graphics(clock);
    ASSERT_EQ(graphics.Setup(*context_), 0u);
    EXPECT_EQ(graphics.vsync(), c.vsync);
    graphics.presenter()->SetRefreshRateHz(c.refresh_hz);
    const int64_t start = clock.now;
    std::vector<int64_t> presents;
    for (int64_t work : c.work_ns) {
      // The game's work is simulated by moving the clock; any further advance during the swap is
      // the wait for the refresh.
      clock.now += work;
      graphics.Swap();
      presents.push_back(clock.now - start);
    }
    EXPECT_EQ(presents, c.presents);
    // Equal times alone would not rule out a sleep of zero length, so with vsync off no sleep may
    // be asked for at all.
    if (!c.vsync) {
      EXPECT_TRUE(clock.sleeps.empty());
    }
  }
  cvar::SetFlagByName("vsync", "true");
}

// The first wait only starts the cadence and returns at once; the second, 1 ms later, sleeps out
// the rest of the period, which makes one sleep. The changed period starts over from the current
// time, so the wait after it takes a full period of the new rate.
TEST_F(UITest, AnotherRefreshRateStartsANewCadenceWithoutAWait) {
  SimulatedDisplayClock clock;
  VsyncPacer pacer(clock);
  pacer.WaitForRefresh(RefreshPeriodNs(60));
  clock.now += 1'000'000;
  pacer.WaitForRefresh(RefreshPeriodNs(60));
  EXPECT_EQ(clock.sleeps.size(), 1u);
  pacer.WaitForRefresh(RefreshPeriodNs(144));  // the window moved to another display
  EXPECT_EQ(clock.sleeps.size(), 1u);
  const int64_t moved = clock.now;
  pacer.WaitForRefresh(RefreshPeriodNs(144));
  EXPECT_EQ(clock.now, moved + RefreshPeriodNs(144));
}

TEST_F(UITest, XenosWritesTheNoPictureNoticeIntoTheEmptyWindow) {
  auto graphics = system::LoadGpuPlugin("xenos", "any");
  ASSERT_EQ(graphics->Setup(*context_), 0u);
  auto window = Window::Create(*context_, "notice", 1280, 720);
  ASSERT_TRUE(window->Open());
  window->SetPresenter(graphics->presenter());
  ASSERT_TRUE(graphics->presenter()->Paint());

  SDL_Renderer* renderer = graphics->presenter()->renderer();
  int width = 0, height = 0;
  // The pixel buffer is sized from the renderer's output, which need not equal the window's
  // logical size.
  SDL_GetRendererOutputSize(renderer, &width, &height);
  std::vector<uint32_t> pixels(size_t(width) * size_t(height));
  ASSERT_EQ(
      SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4),
      0)
      << SDL_GetError();
  // Lit pixels make one line of text, centred across the lower part of the window.
  int lit = 0, left = width, right = 0, top = height, bottom = 0;
  // The bounds start inside out, with left at the width and right at 0, so the first lit pixel
  // sets all four.
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The mask drops the alpha byte, so opaque black counts as unlit.
      if ((pixels[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFF) == 0) continue;
      ++lit;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  // The limits scale with the output. At 1280 by 720 the text must be more than 640 pixels wide,
  // span less than 48 rows, have its middle within 8 pixels of column 640 and start below row 360.
  EXPECT_GT(lit, 2000);
  EXPECT_GT(right - left, width / 2);
  EXPECT_LT(bottom - top, height / 15);
  EXPECT_NEAR((left + right) / 2, width / 2, 8);
  EXPECT_GT(top, height / 2);
  window->SetPresenter(nullptr);
}

// The driver is chosen through the environment before the first audio system exists. Each round
// builds a new system after setting the flag, so the device is opened under that round's setting.
TEST_F(UITest, AudioMuteKeepsTheOutputPaused) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  for (bool mute : {true, false}) {
    SCOPED_TRACE(mute);
    cvar::SetFlagByName("audio_mute", mute ? "true" : "false");
    auto audio = audio::sdl::SDLAudioSystem::Create();
    ASSERT_EQ(audio->Setup(), 0u);
    auto& sdl = static_cast<audio::sdl::SDLAudioSystem&>(*audio);
    ASSERT_TRUE(sdl.has_output());
    EXPECT_EQ(sdl.muted(), mute);
    // Asks SDL itself about the device, so the mute is checked on the real output and not only on
    // the system's own flag.
    EXPECT_EQ(SDL_GetAudioDeviceStatus(sdl.device()), mute ? SDL_AUDIO_PAUSED : SDL_AUDIO_PLAYING);
  }
  cvar::SetFlagByName("audio_mute", "false");
}

}  // namespace
}  // namespace rex::ui
