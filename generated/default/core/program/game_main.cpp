/*
 * Runs the game as one start-up sequence followed by an endless frame loop. Both go through
 * QF_STEP, which hands the step's name to g_observer, if one is set, and then makes the call, so a
 * trace follows the order that really runs. A frame first updates input, sound and file loading,
 * then handles a scene transition and the current scene, and last draws the overlays, dispatches
 * the draw work and presents.
 */
#include "quillfang_pch.h"

#include "core/drawing/draw_lists.h"
#include "core/drawing/fader.h"
#include "core/drawing/frame_begin.h"
#include "core/drawing/graphics_init.h"
#include "core/files/async_file_loader.h"
#include "core/input/input.h"
#include "core/input/player_slots.h"
#include "core/main_loop/display_flags.h"
#include "core/main_loop/frame_globals.h"
#include "core/main_loop/frame_profiler.h"
#include "core/program/game_main.h"
#include "core/scenes/scene.h"
#include "core/sound/audio_device.h"
#include "core/sound/sound.h"
#include "core/system/platform_services.h"
#include "core/system/text_verify.h"
#include "core/text/font_table.h"
#include "core/text/overlays.h"
#include "rex/logging.h"

namespace qf {
namespace {

std::function<void(std::string_view)> g_observer;

// Each step is named once, here, so that a trace of the frame reads like the frame itself.
#define QF_STEP(name, call)           \
  do {                                \
    if (g_observer) g_observer(name); \
    call;                             \
  } while (0)

}  // namespace

// QF_STEP tests g_observer afresh each time, so a new observer takes effect from the next step on.
void SetGameMainStepObserver(std::function<void(std::string_view)> observer) {
  g_observer = std::move(observer);
}

// QF_STEP drops what a step returns, so no return value can stop the sequence.
void GameMainStartup(Guest g) {
  QF_STEP("InitStartupFloats", InitStartupFloats(g));
  QF_STEP("SelectLanguageFromSystem", SelectLanguageFromSystem(g));
  QF_STEP("FileLoaderInit", FileLoaderInit(g, AsyncFileLoader::kGlobal));
  QF_STEP("DisplayFlagsInit", DisplayFlagsInit(g));
  QF_STEP("GraphicsInit", GraphicsInit(g));
  QF_STEP("LoadFontBundle", LoadFontBundle(g));
  QF_STEP("InputInit", InputInit(g));
  QF_STEP("FrameGlobalsInit", FrameGlobalsInit(g));
  QF_STEP("SoundInit", SoundInit(g));
  QF_STEP("ScreenFadersCreate", ScreenFadersCreate(g));
  // The system-dialog state and the start-up date and time (their owners' names).
  QF_STEP("TextVerifyInit", TextVerifyInit(g));
  QF_STEP("SeedJitterRandomFromTime", SeedJitterRandomFromTime(g));
  QF_STEP("AudioDeviceInit", AudioDeviceInit(g));
  QF_STEP("StartScenes", StartScenes(g));
  QF_STEP("PlatformOverlaysCreate", PlatformOverlaysCreate(g));
}

void GameMainFrame(Guest g) {
  // The profiler sections nest: 2 spans the whole frame, 0 runs up to the end of DebugTextOverlay,
  // and 1 covers DrawDispatch alone. FramePresent therefore counts in section 2 only. Each begin
  // needs its matching end when steps are moved.
  QF_STEP("ProfilerBegin(2)", ProfilerBegin(g, 2));
  QF_STEP("ProfilerBegin(0)", ProfilerBegin(g, 0));
  QF_STEP("FrameBegin", FrameBegin(g));
  QF_STEP("DisplayFlagsFrameStep", DisplayFlagsFrameStep(g));
  QF_STEP("InputUpdate", InputUpdate(g));
  QF_STEP("SoundFrameUpdate", SoundFrameUpdate(g));
  QF_STEP("PlatformFrameUpdate", PlatformFrameUpdate(g));
  QF_STEP("FileLoaderFrameStep", FileLoaderFrameStep(g, AsyncFileLoader::kGlobal));
  // The second gate byte is read only when the first is clear.
  bool transition = false;
  // The assignment is part of the macro's call argument, so the observer hears the name before the
  // gate is read. The variable is declared outside because the macro body is a block of its own.
  QF_STEP("IsFrameGateOpen", transition = IsFrameGateOpen(g) != 0);
  // With the first gate open this step is neither run nor reported, so a trace of such a frame
  // lacks its name.
  if (!transition) QF_STEP("IsSyncFailed", transition = IsSyncFailed(g) != 0);
  if (transition) {
    QF_STEP("SceneTransition", SceneTransition(g));
    QF_STEP("ScreenFadersUpdate", ScreenFadersUpdate(g));
  }
  // Runs with or without a transition, and after it when there is one.
  QF_STEP("UpdateCurrentScene", UpdateCurrentScene(g));
  QF_STEP("PlatformOverlaysDraw", PlatformOverlaysDraw(g));
  QF_STEP("SystemOverlayDraw", SystemOverlayDraw(g));
  QF_STEP("ScreenFadersSubmit", ScreenFadersSubmit(g));
  QF_STEP("DebugTextOverlay", DebugTextOverlay(g));
  QF_STEP("ProfilerEnd(0)", ProfilerEnd(g, 0));
  QF_STEP("ProfilerBegin(1)", ProfilerBegin(g, 1));
  QF_STEP("DrawDispatch", DrawDispatch(g));
  QF_STEP("ProfilerEnd(1)", ProfilerEnd(g, 1));
  QF_STEP("FramePresent", FramePresent(g));
  QF_STEP("ProfilerEnd(2)", ProfilerEnd(g, 2));
}

void GameMain(Guest g) {
  rex::GameLog().info("start-up");
  GameMainStartup(g);
  rex::GameLog().info("start-up done; frame loop running");
  // No condition ends this loop, so code placed after it would not run.
  for (;;) GameMainFrame(g);
}

}  // namespace qf
