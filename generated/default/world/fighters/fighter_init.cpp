#include "quillfang_pch.h"

#include "world/fighters/fighter_init.h"

#include "core/files/resource_set.h"
#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "core/sprites/sprite_object_a.h"
#include "platform/crt/std_string.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_kind_record.h"

namespace qf {
namespace {

constexpr int32_t kUnitScale = 256;
constexpr uint32_t kModeWithoutTint = 1;  // display mode that attaches without tint and shadow
constexpr uint32_t kGraphicsReady = 16;   // slot 8's argument

GuestAddr Handle88(GuestAddr f, uint32_t n) {
  return AddrOf(AddrOf(f, &GameObject::actor), &ActorRecord::handles) + n * sizeof(Handle);
}

}  // namespace

GuestAddr GetKindRecord(Guest g, GuestAddr object) {
  return g.ref<GameObject>(object).actor.descriptor;
}

GuestAddr FindKindGraphicsData(Guest g, GuestAddr fighter) {
  GuestAddr record = g.ref<Fighter>(fighter).object.actor.descriptor;
  // A missing kind record reads as one of zeros: no name.
  GuestAddr name = record ? GuestAddr(g.ref<FighterKindRecord>(record).name) : 0;

  // Slot 13 returns the file name by value: the string first, then the fighter.
  stl::LocalString<stl::String> file(g);
  GuestAddr slot13 = g.u32(g.u32(fighter) + 4 * Fighter::kSlotGraphicsFileName);
  rex::CallGuest(g, slot13, file.addr(), fighter, name);
  return ResourceSet::FindFileData(g, GetResourcePack(g), file.data());
}

void Fighter::BindGraphics(Guest g, GuestAddr fighter) {
  GuestAddr data = FindKindGraphicsData(g, fighter);
  uint8_t full = Settings::GetDisplayMode(g, GetSettings(g)) != kModeWithoutTint ? 1 : 0;
  int32_t page = uint16_t(g.ref<Fighter>(fighter).object.body.spritePage);
  SpriteObjectAttachData(g, AddrOf(fighter, &Fighter::sprite), data, 0, page, full, 1, 1, full);

  float value = rex::CallVirtual<float>(g, fighter, kSlotGraphicsFloat);
  g.ref<Fighter>(fighter).sprite.glowSize = value;
  rex::CallVirtual(g, fighter, kSlotRequestAction, kGraphicsReady);
}

void InitFighterBase(Guest g, GuestAddr fighter) {
  Fighter::BindGraphics(g, fighter);
  ActorRecord& a = g.ref<Fighter>(fighter).object.actor;
  a.slotCopy = a.slot;
  HandleRelease(g, Handle88(fighter, 0), 0);
  HandleRelease(g, Handle88(fighter, 3), fighter);
  HandleRelease(g, Handle88(fighter, 4), fighter);

  BodyRecord& body = g.ref<Fighter>(fighter).object.body;
  body.scaleFactorX = kUnitScale;
  body.scaleFactorY = kUnitScale;
  body.frameSpeed = 0;
  a.slotCopy = a.slot;

  // The rule flag read as the bit itself, also while a stage event runs.
  GuestAddr record = GetKindRecord(g, fighter);
  if (record != 0) {
    const auto& k = g.ref<FighterKindRecord>(record);
    bool ruled = GameRuleFlagBit(g);
    a.attributeCodes = uint16_t(ruled ? k.ruled.startValue : k.plain.startValue);
  } else {
    a.attributeCodes = 0;
  }

  // The slot byte indexes the per-slot bytes as the guest does, from +984 on.
  uint8_t slot_byte = g.u8(AddrOf(GetGameState(g), &GameState::slotEntries) + a.slot);
  bool random = (slot_byte & kRandomStatsSlotBit) != 0;
  if (random) {
    Fighter::SetupStatsRandom(g, fighter);
  } else {
    Fighter::SetupStatsFromSlot(g, fighter);
  }
  rex::CallVirtual(g, fighter, Fighter::kSlotInitLast);
}

}  // namespace qf
