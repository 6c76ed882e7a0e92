/*
 * Runs the trap handler and the checked divisions on a guest context and judges them by the log
 * lines they leave. A test puts a text address in r3 and a length in r4, calls the trap with a
 * type, and reads the captured lines back. The divisions get host integers and must log a type 0
 * trap exactly where the quotient is refused. The captured log and the level of the "cpu" category
 * are shared state, so they are reset around the cases.
 */
#include "rex/ppc/ppc_trap.h"

#include <limits>

#include "rex/logging.h"
#include "tests/support/guest_fixture.h"

namespace qf::test {
namespace {

class Trap : public GuestTest {
 protected:
  // Service text is logged at debug level, so the category has to let debug through before a case
  // runs; the destructor sets info again because the category outlives the test.
  Trap() { rex::RegisterLogCategory("cpu")->set_level(spdlog::level::debug); }
  ~Trap() override { rex::RegisterLogCategory("cpu")->set_level(spdlog::level::info); }
};

TEST_F(Trap, TypesAndMessages) {
  uint32_t text = Alloc(16);
  image().String(text, "hello, trap");
  struct {
    uint16_t type;
    uint32_t length;
    const char* expected;  // nullptr: nothing logged
    spdlog::level::level_enum level;
  } cases[] = {
      {0, 0, "tw/td trap hit (type 0)", spdlog::level::warn},
      {22, 0, "tw/td trap hit (type 22)", spdlog::level::warn},
      {20, 5, "(service trap) hello", spdlog::level::debug},
      {26, 0x10005, "(service trap) hello", spdlog::level::debug},  // low 16 bits of r4
      {20, 0, "(service trap) ", spdlog::level::debug},
      {25, 0, nullptr, spdlog::level::off},
      {27, 0, "Unknown trap type 27", spdlog::level::warn},
      {0xFFFF, 0, "Unknown trap type 65535", spdlog::level::warn},
  };
  for (const auto& c : cases) {
    // Without this the line count below would include the previous cases' lines.
    logs().Clear();
    ctx().r3.u64 = text;
    ctx().r4.u64 = c.length;
    ppc_trap(ctx(), base(), c.type);
    auto lines = logs().lines();
    if (!c.expected) {
      EXPECT_TRUE(lines.empty()) << c.type;
      continue;
    }
    ASSERT_EQ(lines.size(), 1u) << c.type;
    EXPECT_EQ(lines[0].text, c.expected);
    EXPECT_EQ(lines[0].category, "cpu");
    EXPECT_EQ(lines[0].level, c.level);
  }
}

TEST_F(Trap, ServiceTextNeedsNoTerminatorAndRespectsTheLevel) {
  uint32_t text = Alloc(16);
  image().String(text, "abcdef");
  ctx().r3.u64 = text;
  ctx().r4.u64 = 3;
  ppc_trap(ctx(), base(), 20);
  EXPECT_TRUE(logs().Contains("(service trap) abc"));
  EXPECT_FALSE(logs().Contains("abcd"));

  logs().Clear();
  rex::RegisterLogCategory("cpu")->set_level(spdlog::level::info);
  ppc_trap(ctx(), base(), 20);
  EXPECT_TRUE(logs().lines().empty());
}

TEST_F(Trap, CheckedDivisionsTrapOnTheGuardedCasesAndGoOnWithZero) {
  // The smallest value divided by -1 would be 2^31, one more than int32_t holds, so that pair
  // traps like a zero divisor.
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  struct Case {
    int32_t a, b, quotient;
    bool trapped;
  } cases[] = {
      {7, 2, 3, false}, {-7, 2, -3, false},  // truncates toward zero
      {5, 0, 0, true},  {kMin, -1, 0, true}, {kMin, 1, kMin, false}, {-1, -1, 1, false},
  };
  for (const Case& c : cases) {
    logs().Clear();
    EXPECT_EQ(rex::ppc::CheckedDivS32(ctx(), base(), c.a, c.b), c.quotient) << c.a << "/" << c.b;
    EXPECT_EQ(logs().Contains("tw/td trap hit (type 0)"), c.trapped) << c.a << "/" << c.b;
  }
  logs().Clear();
  // Unsigned: only a zero divisor traps; 0x80000000 / 0xFFFFFFFF is a plain 0.
  EXPECT_EQ(rex::ppc::CheckedDivU32(ctx(), base(), 0x80000000u, 0xFFFFFFFFu), 0u);
  EXPECT_FALSE(logs().Contains("trap"));
  EXPECT_EQ(rex::ppc::CheckedDivU32(ctx(), base(), 9, 0), 0u);
  EXPECT_TRUE(logs().Contains("tw/td trap hit (type 0)"));
}

}  // namespace
}  // namespace qf::test
