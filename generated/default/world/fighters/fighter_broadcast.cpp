#include "quillfang_pch.h"

#include "world/fighters/fighter_broadcast.h"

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
  if (kind >= kFighterKinds) {
    REX_LOG_ONCE(rex::WorldLog(), warn, "fighter kind {} has no data record; empty name", kind);
    return 0;
  }
  GuestAddr record = g.u32(kFighterKindRecordTable + 4 * kind);
  return record ? GuestAddr(g.ref<FighterKindRecord>(record).name) : 0;
}

}  // namespace

void RequestGlobalEffect(Guest g, float a, float b, uint32_t count) {
  if (GameStateView(g).game_mode != kBroadcastGameMode) return;
  for (uint32_t slot : kBroadcastSlots) {
    GuestAddr fighter = HandleGet(g, GameStateSlotHandle(slot));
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
  if (Settings::GetDisplayMode(g, GetSettings(g)) == kMode1) {
    stl::String::Append(g, string, kMemberPrefixMode1, kMemberPrefixMode1Length);
  } else {
    stl::String::Append(g, string, kMemberPrefix, kMemberPrefixLength);
  }
  stl::String::AppendText(g, string, name);
  stl::String::Append(g, string, kResourcePathSuffix, kResourcePathSuffixLength);
  return string;
}

GuestAddr BuildResourcePathFromTable(Guest g, GuestAddr string, uint32_t kind) {
  return BuildResourcePath(g, string, 0, KindName(g, kind));
}

}  // namespace qf
