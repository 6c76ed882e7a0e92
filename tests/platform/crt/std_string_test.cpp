// The standard strings of the game image in guest memory: inline while short, heap beyond, and a
// source that lies inside the destination reads as if it had been copied out first.
#include "platform/crt/std_string.h"

#include "platform/guest_addresses.h"
#include "rex/ppc/guest.h"
#include "tests/core/support/text_fixture.h"

namespace qf::test {
namespace {

using StdString = TextTest;

// A marker for the word at byte 24 of the narrow string, where a write beyond the fields in use
// would show.
constexpr uint32_t kSpare = 0xA5A5A5A5;

// The inline text starts at the string's own address, so Data equal to the string means inline.
// Seven wide units and a terminator fill 16 bytes, as do fifteen narrow characters with theirs.
TEST_F(StdString, InlineUpToTheLimitThenHeapAndBackOnDestruct) {
  uint32_t s = Alloc(sizeof(stl::WString));
  stl::WString::Construct(g(), s);
  uint32_t seven = Wide(u"1234567");
  ASSERT_TRUE(stl::WString::Append(g(), s, seven, 7));
  EXPECT_EQ(stl::WString::Capacity(g(), s), 7u);
  EXPECT_EQ(stl::WString::Data(g(), s), s) << "seven units stay inline";
  // Counted after the source text is placed, so that the difference below comes from the string
  // alone.
  uint32_t live = heap().live_blocks();
  // One more unit makes eight, past the inline limit of seven, so the text moves to one heap
  // block.
  ASSERT_TRUE(stl::WString::Append(g(), s, seven, 1));
  EXPECT_GT(stl::WString::Capacity(g(), s), 7u);
  EXPECT_NE(stl::WString::Data(g(), s), s);
  EXPECT_EQ(heap().live_blocks(), live + 1);
  EXPECT_EQ(stl::WString::Read(g(), s), u"12345671");
  stl::WString::Destruct(g(), s);
  EXPECT_EQ(heap().live_blocks(), live);
  EXPECT_EQ(stl::WString::Length(g(), s), 0u);
  EXPECT_EQ(stl::WString::Capacity(g(), s), 7u);
}

// Growing can replace the block that the source lies in, and assigning a later part moves text
// within one buffer. Either would spoil the source if it were not read in time. Each case sets a
// start text, then passes an address inside that text as the source.
TEST_F(StdString, ASourceInsideTheDestinationReadsAsACopy) {
  enum Op { kAssign, kAppend };
  struct Case {
    const char* what;
    std::string start;
    bool on_heap;  // the start text sits in a heap block with room to spare
    Op op;
    uint32_t from, n;  // source: n characters from `from` in the string's own text
    std::string result;
  } cases[] = {
      {"append itself, inline", "abc", false, kAppend, 0, 3, "abcabc"},
      {"append itself, out of the inline area", "abcdefghij", false, kAppend, 0, 10,
       "abcdefghijabcdefghij"},
      {"append itself, into a larger heap block", "0123456789ABCDEFGHIJ", false, kAppend, 0, 20,
       "0123456789ABCDEFGHIJ0123456789ABCDEFGHIJ"},
      {"append a part, heap with room", "abcdef", true, kAppend, 1, 3, "abcdefbcd"},
      {"assign a later part, inline", "abcdef", false, kAssign, 2, 3, "cde"},
      {"assign a later part, heap", "abcdef", true, kAssign, 2, 4, "cdef"},
      {"assign itself", "abcdef", false, kAssign, 0, 6, "abcdef"},
  };
  uint32_t s = Alloc(sizeof(stl::String));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    uint32_t start = Narrow(c.start);
    uint32_t live = heap().live_blocks();
    stl::String::Construct(g(), s);
    g().set_u32(s + 24, kSpare);
    if (c.on_heap) {
      // Twenty characters exceed the inline fifteen and force a heap block. Assigning zero
      // characters then empties the text but keeps the block, so a six-letter start text sits on
      // the heap with room to spare.
      ASSERT_TRUE(stl::String::AppendRepeated(g(), s, 20, '-'));
      ASSERT_TRUE(stl::String::Assign(g(), s, start, 0));
    }
    ASSERT_TRUE(stl::String::AssignText(g(), s, start));
    // Read only after the start text is assigned, since that may move the storage.
    uint32_t data = stl::String::Data(g(), s);
    bool ok = c.op == kAssign ? stl::String::Assign(g(), s, data + c.from, c.n)
                              : stl::String::Append(g(), s, data + c.from, c.n);
    ASSERT_TRUE(ok);
    EXPECT_EQ(stl::String::Read(g(), s), c.result);
    EXPECT_EQ(g().u8(stl::String::Data(g(), s) + uint32_t(c.result.size())), 0u);
    // The text should be outside the string if the result is longer than 15 or the case began on
    // the heap. Thus "abcabc" stays inline, the results of 20 and 40 characters do not, and the
    // short "cde" and "cdef" differ only by where they started.
    EXPECT_EQ(stl::String::Data(g(), s) != s, c.result.size() > 15 || c.on_heap);
    EXPECT_EQ(g().u32(s + 24), kSpare) << "the word after the string is never touched";
    stl::String::Destruct(g(), s);
    EXPECT_EQ(heap().live_blocks(), live) << "every replaced block was freed, once";
  }
}

TEST_F(StdString, WideTextsAppendThemselvesAcrossTheInlineLimit) {
  uint32_t s = Alloc(sizeof(stl::WString));
  stl::WString::Construct(g(), s);
  ASSERT_TRUE(stl::WString::AssignText(g(), s, Wide(u"wxyz")));
  // The source is the inline area itself. Four units and four more make eight, so the text has to
  // move to the heap while it is being read.
  ASSERT_TRUE(stl::WString::Append(g(), s, stl::WString::Data(g(), s), 4));
  EXPECT_EQ(stl::WString::Read(g(), s), u"wxyzwxyz");
  stl::WString::Destruct(g(), s);
}

TEST_F(StdString, RepeatsTextsAndFailedGrowth) {
  uint32_t s = Alloc(sizeof(stl::String));
  stl::String::Construct(g(), s);
  ASSERT_TRUE(stl::String::AssignText(g(), s, Narrow("abcdefghijabcdefghij")));
  ASSERT_TRUE(stl::String::AppendRepeated(g(), s, 3, '.'));
  ASSERT_TRUE(stl::String::AppendText(g(), s, 0));  // no text: nothing
  EXPECT_EQ(stl::String::Read(g(), s), "abcdefghijabcdefghij...");
  // Placed before the heap is made to fail, because this text needs guest memory too.
  uint32_t more = Narrow(std::string(100, 'x'));
  heap().FailAll(true);
  EXPECT_FALSE(stl::String::Append(g(), s, more, 100));
  EXPECT_FALSE(stl::String::AppendRepeated(g(), s, 100, '.'));
  heap().FailAll(false);
  EXPECT_EQ(stl::String::Read(g(), s), "abcdefghijabcdefghij...")
      << "unchanged when it cannot grow";
  // A null text empties the string here, whereas appending a null text above left it alone. Both
  // count as success.
  ASSERT_TRUE(stl::String::AssignText(g(), s, 0));
  EXPECT_EQ(stl::String::Read(g(), s), "");
  stl::String::Destruct(g(), s);
}

// The library's entries at their game addresses: each answers the string; the string form takes
// up to `count` characters from `pos` and nothing from a position past the end.
TEST_F(StdString, TheGameEntriesAssignAppendAndTidy) {
  uint32_t s = Alloc(sizeof(stl::WString)), t = Alloc(sizeof(stl::WString));
  stl::WString::Construct(g(), s);
  stl::WString::Construct(g(), t);
  ASSERT_TRUE(stl::WString::AssignText(g(), t, Wide(u"wxyz")));
  // The count limits the source: three units of "abcdef" and then two of "123" give "abc12".
  EXPECT_EQ(rex::CallGuest<uint32_t>(g(), addr::kWStringAssign, s, Wide(u"abcdef"), 3u), s);
  EXPECT_EQ(rex::CallGuest<uint32_t>(g(), addr::kWStringAppend, s, Wide(u"123"), 2u), s);
  EXPECT_EQ(stl::WString::Read(g(), s), u"abc12");
  struct Case {
    uint32_t pos, count;
    std::u16string result;
  };
  // The source holds four units, so the huge count takes all of "wxyz", and position 1 with count
  // 2 takes "xy". Position 4 is exactly the end and 5 is past it; both append nothing and still
  // answer the string.
  for (const Case& c : {Case{0, 0xFFFFFFFF, u"abc12wxyz"}, Case{1, 2, u"abc12xy"},
                        Case{4, 5, u"abc12"}, Case{5, 1, u"abc12"}}) {
    // Set again for each case, as the appends would otherwise pile up.
    ASSERT_TRUE(stl::WString::AssignText(g(), s, Wide(u"abc12")));
    EXPECT_EQ(rex::CallGuest<uint32_t>(g(), addr::kWStringAppendString, s, t, c.pos, c.count), s);
    EXPECT_EQ(stl::WString::Read(g(), s), c.result) << c.pos << " " << c.count;
  }
  // Ten units need a heap block, which gives the tidy call one to free. It leaves an empty inline
  // string, so only the other string is destructed at the end.
  ASSERT_TRUE(stl::WString::AssignText(g(), s, Wide(u"0123456789")));
  uint32_t live = heap().live_blocks();
  EXPECT_EQ(rex::CallGuest<uint32_t>(g(), addr::kWStringTidy, s), s);
  EXPECT_EQ(heap().live_blocks(), live - 1);
  EXPECT_EQ(stl::WString::Capacity(g(), s), 7u);
  EXPECT_EQ(stl::WString::Length(g(), s), 0u);
  stl::WString::Destruct(g(), t);
}

}  // namespace
}  // namespace qf::test
