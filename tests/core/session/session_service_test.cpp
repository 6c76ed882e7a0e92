/*
 * Checks the wrappers around the session service, along with the state words and property routines
 * beside them. Until StartService has run there is no service, and the wrappers must answer with a
 * default of their own; with a service they pass the question on to the library fake, whose
 * answers the tests script. The tests compare the return value, the guest words, the recorded
 * calls and whether the session mutex was held during them. The pump, the slot 5 call and the
 * release of the search hold it; the state query and the property setter do not.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/session/member_table.h"
#include "core/session/session_functions.h"
#include "core/session/session_service.h"
#include "rex/ppc/shared_word.h"
#include "tests/core/support/session_fixture.h"

namespace qf::test {
namespace {

namespace xs = xsession;

class SessionServiceTest : public SessionTest {};

// A wrapper with its arguments bound, and the answer it gives when there is nothing to ask.
// Answers are widened to 64 bits, so the sign matters: the -1 of GetState becomes all ones, while
// that of Slot6 goes through uint32_t and stays 0xFFFFFFFF.
struct DefaultCase {
  const char* name;
  std::function<uint64_t(Guest)> call;
  uint64_t expected;
};

// Every wrapper's answer without a service, and with a service that has no member 5 nor a member
// of id 77 (the member wrappers' defaults).
TEST_F(SessionServiceTest, WrappersAnswerTheirDefaults) {
  // The defaults are not all 0: a missing member counts as ready and its slot 20 as zero, both
  // answered with 1, the index finders answer 255, and the name is the address of a default text.
  const DefaultCase cases[] = {
      {"GetState", [](Guest g) { return uint64_t(int64_t(SessionServiceGetState(g))); },
       uint64_t(-1)},
      {"IsState6", [](Guest g) { return SessionServiceIsState6(g); }, 0},
      {"Slot5", [](Guest g) { return SessionServiceCallSlot5Locked(g); }, 0},
      {"Slot11", [](Guest g) { return SessionServiceSlot11IsOne(g); }, 0},
      {"Count", [](Guest g) { return uint64_t(SessionServiceGetMemberCount(g)); }, 0},
      {"Slot20", [](Guest g) { return SessionServiceSlot20IsOne(g); }, 0},
      {"Slot33", [](Guest g) { return SessionServiceCallSlot33(g); }, 0},
      {"Member", [](Guest g) { return SessionServiceGetMember(g, 5); }, 0},
      {"ByXuid", [](Guest g) { return SessionServiceGetMemberByXuid(g, 77); }, 0},
      {"Xuid", [](Guest g) { return SessionMemberGetXuid(g, 5); }, 0},
      {"Name", [](Guest g) { return SessionMemberGetName(g, 5); }, kDefaultMemberName},
      {"Slot6", [](Guest g) { return uint64_t(uint32_t(SessionMemberGetSlot6(g, 5))); },
       0xFFFFFFFF},
      {"Ready", [](Guest g) { return SessionServiceMemberReady(g, 5); }, 1},
      {"M11", [](Guest g) { return SessionMemberSlot11IsOne(g, 5); }, 0},
      {"M12", [](Guest g) { return SessionMemberSlot12IsOne(g, 5); }, 0},
      {"M14", [](Guest g) { return SessionMemberSlot14IsOne(g, 5); }, 0},
      {"M20", [](Guest g) { return SessionMemberSlot20IsZero(g, 5); }, 1},
      {"X20", [](Guest g) { return SessionMemberByXuidSlot20IsZero(g, 77); }, 1},
      {"FindXuid", [](Guest g) { return SessionFindMemberIndexByXuid(g, 77); }, 255},
      {"FindLocal", [](Guest g) { return SessionFindLocalUserMemberIndex(g); }, 255},
      {"Slot12Xuid", [](Guest g) { return SessionServiceGetSlot12MemberXuid(g); }, 0},
      {"Slot12Index", [](Guest g) { return SessionServiceGetSlot12MemberIndex(g); }, 255},
      {"CountXuid", [](Guest g) { return CountMembersWithSlot17ForXuid(g, 77); }, 0},
      {"Byte3Two", [](Guest g) { return IsProperty1FByte3Two(g); }, 0},
      {"SetProp", [](Guest g) { return SessionServiceSetIntProperty(g, kPropertyInt0A, 1); }, 0},
  };
  // Without a service nothing reaches the library.
  for (const auto& c : cases) EXPECT_EQ(c.call(g()), c.expected) << c.name;
  EXPECT_EQ(AllCalls(), 0u);
  // These two return nothing to compare, so the call count after them is their check.
  SessionServiceRunSlot6WhenReady(g());
  ReleaseSessionSearch(g());
  EXPECT_EQ(AllCalls(), 0u);

  // With a service and no such member, the member wrappers keep their defaults.
  StartService();
  // A single member with id 1 keeps index 5 and id 77 absent.
  AddMember(1);
  for (const auto& c : cases) {
    std::string n = c.name;
    // Skipped because a running service can answer these with something other than the default;
    // Count, for one, now has a member to report.
    if (n == "GetState" || n == "Slot5" || n == "Count" || n == "Slot33" || n == "FindLocal" ||
        n == "IsState6")
      continue;
    EXPECT_EQ(c.call(g()), c.expected) << c.name << " with a service";
  }
}

TEST_F(SessionServiceTest, PumpCountsWithAndWithoutServiceUnderTheMutex) {
  EXPECT_EQ(SessionServicePump(g()), 1u);
  // The count rises without a service too, so it measures passes and not pumps of the library.
  EXPECT_EQ(g().u32(kSessionPumpCount), 1u);
  EXPECT_EQ(AllCalls(), 0u);
  StartService();
  EXPECT_EQ(SessionServicePump(g()), 1u);
  EXPECT_EQ(g().u32(kSessionPumpCount), 2u);
  EXPECT_EQ(MutexHeld(Object::kService, xs::kServicePump), true);
  // Released on the way out: another thread could take it now.
  auto m = xapi::LookupObjectAs<xapi::Mutex>(g().u32(kSessionMutex));
  // A mutex still owned after the pump would block every other thread that takes it.
  EXPECT_FALSE(m->OwnedByCallingThread());
}

TEST_F(SessionServiceTest, Slot5OnlyInStatesOneToSixUnderTheMutex) {
  StartService();
  // The flag's value is what the library call receives, as the last check of the test shows.
  g().set_u8(kSessionSlot5Flag, 1);
  // 0 and 7 lie just outside the range of 1 to 6, and -1 is below it; the slot may not be called
  // for them.
  for (int32_t state : {0, 7, -1}) {
    script().state = state;
    EXPECT_EQ(SessionServiceCallSlot5Locked(g()), 0u) << state;
  }
  EXPECT_EQ(Calls(Object::kService, xs::kServiceApplyFlag), 0u);
  for (int32_t state : {1, 6}) {
    script().state = state;
    EXPECT_EQ(SessionServiceCallSlot5Locked(g()), 1u) << state;
  }
  EXPECT_EQ(Calls(Object::kService, xs::kServiceApplyFlag), 2u);
  EXPECT_EQ(MutexHeld(Object::kService, xs::kServiceApplyFlag), true);
  // The state is asked without the mutex; only the call that applies the flag is made under it.
  EXPECT_EQ(MutexHeld(Object::kService, xs::kServiceState), false);
  EXPECT_EQ(library().calls().back().args.at(0), 1u);
}

TEST_F(SessionServiceTest, Slot6NeedsHostTwoMembersAndSlot20) {
  StartService();
  AddMember(1);
  // Both queries say yes from the start, so it is the single member that stops the first call.
  script().query11 = 1;
  script().query20 = 1;
  SessionServiceRunSlot6WhenReady(g());
  EXPECT_EQ(Calls(Object::kService, xs::kServiceOperation6), 0u);  // one member
  AddMember(2);
  // A failing result has no way back to the caller, since the wrapper returns nothing; the call is
  // still counted.
  script().operation6 = -5;
  SessionServiceRunSlot6WhenReady(g());
  EXPECT_EQ(Calls(Object::kService, xs::kServiceOperation6), 1u);
  // Withdrawing slot 20 alone is enough to stop the call, and the count stays at 1.
  script().query20 = 0;
  SessionServiceRunSlot6WhenReady(g());
  EXPECT_EQ(Calls(Object::kService, xs::kServiceOperation6), 1u);
}

TEST_F(SessionServiceTest, Slot33PassesAZeroedWord) {
  StartService();
  EXPECT_EQ(SessionServiceCallSlot33(g()), 1u);
  // The wrapper turns the result round: a library answer of 1 makes it return 0.
  script().operation33 = 1;
  EXPECT_EQ(SessionServiceCallSlot33(g()), 0u);
  auto c = library().calls().back();
  EXPECT_EQ(c.args.size(), 5u);
  // The or is 0 only if each of the four arguments is 0.
  EXPECT_EQ(c.args[0] | c.args[1] | c.args[2] | c.args[3], 0u);
}

TEST_F(SessionServiceTest, ReleaseSearchUnderTheMutex) {
  StartService();
  rex::GuestStackFrame frame(g(), 4);
  script().search_one = 0;
  ASSERT_EQ(rex::CallVirtual<int32_t>(g(), library().service(), xs::kServiceSearchOne, 0u,
                                      uint64_t(9), kSessionSearch),
            0);
  // Makes sure there is a search to release; otherwise the checks that follow would prove nothing.
  ASSERT_NE(g().u32(kSessionSearch), 0u);
  ReleaseSessionSearch(g());
  EXPECT_EQ(g().u32(kSessionSearch), 0u);
  EXPECT_EQ(MutexHeld(Object::kSearch, xs::kSearchRelease), true);
  // The word cleared by the first release makes this one do nothing. Without the clearing the same
  // search would be released twice.
  ReleaseSessionSearch(g());
  EXPECT_EQ(Calls(Object::kSearch, xs::kSearchRelease), 1u);
}

TEST_F(SessionServiceTest, FindersAndCounts) {
  StartService();
  // Ids 100 to 113 take the indexes 0 to 13. The last argument is 1 for the first three only;
  // these are the ones counted through slot 17 below, where the absence of member 1 leaves 2 of
  // them.
  for (uint64_t x = 100; x < 114; ++x) AddMember(x, false, 1, x < 103 ? 1 : 0);
  // By id: index 11 is found, index 12 never (only twelve are walked).
  EXPECT_EQ(SessionFindMemberIndex(g(), library().member_object(11)), 11);
  EXPECT_EQ(SessionFindMemberIndex(g(), library().member_object(12)), 255);
  // The search by xuid goes further than the twelve members walked above and reaches index 13.
  EXPECT_EQ(SessionFindMemberIndexByXuid(g(), 113), 13);
  // A missing member inside the loop is skipped.
  library().member(1).absent = true;
  EXPECT_EQ(SessionFindMemberIndexByXuid(g(), 102), 2);
  EXPECT_EQ(CountMembersWithSlot17ForXuid(g(), 100), 2u);  // itself and member 2
  EXPECT_EQ(CountMembersWithSlot17(g(), 0), 0u);
  // Member 12 has an id to return, 112, but lies beyond the twelve members that the index search
  // walks, so its index reads 255. Member 3 is within them.
  script().designated = 12;
  EXPECT_EQ(SessionServiceGetSlot12MemberXuid(g()), 112u);
  EXPECT_EQ(SessionServiceGetSlot12MemberIndex(g()), 255);
  script().designated = 3;
  EXPECT_EQ(SessionServiceGetSlot12MemberIndex(g()), 3);

  // The session user: found by the local profile's id; 255 when its id cannot be read.
  AddMember(LocalXuid());
  // The local profile was added as the fifteenth member, hence index 14.
  EXPECT_EQ(SessionFindLocalUserMemberIndex(g()), 14);
  g().set_u32(kSessionUserIndex, 2);
  EXPECT_EQ(SessionFindLocalUserMemberIndex(g()), 255);
}

// A library that lists only the members present: the members after one that left move up.
TEST_F(SessionServiceTest, MembersAfterOneThatLeftMoveUpWhenListedCompactly) {
  StartService();
  for (uint64_t x = 100; x < 103; ++x) AddMember(x);
  library().member(0).absent = true;
  EXPECT_EQ(SessionServiceGetMemberCount(g()), 3);
  EXPECT_EQ(SessionServiceGetMember(g(), 0), 0u) << "by default the index stays, empty";
  // The absent member is now left out: the count drops from 3 to 2, and old indexes 1 and 2 become
  // 0 and 1. An index kept from before a leave can therefore name a different member afterwards.
  script().compact = true;
  EXPECT_EQ(SessionServiceGetMemberCount(g()), 2);
  EXPECT_EQ(SessionServiceGetMember(g(), 0), library().member_object(1));
  EXPECT_EQ(SessionServiceGetMember(g(), 1), library().member_object(2));
  EXPECT_EQ(SessionServiceGetMember(g(), 2), 0u);
}

TEST_F(SessionServiceTest, PropertyGettersAndSetters) {
  StartService();
  library().SetProperty({kPropertyInt1F, 1, 0x00010102, {}});
  // Stored with type 2, while the other property has type 1; this is what makes the integer setter
  // refuse it further down.
  library().SetProperty({kPropertyInt18, 2, 0x1234, {}});
  GuestAddr out = Alloc(8);
  // A pattern in the output word shows whether a getter that fails has written to it.
  g().set_u32(out, 0xAAAAAAAA);
  EXPECT_EQ(SessionServiceGetIntProperty0A(g(), out), 0u);
  EXPECT_EQ(g().u32(out), 0xAAAAAAAAu);  // left as it was
  EXPECT_EQ(SessionServiceGetProperty1FThunk(g(), out), 1u);
  EXPECT_EQ(g().u32(out), 0x00010102u);
  // The value 0x00010102 has the bytes 00 01 01 02 in guest order, so byte 1 is 1 and byte 3 is 2.
  EXPECT_EQ(GetProperty1FByte1(g(), out), 1u);
  EXPECT_EQ(g().u8(out), 0x01);
  EXPECT_EQ(IsProperty1FByte3Two(g()), 1u);

  // Type 2 is refused and the session keeps its value; slot 23 is not called.
  EXPECT_EQ(SessionServiceSetIntProperty18(g(), 7), 0u);
  EXPECT_EQ(Calls(Object::kService, xs::kServiceSetProperty), 0u);
  g().set_u32(out, 0x02000003);
  EXPECT_EQ(SessionServiceSetIntProperty1F(g(), out), 1u);
  // The value sits 16 bytes into the property record; reading it there shows that the session
  // itself changed.
  EXPECT_EQ(g().u32(library().PropertyRecord(kPropertyInt1F) + 16), 0x02000003u);
  script().set_property = 1;
  EXPECT_EQ(SessionServiceSetIntProperty1F(g(), out), 0u);
  // None of these take the mutex.
  EXPECT_EQ(MutexHeld(Object::kService, xs::kServiceSetProperty), false);
}

// Each getter and setter of one property, run at its guest address: the property it reads or
// writes, as the game's list of them pairs addresses and ids.
TEST_F(SessionServiceTest, EachPropertyRoutineAtItsAddressReachesItsProperty) {
  // Registering the routines under their guest addresses lets CallGuest reach them as guest code
  // does, so a wrong pair of address and routine in the table is caught too.
  for (const auto& r : kSessionFunctions) runtime().RegisterFunction(uint32_t(r.guest), r.host);
  StartService();
  const uint32_t ids[] = {0x10000008, 0x1000000A, 0x10000018, 0x10000019,
                          0x1000001A, 0x1000001B, 0x1000001F};
  // Each property starts with the low byte of its own id, 0x18 for 0x10000018, so a getter that
  // reads the wrong one returns a number that gives it away.
  for (uint32_t id : ids) SetIntProperty(id, id & 0xFF);
  struct Row {
    GuestAddr address;
    uint32_t id;
  };
  GuestAddr out = Alloc(4);
  for (const Row& r :
       {Row{0x8242E4E0, 0x10000008}, Row{0x8242DFD8, 0x1000000A}, Row{0x8242E080, 0x10000018},
        Row{0x8242E128, 0x10000019}, Row{0x8242E1D0, 0x1000001A}, Row{0x8242E278, 0x1000001B}}) {
    g().set_u32(out, 0);
    EXPECT_EQ(rex::CallGuest<uint32_t>(g(), r.address, out), 1u) << std::hex << r.address;
    EXPECT_EQ(g().u32(out), r.id & 0xFF) << std::hex << r.address;
  }
  for (const Row& r :
       {Row{0x8242E588, 0x1000000A}, Row{0x8242E5A8, 0x10000018}, Row{0x8242E5B8, 0x10000019},
        Row{0x8242E5C8, 0x1000001A}, Row{0x8242E5D8, 0x1000001B}}) {
    // The value written is the id plus 0x100, such as 0x10000118, which equals none of the
    // starting values.
    EXPECT_EQ(rex::CallGuest<uint32_t>(g(), r.address, r.id + 0x100), 1u) << std::hex << r.address;
    // All seven properties are read after each setter, so one that also changes another property
    // is noticed.
    for (uint32_t id : ids) {
      EXPECT_EQ(IntProperty(id), id == r.id ? id + 0x100 : id & 0xFF) << std::hex << r.address;
    }
    // Puts the starting value back, as the next row expects it in every property but its own.
    SetIntProperty(r.id, r.id & 0xFF);
  }
  // The setter of 0x1000001F takes the address of the value.
  g().set_u32(out, 0x01020304);
  EXPECT_EQ(rex::CallGuest<uint32_t>(g(), 0x8242E5E8, out), 1u);
  EXPECT_EQ(IntProperty(0x1000001F), 0x01020304u);
}

TEST_F(SessionServiceTest, StateWords) {
  for (auto [mode, one] : {std::pair{1u, 1u}, {2u, 0u}, {7u, 0u}}) {
    rex::StoreSharedU32(g().base, kSessionModeWord, mode);
    EXPECT_EQ(IsSessionModeOne(g()), one);
  }
  SetSessionModeOne(g());
  EXPECT_EQ(rex::LoadSharedU32(g().base, kSessionModeWord), 1u);
  EXPECT_EQ(IsLastJoinResultCode80155202(g()), 0u);
  g().set_u32(kLastJoinResult, 0x80155202);
  EXPECT_EQ(IsLastJoinResultCode80155202(g()), 1u);
  g().set_u32(0x829A0908, 2);
  g().set_u8(0x829A1912, 3);
  // With 2 in the word and 3 in the byte the answer is -1, so it is signed and not held at 0.
  EXPECT_EQ(SessionListUnmarkedCount(g()), -1);
  // Fills 40 bytes from 4 in front of the values: 4 before, 32 of values and 4 after. The clear
  // must wipe the 32 and leave the words on both sides alone.
  std::memset(g().host(kSessionCreateValues64 - 4), 0xEE, 40);
  ClearSessionCreateValues64(g());
  EXPECT_EQ(g().u32(kSessionCreateValues64 - 4), 0xEEEEEEEEu);
  EXPECT_EQ(U64(kSessionCreateValues64 + 24), 0u);
  EXPECT_EQ(g().u32(kSessionCreateValues64 + 32), 0xEEEEEEEEu);
}

}  // namespace
}  // namespace qf::test
