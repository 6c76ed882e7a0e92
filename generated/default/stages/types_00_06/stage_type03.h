// Stage type 3: the stage with a branching course and a timed fight. Its own fields are six weak
// handles to the effect objects its slot command 24 makes in front of a fighter, and their count.
// Here: its slot command interpreter (stage slot 13; the placements, walks, inputs, action starts,
// the power-up glow, the effects and the walks out of the stage) and its controller maker (stage
// slot 12, controller kind 49: StageType03Controller49). Guest main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/handles/handle.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "scenes/stage/stage.h"
#include "stages/shape/stage_type_shape.h"
#include "world/fighters/fighter_controller.h"

namespace qf {

inline constexpr GuestAddr kStageType03Table = 0x82328E00;

struct StageType03 {
  static constexpr uint32_t kEffectHandles = 6;
  static constexpr uint32_t kStageController = 49;

  Stage stage;
  Handle effects[kEffectHandles];  // +203960: the effects command 24 recorded, in order made
  be<int32_t> effectCount;         // +204008: 0 .. 6
  uint8_t pad204012[4];

  // Stage slot 13: the slot command interpreter (commands 2 to 32; 25 and 26 do nothing).
  QF_STATIC_ROUTINE(0x82576A10, int32_t, RunSlotCommand, GuestAddr stage, int32_t slot,
                    uint32_t role);
  // Stage slot 12: kind 49 gets a StageType03Controller49, every other kind 0.
  QF_STATIC_ROUTINE(0x82575940, GuestAddr, CreateStageController, GuestAddr stage, int16_t kind);
};
static_assert(offsetof(StageType03, effects) == kStageSize);
static_assert(offsetof(StageType03, effectCount) == 204008);
static_assert(sizeof(StageType03) == 204016);

// Command 4's set-up places by role (0 .. 5; x, z 16.16). Role 0 also faces left and takes team 1;
// roles 0 and 1 get the stage byte 232; role 3 puts the fighter of slot 6 on its own place too.
struct Type03RolePlace {
  int32_t x, z;
  bool leader;     // facing 1, both team bytes 1
  bool stageByte;  // +320 = 232
  bool withSlot6;
};
inline constexpr auto kType03RolePlaces = std::to_array<Type03RolePlace>({
    {0x2E00000, 0x600000, true, true, false},    // 0: 736.0, 96.0
    {0x2300000, 0x600000, false, true, false},   // 1: 560.0, 96.0
    {0x2300000, 0, false, false, false},         // 2: 560.0, 0
    {0x2300000, 0xC00000, false, false, true},   // 3: 560.0, 192.0
    {0x1E00000, 0, false, false, false},         // 4: 480.0, 0
    {0x1E00000, 0x600000, false, false, false},  // 5: 480.0, 96.0
});
static_assert(kType03RolePlaces.size() == 6);

// A place by fighter slot: x from the view edge (PlayWork +796) or from the scroll target centre,
// plus dx; z as given.
struct Type03SlotPlace {
  uint8_t slot;
  bool fromCentre;
  int32_t dx, z;
};
// Command 4 for the script's slots (role 255); slots 16 to 18 then start action 0.
inline constexpr auto kType03ScriptPlaces = std::to_array<Type03SlotPlace>({
    {7, false, 0x2000000, 0x600000},   // edge + 512.0, 96.0
    {9, false, 0x1500000, 0x600000},   // edge + 336.0, 96.0
    {10, false, 0x1800000, 0},         // edge + 384.0, 0
    {11, false, 0x1800000, 0xC00000},  // edge + 384.0, 192.0
    {16, true, -0x200000, 0x600000},   // centre - 32.0, 96.0
    {17, true, 0x800000, 0},           // centre + 128.0, 0
    {18, true, 0x200000, 0xC00000},    // centre + 32.0, 192.0
});
static_assert(kType03ScriptPlaces.size() == 7);
inline constexpr uint8_t kType03FirstActingPlace = 16;
// Command 5 for event 4's enemies; slots 9 to 11 then get the stage's controller.
inline constexpr auto kType03EnemyPlaces = std::to_array<Type03SlotPlace>({
    {7, false, 0x1000000, 0x600000},  // edge + 256.0, 96.0
    {9, false, 0x800000, 0x600000},   // edge + 128.0, 96.0
    {10, false, 0xC00000, 0},         // edge + 192.0, 0
    {11, false, 0xC00000, 0xC00000},  // edge + 192.0, 192.0
});
static_assert(kType03EnemyPlaces.size() == 4);

// A walk target relative to a base x (the centre, or command 8's B), by role or by slot.
struct Type03Target {
  int32_t dx, z;
};
// Command 6 by role (2 .. 5; every other role walks to (centre, 0)). Role 3 puts the fighter of
// slot 6 at once at centre - 256.0, 192.0.
inline constexpr auto kType03WalkInTargets = std::to_array<Type03Target>({
    {-0x500000, 0},         // 2: centre - 80.0
    {-0x500000, 0xC00000},  // 3: centre - 80.0, 192.0
    {-0xA00000, 0},         // 4: centre - 160.0
    {-0xA00000, 0x600000},  // 5: centre - 160.0, 96.0
});
static_assert(kType03WalkInTargets.size() == 4);
inline constexpr uint32_t kType03FirstWalkInRole = 2;
inline constexpr Type03Target kType03Slot6Place{-0x1000000, 0xC00000};
// Command 7: stations around the centre, slots 0 .. 5.
inline constexpr auto kType03Stations = std::to_array<Type03Target>({
    {0, 0},                 // centre
    {-0x600000, 0},         // centre - 96.0
    {0x600000, 0},          // centre + 96.0
    {0x400000, 0x600000},   // centre + 64.0, 96.0
    {-0x200000, 0xC00000},  // centre - 32.0, 192.0
    {-0x400000, 0x600000},  // centre - 64.0, 96.0
});
static_assert(kType03Stations.size() == 6);
// Command 8: around its B, slots 0 .. 2.
inline constexpr auto kType03FormationAtB = std::to_array<Type03Target>({
    {-0x600000, 0},         // B - 96.0
    {-0x200000, 0},         // B - 32.0
    {-0x400000, 0x600000},  // B - 64.0, 96.0
});
static_assert(kType03FormationAtB.size() == 3);
// Command 30: left of the centre, slots 0 .. 2.
inline constexpr auto kType03FormationLeft = std::to_array<Type03Target>({
    {-0x700000, 0},         // centre - 112.0
    {-0x400000, 0},         // centre - 64.0
    {-0x400000, 0x600000},  // centre - 64.0, 96.0
});
static_assert(kType03FormationLeft.size() == 3);

// Command 24's effects, by its step B: the effect's z, and on the first one action 54 and the
// sound (1025 for slot 12, 1026 for the others).
struct Type03FrontEffect {
  int32_t step;
  int32_t z;
  bool first;
};
inline constexpr auto kType03FrontEffects = std::to_array<Type03FrontEffect>({
    {0, 0x600000, true},    // 96.0
    {30, 0xC00000, false},  // 192.0
    {60, 0, false},
});
static_assert(kType03FrontEffects.size() == 3);

// The interpreter and the controller maker answer the stage's slots 13 and 12; the rest of the
// class's table is the stage class's own.
inline constexpr auto kStageType03Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(GamePlayScene::kSlotCreateController,
                    StageType03::CreateStageControllerAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType03::RunSlotCommandAddress),
});
inline constexpr rex::ClassTable kStageType03Class{
    .name = "StageType03", .image = kStageType03Table, .rows = kStageType03Slots};

// Controller kind 49 of stage type 3 (84 bytes): keeps its fighter off the nearest watched
// fighter on its depth line, holding left or right, and switches it from action 65 to 66 once it
// is 256.0 or more from its target x. State in the base's `parameter` (+24); the target x is the
// base's words68[0] (+68), the held input words68[1] (+72).
struct StageType03Controller49 {
  static constexpr int16_t kStart = 0;
  static constexpr int16_t kWatching = 1;
  static constexpr int16_t kAway = 2;
  static constexpr int16_t kFinished = 3;

  FighterController base;
  be<uint32_t> stage;  // +80: the stage that made it

  QF_STATIC_ROUTINE(0x82579D88, void, Update, GuestAddr controller);
};
static_assert(offsetof(StageType03Controller49, stage) == 80);
static_assert(sizeof(StageType03Controller49) == 84);
inline constexpr GuestAddr kStageType03Controller49Table = 0x82328DD8;

inline constexpr rex::SlotRow kStageType03Controller49Slots[] = {
    QF_SLOT_ADDRESS(FighterController::kSlotThink, StageType03Controller49::UpdateAddress),
};
inline constexpr rex::ClassTable kStageType03Controller49Class{
    .name = "StageType03Controller49",
    .image = kStageType03Controller49Table,
    .rows = kStageType03Controller49Slots};

}  // namespace qf
