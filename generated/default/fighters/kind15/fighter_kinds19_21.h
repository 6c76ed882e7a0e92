// FighterKind19, FighterKind20 and FighterKind21: the stage characters of kinds 19 to 21, each
// the kind-15 class with a table of its own and no members of its own. Each has its init and an
// idle step with a rarer gesture (slot 261 only); kind 19 adds a choice between slots 15 and 16 by
// the rule option and a forwarder to slot 79, kind 20 a step that makes an EffectC13 on frame 0
// of action 12. Their controllers are in controller_kinds19_21.h. Main thread only; no locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "fighters/kind15/fighter_kind15.h"
#include "fighters/kind_shapes/kind_classes.h"
#include "fighters/kind_shapes/kind_starts.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter_factory.h"

namespace qf {

// The idle step of the family: with +235 clear and the fighter in action 22 (or, asked again, 23),
// outside stage events, one chance in `odds` to run slot 261 in place of the guard step.
struct IdleGestureRow {
  // The slot the idle gesture runs: FighterKind15's 261.
  static constexpr uint32_t kGestureSlot = FighterKind15::kSlotIdleTurn0;

  const char* name;
  GuestAddr address;
  int32_t odds;
};
void RunIdleGesture(Guest g, GuestAddr fighter, const IdleGestureRow& row);
template <const auto& Rows, size_t I>
struct IdleGesture {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static void Run(Guest g, GuestAddr fighter) { RunIdleGesture(g, fighter, Rows[I]); }
};

// clang-format off
inline constexpr auto kKinds19To21Constructors = std::to_array<KindConstructRow>({
    {.name = "FighterKind19::FighterKind19", .address = 0x8253ED48, .table = 0x821A2358, .bytes = sizeof(FighterKind15), .base = &FighterKind15::Construct},
    {.name = "FighterKind20::FighterKind20", .address = 0x8253F720, .table = 0x821AE7C8, .bytes = sizeof(FighterKind15), .base = &FighterKind15::Construct},
    {.name = "FighterKind21::FighterKind21", .address = 0x8253FFD8, .table = 0x821BAAD0, .bytes = sizeof(FighterKind15), .base = &FighterKind15::Construct},
});
inline constexpr auto kKinds19To21Inits = std::to_array<KindInitRow>({
    {.name = "FighterKind19::Init", .address = 0x8253EC08, .record = 0x820162C0, .data = 0x821AE7B8},
    {.name = "FighterKind20::Init", .address = 0x8253F550, .record = 0x82016320, .data = 0x821BAAC0},
    {.name = "FighterKind21::Init", .address = 0x8253FEF8, .record = 0x82016380, .data = 0x821C6E68},
});
inline constexpr auto kKinds19To21IdleSteps = std::to_array<IdleGestureRow>({
    {.name = "FighterKind19::IdleStep", .address = 0x8253EC30, .odds = 2047},
    {.name = "FighterKind20::IdleStep", .address = 0x8253F668, .odds = 1023},
    {.name = "FighterKind21::IdleStep", .address = 0x8253FF20, .odds = 511},
});
// clang-format on
static_assert([] {
  // The kinds' records lie 96 bytes apart after kind 15's, in kind order.
  GuestAddr record = FighterKind15::kKindRecord;
  for (const KindInitRow& r : kKinds19To21Inits) {
    if (r.record != record + 96) return false;
    record = r.record;
  }
  // The factory builds each kind at the size of its class.
  for (uint32_t k = 0; k < 3; ++k) {
    const FighterKindEntry& e = kFighterKindClasses[19 + k];
    if (e.bytes != kKinds19To21Constructors[k].bytes) return false;
    if (e.constructor != kKinds19To21Constructors[k].address) return false;
  }
  return true;
}());

// 2,020 bytes each: the kind-15 class.
struct FighterKind19 {
  FighterKind15 base;

  static constexpr GuestAddr kVTable =
      RowNamed(kKinds19To21Constructors, "FighterKind19::FighterKind19").table;
  static constexpr uint32_t kSlotForwarded = 79;

  QF_STATIC_NAMED_ROW(Construct, KindConstruct, kKinds19To21Constructors,
                      "FighterKind19::FighterKind19");
  QF_STATIC_NAMED_ROW(Init, KindInit, kKinds19To21Inits, "FighterKind19::Init");
  QF_STATIC_NAMED_ROW(IdleStep, IdleGesture, kKinds19To21IdleSteps, "FighterKind19::IdleStep");
  // Slot 16 (the set-up) while the rule option holds, else slot 15; their answer.
  QF_STATIC_ROUTINE(0x8253ECE8, uint32_t, ChooseByOption, GuestAddr fighter);
  // Slot 79 as a tail call: every register as the caller left it.
  static void ForwardSlot79(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr ForwardSlot79Address = 0x8253E0C8;
};
struct FighterKind20 {
  FighterKind15 base;

  static constexpr GuestAddr kVTable =
      RowNamed(kKinds19To21Constructors, "FighterKind20::FighterKind20").table;
  static constexpr int32_t kEffectAction = 12;

  QF_STATIC_NAMED_ROW(Construct, KindConstruct, kKinds19To21Constructors,
                      "FighterKind20::FighterKind20");
  QF_STATIC_NAMED_ROW(Init, KindInit, kKinds19To21Inits, "FighterKind20::Init");
  QF_STATIC_NAMED_ROW(IdleStep, IdleGesture, kKinds19To21IdleSteps, "FighterKind20::IdleStep");
  // The dispatch (slot 256) until it answers done; then, on the first tick of frame 0 of action
  // 12, an EffectC13 placed by the fighter's spawn record.
  QF_STATIC_ROUTINE(0x8253F578, void, StartActionEffect, GuestAddr fighter);
};
struct FighterKind21 {
  FighterKind15 base;

  static constexpr GuestAddr kVTable =
      RowNamed(kKinds19To21Constructors, "FighterKind21::FighterKind21").table;

  QF_STATIC_NAMED_ROW(Construct, KindConstruct, kKinds19To21Constructors,
                      "FighterKind21::FighterKind21");
  QF_STATIC_NAMED_ROW(Init, KindInit, kKinds19To21Inits, "FighterKind21::Init");
  QF_STATIC_NAMED_ROW(IdleStep, IdleGesture, kKinds19To21IdleSteps, "FighterKind21::IdleStep");
};
static_assert(sizeof(FighterKind19) == 2020 && sizeof(FighterKind20) == 2020 &&
              sizeof(FighterKind21) == 2020);

// The image's tables name every routine at its own address: kind 15's rows wherever the class does
// not replace them (the special-move request, 120, which the controllers of this family arm their
// specials through, and the armed-input check at the ground follow-up, 199, which plays what they
// armed), over which each class answers the set-up (16) with its own init, as kind 15 does with
// its.
constexpr auto OverKind15Rows(rex::GuestAddr init) {
  return OverBaseRows(std::to_array<rex::SlotRow>({QF_SLOT_ADDRESS(Fighter::kSlotSpawned, init)}),
                      std::to_array(kFighterKind15Slots));
}
inline constexpr auto kFighterKind19Slots = OverKind15Rows(FighterKind19::InitAddress);
inline constexpr auto kFighterKind20Slots = OverKind15Rows(FighterKind20::InitAddress);
inline constexpr auto kFighterKind21Slots = OverKind15Rows(FighterKind21::InitAddress);
inline constexpr rex::ClassTable kFighterKind19Class{
    .name = "FighterKind19", .image = FighterKind19::kVTable, .rows = kFighterKind19Slots};
inline constexpr rex::ClassTable kFighterKind20Class{
    .name = "FighterKind20", .image = FighterKind20::kVTable, .rows = kFighterKind20Slots};
inline constexpr rex::ClassTable kFighterKind21Class{
    .name = "FighterKind21", .image = FighterKind21::kVTable, .rows = kFighterKind21Slots};

}  // namespace qf
