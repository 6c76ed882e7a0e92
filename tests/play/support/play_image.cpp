#include "tests/play/support/play_image.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "core/flow/system_flow.h"
#include "core/random/random_generator.h"
#include "core/records/game_state.h"
#include "core/sprites/quad_sprite.h"
#include "core/sprites/sprite_object_a.h"
#include "core/timing/timed_callback_slot.h"
#include "generated/default/core/image_constants.h"
#include "generated/default/game_classes.h"
#include "platform/guest_addresses.h"
#include "platform/guest_string.h"
#include "rex/runtime.h"
#include "scenes/main_menu/main_menu_scene.h"
#include "scenes/stage/stage.h"
#include "tests/core/initialisers/startup_initialiser_lists.h"
#include "tests/play/support/play_data.h"
#include "tests/support/class_table_words.h"
#include "ui/elements/sprite_menus.h"
#include "ui/menu_pages/main_menu_widget.h"
#include "ui/menus/framed_menu_widget.h"
#include "ui/menus/menu_constants.h"
#include "ui/menus/menu_widget.h"
#include "ui/menus/save_data_panel.h"
#include "ui/panels/join_panel.h"
#include "ui/panels/lobby_option_menus.h"
#include "ui/panels/message_panel.h"
#include "ui/panels/ranking_panels.h"
#include "ui/panels/session_prompt_panel.h"
#include "ui/widgets/widget_constants.h"
#include "world/effects/screen_panels.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_kind_record.h"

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

// The fighter classes' tables: the base class's and each kind's (by their declared names).
void PlantFighterBaseSlots(ImageBuilder& image, std::span<const rex::ClassTable* const> tables,
                           const std::map<rex::GuestAddr, rex::GuestAddr>& planted) {
  for (const rex::ClassTable* t : tables) {
    const std::string_view name = t->name;
    if (t->laid_out_at_run_time() || (name != "Fighter" && !name.starts_with("FighterKind"))) {
      continue;
    }
    for (const BaseSlot& b : kFighterBaseSlots) {
      const rex::GuestAddr at = t->image + 4 * b.slot;
      if (!planted.contains(at)) image.U32(at, b.routine);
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

// The widget family's image tables: the image lays each class's table out whole, so a table holds
// its base's word in every slot of the base's table that the class does not answer itself. Each
// row is a table, the table it is built on (bases before the classes built on them) and the
// length of the base's table: the widget's 15 words (the next table follows at once), the plain
// menu's 28 (slot 27, the contents set-up, is its last) and the framed menu's 36.
struct FamilyTable {
  rex::GuestAddr table;
  rex::GuestAddr base;
  uint32_t baseWords;
};
constexpr uint32_t kWidgetWords = 15, kMenuWords = 28, kFramedWords = 36;
constexpr FamilyTable kWidgetFamily[] = {
    // Every menu is a widget.
    {kMenuWidgetVTable, ui::kWidgetVTable, kWidgetWords},
    // The widgets of the front-end menu scene that are no menus: the two ranking panels, the text
    // roll and the join panels.
    {kLocalRankingPanelVTable, ui::kWidgetVTable, kWidgetWords},
    {kLeaderboardPanelVTable, ui::kWidgetVTable, kWidgetWords},
    {kMainMenuTextRollVTable, ui::kWidgetVTable, kWidgetWords},
    {kJoinPanelVTable, ui::kWidgetVTable, kWidgetWords},
    // The framed menu is a menu; the sprite menus and the text-only menu are framed menus.
    {kFramedMenuWidgetVTable, kMenuWidgetVTable, kMenuWords},
    {ui::kDecoratedMenuVTable, kFramedMenuWidgetVTable, kFramedWords},
    {ui::kFourCellMenuVTable, kFramedMenuWidgetVTable, kFramedWords},
    {ui::kSixCellMenuVTable, kFramedMenuWidgetVTable, kFramedWords},
    {ui::kTextOnlyMenuVTable, kFramedMenuWidgetVTable, kFramedWords},
    // The menus of the front-end menu scene: its main menu, the save-data and achievements
    // panels, the option lists of the pads and the game, the level settings.
    {kMainMenuWidgetVTable, kMenuWidgetVTable, kMenuWords},
    {kSaveDataPanelVTable, kMenuWidgetVTable, kMenuWords},
    {kAchievementsPanelVTable, kMenuWidgetVTable, kMenuWords},
    {kMainMenuPadMenuAVTable, kMenuWidgetVTable, kMenuWords},
    {kMainMenuPadMenuBVTable, kMenuWidgetVTable, kMenuWords},
    {kMainMenuListMap8VTable, kMenuWidgetVTable, kMenuWords},
    {kMainMenuGameOptionsVTable, kMenuWidgetVTable, kMenuWords},
    {kMainMenuLevelSettingsVTable, kMenuWidgetVTable, kMenuWords},
    // The system flow's menus and panels: the plain list, its two panels, the session prompt, the
    // dialog view and the message panel store their tables over the menu's.
    {kPlainMenuVTable, kMenuWidgetVTable, kMenuWords},
    {kFlowPanelFVTable, kMenuWidgetVTable, kMenuWords},
    {kFlowPanelGVTable, kMenuWidgetVTable, kMenuWords},
    {kSessionPromptPanelVTable, kMenuWidgetVTable, kMenuWords},
    {kSystemDialogViewVTable, kMenuWidgetVTable, kMenuWords},
    {kMessagePanelVTable, kMenuWidgetVTable, kMenuWords},
    // The fighter selection's rules page of game mode 2.
    {kPlayerListOptionsMenuVTable, kMenuWidgetVTable, kMenuWords},
};

// A table ends where the next declared table begins (the level settings' table, for one, is 27
// words long): no copy runs into a neighbour.
void PlantWidgetFamilySlots(ImageBuilder& image, std::span<const rex::ClassTable* const> tables,
                            std::map<rex::GuestAddr, rex::GuestAddr>& planted) {
  std::set<rex::GuestAddr> starts;
  for (const rex::ClassTable* t : tables) {
    if (!t->laid_out_at_run_time()) starts.insert(t->image);
  }
  for (const FamilyTable& t : kWidgetFamily) {
    uint32_t words = t.baseWords;
    if (const auto next = starts.upper_bound(t.table); next != starts.end()) {
      words = std::min(words, (*next - t.table) / 4);
    }
    for (uint32_t slot = 0; slot < words; ++slot) {
      const auto word = planted.find(t.base + 4 * slot);
      const rex::GuestAddr at = t.table + 4 * slot;
      if (word != planted.end() && !planted.contains(at)) {
        image.U32(at, word->second);
        planted.emplace(at, word->second);
      }
    }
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
  out.initialisers = PlantStartupTables(runtime, image);
  PlantClassTableWords(image, GameClassTables(), out.classWords);
  PlantFighterBaseSlots(image, GameClassTables(), out.classWords);
  PlantStageBaseSlots(image, GameClassTables(), out.classWords);
  PlantWidgetFamilySlots(image, GameClassTables(), out.classWords);
  return out;
}

}  // namespace qf::test
