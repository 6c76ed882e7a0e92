// OptionDrivenController: the controller of scene 10's partner fighter (player slot 1) while the
// stance option is not 3. Instead of fighting by itself it ORs input bits into its fighter's two
// input words from five options of the Settings: the stance option when the fighter is not
// reacting to a hit, reaction options A and B (A without the rule option, B with it) for its answer
// to a hit, the extra and the recovery options for further inputs. It never clears a bit (the
// fighter code consumes the words), except that stance 2 sets word 1 to exactly 1. Nothing is
// written while a stage event runs. Main thread only; no locks.
//
// The scene makes it: scene 10's class answers the word in slot 11 of its image table (the slot
// ControllerFactory asks in game mode 2) with CreateOptionDrivenController. The class's own table
// is not placed in the image: it is laid out at run time, a copy of the FighterController table
// with the class's destructor (slot 0) and think (slot 1).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/shared/deleting_destructor.h"
#include "core/timing/timed_callback_slot.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// The four reaction answers RandomBelow(4) picks from each frame outside reactions (image data).
inline constexpr GuestAddr kReactionChoiceTable = 0x8201E060;
inline constexpr uint32_t kReactionChoices = 4;

// 100 bytes. The members after the base are laid out here (no table gives their offsets).
struct OptionDrivenController {
  FighterController base;
  int8_t reactionChoice;  // +80: the answer of reaction option B value 5, 1 to 4
  uint8_t pad81[3];
  TimedCallbackSlot timer;  // +84: not used by the think

  // Input bits the think writes (word 1 is the input word +1168, word 2 the second +1172).
  static constexpr uint32_t kBitStandStill = 0x1;  // stance 2: word 1 is exactly this
  static constexpr uint32_t kBitStance = 0x2;      // stance 1, word 1; recovery, word 2
  static constexpr uint32_t kBitAnswer = 0x100;    // word 2: the answer to a hit
  static constexpr uint32_t kBitExtra = 0x1000;

  // Runs the FighterController constructor, installs the class's table, makes `timer` a default
  // slot and sets reactionChoice to 1. The block is cleared first.
  static GuestAddr Construct(Guest g, GuestAddr controller);
  // Nothing of its own to tear down: the base's destructor.
  static void Destruct(Guest g, GuestAddr controller);
  static constexpr auto& DeletingDestructor = DeleteThrough<&Destruct>;
  // Slot 1, once per frame for the controlled fighter. Without a fighter: the done byte set and
  // nothing written.
  static void Think(Guest g, GuestAddr controller);
};
static_assert(offsetof(OptionDrivenController, reactionChoice) == sizeof(FighterController));
static_assert(offsetof(OptionDrivenController, timer) == 84);
static_assert(sizeof(OptionDrivenController) == 100);

// The class's table (no word of the image is known for it): a copy of the FighterController
// table's slots up to the five target answers, then the class's destructor and think.
inline constexpr rex::SlotRow kOptionDrivenControllerSlots[] = {
    QF_SLOT(FighterController::kSlotDeletingDestructor, OptionDrivenController::DeletingDestructor),
    QF_SLOT(FighterController::kSlotThink, OptionDrivenController::Think),
};
inline constexpr rex::ClassTable kOptionDrivenControllerClass{
    .name = "OptionDrivenController",
    .slots = kind_slot::kKindTableSlots,
    .baseImage = FighterController::kVTable,
    .baseSlots = FighterController::kSlotNearestFirst + 1,
    .rows = kOptionDrivenControllerSlots};

// What the stance option asks of a fighter that is not reacting to a hit (stances 3 and up have no
// row: nothing). Every row then adds the extra option's bit, unless `extraUnlessStill` and the
// fighter is in action 25 or 26.
struct StanceRow {
  uint8_t stance;
  uint32_t held;  // the held-input bits: ORed in, or stored whole when `replace`
  bool replace;
  bool extraUnlessStill;
};
// clang-format off
inline constexpr auto kStanceRows = std::to_array<StanceRow>({
    {.stance = 0, .held = 0, .replace = false, .extraUnlessStill = false},
    {.stance = 1, .held = OptionDrivenController::kBitStance, .replace = false, .extraUnlessStill = false},
    {.stance = 2, .held = OptionDrivenController::kBitStandStill, .replace = true, .extraUnlessStill = true},
});
// clang-format on
static_assert(kStanceRows.size() == 3);
static_assert([] {
  for (size_t i = 0; i < kStanceRows.size(); ++i) {
    if (kStanceRows[i].stance != i) return false;
  }
  return true;
}());

// The answer to a hit under the rule option, by reaction option B (5: by reactionChoice); other
// values have no row: nothing. A horizontal bit goes to word 1 on the side the row names: the side
// the fighter faces (0x04 while its facing byte is non-zero, else 0x08) or the other one.
struct ReactionAnswerRow {
  enum Side : uint8_t { kNoSide, kFacingSide, kOtherSide };
  int8_t answer;
  uint32_t held;     // the held-input bits
  uint32_t pressed;  // the pressed-input bits
  Side side;
};
// clang-format off
inline constexpr auto kReactionAnswerRows = std::to_array<ReactionAnswerRow>({
    {.answer = 1, .held = 0, .pressed = OptionDrivenController::kBitAnswer, .side = ReactionAnswerRow::kNoSide},
    {.answer = 2, .held = 0, .pressed = OptionDrivenController::kBitAnswer, .side = ReactionAnswerRow::kFacingSide},
    {.answer = 3, .held = 0, .pressed = OptionDrivenController::kBitAnswer, .side = ReactionAnswerRow::kOtherSide},
    {.answer = 4, .held = OptionDrivenController::kBitExtra, .pressed = OptionDrivenController::kBitExtra, .side = ReactionAnswerRow::kNoSide},
});
// clang-format on
static_assert(kReactionAnswerRows.size() == kReactionChoices);
static_assert([] {
  for (size_t i = 0; i < kReactionAnswerRows.size(); ++i) {
    if (kReactionAnswerRows[i].answer != int8_t(i + 1)) return false;
  }
  return true;
}());
// Reaction option B's value that answers with reactionChoice.
inline constexpr int8_t kReactionByChoice = 5;

// The hit reactions (actions 96 to 117) that may be answered: bit (action - 96) of the mask.
inline constexpr int32_t kFirstMaskedReaction = 96, kLastMaskedReaction = 117;
inline constexpr uint32_t kAnswerableReactions = 0x785F8;
constexpr bool ReactionAnswerable(int32_t action) {
  if (action < kFirstMaskedReaction || action > kLastMaskedReaction) return true;
  return ((kAnswerableReactions >> uint32_t(action - kFirstMaskedReaction)) & 1) != 0;
}
static_assert(ReactionAnswerable(104) && !ReactionAnswerable(105) && ReactionAnswerable(106));
static_assert(!ReactionAnswerable(98) && ReactionAnswerable(99) && !ReactionAnswerable(110));
static_assert(ReactionAnswerable(114) && !ReactionAnswerable(115) && ReactionAnswerable(118));

// The actions the recovery option presses in, and the one that presses the extra bit while
// gauge A is spent.
inline constexpr std::array<int32_t, 3> kRecoveryActions = {5, 9, 115};
inline constexpr int32_t kDownAction = 101;
inline constexpr std::array<int32_t, 2> kStillActions = {25, 26};

// Scene 10's controller creation (slot 11 of its table in game mode 2): a new
// OptionDrivenController, or 0 when there is no memory. The requested kind is not read;
// ControllerFactory links the fighter afterwards.
GuestAddr CreateOptionDrivenController(Guest g, GuestAddr scene, uint32_t kind);

}  // namespace qf
