/*
 * Covers hosting a session, searching for one and reading names out of the search results. Most
 * checks look at the arguments that reach the library; where arrays matter, a fake replaces the
 * library's function and reads them while the call is still running. Hosting and searching both
 * need the service, and hosting also needs the started flag, so the fixture sets both up. A
 * session name travels as four 64-bit properties of four characters each, written on the hosting
 * side and unpacked again from a result.
 */
#include <gtest/gtest.h>

#include "core/random/primary_random.h"
#include "core/session/group_entries.h"
#include "core/session/member_table.h"
#include "core/session/session_hosting.h"
#include "core/session/session_listener.h"
#include "core/session/session_search.h"
#include "core/system/platform_services.h"
#include "platform/crt/std_vector.h"
#include "platform/guest_addresses.h"
#include "platform/net/xnet.h"
#include "rex/ppc/shared_word.h"
#include "tests/core/support/session_fixture.h"

namespace qf::test {
namespace {

namespace xs = xsession;

// A host-side copy of one guest property. The defaulted comparison lets a test compare whole lists
// at once, including their order.
struct Prop {
  uint32_t id;
  uint8_t type;
  uint64_t value;  // a 32-bit value in the low word
  bool operator==(const Prop&) const = default;
};

class SessionHostingTest : public SessionTest {
 protected:
  // The locale function is faked to return a fixed number, so the property that carries it has a
  // known value.
  SessionHostingTest() {
    StartService();
    g().set_u8(kSessionLayerStarted, 1);
    qos_.nat_type = kNatModerate;
    FakeReturning(addr::kGetConsoleLocale, 0x00FF0409);
  }

  std::vector<Prop> ReadProps(uint32_t at, uint32_t n) {
    std::vector<Prop> out;
    for (uint32_t i = 0; i < n; ++i) {
      // A property takes 24 bytes: the id at 0, the type at 8 and the value at 16. Type 2 has a
      // 64-bit value; the others are read here as 32 bits.
      uint32_t p = at + 24 * i;
      uint8_t type = g().u8(p + 8);
      out.push_back({g().u32(p), type, type == 2 ? U64(p + 16) : g().u32(p + 16)});
    }
    return out;
  }

  // Replaces a service slot by a fake that keeps the `count` properties the call passes.
  void CaptureProperties(uint32_t slot, int count_reg, int props_reg) {
    // The first word of the service object points to its function table, and each entry is 4 bytes
    // wide. Replacing one entry diverts every later call to that slot, so the library's own log no
    // longer records them.
    uint32_t table = g().u32(library().service());
    uint32_t fake = NextFakeAddress();
    Fake(fake, [this, count_reg, props_reg](rex::Guest gg) {
      uint32_t count = uint32_t(Reg(gg, count_reg)), props = uint32_t(Reg(gg, props_reg));
      // The properties are copied during the call, because the caller's array need not outlive it.
      captured = ReadProps(props, count);
      gg.ctx.r3.u64 = 0;
    });
    image().U32(table + 4 * slot, fake);
  }
  // Turns a register number into its value. A number outside 4 to 9 gives r10.
  static uint64_t Reg(rex::Guest gg, int r) {
    switch (r) {
      case 4:
        return gg.ctx.r4.u64;
      case 5:
        return gg.ctx.r5.u64;
      case 6:
        return gg.ctx.r6.u64;
      case 7:
        return gg.ctx.r7.u64;
      case 8:
        return gg.ctx.r8.u64;
      case 9:
        return gg.ctx.r9.u64;
      default:
        return gg.ctx.r10.u64;
    }
  }
  std::vector<Prop> captured;
  xnet::ScriptedQos qos_{g()};  // the console's NAT type
};

TEST_F(SessionHostingTest, HostPublishesTheSixteenPropertiesAndSlotCountsBFirst) {
  for (uint32_t k = 0; k < 4; ++k) SetU64(kSessionCreateValues64 + 8 * k, 0x1111 * (k + 1));
  g().set_u32(kSessionCreateValue16, 16);
  g().set_u32(kSessionCreateValue18, 18);
  g().set_u32(kSessionCreateValue19, 19);
  rex::StoreSharedU32(g().base, kSessionModeWord, 1);
  g().set_u32(kSessionCreateFlags, 0x21);
  // The search byte and both event bytes start at 1, so the check after the call shows that a
  // successful host clears them.
  g().set_u8(kSessionSearchByte, 1);
  g().set_u8(kSessionEventByteA, 1);
  g().set_u8(kSessionEventByteB, 1);
  uint32_t ctx = Alloc(56);

  EXPECT_EQ(HostSession(g(), ctx, 7, 2, 0), 1u);
  auto call = library().calls().back();
  EXPECT_EQ(call.slot, xs::kServiceHost);
  EXPECT_TRUE(call.mutex_held);
  // user, flags, B then A, 16, properties, context count, contexts
  EXPECT_EQ(call.args[0], 0u);
  EXPECT_EQ(call.args[1], 0x21u);
  // The slot counts are handed over swapped: the caller passes 2 and then 0, and the library gets
  // 0 first and 2 second.
  EXPECT_EQ(call.args[2], 0u);
  EXPECT_EQ(call.args[3], 2u);
  EXPECT_EQ(call.args[4], 16u);
  EXPECT_EQ(call.args[6], 7u);
  EXPECT_EQ(call.args[7], ctx);
  EXPECT_EQ(g().u32(kHostSlotCountA), 2u);
  EXPECT_EQ(g().u32(kHostSlotCountB), 0u);
  EXPECT_EQ(g().u8(kSessionSearchByte) | g().u8(kSessionEventByteA) | g().u8(kSessionEventByteB),
            0);

  // The object is in r3 and the first argument in r4, so the property count, argument 4, is in r8
  // and the array after it in r9.
  CaptureProperties(xs::kServiceHost, 8, 9);
  EXPECT_EQ(HostSession(g(), ctx, 7, 2, 0), 1u);
  // The seed is read after the call, because the property must equal the number the generator
  // holds at that point.
  uint32_t seed = g().u32(0x82911D80);
  std::vector<Prop> want = {
      {0x20000007, 2, LocalXuid()}, {0x10000008, 1, 7},      {0x1000000A, 1, seed},
      {0x10000009, 1, 1},           {0x20000010, 2, 0x1111}, {0x20000011, 2, 0x2222},
      {0x20000012, 2, 0x3333},      {0x20000013, 2, 0x4444}, {0x10000016, 1, 16},
      {0x10000017, 1, 0x00FF0409},  {0x10000018, 1, 18},     {0x10000019, 1, 19},
      {0x1000001A, 1, 18},          {0x1000001B, 1, 19},     {0x1000001C, 1, 2},
      {0x1000001F, 1, 0xFF000000},
  };
  EXPECT_EQ(captured, want);

  // The second run changes the mode, the NAT answer and both slot counts together, and then checks
  // the properties that depend on them.
  rex::StoreSharedU32(g().base, kSessionModeWord, 2);
  qos_.nat_type.reset();  // the query failed: the system reports 1
  EXPECT_EQ(HostSession(g(), ctx, 7, 3, 1), 1u);
  EXPECT_EQ(captured[3].value, 0u);  // B is not 0
  EXPECT_EQ(captured[14].value, 1u);
  EXPECT_EQ(captured[15].value, 0xFF010100u);
}

TEST_F(SessionHostingTest, HostRefusals) {
  g().set_u8(kSessionLayerStarted, 0);
  EXPECT_EQ(HostSession(g(), 0, 0, 2, 2), 0u);
  // The refusal comes before the library is asked and before the slot counts are stored.
  EXPECT_EQ(AllCalls(), 0u);
  EXPECT_EQ(g().u32(kHostSlotCountA), 0u);

  // A refusal of the library keeps the slot counts and the event bytes.
  g().set_u8(kSessionLayerStarted, 1);
  g().set_u8(kSessionEventByteA, 1);
  // The counts are stored before the library answers, so they hold 4 even though the call fails.
  // The event bytes are cleared on success alone.
  script().host = -5;
  EXPECT_EQ(HostSession(g(), 0, 0, 4, 2), 0u);
  EXPECT_EQ(g().u32(kHostSlotCountA), 4u);
  EXPECT_EQ(g().u8(kSessionEventByteA), 1);
}

TEST_F(SessionHostingTest, SearchWithDefaultsIgnoresTheCounts) {
  g().set_u32(kSearchContextValue800A, 0xA);
  g().set_u32(kSearchContextValue800B, 0xB);
  g().set_u32(kSessionSearchLimit, 20);
  uint32_t table = g().u32(library().service());
  uint32_t fake = NextFakeAddress();
  std::vector<std::pair<uint32_t, uint32_t>> contexts;
  Fake(fake, [&](rex::Guest gg) {
    // query r6, limit r7, property count r8, properties r9, context count r10, contexts and the
    // search word on the stack.
    EXPECT_EQ(gg.ctx.r6.u64, 9u);
    EXPECT_EQ(gg.ctx.r7.u64, 20u);
    captured = ReadProps(uint32_t(gg.ctx.r9.u64), uint32_t(gg.ctx.r8.u64));
    // Arguments past the eighth register lie on the stack in 8-byte slots from offset 80. The
    // guest is big-endian, so a 32-bit value is in the second half of its slot, hence the extra 4.
    uint32_t sp = uint32_t(gg.ctx.r1.u64);
    uint32_t ctx = gg.u32(sp + 80 + 4), n = uint32_t(gg.ctx.r10.u64);
    for (uint32_t i = 0; i < n; ++i)
      contexts.emplace_back(gg.u32(ctx + 8 * i), gg.u32(ctx + 8 * i + 4));
    EXPECT_EQ(gg.u32(sp + 88 + 4), kSessionSearch);
    gg.ctx.r3.u64 = 0;
  });
  image().U32(table + 4 * xs::kServiceSearch, fake);
  qos_.nat_type = kNatStrict;
  // Both array pointers are 0, so the counts 5 and 9 must not be used: the library gets the four
  // default properties and two default contexts.
  EXPECT_EQ(StartSessionSearch(g(), 9, 0, 5, 0, 9), 1u);
  EXPECT_EQ(captured, (std::vector<Prop>{{0x20000007, 2, LocalXuid()},
                                         {0x10000008, 1, 7},
                                         {0x10000009, 1, 0},
                                         {0x1000001C, 1, 1}}));
  EXPECT_EQ(contexts, (std::vector<std::pair<uint32_t, uint32_t>>{{0x800A, 0xA}, {0x800B, 0xB}}));

  StopService();
  EXPECT_EQ(StartSessionSearch(g(), 9, 0, 0, 0, 0), 0u);
}

TEST_F(SessionHostingTest, SearchReleasesThePreviousSearchAndPassesTheCallersArrays) {
  EXPECT_EQ(StartSessionSearch(g(), 1, 0, 0, 0, 0), 1u);
  EXPECT_NE(g().u32(kSessionSearch), 0u);
  uint32_t ctx = Alloc(16), props = Alloc(48);
  script().search = -1;
  EXPECT_EQ(StartSessionSearch(g(), 3, ctx, 1, props, 2), 0u);
  // The previous search is released even though the new one fails, so a caller cannot count on the
  // old results after a failed start.
  EXPECT_EQ(Calls(Object::kSearch, xs::kSearchRelease), 1u);
  auto c = library().calls().back();
  // The function takes contexts before properties, but the library wants properties first, so the
  // two pairs change places. The last argument is where the library stores the new search.
  EXPECT_EQ(c.args, (std::vector<uint64_t>{0, 0, 3, 0, 2, props, 1, ctx, kSessionSearch}));
  EXPECT_EQ(MutexHeld(Object::kService, xs::kServiceSearch), true);
}

TEST_F(SessionHostingTest, FillDefaultSearchPropertiesEmptiesThenAppendsFour) {
  uint32_t v = Alloc(12);
  uint32_t block = Alloc(24 * 8);
  // The three words are the vector's start, end and end of storage: 3 elements in use and room for
  // 8.
  image().Words(v, {block, block + 24 * 3, block + 24 * 8});
  qos_.nat_type = kNatOpen;
  FillDefaultSearchProperties(g(), v);
  EXPECT_EQ(g().u32(v), block);
  // The three old elements are dropped and four written in the same storage, so the end lies 4 *
  // 24 bytes past an unchanged start.
  EXPECT_EQ(g().u32(v + 4), block + 24 * 4);
  EXPECT_EQ(ReadProps(block, 4), (std::vector<Prop>{{0x20000007, 2, LocalXuid()},
                                                    {0x10000008, 1, 7},
                                                    {0x10000009, 1, 0},
                                                    {0x1000001C, 1, 3}}));
}

class SearchResultNameTest : public SessionHostingTest {
 protected:
  // The results are scripted before the search starts. A fatal assertion in here leaves just this
  // helper, not the test that called it.
  void Searched(std::vector<xs::SearchResult> results) {
    library().SetSearchResults(std::move(results));
    ASSERT_EQ(StartSessionSearch(g(), 0, 0, 0, 0, 0), 1u);
  }
  uint32_t NewWString() {
    uint32_t s = Alloc(28);
    stl::WString::Construct(g(), s);
    return s;
  }
};

TEST_F(SearchResultNameTest, PackedNameAndHostName) {
  xs::SearchResult a;
  // The lowest 16 bits hold the first character, so this word reads A, B, C, D.
  a.properties = {{0x20000010, 2, 0x0044'0043'0042'0041ull, {}},
                  {0x20000011, 2, 0, {}},
                  {0x20000012, 2, 0x0047'0046'0045'0000ull, {}},
                  {kPropertyHostNameB, 4, 0, u"first"},
                  {kPropertyHostNameA, 4, 0, u"second"}};
  xs::SearchResult b;
  // The words are listed in reverse order, since the id and not the position decides where the
  // characters go.
  b.properties = {{0x20000011, 2, 0x0000'0000'0000'0058ull, {}},
                  {0x20000010, 2, 0x0000'0000'0042'0000ull, {}}};
  Searched({a, b, {}});
  uint32_t s = NewWString();
  EXPECT_EQ(GetSearchResultPackedName(g(), 0, s), 1u);
  EXPECT_EQ(stl::WString::Read(g(), s), u"ABCD");  // word 1 is 0: the name ends there
  EXPECT_EQ(GetSearchResultPackedName(g(), 1, s), 1u);
  // Neither word is 0, so all eight characters are kept, including the zero ones around B and X.
  EXPECT_EQ(stl::WString::Read(g(), s), (std::u16string{0, u'B', 0, 0, u'X', 0, 0, 0}));
  // A result without properties gives 0 and an empty string. The host name getter below differs:
  // on failure it leaves the string alone.
  EXPECT_EQ(GetSearchResultPackedName(g(), 2, s), 0u);
  EXPECT_EQ(stl::WString::Length(g(), s), 0u);

  EXPECT_EQ(GetSearchResultHostName(g(), s, 0), 1u);
  EXPECT_EQ(stl::WString::Read(g(), s), u"first");
  EXPECT_EQ(GetSearchResultHostName(g(), s, 1), 0u);
  EXPECT_EQ(stl::WString::Read(g(), s), u"first");  // untouched
  EXPECT_EQ(GetSearchResultHostName(g(), s, 5), 0u);
}

TEST_F(SearchResultNameTest, PackedNameRoundTripWithAZeroCharacter) {
  // Read as 64-bit numbers with the high word first, these are 1, 2^16, 2^32 and 2^48. Multiplying
  // by one of them moves a character to its 16-bit place in the word.
  image().Words(kPackedNameFactors, {0, 1, 0, 0x10000, 1, 0, 0x10000, 0});
  uint32_t t = NewWString();
  std::u16string name = {u'Q', u'u', 0, u'l', u'l', u'f', u'a', u'n', u'g'};
  uint32_t text = Alloc(64);
  image().WideString(text, name);
  // The length is passed explicitly, because a scan for the end would stop at the zero character
  // after two.
  stl::WString::Assign(g(), t, text, uint32_t(name.size()));
  SetPackedSessionName(g(), t);
  xs::SearchResult r;
  for (uint32_t k = 0; k < 4; ++k) {
    r.properties.push_back({0x20000010 + k, 2, U64(kSessionCreateValues64 + 8 * k), {}});
  }
  Searched({r});
  uint32_t out = NewWString();
  GetSearchResultPackedName(g(), 0, out);
  // Nine characters fill three words, 12 places; the fourth word is 0 and adds nothing.
  name.resize(12, 0);  // the last word is padded with zero characters
  EXPECT_EQ(stl::WString::Read(g(), out), name);
}

}  // namespace
}  // namespace qf::test
