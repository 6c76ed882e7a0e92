// The lobby scenes' shared steps: the join panels' row, the joined controllers taken over, the
// saved profile selection and the page set, and the name check with the keyboard's new name.
#include "scenes/lobbies/lobby_steps.h"

#include "core/image_constants.h"
#include "core/input/player_slots.h"
#include "core/packs/text_getter_rows.h"
#include "core/packs/text_lookup.h"
#include "core/records/player_setup.h"
#include "core/records/profile_records.h"
#include "core/records/settings.h"
#include "core/scenes/scene.h"
#include "core/session/session_service.h"
#include "core/system/system_dialogs.h"
#include "core/system/text_verify.h"
#include "core/text/text_object.h"
#include "core/timing/state_latch.h"
#include "platform/crt/std_string.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "ui/elements/sprite_pair.h"
#include "ui/panels/join_panel.h"
#include "ui/profile_dialog/profile_dialog.h"

namespace qf::lobby {

namespace {

// Carries a lobby through joining, choosing a profile and renaming it, working on guest addresses
// passed in by the scene and keeping no state of its own. Join panels must be constructed before
// they are set up, and are destructed last. The profile selection goes from the settings, once
// clamped, into the page view and back. A new name goes from the keyboard's buffer into the
// profile record, which is where the name check reads it. Steps that span frames do their one-time
// work on the latch's entering pass and poll on each pass after that.
constexpr uint32_t kJoinPanels = 4;
// The keyboard's description line.
constexpr const TextGetter& kNameDescription = TextGetterAt(0x824CC748);  // LookupTextBank1Map27

GuestAddr JoinPanelAt(GuestAddr first, uint32_t k) {
  return first + uint32_t(sizeof(JoinPanel)) * k;
}

}  // namespace

uint32_t RunStatesThenPublishExit(Guest g, GuestAddr scene, std::span<const StateRow> rows,
                                  uint32_t fallback, const char* name) {
  return qf::RunStateTable(g, scene, rex::AddrOf(scene, &LatchedScene::state), rows, [&] {
    Scene::HandResultToHolder(g, scene, Scene::SettleExitCode(g, scene, fallback), name);
  });
}

void ConstructJoinPanels(Guest g, GuestAddr first) {
  for (uint32_t k = 0; k < kJoinPanels; ++k) {
    const GuestAddr panel = JoinPanelAt(first, k);
    Widget::Construct(g, panel);
    // Written after the base constructor, so that JoinPanel's own table is the one that stays.
    g.ref<Widget>(panel).vtable = JoinPanel::kVTable;
    TextObjectConstruct(g, rex::AddrOf(panel, &JoinPanel::nameText));
  }
}

void SetUpJoinPanels(Guest g, GuestAddr first) {
  float x = g.f32(addr::kDialogWidgetPositionStart);
  const float step = g.f32(addr::kDialogWidgetPositionStep);
  for (uint32_t k = 0; k < kJoinPanels; ++k) {
    const GuestAddr panel = JoinPanelAt(first, k);
    JoinPanel::SetUp(g, panel);
    // Position and controller are set after SetUp, so they stand over whatever it left there. The
    // sum is kept in single precision: panel 2 sits at start + step + step, rounded after each
    // addition.
    g.ref<Widget>(panel).position.x = x;
    g.ref<Widget>(panel).input.memberIndex = uint8_t(k);
    x = rex::ppc::AddS(x, step);
  }
}

void DestructJoinPanels(Guest g, GuestAddr first) {
  // The test comes before the decrement, so the body sees 3, 2, 1, 0 and the unsigned counter
  // never indexes past the row.
  for (uint32_t k = kJoinPanels; k-- > 0;) {
    TextObjectDestruct(g, rex::AddrOf(JoinPanelAt(first, k), &JoinPanel::nameText));
    Widget::Destruct(g, JoinPanelAt(first, k));
  }
}

void AssignJoinedPads(Guest g, GuestAddr first) {
  const GuestAddr setup = GetPlayerSetup(g);
  uint32_t mask = 0;
  for (uint32_t k = 0; k < kJoinPanels; ++k) {
    const GuestAddr panel = JoinPanelAt(first, k);
    Widget::ForceState5(g, panel);
    if (PlayerSetup::HasPad(g, setup, FindSlotOfPanelPad(g, panel))) {
      SetSlotUserWord(g, k, CountAssignedPadsBelow(g, panel));
      // The bit is the panel's number, not the player slot's: panels 0 and 2 joined give mask 5.
      // With none joined the mask is still written, as 0.
      mask |= 1u << k;
    }
  }
  SetActivePadUserMask(g, mask);
}

void ClampSavedProfilePage(Guest g) {
  int32_t n = FindFreeProfile(g, GetProfileTable(g));
  // No free entry means a full table: n becomes the row count of all pages after the presets.
  if (n == -1) n = kProfilesPerPage * (kMaxProfilePages - kPresetPages);
  // Rounds up to whole pages of nine after the two presets: n = 9 gives 1 + 2 = 3 pages, n = 10
  // gives 2 + 2 = 4.
  const int32_t pages = n == 0 ? kPresetPages : (n + 8) / kProfilesPerPage + kPresetPages;
  Settings& s = g.ref<Settings>(GetSettings(g));
  int32_t page = s.profileSource;
  if (page > pages - 1) {
    page = pages - 1;
  } else if (page < 0) {
    page = 0;
  }
  s.profileSource = int8_t(page);
  // A saved row past the nine of a page comes from outside data: it is pulled onto the page.
  uint32_t row = s.profileIndex;
  if (row > uint32_t(kProfilesPerPage - 1)) row = kProfilesPerPage - 1;
  if (page == pages - 1) {
    // Profiles on the last page: n = 10 leaves 1, so only row 0 is kept. A rest of 0 means a full
    // page or presets alone, where the nine-row limit is enough.
    const int32_t rest = n - kProfilesPerPage * (n / kProfilesPerPage);
    if (rest > 0 && row > uint32_t(rest - 1)) row = uint32_t(rest - 1);
  }
  s.profileIndex = uint8_t(row);
}

void OpenProfilePages(Guest g, GuestAddr view) {
  const Settings& settings = g.ref<Settings>(GetSettings(g));
  // Page and row go in before the refresh and the opening, so both find the saved selection.
  // Nothing is range-checked here; ClampSavedProfilePage does that and has to come first.
  g.ref<SystemDialogView>(view).page = int32_t(settings.profileSource);
  g.ref<Widget>(view).selectedIndex = int32_t(settings.profileIndex);
  ProfileDialog::RefreshProfileList(g, view);
  Open(g, view);
  EnableInput(g, view);
}

void SaveProfileSelection(Guest g, GuestAddr view) {
  Settings& settings = g.ref<Settings>(GetSettings(g));
  settings.profileSource = int8_t(g.ref<SystemDialogView>(view).page & 0xFF);
  // Only the low byte is kept: a selected index of -1 is saved as 255, which the next clamp pulls
  // back to row 8 or lower.
  settings.profileIndex = uint8_t(g.ref<Widget>(view).selectedIndex & 0xFF);
}

bool StartNameCheck(Guest g, GuestAddr record) {
  rex::GuestStackFrame frame(g, sizeof(stl::WString));
  const GuestAddr text = frame.addr();
  stl::WString::Construct(g, text);
  const GuestAddr name = rex::AddrOf(record, &ProfileRecord::name);
  // The count is bounded by the field as well as by the terminator, since a name of full width has
  // none.
  uint32_t units = 0;
  while (units < ProfileRecord::kNameUnits && g.u16(name + 2 * units) != 0) ++units;
  stl::WString::Append(g, text, name, units);
  const uint32_t started = TextVerifyStart(g, stl::WString::Data(g, text));
  stl::WString::Destruct(g, text);
  return started != 0;
}

bool OpenNameKeyboard(Guest g, GuestAddr text, uint32_t units, GuestAddr record) {
  // The keyboard reads its default text up to a terminator, and a stored name of the field's full
  // width has none: it gets a terminated copy of the name as far as a name is kept.
  rex::GuestStackFrame frame(g, sizeof(ProfileRecord::name));
  GuestAddr default_text = 0;
  if (record) {
    default_text = frame.addr();
    const ProfileRecord& r = g.ref<ProfileRecord>(record);
    uint32_t n = 0;
    // Stops one unit short of the field, so the terminator written below always fits in the frame.
    for (; n + 1 < ProfileRecord::kNameUnits && r.name[n] != 0; ++n)
      g.set_u16(default_text + 2 * n, r.name[n]);
    g.set_u16(default_text + 2 * n, 0);
  }
  const int32_t user = PlayerSetup::GetPad(g, GetPlayerSetup(g), 0);
  return ShowKeyboardForLanguage(g, text, units, default_text, 0,
                                 LookupText(g, kNameDescription, 0), uint32_t(user)) != 0;
}

void StoreKeyboardName(Guest g, GuestAddr record, GuestAddr text) {
  ProfileRecord& r = g.ref<ProfileRecord>(record);
  // Copies a fixed kNameUnits - 1 units without stopping at a terminator, so `text` must be
  // readable that far.
  for (uint32_t i = 0; i + 1 < ProfileRecord::kNameUnits; ++i) r.name[i] = g.u16(text + 2 * i);
  r.name[ProfileRecord::kNameUnits - 1] = 0;
  FillBlankProfileName(g, record);
}

uint32_t RunNameCheck(Guest g, GuestAddr scene, bool needed, GuestAddr wait, int16_t passed,
                      int16_t refused) {
  if (Entering(g, scene)) {
    const GuestAddr record = needed ? GetSelectedProfileRecord(g, scene, 0) : 0;
    // An unneeded check and a missing selection share this exit; `wait` is not open yet, so
    // nothing has to be closed.
    if (!record) {
      Request(g, scene, passed);
      return 0;
    }
    if (!StartNameCheck(g, record)) {
      Request(g, scene, Previous(g, scene));
      return 1;
    }
    Open(g, wait);
  }
  if (!TextVerifyFinish(g)) return 1;
  Close(g, wait);
  Request(g, scene, TextVerifyPassed(g) ? passed : refused);
  return 0;
}

// `text` must be the same buffer on every pass: the keyboard is opened on it at entry, and the
// name is read from it once the answer is in.
uint32_t RunNameEntry(Guest g, GuestAddr scene, GuestAddr text, uint32_t units, int16_t back,
                      int16_t check) {
  if (Entering(g, scene)) {
    const GuestAddr record = GetSelectedProfileRecord(g, scene, 0);
    if (!record || !OpenNameKeyboard(g, text, units, record)) {
      Request(g, scene, back);
      return 1;
    }
  }
  if (IsKeyboardDone(g)) {
    rex::GuestStackFrame frame(g, 4);
    // The record is looked up again because no address is kept between passes.
    const GuestAddr record = GetSelectedProfileRecord(g, scene, frame.addr());
    if (!record) {
      Request(g, scene, back);
      return 1;
    }
    StoreKeyboardName(g, record, text);
    Request(g, scene, check);
    return 0;
  }
  if (HasKeyboardFailed(g)) {
    Request(g, scene, back);
    return 1;
  }
  return 1;
}

uint32_t FadeOutTakingSession(Guest g, GuestAddr scene, GuestAddr pair) {
  // Limited to the entering pass so the shares are taken once, while the fade below runs on every
  // pass. They are taken before the membership is reset.
  if (Entering(g, scene) && SessionServiceIsState6(g)) {
    TakeSessionShares(g);
    PlayerSetup::ResetNameRecords(g, GetPlayerSetup(g));
    ResetSessionMembership(g);
    rex::CallVirtual<void>(g, pair, UiSpritePair::kSlotForceState5);
  }
  return FadeOutToNextState(g, scene);
}

}  // namespace qf::lobby
