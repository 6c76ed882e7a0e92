// The profile name screen: its object with the menu, the page set, the confirmation, the
// background, the shade and the text; the per-frame update and draw; and its thirteen states,
// from the opening fade through the four actions on the profile table to the closing fade and the
// hand-over. Each state answers 0 after requesting another (its entry then runs in the same frame)
// and 1 when the frame's work is done.
#include "scenes/profile_names/scene14.h"

#include <array>
#include <cstring>

#include "core/drawing/draw_lists.h"
#include "core/drawing/fader.h"
#include "core/graphics/draw_graphic.h"
#include "core/image_constants.h"
#include "core/maths/vector_setters.h"
#include "core/packs/resource_pack.h"
#include "core/packs/text_getter_rows.h"
#include "core/packs/text_lookup.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/player_setup.h"
#include "core/records/profile_records.h"
#include "core/records/save_image.h"
#include "core/shared/step_until_done.h"
#include "core/sound/cue_slot.h"
#include "core/sound/sound.h"
#include "core/system/leaderboards.h"
#include "core/system/platform_services.h"
#include "core/system/system_dialogs.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/lobbies/lobby_steps.h"
#include "scenes/scene_steps/scene_steps.h"
#include "ui/widgets/widget.h"

namespace qf {

namespace {

using rex::AddrOf;
using S = Scene14;
using namespace lobby;

// Lets the player create, rename, delete and browse the records of the profile table. Update steps
// the states first and the widgets after them, so the choices a state reads come from an earlier
// widget update. One page set serves all four actions and is laid out anew for each, while
// newIndex, renameIndex and deleteIndex carry the chosen record from one state to the next. A new
// profile is prepared in newRecord and reaches the table only when its name is accepted. Both
// naming routes meet in StoreEnteredName, which tells them apart by the previous state.
constexpr int32_t kPresence = 12;
constexpr int32_t kMusic = 17;
constexpr int32_t kSoundDelete = 334;
constexpr int32_t kKinds = 45;

S& View(Guest g, GuestAddr scene) {
  return g.ref<S>(scene);
}
// Only records the request; the handler goes on running until it returns. Its answer then decides
// the timing: 0 runs the new state in the same frame, 1 leaves it for the next frame.
void Go(Guest g, GuestAddr scene, int16_t state) {
  View(g, scene).latch.pending = state;
}
void Pair(Guest g, GuestAddr scene, uint32_t slot) {
  rex::CallVirtual<void>(g, AddrOf(scene, &S::spritePair), slot);
}
void Boxes(Guest g, GuestAddr scene, uint32_t slot) {
  rex::CallVirtual<void>(g, AddrOf(scene, &S::textBoxes), slot);
}
void BoxText(Guest g, GuestAddr scene, GuestAddr text) {
  rex::CallVirtual<void>(g, AddrOf(scene, &S::textBoxes), UiTextBoxList::kSlotAdd, text);
}
GuestAddr PageSet(GuestAddr scene) {
  return AddrOf(scene, &S::view);
}
SystemDialogView& Pages(Guest g, GuestAddr scene) {
  return g.ref<SystemDialogView>(PageSet(scene));
}
// The page set laid out for `kind` with its input on.
void LayOut(Guest g, GuestAddr scene, int32_t kind) {
  // The kind is stored before the refresh, so the list is rebuilt with the new purpose already in
  // place.
  EnableInput(g, PageSet(scene));
  Pages(g, scene).purpose = kind;
  ProfileDialog::RefreshProfileList(g, PageSet(scene));
}
// The page set shown again after a page that closed it: no pending confirm, the bytes the
// closing left marked.
void MarkPagesReturning(Guest g, GuestAddr scene) {
  // The rename state tests this flag in the same call that enters it. If it stayed set, the
  // earlier confirm would be taken as a new one at once.
  SystemDialogView& v = Pages(g, scene);
  v.menu.widget.closedByAccept = 0;
  v.menu.widget.cursorVisible = 1;
  v.menu.helpLineVisible = 1;
}
GuestAddr Record(Guest g, int32_t index) {
  return GetProfileTable(g) + uint32_t(sizeof(ProfileRecord)) * uint32_t(index);
}
// The profiles in use: the table fills from the front, so the first free index counts them.
int32_t ProfilesInUse(Guest g) {
  // A first free index of 3 means that 0 to 2 are in use; a negative answer means a full table and
  // counts all records.
  const int32_t free = FindFreeProfile(g, GetProfileTable(g));
  return free < 0 ? int32_t(ProfileTable::kRecords) : free;
}
void CopyName(Guest g, GuestAddr scene, GuestAddr record) {
  StoreKeyboardName(g, record, AddrOf(scene, &S::keyboardText));
}
bool OpenKeyboard(Guest g, GuestAddr scene, GuestAddr record) {
  return OpenNameKeyboard(g, AddrOf(scene, &S::keyboardText), S::kNameUnits, record);
}
// States 4 and 6 after the keyboard opened: accepted → 10 at once, failed or cancelled → `back`.
uint32_t PollKeyboard(Guest g, GuestAddr scene, int16_t back) {
  // While neither outcome is reported the state stays and polls again next frame. The way back
  // answers 1, so the page it returns to reopens one frame later, whereas an accepted name is
  // stored in this frame.
  if (IsKeyboardDone(g)) {
    Go(g, scene, S::kStoreName);
    return 0;
  }
  if (HasKeyboardFailed(g)) Go(g, scene, back);
  return 1;
}

}  // namespace

GuestAddr S::Create(Guest g) {
  const GuestAddr scene = crt::OperatorNew(g, sizeof(S));
  return scene ? Construct(g, scene) : 0;
}

GuestAddr S::Construct(Guest g, GuestAddr scene) {
  // The block comes from a heap of used memory: what the steps leave alone reads 0.
  std::memset(g.host(scene), 0, sizeof(S));
  Scene::Construct(g, scene);
  View(g, scene).base.base.vtable = Scene14::kVTable;
  StateLatchInit(g, AddrOf(scene, &S::latch), kStart);
  TimedCallbackSlot::Init(g, AddrOf(scene, &S::callbackSlot));
  InputListener::Construct(g, AddrOf(scene, &S::input));
  UiSpritePair::Construct(g, AddrOf(scene, &S::spritePair));
  UiTextBoxList::Construct(g, AddrOf(scene, &S::textBoxes));
  MenuWidget::Construct(g, AddrOf(scene, &S::menu));
  g.ref<Widget>(AddrOf(scene, &S::menu)).vtable = MenuWidget::kVTable;
  SystemDialogView::Construct(g, PageSet(scene));
  MenuWidget::Construct(g, AddrOf(scene, &S::confirm));
  // Built by the same constructor as the menu, then given its own table, so the virtual update and
  // draw calls reach the confirmation's versions.
  g.ref<Widget>(AddrOf(scene, &S::confirm)).vtable = ProfileConfirmPage::kVTable;
  GraphicsObjectQuad::Construct(g, AddrOf(scene, &S::background));
  QuadSpriteA::Construct(g, AddrOf(scene, &S::shade));
  TextObjectConstruct(g, AddrOf(scene, &S::text));
  SetPresenceForActiveUser(g, kPresence);

  const int32_t pad = ListenToFirstPlayer(g, AddrOf(scene, &S::input), 0xFF);
  SetUiPad(g, uint32_t(pad & 0xFF));

  S& s = View(g, scene);
  s.stateAfterFadeIn = kMenu;
  InitProfileRecord(g, AddrOf(scene, &S::newRecord));

  StopwatchStart(g);
  const GuestAddr background = AddrOf(scene, &S::background);
  SetUpMenuBackground(g, background);
  StopwatchStop(g);

  InitScenePulseAndScreen(g, GetPlayerSetup(g));
  UiTextBoxList::Clear(g, AddrOf(scene, &S::textBoxes));
  BuildProfileMenuList(g, AddrOf(scene, &S::menu));
  BuildMenuPanelLayout(g, PageSet(scene), 0);
  // Index 0 is only a first filling; RunDeleteConfirm builds the list again with the chosen index
  // each time it is entered.
  BuildProfileConfirmList(g, AddrOf(scene, &S::confirm), 0);
  // Takes up the cursor that Destruct stored, once the list exists. It was cut to one byte there
  // and is read back as signed, so -1 is stored as 255 and returns as -1.
  g.ref<Widget>(AddrOf(scene, &S::menu)).selectedIndex =
      int32_t(int8_t(g.ref<PlayerSetup>(GetPlayerSetup(g)).profileMenuCursor));

  TextObject& text = View(g, scene).text;
  text.layer = 11;
  text.scaleX = g.f32(addr::kCoordHigh);
  text.scaleY = g.f32(addr::kCoordHigh);
  text.outline = 1;
  // Four floats of 0.0 at +120, as the screen writes them: they fall on the text's saved render
  // states 12 to 15, which its draw saves afresh before it restores them, so nothing reads them.
  const uint32_t clear = g.u32(addr::kCoordLow);
  for (uint32_t i = 12; i < 16; ++i) text.savedStates[i] = clear;

  const GuestAddr shade = AddrOf(scene, &S::shade);
  QuadSpriteA& q = g.ref<QuadSpriteA>(shade);
  q.header.layer = 12;
  q.header.sortKey = -2;
  q.rectangle.pivot = {g.f32(addr::kHalf), g.f32(addr::kHalf)};
  SetBlendAlphaAt48(g, shade);
  // Place takes the position as a guest address, so the vector has to lie in guest memory. The
  // frame provides it until the function returns.
  rex::GuestStackFrame frame(g, uint32_t(sizeof(Vec2)));
  g.ref<Vec2>(frame.addr()) = {g.f32(addr::kScreenCentreX), g.f32(0x82000D80)};
  QuadSpriteA::Place(g, shade, frame.addr(), g.f32(addr::kScreenWidth), g.f32(addr::kScreenHeight));
  return scene;
}

void S::Destruct(Guest g, GuestAddr scene) {
  View(g, scene).base.base.vtable = Scene14::kVTable;
  Settings& settings = g.ref<Settings>(GetSettings(g));
  // The page and the cursors are read before the widgets that hold them are torn down. Each is cut
  // to its low byte.
  settings.textEntryProfilePage = int8_t(Pages(g, scene).page & 0xFF);
  settings.textEntryProfileCursor = uint8_t(Pages(g, scene).menu.widget.selectedIndex & 0xFF);
  g.ref<PlayerSetup>(GetPlayerSetup(g)).profileMenuCursor =
      uint8_t(g.ref<Widget>(AddrOf(scene, &S::menu)).selectedIndex & 0xFF);
  // From here the parts go in the reverse order of their construction, with the scene base last.
  // The block itself is not freed.
  TextObjectDestruct(g, AddrOf(scene, &S::text));
  QuadSprite::Destruct(g, AddrOf(scene, &S::shade));
  GraphicsObject::Destruct(g, AddrOf(scene, &S::background));
  MenuWidgetDestruct(g, AddrOf(scene, &S::confirm));
  SystemDialogView::Destruct(g, PageSet(scene));
  MenuWidgetDestruct(g, AddrOf(scene, &S::menu));
  UiTextBoxList::Destruct(g, AddrOf(scene, &S::textBoxes));
  UiSpritePair::Destruct(g, AddrOf(scene, &S::spritePair));
  InputListener::Destruct(g, AddrOf(scene, &S::input));
  Scene::Destruct(g, scene);
}

void S::Update(Guest g, GuestAddr scene) {
  StepUntilDone(rex::SceneLog(), "scene 14's states", [&] { return RunState(g, scene) != 0; });
  Pair(g, scene, UiSpritePair::kSlotUpdate);
  Boxes(g, scene, UiTextBoxList::kSlotUpdateAll);
  // The widgets follow the states, so one that a handler has just opened gets its first update in
  // the same frame.
  for (const GuestAddr w : {AddrOf(scene, &S::menu), PageSet(scene), AddrOf(scene, &S::confirm)}) {
    rex::CallVirtual<void>(g, w, Widget::kSlotUpdate);
  }
  TimedCallbackSlot::Invoke(g, AddrOf(scene, &S::callbackSlot));
}

void S::Draw(Guest g, GuestAddr scene) {
  using rex::ppc::AddS;
  using rex::ppc::MulS;
  AdvanceScenePulse(g, GetPlayerSetup(g));
  const GuestAddr background = AddrOf(scene, &S::background);
  {
    const float tint = g.f32(View(g, scene).renameRefused ? addr::kStateC : addr::kOne);
    rex::GuestStackFrame target(g, 12);
    Set3Floats(g, target.addr(), tint, tint, tint);
    const GuestAddr colour = AddrOf(background, &GraphicsObject::colourA);
    // The colour is both source and result, so each draw goes a fixed share of the remaining way
    // to the tint. With a share of 0.1, 1.0 would move towards 0.5 as 0.95, then 0.905.
    LerpVec3(g, colour, colour, target.addr(), g.f32(addr::kFloat82000D98));
  }
  DrawGraphic(g, background);

  const GuestAddr shade = AddrOf(scene, &S::shade);
  QuadSpriteA& q = g.ref<QuadSpriteA>(shade);
  const float target =
      g.f32(View(g, scene).latch.current == kDeleteConfirm ? addr::kOne : addr::kCoordLow);
  // Keeps part of the old value and adds part of the target, so the shade comes and goes gradually
  // around the delete question. With factors 0.9 and 0.1 it would rise from 0 to 0.1, then 0.19.
  q.header.colour[3] =
      AddS(MulS(q.header.colour[3], g.f32(addr::kFloat82008814)), MulS(target, g.f32(0x82000DC0)));
  // The vertices are built after the colour change and before the registration, so the quad drawn
  // carries this frame's value.
  rex::CallVirtual<void>(g, shade, kQuadSpriteSlotBuildVertices);
  RegisterDrawable(g, shade);

  Pair(g, scene, UiSpritePair::kSlotDraw);
  Boxes(g, scene, UiTextBoxList::kSlotDraw);
  for (const GuestAddr w : {AddrOf(scene, &S::menu), PageSet(scene), AddrOf(scene, &S::confirm)}) {
    rex::CallVirtual<void>(g, w, Widget::kSlotDraw);
  }
  RegisterQuadListIfAny(g, AddrOf(scene, &S::text));
}

uint32_t S::EnterMenu(Guest g, GuestAddr scene) {
  const GuestAddr menu = AddrOf(scene, &S::menu);
  if (Entering(g, scene)) {
    View(g, scene).spare93708 = 0;
    const int16_t p = Previous(g, scene);
    if (p == kFadeIn) {
      Open(g, menu);
      Pair(g, scene, UiSpritePair::kSlotRequestState2);
    } else {
      Reactivate(g, menu);
      // The sprite pair was sent to its state 5 before either keyboard opened, so a return from
      // there has to bring it back. The list pages reached straight from the menu leave it as it
      // is.
      if (p == kNewNameKeyboard || p == kRenameKeyboard || p == kStoreName) {
        Pair(g, scene, UiSpritePair::kSlotRequestState2);
      }
      // The rename list is also where a newly created profile ends up. The cursor is therefore set
      // to the rename entry, even if the player had started from entry 0.
      if (p == kRenameListPage) g.ref<Widget>(menu).selectedIndex = 1;
      Boxes(g, scene, UiTextBoxList::kSlotPrepare);
    }
    EnableInput(g, menu);
    UpdateProfileMenuEntryStyles(g, menu);
    // Each return from an action writes the save image, which covers the changes made there; the
    // first arrival after the fade does not.
    if (p != kFadeIn) WriteSaveImage(g, GetSaveImage(g), 0, 0);
  }
  if (Decided(g, menu)) {
    Sound(g, kSoundDecide);
    Close(g, menu);
    BoxText(g, scene, ListWidgetGetSelectedValue(g, menu));
    static constexpr std::array<int16_t, 4> kActions = {kNewProfilePage, kRenameListPage,
                                                        kDeleteListPage, kBrowsePage};
    const int32_t item = Selected(g, menu);
    // Entries 0 to 3 start an action and answer 1, so its page opens next frame. Any other value
    // leaves the screen and answers 0, so the closing fade begins in this frame.
    if (item >= 0 && item < int32_t(kActions.size())) {
      Go(g, scene, kActions[size_t(item)]);
      return 1;
    }
    Pair(g, scene, UiSpritePair::kSlotForceState5);
    Go(g, scene, kFadeOut);
    return 0;
  }
  if (Cancelled(g, menu)) {
    Sound(g, kSoundBack);
    Pair(g, scene, UiSpritePair::kSlotForceState5);
    // Cancelling sets the exit code itself, whereas the leave entry of the menu sets none here and
    // lets Finish settle it.
    View(g, scene).base.exitCode = 1;
    Go(g, scene, kFadeOut);
    return 0;
  }
  return 1;
}

uint32_t S::EnterNewProfilePage(Guest g, GuestAddr scene) {
  const GuestAddr pages = PageSet(scene);
  if (Entering(g, scene)) {
    View(g, scene).spare93708 = 0;
    const int32_t free = FindFreeProfile(g, GetProfileTable(g));
    // The slot is kept for StoreEnteredName, which fills it once the name is accepted. A negative
    // index means a full table and ends the action here.
    View(g, scene).newIndex = free;
    if (free < 0) {
      Go(g, scene, kMenu);
      return 1;
    }
    if (Previous(g, scene) == kMenu) {
      Open(g, pages);
    } else {
      // Coming back from the keyboard, this undoes the closing of the pages, sprites and text
      // boxes done on confirm below.
      Reactivate(g, pages);
      Pair(g, scene, UiSpritePair::kSlotRequestState2);
      Boxes(g, scene, UiTextBoxList::kSlotReopenAll);
    }
    LayOut(g, scene, kPageNew);
  }
  if (Decided(g, pages)) {
    Sound(g, kSoundDecide);
    const GuestAddr record = AddrOf(scene, &S::newRecord);
    CopyProfileRecordForPage(g, pages, record);
    // The kinds the game has not unlocked stay off in the new profile.
    const GameState& state = GameStateView(g);
    // Runs over ids 0 to 44 and clears only the enabled bit of a locked kind. Its other flags, and
    // the unlocked kinds, stay as the chosen page had them.
    for (int32_t id = 0; id < kKinds; ++id) {
      if (TestBit(state.flagWords, uint32_t(id))) continue;
      KindEntry& e = g.ref<KindEntry>(ProfileRecord::GetKindEntryById(g, record, id));
      e.flags = uint8_t(e.flags & ~KindEntry::kEnabled);
    }
    Close(g, pages);
    Pair(g, scene, UiSpritePair::kSlotForceState5);
    Boxes(g, scene, UiTextBoxList::kSlotCloseAll);
    Go(g, scene, kNewNameKeyboard);
  } else if (Cancelled(g, pages)) {
    BackTo(g, scene, pages, kMenu);
  }
  return 1;
}

uint32_t S::RunNewNameKeyboard(Guest g, GuestAddr scene) {
  if (Entering(g, scene)) {
    View(g, scene).spare93708 = 0;
    // No record is passed because the new profile is not in the table yet. If the keyboard does
    // not open, the action is dropped.
    if (!OpenKeyboard(g, scene, 0)) {
      Go(g, scene, kMenu);
      return 1;
    }
  }
  return PollKeyboard(g, scene, kNewProfilePage);
}

uint32_t S::RunRenameListPage(Guest g, GuestAddr scene) {
  const GuestAddr pages = PageSet(scene);
  if (Entering(g, scene)) {
    View(g, scene).spare93708 = 0;
    const int16_t p = Previous(g, scene);
    if (p == kMenu) {
      Open(g, pages);
    } else if (p == kNewNameKeyboard || p == kRenameKeyboard || p == kStoreName) {
      Open(g, pages);
      Pair(g, scene, UiSpritePair::kSlotRequestState2);
    } else {
      MarkPagesReturning(g, scene);
    }
    LayOut(g, scene, kPageRename);
  }
  // Cleared on every call and set again only while the test below refuses, so the tint that Draw
  // applies eases back afterwards.
  View(g, scene).renameRefused = 0;
  SystemDialogView& v = Pages(g, scene);
  if (v.menu.widget.closedByAccept || v.forcedClose) {
    // With three profiles in use, indices 0 to 2 go on to the keyboard, while 3 or -1 raise the
    // refusal and keep the page.
    const int32_t index = GetProfileIndexForPage(g, pages);
    // Only a profile in use can be renamed: a preset page or a line past the last is refused.
    if (v.closedByX && index >= 0 && index < ProfilesInUse(g)) {
      Sound(g, kSoundDecide);
      View(g, scene).renameIndex = index;
      Pair(g, scene, UiSpritePair::kSlotForceState5);
      Boxes(g, scene, UiTextBoxList::kSlotCloseAll);
      Go(g, scene, kRenameKeyboard);
      return 1;
    }
    View(g, scene).renameRefused = 1;
  }
  if (Cancelled(g, pages)) BackTo(g, scene, pages, kMenu);
  return 1;
}

uint32_t S::RunRenameKeyboard(Guest g, GuestAddr scene) {
  if (Entering(g, scene)) {
    View(g, scene).spare93708 = 0;
    const GuestAddr record = Record(g, View(g, scene).renameIndex);
    if (!OpenKeyboard(g, scene, record)) {
      Go(g, scene, kMenu);
      return 1;
    }
  }
  return PollKeyboard(g, scene, kRenameListPage);
}

uint32_t S::RunDeleteListPage(Guest g, GuestAddr scene) {
  const GuestAddr pages = PageSet(scene);
  if (Entering(g, scene)) {
    View(g, scene).spare93708 = 0;
    if (Previous(g, scene) == kMenu) {
      Open(g, pages);
    } else {
      MarkPagesReturning(g, scene);
    }
    LayOut(g, scene, kPageDelete);
  }
  if (Decided(g, pages)) {
    Sound(g, kSoundDecide);
    // The index may be negative here; the confirmation removes a record only for 0 and above. The
    // pages are not closed, so a return needs no new opening.
    View(g, scene).deleteIndex = GetProfileIndexForPage(g, pages);
    Go(g, scene, kDeleteConfirm);
  } else if (Cancelled(g, pages)) {
    BackTo(g, scene, pages, kMenu);
  }
  return 1;
}

uint32_t S::RunDeleteConfirm(Guest g, GuestAddr scene) {
  const GuestAddr confirm = AddrOf(scene, &S::confirm);
  if (Entering(g, scene)) {
    View(g, scene).spare93708 = 0;
    // Built on each entry, because the question depends on the record chosen this time.
    BuildProfileConfirmList(g, confirm, View(g, scene).deleteIndex);
    Open(g, confirm);
    EnableInput(g, confirm);
  }
  if (Decided(g, confirm)) {
    const int32_t index = View(g, scene).deleteIndex;
    if (Selected(g, confirm) == 0) {
      Sound(g, kSoundDelete);
      if (index >= 0) ProfileTable::RemoveAt(g, GetProfileTable(g), index);
    } else {
      Sound(g, kSoundBack);
    }
    // A first free index of 0 means that the table is empty, so there is no list to go back to.
    // The page set is then dismissed and its cursor and help line restored here, as the delete
    // list's own return path is skipped. With records left, the list is shown again.
    if (FindFreeProfile(g, GetProfileTable(g)) == 0) {
      Widget::RequestState4(g, PageSet(scene));
      SystemDialogView& v = Pages(g, scene);
      v.menu.widget.cursorVisible = 1;
      v.menu.helpLineVisible = 1;
      Go(g, scene, kMenu);
    } else {
      Go(g, scene, kDeleteListPage);
    }
  } else if (Cancelled(g, confirm)) {
    Sound(g, kSoundBack);
    Go(g, scene, kDeleteListPage);
  }
  return 1;
}

uint32_t S::RunBrowsePage(Guest g, GuestAddr scene) {
  const GuestAddr pages = PageSet(scene);
  if (Entering(g, scene)) {
    View(g, scene).spare93708 = 0;
    Open(g, pages);
    LayOut(g, scene, kPageBrowse);
  }
  // Browsing changes no record, so only cancelling is handled.
  if (Cancelled(g, pages)) BackTo(g, scene, pages, kMenu);
  return 1;
}

uint32_t S::StoreEnteredName(Guest g, GuestAddr scene) {
  if (Previous(g, scene) == kNewNameKeyboard) {
    const GuestAddr record = Record(g, View(g, scene).newIndex);
    // The whole prepared record overwrites the slot, so the flag and the name have to be written
    // after the copy. With both in place, the profile before the first free slot is the new one,
    // which is what the selection below relies on.
    std::memcpy(g.host(record), g.host(AddrOf(scene, &S::newRecord)), sizeof(ProfileRecord));
    ProfileRecord& r = g.ref<ProfileRecord>(record);
    r.flags = uint8_t(r.flags | 1);
    CopyName(g, scene, record);
    SelectProfileBeforeFirstFree(g, PageSet(scene));
    UiTextBoxList::Clear(g, AddrOf(scene, &S::textBoxes));
    // The boxes still hold the text of the entry for new profiles. They are refilled with menu
    // entry 1, since the rename list comes next.
    BoxText(g, scene, ListWidgetGetItemTextAt(g, AddrOf(scene, &S::menu), 1));
  } else {
    CopyName(g, scene, Record(g, View(g, scene).renameIndex));
    Boxes(g, scene, UiTextBoxList::kSlotOpenAll);
  }
  Go(g, scene, kRenameListPage);
  return 1;
}

namespace {

uint32_t Start(Guest g, GuestAddr scene) {
  Go(g, scene, int16_t(View(g, scene).latch.current + 1));
  return 0;
}
uint32_t FadeIn(Guest g, GuestAddr scene) {
  return FadeInToState(g, scene, kMusic, View(g, scene).stateAfterFadeIn);
}
uint32_t Finish(Guest g, GuestAddr scene) {
  Scene::HandResultToHolder(g, scene, Scene::SettleExitCode(g, scene, 1), "scene 14");
  return 1;
}

// The position in the list is the state number, so a new state has to be inserted at its enum
// value; the assertion checks only the count.
constexpr auto kScene14States = std::to_array<StateHandler>({
    Start,                   // 0
    FadeIn,                  // 1
    S::EnterMenu,            // 2
    S::EnterNewProfilePage,  // 3
    S::RunNewNameKeyboard,   // 4
    S::RunRenameListPage,    // 5
    S::RunRenameKeyboard,    // 6
    S::RunDeleteListPage,    // 7
    S::RunDeleteConfirm,     // 8
    S::RunBrowsePage,        // 9
    S::StoreEnteredName,     // 10
    FadeOutToNextState,      // 11
    Finish,                  // 12
});
static_assert(kScene14States.size() == S::kStates);

}  // namespace

uint32_t S::RunState(Guest g, GuestAddr scene) {
  return RunStateTable(g, scene, AddrOf(scene, &S::latch), kScene14States);
}

}  // namespace qf
