// The per-slot command interpreter of a stage type (the stage's slot 13): the call a command gets,
// the command word A and parameter B of each fighter slot in the stage's block, the interpreter
// frame and its row form, the shorthands every command ends in, and the scripts' writes of a slot's
// command word and parameter. Guest main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "core/records/game_state.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/stage/stage.h"
#include "stages/shape/row_routines.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// One command's call: the stage, the fighter slot (0 .. 23), the role and the slot's fighter.
struct SlotCommandCall {
  GuestAddr stage;
  uint32_t slot;
  uint32_t role;
  GuestAddr fighter;
};
// A command of the table (command 2 first): its result.
using SlotCommand = int32_t (*)(Guest g, const SlotCommandCall& call);

// The slot command table's fighter slots (0 .. 23).
inline constexpr uint32_t kSlotCommandSlots = 24;
inline bool InSlotCommandTable(int32_t slot) {
  return slot >= 0 && uint32_t(slot) < kSlotCommandSlots;
}
// The command word A and parameter B of fighter slot `slot` (0 .. 23) in the stage's block.
inline be<int32_t>& SlotCommandOf(Guest g, GuestAddr stage, uint32_t slot) {
  return StageView(g, stage).slotCommandBlock.commands[slot];
}
inline be<int32_t>& SlotParameterOf(Guest g, GuestAddr stage, uint32_t slot) {
  return StageView(g, stage).slotCommandBlock.parameters[slot];
}
namespace slot_commands {
// Logs (once) a slot outside the table; answers -1.
int32_t NoSuchSlot(int32_t slot);
}  // namespace slot_commands

// The interpreter frame: -1 for a slot without a fighter (or outside the command table); a command
// word outside the table (A - 2 as an unsigned number) answers the word and does nothing. Inline,
// so that each type's interpreter is one frame with its table: every watched slot of every event
// pass comes through it.
[[gnu::always_inline]] inline int32_t RunSlotCommands(Guest g, GuestAddr stage, int32_t slot,
                                                      uint32_t role,
                                                      std::span<const SlotCommand> commands) {
  if (!InSlotCommandTable(slot)) [[unlikely]] {
    return slot_commands::NoSuchSlot(slot);
  }
  const GuestAddr fighter = SlotFighter(g, uint32_t(slot));
  if (!fighter) return -1;
  const int32_t command = SlotCommandOf(g, stage, uint32_t(slot));
  const uint32_t index = uint32_t(command) - 2;
  if (index >= commands.size()) return command;
  return commands[index](g, {stage, uint32_t(slot), role, fighter});
}

// A stage type's interpreter (its slot 13) at the row's address: RunSlotCommands over the type's
// command table. The class declares the table (`kCommands`, its size the number of commands from
// 2 on) and its file defines it beside the commands it names.
struct SlotCommandRow {
  GuestAddr address;
  std::span<const SlotCommand> commands;
};
template <const auto& Rows, size_t I>
struct SlotCommandInterpreter {
  static constexpr GuestAddr kAddress = RowOf<Rows, I>().address;
  static int32_t Run(Guest g, GuestAddr stage, int32_t slot, uint32_t role) {
    return RunSlotCommands(g, stage, slot, role, RowOf<Rows, I>().commands);
  }
};

// The shorthands the interpreters' commands share. A command either finishes to n (A = n, the
// answer n) or stays (the answer is A as it stands, and the same command runs on the next frame).
// Inline: every command of every interpreter ends in one of them.
inline be<int32_t>& CommandWord(Guest g, const SlotCommandCall& c) {  // A[slot]
  return SlotCommandOf(g, c.stage, c.slot);
}
inline be<int32_t>& CommandParameter(Guest g, const SlotCommandCall& c) {  // B[slot]
  return SlotParameterOf(g, c.stage, c.slot);
}
inline int32_t FinishCommand(Guest g, const SlotCommandCall& c, int32_t next) {
  CommandWord(g, c) = next;
  return next;
}
inline int32_t StayCommand(Guest g, const SlotCommandCall& c) {
  return CommandWord(g, c);
}
// A table entry that carries out nothing: the command word is answered as it stands.
inline int32_t NoCommand(Guest g, const SlotCommandCall& c) {
  return CommandWord(g, c);
}
// B -= 1 (stored); true on the call whose new B is exactly 0 (a B of 0 or below at entry goes on
// falling and never acts).
bool CountCommandDown(Guest g, const SlotCommandCall& c);

// The slot's command word and parameter; out of range (a principal slot word that names no fighter
// slot of the table) nothing is written.
void SetSlotCommand(Guest g, GuestAddr stage, int32_t slot, int32_t command);
// The same command word for each of `slots`, in order.
void SetSlotCommands(Guest g, GuestAddr stage, std::initializer_list<int32_t> slots,
                     int32_t command);
void SetSlotParameter(Guest g, GuestAddr stage, int32_t slot, int32_t value);

}  // namespace qf

// A stage class's one SlotCommandRow (kInterpreter) as its RunSlotCommands.
#define QF_SLOT_COMMAND_ROUTINES(row) \
  QF_ROW_ROUTINES(row, (RunSlotCommands, SlotCommandInterpreter))
