/*
 * Builds fighters from a spawn record: a range check on the slot, allocation and guest
 * constructor, the common fields, the kind's own hook, then the controller. SpawnFighter first
 * completes the record from the defaults table, while the companion path fills its own record and
 * goes straight to the factory. A spawn that fails answers 0 and leaves the slot handle as it was.
 */
#include "quillfang_pch.h"

#include "world/fighters/fighter_factory.h"

#include <string_view>
#include <utility>

#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "platform/crt/crt.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "world/actions/command_dispatch.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"

namespace qf {
namespace {

// SceneWork's vector (+128) whose four words every fighter spawned in game mode 0 takes as its
// sprite's glow colour (+976).
constexpr uint32_t kSceneWorkGlowVector = 8;

// The kinds' class table refers kinds past 56 to kind 2's class; their defaults likewise.
uint32_t ClassKind(uint32_t kind) {
  return kind < kFighterKinds ? kind : kFallbackFighterKind;
}

const KindSpawnDefaults& Defaults(Guest g, uint32_t kind) {
  return g.ref<KindSpawnDefaults>(kKindSpawnDefaults + sizeof(KindSpawnDefaults) * ClassKind(kind));
}

}  // namespace

GuestAddr ConstructKindObject(Guest g, const char* family, uint32_t kind, uint32_t bytes,
                              GuestAddr constructor) {
  // Kinds are below 256 and the families two: the set stays small.
  static rex::OnceKeys<std::pair<std::string_view, uint32_t>> reported;
  GuestAddr block = crt::OperatorNew(g, bytes);
  if (block == 0) return 0;
  GuestAddr object = rex::CallGuest<GuestAddr>(g, constructor, block);
  if (object == 0) {
    crt::OperatorDelete(g, block);
    // The key holds a view of the family name, not a copy, so the string passed in must live as
    // long as the program.
    if (reported.First(std::pair<std::string_view, uint32_t>{family, kind})) {
      rex::WorldLog().warn("{} kind {} is not built (constructor 0x{:08X}); no {}", family, kind,
                           constructor, family);
    }
  }
  return object;
}

void ClearSpawnRecord(Guest g, GuestAddr record) {
  SpawnRecord& r = g.ref<SpawnRecord>(record);
  r.slot = r.flags = r.kind = r.defaultB = r.defaultD = r.team = r.level = 0;
  r.controller = 0;
  r.spawnValue = 0;
  r.defaultC = r.defaultE = 0;
  r.x = r.z = 0;
}

GuestAddr SpawnFighter(Guest g, GuestAddr record, uint32_t kind, uint32_t slot, int32_t x,
                       int32_t z) {
  SpawnRecord& r = g.ref<SpawnRecord>(record);
  uint8_t flags = r.flags;
  r.slot = uint8_t(slot);
  r.kind = uint8_t(kind);
  const KindSpawnDefaults& d = Defaults(g, r.kind);
  if (!(flags & SpawnRecord::kFlagKeepTeam)) r.team = uint8_t(d.team);
  r.defaultB = uint8_t(d.defaultB);
  r.defaultC = d.defaultC;
  r.defaultD = uint8_t(d.defaultD);
  r.defaultE = d.defaultE;
  r.x = x;
  r.z = z;
  return FighterFactory(g, record);
}

GuestAddr FighterFactory(Guest g, GuestAddr record) {
  const SpawnRecord& r = g.ref<SpawnRecord>(record);
  uint32_t kind = r.kind;
  uint32_t slot = r.slot;
  // Checked before anything is allocated, so a refusal has nothing to undo.
  if (slot >= GameState::kFighterSlots) {
    rex::WorldLog().warn("fighter kind {} refused: slot {} is outside the slot table", kind, slot);
    return 0;
  }
  // Kind 60 is built with kind 2's size and constructor, yet the body below still records 60.
  const FighterKindEntry& e = kFighterKindClasses[ClassKind(kind)];
  GuestAddr fighter = ConstructKindObject(g, "fighter", kind, e.bytes, e.constructor);
  if (fighter == 0) return 0;

  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  ActorRecord& a = f.object.actor;
  a.slot = uint8_t(slot);
  HandleRelease(g, GameStateSlotHandle(slot), fighter);
  b.kind = uint8_t(kind);
  b.spawnValue = r.spawnValue;
  b.spritePage = r.spawnValue;
  b.position[0] = r.x;
  b.position[1] = 0;
  b.familyWord = 0;
  b.position[2] = r.z;
  // While gauge A is negative, AddExperience and RegenerateGaugeB return early, so neither acts
  // until real values are set.
  a.gaugeBMax = -1;
  a.gaugeB = -1;
  a.gaugeAMax = -1;
  a.gaugeA = -1;
  a.team = r.team;
  a.teamB = r.team;
  BeginAction(g, fighter);  // inline in the factory, the same stores
  a.command = 1;
  a.playerIndex = 255;
  a.level = r.level;
  // Runs after the common stores so that the kind can read or replace them; a store moved below
  // this call would overwrite the kind's choice.
  rex::CallVirtual(g, fighter, Fighter::kSlotSpawned);

  // Done after the hook, so in mode 0 the scene's colour replaces one the kind may have set.
  if (GameStateView(g).gameMode == 0) {
    const auto& scene = g.ref<SceneWork>(GlobalRecordAddress(GlobalRecord::kSceneWork));
    auto& glow = g.ref<Fighter>(fighter).sprite.glowColour;
    for (uint32_t i = 0; i < 4; ++i) glow[i] = scene.vectors[kSceneWorkGlowVector][i];
  }
  // The result is not tested: the fighter is returned even when no controller could be attached.
  ControllerFactory(g, fighter, g.ref<SpawnRecord>(record).controller);
  return fighter;
}

GuestAddr SpawnCompanionFighter(Guest g, GuestAddr owner, int32_t x, int32_t z) {
  rex::GuestStackFrame frame(g, sizeof(SpawnRecord));
  GuestAddr record = frame.addr();
  ClearSpawnRecord(g, record);
  SpawnRecord& r = g.ref<SpawnRecord>(record);
  r.x = x;
  r.z = z;
  r.flags = 0;
  r.controller = 0;
  r.slot = kCompanionSlot;
  r.team = 0;
  r.kind = kCompanionKind;
  r.defaultB = r.defaultD = 0;
  r.defaultC = r.defaultE = 0;
  // Goes past SpawnFighter, so the defaults of kind 6 are not applied and team, level and the
  // default fields stay 0.
  GuestAddr fighter = FighterFactory(g, record);
  if (fighter == 0) return 0;
  // Asked for here because the factory does not hand back a controller, and the owner has to be
  // written into this one.
  GuestAddr controller = ControllerFactory(g, fighter, kCompanionController);
  if (controller != 0) {
    HandleRelease(g, AddrOf(controller, &FighterController::fourth), owner);
    if (owner != 0) g.ref<FighterController>(controller).parameter = kCompanionParameter;
  }
  return fighter;
}

}  // namespace qf
