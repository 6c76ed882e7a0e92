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

namespace qf {

inline constexpr GuestAddr kIntermediateStageTable = 0x82333EC0;

struct IntermediateStage {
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
  QF_STATIC_ROUTINE(0x8259BA48, int32_t, InterpretSlotCommands, GuestAddr stage, int32_t slot,
                    uint32_t role);
};
static_assert(offsetof(IntermediateStage, commandOnce) == 203960);
static_assert(sizeof(IntermediateStage) == 203968);  // the derived classes' size

inline IntermediateStage& IntermediateStageView(Guest g, GuestAddr stage) {
  return g.ref<IntermediateStage>(stage);
}

inline constexpr auto kIntermediateStageSlots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(0, IntermediateStage::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, IntermediateStage::InterpretSlotCommandsAddress),
});
inline constexpr rex::ClassTable kIntermediateStageClass{
    .name = "IntermediateStage", .image = kIntermediateStageTable, .rows = kIntermediateStageSlots};

}  // namespace qf
