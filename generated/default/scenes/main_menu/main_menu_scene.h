// Scene 3, the title screen and main menu: one object that owns every screen reached from the menu
// (settings, records, player join) as member widgets, shown and hidden one per state by its state
// machine. Values that outlive the scene live in PlayerSetup (the menu selection, the title-road
// request). Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/flow/system_flow.h"
#include "core/graphics/graphics_object.h"
#include "core/input/input_listener.h"
#include "core/scenes/scene.h"
#include "core/scenes/scene_switch_rows.h"
#include "core/shared/deleting_destructor.h"
#include "core/shared/table_only_class.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"
#include "ui/elements/sprite_menus.h"
#include "ui/elements/sprite_pair.h"
#include "ui/elements/text_box_list.h"
#include "ui/menu_pages/main_menu_widget.h"
#include "ui/menus/list_builders.h"
#include "ui/menus/menu_widget.h"
#include "ui/menus/save_data_panel.h"
#include "ui/option_pages/option_menus.h"
#include "ui/option_pages/paged_menus.h"
#include "ui/option_pages/text_roll.h"
#include "ui/panels/join_panel.h"
#include "ui/panels/ranking_panels.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// The classes of the members that only this scene builds: each the view of the class its table
// starts from (its rows below), under the image's own table.
struct MainMenuPadMenuA : TableOnlyClass<0x8201D680> {};  // an OptionListMap6Panel
struct MainMenuPadMenuB : TableOnlyClass<0x8201D6F0> {};  // an OptionListMap7Panel
struct MainMenuListMap8 : TableOnlyClass<0x8201D760> {};
struct MainMenuGameOptions : TableOnlyClass<0x8201D7D0> {};
struct MainMenuLevelSettings : TableOnlyClass<0x8201D840> {};
struct MainMenuTextRoll : TableOnlyClass<0x8201A474> {};
// The title quads' base coordinate outside display mode 2.
inline constexpr GuestAddr kTitleBaseCoordinate = 0x8208805C;
// The title quads' colour target in panel modes 2 and 3 (and with the session flag).
inline constexpr GuestAddr kTitleDimColour = 0x829CCEA0;
// The title images' file and the image data that says where each of its nine images comes from.
inline constexpr GuestAddr kTitleFileName = 0x820880DC;
inline constexpr GuestAddr kTitleImageTable = 0x82088070;

// One title image: unpacked by the named-buffer cache's workers (under its cache name) or at once.
struct TitleImageRecord {
  uint8_t cached;  // 1: through the named-buffer cache; 0: unpacked on the main thread
  uint8_t pad1[3];
  be<uint32_t> block;  // sub-block number in the title file
  be<uint32_t> name;   // the image's cache name, a string of the game image
};
static_assert(offsetof(TitleImageRecord, block) == 4);
static_assert(offsetof(TitleImageRecord, name) == 8);
static_assert(sizeof(TitleImageRecord) == 12);

struct Scene3 {
  static constexpr GuestAddr kVTable = 0x820882AC;
  static constexpr uint32_t kPads = 4;
  static constexpr uint32_t kTitleQuads = 10;
  static constexpr uint32_t kBlinkQuad = 9;
  static constexpr int16_t kStates = 39;
  static constexpr int16_t kTitleState = 6, kMainMenuState = 9, kFadeOutState = 37,
                           kFinalState = 38, kSignOutState = 36;
  static constexpr uint32_t kExitToDashboard = 12;
  static constexpr uint32_t kExitSessionJoin = 8;
  static constexpr uint32_t kTitleImages = 9;

  Scene base;
  StateLatch state;  // +12: 0 to 38
  uint8_t pad22[2];
  TimedCallbackSlot titleTimer;    // +24: the title states' countdown, read by the blink
  InputListener listener;          // +40
  UiSpritePair spritePair;         // +248: shared by all screens
  UiTextBoxList helpTexts;         // +616: shared help texts of the framed panels
  MainMenuWidget mainMenu;         // +6532: state 9
  MenuWidget noticeChoice;         // +8300: state 28
  MenuWidget twoChoice;            // +10016: state 10
  LocalRankingPanel localRanking;  // +11732: state 11
  LeaderboardPanel leaderboard;    // +13720: state 12
  // +17344: state 13, the AchievementsPanel, read through SubStateMenuPanel's view (the first
  // 1,728 bytes of that view are the class's).
  alignas(4) uint8_t achievements[AchievementsPanel::kSize];
  MenuWidget settingsMenu;               // +19072: state 14
  MenuWidget settingsPanelsMenu;         // +20788: state 15
  FourSpriteMenuWidget slotPanel4;       // +22504: state 16 (SlotPanelMenu4)
  DecoratedMenuWidget decorated;         // +26700: state 17
  SixSpriteMenuWidget slotPanel6;        // +36104: state 18 (SlotPanelMenu6)
  TextOnlyMenuWidget framed;             // +41460: state 19
  MenuWidget padMenusMenu;               // +43336: state 20
  OptionListMap6Panel padMenusA[kPads];  // +45052: state 21, menu k listens to pad k
  OptionListMap7Panel padMenusB[kPads];  // +52188: state 22
  MenuWidget valuePanelsMenu;            // +59356: state 23
  GameOptionsMenu gameOptions;           // +61072: state 24
  LevelSettingsMenu levelSettings;       // +62804: state 25
  SaveDataPanel saveData;                // +64536: states 8 and 26
  TextRollWidget textRoll;               // +117944: state 27
  JoinPanel joinPanels[kPads];           // +119624: state 33, panel k listens to pad k
  MenuWidget messageMenuA;               // +127048: state 30
  MenuWidget messageMenuB;               // +128764: state 29
  SystemFlow flow;                       // +130480: states 5 and 34
  DialogRequest request;                 // +238248
  be<int16_t> stateAfterFade;            // +238276: 6 (title) or 9 (main menu)
  uint8_t pad238278[2];
  be<uint32_t> word238280;  // cleared by the constructor, read by no state here
  uint8_t sessionFlag;      // +238284: the session service existed at construction
  uint8_t pad238285[3];
  be<uint32_t> panelMode;                      // +238288: 0 title, 1 sign-in, 2 menus, 3 join
  be<uint32_t> blocks[kTitleQuads];            // +238292: the title file, then images 0 to 8
  GraphicsObjectQuad titleQuads[kTitleQuads];  // +238332
  be<float> baseCoordinate;                    // +240572: eased each frame
  be<float> quadOffsets[kTitleQuads];          // +240576

  // `CreateScene3`: operator new of the scene, then the constructor with the previous scene id;
  // 0 without memory. The scene switch calls it through its creators' table.
  QF_STATIC_ROUTINE(0x824F3458, GuestAddr, Create, int32_t previous);
  static GuestAddr Construct(Guest g, GuestAddr scene, int32_t previous);
  static void Destruct(Guest g, GuestAddr scene);
  static constexpr auto& DeletingDestructor = DeleteThrough<&Destruct>;
  // The sign-out reaction, the session join, the state machine, the members, the base coordinate.
  static void Update(Guest g, GuestAddr scene);
  // The title quads' easing, the flow, the members' draws and the title blink.
  static void Draw(Guest g, GuestAddr scene);
  // 0 after requesting another state (run again at once), 1 when the frame's work is done.
  static uint32_t RunState(Guest g, GuestAddr scene);
  // 1 while player 1's pad is signed in; else requests the title state and answers 0.
  static uint32_t RequirePlayerOneSignedIn(Guest g, GuestAddr scene);

  // The state handlers: 0 after requesting another state, 1 when the frame's work is done.
  // Opening and closing.
  static uint32_t LoadTitleImagesState(Guest g, GuestAddr scene);  // 2
  static uint32_t SetUpTitleQuadsState(Guest g, GuestAddr scene);  // 3
  static uint32_t FadeInState(Guest g, GuestAddr scene);           // 4
  static uint32_t OpeningDialogState(Guest g, GuestAddr scene);    // 5
  static uint32_t FadeOutState(Guest g, GuestAddr scene);          // 37
  // Title screen and sign-in.
  static uint32_t TitleState(Guest g, GuestAddr scene);           // 6
  static uint32_t SignInState(Guest g, GuestAddr scene);          // 7
  static uint32_t NoticePanelState(Guest g, GuestAddr scene);     // 8
  static uint32_t TitleOutroState(Guest g, GuestAddr scene);      // 32
  static uint32_t SignOutMessageState(Guest g, GuestAddr scene);  // 36
  // The main menu and its screens.
  static uint32_t MainMenuState(Guest g, GuestAddr scene);       // 9
  static uint32_t TwoChoiceMenuState(Guest g, GuestAddr scene);  // 10
  static uint32_t TextPanelState(Guest g, GuestAddr scene);      // 11
  static uint32_t ListPanelState(Guest g, GuestAddr scene);      // 12
  static uint32_t ViewerPanelState(Guest g, GuestAddr scene);    // 13
  static uint32_t QuitConfirmState(Guest g, GuestAddr scene);    // 28
  static uint32_t MessagePanelAState(Guest g, GuestAddr scene);  // 29
  static uint32_t MessagePanelBState(Guest g, GuestAddr scene);  // 30
  // Settings.
  static uint32_t SettingsMenuState(Guest g, GuestAddr scene);           // 14
  static uint32_t SettingsPanelsMenuState(Guest g, GuestAddr scene);     // 15
  static uint32_t SlotPanel4State(Guest g, GuestAddr scene);             // 16
  static uint32_t DecoratedPanelState(Guest g, GuestAddr scene);         // 17
  static uint32_t SlotPanel6State(Guest g, GuestAddr scene);             // 18
  static uint32_t FramedPanelState(Guest g, GuestAddr scene);            // 19
  static uint32_t PadMenusMenuState(Guest g, GuestAddr scene);           // 20
  static uint32_t PadMenusAState(Guest g, GuestAddr scene);              // 21
  static uint32_t PadMenusBState(Guest g, GuestAddr scene);              // 22
  static uint32_t ValuePanelsMenuState(Guest g, GuestAddr scene);        // 23
  static uint32_t ValuePanelAState(Guest g, GuestAddr scene);            // 24
  static uint32_t ValuePanelBState(Guest g, GuestAddr scene);            // 25
  static uint32_t NoticePanelSecondModeState(Guest g, GuestAddr scene);  // 26
  static uint32_t ValuePanelCState(Guest g, GuestAddr scene);            // 27
  // Player join and session start.
  static uint32_t PlayerJoinState(Guest g, GuestAddr scene);  // 33
  static uint32_t JoinDialogState(Guest g, GuestAddr scene);  // 34

  // Whether player 1 comes through a scene change or a dialog still signed in: slot 0's pad signed
  // in (that pad then drives the menus), no user event (it forgets the storage device) and no
  // accepted invite waiting.
  static bool PlayerOneStaysSignedIn(Guest g);
  // Binds pad `pad` to player 1: the scene's listener, slot 0 of PlayerSetup, the active user and
  // the menus' pad. A change of the active user forgets the storage device and marks it chosen.
  static void BindPadToPlayerOne(Guest g, GuestAddr scene, int32_t pad);
};
static_assert(offsetof(Scene3, state) == 12);
static_assert(offsetof(Scene3, titleTimer) == 24);
static_assert(offsetof(Scene3, listener) == 40);
static_assert(offsetof(Scene3, spritePair) == 248);
static_assert(offsetof(Scene3, helpTexts) == 616);
static_assert(offsetof(Scene3, mainMenu) == 6532);
static_assert(offsetof(Scene3, noticeChoice) == 8300);
static_assert(offsetof(Scene3, twoChoice) == 10016);
static_assert(offsetof(Scene3, localRanking) == 11732);
static_assert(offsetof(Scene3, leaderboard) == 13720);
static_assert(offsetof(Scene3, achievements) == 17344);
static_assert(offsetof(Scene3, settingsMenu) == 19072);
static_assert(offsetof(Scene3, settingsPanelsMenu) == 20788);
static_assert(offsetof(Scene3, slotPanel4) == 22504);
static_assert(offsetof(Scene3, decorated) == 26700);
static_assert(offsetof(Scene3, slotPanel6) == 36104);
static_assert(offsetof(Scene3, framed) == 41460);
static_assert(offsetof(Scene3, padMenusMenu) == 43336);
static_assert(offsetof(Scene3, padMenusA) == 45052);
static_assert(offsetof(Scene3, padMenusB) == 52188);
static_assert(offsetof(Scene3, valuePanelsMenu) == 59356);
static_assert(offsetof(Scene3, gameOptions) == 61072);
static_assert(offsetof(Scene3, levelSettings) == 62804);
static_assert(offsetof(Scene3, saveData) == 64536);
static_assert(offsetof(Scene3, textRoll) == 117944);
static_assert(offsetof(Scene3, joinPanels) == 119624);
static_assert(offsetof(Scene3, messageMenuA) == 127048);
static_assert(offsetof(Scene3, messageMenuB) == 128764);
static_assert(offsetof(Scene3, flow) == 130480);
static_assert(offsetof(Scene3, request) == 238248);
static_assert(offsetof(Scene3, stateAfterFade) == 238276);
static_assert(offsetof(Scene3, word238280) == 238280);
static_assert(offsetof(Scene3, sessionFlag) == 238284);
static_assert(offsetof(Scene3, panelMode) == 238288);
static_assert(offsetof(Scene3, blocks) == 238292);
static_assert(offsetof(Scene3, titleQuads) == 238332);
static_assert(offsetof(Scene3, baseCoordinate) == 240572);
static_assert(offsetof(Scene3, quadOffsets) == 240576);
static_assert(sizeof(Scene3) == 240616);
// The scene switch creates it by its row.
static_assert(SceneSwitchRowOf(3).creator == Scene3::CreateAddress);

// The 32 widget members in the order the sign-out close, the update and the draw take them.
inline constexpr auto kScene3Widgets = std::to_array<uint32_t>({
    offsetof(Scene3, mainMenu),
    offsetof(Scene3, noticeChoice),
    offsetof(Scene3, twoChoice),
    offsetof(Scene3, localRanking),
    offsetof(Scene3, leaderboard),
    offsetof(Scene3, achievements),
    offsetof(Scene3, settingsMenu),
    offsetof(Scene3, settingsPanelsMenu),
    offsetof(Scene3, slotPanel4),
    offsetof(Scene3, decorated),
    offsetof(Scene3, slotPanel6),
    offsetof(Scene3, framed),
    offsetof(Scene3, padMenusMenu),
    offsetof(Scene3, padMenusA) + 0 * sizeof(OptionListMap6Panel),
    offsetof(Scene3, padMenusB) + 0 * sizeof(OptionListMap7Panel),
    offsetof(Scene3, padMenusA) + 1 * sizeof(OptionListMap6Panel),
    offsetof(Scene3, padMenusB) + 1 * sizeof(OptionListMap7Panel),
    offsetof(Scene3, padMenusA) + 2 * sizeof(OptionListMap6Panel),
    offsetof(Scene3, padMenusB) + 2 * sizeof(OptionListMap7Panel),
    offsetof(Scene3, padMenusA) + 3 * sizeof(OptionListMap6Panel),
    offsetof(Scene3, padMenusB) + 3 * sizeof(OptionListMap7Panel),
    offsetof(Scene3, valuePanelsMenu),
    offsetof(Scene3, gameOptions),
    offsetof(Scene3, levelSettings),
    offsetof(Scene3, saveData),
    offsetof(Scene3, textRoll),
    offsetof(Scene3, joinPanels) + 0 * sizeof(JoinPanel),
    offsetof(Scene3, joinPanels) + 1 * sizeof(JoinPanel),
    offsetof(Scene3, joinPanels) + 2 * sizeof(JoinPanel),
    offsetof(Scene3, joinPanels) + 3 * sizeof(JoinPanel),
    offsetof(Scene3, messageMenuA),
    offsetof(Scene3, messageMenuB),
});
static_assert(kScene3Widgets.size() == 32);

inline constexpr rex::SlotRow kScene3Slots[] = {
    QF_SLOT(Scene::kSlotDestroy, Scene3::DeletingDestructor),
    QF_SLOT(Scene::kSlotTransitionHook, Scene3::Draw),
    QF_SLOT(Scene::kSlotUpdate, Scene3::Update),
};
inline constexpr rex::ClassTable kScene3Class{
    .name = "Scene3", .image = Scene3::kVTable, .rows = kScene3Slots};
// The members' tables that only this scene stores.
inline constexpr rex::ClassTable kMainMenuPadMenuAClass{.name = "MainMenuPadMenuA",
                                                        .image = MainMenuPadMenuA::kVTable,
                                                        .rows = OptionListMap6Panel::kSlots};
inline constexpr rex::ClassTable kMainMenuPadMenuBClass{.name = "MainMenuPadMenuB",
                                                        .image = MainMenuPadMenuB::kVTable,
                                                        .rows = OptionListMap7Panel::kSlots};
inline constexpr rex::ClassTable kMainMenuListMap8Class{.name = "MainMenuListMap8",
                                                        .image = MainMenuListMap8::kVTable};
inline constexpr rex::ClassTable kMainMenuGameOptionsClass{.name = "MainMenuGameOptions",
                                                           .image = MainMenuGameOptions::kVTable,
                                                           .rows = GameOptionsMenu::kSlots};
inline constexpr rex::ClassTable kMainMenuLevelSettingsClass{
    .name = "MainMenuLevelSettings",
    .image = MainMenuLevelSettings::kVTable,
    .rows = LevelSettingsMenu::kSlots};
inline constexpr rex::ClassTable kMainMenuTextRollClass{
    .name = "MainMenuTextRoll", .image = MainMenuTextRoll::kVTable, .rows = TextRollWidget::kSlots};

// The step of the front-end scenes and of scenes 9, 10 and 11 that waits until the unpack workers
// are idle, on any object with a StateLatch at +12: on entry (the latch's changed byte) it marks
// the named-buffer cache busy and ends the frame (1); later, once the workers are idle, it asks
// for the next state and answers 0, else 1.
QF_ROUTINE(0x824F57C8, uint32_t, AdvanceSceneStateWhenWorkersIdle, GuestAddr scene);

}  // namespace qf
