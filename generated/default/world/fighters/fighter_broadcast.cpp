/*
 * Sends one effect request to the fighters of two fixed slots, and composes resource paths from a
 * prefix, a name and a suffix. The request functions all end in RequestGlobalEffect, which tests
 * the game mode. The two by-kind path builders look the name up in the kind's data record and
 * differ in their output: one fills a string object, the other a plain byte buffer.
 */
#include "quillfang_pch.h"

#include "world/fighters/fighter_broadcast.h"

#include <cstring>

#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "core/packs/resource_pack.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "platform/crt/std_string.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_kind_record.h"

namespace qf {
namespace {

constexpr uint8_t kBroadcastGameMode = 0;
constexpr uint32_t kBroadcastSlots[] = {1, 2};
constexpr uint32_t kMode1 = 1;  // the display mode with the long prefix

GuestAddr KindName(Guest g, uint32_t kind) {
  // A kind past the table, or one whose table word is 0, yields address 0, so its path is just
  // prefix plus suffix.
  if (kind >= kFighterKinds) {
    REX_LOG_ONCE(rex::WorldLog(), warn, "fighter kind {} has no data record; empty name", kind);
    return 0;
  }
  GuestAddr record = g.u32(kFighterKindRecordTable + 4 * kind);
  return record ? GuestAddr(g.ref<FighterKindRecord>(record).name) : 0;
}

// The member prefix of the display mode: its own, longer one in mode 1.
struct MemberPrefix {
  GuestAddr text;
  uint32_t length;
};
MemberPrefix MemberPrefixOfDisplayMode(Guest g) {
  if (Settings::GetDisplayMode(g, GetSettings(g)) == kMode1) {
    return {kMemberPrefixMode1, kMemberPrefixMode1Length};
  }
  return {kMemberPrefix, kMemberPrefixLength};
}

}  // namespace

void RequestGlobalEffect(Guest g, float a, float b, uint32_t count) {
  if (GameStateView(g).gameMode != kBroadcastGameMode) return;
  // The second slot is looked up after the first fighter's call has returned, so it reflects
  // changes made by that call.
  for (uint32_t slot : kBroadcastSlots) {
    GuestAddr fighter = SlotFighter(g, slot);
    if (fighter != 0) rex::CallVirtual(g, fighter, Fighter::kSlotBroadcast, a, b, count);
  }
}

void RequestGlobalEffectDefault(Guest g, uint32_t count) {
  float f = g.f32(addr::kFloat82008814);
  RequestGlobalEffect(g, f, f, count);
}

void RequestGlobalEffect260(Guest g) {
  RequestGlobalEffectDefault(g, kBroadcastCount260);
}

GuestAddr BuildResourcePath(Guest g, GuestAddr string, GuestAddr, GuestAddr name) {
  stl::String::Construct(g, string);
  const MemberPrefix prefix = MemberPrefixOfDisplayMode(g);
  stl::String::Append(g, string, prefix.text, prefix.length);
  stl::String::AppendText(g, string, name);
  stl::String::Append(g, string, kResourcePathSuffix, kResourcePathSuffixLength);
  return string;
}

GuestAddr BuildResourcePathFromTable(Guest g, GuestAddr string, uint32_t kind) {
  return BuildResourcePath(g, string, 0, KindName(g, kind));
}

bool ComposeResourcePathFromTable(Guest g, GuestAddr out, uint32_t capacity, uint32_t kind) {
  const MemberPrefix prefix = MemberPrefixOfDisplayMode(g);
  // The 1 is the terminating zero. The test below also keeps the unsigned capacity - fixed from
  // wrapping.
  const uint32_t fixed = prefix.length + kResourcePathSuffixLength + 1;
  if (capacity < fixed) return false;
  const GuestAddr name = KindName(g, kind);
  uint32_t length = 0;
  if (name) {
    const uint8_t* text = g.host(name);
    // Searches the room left for the name and its zero: with prefix length 6 and capacity 32,
    // fixed is 11 and 22 bytes are searched, so up to 21 characters fit (6 + 21 + 4 + 1 = 32).
    // Failing here precedes any write.
    const void* end = std::memchr(text, 0, capacity - fixed + 1);
    if (!end) return false;
    length = uint32_t(static_cast<const uint8_t*>(end) - text);
  }
  uint8_t* at = g.host(out);
  std::memcpy(at, g.host(prefix.text), prefix.length);
  at += prefix.length;
  if (length) std::memcpy(at, g.host(name), length);
  at += length;
  std::memcpy(at, g.host(kResourcePathSuffix), kResourcePathSuffixLength);
  at[kResourcePathSuffixLength] = 0;
  return true;
}

}  // namespace qf
