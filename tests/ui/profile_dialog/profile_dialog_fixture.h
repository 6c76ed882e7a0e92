// The fixture of the profile dialog view's tests: a view built by its set-up over planted text
// maps, every kind unlocked, the profile table filled on demand, and readers of its pages.
#pragma once

#include <cstring>
#include <string>
#include <vector>
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/profile_records.h"
#include "core/records/progress_data.h"
#include "core/records/settings.h"
#include "tests/core/support/session_services.h"
#include "tests/ui/support/menu_fixture.h"
#include "ui/profile_dialog/profile_dialog.h"
#include "ui/profile_dialog/profile_pages.h"
#include "world/display/display_object.h"

namespace qf::test {

using View = SystemDialogView;
constexpr uint32_t kA = 0x1000, kB = 0x2000, kX = 0x4000, kLB = 0x10000, kRB = 0x20000;
constexpr uint32_t kRight = 0x08, kLeft = 0x04;

class ProfileDialogTest : public SessionServices<MenuTest> {
 protected:
  ProfileDialogTest() {
    InstallVoiceBank();
    for (auto [bank, map] : {std::pair<uint8_t, int16_t>{0, 34},
                             {0, 35},
                             {1, 23},
                             {1, 24},
                             {4, 9},
                             {4, 12},
                             {0, 37},
                             {1, 25},
                             {4, 36},
                             {0, 32}}) {
      PlantMap(bank, map);
    }
    // The view's table: the plain menu's words, its own operations at fresh addresses that the
    // class pass binds.
    for (uint32_t slot = 0; slot < kTableSlots; ++slot) {
      image().U32(SystemDialogView::kVTable + 4 * slot, g().u32(MenuWidget::kVTable + 4 * slot));
    }
    for (uint32_t slot : {1u, 8u, 9u, 10u, 12u, 17u}) {
      image().U32(SystemDialogView::kVTable + 4 * slot, NextFakeAddress());
    }
    BindClasses();
    // Every kind unlocked and enableable.
    auto& progress = ProgressDataView(g());
    progress.kindBits[0] = 0xFFFFFFFFu;
    progress.kindBits[1] = 0x1FFFu;
    GameStateView(g()).flagWords[0] = 0xFFFFFFFFu;
    GameStateView(g()).flagWords[1] = 0x1FFFu;
  }

  GuestAddr NewView(uint32_t source_mode = 1) {
    GuestAddr view = Junk(View::kSize);
    View::Construct(g(), view);
    BuildMenuPanelLayout(g(), view, source_mode);
    return view;
  }
  View& Vw(GuestAddr view) { return g().ref<View>(view); }
  int32_t Cursor(GuestAddr view) { return Vw(view).menu.widget.selectedIndex; }
  void SetCursor(GuestAddr view, int32_t c) { Vw(view).menu.widget.selectedIndex = c; }

  GuestAddr Table() { return GetProfileTable(g()); }
  GuestAddr Record(uint32_t i) { return Table() + uint32_t(sizeof(ProfileRecord)) * i; }
  ProfileRecord& R(uint32_t i) { return g().ref<ProfileRecord>(Record(i)); }
  // Records 0 to n - 1 in use, named "P<i>", told apart by their first byte; the rest free.
  void UseRecords(uint32_t n) {
    for (uint32_t i = 0; i < ProfileTable::kRecords; ++i) {
      InitProfileRecord(g(), Record(i));
      if (i >= n) continue;
      R(i).flags = ProfileRecord::kInUse;
      R(i).option0 = uint8_t(i);
      std::string name = "P" + std::to_string(i);
      for (size_t c = 0; c < ProfileRecord::kNameUnits; ++c) {
        R(i).name[c] = c < name.size() ? uint16_t(name[c]) : 0;
      }
    }
  }
  // A record that enables none of the kinds.
  void DisableAllKinds(uint32_t i) {
    for (KindEntry& e : R(i).kinds) e.flags = 0;
  }
  std::vector<int32_t> Kinds(GuestAddr menu) {
    std::vector<int32_t> out;
    for (const Item& item : Items(menu)) out.push_back(item.kind);
    return out;
  }
  std::vector<std::u16string> Texts(GuestAddr menu) {
    std::vector<std::u16string> out;
    for (const Item& item : Items(menu)) out.push_back(item.text);
    return out;
  }
  void Press(GuestAddr w, uint32_t pressed) { W(w).input.pad.pressed = pressed; }
  // A table of the object's own with a counting fake in `slot`.
  GuestAddr FakeSlot(GuestAddr object, uint32_t slot, std::vector<GuestAddr>* order = nullptr) {
    GuestAddr table = Alloc(4 * kTableSlots);
    for (uint32_t i = 0; i < kTableSlots; ++i) {
      g().set_u32(table + 4 * i, g().u32(W(object).vtable + 4 * i));
    }
    GuestAddr at = NextFakeAddress();
    Fake(at, [this, at, object, order](rex::Guest) {
      ++calls_[at];
      if (order) order->push_back(object);
    });
    g().set_u32(table + 4 * slot, at);
    W(object).vtable = table;
    return at;
  }
  uint32_t Calls(GuestAddr fake) { return calls_[fake]; }
  std::map<GuestAddr, uint32_t> calls_;
  std::vector<uint8_t> Bytes(GuestAddr a) {
    return std::vector<uint8_t>(g().host(a), g().host(a) + sizeof(ProfileRecord));
  }
  std::vector<uint8_t> Preset(uint32_t n) {
    GuestAddr r = Alloc(sizeof(ProfileRecord));
    ApplyProfilePreset(g(), r, n);
    return Bytes(r);
  }
  std::vector<uint8_t> Defaults() {
    GuestAddr r = Alloc(sizeof(ProfileRecord));
    InitProfileRecord(g(), r);
    return Bytes(r);
  }
  // A view on the rule sheet (purpose 2) of table page `page`, cursor `cursor`, the sheet open.
  GuestAddr OpenSheet(int32_t page, int32_t cursor) {
    GuestAddr view = NewView();
    Vw(view).purpose = kProfileRuleSheet;
    Vw(view).page = page;
    SetCursor(view, cursor);
    ProfileDialog::RefreshProfileList(g(), view);
    Press(view, kA);
    EXPECT_EQ(ProfileDialog::HandleConfirm(g(), view), 1u);
    ClearSounds();
    return view;
  }
};

}  // namespace qf::test
