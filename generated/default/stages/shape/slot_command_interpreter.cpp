// The slot command interpreter's out-of-table report, countdown and slot writes.
#include "stages/shape/slot_command_interpreter.h"

#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"

namespace qf {

namespace slot_commands {
// Guards and performs the writes to a stage's per-slot command words and parameters. The setters
// drop a slot outside the table silently, whereas the interpreter frame reports one here and
// passes the -1 on as its answer.
int32_t NoSuchSlot(int32_t slot) {
  REX_LOG_ONCE(rex::StageLog(), warn, "slot command for fighter slot {}: no such slot", slot);
  return -1;
}
}  // namespace slot_commands

bool CountCommandDown(Guest g, const SlotCommandCall& c) {
  be<int32_t>& b = CommandParameter(g, c);
  b = rex::ppc::SubW(b, 1);
  // A B of 3 answers true on the third call; a fourth stores -1 and answers false.
  return b == 0;
}

void SetSlotCommand(Guest g, GuestAddr stage, int32_t slot, int32_t command) {
  // The range test has to come before the cast, which would turn a negative slot into a huge
  // index.
  if (InSlotCommandTable(slot)) SlotCommandOf(g, stage, uint32_t(slot)) = command;
}

void SetSlotCommands(Guest g, GuestAddr stage, std::initializer_list<int32_t> slots,
                     int32_t command) {
  for (int32_t slot : slots) SetSlotCommand(g, stage, slot, command);
}

void SetSlotParameter(Guest g, GuestAddr stage, int32_t slot, int32_t value) {
  if (InSlotCommandTable(slot)) SlotParameterOf(g, stage, uint32_t(slot)) = value;
}

}  // namespace qf
