/*
 * Summarises the system's online group list and answers lookups in it. RefreshOnlineGroupList
 * fetches the list into guest memory and derives two summary bytes; IsGroupCallUnavailable tests
 * those bytes, so its answer is as fresh as the last refresh. The remote lookups walk the buffer
 * on each call and count only users who do not belong to this console. System functions are
 * reached through CallGroup, where the caller picks the code that stands for a missing entry
 * point.
 */
#include "quillfang_pch.h"

#include <cstring>

#include "core/system/online_group.h"
#include "core/system/user_signin.h"
#include "core/text/string_routines.h"
#include "platform/crt/std_string.h"
#include "platform/xam/xuser.h"
#include "platform/xapi/xoverlapped.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf {
namespace {

enum GroupFunction : uint32_t {
  kFetch = 0,
  kCallForUser = 4,
  kCallWithPair = 8,
  kShowUi = 16,
};

// The list's count as the system wrote it; a count above the buffer's 32 entries reads as 32.
uint32_t EntryCount(Guest g) {
  // The clamp keeps every index below the count inside the buffer: 8 + 32 * 120 is exactly its
  // 3848 bytes.
  uint32_t count = g.u32(kOnlineGroupList);
  if (count > kGroupEntries) {
    REX_LOG_ONCE(rex::SystemLog(), warn, "online group list count {} read as {}", count,
                 kGroupEntries);
    return kGroupEntries;
  }
  return count;
}

// Does no range check, so callers pass an index below EntryCount. Entry 2 starts 8 + 2 * 120 = 248
// bytes into the list.
GuestAddr Entry(uint32_t i) {
  return kOnlineGroupList + kGroupEntryFirst + kGroupEntryStride * i;
}

uint64_t EntryXuid(Guest g, uint32_t i) {
  return rex::LoadU64(g.base, Entry(i));
}

// Calls a group function, or answers `unavailable` when its entry point is 0.
template <class... A>
uint32_t CallGroup(Guest g, uint32_t function, uint32_t unavailable, A... args) {
  GuestAddr target = g.u32(kOnlineGroupEntryTable + function);
  if (target == 0) {
    REX_LOG_ONCE(rex::SystemLog(), info, "online group functions are offline");
    return unavailable;
  }
  return rex::CallGuest<uint32_t>(g, target, args...);
}

}  // namespace

void RefreshOnlineGroupList(Guest g) {
  uint32_t r = CallGroup(g, kFetch, kGroupNotImplemented, 1u, kOnlineGroupList);
  // Both bytes are cleared before the result is tested, so a list that is gone leaves them at 0.
  g.set_u8(kGroupLocalUserCount, 0);
  g.set_u8(kGroupHasActiveUser, 0);
  if (r == kGroupListGone) {
    std::memset(g.host(kOnlineGroupList), 0, kOnlineGroupListSize);
    return;
  }
  for (uint32_t i = 0; i < EntryCount(g); ++i) {
    if (IsGroupEntryLocalUser(g, i))
      g.set_u8(kGroupLocalUserCount, uint8_t(g.u8(kGroupLocalUserCount) + 1));
    if (IsGroupEntryLocalUser(g, i) && EntryXuid(g, i) == GetActiveUserId64(g))
      g.set_u8(kGroupHasActiveUser, 1);
  }
}

uint32_t IsGroupEntryLocalUser(Guest g, uint32_t entry) {
  if (entry >= EntryCount(g)) return 0;
  return IsLocalUserXuid(g, EntryXuid(g, entry));
}

// k counts remote entries from 0. With local, remote, local, remote and k = 1, entry 1 lowers k to
// 0 and entry 3 is returned; k = 2 finds nothing and gives -1.
int32_t FindRemoteGroupEntry(Guest g, uint32_t k) {
  uint32_t count = EntryCount(g);
  for (uint32_t i = 0; i < count; ++i) {
    if (IsLocalUserXuid(g, EntryXuid(g, i))) continue;
    if (k == 0) return int32_t(i);
    --k;
  }
  return -1;
}

uint32_t RemoteGroupEntryFlag3(Guest g, uint32_t k) {
  int32_t i = FindRemoteGroupEntry(g, k);
  if (i < 0) return 0;
  return (g.u32(Entry(uint32_t(i)) + kGroupEntryFlags) >> 3) & 1;
}

uint32_t GetRemoteGroupEntryName(Guest g, GuestAddr out, uint32_t k) {
  stl::WString::Assign(g, out, 0, 0);
  int32_t i = FindRemoteGroupEntry(g, k);
  // An entry's name is read within its 16 bytes, terminated or not.
  stl::LocalString<stl::String> narrow(g);
  if (i < 0) {
    stl::String::AssignText(g, narrow.addr(), kDefaultGroupEntryName);
  } else {
    GuestAddr name = Entry(uint32_t(i)) + kGroupEntryName;
    uint32_t n = 0;
    while (n < kGroupEntryNameBytes && g.u8(name + n) != 0) ++n;
    stl::String::Assign(g, narrow.addr(), name, n);
  }
  stl::LocalString<stl::WString> wide(g);
  MultiByteToWideString(g, wide.addr(), narrow.addr(), 0, 0);
  stl::WString::Assign(g, out, wide.data(), stl::WString::Length(g, wide.addr()));
  return 1;
}

uint32_t IsGroupCallUnavailable(Guest g) {
  return g.u8(kGroupLocalUserCount) == 0 || g.u8(kGroupHasActiveUser) == 0 ? 1 : 0;
}

uint32_t ShowGroupUiForActiveUser(Guest g) {
  // Success is a result of 0, so the non-zero code given for a missing entry point also answers 0
  // here.
  return CallGroup(g, kShowUi, kGroupCallUnavailable, uint32_t(GetActivePadWord(g))) == 0 ? 1 : 0;
}

uint32_t GroupCallWithPair(Guest g, uint64_t a, uint64_t b) {
  if (IsGroupCallUnavailable(g)) return 0;
  // The callee takes the two values by guest address, so they are laid out as two 8-byte words in
  // a 16-byte guest stack frame.
  rex::GuestStackFrame pair(g, 16);
  rex::StoreU64(g.base, pair.addr(), a);
  rex::StoreU64(g.base, pair.addr() + 8, b);
  // The call's result is not passed on: the 1 below means the group bytes allowed the call, not
  // that it succeeded.
  CallGroup(g, kCallWithPair, kGroupNotImplemented, 1u, uint32_t(GetActivePadWord(g)), pair.addr());
  return 1;
}

uint32_t GroupCallForActiveUser(Guest g) {
  if (IsGroupCallUnavailable(g)) return 0;
  return CallGroup(g, kCallForUser, kGroupCallUnavailable, 1u, uint32_t(GetActivePadWord(g)), 0u,
                   0u) == 0
             ? 1
             : 0;
}

}  // namespace qf
