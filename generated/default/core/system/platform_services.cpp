/*
 * Starts the platform services, runs them each frame, and offers small helpers for language,
 * system views and timing. SelectLanguageFromSystem sets up the notification listener and award
 * queue that PlatformFrameUpdate later steps, so it has to come first. The stopwatch takes its
 * time from TickCount, which a replacement source can override.
 */
#include "quillfang_pch.h"

#include "core/system/platform_services.h"

#include "core/files/unpack_workers.h"
#include "core/main_loop/frame_globals.h"
#include "core/random/random_generator.h"
#include "core/session/session_layer.h"
#include "core/system/award_queue.h"
#include "core/system/notification_pump.h"
#include "core/system/platform_request.h"
#include "core/system/service_overlays.h"
#include "core/system/system_dialogs.h"
#include "core/system/user_signin.h"
#include "platform/xam/xawards.h"
#include "platform/xam/xconfig.h"
#include "platform/xapi/xtime.h"

namespace qf {
namespace {

// Null selects the platform's own tick count.
TickCountSource g_tick_count = nullptr;

}  // namespace

uint32_t TickCount(Guest g) {
  return g_tick_count ? g_tick_count() : xapi::GetTickCount(g);
}

void SetTickCountSource(TickCountSource source) {
  g_tick_count = source;
}

uint32_t LanguageIndexFromConsole(uint32_t language) {
  switch (language) {
    case xapi::kLanguageJapanese:
      return kLanguageIndexJapanese;
    case xapi::kLanguageGerman:
      return kLanguageIndexGerman;
    case xapi::kLanguageFrench:
      return kLanguageIndexFrench;
    case xapi::kLanguageSpanish:
      return kLanguageIndexSpanish;
    case xapi::kLanguageItalian:
      return kLanguageIndexItalian;
    // English has no case of its own: it arrives here together with the languages the game does
    // not carry.
    default:
      return kLanguageIndexEnglish;
  }
}

void SelectLanguageFromSystem(Guest g) {
  uint32_t language = rex::CallGuest<uint32_t>(g, addr::kXGetLanguage);
  g.set_u32(kLanguageIndex, LanguageIndexFromConsole(language));
  rex::CallGuest(g, addr::kGetLocalTime, kStartupDateTime);
  SeedGeneratorFromTime(g, kPrimaryRandomGenerator);
  StartUnpackWorkers(g);
  CreateNotificationListener(g);
  ResetKeyboardRequest(g);
  SessionLayerInit(g);
  AwardQueueInit(g);
}

void PlatformOverlaysCreate(Guest g) {
  CreateStorageIndicator(g);
  CreateSessionNoticeOverlay(g);
}

void PlatformFrameUpdate(Guest g) {
  // The pump goes first, so the request machines and award queue run after this frame's sign-in
  // change has been applied.
  NotificationPump(g);
  PlatformStep(g);
  AwardQueueStep(g);
}

void PlatformOverlaysDraw(Guest g) {
  UpdateStorageIndicator(g);
  UpdateSessionNoticeOverlay(g);
}

void DebugHooksStep(Guest g) {
  // With the flag set the game calls two hooks whose bodies are empty: nothing to do either way.
  (void)GetDebugHookFlag(g);
}

uint32_t GetLanguageIndex(Guest g) {
  return g.u32(kLanguageIndex);
}

uint32_t GetRegionAndLanguageThunk(Guest g) {
  return rex::CallGuest<uint32_t>(g, addr::kGetConsoleLocale);
}

uint32_t XGetGameRegion(Guest g) {
  return xapi::XGetGameRegion(g);
}

uint32_t ShowAchievementsForActivePad(Guest g) {
  // Without a signed-in user on the active pad the view is not requested at all.
  if (!IsActivePadSignedInA(g)) return 0;
  return xapi::XamShowAchievementsUI(g, uint32_t(GetActivePadWord(g))) == 0 ? 1 : 0;
}

uint32_t IsSystemUiBusyThunk(Guest g) {
  return IsSystemUiBusy(g);
}

// One word serves two purposes: from here until StopwatchStop it holds the start tick, afterwards
// the elapsed milliseconds. StopwatchRead and StopwatchSeconds give a duration only after a stop.
uint32_t StopwatchStart(Guest g) {
  uint32_t now = TickCount(g);
  g.set_u32(kStopwatch, now);
  return now;
}

uint32_t StopwatchStop(Guest g) {
  uint32_t now = TickCount(g);
  // Unsigned subtraction survives a wrap of the tick count: a start at 0xFFFFFF00 and a stop at
  // 0x100 give 0x200, or 512 ms. A second stop without a new start would subtract the duration
  // instead of a tick.
  g.set_u32(kStopwatch, now - g.u32(kStopwatch));
  return now;
}

uint32_t StopwatchRead(Guest g) {
  return g.u32(kStopwatch);
}

float StopwatchSeconds(Guest g) {
  return rex::ppc::MulS(float(g.u32(kStopwatch)), g.f32(addr::kStopwatchSecondsFactor));
}

}  // namespace qf
