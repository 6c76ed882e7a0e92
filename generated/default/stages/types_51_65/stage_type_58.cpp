// Stage type 58's class: construction and destruction, the event method and its two spawners,
// the event tasks' construction and runs, and the slot command interpreter.
#include "stages/types_51_65/stage_type_58.h"

#include <array>

#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/shared/deleting_destructor.h"
#include "rex/ppc/guest_ptr.h"
#include "stages/types_51_65/opponent_stage.h"
#include "world/motion/motion_steps.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

constexpr SpawnerRow kEvent1{.event = 1,
                             .size = sizeof(StageType58Task1),
                             .construct = StageType58Task1::Construct,
                             .wait = opponent::WhileOpponentPresent,
                             .retry = false};
constexpr SpawnerRow kEvent2{.event = 2,
                             .size = sizeof(StageType58Task2),
                             .construct = StageType58Task2::Construct,
                             .wait = nullptr,
                             .retry = true};

constexpr auto kPhases = std::to_array<EventPhaseRow>({
    {0, StageType58::SpawnEventTask1},
    {1, StageType58::SpawnEventTask2},
});

constexpr auto kWatched1 = EventWatches<1>({KeptSlot(7, StageType58Task1::kSlot7)});
constexpr auto kWatched2 = EventWatches(std::array<WatchedSlot, 0>{});
static_assert(kWatched1.size() == std::size(StageType58Task1{}.results));
static_assert(kWatched2.size() == std::size(StageType58Task2{}.results));

// The first event's view; the wait counter stays as the cleared block leaves it.
constexpr EventViewRow kEvent1View{.centre = opponent::kEventCentre,
                                   .halfWidth = 0x01400000,  // 320.0
                                   .snap = true,
                                   .scrollLeft = 0,
                                   .scrollRight = 0x70000000,
                                   .heightY = int32_t(0xFF600000),  // -160.0
                                   .depthFromMax = true,
                                   .wait = 0};
constexpr int32_t kEvent2Fade = 112;

// Command 6's places around the target centre: the party at the left, walking in (command 12);
// the opponent right of the centre, standing and turned.
constexpr auto kPlaces = std::to_array<opponent::PlaceRow>({
    {.slot = 0, .dx = -0x02000000, .z = 0, .next = 12, .action = -1},           // -512.0
    {.slot = 1, .dx = -0x01C00000, .z = 0, .next = 12, .action = -1},           // -448.0
    {.slot = 2, .dx = -0x01C00000, .z = 0x00600000, .next = 12, .action = -1},  // z 96.0
    {.slot = 7, .dx = 0x00600000, .z = 0, .next = 1, .action = 1},              // +96.0
});

// Command 7's marks around the target centre.
constexpr auto kWalkTargets = std::to_array<opponent::WalkTargetRow>({
    {.slot = 0, .dx = -0x00800000, .z = 0},           // -128.0
    {.slot = 1, .dx = -0x00400000, .z = 0},           // -64.0
    {.slot = 2, .dx = -0x00400000, .z = 0x00600000},  // z 96.0
    {.slot = 7, .dx = 0x00600000, .z = 0},            // +96.0
});
static_assert(kWalkTargets.size() == 4);

constexpr int32_t kSentOffAction = 114;
constexpr uint8_t kSentOffCommand = 17;
constexpr int32_t kSentOff = 14;

// 4: into action 4 (its counters kept).
int32_t StepIntoAction4(Guest g, const SlotCommandCall& c) {
  return opponent::StepIntoAction4(g, c, false);
}
// 6: the entry places.
int32_t Place(Guest g, const SlotCommandCall& c) {
  return opponent::PlaceBySlot(g, c, kPlaces, false);
}
// 7: the walk to the slot's mark.
int32_t WalkToMark(Guest g, const SlotCommandCall& c) {
  return opponent::WalkToTarget(g, c, kWalkTargets);
}
// 13: action 114 with counters cleared and command byte 17; then 14, which does nothing.
int32_t SendOff(Guest g, const SlotCommandCall& c) {
  StartFighterActionCleared(g, c.fighter, kSentOffAction);
  g.ref<GameObject>(c.fighter).actor.command = kSentOffCommand;
  return FinishCommand(g, c, kSentOff);
}

constexpr auto kCommands = std::to_array<SlotCommand>({
    opponent::TurnWhenIdle,   // 2
    StartAction3FromAction1,  // 3
    StepIntoAction4,          // 4
    opponent::StandOrIdle,    // 5
    Place,                    // 6
    WalkToMark,               // 7
    NoCommand,                // 8
    RunEffectBurst,           // 9
    opponent::ResetStance,    // 10
    opponent::Finish,         // 11
    opponent::WalkRight,      // 12
    SendOff,                  // 13
});
static_assert(kCommands.size() == 12);

void DestructStageType58(Guest g, GuestAddr stage) {
  DestructStageType(g, stage, kStageType58Class);
}

}  // namespace

GuestAddr StageType58::Construct(Guest g, GuestAddr stage) {
  ConstructStageType(g, stage, kStageType58Class);
  g.ref<PlayWork>(GetPlayWork(g)).depthMax = kDepthWord;
  return stage;
}

GuestAddr StageType58::DeletingDestructor(Guest g, GuestAddr stage, uint32_t flags) {
  return DeleteThrough<&DestructStageType58>(g, stage, flags);
}

void StageType58::AdvanceEvents(Guest g, GuestAddr stage) {
  RunEventPhases(g, stage, kPhases);
}

uint32_t StageType58::SpawnEventTask1(Guest g, GuestAddr stage) {
  return RunPhaseSpawner(g, stage, kEvent1);
}

uint32_t StageType58::SpawnEventTask2(Guest g, GuestAddr stage) {
  return RunPhaseSpawner(g, stage, kEvent2);
}

int32_t StageType58::RunSlotCommands(Guest g, GuestAddr stage, int32_t slot, uint32_t role) {
  return qf::RunSlotCommands(g, stage, slot, role, kCommands);
}

GuestAddr StageType58Task1::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  ConstructEventTask<StageType58Task1>(g, task, stage, kStageType58Task1Class, 1, true);
  SetUpEventView(g, task, kEvent1View);
  return task;
}

void StageType58Task1::Run(Guest g, GuestAddr task) {
  RunEventTask(g, task, kWatched1, Step);
}

GuestAddr StageType58Task2::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  ConstructEventTask<StageType58Task2>(g, task, stage, kStageType58Task2Class, 1, true);
  StageView(g, stage).slotCommandBlock.tickCountdown = kEvent2Fade;
  return task;
}

void StageType58Task2::Run(Guest g, GuestAddr task) {
  RunEventTask(g, task, kWatched2, Step);
}

}  // namespace qf
