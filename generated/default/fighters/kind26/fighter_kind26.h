// FighterKind26, the class of fighter kind 26 (its computer player is ControllerKind31). The class
// adds a cue slot, two animation counters and a sequence member after the Fighter base; built
// here are its dash, which picks a target point ahead and in depth, and the step of the action
// that emits a mirrored pair of effects. Main thread only; no locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/input/sequence_records.h"
#include "core/sound/cue_slot.h"
#include "fighters/kind_shapes/kind_classes.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_factory.h"

namespace qf {

// 2,040 bytes.
struct FighterKind26 {
  Fighter base;
  CueSlot cue;                // +1884
  be<int32_t> animationTick;  // +1896: 0 after construction
  be<int32_t> spritePage;     // +1900: 0 .. 13, the page the sprite shows
  SequenceTimer member;       // +1904: variant F

  static constexpr GuestAddr kVTable = 0x822249A0;

  // Builds the class (its other routines' module): not built yet.
  QF_STATIC_FORWARDER(0x8254C308, GuestAddr, Construct, GuestAddr fighter);
  // Every second call the next sprite page (also called StepSpriteAnimation).
  QF_STATIC_FORWARDER(0x8254C1F0, void, StepSpritePage, GuestAddr fighter);
  // The mirrored pair on frame 1's first tick, then the sprite page's step. 0 when the action
  // ended, else 1.
  QF_STATIC_ROUTINE(0x8254C440, uint32_t, EmitterActionStep, GuestAddr fighter);
};
static_assert(offsetof(FighterKind26, cue) == 1884);
static_assert(offsetof(FighterKind26, animationTick) == 1896);
static_assert(offsetof(FighterKind26, spritePage) == 1900);
static_assert(offsetof(FighterKind26, member) == 1904);
static_assert(sizeof(FighterKind26) == 2040);
static_assert(kFighterKindClasses[26].bytes == sizeof(FighterKind26) &&
              kFighterKindClasses[26].constructor == FighterKind26::ConstructAddress);

// The dash keeps its action words but the target point: x 256.0 ahead, the ground, z 192.0
// further within the depth range.
// clang-format off
inline constexpr auto kKind26Starts = std::to_array<KindStartRow>({
    {.name = "FighterKind26::StartDash162", .layer_base = 16, .hooks = KindStartRow::kNoHooks, .clear = false, .action = 162, .command = 41, .stores = {{{KindStartRow::kVelXAhead, 0x1000000}, {KindStartRow::kVelYAtGround, 0}, {KindStartRow::kVelZBeyondZ, 0xC00000}, {}, {}}}, .sound = 1179, .cost = 0, .ratio = 0, .address = 0x8254BCA0},
});
inline constexpr auto kKind26Leaves = std::to_array<KindLeafRow>({
    {.name = "FighterKind26::ConstantValue", .address = 0x8254C378, .value = 0x2000},
});
// clang-format on

// Which slots the image's table gives these routines is image data.
inline constexpr rex::ClassTable kFighterKind26Class{.name = "FighterKind26",
                                                     .image = FighterKind26::kVTable};

}  // namespace qf
