/*
 * Checks the cached table of session members that a refresh copies out of the session library. A
 * refresh takes over the count, ids, names and masks in one go, and the getters then read that
 * copy. The predicates combine both sides: they take a member's id from the table but put the
 * question to the live service, so they answer 0 once it is gone. Slots past the current count
 * keep their old contents, which is why the count has to be respected by anyone who reads them.
 */
#include <gtest/gtest.h>

#include "core/session/member_table.h"
#include "platform/crt/std_string.h"
#include "tests/core/support/session_fixture.h"

namespace qf::test {
namespace {

namespace xs = xsession;

class MemberTableTest : public SessionTest {
 protected:
  // The names are string objects in guest memory, one stride apart, so the text is read through
  // the string type and not as raw characters.
  std::u16string Name(uint32_t i) {
    return stl::WString::Read(g(), kSessionMemberNames + kSessionMemberNameStride * i);
  }
};

TEST_F(MemberTableTest, NoServiceEmptiesTheCountsAndKeepsTheSlots) {
  table().memberXuids[3].set(0x55);
  table().memberCount = 4;
  table().localMemberMask = 7;
  g().set_u32(kInputSendClass, 3);
  // Counter 31 is set to show that the clearing reaches at least that far into the array.
  g().set_u32(kSendPauseCounters + 4 * 31, 9);
  RefreshSessionMemberTable(g());
  EXPECT_EQ(table().memberCount, 0u);
  EXPECT_EQ(table().localMemberMask, 0u);
  EXPECT_EQ(table().remoteMemberMask, 0u);
  // 0xFF means that the active user is not in the table; 0 cannot be used for this because it is a
  // valid index.
  EXPECT_EQ(table().activeUserMemberIndex, 0xFFu);
  EXPECT_EQ(table().slot12MemberXuid.get(), 0u);
  EXPECT_EQ(GetSessionMemberXuid(g(), 3), 0x55u);  // left as it was
  // Without a service the send class goes back to 12, the class that selector 0 gives.
  EXPECT_EQ(g().u32(kInputSendClass), 12u);
  EXPECT_EQ(g().u32(kSendPauseCounters + 4 * 31), 0u);
}

TEST_F(MemberTableTest, RefreshCopiesMembersNamesAndMasks) {
  StartService();
  GuestAddr name = Alloc(64);
  image().WideString(name, u"a long member name");
  image().WideString(kDefaultMemberName, u"Player");
  AddMember(0x100, true);                              // 0: this console, the session user below
  AddMember(0x101, false, 1, 5);                       // 1: remote, group 5
  AddMember(0x102, false, 2, 5);                       // 2: remote, same group as 1: dropped
  AddMember(0x103, false, 0);                          // 3: remote but not in the session
  AddMember(LocalXuid(), false, 1);                    // 4: remote, the session user's id
  library().member(0).on_this_console = uint32_t(-3);  // negative counts as on this console
  library().member(1).name = name;
  // The lookup of member 3 finds nothing, so its id is stored as 0 and its name becomes the
  // default one.
  library().member(3).absent = true;
  script().query11 = 1;
  script().designated = 2;
  RefreshSessionMemberTable(g());
  EXPECT_EQ(GetSessionMemberCount(g()), 5u);
  EXPECT_EQ(GetLocalSessionMemberCount(g()), 1u);
  EXPECT_EQ(IsUserBitSetInLocalMask(g(), 0), 1u);
  // User 40 has no bit in a 32-bit mask, so the answer is 0 and no shift past the width may
  // happen.
  EXPECT_EQ(IsUserBitSetInLocalMask(g(), 40), 0u);
  // Bits 1 and 4 remain: member 0 is on this console, member 2 shares group 5 with member 1, and
  // member 3 is not in the session.
  EXPECT_EQ(table().remoteMemberMask, 0b10010u);
  // The active user is found by id, not by being on this console, so index 4 wins over the local
  // member 0.
  EXPECT_EQ(table().activeUserMemberIndex, 4u);
  EXPECT_EQ(GetCachedSlot11IsOne(g()), 1);
  // The designated index 2 is kept as that member's id, 0x102, so it can still be compared if
  // indices shift later.
  EXPECT_EQ(table().slot12MemberXuid.get(), 0x102u);
  EXPECT_EQ(GetSessionMemberXuid(g(), 1), 0x101u);
  EXPECT_EQ(GetSessionMemberXuid(g(), 3), 0u);  // lookup found none
  EXPECT_EQ(Name(1), u"a long member name");
  EXPECT_EQ(Name(3), u"Player");
  EXPECT_EQ(IsSlot12MemberPresent(g()), 1u);

  // Slot 15 answering 2 counts as in the session for the mask but is not "1".
  EXPECT_EQ(TableMemberSlot15IsOne(g(), 1), 1u);
  EXPECT_EQ(TableMemberSlot15IsOne(g(), 2), 0u);
  // A negative index is refused before it can reach the table.
  EXPECT_EQ(TableMemberSlot15IsOne(g(), -1), 0u);
  EXPECT_EQ(IndexedMemberSlot15IsOne(g(), 1), 1u);

  // The count drops: old entries stay, but the predicates stop at the count.
  script().member_count = 2;
  RefreshSessionMemberTable(g());
  EXPECT_EQ(GetSessionMemberXuid(g(), 4), LocalXuid());
  EXPECT_EQ(TableMemberSlot15IsOne(g(), 4), 0u);
  EXPECT_EQ(table().activeUserMemberIndex, 0xFFu);  // not among the first two
}

TEST_F(MemberTableTest, CountIsClampedButTheMaskScansAll) {
  StartService();
  for (uint64_t x = 0; x < 15; ++x) AddMember(0x200 + x);
  script().member_count = 15;
  RefreshSessionMemberTable(g());
  EXPECT_EQ(GetSessionMemberCount(g()), 12u);
  // 0x7FFF has 15 bits set. Bits 12 to 14 belong to members beyond the stored count of 12, so a
  // bit of this mask does not prove that the table has a matching entry in use.
  EXPECT_EQ(table().remoteMemberMask, 0x7FFFu);
  // A negative count is treated as 0: no member may be asked, which the emptied call log makes
  // visible.
  script().member_count = -1;
  library().ClearCalls();
  RefreshSessionMemberTable(g());
  EXPECT_EQ(GetSessionMemberCount(g()), 0u);
  EXPECT_EQ(Calls(Object::kMember, xs::kMemberOnThisConsole), 0u);
}

TEST_F(MemberTableTest, PairedRemoteMembersKeepTheLowest) {
  StartService();
  AddMember(1, false, 1, 9);
  AddMember(2, true);
  AddMember(3, false, 1, 9);
  // Members 0 and 2 share group 9, so the mask 0b101 shrinks to 0b001. The local member between
  // them does not break up the pair.
  EXPECT_EQ(BuildRemoteMemberMask(g()), 0x1u);
}

TEST_F(MemberTableTest, PredicatesThroughTheTableIds) {
  StartService();
  AddMember(0x300);
  library().member(0).query10 = 1;
  library().member(0).query12 = 1;
  // The predicates compare with exactly 1, so an answer of 2 gives 0.
  library().member(0).query14 = 2;
  RefreshSessionMemberTable(g());
  EXPECT_EQ(TableMemberSlot10IsOne(g(), 0), 1u);
  EXPECT_EQ(TableMemberSlot12IsOne(g(), 0), 1u);
  EXPECT_EQ(TableMemberSlot14IsOne(g(), 0), 0u);
  EXPECT_EQ(XuidMemberSlot12IsOne(g(), 0x300), 1u);
  EXPECT_EQ(XuidMemberSlot14IsOne(g(), 0x999), 0u);
  // The table still holds member 0, but the predicate asks the service, and without one the answer
  // is 0.
  StopService();
  EXPECT_EQ(TableMemberSlot10IsOne(g(), 0), 0u);
}

TEST_F(MemberTableTest, EventBytes) {
  g().set_u8(kSessionEventByteA, 1);
  g().set_u8(kSessionEventByteB, 1);
  EXPECT_EQ(GetSessionEventFlagA(g()), 1);
  ClearSessionEventFlagA(g());
  EXPECT_EQ(GetSessionEventFlagA(g()), 0);
  // This getter reads event byte B. Clearing byte A has left it at 1, so the two flags are
  // independent.
  EXPECT_EQ(GetSessionRecordByte(g()), 1);
  ClearSessionEventFlagB(g());
  EXPECT_EQ(GetSessionRecordByte(g()), 0);
}

}  // namespace
}  // namespace qf::test
