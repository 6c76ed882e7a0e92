#include "tests/play/support/play_image.h"

#include <algorithm>
#include <cctype>
#include <span>
#include <string>
#include <vector>

#include "core/random/random_generator.h"
#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "core/records/profile_records.h"
#include "core/sprites/quad_sprite.h"
#include "core/sprites/sprite_object_a.h"
#include "core/timing/timed_callback_slot.h"
#include "fighters/kind00/fighter_kind00.h"
#include "fighters/kind01/fighter_kind01.h"
#include "fighters/kind02/fighter_kind02.h"
#include "fighters/kind03/fighter_kind03.h"
#include "fighters/kind04/fighter_kind04.h"
#include "fighters/kind05/fighter_kind05.h"
#include "fighters/kind06/fighter_kind06.h"
#include "fighters/kind08/fighter_kind08.h"
#include "fighters/kind09/fighter_kind09.h"
#include "fighters/kind15/fighter_kinds19_21.h"
#include "fighters/kind23/fighter_kind23.h"
#include "fighters/kind25/fighter_kind25.h"
#include "fighters/kind26/fighter_kind26.h"
#include "fighters/kind27/fighter_kind27.h"
#include "fighters/kind29/fighter_kind29.h"
#include "fighters/kind30/fighter_kind30.h"
#include "fighters/kind33/fighter_kind33.h"
#include "fighters/kind36/fighter_kind36.h"
#include "fighters/kind40/fighter_kind40.h"
#include "fighters/kind44/fighter_kind44.h"
#include "fighters/kind45/fighter_kind45.h"
#include "fighters/kind46/fighter_kind46.h"
#include "fighters/kind47/fighter_kind47.h"
#include "fighters/kind47/fighter_kind53.h"
#include "fighters/kind48/fighter_kind48.h"
#include "fighters/kind49/fighter_kind49.h"
#include "fighters/kind50/fighter_kind50.h"
#include "fighters/kind51/fighter_kind51.h"
#include "fighters/kind52/fighter_kind52.h"
#include "fighters/kind55/fighter_kind55.h"
#include "generated/default/core/image_constants.h"
#include "generated/default/game_classes.h"
#include "platform/guest_addresses.h"
#include "platform/guest_string.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/runtime.h"
#include "scenes/stage/stage.h"
#include "stages/types_21_33/stage_type_29.h"
#include "stages/types_21_33/stage_type_31.h"
#include "stages/types_21_33/stage_type_32.h"
#include "stages/types_34_50/stage_type_38.h"
#include "stages/types_34_50/stage_type_41.h"
#include "stages/types_34_50/stage_type_42_44.h"
#include "stages/types_34_50/stage_type_47.h"
#include "stages/types_34_50/stage_type_49.h"
#include "stages/types_51_65/stage_type_61.h"
#include "tests/core/initialisers/startup_initialiser_lists.h"
#include "tests/play/support/play_data.h"
#include "tests/support/class_table_words.h"
#include "world/actions/command_dispatch.h"
#include "world/effects/effect_object.h"
#include "world/effects/effect_steps.h"
#include "world/effects/family_b_effects.h"
#include "world/effects/screen_panels.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/effects_c/owner_sprite_copies.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/objects/game_object.h"

namespace qf::test {
namespace {

// One image word the built code reads, with its value for the play runs.
struct NamedWord {
  const char* name;
  rex::GuestAddr address;
  enum Form { kU32, kF32, kF64 } form;
  double value;
};

// The image's constants and tables as the play runs see them. Values are made up, chosen so that
// the routines that read them behave as their descriptions' examples assume.
// clang-format off
constexpr NamedWord kPlayImageWords[] = {
    // The coordinate floor and ceiling that every layout reads as its 0 and 1.
    {"kCoordLow", addr::kCoordLow, NamedWord::kF32, 0.0},
    {"kCoordHigh", addr::kCoordHigh, NamedWord::kF32, 1.0},
    // The rounding half of the text and sprite layouts.
    {"kHalf", addr::kHalf, NamedWord::kF32, 0.5},
    // The weight of a level in the sprites' blend.
    {"kLevelWeight", addr::kLevelWeight, NamedWord::kF32, 0.3},
    // The narrow and the wide fixed text pitch (pixels).
    {"kFloat820011E4", addr::kFloat820011E4, NamedWord::kF32, 12.0},
    {"kFixedPitchWide", addr::kFixedPitchWide, NamedWord::kF32, 24.0},
    // The profiler's display scale: milliseconds per second.
    {"kProfilerDisplayScale", addr::kProfilerDisplayScale, NamedWord::kF32, 1000.0},
    // The sprites' size factor: drawn at their own size.
    {"kSpriteSizeFactor", kSpriteSizeFactor, NamedWord::kF32, 1.0},
    // A 32-bit draw as a fraction of one.
    {"kRandomFractionScale", kRandomFractionScale, NamedWord::kF64, 1.0 / 4294967296.0},
    // The match length in minutes by the rules' time option (the profile's level selector, 4 by
    // default): 1 to 10 minutes.
    {"kLevelSelectorTable", kLevelSelectorTable, NamedWord::kU32, double(0x01020304)},
    {"kLevelSelectorTable + 4", kLevelSelectorTable + 4, NamedWord::kU32, double(0x05060708)},
    {"kLevelSelectorTable + 8", kLevelSelectorTable + 8, NamedWord::kU32, double(0x090A0000)},
    // The default callback table of every countdown: its tick.
    {"kDefaultCallbackTable", addr::kDefaultCallbackTable, NamedWord::kU32,
     double(CountdownTickAddress)},
    // The view (the view tracking of every game-play scene). Its smoothing keeps seven eighths of
    // the centre, height and depth and takes an eighth of the target each frame (the same pair is
    // the darkening factor's multiplier and addend, which thus settles at 1).
    {"kFloat8200F544", addr::kFloat8200F544, NamedWord::kF32, 0.875},
    {"kFloat82000D98", addr::kFloat82000D98, NamedWord::kF32, 0.125},
    // The view's depth from the spread of the tracked points: none up to 320.0 apart, then 100.0
    // deeper for every further 320.0 (the spreads are raw 16.16 words, the depth one as well).
    {"kViewSpreadFactorX", kViewSpreadFactorX, NamedWord::kF32, 1.0 / (320.0 * 65536.0)},
    {"kViewSpreadFactorH", kViewSpreadFactorH, NamedWord::kF32, 1.0 / (320.0 * 65536.0)},
    {"kViewDepthScale", kViewDepthScale, NamedWord::kF32, 100.0 * 65536.0},
    // The projection: a depth word (raw 16.16) to whole units, the scale record's factor at the
    // record's own depth 400.0 (so depth 0 projects at 1.0), and the visible half-width there:
    // 320.0, half of a 640-wide screen.
    {"kDepthScale", kDepthScale, NamedWord::kF32, 1.0 / 65536.0},
    {"kScaleRecordSceneFloat", kScaleRecordSceneFloat, NamedWord::kF32, 400.0},
    {"kViewHalfWidthScale", kViewHalfWidthScale, NamedWord::kF32, 320.0 * 65536.0},
};
// clang-format on

// The slots of the fighter base class that every kind's table holds where the kind does not
// replace them: the running action is the fighter's sprite animation. What the callers rely on:
// the current action id (the base set's number), a start that keeps an action already running
// (slot 8) and one that starts it afresh (slot 9), the frame shown, the end of the animation, and
// the end of an action back to standing or crouching.
struct BaseSlot {
  uint32_t slot;
  rex::GuestAddr routine;
};
constexpr BaseSlot kFighterBaseSlots[] = {
    {Fighter::kSlotActionNumber, Fighter::GetBaseAnimationAddress},
    {Fighter::kSlotRequestAction, Fighter::PlayAnimationAddress},
    {Fighter::kSlotStartAction, Fighter::RestartAnimationAddress},
    {Fighter::kSlotShownFrame, Fighter::GetAnimationFrameAddress},
    {Fighter::kSlotActionDone, Fighter::IsAnimationFinishedAddress},
    {Fighter::kSlotEndStanding, Fighter::StartAction16WithResetsAddress},
    {Fighter::kSlotEndCrouching, Fighter::StartAction18WithResetsAddress},
    // The world step's update (slot 2 of every registered object) is the update every fighter
    // inherits, and the drawn frame's (slot 4) the fighter's sprite draw.
    {kGameObjectSlotUpdate, Fighter::FrameUpdateAddress},
    {kGameObjectSlotDraw, Fighter::PrepareSpriteDrawAddress},
    // The input step: the linked controller's think, or the fighter's own listener and members.
    {Fighter::kSlotStepFirst, Fighter::UpdateTimersOrLinkedAddress},
    // The state code: the run loop with no end-of-frame work of its own (slot 256 until a
    // handler answers the frame done), the one built that does only that.
    {Fighter::kSlotStep, FighterKind00::RunStepUntilDoneAddress},
    // The command dispatch of a class with no commands of its own: every command to the base's.
    {Fighter::kSlotDispatchCommand, Fighter::DispatchCommandAddress},
};

// The base command handlers: the per-frame step the command byte selects, in the slot the
// dispatcher's table gives that command. Which base routine each slot holds is image data; these
// are the commands whose step the starts that write them name:
struct CommandStep {
  uint8_t command;
  rex::GuestAddr routine;
};
constexpr CommandStep kFighterCommandSteps[] = {
    // The stage scripts' walks: they write command byte 0 with a speed in the motion block and
    // end the walk themselves once the fighter's x passes their mark (type 37's kind-8 walker),
    // so the step moves the fighter and never ends its action.
    {0, Fighter::StepMoveAddress},
    // The one-shot actions (the opening action, the stand-ups, the poses) play their animation
    // with the motion their start left and, once it has ended, stand or crouch again by the
    // crouch flag their start wrote.
    {2, Fighter::StepMoveUntilActionEndAddress},
    // The run that the run start prepares (its speed, and the kinds that accelerate).
    {19, Fighter::StepRunAddress},
    // The airborne and the ground case of action 24: the fall and the slide.
    {21, Fighter::StepAirborneFallAddress},
    {27, Fighter::StepSlideAddress},
    // The flight of the reactions that a hit throws into the air (actions 99 to 117, whose starts
    // write command 9).
    {9, Fighter::StepKnockbackFlightAddress},
    // The timed run, which ends with its action.
    {30, Fighter::StepRunUntilFinishedAddress},
};

// The two per-step slots of the fighter classes, which the base update calls on every animation
// step while the fighter is not frozen: first the input step (114), which runs the linked
// controller's think (or, without one, the fighter's own listener and members) and then steps
// the class's own input members; then the state code (17), the run loop that calls the class's
// command dispatch (256) again and again until a handler answers the frame done, with the class's
// end-of-frame work after it. Which routine each class's table holds there is image data; these
// are the classes whose own routines do that work (their descriptions say so: "the base's input
// step, then the members", "slot 256 until it answers, then ..."). A class named nowhere here
// holds the base's routines (kFighterBaseSlots).
struct ClassSlot {
  const char* name;
  rex::SlotRow row;
};
// The set-up after the factory (16) and the command dispatch (256), at the slots where the other
// kinds' declarations place them, for the classes whose declarations leave them to the image.
// clang-format off
constexpr ClassSlot kFighterStepSlots[] = {
    {"FighterKind03", QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind03::InitAddress)},
    {"FighterKind03", QF_SLOT_ADDRESS(kind_slot::kDispatchCommand, FighterKind03::DispatchCommandAddress)},
    {"FighterKind08", QF_SLOT_ADDRESS(kind_slot::kDispatchCommand, FighterKind08::DispatchCommandAddress)},
    {"FighterKind27", QF_SLOT_ADDRESS(kind_slot::kDispatchCommand, FighterKind27::DispatchCommandAddress)},
    {"FighterKind30", QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind30::InitAddress)},
    {"FighterKind30", QF_SLOT_ADDRESS(kind_slot::kDispatchCommand, FighterKind30::DispatchCommandAddress)},
    {"FighterKind36", QF_SLOT_ADDRESS(kind_slot::kDispatchCommand, FighterKind36::DispatchCommandAddress)},
    {"FighterKind40", QF_SLOT_ADDRESS(kind_slot::kDispatchCommand, FighterKind40::DispatchCommandAddress)},
    {"FighterKind47", QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind47::InitAddress)},
    {"FighterKind47", QF_SLOT_ADDRESS(kind_slot::kDispatchCommand, FighterKind47::DispatchCommandAddress)},
    {"FighterKind00", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind00::UpdateTimersOrLinkedAddress)},
    {"FighterKind01", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind01::UpdateTimersOrLinkedAddress)},
    {"FighterKind02", QF_SLOT(Fighter::kSlotStepFirst, FighterKind02::StepSequences)},
    {"FighterKind03", QF_SLOT(Fighter::kSlotStepFirst, FighterKind03::StepSequences)},
    {"FighterKind04", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind04::UpdateTimersOrLinkedAddress)},
    {"FighterKind05", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind05::UpdateTimersOrLinkedAddress)},
    {"FighterKind05", QF_SLOT_ADDRESS(Fighter::kSlotStep, FighterKind05::RunCommandLoopAddress)},
    {"FighterKind06", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind06::StepSequencesAddress)},
    {"FighterKind08", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind08::StepSequencesAddress)},
    {"FighterKind08", QF_SLOT_ADDRESS(Fighter::kSlotStep, FighterKind08::SettleAndStopCueAddress)},
    {"FighterKind09", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind09::StepSequenceTimersAddress)},
    {"FighterKind09", QF_SLOT_ADDRESS(Fighter::kSlotStep, FighterKind09::RunFrameAddress)},
    {"FighterKind20", QF_SLOT_ADDRESS(Fighter::kSlotStep, FighterKind20::StartActionEffectAddress)},
    {"FighterKind23", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind23::UpdateFrameAddress)},
    {"FighterKind25", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind25::UpdateAddress)},
    {"FighterKind26", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind26::UpdateFrameAddress)},
    {"FighterKind26", QF_SLOT_ADDRESS(Fighter::kSlotStep, FighterKind26::UpdateLoopSoundAddress)},
    {"FighterKind27", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind27::UpdateFrameAddress)},
    {"FighterKind28", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind28::UpdateFrameAddress)},
    {"FighterKind29", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind29::StepSequenceMembersAddress)},
    {"FighterKind30", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind30::StepSequencesAddress)},
    {"FighterKind30", QF_SLOT_ADDRESS(Fighter::kSlotStep, FighterKind30::PlayFrameHitSoundsAddress)},
    {"FighterKind33", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind33::UpdateFrameAddress)},
    {"FighterKind33", QF_SLOT_ADDRESS(Fighter::kSlotStep, FighterKind33::StepCommandsAndScaleAddress)},
    {"FighterKind36", QF_SLOT_ADDRESS(Fighter::kSlotStep, FighterKind36::RunStepWithCueAddress)},
    {"FighterKind40", QF_SLOT_ADDRESS(Fighter::kSlotStep, FighterKind40::StepAndSlideAddress)},
    {"FighterKind44", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind44::UpdateTimersOrLinkedAddress)},
    {"FighterKind45", QF_SLOT_ADDRESS(Fighter::kSlotStep, FighterKind45::StepCommandsAndScaleAddress)},
    {"FighterKind46", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind46::UpdateTimersOrLinkedAddress)},
    {"FighterKind47", QF_SLOT(Fighter::kSlotStepFirst, FighterKind47::StepSequences)},
    {"FighterKind47", QF_SLOT_ADDRESS(Fighter::kSlotStep, FighterKind47::UpdateAddress)},
    {"FighterKind48", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind48::UpdateFrameAddress)},
    {"FighterKind48", QF_SLOT_ADDRESS(Fighter::kSlotStep, FighterKind48::RunFrameAddress)},
    {"FighterKind49", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind49::UpdateAddress)},
    {"FighterKind51", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind51::StepSequenceMembersAddress)},
    {"FighterKind52", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind52::StepSequenceMembersAddress)},
    {"FighterKind53", QF_SLOT_ADDRESS(Fighter::kSlotStep, FighterKind53::RunFrameAddress)},
    {"FighterKind55", QF_SLOT_ADDRESS(Fighter::kSlotStep, FighterKind55::RunFrameAddress)},
};
// clang-format on

// The classes that build on another kind's class with a table of their own (their descriptions:
// "kind 1's class with its own table", "kind 54's class derives from it"): their tables hold the
// base class's routines wherever they do not replace them.
struct ClassBase {
  const char* name;
  const char* base;
};
constexpr ClassBase kFighterClassBases[] = {
    {"FighterKind13", "FighterKind01"}, {"FighterKind24", "FighterKind00"},
    {"FighterKind28", "FighterKind27"}, {"FighterKind31", "FighterKind30"},
    {"FighterKind34", "FighterKind06"}, {"FighterKind53", "FighterKind47"},
    {"FighterKind54", "FighterKind02"}, {"FighterKind19", "FighterKind15"},
    {"FighterKind20", "FighterKind15"}, {"FighterKind21", "FighterKind15"},
};

const rex::ClassTable* FindClass(std::span<const rex::ClassTable* const> tables,
                                 std::string_view name) {
  for (const rex::ClassTable* t : tables) {
    if (t->name == name) return t;
  }
  return nullptr;
}

// The word a row answers with: the guest routine it names, or its host routine's own address.
rex::GuestAddr RowWord(const rex::SlotRow& row) {
  return row.address ? row.address : rex::HostRoutineAddress(row.fn);
}

// The slots `name`'s table holds from the play image, own rows first, then (for a class on another
// kind's class) its base's declared and play-image rows, each slot once.
void CollectFighterSlots(std::span<const rex::ClassTable* const> tables, std::string_view name,
                         const std::map<rex::GuestAddr, rex::GuestAddr>& planted,
                         std::map<uint32_t, rex::GuestAddr>& out) {
  for (const ClassSlot& c : kFighterStepSlots) {
    if (c.name == name) out.emplace(c.row.slot, RowWord(c.row));
  }
  for (const ClassBase& b : kFighterClassBases) {
    if (b.name != name) continue;
    const rex::ClassTable* base = FindClass(tables, b.base);
    if (!base) continue;
    for (const rex::SlotRow& row : base->rows) {
      const auto word = planted.find(base->image + 4 * row.slot);
      out.emplace(row.slot, base->laid_out_at_run_time() || word == planted.end() ? RowWord(row)
                                                                                  : word->second);
    }
    CollectFighterSlots(tables, b.base, planted, out);
  }
}

// The handlers of the commands whose step no description names: the neutral command (1: the
// stand of action 16 and the walk of action 22), the hop and the lane change (18), the scripted
// moves of the stages (0) and the others. The run loops repeat a handler until it answers the frame
// done, so, as every repeated stand-in does, each answers 1 (done), logged once per command; it
// moves nothing and chooses no action from the input.
uint32_t CommandStandIn(rex::Guest g, rex::GuestAddr fighter) {
  static rex::OnceKeys<uint32_t> logged;
  const uint32_t command = g.ref<Fighter>(fighter).object.actor.command;
  if (logged.First(command)) {
    rex::WorldLog().warn("the handler of command {} is not built; its stand-in answers 1", command);
  }
  return 1;
}

// The fighter classes' tables: the base class's and each kind's (by their declared names).
void PlantFighterBaseSlots(ImageBuilder& image, std::span<const rex::ClassTable* const> tables,
                           const std::map<rex::GuestAddr, rex::GuestAddr>& planted) {
  for (const rex::ClassTable* t : tables) {
    const std::string_view name = t->name;
    if (t->laid_out_at_run_time() || (name != "Fighter" && !name.starts_with("FighterKind"))) {
      continue;
    }
    std::map<uint32_t, rex::GuestAddr> slots;
    CollectFighterSlots(tables, name, planted, slots);
    for (const BaseSlot& b : kFighterBaseSlots) slots.emplace(b.slot, b.routine);
    for (const CommandStep& c : kFighterCommandSteps) {
      slots.emplace(kCommandSlots[c.command], c.routine);
    }
    const rex::GuestAddr stand_in = rex::HostRoutineAddress(&rex::GuestEntry<&CommandStandIn>);
    for (uint8_t slot : kCommandSlots) slots.emplace(slot, stand_in);
    for (const auto& [slot, routine] : slots) {
      const rex::GuestAddr at = t->image + 4 * slot;
      if (!planted.contains(at)) image.U32(at, routine);
    }
  }
}

// The stage types' tables: every slot of the stage's own table that a type does not answer itself
// holds the stage's routine (its update, draws and hooks; each type has its own destructor).
void PlantStageBaseSlots(ImageBuilder& image, std::span<const rex::ClassTable* const> tables,
                         const std::map<rex::GuestAddr, rex::GuestAddr>& planted) {
  for (const rex::ClassTable* t : tables) {
    // The stage classes are StageTypeNN, or StageTypeNNAndMM for a class two types share; their
    // tasks and controllers have names of their own.
    const std::string_view name = t->name;
    const auto digits = [&name](size_t at) {
      return std::isdigit(static_cast<unsigned char>(name[at])) &&
             std::isdigit(static_cast<unsigned char>(name[at + 1]));
    };
    const bool stage_class =
        name.starts_with("StageType") && name.size() >= 11 && digits(9) &&
        (name.size() == 11 || (name.size() == 16 && name.substr(11, 3) == "And" && digits(14)));
    if (t->laid_out_at_run_time() || !stage_class) continue;
    for (const rex::SlotRow& row : kStageSlots) {
      const auto word = planted.find(kStageTable + 4 * row.slot);
      const rex::GuestAddr at = t->image + 4 * row.slot;
      if (row.slot != 0 && word != planted.end() && !planted.contains(at)) {
        image.U32(at, word->second);
      }
    }
  }
}

// Slots of stage classes that the descriptions leave to the image's table, each with its routine
// for the play image and why it is the plausible one.
struct StageImageSlot {
  const rex::ClassTable* cls;
  uint32_t slot;
  rex::GuestAddr routine;
};
// clang-format off
constexpr StageImageSlot kStageImageSlots[] = {
    // Types 29, 31 and 61 read the area index that the area task counts, and the framework hands
    // that task the answers of slots 14 (the area list) and 15 (its count). Their first two table
    // getters are an image record of the data section and the word holding a count, as in every
    // stage type whose table is known to place its area list there (22, 32, 35, 51 and the
    // others).
    {&kStageType29Class, Stage::kSlotGetScriptRecords, StageType29::GetTable1Address},
    {&kStageType29Class, Stage::kSlotGetScriptRecordCount, StageType29::GetTable2Address},
    {&kStageType31Class, Stage::kSlotGetScriptRecords, StageType31::GetTable1Address},
    {&kStageType31Class, Stage::kSlotGetScriptRecordCount, StageType31::GetTable2Address},
    {&kStageType61Class, Stage::kSlotGetScriptRecords, StageType61::GetTable1Address},
    {&kStageType61Class, Stage::kSlotGetScriptRecordCount, StageType61::GetTable2Address},
    // Types 38, 41, 42 and 44, and 49 have no event method of their own: the image holds one
    // routine for each body, and their event hook reaches the event method of another thin class
    // whose body theirs repeats (a stage ends only through a negative stage result, which in these
    // classes nothing else writes). Types 38 and 41 repeat type 32's class (the same constructor:
    // the right wall at 1152.0, no other field), so their hook is type 32's; types 42 and 44, and
    // 49, construct as the family's model, type 47, does (the Stage and the table alone), and
    // their hook is type 47's.
    {&kStageType38Class, Stage::kSlotRunSteps, StageType32::AdvanceEventsAddress},
    {&kStageType41Class, Stage::kSlotRunSteps, StageType32::AdvanceEventsAddress},
    {&kStageType42And44Class, Stage::kSlotRunSteps, StageType47::AdvanceEventsAddress},
    {&kStageType49Class, Stage::kSlotRunSteps, StageType47::AdvanceEventsAddress},
};
// clang-format on

void PlantStageImageSlots(ImageBuilder& image,
                          const std::map<rex::GuestAddr, rex::GuestAddr>& planted) {
  for (const StageImageSlot& s : kStageImageSlots) {
    const rex::GuestAddr at = s.cls->image + 4 * s.slot;
    if (!planted.contains(at)) image.U32(at, s.routine);
  }
}

// Slots of the effect classes that the descriptions leave to the image's tables: the shared
// bodies that the descriptions fit to a class's members, each with why it is the plausible one.
// The classes' own routines are declared beside their views; these are what their tables hold
// besides (the ones the runs reach: a class without its destructor, update and draw would never
// end and never be drawn).
struct EffectImageSlot {
  const char* cls;
  rex::GuestAddr table;
  uint32_t slot;
  rex::GuestAddr routine;
};
constexpr rex::GuestAddr FamilyBTable(uint8_t number) {
  return family_b::kConstructors[family_b::RowOf(number)].table;
}
constexpr uint32_t kDestroy = kGameObjectSlotDeletingDestructor;
constexpr uint32_t kUpdate = kGameObjectSlotUpdate;
constexpr uint32_t kDraw = kGameObjectSlotDraw;
constexpr uint32_t kStep = EffectObject::kSlotStep;
// The destructors that fit a layout: the sprite at +388 and one display member at +916; a display
// member at +388 alone; the sprite and the owner's handle.
constexpr rex::GuestAddr kDestroyDisplayAt388 = family_b::kTeardowns[0].address;
constexpr rex::GuestAddr kDestroySpriteAndHandle = kOwnerSpriteDeletingDestructors[0].address;
// clang-format off
constexpr EffectImageSlot kEffectImageSlots[] = {
    // The family-B classes with a sprite at +388 and a display member at +916 (EffectB06, B09,
    // B15 and B19 in the runs): the destructor of exactly those members, and the draw of the
    // classes on the sprite class with a display member (their tables end at slot 20).
    {"EffectB06", FamilyBTable(6), kDestroy, kDeleteSpriteDisplayEffect},
    {"EffectB06", FamilyBTable(6), kDraw, DrawSpriteDisplayEffectAddress},
    {"EffectB09", FamilyBTable(9), kDestroy, kDeleteSpriteDisplayEffect},
    {"EffectB09", FamilyBTable(9), kDraw, DrawSpriteDisplayEffectAddress},
    {"EffectB15", FamilyBTable(15), kDestroy, kDeleteSpriteDisplayEffect},
    {"EffectB15", FamilyBTable(15), kDraw, DrawSpriteDisplayEffectAddress},
    {"EffectB19", FamilyBTable(19), kDestroy, kDeleteSpriteDisplayEffect},
    {"EffectB19", FamilyBTable(19), kDraw, DrawSpriteDisplayEffectAddress},
    // Their updates: the template that syncs the sprite's frame to the display's for EffectB19,
    // the one class of them with a frame sync (slot 18) of its own, which only that template
    // calls; the template whose sprite runs on its own timer for the others (EffectB15's sprite
    // is set to loop, which only its own timer makes use of).
    {"EffectB06", FamilyBTable(6), kUpdate, SpriteEffectObject::UpdateAddress},
    {"EffectB09", FamilyBTable(9), kUpdate, SpriteEffectObject::UpdateAddress},
    {"EffectB15", FamilyBTable(15), kUpdate, SpriteEffectObject::UpdateAddress},
    {"EffectB19", FamilyBTable(19), kUpdate, SpriteEffectObject::UpdateFrameSyncedAddress},
    // Their steps (EffectB09's is its own). EffectB06: of the two steps on the counter whose wrap
    // byte is +1152 (its display's), the one that moves and falls, as its random velocity asks.
    // EffectB15: its spawn gives it an acceleration and a life at +80, and its display is
    // DisplayObject40: the timed fall, on +80, accelerated, that steps that display's own
    // animation. EffectB19: an acceleration and a life at +80 too, but its DisplayObject41 has no
    // animator (and the counter steps' done byte would lie past its end): the shrinking fall on
    // +80, which steps no display.
    {"EffectB06", FamilyBTable(6), kStep, FallWhileAnimatingStepBAddress},
    {"EffectB15", FamilyBTable(15), kStep, TimedFallStepAddress},
    {"EffectB19", FamilyBTable(19), kStep, ShrinkingFallStepAddress},
    // The counter and the clock: a display member at +388 and nothing else to release.
    {"EffectB23", EffectB23::kTable, kDestroy, kDestroyDisplayAt388},
    {"EffectB24", EffectB24::kTable, kDestroy, kDestroyDisplayAt388},
    // The C family's sprite-and-display classes (hit marks, panels, popups): the destructor of
    // exactly those members (the reaping pass destroys finished hit marks, popups and panels
    // through it; the intro of the arena scenes waits for its panel to be gone).
    {"EffectC01", EffectC01::kTable, kDestroy, kDeleteSpriteDisplayEffect},
    {"EffectC24", 0x8200FA58, kDestroy, kDeleteSpriteDisplayEffect},
    {"EffectC27", 0x8200FB40, kDestroy, kDeleteSpriteDisplayEffect},
    {"EffectC28", kEffectC28Table, kDestroy, kDeleteSpriteDisplayEffect},
    {"EffectC29", kEffectC29Table, kDestroy, kDeleteSpriteDisplayEffect},
    {"EffectC30", kEffectC30Table, kDestroy, kDeleteSpriteDisplayEffect},
    // The placed graphics (a display member at +388 and no sprite): the draw of that layout in
    // every display mode, as nothing else of theirs draws in display mode 1.
    {"EffectC13", EffectC13::kTable, kDraw, DrawDisplayAt388Address},
    {"EffectC14", EffectC14::kTable, kDraw, DrawDisplayAt388Address},
    // The owner-sprite copy with its counter: the sprite-and-handle destructor (its counter holds
    // nothing to release), and the sprite draw with the size factor at +940 of its 944 bytes.
    {"EffectC39", owner_sprite::kClasses[owner_sprite::RowOf(39)].table, kDestroy,
     kDestroySpriteAndHandle},
    {"EffectC39", owner_sprite::kClasses[owner_sprite::RowOf(39)].table, kDraw,
     DrawScaledSpriteAt388Address},
    // The flat strip: the one update that fits its layout (its sprite at +584).
    {"EffectC52", EffectC52::kTable, kUpdate, GrowingTrailUpdateAddress},
};
// clang-format on

void PlantEffectImageSlots(ImageBuilder& image,
                           const std::map<rex::GuestAddr, rex::GuestAddr>& planted) {
  for (const EffectImageSlot& s : kEffectImageSlots) {
    const rex::GuestAddr at = s.table + 4 * s.slot;
    if (!planted.contains(at)) image.U32(at, s.routine);
  }
}

// The kind records of the built fighter kinds (image data named by the kind record table): one
// body and one set of speeds for all, in 16.16 (y grows downwards, so a jump is negative).
constexpr int32_t Fixed(double v) {
  return int32_t(v * 65536.0);
}
struct PlayKind {
  int32_t width, height;
  int16_t acceleration;
  int8_t stats[FighterKindRecord::kStats];
  int32_t walk, jumpAlong, jumpAgainst, jump, gravity;
};
constexpr PlayKind kPlayKindRecord{.width = Fixed(32),
                                   .height = Fixed(64),
                                   .acceleration = 256,
                                   .stats = {5, 5, 5, 5, 5, 5},
                                   .walk = Fixed(2),
                                   .jumpAlong = Fixed(3),
                                   .jumpAgainst = Fixed(2),
                                   .jump = Fixed(-8),
                                   .gravity = Fixed(0.5)};

// The image's own kind records, which the kinds' set-ups store in the fighter (+168): one array of
// them, one record every 96 bytes, from kind 4's (the first) to kind 50's (the last).
constexpr uint32_t kImageKindRecordStride = 96;
constexpr uint32_t kImageKindRecords =
    (kKind50Init.record - FighterKind04::kKindRecord) / kImageKindRecordStride + 1;
static_assert(kImageKindRecords == 57 && sizeof(FighterKindRecord) <= kImageKindRecordStride);

void FillKindRecord(rex::Guest g, rex::GuestAddr rec) {
  GuestMemset(g.base, rec, 0, sizeof(FighterKindRecord));
  auto& r = g.ref<FighterKindRecord>(rec);
  r.width = kPlayKindRecord.width;
  r.height = kPlayKindRecord.height;
  r.accelerationBase = kPlayKindRecord.acceleration;
  for (uint32_t i = 0; i < FighterKindRecord::kStats; ++i)
    r.baseStats[i] = kPlayKindRecord.stats[i];
  for (KindParameterBlock* b : {&r.plain, &r.ruled}) {
    b->walkSpeed = kPlayKindRecord.walk;
    b->jumpSpeedAlong = kPlayKindRecord.jumpAlong;
    b->jumpSpeedAgainst = kPlayKindRecord.jumpAgainst;
    b->jumpSpeed = kPlayKindRecord.jump;
    b->gravity = kPlayKindRecord.gravity;
  }
  r.miniatureFactor = 1.0f;
}

void PlantKindRecords(rex::Guest g, rex::Runtime& runtime, ImageBuilder& image) {
  for (uint32_t i = 0; i < kImageKindRecords; ++i) {
    FillKindRecord(g, FighterKind04::kKindRecord + i * kImageKindRecordStride);
  }
  for (uint8_t kind : kPlayFighterKinds) {
    const rex::GuestAddr rec = runtime.heap().Alloc(sizeof(FighterKindRecord));
    GuestMemset(g.base, rec, 0, sizeof(FighterKindRecord));
    auto& r = g.ref<FighterKindRecord>(rec);
    r.kindCode = kind;
    r.width = kPlayKindRecord.width;
    r.height = kPlayKindRecord.height;
    r.accelerationBase = kPlayKindRecord.acceleration;
    for (uint32_t i = 0; i < FighterKindRecord::kStats; ++i)
      r.baseStats[i] = kPlayKindRecord.stats[i];
    for (KindParameterBlock* b : {&r.plain, &r.ruled}) {
      b->walkSpeed = kPlayKindRecord.walk;
      b->jumpSpeedAlong = kPlayKindRecord.jumpAlong;
      b->jumpSpeedAgainst = kPlayKindRecord.jumpAgainst;
      b->jumpSpeed = kPlayKindRecord.jump;
      b->gravity = kPlayKindRecord.gravity;
    }
    const std::string name = "k" + std::to_string(kind);
    const rex::GuestAddr text = runtime.heap().Alloc(uint32_t(name.size() + 1));
    image.String(text, name);
    r.name = text;
    r.miniatureFactor = 1.0f;
    image.U32(kFighterKindRecordTable + 4 * kind, rec);
  }
}

// The image's start-up tables as the entry point walks them: the object table lists every
// initialiser the tree builds (the game's and the platform libraries'), in ascending address
// order, and the containers they find empty come empty, as the image holds them.
uint32_t PlantStartupTables(rex::Runtime& runtime, ImageBuilder& image) {
  for (uint32_t s : kEmptyStrings) image.Words(s, {0, 0, 0, 0, 0, 15});
  for (uint32_t v : kEmptyVectors) image.Words(v, {0, 0, 0});
  std::vector<uint32_t> initialisers;
  for (std::span<const uint32_t> list : {std::span<const uint32_t>(kNamedBelowExitRoutines),
                                         std::span<const uint32_t>(kPlatformInitialisers)}) {
    for (uint32_t a : list) {
      if (runtime.LookupFunction(a)) initialisers.push_back(a);
    }
  }
  std::sort(initialisers.begin(), initialisers.end());
  rex::GuestAddr at = addr::kInitTableObjects;
  for (uint32_t a : initialisers) {
    if (at >= addr::kInitTableObjectsEnd) break;
    image.U32(at, a);
    at += 4;
  }
  return uint32_t(at - addr::kInitTableObjects) / 4;
}

}  // namespace

PlayImage PlantPlayImage(rex::Guest g, rex::Runtime& runtime, ImageBuilder& image) {
  PlayImage out;
  for (const NamedWord& w : kPlayImageWords) {
    switch (w.form) {
      case NamedWord::kU32:
        image.U32(w.address, uint32_t(w.value));
        break;
      case NamedWord::kF32:
        image.F32(w.address, float(w.value));
        break;
      case NamedWord::kF64:
        image.F64(w.address, w.value);
        break;
    }
    ++out.namedWords;
  }
  // The two random generators' table: slot 0 draws.
  const rex::GuestAddr random_table = runtime.heap().Alloc(4);
  image.U32(random_table, RandomGeneratorNextAddress);
  for (rex::GuestAddr gen : {kPrimaryRandomGenerator, kSecondaryRandomGenerator}) {
    g.ref<RandomGenerator>(gen).vtable = random_table;
  }
  // The quad sprites' tables hold the routines their description names, each at a code address
  // of its own.
  rex::GuestAddr code = kFirstClassSlotWord - 0x1000;
  for (const auto& t : kQuadSpriteTables) {
    for (uint32_t s = 0; s < t.slots.size(); ++s, code += 4) {
      runtime.RegisterFunction(code, t.slots[s]);
      image.U32(t.table + 4 * s, code);
    }
  }
  PlantKindRecords(g, runtime, image);
  out.initialisers = PlantStartupTables(runtime, image);
  PlantClassTableWords(image, GameClassTables(), out.classWords);
  PlantFighterBaseSlots(image, GameClassTables(), out.classWords);
  PlantStageBaseSlots(image, GameClassTables(), out.classWords);
  PlantStageImageSlots(image, out.classWords);
  PlantEffectImageSlots(image, out.classWords);
  return out;
}

void PlantRunTimeFighterSlots(rex::Guest g) {
  // The kind records that the built code lays out at run time (the image holds them at no known
  // address) hold the play runs' body, stats and speeds, as the image's own records do.
  const Kind02Records k02 = GetKind02Records(g);
  for (rex::GuestAddr rec :
       {k02.standard_record, k02.alternate_record, GetKind03Records(g).record,
        GetKind06Records(g).record, GetKind30Records(g).record, GetKind47Records(g).record}) {
    if (rec) FillKindRecord(g, rec);
  }
  const auto tables = GameClassTables();
  for (const rex::ClassTable* t : tables) {
    if (!t->laid_out_at_run_time() || !std::string_view(t->name).starts_with("FighterKind")) {
      continue;
    }
    const rex::GuestAddr table = rex::ClassTableAddress(*t);
    if (!table) continue;
    std::map<uint32_t, rex::GuestAddr> slots;
    CollectFighterSlots(tables, t->name, {}, slots);
    for (const auto& [slot, routine] : slots) {
      bool declared = false;
      for (const rex::SlotRow& row : t->rows) declared |= row.slot == slot;
      if (!declared && slot < t->slots) g.set_u32(table + 4 * slot, routine);
    }
  }
}

}  // namespace qf::test
