// FighterKind53, the class of fighter kind 53: the kind-47 layout under a table of its own, with
// its own set-up, its per-frame work (the command dispatch, then bolts at random), the flash
// action, the finale that ends the fighter, the beam, and its two starts of sequences 162 and 220.
// Main thread only; no locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "fighters/kind47/fighter_kind47.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter_factory.h"

namespace qf {

// 2,524 bytes: the kind-47 members, none of its own.
struct FighterKind53 {
  FighterKind47 base;

  static constexpr GuestAddr kVTable = 0x82271388;
  // The kind's record (+168) and its frame table (+992): image data. The word the set-up copies
  // into +1856 is the view factor the kinds share (kKindViewFactor).
  static constexpr GuestAddr kKindRecord = 0x82016080;
  static constexpr GuestAddr kFrameTable = 0x8227F550;
  // The ratio float of the start of sequence 220 under the rule option (image data).
  static constexpr GuestAddr kRatio220 = 0x82271384;
  // The finale's fade colour's alpha (an image float); the beam grows by the banner's dim step
  // (addr::kBannerDimStep) a tick.
  static constexpr GuestAddr kBurstAlpha = 0x8209B4BC;
  static constexpr int32_t kScale = 384;  // 1.5

  // FighterKind47::Construct, then the class's table; 0 when the kind-47 constructor answers 0.
  QF_STATIC_ROUTINE(0x82557390, GuestAddr, Construct, GuestAddr fighter);
  // The word +1856, the kind record, scale 1.5 and the frame table, then InitFighterBase.
  QF_STATIC_ROUTINE(0x82556770, void, Init, GuestAddr fighter);
  // The command dispatch until it answers non-zero; then, while gauge A is not negative, two
  // draws of one chance in 32, each a pair of bolts from 80.0 above the fighter.
  QF_STATIC_ROUTINE(0x825567A0, void, RunFrame, GuestAddr fighter);
  // The action routines: 1 while the action goes on, 0 once it handed over (the finale: always 1).
  QF_STATIC_ROUTINE(0x82556900, uint32_t, UpdateFlashAction, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x825573D0, uint32_t, UpdateFinaleAction, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82557AA8, uint32_t, UpdateBeamAction, GuestAddr fighter);
  // The burst attack: glows around the fighter in animation frame 1; in frame 2 two fans of shots
  // to its front and back on the frame's first update, then a single shot whenever the tick
  // counter is a multiple of 3. 0 once the animation has ended (slot 53), else 1.
  QF_STATIC_ROUTINE(0x82556CF8, uint32_t, StepBurstAttack, GuestAddr fighter);
};
static_assert(offsetof(FighterKind53, base) == 0);
static_assert(sizeof(FighterKind53) == 2524);
static_assert(kFighterKindClasses[53].bytes == sizeof(FighterKind53) &&
              kFighterKindClasses[53].constructor == FighterKind53::ConstructAddress);

// The starts of sequences 162 (command 39, never refused) and 220 (command 49, gauge B first).
// clang-format off
inline constexpr auto kKind53Starts = std::to_array<KindStartRow>({
    {.name = "FighterKind53::StartCommand39", .hooks = start::kBeforeAndAfter, .action = 162, .command = 39,
     .stores = {{{start::kActionTimer, 0}}}, .address = 0x82556B58},
    {.name = "FighterKind53::TryStartCommand49", .action = 220, .command = 49,
     .stores = {{{start::kActionTimer, 0}}}, .sound = 1133, .cost = 64, .ratio = FighterKind53::kRatio220, .address = 0x82556BF8},
});
// clang-format on
static_assert(kKind53Starts.size() == 2);

// The image table's slot whose number is known: the set-up after the factory (16, chosen as kind
// 1's). The table's other words stay the image's.
inline constexpr rex::SlotRow kFighterKind53Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind53::InitAddress),
};
inline constexpr rex::ClassTable kFighterKind53Class{
    .name = "FighterKind53", .image = FighterKind53::kVTable, .rows = kFighterKind53Slots};

}  // namespace qf
