// Language selection and the start-up platform set-up, the forwarders to the platform, and the
// achievements view.
#include "core/drawing/draw_lists.h"
#include "core/files/named_buffer_cache.h"
#include "core/random/random_generator.h"
#include "core/session/session_layer.h"
#include "core/session/session_listener.h"
#include "core/session/session_service.h"
#include "core/system/award_queue.h"
#include "core/system/platform_services.h"
#include "core/system/service_overlays.h"
#include "core/system/user_signin.h"
#include "platform/guest_addresses.h"
#include "platform/platform_functions.h"
#include "platform/xapi/system_time.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/sync.h"
#include "tests/core/support/core_fixture.h"

namespace qf::test {
namespace {

using PlatformStartup = CoreTest;

TEST_F(PlatformStartup, TheConsoleLanguagePicksTheLanguageIndex) {
  struct Case {
    uint32_t console, index;
  } cases[] = {{1, 1}, {7, 1}, {0, 1}, {12, 1}, {2, 0}, {3, 4}, {4, 2}, {5, 5}, {6, 3}};
  // Codes 2 to 6 each have an index of their own; 0, 7 and 12 fall back to index 1, the one that
  // code 1 gives.
  for (const auto& c : cases) {
    EXPECT_EQ(LanguageIndexFromConsole(c.console), c.index) << c.console;
  }
}

TEST_F(PlatformStartup, SelectLanguageSetsUpThePlatformInItsOrder) {
  // The clock is pinned so that results cannot vary with the real time. The setting lasts until
  // the last line releases it, which is reached after a failed check too, because the checks here
  // are EXPECTs and carry on.
  xapi::SetFixedSystemTime(xapi::TimeFieldsToTime({2009, 1, 1}));
  std::vector<uint32_t> order;
  Fake(addr::kXGetLanguage, [&](rex::Guest t) {
    order.push_back(addr::kXGetLanguage);
    t.ctx.r3.u64 = 4;  // French
  });
  Fake(addr::kGetLocalTime, [&](rex::Guest t) {
    order.push_back(addr::kGetLocalTime);
    EXPECT_EQ(t.ctx.r3.u32, kStartupDateTime);
  });
  // The session layer's start-up begins with the online start-up.
  Fake(addr::kOnlineStartup, [&](rex::Guest t) {
    order.push_back(addr::kOnlineStartup);
    // The workers run by now; the award queue is not reset yet.
    EXPECT_EQ(rex::ppc::LoadAcquireU8(t.base, rex::AddrOf(UnpackJobAt(2), &UnpackJob::running)), 1);
    EXPECT_EQ(t.u8(kAwardInFlight), 1);
  });
  // An empty pending list is ready before the start-up resets the award queue. The flag starts at
  // 1 and the generator words at 5 and 9, so the values checked later can only come from the
  // start-up.
  ListConstruct(g(), kAwardPendingList);
  image().U8(kAwardInFlight, 1);
  image().Words(kPrimaryRandomGenerator, {0, 5, 9});

  SelectLanguageFromSystem(g());
  EXPECT_EQ(order, (std::vector<uint32_t>{addr::kXGetLanguage, addr::kGetLocalTime,
                                          addr::kOnlineStartup}));
  EXPECT_NE(g().u32(kSessionListener), 0u) << "the session layer was set up";
  EXPECT_NE(g().u32(kSessionMutex), 0u);
  EXPECT_EQ(GetLanguageIndex(g()), 2u);
  EXPECT_EQ(g().u32(kPrimaryRandomGenerator + 4), 0x0A0C08D2u);
  EXPECT_EQ(g().u32(kPrimaryRandomGenerator + 8), 0u);
  EXPECT_EQ(g().u8(kAwardInFlight), 0u);
  for (uint32_t j = 0; j < kUnpackWorkerCount; ++j) {
    EXPECT_NE(g().ref<UnpackJob>(UnpackJobAt(j)).thread, 0u);
    // The start-up leaves the running flags set, so the test clears them. The store uses release
    // order because worker threads share the flag, matching the acquire load above.
    rex::ppc::StoreReleaseU8(base(), rex::AddrOf(UnpackJobAt(j), &UnpackJob::running), 0);
  }
  xapi::SetFixedSystemTime(std::nullopt);
}

TEST_F(PlatformStartup, TheLocaleForwarderPassesEveryRegisterOn) {
  Fake(addr::kGetConsoleLocale, [](rex::Guest t) {
    EXPECT_EQ(t.ctx.r3.u64, 7u);
    EXPECT_EQ(t.ctx.r4.u64, 8u);
    EXPECT_EQ(t.ctx.r10.u64, 10u);
    t.ctx.r3.u64 = 20;
  });
  // r10 is set by hand because the call below passes only two arguments, in r3 and r4.
  ctx().r10.u64 = 10;
  EXPECT_EQ(rex::CallGuest<uint32_t>(g(), GetRegionAndLanguageThunkAddress, 7u, 8u), 20u);
}

// The platform answers the locale query (no country table is known: locale 0, which the logo
// screen and the session search take as any locale but 20).
TEST_F(PlatformStartup, TheConsoleLocaleIsAnsweredAsLocale0) {
  for (const auto& r : kPlatformFunctions) runtime().RegisterFunction(uint32_t(r.guest), r.host);
  // With r3 preset to 20, an answer of 0 shows that the call wrote the register and did not just
  // leave it.
  ctx().r3.u64 = 20;
  EXPECT_EQ(GetRegionAndLanguageThunk(g()), 0u);
  EXPECT_EQ(GetRegionAndLanguageThunk(g()), 0u);
  EXPECT_EQ(logs().Count("is not built"), 0u);
}

TEST_F(PlatformStartup, TheAchievementsViewNeedsASignedInActiveUserAndCannotOpenHere) {
  image().U32(kActivePadWord, 1);
  // Bit n of the mask stands for pad n: with pad 1 active, 0b01 signs in only pad 0 and 0b10 signs
  // in pad 1. The view answers 0 both times, so the log line is what tells an attempt from a
  // refusal.
  image().U32(kSignedInMask, 0b01);
  EXPECT_EQ(IsActivePadSignedInA(g()), 0u);
  EXPECT_EQ(ShowAchievementsForActivePad(g()), 0u);
  image().U32(kSignedInMask, 0b10);
  EXPECT_EQ(IsActivePadSignedInA(g()), 1u);
  EXPECT_EQ(ShowAchievementsForActivePad(g()), 0u);
  EXPECT_TRUE(logs().Contains("achievements view cannot be shown"));
  image().U32(kActivePadWord, uint32_t(-1));
  EXPECT_EQ(IsActivePadSignedInA(g()), 0u);
  // 33 modulo 32 is 1, and bit 1 is still set in the mask, so a shift count that wrapped would
  // answer 1.
  EXPECT_EQ(IsUserSignedIn(g(), 33), 0u);
}

}  // namespace
}  // namespace qf::test
