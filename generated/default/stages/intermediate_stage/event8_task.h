// The special event of the intermediate stages (event 8), the longest of their scripts: the party
// and the fighters of slots 0 and 8 meet, the music ramps down, the scene colours and the global
// colour triple ramp over 256 passes, four kind-50 fighters arrive in slots 9 to 12, three pictures
// (the task's display members) fade in and out one after another with their commands for slots 11
// and 12 and their messages, the colours ramp back over 255 passes with music track 2, and the
// closing messages of the branch byte (GameState +944), a stage banner, track 10 and the hand-back
// of the view end it (state 31). Guest main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/composition/composition_area.h"
#include "core/graphics/graphics_object.h"
#include "core/image_constants.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "scenes/stage/stage.h"
#include "stages/shape/finished_tests.h"
#include "stages/shape/stage_type_shape.h"

namespace qf {

// Image data the event reads by address (its values come with the image). Pooled floats it shares
// with other code keep their shared names: the fade step k is addr::kPortionScale, state 7's music
// step addr::kFloat82014150, the other music steps kStageMusicLevelPerPass, the members' position
// addr::kScreenCentreX and addr::kScreenCentreY, their pivot addr::kHalf and their mode-1 scale
// comp::kBlurRectNear.
namespace special_event {
// The members' entries in the resource set's main file: types 18, 26, 29 and types 21, 24.
inline constexpr GuestAddr kEntriesA = 0x82333F84;
inline constexpr GuestAddr kEntriesB = 0x82333F78;
// First-use copies of the position in guest data, and their guard bits (1: x, 2: y).
inline constexpr GuestAddr kPositionXCopy = 0x829CD1C0;
inline constexpr GuestAddr kPositionYCopy = 0x829CD1BC;
inline constexpr GuestAddr kCopyGuard = 0x829CD1C4;
inline constexpr uint32_t kGuardX = 1, kGuardY = 2;
}  // namespace special_event

// 776 bytes: the task, its twelve result words, the three pictures and which of them shows.
struct IntermediateStageSpecialEventTask {
  static constexpr GuestAddr kVTable = 0x82333F90;
  static constexpr uint32_t kMembers = 3;
  static constexpr int16_t kFinished = 31;
  static constexpr int16_t kLastState = 30;

  StageTask task;
  // +48 slot 0, +52 .. +68 the principals, then slots 7, 8, 12, 11, 10 and 9 (+72 .. +92).
  be<int32_t> results[12];
  GraphicsObjectQuad members[kMembers];  // +96, +320, +544
  be<uint32_t> selected;                 // +768: the member drawn and faded (0, 1 or 2)
  uint8_t show;                          // +772: the selected member is drawn while non-zero
  uint8_t pad773[3];

  // StageTask::Construct keeping the slot command block, the table, the three members built and
  // bound to their pictures, the result words cleared, the block cleared around the view's
  // half-width and participant list, the participants captured, the view snapped. Answers the
  // task.
  QF_STATIC_ROUTINE(0x8259B258, GuestAddr, Construct, GuestAddr task, GuestAddr stage);
  // Task slot 2: the selected member drawn while the show flag is set.
  QF_STATIC_ROUTINE(0x8259ABD0, void, DrawSelectedMember, GuestAddr task);
  // One state of the script (0 .. 30) per pass; 31 and above do nothing. Always 1.
  QF_STATIC_ROUTINE(0x8259ED10, uint32_t, Step, GuestAddr task);
  // The watches: slot 0, the principals, slots 7, 8, 12, 11, 10 and 9 kept, slot 6 run and
  // dropped.
  static constexpr auto kWatched = EventWatches<7>({
      KeptSlot(7, kEventOwnResults),
      KeptSlot(8, kEventOwnResults + 1),
      KeptSlot(12, kEventOwnResults + 2),
      KeptSlot(11, kEventOwnResults + 3),
      KeptSlot(10, kEventOwnResults + 4),
      KeptSlot(9, kEventOwnResults + 5),
      ScriptSlot(6),
  });
  // Run only: Construct is the task's own (above).
  static constexpr EventTaskRow<IntermediateStageSpecialEventTask> kRow{
      .run = 0x825A1B38, .watched = kWatched, .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow, OwnConstruct);
};
static_assert(offsetof(IntermediateStageSpecialEventTask, results) == 48);
static_assert(offsetof(IntermediateStageSpecialEventTask, members) == 96);
static_assert(offsetof(IntermediateStageSpecialEventTask, selected) == 768);
static_assert(offsetof(IntermediateStageSpecialEventTask, show) == 772);
static_assert(sizeof(IntermediateStageSpecialEventTask) == 776);

// The finished test is the shared one of state 31.
inline constexpr auto kIntermediateStageSpecialEventTaskSlots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(StageTask::kSlotRun, IntermediateStageSpecialEventTask::RunAddress),
    QF_SLOT_ADDRESS(StageTask::kSlotIsFinished,
                    kFinishedTestAt<IntermediateStageSpecialEventTask::kFinished>),
    QF_SLOT_ADDRESS(StageTask::kSlotDraw,
                    IntermediateStageSpecialEventTask::DrawSelectedMemberAddress),
});
inline constexpr rex::ClassTable kIntermediateStageSpecialEventTaskClass{
    .name = "IntermediateStageSpecialEventTask",
    .image = IntermediateStageSpecialEventTask::kVTable,
    .rows = kIntermediateStageSpecialEventTaskSlots};

// The fade value of timer T: c1 - T x k, one fused rounding (the image's 1.0 and step k).
float SpecialEventFade(Guest g, int32_t t);
// The colour ramp of states 8 (`back` false: the fourth scene vector toward itself) and 20
// (`back`: toward the stage's colours), then the graphics-state triple and the cue level, all
// with factor t.
void RunSpecialEventColourRamp(Guest g, GuestAddr stage, float t, bool back);

}  // namespace qf
