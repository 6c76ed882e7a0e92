// The intermediate stage class: the base of stage types 18, 21, 24, 26 and 29, never created by
// itself. It adds one byte to Stage (the once-only flag of slot command 40) and the slot command
// interpreter those five types share (stage slot 13): commands 2 to 69 (58 has none) that place,
// move, start actions on, spawn effects around, and send off the fighter standing in a slot. The
// interpreter reads the stage type itself where the five differ: types 18, 24, 26 and 29 are the
// standard stages, type 21 the mirrored one (offsets and input directions mirrored); on any other
// type the type-dependent steps do nothing. Guest main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "scenes/stage/stage.h"
#include "stages/intermediate_stage/closing_events.h"
#include "stages/shape/stage_type_shape.h"

namespace qf {

struct IntermediateStage {
  static constexpr GuestAddr kVTable = 0x82333EC0;
  Stage stage;
  uint8_t commandOnce;  // +203960: 0 at construction, 1 once slot command 40 has played sound 908
  uint8_t unused203961[7];

  // Stage::Construct, this class's table, the byte cleared. Answers the stage. The derived
  // constructors run it first and then store their own table.
  QF_STATIC_ROUTINE(0x8259AB70, GuestAddr, Construct, GuestAddr stage);
  // This class's table again, then Stage::Destruct (the derived destructors run it).
  QF_STATIC_ROUTINE(0x8259ABC0, void, Destruct, GuestAddr stage);
  QF_STATIC_ROUTINE(0x8259AE60, GuestAddr, DeletingDestructor, GuestAddr stage, uint32_t flags);
  // Stage slot 13: the command of fighter slot `slot` (0 .. 23) run once for its fighter; the
  // role is 0 for slot 0, 1 .. 5 for the principal slots and 255 for the others. Answers the
  // slot's command word after the command (its new code when it changed), -1 for a slot without
  // a fighter.
  static const std::array<SlotCommand, 68> kCommands;  // defined beside its commands
  static constexpr SlotCommandRow kInterpreter{.address = 0x8259BA48, .commands = kCommands};
  QF_ROW_ROUTINES(kInterpreter, (InterpretSlotCommands, SlotCommandInterpreter));

  // The closing sequence, states 100 to 106 of the stage latch, one routine per state that the
  // derived dispatchers call: 1 to stop for the pass, 0 once the next state is requested (it then
  // runs in the same pass). State 107 and above are idle.
  static constexpr int16_t kClosingFirstState = 100;
  static constexpr int16_t kClosingIdleState = 107;
  // 100: the special event (event 8); then 105 on branch 35, 106 on 37, else 101.
  QF_STATIC_ROUTINE(0x8259B848, uint32_t, SpawnSpecialEventTask, GuestAddr stage);
  // 101, every pass: the role-0 fighter's gauge A kept full while a controller drives it; once
  // slot 8's fighter shows action 114 it starts action 101, then 103 on branch 31, 104 on 32,
  // else 102.
  QF_STATIC_ROUTINE(0x8259B930, uint32_t, CheckSlot8FinishAction, GuestAddr stage);
  // 102 to 106: events 13 to 17, each followed by the next state. Each alone writes the stage
  // result: without memory it is tried again on the next pass.
  // clang-format off
  static constexpr auto kClosingSpawners = std::to_array<SpawnerRow>({
      {.event = 13, .size = sizeof(IntermediateStageEventTask13), .construct = IntermediateStageEventTask13::Construct, .address = 0x8259AEC0},
      {.event = 14, .size = sizeof(IntermediateStageEventTask14), .construct = IntermediateStageEventTask14::Construct, .address = 0x8259AF78},
      {.event = 15, .size = sizeof(IntermediateStageEventTask15), .construct = IntermediateStageEventTask15::Construct, .address = 0x8259B030},
      {.event = 16, .size = sizeof(IntermediateStageEventTask16), .construct = IntermediateStageEventTask16::Construct, .address = 0x8259B0E8},
      {.event = 17, .size = sizeof(IntermediateStageEventTask17), .construct = IntermediateStageEventTask17::Construct, .address = 0x8259B1A0},
  });
  // clang-format on
  QF_ROW_TABLE_ROUTINES(PhaseSpawner, kClosingSpawners, SpawnEventTask13, SpawnEventTask14,
                        SpawnEventTask15, SpawnEventTask16, SpawnEventTask17);
};
static_assert(offsetof(IntermediateStage, commandOnce) == 203960);
static_assert(sizeof(IntermediateStage) == 203968);  // the derived classes' size

inline IntermediateStage& IntermediateStageView(Guest g, GuestAddr stage) {
  return g.ref<IntermediateStage>(stage);
}

inline constexpr auto kIntermediateStageSlots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, IntermediateStage::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, IntermediateStage::InterpretSlotCommandsAddress),
});
inline constexpr rex::ClassTable kIntermediateStageClass{.name = "IntermediateStage",
                                                         .image = IntermediateStage::kVTable,
                                                         .rows = kIntermediateStageSlots};

}  // namespace qf
