#include "tests/play/support/play_image.h"

#include <algorithm>
#include <cctype>
#include <span>
#include <string>
#include <vector>

#include "core/flow/system_flow.h"
#include "core/random/random_generator.h"
#include "core/records/game_state.h"
#include "core/shared/deleting_destructor.h"
#include "core/sprites/quad_sprite.h"
#include "core/sprites/sprite_object_a.h"
#include "core/timing/timed_callback_slot.h"
#include "generated/default/core/image_constants.h"
#include "generated/default/game_classes.h"
#include "platform/guest_addresses.h"
#include "platform/guest_string.h"
#include "rex/runtime.h"
#include "scenes/extras/scene13.h"
#include "scenes/lobbies/lobby_steps.h"
#include "scenes/profile_names/scene14.h"
#include "scenes/stage/stage.h"
#include "tests/core/initialisers/startup_initialiser_lists.h"
#include "tests/play/support/play_data.h"
#include "tests/support/class_table_words.h"
#include "ui/menus/menu_widget.h"
#include "ui/panels/extras_panels.h"
#include "ui/panels/join_panel.h"
#include "ui/panels/lobby_option_menus.h"
#include "ui/panels/message_panel.h"
#include "ui/widgets/widget.h"
#include "world/actions/command_dispatch.h"
#include "world/effects/layered_draws.h"
#include "world/effects/screen_panels.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/effects_c/lightning_bolts.h"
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

// The deleting destructor (by its address) that runs `body`.
constexpr rex::GuestAddr DeletingDestructorRunning(std::span<const DeletingDestructorOf> rows,
                                                   Destructor body) {
  for (const DeletingDestructorOf& r : rows) {
    if (r.destruct == body) return r.address;
  }
  return 0;
}
constexpr rex::GuestAddr kEffectC18DeletingDestructor =
    DeletingDestructorRunning(kEffectCDeletingDestructors, &DestroyEffectC18);
static_assert(kEffectC18DeletingDestructor != 0);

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
    // The default callback table of every countdown: its tick.
    {"kDefaultCallbackTable", addr::kDefaultCallbackTable, NamedWord::kU32,
     double(CountdownTickAddress)},
    // The deleting destructor of the sprite-and-display effects, in slot 0 of their tables: the
    // reaping pass destroys finished hit marks, popups and panels through it (the intro of the
    // arena scenes waits for its panel to be gone).
    {"EffectC01 slot 0", EffectC01::kTable, NamedWord::kU32, double(kDeleteSpriteDisplayEffect)},
    {"EffectC24 slot 0", 0x8200FA58, NamedWord::kU32, double(kDeleteSpriteDisplayEffect)},
    {"EffectC27 slot 0", 0x8200FB40, NamedWord::kU32, double(kDeleteSpriteDisplayEffect)},
    {"EffectC28 slot 0", kEffectC28Table, NamedWord::kU32, double(kDeleteSpriteDisplayEffect)},
    {"EffectC29 slot 0", kEffectC29Table, NamedWord::kU32, double(kDeleteSpriteDisplayEffect)},
    {"EffectC30 slot 0", kEffectC30Table, NamedWord::kU32, double(kDeleteSpriteDisplayEffect)},
    // The effect family's deleting destructor (slot 0, which the reaping pass calls once the
    // update has set the finished byte), per-frame update (slot 2, the registry's update pass) and
    // draw (slot 4, its draw pass), each the class's own routine, in the tables of the effects
    // the stage rows reach: EffectC18, the scripted stage effect whose end stage type 46's guide
    // waits for, and EffectC49, the lightning bolt it strikes every frame.
    {"EffectC18 slot 0", EffectC18::kTable, NamedWord::kU32, double(kEffectC18DeletingDestructor)},
    {"EffectC18 slot 2", EffectC18::kTable + 4 * kGameObjectSlotUpdate, NamedWord::kU32,
     double(EffectC18::UpdateAddress)},
    {"EffectC18 slot 4", EffectC18::kTable + 4 * kGameObjectSlotDraw, NamedWord::kU32,
     double(EffectC18::DrawAddress)},
    {"EffectC49 slot 0", EffectC49::kTable, NamedWord::kU32,
     double(EffectC49::kDeletingDestructorAddress)},
    {"EffectC49 slot 2", EffectC49::kTable + 4 * kGameObjectSlotUpdate, NamedWord::kU32,
     double(EffectC49::UpdateAddress)},
    {"EffectC49 slot 4", EffectC49::kTable + 4 * kGameObjectSlotDraw, NamedWord::kU32,
     double(EffectC49::DrawAddress)},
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
};

// The base command handlers: the per-frame step the command byte selects, in the slot the
// dispatcher's table gives that command. Which base routine each slot holds is image data; these
// are the commands whose step the starts that write them name:
struct CommandStep {
  uint8_t command;
  rex::GuestAddr routine;
};
constexpr CommandStep kFighterCommandSteps[] = {
    // The one-shot actions (the opening action, the stand-ups, the poses) play their animation
    // with the motion their start left and, once it has ended, stand or crouch again by the
    // crouch flag their start wrote.
    {2, Fighter::StepMoveUntilActionEndAddress},
    // The run that the run start prepares (its speed, and the kinds that accelerate).
    {19, Fighter::StepRunAddress},
    // The airborne and the ground case of action 24: the fall and the slide.
    {21, Fighter::StepAirborneFallAddress},
    {27, Fighter::StepSlideAddress},
    // The timed run, which ends with its action.
    {30, Fighter::StepRunUntilFinishedAddress},
};

// The fighter classes' tables: the base class's and each kind's (by their declared names).
void PlantFighterBaseSlots(ImageBuilder& image, std::span<const rex::ClassTable* const> tables,
                           const std::map<rex::GuestAddr, rex::GuestAddr>& planted) {
  for (const rex::ClassTable* t : tables) {
    const std::string_view name = t->name;
    if (t->laid_out_at_run_time() || (name != "Fighter" && !name.starts_with("FighterKind"))) {
      continue;
    }
    const auto plant = [&](uint32_t slot, rex::GuestAddr routine) {
      const rex::GuestAddr at = t->image + 4 * slot;
      if (!planted.contains(at)) image.U32(at, routine);
    };
    for (const BaseSlot& b : kFighterBaseSlots) plant(b.slot, b.routine);
    for (const CommandStep& c : kFighterCommandSteps) plant(kCommandSlots[c.command], c.routine);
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

// The widget family's tables. A derived class's table holds its base class's word in every slot it
// does not answer itself (its destructor in slot 0 excepted), as a C++ class's table is its base's
// with the overrides written over it. Each base table ends where the next table of the image
// begins. The rows come base first, so that each copies a base that is already laid out; the
// tables of the family laid out at run time copy the plain menu's words in the class pass, after
// the plant.
struct DerivedTable {
  rex::GuestAddr table;
  rex::GuestAddr base;
  uint32_t baseSlots;
};
// The widget's table ends where the sprite pair's begins, the plain menu's where the framed
// menu's begins.
constexpr uint32_t kWidgetTableSlots = (0x8201861C - ui::kWidgetVTable) / 4;
constexpr uint32_t kMenuWidgetTableSlots = (kFramedMenuWidgetVTable - kMenuWidgetVTable) / 4;
static_assert(kWidgetTableSlots == 15 && kMenuWidgetTableSlots == 28);
constexpr DerivedTable kWidgetFamilyTables[] = {
    // The plain menu is a widget with a list.
    {kMenuWidgetVTable, ui::kWidgetVTable, kWidgetTableSlots},
    // The extras screen's four panels are plain menus with their own row input and row values.
    {kSoundTestPanelVTable, kMenuWidgetVTable, kMenuWidgetTableSlots},
    {kFighterPickerPanelVTable, kMenuWidgetVTable, kMenuWidgetTableSlots},
    {kPageCounterPanelVTable, kMenuWidgetVTable, kMenuWidgetTableSlots},
    {kEntryPickerPanelVTable, kMenuWidgetVTable, kMenuWidgetTableSlots},
    // The profile pages (the system dialogs' view) and the profile name screen's deletion
    // confirmation are plain menus with pages and a record of their own.
    {kSystemDialogViewVTable, kMenuWidgetVTable, kMenuWidgetTableSlots},
    {kProfileConfirmPageVTable, kMenuWidgetVTable, kMenuWidgetTableSlots},
    // The lobbies' menus and panels: the system flows' plain and one-choice menus, the waiting
    // message, the session set-up, option and player-count menus and the status panels are plain
    // menus; a join panel is a widget of its own.
    {kPlainMenuVTable, kMenuWidgetVTable, kMenuWidgetTableSlots},
    {kFlowPanelGVTable, kMenuWidgetVTable, kMenuWidgetTableSlots},
    {kWaitingListVTable, kMenuWidgetVTable, kMenuWidgetTableSlots},
    {kSessionSetupMenuVTable, kMenuWidgetVTable, kMenuWidgetTableSlots},
    {kSessionSetupMenuLongVTable, kMenuWidgetVTable, kMenuWidgetTableSlots},
    {kLobbyGameOptionsMenuVTable, kMenuWidgetVTable, kMenuWidgetTableSlots},
    {kPlayerCountMenuVTable, kMenuWidgetVTable, kMenuWidgetTableSlots},
    {kLobbyStatusPanelVTable, kMenuWidgetVTable, kMenuWidgetTableSlots},
    {kJoinPanelVTable, ui::kWidgetVTable, kWidgetTableSlots},
};
// What the plain menu answers in the slots the widget's callers name, where the list code names
// the lists' own operation and no declaration places it in the plain menu's table:
// - UpdateActive: the cursor input, "the active-state input of a menu widget";
// - Draw: the lists' draw, which the owners of menus call every frame;
// - SetDrawLayer: the lists' own layer operation, which the bar and its edges take too;
// - Open: the lists' opening request, "the ordinary way in which owners open a list widget",
//   in the slot through which owners open a panel;
// - CanSelect: every position; the cursor input itself refuses accept on the entries that
//   cannot be chosen, so a plain list's cursor stands on them.
uint8_t EveryPositionSelectable(rex::Guest, rex::GuestAddr, int32_t) {
  return 1;
}
constexpr rex::SlotRow kPlainMenuSlots[] = {
    QF_SLOT(Widget::kSlotUpdateActive, MenuWidget::HandleCursorInput),
    QF_SLOT(Widget::kSlotDraw, MenuWidget::Draw),
    QF_SLOT(Widget::kSlotSetDrawLayer, MenuWidget::SetDrawLayer),
    QF_SLOT(Widget::kSlotOpen, MenuWidget::RequestState1),
    QF_SLOT(Widget::kSlotCanSelect, EveryPositionSelectable),
};

void PlantWidgetFamilySlots(rex::Guest g, ImageBuilder& image,
                            const std::map<rex::GuestAddr, rex::GuestAddr>& planted) {
  for (const rex::SlotRow& row : kPlainMenuSlots) {
    const rex::GuestAddr at = kMenuWidgetVTable + 4 * row.slot;
    if (!planted.contains(at)) image.U32(at, rex::HostRoutineAddress(row.fn));
  }
  for (const DerivedTable& d : kWidgetFamilyTables) {
    for (uint32_t slot = 1; slot < d.baseSlots; ++slot) {
      const rex::GuestAddr at = d.table + 4 * slot, word = g.u32(d.base + 4 * slot);
      if (word != 0 && !planted.contains(at) && g.u32(at) == 0) image.U32(at, word);
    }
  }
}

// The extras screen's sound list of kind 0, the kind its viewer opens on (image data: per kind,
// the address of its effect ids and their count): two effects, so that the viewer offers its
// sound list; the other kinds' lists stay empty.
constexpr uint16_t kKind0Sounds[] = {1, 2};
void PlantKindSoundList(rex::Runtime& runtime, ImageBuilder& image) {
  const rex::GuestAddr ids = runtime.heap().Alloc(uint32_t(sizeof(kKind0Sounds)));
  for (uint32_t i = 0; i < std::size(kKind0Sounds); ++i) image.U16(ids + 2 * i, kKind0Sounds[i]);
  image.Words(Scene13::kKindSounds, {ids, uint32_t(std::size(kKind0Sounds))});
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

void PlantKindRecords(rex::Guest g, rex::Runtime& runtime, ImageBuilder& image) {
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
  PlantKindSoundList(runtime, image);
  out.initialisers = PlantStartupTables(runtime, image);
  PlantClassTableWords(image, GameClassTables(), out.classWords);
  PlantFighterBaseSlots(image, GameClassTables(), out.classWords);
  PlantStageBaseSlots(image, GameClassTables(), out.classWords);
  PlantWidgetFamilySlots(g, image, out.classWords);
  return out;
}

}  // namespace qf::test
