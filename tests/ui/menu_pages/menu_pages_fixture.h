// The fixture of the menu pages' tests: the menu fixture (texts that name themselves,
// "b<bank>m<map>#<id>") with sounds recorded, a font whose lines are kLineHeight high, fighters
// placed in the game state's slots, the session service in a chosen state, and the kinds' command
// tables planted in the image.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "core/packs/text_lookup.h"
#include "core/records/game_state.h"
#include "core/records/settings.h"
#include "core/text/font_table.h"
#include "platform/guest_addresses.h"
#include "tests/core/support/session_services.h"
#include "tests/ui/support/menu_fixture.h"
#include "ui/menu_pages/command_tables.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/objects/game_object.h"

namespace qf::test {

class MenuPagesTest : public SessionServices<MenuTest> {
 protected:
  static constexpr float kLineHeight = 20.0f;
  static constexpr uint32_t kLeft = 0x04, kRight = 0x08, kStickLeft = 0x40, kStickRight = 0x80;
  static constexpr uint32_t kA = 0x1000, kB = 0x2000, kLB = 0x10000, kRB = 0x20000;
  static constexpr uint32_t kStart = 0x400000;
  // The moves' name ids (direct entries of text bank 6), past the strings the maps take.
  static constexpr uint32_t kFirstNameId = 600;

  MenuPagesTest() {
    InstallVoiceBank();
    image().F32(addr::kHalf, 0.5f);
    GuestAddr font = Alloc(sizeof(FontRecord));
    g().ref<FontRecord>(font).lineSpacing = kLineHeight;
    image().U32(kFontTable, font);
    fighter_table_ = Alloc(4 * 256);
    GuestAddr nothing = NextFakeAddress();
    Fake(nothing, [](rex::Guest) {});
    for (uint32_t slot = 0; slot < 256; ++slot) g().set_u32(fighter_table_ + 4 * slot, nothing);
  }

  // A fighter of `kind` with a kind record (base stats 1 to 6) in game-state slot `slot`.
  GuestAddr PlaceFighter(uint32_t slot, uint8_t kind) {
    GuestAddr f = Alloc(sizeof(Fighter));
    g().set_u32(f, fighter_table_);
    Object(f).body.kind = kind;
    GuestAddr record = Alloc(sizeof(FighterKindRecord));
    for (uint32_t k = 0; k < FighterKindRecord::kStats; ++k) {
      g().ref<FighterKindRecord>(record).baseStats[k] = int8_t(k + 1);
    }
    Object(f).actor.descriptor = record;
    HandleRelease(g(), GameStateSlotHandle(slot), f);
    return f;
  }
  GameObject& Object(GuestAddr f) { return g().ref<GameObject>(f); }
  FighterKindRecord& KindRecord(GuestAddr f) {
    return g().ref<FighterKindRecord>(Object(f).actor.descriptor);
  }
  Settings& S() { return SettingsView(g()); }
  GameState& State() { return GameStateView(g()); }
  void RuleFlag(bool on) { State().profile.flags = on ? ProfileRecord::kCollidable : 0; }

  // The command table of `kind` (the rule flag's table when `ruled`): one group per entry of
  // `records`, each with that many move records, move r of group p being {codes p + 1 and r + 1,
  // description 10 p + r, name id kFirstNameId + 100 p + r}.
  void PlantCommands(int32_t kind, const std::vector<int32_t>& records, bool ruled = false) {
    GuestAddr groups = Alloc(uint32_t(sizeof(CommandGroup) * (records.size() + 1)));
    for (size_t p = 0; p < records.size(); ++p) {
      uint32_t n = uint32_t(std::max(records[p], 0));
      GuestAddr moves = Alloc(uint32_t(sizeof(MoveRecord)) * (n + 1));
      for (uint32_t r = 0; r < n; ++r) {
        auto& m = g().ref<MoveRecord>(moves + uint32_t(sizeof(MoveRecord)) * r);
        m.firstCode = uint8_t(p + 1);
        m.secondCode = uint8_t(r + 1);
        m.descriptionId = uint8_t(10 * p + r);
        m.nameId = uint16_t(kFirstNameId + 100 * p + r);
      }
      auto& group = g().ref<CommandGroup>(groups + uint32_t(sizeof(CommandGroup) * p));
      group.records = moves;
      group.recordCount = records[p];
    }
    GuestAddr entry = (ruled ? kTextListTableC : kTextListTableB) + 8 * uint32_t(kind);
    image().Words(entry, {groups, uint32_t(records.size())});
  }
  void Press(GuestAddr w, uint32_t pressed) {
    W(w).inputEnabled = 1;
    W(w).input.pad.pressed = pressed;
  }

  GuestAddr fighter_table_ = 0;
};

}  // namespace qf::test
