// The C runtime stand-in as the translated code reaches it: by guest address.
#include "platform/crt/crt.h"

#include <cmath>

#include "platform/guest_addresses.h"
#include "platform/guest_string.h"
#include "platform/platform_functions.h"
#include "rex/ppc/numeric.h"
#include "tests/support/guest_fixture.h"

namespace qf::test {
namespace {

// Exercises the C runtime routines on guest memory, with arguments and results that are 32-bit
// guest addresses. The constructor enters the platform function table into the runtime, so that a
// call by guest address finds its host function; without it those lookups would have nothing to
// reach. Other checks call the crt functions directly. The fixture's heap reports block sizes and
// can be told to fail.
class Crt : public GuestTest {
 protected:
  Crt() {
    for (const auto& r : kPlatformFunctions) runtime().RegisterFunction(uint32_t(r.guest), r.host);
  }
};

TEST_F(Crt, NewAndDeleteByAddressAndFailureAnswersZero) {
  uint32_t a = rex::CallGuest<uint32_t>(g(), addr::kOperatorNew, 40u);
  ASSERT_NE(a, 0u);
  EXPECT_EQ(heap().BlockSize(a), 40u);
  rex::CallGuest(g(), addr::kOperatorDelete, a);
  EXPECT_EQ(heap().BlockSize(a), 0u);
  rex::CallGuest(g(), addr::kOperatorDelete, 0u);  // deleting null does nothing

  // This comes last because no allocation in the test can succeed after it.
  heap().FailAll(true);
  EXPECT_EQ(rex::CallGuest<uint32_t>(g(), addr::kOperatorNew, 40u), 0u);
}

TEST_F(Crt, MemoryAndStringRoutines) {
  uint32_t src = Alloc(64), dst = Alloc(64);
  image().String(src, "quillfang");
  // Ten bytes are the nine letters and the terminator.
  EXPECT_EQ(rex::CallGuest<uint32_t>(g(), addr::kMemcpy, dst, src, 10u), dst);
  EXPECT_EQ(ReadGuestString(base(), dst), "quillfang");
  EXPECT_EQ(crt::Strlen(g(), src), 9u);
  EXPECT_EQ(crt::Strcmp(g(), src, dst), 0);
  crt::Memset(g(), dst, 'x', 3);
  EXPECT_EQ(ReadGuestString(base(), dst), "xxxllfang");
  EXPECT_GT(crt::Strcmp(g(), dst, src), 0);
  // Nine bytes move up by one and cover the old terminator at index 9, so the text now ends at the
  // zero byte already at index 10. A plain forward byte copy would smear the first x over the
  // whole range.
  crt::Memmove(g(), dst + 1, dst, 9);  // overlapping
  EXPECT_EQ(ReadGuestString(base(), dst), "xxxxllfang");

  image().WideString(src, u"fang");
  EXPECT_EQ(rex::CallGuest<uint32_t>(g(), addr::kWcslen, src), 4u);
  crt::Wcscpy(g(), dst, src);
  EXPECT_EQ(ReadGuestWideString(base(), dst), u"fang");
}

TEST_F(Crt, RangesAcrossTheShiftedMappingAreCopiedByteForByte) {
  image().Words(0xDFFFFFF8, {0x01020304, 0x05060708});
  image().Words(0xE0000000, {0x090A0B0C});
  uint32_t dst = Alloc(16);
  // The twelve bytes cross 0xE0000000, where the mapping shifts: two words lie below it and one
  // above. The checks read the word on each side of the boundary.
  crt::Memcpy(g(), dst, 0xDFFFFFF8, 12);
  EXPECT_EQ(rex::LoadU32(base(), dst + 4), 0x05060708u);
  EXPECT_EQ(rex::LoadU32(base(), dst + 8), 0x090A0B0Cu);
}

TEST_F(Crt, ExitListRunsLastInFirstOut) {
  std::vector<int> order;
  uint32_t f1 = NextFakeAddress(), f2 = NextFakeAddress(), f3 = NextFakeAddress();
  Fake(f1, [&](rex::Guest) { order.push_back(1); });
  Fake(f2, [&](rex::Guest) { order.push_back(2); });
  Fake(f3, [&](rex::Guest) { order.push_back(3); });
  for (uint32_t f : {f1, f2, f3}) EXPECT_EQ(rex::CallGuest<int32_t>(g(), addr::kAtexit, f), 0);
  // A null function is refused with -1 and is not listed, so the run below calls only three.
  EXPECT_EQ(rex::CallGuest<int32_t>(g(), addr::kAtexit, 0u), -1);
  crt::RunExitList(g());
  EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(crt::ExitListSize(), 0u);
}

TEST_F(Crt, SdkAllocHonoursTheAttributeWord) {
  struct {
    uint32_t attributes;
    uint32_t alignment;
    // In these rows a set bit 31 goes with 4096-byte alignment and a clear one with 16, while bit
    // 30 asks for zeroed memory: 0x71000000 has only bit 30 of the two, 0xC0000000 has both.
    bool zeroed;
  } cases[] = {{0xBC000000, 4096, false},
               {0xAC000000, 4096, false},
               {0x31000000, 16, false},
               {0x71000000, 16, true},
               {0xC0000000, 4096, true}};
  for (const auto& c : cases) {
    // Dirty the heap so that zero filling shows.
    uint32_t dirty = crt::SdkAlloc(g(), 8192, 0x31000000);
    crt::Memset(g(), dirty, 0xAB, 8192);
    crt::SdkFree(g(), dirty, 0x31000000);
    uint32_t a = crt::SdkAlloc(g(), 64, c.attributes);
    ASSERT_NE(a, 0u);
    EXPECT_EQ(a % c.alignment, 0u) << std::hex << c.attributes;
    if (c.zeroed) {
      EXPECT_EQ(rex::LoadU32(base(), a), 0u) << std::hex << c.attributes;
    }
    // Either physical word frees either block: only bit 31 matters.
    crt::SdkFree(g(), a, 0xBC000000);
    EXPECT_EQ(heap().BlockSize(a), 0u);
  }
}

// floor at its game address: whole numbers below, -0 kept; the single form agrees.
TEST_F(Crt, FloorKeepsTheSignOfZero) {
  struct Case {
    double in, out;
  };
  for (const Case& c : {Case{2.5, 2.0}, Case{-2.5, -3.0}, Case{-0.0, -0.0}, Case{3.0, 3.0}}) {
    ctx().f[1].f64 = c.in;
    // The register f1 carries both the argument and the result, so the input is overwritten and
    // later lines use the case's own copy.
    runtime().LookupFunction(addr::kFloor)(ctx(), base());
    EXPECT_EQ(ctx().f[1].f64, c.out) << c.in;
    // Minus zero compares equal to zero, so the check above cannot see a lost sign.
    EXPECT_EQ(std::signbit(ctx().f[1].f64), std::signbit(c.out)) << c.in;
    EXPECT_EQ(float(ctx().f[1].f64), rex::ppc::FloorS(float(c.in))) << c.in;
  }
}

}  // namespace
}  // namespace qf::test
