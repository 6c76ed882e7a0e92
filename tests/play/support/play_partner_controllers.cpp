#include "tests/play/support/play_partner_controllers.h"

#include <cstdint>

#include "core/records/game_state.h"
#include "fighters/kind02/fighter_kind02.h"
#include "fighters/kind03/fighter_kind03.h"
#include "fighters/kind47/fighter_kind47.h"
#include "world/fighters/fighter_kind_record.h"

namespace qf::test {

namespace {

// A kind record's controller word (image data) names the controller kind of the kind's own
// computer player (parameter 0). Scene 10 reads it for the partner in slot 1 when the partner's
// control option hands it to the computer, at the match's start or from the pause menu's option
// page. The play image gives each partner kind the controller kind it fights under in the scene 9
// matches. Kind 14's record already names its controller (survival's enemies read it too).
struct PartnerController {
  uint8_t kind;
  uint16_t controller;
};
constexpr PartnerController kImageRecordPartners[] = {{24, 1}};
constexpr uint16_t kKind02Controller = 3, kKind03Controller = 4, kKind47Controller = 36;

void SetControllerWord(rex::Guest g, rex::GuestAddr record, uint16_t controller) {
  if (record) g.ref<FighterKindRecord>(record).controllerWord = controller;
}

}  // namespace

void PlantPartnerControllerWords(rex::Guest g) {
  for (const PartnerController& p : kImageRecordPartners) {
    SetControllerWord(g, g.u32(kFighterKindRecordTable + 4 * p.kind), p.controller);
  }
  SetControllerWord(g, GetKind02Records(g).standardRecord, kKind02Controller);
  SetControllerWord(g, GetKind03Records(g).record, kKind03Controller);
  SetControllerWord(g, GetKind47Records(g).record, kKind47Controller);
}

}  // namespace qf::test
