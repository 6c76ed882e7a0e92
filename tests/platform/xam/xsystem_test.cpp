// The console's system services as the stand-ins answer them: completion records, the language,
// the date and time, awards and the offline text check.
#include "platform/xam/xawards.h"
#include "platform/xam/xconfig.h"
#include "platform/xam/xstring_verify.h"
#include "platform/xapi/system_time.h"
#include "platform/xapi/xoverlapped.h"
#include "platform/xapi/xtime.h"
#include "rex/kernel/kernel_state.h"
#include "tests/platform/support/xapi_fixture.h"

namespace qf::test {
namespace {

using rex::GuestAddr;

class XSystem : public XapiTest {
 protected:
  // This runs before the base fixture is torn down, so no completion outlives the test whose guest
  // memory holds its record.
  ~XSystem() override { xam::ResetCompletions(); }
  GuestAddr Record() { return Alloc(sizeof(xam::XOverlapped)); }
};

TEST_F(XSystem, TheLanguageFollowsTheLocaleOrTheTestsChoice) {
  // Only the language part of the locale counts: country, encoding and "@euro" are ignored.
  // Languages without an entry of their own, such as pt, fall back to 1, like English.
  struct Case {
    const char* locale;
    uint32_t language;
  } cases[] = {{"de_DE.UTF-8", 3}, {"ja_JP", 2}, {"fr", 4},    {"es_MX@euro", 5}, {"it_IT", 6},
               {"ko_KR.UTF-8", 7}, {"en_GB", 1}, {"pt_BR", 1}, {"C", 1},          {"", 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(xapi::LanguageFromLocale(c.locale), c.language) << c.locale;
  }
  xapi::SetConsoleLanguage(6);
  EXPECT_EQ(xapi::XGetLanguage(g()), 6u);
  // The choice is global, so it has to be taken back or later tests would see language 6.
  xapi::SetConsoleLanguage(std::nullopt);
}

TEST_F(XSystem, LocalTimeIsTheCalendarClockAsASystemTime) {
  xapi::SetFixedSystemTime(xapi::TimeFieldsToTime({2009, 3, 15, 12, 34, 56, 789}));
  GuestAddr st = Alloc(16);
  xapi::GetLocalTime(g(), st);
  // The guest's layout is eight 16-bit fields with the weekday third, ahead of the day. No weekday
  // is given above, so the 0 for Sunday has to match the date.
  std::vector<uint16_t> fields;
  for (uint32_t i = 0; i < 8; ++i) fields.push_back(g().u16(st + 2 * i));
  EXPECT_EQ(fields, (std::vector<uint16_t>{2009, 3, 0, 15, 12, 34, 56, 789})) << "a Sunday";
  xapi::SetFixedSystemTime(std::nullopt);
}

TEST_F(XSystem, AchievementsAreUnlockedInTheRuntimeAndEveryAwardCompletes) {
  rex::system::KernelState kernel_state(runtime());
  auto* kernel = rex::system::kernel_state();
  ASSERT_EQ(kernel, &kernel_state);
  GuestAddr entries = Alloc(16);
  // Each entry is two words with the id in the second, so a count of 2 covers ids 17 and 18.
  image().Words(entries, {0, 17, 0, 18});
  GuestAddr r = Record();
  // The answer is "pending", yet the unlocks are checked before the result is fetched. The one
  // record serves three requests, each collected before the next starts.
  EXPECT_EQ(xapi::RequestAwardB0008(g(), 2, entries, r), rex::kErrorIoPending);
  std::vector<uint32_t> unlocked;
  for (const auto& a : kernel->achievement_manager().achievements()) {
    if (a.unlocked) unlocked.push_back(a.id);
  }
  EXPECT_EQ(unlocked, (std::vector<uint32_t>{17, 18}));
  EXPECT_EQ(xam::XGetOverlappedResult(g(), r, 0, 1), 0u);
  EXPECT_EQ(xapi::RequestAwardB0071(g(), 1, entries, r), rex::kErrorIoPending);
  EXPECT_EQ(xam::XGetOverlappedResult(g(), r, 0, 1), 0u);
  EXPECT_EQ(xapi::XamWriteGamerTile(g(), 0, 3, 0, r), rex::kErrorIoPending);
  EXPECT_EQ(xam::XGetOverlappedResult(g(), r, 0, 1), 0u);
  EXPECT_NE(xapi::XamShowAchievementsUI(g(), 0), 0u);
}

TEST_F(XSystem, TheTextCheckIsRefusedOffline) {
  GuestAddr r = Record();
  EXPECT_EQ(xapi::XStringVerify(g(), 0, 0, 1, 0, 10, 0, r), rex::kErrorIoPending);
  // "Pending" only says the request was accepted. The refusal itself arrives through the record,
  // with the reason in the extended error.
  EXPECT_EQ(xam::XGetOverlappedResult(g(), r, 0, 1), rex::kErrorFunctionFailed);
  EXPECT_EQ(xam::XGetOverlappedExtendedError(g(), r), rex::kExtendedNotOnline);
  EXPECT_EQ(xapi::XStringVerify(g(), 0, 0, 1, 0, 10, 0, 0), rex::kErrorFunctionFailed)
      << "without a record the answer comes at once";
}

}  // namespace
}  // namespace qf::test
