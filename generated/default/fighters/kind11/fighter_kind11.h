// FighterKind11, the class of fighter kind 11: an egg that rests, answers sequence event 500 and
// hatches, smoking and bursting, into a kind-52 fighter that takes its slot, place and facing. One
// handle after the Fighter base holds the burst's aura. Main thread only; no locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/handles/handle.h"
#include "fighters/kind_shapes/kind_classes.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_factory.h"

namespace qf {

// 1,892 bytes.
struct FighterKind11 {
  Fighter base;
  Handle burstEffect;  // +1884: the hatching's EffectC34, built empty

  static constexpr GuestAddr kVTable = 0x82310448;
  // Event 500's handler (the image table's word).
  static constexpr uint32_t kSlotEvent500 = 258;

  // The cleared block, the Fighter base, the class's table word and the empty handle. Entered in
  // the function table together with the kind's Init.
  QF_STATIC_ROUTINE(0x8256CF30, GuestAddr, Construct, GuestAddr fighter);
  // The base's restarts, then event 500 to slot 258.
  QF_STATIC_ROUTINE(0x8256CED8, void, OnSequenceEvent, GuestAddr fighter, int32_t event,
                    uint32_t value);
  // The hatching: sound 584 on the first tick of step 0, smoke in steps 0 to 3, the burst on the
  // first tick of step 4; at the sequence's end a kind-52 fighter (no controller) takes the
  // fighter's place and the fighter is finished. Answers 1.
  QF_STATIC_ROUTINE(0x8256CF98, uint32_t, UpdateHatch, GuestAddr fighter);
};
static_assert(offsetof(FighterKind11, burstEffect) == 1884);
static_assert(sizeof(FighterKind11) == 1892);
static_assert(kFighterKindClasses[11].bytes == sizeof(FighterKind11) &&
              kFighterKindClasses[11].constructor == FighterKind11::ConstructAddress);

// The kind's record (+168), frame table (+992) and scale 1.0, then InitFighterBase.
// clang-format off
inline constexpr auto kKind11Inits = std::to_array<KindInitRow>({
    {.name = "FighterKind11::Init", .address = 0x8256CE48, .record = 0x82016BC0, .data = 0x82317750},
});
// clang-format on
// The rest: sequence 68, command 35, the draw order kept.
// clang-format off
inline constexpr auto kKind11Starts = std::to_array<KindStartRow>({
    {.name = "FighterKind11::StartRest", .layerBase = 0, .action = 68, .command = 35,
     .stores = {{{start::kActionParam, 0}}}, .address = 0x8256CE70, .keepLayer = true},
});
// clang-format on

// The image table's slots whose numbers are known: the set-up after the factory (16, chosen as
// kind 51's) and the sequence events (120, chosen as the kinds' event method).
inline constexpr rex::SlotRow kFighterKind11Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, RowNamed(kKind11Inits, "FighterKind11::Init").address),
    QF_SLOT_ADDRESS(kind_slot::kRequestInputSequence, FighterKind11::OnSequenceEventAddress),
};
static_assert(DistinctSlots(kFighterKind11Slots, kind_slot::kKindTableSlots));
inline constexpr rex::ClassTable kFighterKind11Class{
    .name = "FighterKind11", .image = FighterKind11::kVTable, .rows = kFighterKind11Slots};

}  // namespace qf
