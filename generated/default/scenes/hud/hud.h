// The Hud: the pause menu that every game-play scene embeds. A player presses START during play
// (state 1), the game pauses (2), the screen dims and the top menu opens (3, 5); the player walks
// the choice lists and pages with the pad that opened it, and the menu either closes (4, then 1
// again) or ends with an outcome in `result` (states 30 to 32) that the stage code reads. Twelve
// developer pages (states 33 to 44) sit behind it. Main thread only; nothing is locked.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/input/input_listener.h"
#include "core/sprites/quad_sprite.h"
#include "core/text/text_object.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"
#include "ui/elements/sprite_menus.h"
#include "ui/elements/sprite_pair.h"
#include "ui/elements/text_box_list.h"
#include "ui/menu_pages/hud_pages.h"
#include "ui/menu_pages/paged_text_panel.h"
#include "ui/menus/list_builders.h"
#include "ui/menus/menu_widget.h"
#include "ui/option_pages/option_menus.h"
#include "ui/option_pages/paged_menus.h"
#include "ui/option_pages/text_roll.h"
#include "ui/panels/ranking_panels.h"
#include "ui/profile_dialog/profile_pages.h"
#include "ui/widgets/widget_constants.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// --- the developer pages ---------------------------------------------------------------------

// {table, owner, cursor}; each page class has its own table (slots below).
struct DebugPage {
  be<uint32_t> vtable;
  be<uint32_t> owner;  // the Hud
  be<int16_t> cursor;  // the selected line
  uint8_t pad10[2];

  // Slots (0 enter, 5 update, 6 draw; the three gates in the order every update asks them).
  static constexpr uint32_t kSlotEnter = 0;
  static constexpr uint32_t kSlotUpdate = 5;
  static constexpr uint32_t kSlotDraw = 6;
  static constexpr uint32_t kSlotGateA = 7;  // CheckReturnToMenu
  static constexpr uint32_t kSlotGateC = 9;  // CheckJumpToLastPage, asked second
  static constexpr uint32_t kSlotGateB = 8;  // StepPageCycle, asked last
  static constexpr uint32_t kTableSlots = 11;

  // Fader 0 clear at once. The only entry every page uses; EnterWithRepeat is built but bound to
  // no class.
  static void EnterClearFade(Guest g, GuestAddr page);
  // As EnterClearFade, then START repeats on the operating listener (16, then every 2 frames).
  static void EnterWithRepeat(Guest g, GuestAddr page);
  // Each answers 0 when it requested a Hud state (the page edits nothing this frame), else 1.
  // START: the top menu. Left stick click: the last page. RT / LT: the next / previous page of
  // the cycle table (RT wins when both are pressed).
  static uint32_t CheckReturnToMenu(Guest g, GuestAddr page);
  static uint32_t CheckJumpToLastPage(Guest g, GuestAddr page);
  static uint32_t StepPageCycle(Guest g, GuestAddr page);
  // The newly pressed and held words of the owner's operating listener (0 for a pad outside
  // 0..11).
  static uint32_t PressedBits(Guest g, GuestAddr page);
  static uint32_t HeldBits(Guest g, GuestAddr page);
};
static_assert(offsetof(DebugPage, owner) == 4);
static_assert(offsetof(DebugPage, cursor) == 8);
static_assert(sizeof(DebugPage) == 12);

// Page 2 (state 35): the two marks of its lines 6 and 8 sit in the base's tail.
struct DebugSwitchPage {
  be<uint32_t> vtable;
  be<uint32_t> owner;
  be<int16_t> cursor;
  uint8_t markA;  // +10
  uint8_t markB;  // +11

  // Chosen slot (no table of the image numbers it; unverified against the image).
  static constexpr uint32_t kSlotClearMarkA = 10;
  static constexpr int16_t kLines = 9;
  static void ClearMarkA(Guest g, GuestAddr page);
  // Slot 5: debug switch bits 0 to 3, switch bytes A to C; line 6 empties gauge A of the range's
  // fighters, line 8 detaches their controllers (the marks confirm both). Slot 6: its draw.
  static void Update(Guest g, GuestAddr page);
  static void Draw(Guest g, GuestAddr page);
};
static_assert(offsetof(DebugSwitchPage, cursor) == offsetof(DebugPage, cursor));
static_assert(offsetof(DebugSwitchPage, markA) == 10);
static_assert(sizeof(DebugSwitchPage) == sizeof(DebugPage));

// Page 3 (state 36), the fighter edit page (also FighterEditPage).
struct DebugFighterEditPage {
  DebugPage base;
  be<uint32_t> fighterSlot;  // +12

  // The level of the fighter of slot 1 (game mode 0) or 0 with Left / Right within 1..200; RB
  // sets 200 and every stat 48, LB (after RB) 1 and every stat 1; a level change derives the
  // three gauge maxima again. No fighter: nothing.
  static void EditLevelAndStats(Guest g, GuestAddr page);
  // The stat byte at `value` with Left / Right within 1..48; then RB sets 48, LB 1.
  static void StepStatByte(Guest g, GuestAddr page, GuestAddr value);
  // Slot 5: the cursor over rows 0 to 8; the fighter slot cycled by the shoulder-side buttons to
  // the next slot with a fighter; then the row's edit (level, stats, the counter, experience).
  static void Update(Guest g, GuestAddr page);
  // Slot 6: while the slot holds a fighter, its line and the nine rows.
  static void Draw(Guest g, GuestAddr page);
};
static_assert(sizeof(DebugFighterEditPage) == 16);

// Page 4 (state 37), the fighter status page (also FighterStatusPage).
struct DebugFighterStatusPage {
  DebugPage base;
  be<uint32_t> fighterSlot;  // +12
  be<uint32_t> statusView;   // +16: 1 the detail view

  // Slot 5: Left / Right seek the next slot with a fighter, Up / Down flip the view; RB, LB, Y, X
  // fill or empty gauges A and B of the shown fighter.
  static void Update(Guest g, GuestAddr page);
};
static_assert(sizeof(DebugFighterStatusPage) == 20);

// Page 10 (state 43): four bytes of its own that the Hud leaves alone.
struct DebugPage10 {
  DebugPage base;
  uint8_t bytes[4];  // +12
};
static_assert(sizeof(DebugPage10) == 16);

// Pages 0 to 9: Collision, DisplaySwitch, Switch, FighterEdit, FighterStatus, Graphics, Scale,
// SceneWork, Profile, Sound; 10 a scene-value page, 11 the game flags page (GameFlagsPage). Page
// k serves state 33 + k.
struct DebugPages {
  DebugPage collision;
  DebugPage displaySwitch;
  DebugSwitchPage switches;
  DebugFighterEditPage fighterEdit;
  DebugFighterStatusPage fighterStatus;
  DebugPage graphics;
  DebugPage scale;
  DebugPage sceneWork;
  DebugPage profile;
  DebugPage sound;
  DebugPage10 page10;
  DebugPage page11;
};
static_assert(sizeof(DebugPages) == 160);
inline constexpr uint32_t kDebugPageCount = 12;
inline constexpr uint32_t kDebugPageOffsets[kDebugPageCount] = {
    offsetof(DebugPages, collision),     offsetof(DebugPages, displaySwitch),
    offsetof(DebugPages, switches),      offsetof(DebugPages, fighterEdit),
    offsetof(DebugPages, fighterStatus), offsetof(DebugPages, graphics),
    offsetof(DebugPages, scale),         offsetof(DebugPages, sceneWork),
    offsetof(DebugPages, profile),       offsetof(DebugPages, sound),
    offsetof(DebugPages, page10),        offsetof(DebugPages, page11)};

// The page cycle: eleven s16 Hud states.
inline constexpr GuestAddr kDebugPageCycle = 0x8201A34C;
inline constexpr uint32_t kDebugPageCycleEntries = 11;

// The sliders' coarse step while LB or RB is held (the sliders are in debug_page_tools.h).
inline constexpr GuestAddr kTuneCoarseStep = 0x8201A654;

// --- the Hud -----------------------------------------------------------------------------------

// The page class of states 27 and 28: two notice rows and two choices, the second back press
// closing it.
struct HudNoticeChoicePage {
  MenuWidget menu;
};
static_assert(sizeof(HudNoticeChoicePage) == 1716);

// The page classes the Hud builds on the widget family (their tables no known word of the image
// holds): each laid out at run time as the first 32 words of its base class's image table
// (`base`), then the class's rows.
constexpr rex::ClassTable HudPageClass(const char* name, GuestAddr base,
                                       std::span<const rex::SlotRow> rows) {
  return {.name = name, .slots = ui::kWidgetTableSlots, .baseImage = base, .rows = rows};
}
inline constexpr rex::SlotRow kHudNoticeChoicePageSlots[] = {
    QF_SLOT(Widget::kSlotPollBack, TwoChoiceBackStep),
};
inline constexpr rex::ClassTable kHudNoticeChoicePageClass =
    HudPageClass("HudNoticeChoicePage", MenuWidget::kVTable, kHudNoticeChoicePageSlots);
inline constexpr rex::ClassTable kOptionListMap6PanelClass =
    HudPageClass("OptionListMap6Panel", MenuWidget::kVTable, OptionListMap6Panel::kSlots);
inline constexpr rex::ClassTable kOptionListMap7PanelClass =
    HudPageClass("OptionListMap7Panel", MenuWidget::kVTable, OptionListMap7Panel::kSlots);
inline constexpr rex::ClassTable kGameOptionsMenuClass =
    HudPageClass("GameOptionsMenu", MenuWidget::kVTable, GameOptionsMenu::kSlots);
inline constexpr rex::ClassTable kLevelSettingsMenuClass =
    HudPageClass("LevelSettingsMenu", MenuWidget::kVTable, LevelSettingsMenu::kSlots);
inline constexpr rex::ClassTable kTextRollWidgetClass =
    HudPageClass("TextRollWidget", Widget::kVTable, TextRollWidget::kSlots);
inline constexpr rex::ClassTable kSubStateMenuPanelClass =
    HudPageClass("SubStateMenuPanel", MenuWidget::kVTable, SubStateMenuPanel::kSlots);
inline constexpr rex::ClassTable kSlotImagePanelClass =
    HudPageClass("SlotImagePanel", MenuWidget::kVTable, SlotImagePanel::kSlots);

// 83,012 bytes at +2624 of its scene.
struct Hud {
  static constexpr uint32_t kPads = 12;
  static constexpr uint32_t kPadPages = 4;

  uint8_t active;  // +0: Update does nothing while 0
  uint8_t pad1[3];
  be<uint32_t> result;                // +4: 0 none; 1, 2, 3 from states 30, 31, 32
  InputListener padListeners[kPads];  // +8: the first four serve pads 0 to 3
  StateLatch state;                   // +2504: states 0 to 44
  uint8_t pad2514[2];
  TimedCallbackSlot callbackSlot;     // +2516: invoked at the end of every update
  be<uint16_t> stateAfterFade;        // +2532: what state 4 requests once fader 0 is clear
  int8_t ownerPad;                    // +2534: the listener of the pad that operates the menu
  uint8_t sessionNotice;              // +2535: cleared every update, set by the top menu
  TextObject noticeText;              // +2536
  QuadSpriteB noticePlate;            // +2724
  UiSpritePair spritePair;            // +3028
  UiTextBoxList helpBoxes;            // +3396
  MenuWidget topMenu;                 // +9312: state 5
  PagedTextPanel state6Panel;         // +11028
  MenuWidget state7Menu;              // +12720
  HudStatusPage state8Panel;          // +14436
  HudOptionPage state9Panel;          // +16184
  HudNoticeChoicePage state27Panel;   // +17948
  HudNoticeChoicePage state28Panel;   // +19664
  MenuWidget state10Menu;             // +21380
  MenuWidget state11Menu;             // +23096
  FourSpriteMenuWidget state12Panel;  // +24812: also CellFramedMenu4
  DecoratedMenuWidget state13Panel;   // +29008
  SixSpriteMenuWidget state14Panel;   // +38412: also CellFramedMenu6
  TextOnlyMenuWidget state15Panel;    // +43768: also HudFramedMenu
  MenuWidget state16Menu;             // +45644
  OptionListMap6Panel padPanelsA[kPadPages];  // +47360: state 17, page i for pad i
  OptionListMap7Panel padPanelsB[kPadPages];  // +54496: state 18
  MenuWidget state19Menu;                     // +61664
  GameOptionsMenu state20Panel;               // +63380
  LevelSettingsMenu state21Panel;             // +65112
  TextRollWidget state22Panel;                // +66844
  MenuWidget state23Menu;                     // +68524
  LocalRankingPanel state24Panel;             // +70240: also HudTextPanel
  LeaderboardPanel state25Panel;              // +72228
  SubStateMenuPanel state26Panel;             // +75852
  SlotImagePanel playerBoxes[2];              // +77584: set up and run in game mode 0 only
  MenuWidget state29Panel;                    // +81136
  DebugPages debugPages;                      // +82852

  // Builds every member and page; inactive, in state 0, listeners 0..3 active. Answers the Hud.
  static GuestAddr Construct(Guest g, GuestAddr hud);
  // `Hud::Draw`, once a frame from the game-play scene's draw: nothing while the menu is closed
  // (states 0 and 1); else the hint line, the current page, then every menu member.
  static void Draw(Guest g, GuestAddr hud);
  // `Hud::~Hud`: the display flags cleared, then every member that owns something, in the
  // reverse order of construction; frees nothing of the Hud itself.
  static void Destruct(Guest g, GuestAddr hud);
  // Once a frame: nothing while inactive; else the state machine until a step answers non-zero
  // (10,000 steps at most), every page's update and the callback slot.
  QF_STATIC_ROUTINE(0x824DEC58, void, Update, GuestAddr hud);
  // An inactive Hud becomes active and restarts from state 0; an active one is left alone.
  QF_STATIC_ROUTINE(0x824D5F30, void, Show, GuestAddr hud);
  // Inactive; with `resetState` also back to state 0 and the display mode two.
  QF_STATIC_ROUTINE(0x824D5F58, void, Hide, GuestAddr hud, uint8_t resetState);
  // One step of the machine: 0 when the new state's entry must run in this frame, else 1.
  static uint32_t RunMenuStep(Guest g, GuestAddr hud);
  // States 33 to 44: page k's enter (slot 0) when the state was just entered, then its update
  // (slot 5) every run; answers 1 (a page never runs twice in one frame).
  static uint8_t RunDebugPage(Guest g, GuestAddr hud, uint32_t page);
  // Closes the whole menu from any page (sound 68, pair hidden, state 4 then 1).
  static void CloseMenuAndResume(Guest g, GuestAddr hud);
  // START on the operating pad closes the menu (0); else 1.
  static uint32_t CloseMenuOnStart(Guest g, GuestAddr hud);
  // 1 in state 1 (play runs, the menu closed), else 0.
  static uint8_t IsInPlayState(Guest g, GuestAddr hud);
  // Newly pressed bits of the operating pad's listener; 0 for a pad outside 0..11.
  static uint32_t OwnerPressedBits(Guest g, GuestAddr hud);

  // The state handlers (the same return convention as RunMenuStep).
  static uint32_t StepMenuState1(Guest g, GuestAddr hud);
  static uint32_t UpdateState2(Guest g, GuestAddr hud);
  static uint32_t UpdateState3(Guest g, GuestAddr hud);
  static uint32_t UpdateState4(Guest g, GuestAddr hud);
  static uint32_t UpdateState5(Guest g, GuestAddr hud);
  static uint32_t StepMenuState6(Guest g, GuestAddr hud);
  static uint32_t UpdateState27(Guest g, GuestAddr hud);
  // The choice lists and screens of states 9 to 11, 14 to 16, 20, 22, 25 and 28
  // (StepMenuState9 ... StepMenuState28): one step over their rows (hud_menu.cpp), serving the
  // current state.
  static constexpr int16_t kRowStepStates[] = {9, 10, 11, 14, 15, 16, 20, 22, 25, 28};
  static uint32_t StepMenuRowState(Guest g, GuestAddr hud);
  // The main menu's one-line button hint, in the frames in which the main menu asked for it.
  static void DrawHintLine(Guest g, GuestAddr hud);
};
static_assert(offsetof(Hud, result) == 4);
static_assert(offsetof(Hud, padListeners) == 8);
static_assert(offsetof(Hud, state) == 2504);
static_assert(offsetof(Hud, callbackSlot) == 2516);
static_assert(offsetof(Hud, stateAfterFade) == 2532);
static_assert(offsetof(Hud, ownerPad) == 2534);
static_assert(offsetof(Hud, sessionNotice) == 2535);
static_assert(offsetof(Hud, noticeText) == 2536);
static_assert(offsetof(Hud, noticePlate) == 2724);
static_assert(offsetof(Hud, spritePair) == 3028);
static_assert(offsetof(Hud, helpBoxes) == 3396);
static_assert(offsetof(Hud, topMenu) == 9312);
static_assert(offsetof(Hud, state27Panel) == 17948);
static_assert(offsetof(Hud, state12Panel) == 24812);
static_assert(offsetof(Hud, padPanelsA) == 47360);
static_assert(offsetof(Hud, padPanelsB) == 54496);
static_assert(offsetof(Hud, state24Panel) == 70240);
static_assert(offsetof(Hud, state25Panel) == 72228);
static_assert(offsetof(Hud, playerBoxes) == 77584);
static_assert(offsetof(Hud, state29Panel) == 81136);
static_assert(offsetof(Hud, debugPages) == 82852);
static_assert(sizeof(Hud) == 83012);

// The layout constants of the Hud (no word of the image is known for them): the dim alpha, also
// the centring factor of the per-pad pages; the gap between per-pad pages and the row's centre;
// the notice text's spacing and the notice plate's place, size and colours.
inline constexpr float kShadeFactor = 0.5f;
inline constexpr float kPadPageGap = 16.0f;
inline constexpr float kPadRowCentreX = 640.0f;
inline constexpr float kNoticeTextSpacing = 2.0f;
inline constexpr float kNoticePlateX = 640.0f, kNoticePlateY = 600.0f;
inline constexpr float kNoticePlateWidth = 480.0f, kNoticePlateHeight = 48.0f;
inline constexpr float kNoticePlateColour[4] = {0.0f, 0.0f, 0.0f, 0.5f};

// The menu's sounds.
inline constexpr int32_t kSoundFirstOutcome = 1;
inline constexpr int32_t kSoundMenuOpenClose = 68;
inline constexpr int32_t kSoundItemChosen = 69;
inline constexpr int32_t kSoundBack = 333;

// The pad bits the menu reads.
inline constexpr uint32_t kHudStartBit = 0x400000;
inline constexpr uint32_t kHudLbBit = 0x10000;

}  // namespace qf
