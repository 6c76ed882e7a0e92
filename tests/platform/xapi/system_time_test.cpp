/*
 * Checks the conversion between calendar fields and a 64-bit time counted in 100-nanosecond steps
 * from 1601, in both directions, and the clock that can be fixed for tests. The known instants go
 * through both conversions, so an error in either shows. The fixed clock is global, as is the TZ
 * variable, so the second test has to put both back.
 */
#include "platform/xapi/system_time.h"

#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

namespace qf::xapi {
namespace {

void ExpectFields(const TimeFields& a, const TimeFields& b) {
  EXPECT_EQ(a.year, b.year);
  EXPECT_EQ(a.month, b.month);
  EXPECT_EQ(a.day, b.day);
  EXPECT_EQ(a.hour, b.hour);
  EXPECT_EQ(a.minute, b.minute);
  EXPECT_EQ(a.second, b.second);
  EXPECT_EQ(a.milliseconds, b.milliseconds);
  EXPECT_EQ(a.weekday, b.weekday);
}

TEST(SystemTimeTest, FieldsOfKnownInstants) {
  // Unix seconds are scaled by 10,000,000 and milliseconds by 10,000. The last case is the final
  // millisecond of a leap day.
  struct Case {
    uint64_t time;
    TimeFields fields;
  } cases[] = {
      {0, {1601, 1, 1, 0, 0, 0, 0, 1}},
      {116444736000000000ull, {1970, 1, 1, 0, 0, 0, 0, 4}},  // the Unix epoch, a Thursday
      {116444736000000000ull + 1237118400ull * 10'000'000, {2009, 3, 15, 12, 0, 0, 0, 0}},
      {116444736000000000ull + 1709251199999ull * 10'000, {2024, 2, 29, 23, 59, 59, 999, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time);
    ExpectFields(TimeToTimeFields(c.time), c.fields);
    EXPECT_EQ(TimeFieldsToTime(c.fields), c.time);
  }
}

TEST(SystemTimeTest, FixedClockIsUtcWhateverTheLocalZone) {
  const char* old_tz = std::getenv("TZ");
  // Copied because the setenv below may invalidate the pointer from getenv.
  std::string saved = old_tz ? old_tz : "";
  setenv("TZ", "Pacific/Kiritimati", 1);  // fourteen hours ahead of UTC
  tzset();
  uint64_t noon = TimeFieldsToTime({.year = 2009, .month = 3, .day = 15, .hour = 12});
  SetFixedSystemTime(noon);
  EXPECT_EQ(QuerySystemTime(), noon);
  EXPECT_EQ(SystemTimeFields().hour, 12);
  EXPECT_EQ(SystemTimeFields().day, 15);
  // Zero is a valid instant, so only nullopt can mean "not fixed".
  SetFixedSystemTime(0);
  EXPECT_EQ(QuerySystemTime(), 0u) << "the first instant of 1601 can be fixed too";
  SetFixedSystemTime(std::nullopt);
  EXPECT_GT(SystemTimeFields().year, 2020);
  if (old_tz) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

}  // namespace
}  // namespace qf::xapi
