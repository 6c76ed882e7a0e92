/*
 * Stamps controller words into the fighter kind records in guest memory, first those reached
 * through the record table, then those reached through per-kind getters.
 */
#include "tests/play/support/play_partner_controllers.h"

#include <cstdint>

#include "fighters/kind02/fighter_kind02.h"
#include "fighters/kind03/fighter_kind03.h"
#include "fighters/kind06/fighter_kind06.h"
#include "fighters/kind30/fighter_kind30.h"
#include "fighters/kind47/fighter_kind47.h"
#include "world/fighters/fighter_kind_record.h"

namespace qf::test {

namespace {

// A zero record address is skipped silently, so a record not yet laid out stays without its word.
// Controllers come from 8-bit values, which leaves the high byte, the parameter, at 0.
void SetControllerWord(rex::Guest g, rex::GuestAddr record, uint16_t controller) {
  if (record) g.ref<FighterKindRecord>(record).controllerWord = controller;
}

}  // namespace

void PlantKindControllerWords(rex::Guest g) {
  for (const KindController& k : kKindControllers) {
    // Table entries are 4-byte guest addresses indexed by kind: kind 10 is read at offset 40 and
    // gets controller 14.
    SetControllerWord(g, g.u32(kFighterKindRecordTable + 4 * k.kind), k.controller);
  }
  // The records the built code lays out at run time, which some game modes' inits take.
  SetControllerWord(g, GetKind02Records(g).standardRecord, KindControllerOf(2));
  // The alternate record takes kind 7's entry, which currently equals kind 2's: both are 3.
  SetControllerWord(g, GetKind02Records(g).alternateRecord, KindControllerOf(7));
  SetControllerWord(g, GetKind03Records(g).record, KindControllerOf(3));
  SetControllerWord(g, GetKind06Records(g).record, KindControllerOf(6));
  SetControllerWord(g, GetKind30Records(g).record, KindControllerOf(30));
  SetControllerWord(g, GetKind47Records(g).record, KindControllerOf(47));
}

}  // namespace qf::test
