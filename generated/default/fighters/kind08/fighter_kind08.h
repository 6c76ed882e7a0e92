// FighterKind08, the class of fighter kind 8: a sound cue, a blocking byte, five sequence timers
// and a chord record after the Fighter base, the sequence set-up, the command-48 forwarder, the
// cue stop, the depleted-on-the-floor check, six action starts (four paid) and six action steps
// (the floor snap, the bursts, the released attack, the air shot, the overhead effect); and
// ControllerKind24, its computer player's class. Main thread only; no locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/input/sequence_records.h"
#include "core/sound/cue_slot.h"
#include "fighters/kind_shapes/kind_classes.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_factory.h"

namespace qf {

// 2,656 bytes.
struct FighterKind08 {
  Fighter base;
  CueSlot cue;            // +1884: the kind's sound cue
  uint8_t blockDepleted;  // +1896: non-zero: CheckDepletedOnFloor does nothing
  uint8_t unused1897[3];
  SequenceTimer timerA;     // +1900: variant B; keeps its kind byte
  ChordRecord chordRecord;  // +2036: InitTripleCallbackRecord with 256, 512 and 0
  SequenceTimer timers[4];  // +2112 + 136 i: B, C, D, E

  static constexpr GuestAddr kVTable = 0x822ACCF8;
  static constexpr GuestAddr kVariants[4] = {kSequenceTimerVariantD, kSequenceTimerVariantC,
                                             kSequenceTimerVariantE, kSequenceTimerVariantE};
  static constexpr uint32_t kTimerKind = 3;

  // The class's own slots.
  static constexpr uint32_t kSlotSettle = kind_slot::kDispatchCommand;  // 256: until done
  static constexpr uint32_t kSlotCommand48 = 272;
  static constexpr uint32_t kSlotDepleted = 278;
  static constexpr int32_t kCueAction = 227;  // the action whose cue survives

  // The ratio floats of the paid starts and of the release's forced payment (image data).
  static constexpr GuestAddr kRatio53 = 0x822ACC94;
  static constexpr GuestAddr kRatio54 = 0x822ACCB4;
  static constexpr GuestAddr kRatioCost4 = 0x822ACC84;
  static constexpr GuestAddr kRatioRelease = 0x822ACC88;

  // The cleared block, the Fighter base, the class's table word and the members in order. Entered
  // in the function table together with the kind's initialisation method.
  static GuestAddr Construct(Guest g, GuestAddr fighter);
  static constexpr GuestAddr ConstructAddress = 0x82563AB0;
  // Fighter::SetSequence4And5Mode8, then kind byte 3 on timers B to E.
  QF_STATIC_ROUTINE(0x825638F0, void, ConfigureSequences, GuestAddr fighter);
  // Command 48: slot 272 as a tail call on the context.
  static void ForwardCommand48(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr ForwardCommand48Address = 0x8256171C;
  // Slot 256 until it answers, then the cue stopped outside action 227.
  QF_STATIC_ROUTINE(0x82561540, void, SettleAndStopCue, GuestAddr fighter);
  // Slot 278 when nothing blocks it, a reaction is pending, gauge A is negative and the fighter
  // stands on its floor: 1 when it was called.
  QF_STATIC_ROUTINE(0x82563868, uint32_t, CheckDepletedOnFloor, GuestAddr fighter);
  // The steps: 1 while the action goes on, 0 on the frame it hands over.
  QF_STATIC_ROUTINE(0x82561780, uint32_t, StepSnapToFloor, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82561850, uint32_t, StepTwinBursts, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82561998, uint32_t, StepFrontBurst, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82561C98, uint32_t, StepReleaseAttack, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82562078, uint32_t, StepAirShot, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82562628, uint32_t, StepOverheadEffect, GuestAddr fighter);
};
static_assert(offsetof(FighterKind08, cue) == 1884);
static_assert(offsetof(FighterKind08, blockDepleted) == 1896);
static_assert(offsetof(FighterKind08, timerA) == 1900);
static_assert(offsetof(FighterKind08, chordRecord) == 2036);
static_assert(offsetof(FighterKind08, timers) == 2112);
static_assert(sizeof(FighterKind08) == 2656);
static_assert(kFighterKindClasses[8].bytes == sizeof(FighterKind08) &&
              kFighterKindClasses[8].constructor == FighterKind08::ConstructAddress);

// clang-format off
inline constexpr auto kKind08Starts = std::to_array<KindStartRow>({
    {.name = "FighterKind08::StartMove53", .layer_base = 16, .hooks = KindStartRow::kNoHooks, .clear = true, .action = 221, .command = 53, .sound = KindStartRow::kNoSound, .cost = 32, .ratio = FighterKind08::kRatio53, .address = 0x825635F8},
    {.name = "FighterKind08::StartMove54", .layer_base = 16, .hooks = KindStartRow::kNoHooks, .clear = true, .action = 221, .command = 54, .sound = KindStartRow::kNoSound, .cost = 32, .ratio = FighterKind08::kRatio54, .address = 0x825636E8},
    {.name = "FighterKind08::StartMove42", .layer_base = 16, .hooks = KindStartRow::kNoHooks, .clear = false, .action = 162, .command = 42, .sound = 498, .cost = 4, .ratio = FighterKind08::kRatioCost4, .address = 0x82562978},
    {.name = "FighterKind08::StartMove49", .layer_base = 16, .hooks = KindStartRow::kNoHooks, .clear = true, .action = 225, .command = 49, .stores = {{{KindStartRow::kActionParam, 0}, {}, {}, {}, {}}}, .sound = 498, .cost = 4, .ratio = FighterKind08::kRatioCost4, .address = 0x825632A0},
    {.name = "FighterKind08::StartMove51", .layer_base = 16, .hooks = KindStartRow::kNoHooks, .clear = true, .action = 219, .command = 51, .sound = KindStartRow::kNoSound, .cost = 0, .ratio = 0, .address = 0x82563498},
    {.name = "FighterKind08::StartMove39", .layer_base = 0, .hooks = KindStartRow::kNoHooks, .clear = true, .action = FighterKind08::kCueAction, .command = 39, .stores = {{{KindStartRow::kActionParam, 0}, {}, {}, {}, {}}}, .sound = KindStartRow::kNoSound, .cost = 0, .ratio = 0, .address = 0x825631B8},
});
// clang-format on
static_assert(kKind08Starts[0].action == kKind08Starts[1].action &&
              kKind08Starts[2].cost == kKind08Starts[3].cost &&
              kKind08Starts[2].ratio == kKind08Starts[3].ratio);

// 80 bytes: the base controller and its table.
struct ControllerKind24 {
  FighterController base;

  static constexpr GuestAddr kVTable = 0x822ACCBC;

  // Entered in the function table together with kind 8's constructor.
  static GuestAddr Construct(Guest g, GuestAddr controller);
  static constexpr GuestAddr ConstructAddress = 0x82563A70;
};
static_assert(sizeof(ControllerKind24) == 80);
static_assert(kControllerKinds[23].constructor == ControllerKind24::ConstructAddress);

}  // namespace qf
