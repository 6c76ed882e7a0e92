#include "tests/play/support/play_fighter_stand_ins.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/handles/handle.h"
#include "core/input/input_listener.h"
#include "core/input/sequence_records.h"
#include "core/records/game_state.h"
#include "core/scenes/scene.h"
#include "core/timing/state_latch.h"
#include "fighters/kind00/fighter_kind00.h"
#include "fighters/kind01/fighter_kind01.h"
#include "fighters/kind02/fighter_kind02.h"
#include "fighters/kind03/fighter_kind03.h"
#include "fighters/kind04/fighter_kind04.h"
#include "fighters/kind05/fighter_kind05.h"
#include "fighters/kind06/fighter_kind06.h"
#include "fighters/kind08/fighter_kind08.h"
#include "fighters/kind09/fighter_kind09.h"
#include "fighters/kind10/fighter_kind10.h"
#include "fighters/kind15/fighter_kind15.h"
#include "fighters/kind22/fighter_kind22.h"
#include "fighters/kind23/fighter_kind23.h"
#include "fighters/kind25/fighter_kind25.h"
#include "fighters/kind26/fighter_kind26.h"
#include "fighters/kind27/fighter_kind27.h"
#include "fighters/kind29/fighter_kind29.h"
#include "fighters/kind30/fighter_kind30.h"
#include "fighters/kind33/fighter_kind33.h"
#include "fighters/kind37/fighter_kind37.h"
#include "fighters/kind45/fighter_kind45.h"
#include "fighters/kind47/fighter_kind47.h"
#include "fighters/kind48/fighter_kind48.h"
#include "fighters/kind49/fighter_kind49.h"
#include "fighters/kind51/fighter_kind51.h"
#include "fighters/kind52/fighter_kind52.h"
#include "fighters/kind_shapes/kind_members.h"
#include "fighters/kind_shapes/kind_slots.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/routine.h"
#include "scenes/stage/stage.h"
#include "stages/shape/stage_type_shape.h"
#include "tests/play/support/play_animations.h"
#include "world/actions/command_dispatch.h"
#include "world/actions/fixed_starts.h"
#include "world/fighter_input/fighter_input_slots.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_factory.h"
#include "world/fighters/fighter_init.h"
#include "world/objects/game_object.h"
#include "world/reactions/reaction_slots.h"
#include "world/reactions/reaction_starts.h"

namespace qf::test {
namespace {

using rex::Guest;
using rex::GuestAddr;

// The input choices a class makes where it overrides the base's: the kind whose class holds the
// override (the kinds built on the same class share it; kind 53's class is built on kind 47's),
// and the ground, air or movement choice that replaces the base's (nullptr: the base's).
using Choice = uint32_t (*)(Guest, GuestAddr);
uint32_t Kind09AirChoice(Guest g, GuestAddr fighter) {
  // The double-tap dash, then the base's choice: a routine of the guest's own form.
  return rex::CallContextRoutine<&FighterKind09::ReadDashInputs, uint32_t>(g, fighter);
}
struct ChoiceOverride {
  uint8_t kind;
  Choice ground, air, move;
};
constexpr ChoiceOverride kChoiceOverrides[] = {
    {8, &FighterKind08::FrameUpdate, nullptr, nullptr},
    {47, &FighterKind47::FrameControl, nullptr, nullptr},
    {9, nullptr, &Kind09AirChoice, nullptr},
    {51, nullptr, &FighterKind51::TryStartDirectionalMove, nullptr},
    {25, nullptr, nullptr, &FighterKind25::HandleInput},
    // Kind 22 leaves any state for its flight (command 35), which steers by the input words.
    {22, nullptr, &FighterKind22::EnsureFlight, nullptr},
    // Kind 37 takes off again into its flight (command 35, in the stand, action 16) from the
    // ground or the air, unless an event runs (FighterKind37::TakeOffUnlessFlying): its computer
    // player steers by the direction bits on all three axes, which are the flight's, not a walk's
    // or a jump's.
    {37, nullptr, &FighterKind37::TakeOffUnlessFlying, &FighterKind37::TakeOffUnlessFlying},
};
// Kind 53's class builds on kind 47's table.
constexpr uint8_t kKind53 = 53, kKind47 = 47;

const ChoiceOverride* OverrideOf(uint8_t kind) {
  if (kind >= kFighterKindClasses.size()) return nullptr;
  if (kind == kKind53) kind = kKind47;
  for (const ChoiceOverride& o : kChoiceOverrides) {
    if (kFighterKindClasses[kind].constructor == kFighterKindClasses[o.kind].constructor) {
      return &o;
    }
  }
  return nullptr;
}

Choice GroundChoice(const ChoiceOverride* o) {
  return o && o->ground ? o->ground : &Fighter::ChooseGroundActionFromInput;
}
Choice AirChoice(const ChoiceOverride* o) {
  return o && o->air ? o->air : &Fighter::ChooseAirActionFromInput;
}
Choice MoveChoice(const ChoiceOverride* o) {
  return o && o->move ? o->move : &Fighter::ChooseMoveFromInput;
}

// The flying creatures (kinds 22 and 37), which stay in the air under the neutral command.
bool Flies(uint8_t kind) {
  return kind == 22 || kind == 37;
}

constexpr uint8_t kNeutralCommand = 1;
// The stance step's command, and the slots it calls while the reaction button is held in stances
// 40, 44 and 42.
constexpr uint8_t kStanceCommand = 6;
constexpr uint32_t kStanceSecondSlots[] = {70, 71, 72};

int32_t CurrentAction(Guest g, GuestAddr fighter) {
  return rex::CallVirtual<int32_t>(g, fighter, Fighter::kSlotActionNumber);
}

// Whether a stage (scene 8) runs an event, and the slot command of the fighter's slot while it
// does (0: none, 1: finished, above 1: under way).
constexpr int16_t kStageScene = 8;
bool StageEventRuns(Guest g) {
  return GameStateView(g).stageEvent != 0 &&
         g.ref<StateLatch>(kSceneSwitchLatch).current == kStageScene;
}
constexpr int32_t kCommandFinished = 1;
int32_t SlotCommandOf(Guest g, GuestAddr fighter) {
  const GuestAddr stage = GetCurrentScene(g);
  if (!stage) return 0;
  const SlotCommandBlock& block = StageView(g, stage).slotCommandBlock;
  for (uint32_t slot = 0; slot < std::size(block.commands); ++slot) {
    if (SlotFighter(g, slot) == fighter) return block.commands[slot];
  }
  return 0;
}
bool Linked(Guest g, GuestAddr fighter) {
  return HandleGet(g, rex::AddrOf(fighter, &GameObject::controlLink)) != 0;
}

// A stage's scripts write a fighter's input words from its slot command, which the stage runs in
// its event task before the fighters' updates: the walks of commands such as type 2's walk-in,
// type 48's walk right and type 64's approach write the input word on every call, and commands
// such as type 24's command 15 press the second word on the call that finishes them. So the words
// a fighter finds as its update begins are its script's while its slot command is under way, or
// was under way at its last update and is finished now (the press of the finishing call); they
// are the words of that one update.
bool ScriptDrives(int32_t command, int32_t before) {
  return command > kCommandFinished || (command == kCommandFinished && before > kCommandFinished);
}

// What the reset before each think (below) found on a linked fighter while a stage ran an event:
// the update it ran in (the stage's frame count), the fighter's slot command then, and whether the
// words were its script's, with those words, set aside before the reset cleared them for the
// think. A host record of the play image, one entry per fighter, written by each of its resets
// during an event and dropped by one that runs while none does; an entry counts for the update
// its reset ran in only.
struct ResetSeen {
  uint32_t frame = 0;
  int32_t slotCommand = 0;
  bool scripts = false;
  uint32_t held = 0, pressed = 0;
};
std::unordered_map<GuestAddr, ResetSeen>& ResetsSeen() {
  static std::unordered_map<GuestAddr, ResetSeen> seen;
  return seen;
}
// The record of the reset of this update (nullptr: none ran in it).
ResetSeen* SeenThisUpdate(Guest g, GuestAddr fighter) {
  const auto it = ResetsSeen().find(fighter);
  if (it == ResetsSeen().end() || it->second.frame != uint32_t(GameStateView(g).stageFrames)) {
    return nullptr;
  }
  return &it->second;
}

// The words a script wrote are read by the step that follows and spent there, as a pad's word is
// read once per update: the scripts write a walk's direction afresh every frame they want it and a
// press once, so a direction left from an earlier walk or a press already acted on does no more.
// While no event runs the words are a pad's or a think's, which write them afresh each update;
// but a fighter with no controller whose listener has no source (a stage's plain fighter) keeps
// what a script wrote last, since nothing writes its words again: those are spent too once the
// neutral command has done its frame with them (`frameDone`), whether an event runs or not, so
// that a walk a script gave it in the event's last frame does not carry it on once the event is
// over.
bool NothingWritesTheWords(Guest g, GuestAddr fighter) {
  return !Linked(g, fighter) && g.ref<Fighter>(fighter).input.source == kListenerSourceNone;
}
void SpendScriptWords(Guest g, GuestAddr fighter, bool frameDone = false) {
  if (!StageEventRuns(g) && !(frameDone && NothingWritesTheWords(g, fighter))) return;
  PadRecord& pad = g.ref<Fighter>(fighter).input.pad;
  pad.held = 0;
  pad.pressed = 0;
}

// While an event runs (GameState's event byte: a stage's scripted event, scene 9's intro and its
// ending) a computer player does not drive its fighter: the thinks of the image that the code
// holds return at once while an event runs (controller kind 30's, the stages' own controllers'),
// or wait in their first state until it is over (controller kind 5's), as a player's pad is not
// read then (the input step resets the words in place of the listener). The controllers whose
// think is the base's view-target step (a slot chosen here) would walk and strike through the
// event, and off the places the scripts wait for their fighters at: so under the neutral command
// a linked fighter's words are not its think's while an event runs. They are its script's words
// for this update, which the reset set aside (a fighter its script drives), or none, and the
// fighter stands.
void TakeScriptWordsWhileAnEventRuns(Guest g, GuestAddr fighter) {
  if (GameStateView(g).stageEvent == 0 || !Linked(g, fighter)) return;
  const ResetSeen* seen = StageEventRuns(g) ? SeenThisUpdate(g, fighter) : nullptr;
  const bool scripts = seen && seen->scripts;
  PadRecord& pad = g.ref<Fighter>(fighter).input.pad;
  pad.held = scripts ? seen->held : 0;
  pad.pressed = scripts ? seen->pressed : 0;
}

// The neutral command (command 1, slot 18 of every fighter class): the stand (action 16), the
// crouch (18) and the walk (22). Each frame the fighter's input words (a player's pad, a computer
// player's think, a stage script's presses) choose, in this order, as a
// standing fighter's choices take one another's place: in the air the air button choice; on the
// ground the window choices (the chain, the up action and the special, which act only while
// their window is open), then the ground button choice, then the movement choice from the
// direction nibble. A class's override of a choice replaces the base's. A choice that starts an
// action hands the frame on to that action's command (0: the run loop calls the dispatch
// again); otherwise the fighter moves along its facing by its speed, as the plain move does (the
// walk's speed; a stand's is 0, every start clears the motion, and a script that leaves a run
// under this command gives it its speed), and the frame is done (1). A flinch (actions 96 to 98,
// whose starts write their own command, 7) that a script starts under this one (the intermediate
// stages' command 38 plays 97 on a fighter it leaves standing under it) ends on the ground once it
// has played through, as the flinches' own step ends them: standing or crouching by the crouch
// flag (slot 53 or 54).
constexpr int32_t kFirstFlinch = 96, kLastFlinch = 98;
constexpr bool Flinch(int32_t action) {
  return action >= kFirstFlinch && action <= kLastFlinch;
}
uint32_t PlayImageNeutralCommand(Guest g, GuestAddr fighter) {
  TakeScriptWordsWhileAnEventRuns(g, fighter);
  const Fighter& f = g.ref<Fighter>(fighter);
  const ChoiceOverride* o = OverrideOf(f.object.body.kind);
  const auto& body = f.object.body;
  const bool airborne = int32_t(body.position[1]) < int32_t(body.familyWord.get());
  const uint8_t command = f.object.actor.command;
  const int32_t action = CurrentAction(g, fighter);
  if (!airborne && Flinch(action) &&
      uint8_t(rex::CallVirtual<uint32_t>(g, fighter, Fighter::kSlotActionDone)) != 0) {
    rex::CallVirtual<void>(
        g, fighter,
        f.object.actor.actionStarted != 0 ? Fighter::kSlotEndCrouching : Fighter::kSlotEndStanding);
    return 0;
  }
  bool chose = false;
  if (airborne) {
    // A fighter left in the air by an action that ended there (a match's opening pose taken in
    // mid-jump) and choosing nothing falls, its motion kept, and lands through the fall's step;
    // the flying creatures hold their height.
    chose = uint8_t(AirChoice(o)(g, fighter)) != 0 ||
            (!Flies(f.object.body.kind) && uint8_t(Fighter::StartFallKeepMotion(g, fighter)) != 0);
  } else {
    chose = uint8_t(Fighter::ChooseChainAttackFromInput(g, fighter)) != 0 ||
            uint8_t(Fighter::ChooseUpActionInWindow(g, fighter)) != 0 ||
            uint8_t(Fighter::ChooseSpecialInWindow(g, fighter)) != 0 ||
            uint8_t(GroundChoice(o)(g, fighter)) != 0 || uint8_t(MoveChoice(o)(g, fighter)) != 0;
  }
  // A choice that only turned the fighter (a start slot the class leaves empty) changed neither
  // the command nor the action: the frame goes on here, so the loop never repeats it for ever.
  // The words are spent once the frame is done here, or once a choice has handed the fighter to
  // another command (a walk the movement choice starts stays under this one, which the run loop
  // calls again in the same frame to read them).
  if (chose && (f.object.actor.command != command || CurrentAction(g, fighter) != action)) {
    if (f.object.actor.command != kNeutralCommand) SpendScriptWords(g, fighter);
    return 0;
  }
  SpendScriptWords(g, fighter, true);
  Fighter::StepMove(g, fighter);
  return 1;
}

// The gates of the movement choices (slots 213, 214 and 215: crouching, the walk forward, the
// jump): every fighter may crouch, walk and jump while its action lets the choice run.
uint32_t PlayImageMovementAllowed(Guest, GuestAddr) {
  return 1;
}

// The lane gate (slot 216 of every fighter class): the movement choice asks it first, and only
// on the ground under the neutral command (standing, crouching, walking), where every fighter may
// step to another lane; the lane start itself refuses a step past the nearest or the farthest lane.
uint32_t PlayImageLaneAllowed(Guest, GuestAddr) {
  return 1;
}

// The special-move gate of kinds 19 to 21 (slot 231 of their classes, with the special's group):
// their computer players ask it (FighterController::ForwardSlot231) before they arm a special
// through slot 120, and every special may start whenever the think asks. The armed special is kind
// 15's armed input, which the class's ground follow-up (FighterKind15::FireArmedInput) plays once
// the gate lets its group 0 start, before the class's reset before each think disarms it again.
uint32_t PlayImageSpecialAllowed(Guest, GuestAddr, uint32_t) {
  return 1;
}
constexpr const char* kSpecialGateClasses[] = {"FighterKind19", "FighterKind20", "FighterKind21"};

// The gate (slot 231) of the classes of kinds 2 and 15 for the groups of their armed inputs: kind
// 2's armed records, which FighterKind02::TriggerArmedFollowUps plays where group 3 (record A) or
// 4 (record B) may start, and kind 15's armed input, which FighterKind15::FireArmedInput plays
// where group 0 may start. Those groups may start whenever asked; the classes' other groups (their
// computer players' other specials, kind 2's ground follow-ups) stay shut, as with no routine in
// the slot. Kind 54's class is built on kind 2's and plays its armed records the same way. Kind
// 2's class lays its table out from the Fighter table, whose words below the command dispatch it
// copies, so its gate is that table's word; no other class copies it.
constexpr uint32_t kKind02RecordAGroup = 3, kKind02RecordBGroup = 4;
uint32_t PlayImageKind02ArmedGroups(Guest, GuestAddr, uint32_t group) {
  return group == kKind02RecordAGroup || group == kKind02RecordBGroup ? 1 : 0;
}
uint32_t PlayImageKind15ArmedGroup(Guest, GuestAddr, uint32_t group) {
  return group == FighterKind15::kArmedGate ? 1 : 0;
}
static_assert(kFighterKind02Class.baseImage == Fighter::kVTable &&
              kind_slot::kCheckActionGate < kFighterKind02Class.baseSlots);
// The classes whose table the armed records' gate fills (kind 2's through the Fighter table).
constexpr const char* kKind02GateClasses[] = {"Fighter", "FighterKind54"};

// The input step of kinds 15 and 19 to 21 (slot 114 of their four classes), their per-tick
// override, which the image holds: the base's input step (Fighter::UpdateTimersOrLinked), then
// the class's armed input (+1884, which the special-move request arms for 9 steps) stepped with
// what the fighter hands its members, as the other kinds' input steps step theirs. So the armed
// input counts down by one each animation step the fighter is not in hit pause, and once it has
// run out the class's ground follow-up (FighterKind15::FireArmedInput) plays nothing.
void PlayImageKind15InputStep(Guest g, GuestAddr fighter) {
  Fighter::UpdateTimersOrLinked(g, fighter);
  const MemberStep s = MemberStepOf(g, fighter);
  StepSequenceRecordA(g, rex::AddrOf(fighter, &FighterKind15::armedInput), s.input, s.step, s.gate);
}
constexpr const char* kKind15FamilyClasses[] = {"FighterKind15", "FighterKind19", "FighterKind20",
                                                "FighterKind21"};

// The armed action of kinds 15 and 19 to 21 (slot 264 of their four classes, an own slot of kind
// 15's class, which FighterKind15::FireArmedInput calls once it has turned the fighter to the
// armed side): which of the class's starts it is the image alone holds. Here it is the start the
// play image answers kind 15's ground attack with (FighterKind15::StartSequence64: action 64
// under command 2, which the base's dispatch plays through, and which the play animations strike
// with). The class's other starts set its own commands (35 to 38), which go to the class's
// dispatch, an image routine: the base's answers a command past its table done at once, and the
// fighter would stay in the start's action.
uint32_t PlayImageKind15ArmedAction(Guest g, GuestAddr fighter) {
  return RunKindStart(g, fighter, RowNamed(kKind15Starts, "FighterKind15::StartSequence64"));
}

// The ground attack of the attack slots (73 to 80, and 101 to 106 under the rules' option): the
// fighter's kind's own ground attack where the kind's start rows give one, run as the kind runs it
// (RunKindStart), else the shared one, the base's fixed start of action 46 (standing, the motion
// cleared, the hit opened by the first striking frame), answering 1. A kind's own is a start on
// the ground that plays its action through (command 2), pays nothing and moves nothing (its stores
// only clear the action's own words), whose action the play animations strike with: of the kinds
// whose starts are rows, kind 15's action 64 (StartSequence64), for the kinds built on its class;
// the other kinds' command-2 actions are other kinds' jumps and dashes in the shared play
// animations, which strike nobody, and those kinds take the shared one.
constexpr bool MovesNothing(KindStartRow::Field field) {
  switch (field) {
    case KindStartRow::kNoField:
    case KindStartRow::kActionParam:
    case KindStartRow::kActionTick:
    case KindStartRow::kActionFlag:
    case KindStartRow::kActionTimer:
    case KindStartRow::kClearUpdateCounter:
    case KindStartRow::kClearStepCounter:
      return true;
    default:
      return false;
  }
}
constexpr bool PlaysThroughOnTheGround(const KindStartRow& r) {
  return r.command == 2 && r.cost == 0 && r.ruledCommand == 0 && r.divertSlot == 0 &&
         std::ranges::all_of(r.stores,
                             [](const KindStartRow::Store& s) { return MovesNothing(s.field); });
}
consteval bool Strikes(int32_t action) {
  for (const PlayAnimationRange& r : kPlayAnimations) {
    if (action >= r.first && action <= r.last) return r.attack;
  }
  return false;
}
consteval const KindStartRow* GroundAttackOf(std::span<const KindStartRow> starts) {
  for (const KindStartRow& r : starts) {
    if (PlaysThroughOnTheGround(r) && Strikes(r.action)) return &r;
  }
  return nullptr;
}
struct KindGroundAttack {
  uint8_t kind;
  const KindStartRow* row;
};
constexpr KindGroundAttack kKindGroundAttacks[] = {
    {1, GroundAttackOf(kKind01Starts)},  {3, GroundAttackOf(kKind03Starts)},
    {5, GroundAttackOf(kKind05Starts)},  {15, GroundAttackOf(kKind15Starts)},
    {29, GroundAttackOf(kKind29Starts)}, {37, GroundAttackOf(kKind37Starts)},
    {48, GroundAttackOf(kKind48Starts)}, {52, GroundAttackOf(kKind52Starts)},
};
static_assert(std::ranges::count_if(kKindGroundAttacks, [](const KindGroundAttack& a) {
                return a.row != nullptr;
              }) == 1);
static_assert(GroundAttackOf(kKind15Starts) ==
              &RowNamed(kKind15Starts, "FighterKind15::StartSequence64"));
consteval size_t FixedStartOf(int32_t action) {
  for (size_t i = 0; i < kFixedStartRows.size(); ++i) {
    if (kFixedStartRows[i].action == action) return i;
  }
  throw "no fixed start of that action";
}
constexpr const FixedStartRow& kSharedGroundAttack =
    kFixedStartRows[FixedStartOf(kPlayImageGroundAttack)];
static_assert(kSharedGroundAttack.command == 2 && Strikes(kSharedGroundAttack.action));
// The row of the fighter's kind (the kinds built on the same class share it); nullptr: the shared.
const KindStartRow* GroundAttackRowOf(uint8_t kind) {
  for (const KindGroundAttack& a : kKindGroundAttacks) {
    if (a.row && kind < kFighterKindClasses.size() &&
        kFighterKindClasses[kind].constructor == kFighterKindClasses[a.kind].constructor) {
      return a.row;
    }
  }
  return nullptr;
}
uint32_t PlayImageGroundAttack(Guest g, GuestAddr fighter) {
  if (const KindStartRow* own = GroundAttackRowOf(g.ref<Fighter>(fighter).object.body.kind)) {
    RunKindStart(g, fighter, *own);
    return 1;
  }
  return RunFixedStart(g, fighter, kSharedGroundAttack);
}

// The guard stances. The movement choice asks the reaction button's gate (slot 217) before it
// reads the reaction button: every fighter may take its stance on the ground under the neutral
// command, where the choice runs. The button then starts the stance by the direction held: slot 66
// the standing one (action 40), 67 with down the crouching one (44), 68 with up the high one (42),
// the three fixed starts of the stance step's command 6. In a stance the step (command 6) changes
// to another stance by the direction, or, while the button is held, calls the stance's own second
// action: slots 70, 71 and 72 for stances 40, 44 and 42, the fixed starts of actions 41, 45 and
// 43 (the next action of each, with its stance's crouch flag and the same command).
uint32_t PlayImageReactionButtonAllowed(Guest, GuestAddr) {
  return 1;
}
struct StanceSlot {
  uint32_t slot;
  size_t start;
};
constexpr StanceSlot kStanceSlots[] = {
    {input_slot::kReaction, FixedStartOf(40)},   {input_slot::kReactionDown, FixedStartOf(44)},
    {input_slot::kReactionUp, FixedStartOf(42)}, {kStanceSecondSlots[0], FixedStartOf(41)},
    {kStanceSecondSlots[1], FixedStartOf(45)},   {kStanceSecondSlots[2], FixedStartOf(43)},
};
static_assert(std::ranges::all_of(kStanceSlots, [](const StanceSlot& s) {
  return kFixedStartRows[s.start].command == kStanceCommand;
}));
template <size_t I>
uint32_t PlayImageStance(Guest g, GuestAddr fighter) {
  return RunFixedStart(g, fighter, kFixedStartRows[kStanceSlots[I].start]);
}

// Command 17 (slot 45), the knock-down (action 114) of the classes whose own step is not placed:
// kind 55's step, the one the image places, plays the animation through and then finishes the
// fighter. So here: while the animation plays the fighter lies; once it has played through, a
// fighter knocked out (gauge A below 0) is finished, as kind 55's is, and so is one that a stage's
// event has taken down (the scripts write gauge A 0 to the fighters they lay in this knock-down,
// as type 36's scene does to its thrown fighter, and wait for them to be gone). A fighter at gauge
// A 0 outside an event (a knock-out in training, whose frame updates lift gauge A back to 0) then
// lies on the floor in action 101, as the stage scripts lay a knocked-down fighter there (the
// per-action reset and the action's start, the command kept), and once that has played through it
// gets up (Fighter::StartAction107: action 107 under command 16, which plays it through and stands
// the fighter): training's watch marks a fighter at 0 in action 101 down and refills it in 107. One
// with gauge A left gets up at once.
constexpr int32_t kLyingAction = 101;
consteval size_t ReactionStartNamed(std::string_view name) {
  for (size_t i = 0; i < kReactionStartRows.size(); ++i) {
    if (name == kReactionStartRows[i].name) return i;
  }
  throw "no reaction start of that name";
}
uint32_t PlayImageKnockDown(Guest g, GuestAddr fighter) {
  if (uint8_t(rex::CallVirtual<uint32_t>(g, fighter, Fighter::kSlotActionDone)) == 0) return 1;
  Fighter& f = g.ref<Fighter>(fighter);
  const int16_t gauge = int16_t(f.object.actor.gaugeA);
  if (gauge < 0 || (gauge == 0 && StageEventRuns(g))) {
    f.object.finished = 1;
    return 1;
  }
  if (gauge == 0 && CurrentAction(g, fighter) != kLyingAction) {
    BeginAction(g, fighter);
    rex::CallVirtual<void>(g, fighter, Fighter::kSlotStartAction, kLyingAction);
    return 1;
  }
  RunReactionStart(g, fighter, kReactionStartRows[ReactionStartNamed("Fighter::StartAction107")]);
  return 0;
}

// Kind 37's set-up (slot 16): its class keeps the Fighter class's common init, which the image
// holds: the kind's record from the kind record table, the play image's frame table, the plain
// scale, then the base part every kind's init ends with.
constexpr int32_t kPlainScale = 256;
void PlayImageCommonInit(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  f.object.actor.descriptor = g.u32(kFighterKindRecordTable + 4 * f.object.body.kind);
  f.animations = FighterFrameTableAddresses(g).front();
  f.object.body.scale = kPlainScale;
  InitFighterBase(g, fighter);
}

// The animation number (slot 244 of every fighter class), which the frame boxes, the window
// choices and the frame update index the kind's animations by: the animation the fighter's sprite
// plays (Fighter::GetCurrentAnimation), so that each frame's boxes are those of what it shows.
int32_t PlayImageAnimationNumber(Guest g, GuestAddr fighter) {
  return Fighter::GetCurrentAnimation(g, fighter);
}

// --- The frame's entry ---------------------------------------------------------------------------

// The frame update's two new-frame hooks (slots 245 and 249 of every fighter class), asked around
// each animation step: a frame entered there takes its forward and vertical step, its sounds, and
// opens the fighter to its hit when the frame record marks it hit-active; and the kinds' frame
// events (sounds, dust, spawns, "the first tick of frame n") read slot 249 alone. The sprite holds
// both facts: slot 249 answers its entered byte (+181: the last step or an animation call entered
// a frame), and slot 245, asked before the step, its restart byte (+179: an animation call set a
// frame that the step is about to load afresh, which clears the entered byte). So the frame an
// action's start sets is entered once, before the step that shows it, and every later frame once,
// by the step that enters it; a frame entered by the last step is not entered again by the next.
uint32_t PlayImageAnimationStarted(Guest g, GuestAddr fighter) {
  return g.ref<Fighter>(fighter).sprite.base.restart;
}
uint32_t PlayImageFrameEntered(Guest g, GuestAddr fighter) {
  return g.ref<Fighter>(fighter).sprite.base.entered;
}

// --- The stage scripts' walks -------------------------------------------------------------------

// What the input step calls before each think of a linked controller, and in place of the
// listener while an event runs (GameState's event byte: a stage's scripted event, scene 9's intro
// or ending) or fighters are chosen at random (its generator selector 1) (slot 189 of every
// fighter class): for a linked fighter the class's reset of the control state, so that each think
// writes the frame's input words afresh. That is the base's (Fighter::ResetLinkedControlState), or
// for the classes that reset their own input members with it the class's own, which calls the
// base's first (kOwnResets: each class whose reset of its own input members is built; which slot
// of its table holds that reset is the image's). A fighter without a controller gets no listener
// update and no gesture step in those frames and keeps its input words until something else
// writes them (a stage's scripts walk and press it through them): for it the slot does nothing,
// since every reset reads its listener. The factory's call on a fighter it gives no controller
// (outside those frames) resets it as any other. The stage runs its event task, and the scripts'
// slot commands with it, before the fighters' updates, so the words a script writes to walk or
// press a linked fighter would be cleared before its step reads them: while a stage runs an event
// the reset sets them aside (ResetsSeen) before it clears them, as its script's where its script
// drives it (ScriptDrives); the neutral command then reads them in place of its think's
// (TakeScriptWordsWhileAnEventRuns) and spends them once it has chosen from them
// (SpendScriptWords), as a pad's word is read once.
using ClassReset = void (*)(Guest, GuestAddr);
struct OwnReset {
  uint8_t kind;
  ClassReset reset;
};
// The classes built on another kind's class (kinds 13, 19 to 21, 24, 31, 34, 53 and 54: each
// replaces its table and init, and keeps its base's members and reset) reset as their base does;
// kind 28's class, built on kind 27's, has a reset of its own, which leaves kind 27's members as
// they are. The kinds that share a class (kind 2's with 7 and 16 to 18) share its reset.
constexpr OwnReset kOwnResets[] = {
    {0, &FighterKind00::ResetLinkedControlState},
    {1, &FighterKind01::Reset},
    {2, &FighterKind02::ResetControlState},
    {3, &FighterKind03::ResetControlState},
    {4, &FighterKind04::Reset},
    {5, &FighterKind05::Reset},
    {6, &FighterKind06::ResetControlState},
    {8, &FighterKind08::ResetControlAndSequences},
    {9, &FighterKind09::ResetControlAndSequences},
    {13, &FighterKind01::Reset},
    {15, &FighterKind15::Reset},
    {19, &FighterKind15::Reset},
    {20, &FighterKind15::Reset},
    {21, &FighterKind15::Reset},
    {23, &FighterKind23::ResetMembers},
    {24, &FighterKind00::ResetLinkedControlState},
    {25, &FighterKind25::ResetMembers},
    {26, &FighterKind26::ResetMembers},
    {27, &FighterKind27::ResetSequences},
    {28, &FighterKind28::ResetMembers},
    {29, &FighterKind29::ResetControlAndSequences},
    {30, &FighterKind30::Reset},
    {31, &FighterKind30::Reset},
    {33, &FighterKind33::ResetMembers},
    {34, &FighterKind06::ResetControlState},
    {45, &FighterKind45::ResetMembers},
    {47, &FighterKind47::ResetSequences},
    {48, &FighterKind48::ResetMembers},
    {49, &FighterKind49::Reset},
    {51, &FighterKind51::ResetMembers},
    {52, &FighterKind52::ResetMembers},
    {53, &FighterKind47::ResetSequences},
    {54, &FighterKind02::ResetControlState},
};
ClassReset ResetOf(uint8_t kind) {
  if (kind < kFighterKindClasses.size()) {
    for (const OwnReset& o : kOwnResets) {
      if (kFighterKindClasses[kind].constructor == kFighterKindClasses[o.kind].constructor) {
        return o.reset;
      }
    }
  }
  return &Fighter::ResetLinkedControlState;
}
// Whether the input step takes a fighter without a controller past its listener this frame.
constexpr uint8_t kRandomSelection = 1;
bool InputStepHeld(Guest g) {
  const GameState& gs = GameStateView(g);
  return gs.stageEvent != 0 || gs.randomSelect == kRandomSelection;
}
void PlayImageBeforeThink(Guest g, GuestAddr fighter) {
  if (!Linked(g, fighter) && InputStepHeld(g)) return;
  const ClassReset reset = ResetOf(g.ref<Fighter>(fighter).object.body.kind);
  if (!StageEventRuns(g)) {
    ResetsSeen().erase(fighter);
    reset(g, fighter);
    return;
  }
  const PadRecord& pad = g.ref<Fighter>(fighter).input.pad;
  const uint32_t held = pad.held, pressed = pad.pressed;
  const uint32_t frame = GameStateView(g).stageFrames;
  ResetSeen& seen = ResetsSeen()[fighter];
  const int32_t command = SlotCommandOf(g, fighter);
  const int32_t before = seen.frame + 1 == frame ? seen.slotCommand : 0;
  seen = {
      frame, command,
      g.ref<GameObject>(fighter).actor.command == kNeutralCommand && ScriptDrives(command, before),
      held, pressed};
  reset(g, fighter);
}

// The stage scripts' orders (slot 119 of every fighter class, an order number, no answer read).
// The scripts give the two walking orders afresh every frame until the fighter is where they
// want it: 3 while it leaves beyond the view's left bound, 2 while it is short of a place to its
// right. Each holds the walk's direction in the fighter's input word for that frame, so the
// neutral command walks it (an unlinked fighter's words stay through the event; a linked one's
// controller gives the order after the reset of the think). Order 104 goes to kind-10 fighters
// standing (types 36, 50 and 60), and the stages then wait for it to take the fighter out of its
// stand and back to one (types 50 and 60 turn it once it stands again), type 36 for it to carry
// the fighter past the one it faces 272.0 away: of kind 10's starts the one that moves a standing
// fighter along its facing on the ground and ends is its dash (FighterKind10::StartDashA, action
// 218 under command 36, whose step the play image gives the class: FighterKind10::RunSlideMove,
// which moves by the speed the dash writes and slows it by the deceleration the dash writes), so
// order 104 starts that dash through the built start. What the other orders (the poses 1, 4, 13,
// 101 to 103, 105, 300, 500) make a class do the image alone holds: the fighter stays as it is.
constexpr int32_t kOrderWalkRight = 2, kOrderWalkLeft = 3;
constexpr uint32_t kDirections = Fighter::kInputLeft | Fighter::kInputRight;
constexpr int32_t kOrderRush = 104;
constexpr uint8_t kKind10 = 10;
static_assert(RowNamed(kKind10Starts, "FighterKind10::StartDashA").command == 36 &&
              RowNamed(kKind10Starts, "FighterKind10::StartDashA").action == 218);
void PlayImageOrder(Guest g, GuestAddr fighter, int32_t order) {
  if (order == kOrderRush && g.ref<Fighter>(fighter).object.body.kind == kKind10 &&
      CurrentAction(g, fighter) == stage_fighter::kIdleAction) {
    RunKindStart(g, fighter, RowNamed(kKind10Starts, "FighterKind10::StartDashA"));
    return;
  }
  uint32_t bit = 0;
  if (order == kOrderWalkLeft) bit = Fighter::kInputLeft;
  if (order == kOrderWalkRight) bit = Fighter::kInputRight;
  if (!bit) return;
  auto& word = g.ref<be<uint32_t>>(Fighter::InputWordAddress(g, fighter));
  word = (word & ~kDirections) | bit;
  // An order a linked fighter's controller gives after the reset is its script's word too.
  if (ResetSeen* seen = SeenThisUpdate(g, fighter); seen && seen->scripts) {
    seen->held = (seen->held & ~kDirections) | bit;
  }
}

// --- The stage scripts' moves to a place -------------------------------------------------------

// The stage scripts' move to a place (slot 117 of every fighter class, with x and z, which the
// scripts call every tick until it answers 0, once the fighter stands there): the approach of a
// point (Fighter::ApproachPoint), whose arguments those are and which answers how far the fighter
// still is: 0 once it has arrived (and stands again through slot 53) or has been handed to the
// depth move (slot 116, the hop that lands it on the place). The approach presses the walk's
// direction into the input word each tick it walks; once it answers 0 the walk is over, and the
// direction it left is spent as a script's is (SpendScriptWords), so that it does no more.
uint32_t PlayImageMoveTo(Guest g, GuestAddr fighter, int32_t x, int32_t z) {
  const uint32_t left = Fighter::ApproachPoint(g, fighter, x, z);
  if (left == 0) SpendScriptWords(g, fighter);
  // A move a linked fighter's controller gives after the reset walks it by its script's words too.
  if (ResetSeen* seen = SeenThisUpdate(g, fighter); seen && seen->scripts) {
    const PadRecord& pad = g.ref<Fighter>(fighter).input.pad;
    seen->held = pad.held;
    seen->pressed = pad.pressed;
  }
  return left;
}

// Codes 14 and 15 (slots 155 and 156), of the knock-out range of 12 to 23, the hits after which
// the fighter takes its striker's team: a fighter knocked out (gauge A below 0; the stages'
// scripts write 14 with gauge A -1 to lay a fighter down out of the fight, and wait for it to be
// gone) takes the knock-out's launch against or along the hit, as codes 12 and 13 do
// (Fighter::StartLaunch100Back and Forward), and lands knocked down. What the codes make a fighter
// still in the fight do the image alone holds (the intermediate stages' command 38 writes 14 and
// then waits for the fighter to stand or flinch): it stays as it is.
// The launch row of that name, found when the stand-ins are compiled (a name no row has does not
// compile).
consteval size_t LaunchNamed(std::string_view name) {
  for (size_t i = 0; i < kLaunchRows.size(); ++i) {
    if (name == kLaunchRows[i].name) return i;
  }
  throw "no launch row of that name";
}
void LaunchIfKnockedOut(Guest g, GuestAddr fighter, const LaunchRow& launch) {
  if (int16_t(g.ref<Fighter>(fighter).object.actor.gaugeA) < 0) RunLaunch(g, fighter, launch);
}
void PlayImageReaction14(Guest g, GuestAddr fighter) {
  LaunchIfKnockedOut(g, fighter, kLaunchRows[LaunchNamed("Fighter::StartLaunch100Back")]);
}
void PlayImageReaction15(Guest g, GuestAddr fighter) {
  LaunchIfKnockedOut(g, fighter, kLaunchRows[LaunchNamed("Fighter::StartLaunch100Forward")]);
}
constexpr uint32_t ReactionSlotOf(uint8_t code) {
  for (const reaction_slot::ReactionCodeRow& r : reaction_slot::kReactionCodeRows) {
    if (r.code == code) return r.slot;
  }
  return 0;
}

template <auto Fn>
GuestAddr Host() {
  return rex::HostRoutineAddress(&rex::GuestEntry<Fn>);
}

}  // namespace

std::vector<FighterStandIn> PlayImageFighterStandIns() {
  std::vector<FighterStandIn> out = {
      {nullptr, kCommandSlots[1], Host<&PlayImageNeutralCommand>(), "the neutral command"},
      {nullptr, kCommandSlots[17], Host<&PlayImageKnockDown>(), "the knock-down's command"},
      {"FighterKind37", Fighter::kSlotSpawned, Host<&PlayImageCommonInit>(), "the common init"},
      {nullptr, ReactionSlotOf(14), Host<&PlayImageReaction14>(), "reaction code 14"},
      {nullptr, ReactionSlotOf(15), Host<&PlayImageReaction15>(), "reaction code 15"},
      // Command 36's step of kind 10 (its slot 260), the dash's (order 104 below).
      {"FighterKind10", FighterKind10::kSlotCommand36, FighterKind10::RunSlideMoveAddress,
       "the dash's step"},
      {nullptr, Fighter::kSlotAnimationNumber, Host<&PlayImageAnimationNumber>(),
       "the animation number"},
  };
  for (uint32_t slot :
       {input_slot::kCrouchAllowed, input_slot::kForwardAllowed, input_slot::kUpAllowed}) {
    out.push_back({nullptr, slot, Host<&PlayImageMovementAllowed>(), "a movement gate"});
  }
  out.push_back({nullptr, Fighter::kSlotNewFrameA, Host<&PlayImageAnimationStarted>(),
                 "the animation start before a step"});
  out.push_back(
      {nullptr, Fighter::kSlotNewFrameB, Host<&PlayImageFrameEntered>(), "the frame's entry"});
  out.push_back(
      {nullptr, input_slot::kLaneAllowed, Host<&PlayImageLaneAllowed>(), "the lane gate"});
  out.push_back({nullptr, input_slot::kReactionButtonAllowed,
                 Host<&PlayImageReactionButtonAllowed>(), "the reaction button's gate"});
  [&]<size_t... I>(std::index_sequence<I...>) {
    (out.push_back({nullptr, kStanceSlots[I].slot, Host<&PlayImageStance<I>>(), "a guard stance"}),
     ...);
  }
  (std::make_index_sequence<std::size(kStanceSlots)>());
  out.push_back({nullptr, Fighter::kSlotBeforeThink, Host<&PlayImageBeforeThink>(),
                 "the reset before each think"});
  for (const char* cls : kSpecialGateClasses) {
    out.push_back(
        {cls, kind_slot::kCheckActionGate, Host<&PlayImageSpecialAllowed>(), "the special's gate"});
  }
  for (const char* cls : kKind02GateClasses) {
    out.push_back({cls, kind_slot::kCheckActionGate, Host<&PlayImageKind02ArmedGroups>(),
                   "the armed records' gate"});
  }
  out.push_back({"FighterKind15", kind_slot::kCheckActionGate, Host<&PlayImageKind15ArmedGroup>(),
                 "the armed input's gate"});
  for (const char* cls : kKind15FamilyClasses) {
    out.push_back({cls, Fighter::kSlotStepFirst, Host<&PlayImageKind15InputStep>(),
                   "the armed input's countdown"});
    out.push_back({cls, FighterKind15::kSlotArmedAction, Host<&PlayImageKind15ArmedAction>(),
                   "the armed action"});
  }
  out.push_back(
      {nullptr, stage_fighter::kSlotPose, Host<&PlayImageOrder>(), "the scripts' orders"});
  out.push_back({nullptr, stage_fighter::kSlotMoveTo, Host<&PlayImageMoveTo>(),
                 "the scripts' move to a place"});
  const GuestAddr attack = Host<&PlayImageGroundAttack>();
  for (uint32_t slot = Fighter::kSlotCommonHandlerA; slot < Fighter::kSlotCommonHandlerA + 8;
       ++slot) {
    out.push_back({nullptr, slot, attack, "a ground attack"});
  }
  for (const input_slot::ChainAttack& a : input_slot::kChainAttacks) {
    if (a.slot <= 106) out.push_back({nullptr, a.slot, attack, "a ground attack"});
  }
  return out;
}

}  // namespace qf::test
