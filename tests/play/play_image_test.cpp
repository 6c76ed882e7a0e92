// The play image and the play data on their own: the declared class tables laid out from the
// declarations, words no declaration names left 0; the start-up finding the font and the language
// pack, the initialisers run and the sound ready, and the game's own path when a run leaves a file
// out.
#include <algorithm>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "core/files/resource_set.h"
#include "core/flow/dialog_text.h"
#include "core/flow/system_flow.h"
#include "core/graphics/graphics_object.h"
#include "core/handles/handle.h"
#include "core/input/input.h"
#include "core/input/input_listener.h"
#include "core/input/sequence_records.h"
#include "core/packs/resource_pack.h"
#include "core/packs/text_getter_rows.h"
#include "core/packs/text_lookup.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/profile_records.h"
#include "core/records/settings.h"
#include "core/scenes/scene.h"
#include "core/sound/sound_globals.h"
#include "core/sprites/sprite_object_a.h"
#include "core/sprites/sprite_object_b.h"
#include "core/sprites/sprite_object_c.h"
#include "core/system/platform_services.h"
#include "core/text/font_table.h"
#include "core/text/text_object.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "fighters/kind00/fighter_kind00.h"
#include "fighters/kind01/controller_kind02.h"
#include "fighters/kind01/fighter_kind01.h"
#include "fighters/kind02/fighter_kind02.h"
#include "fighters/kind02/fighter_kind54.h"
#include "fighters/kind03/fighter_kind03.h"
#include "fighters/kind04/fighter_kind04.h"
#include "fighters/kind05/fighter_kind05.h"
#include "fighters/kind06/fighter_kind06.h"
#include "fighters/kind08/fighter_kind08.h"
#include "fighters/kind11/fighter_kind11.h"
#include "fighters/kind15/controller_kinds19_21.h"
#include "fighters/kind15/fighter_kind15.h"
#include "fighters/kind15/fighter_kinds19_21.h"
#include "fighters/kind30/fighter_kind30.h"
#include "fighters/kind37/fighter_kind37.h"
#include "fighters/kind55/fighter_kind55.h"
#include "game_classes.h"
#include "platform/crt/crt.h"
#include "platform/crt/std_string.h"
#include "platform/d3d/d3d_device.h"
#include "platform/guest_string.h"
#include "rex/input/input_types.h"
#include "rex/ppc/numeric.h"
#include "scenes/arena/arena_scenes.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/main_menu/main_menu_scene.h"
#include "scenes/stage/create_stage.h"
#include "scenes/stage/message_window.h"
#include "scenes/stage/stage.h"
#include "stages/shape/stage_type_shape.h"
#include "stages/types_00_06/stage_type_00.h"
#include "stages/types_00_06/stage_type_01.h"
#include "stages/types_00_06/stage_type_02.h"
#include "stages/types_00_06/stage_type_03.h"
#include "stages/types_00_06/stage_type_04.h"
#include "stages/types_00_06/stage_type_05.h"
#include "stages/types_07_13/stage_type_07.h"
#include "stages/types_07_13/stage_type_08.h"
#include "stages/types_07_13/stage_type_09.h"
#include "stages/types_07_13/stage_type_11.h"
#include "stages/types_21_33/stage_type_22.h"
#include "stages/types_21_33/stage_type_29.h"
#include "stages/types_21_33/stage_type_31.h"
#include "stages/types_21_33/stage_type_32.h"
#include "stages/types_34_50/stage_type_38.h"
#include "stages/types_34_50/stage_type_39.h"
#include "stages/types_34_50/stage_type_42_44.h"
#include "stages/types_34_50/stage_type_47.h"
#include "stages/types_51_65/stage_type_54.h"
#include "stages/types_51_65/stage_type_61.h"
#include "tests/play/support/play_animations.h"
#include "tests/play/support/play_fighter_stand_ins.h"
#include "tests/play/support/play_game.h"
#include "tests/support/class_table_words.h"
#include "ui/menu_pages/main_menu_widget.h"
#include "ui/menus/list_builders.h"
#include "ui/menus/menu_items.h"
#include "ui/menus/menu_widget.h"
#include "ui/menus/save_data_panel.h"
#include "ui/option_pages/option_pages_constants.h"
#include "ui/panels/extras_panels.h"
#include "ui/panels/join_panel.h"
#include "ui/panels/lobby_lists.h"
#include "ui/panels/lobby_option_menus.h"
#include "ui/panels/message_boxes.h"
#include "ui/panels/online_panels.h"
#include "ui/profile_dialog/profile_dialog.h"
#include "ui/widgets/widget.h"
#include "ui/widgets/widget_constants.h"
#include "world/actions/command_dispatch.h"
#include "world/attacks/attack_construction.h"
#include "world/attacks/attack_object.h"
#include "world/collision/box_records.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_effects.h"
#include "world/effects/family_b_spawners.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/effects_c/owner_sprite_copies.h"
#include "world/fighter_input/fighter_input.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_animation.h"
#include "world/fighters/fighter_broadcast.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_factory.h"
#include "world/fighters/fighter_init.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/objects/game_object.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

void Other(rex::PPCContext&, uint8_t*) {}

TEST(PlayImage, EveryDeclaredImageTableRowAnswersAndUndeclaredWordsStayZero) {
  PlayGame game;
  for (const rex::ClassTable* t : GameClassTables()) {
    if (t->laid_out_at_run_time()) continue;
    for (const rex::SlotRow& row : t->rows) {
      const rex::GuestAddr word = game.g().u32(t->image + 4 * row.slot);
      EXPECT_TRUE(row.fn ? rex::Answered(word) : word == row.address)
          << t->name << " slot " << row.slot;
    }
  }
  EXPECT_EQ(game.g().u32(Scene9::kVTable + 4 * GamePlayScene::kSlotCreateController), 0u)
      << "a slot no declaration names";
  EXPECT_EQ(game.g().u32(Scene9::kVTable + 4 * Scene::kSlotUpdate), Scene9::UpdateAddress);

  // A class declared afterwards joins by its declaration alone.
  constexpr rex::GuestAddr kNewTable = 0x82017000;
  const rex::SlotRow rows[] = {QF_SLOT_RAW(3, &Other)};
  const rex::ClassTable added{.name = "Added", .image = kNewTable, .rows = rows};
  const rex::ClassTable* tables[] = {&added};
  std::map<rex::GuestAddr, rex::GuestAddr> words = game.playImage().classWords;
  ImageBuilder image(game.g().base);
  EXPECT_EQ(PlantClassTableWords(image, tables, words), 1u);
  rex::BindClassTables(game.g().base, tables);
  EXPECT_EQ(rex::Runtime::current()->LookupFunction(game.g().u32(kNewTable + 12)), &Other);
}

// The stage classes' tables hold the stage's own routines where a type answers nothing itself (its
// update and draws); their tasks' and controllers' tables do not.
TEST(PlayImage, TheStageTypesTablesHoldTheStagesRoutinesTheyDoNotAnswerThemselves) {
  PlayGame game;
  const rex::GuestAddr update = game.g().u32(Stage::kVTable + 4 * Scene::kSlotUpdate);
  ASSERT_EQ(rex::Runtime::current()->LookupFunction(update), &rex::GuestEntry<&Stage::Update>);
  EXPECT_EQ(game.g().u32(StageType01::kVTable + 4 * Scene::kSlotUpdate), update);
  EXPECT_EQ(game.g().u32(StageType04::kVTable + 4 * Stage::kSlotDraw),
            game.g().u32(Stage::kVTable + 4 * Stage::kSlotDraw));
  EXPECT_EQ(game.g().u32(StageType01::kVTable), StageType01::DeletingDestructorAddress)
      << "each type keeps its own destructor";
  EXPECT_NE(game.g().u32(StageType01Task1::kVTable + 4 * Scene::kSlotUpdate), update);
}

// The widget family's tables hold their base class's words where they answer nothing themselves,
// the plain menu its list operations; the destructor and the words past a base's table are not
// copied, and the tables laid out at run time from the plain menu's take them too.
TEST(PlayImage, TheWidgetFamilysTablesHoldTheirBasesRoutinesTheyDoNotAnswerThemselves) {
  PlayGame game;
  const auto word = [&](rex::GuestAddr table, uint32_t slot) {
    return game.g().u32(table + 4 * slot);
  };
  const auto routine = [&](rex::GuestAddr table, uint32_t slot) {
    return rex::Runtime::current()->LookupFunction(word(table, slot));
  };
  ASSERT_EQ(routine(Widget::kVTable, Widget::kSlotUpdate), &rex::GuestEntry<&Widget::Update>);
  EXPECT_EQ(word(MenuWidget::kVTable, Widget::kSlotUpdate),
            word(Widget::kVTable, Widget::kSlotUpdate));
  EXPECT_EQ(routine(MenuWidget::kVTable, Widget::kSlotUpdateActive),
            &rex::GuestEntry<&MenuWidget::HandleCursorInput>);
  EXPECT_EQ(routine(MenuWidget::kVTable, Widget::kSlotOpen),
            &rex::GuestEntry<&MenuWidget::RequestState1>);
  EXPECT_EQ(routine(MenuWidget::kVTable, Widget::kSlotSetDrawLayer),
            &rex::GuestEntry<&MenuWidget::SetDrawLayer>)
      << "the plain menu's own layer operation over the widget's";

  EXPECT_EQ(routine(SoundTestPanel::kVTable, Widget::kSlotPollAccept),
            &rex::GuestEntry<&SoundTestPanel::PollDecide>)
      << "a panel keeps its own operation";
  EXPECT_EQ(word(SoundTestPanel::kVTable, Widget::kSlotUpdateActive),
            word(MenuWidget::kVTable, Widget::kSlotUpdateActive));
  EXPECT_EQ(word(SoundTestPanel::kVTable, 0), 0u) << "no destructor is copied";
  EXPECT_EQ(word(JoinPanel::kVTable, Widget::kSlotUpdate),
            word(Widget::kVTable, Widget::kSlotUpdate));
  EXPECT_EQ(word(rex::ClassTableAddress(game.g(), kOptionListClass), Widget::kSlotUpdateActive),
            word(MenuWidget::kVTable, Widget::kSlotUpdateActive));
}

// The widget family's tables hold their bases' words where the class answers nothing itself: the
// save-data panel gets the widget's update through the plain menu and the plain menu's opening,
// keeps its own per-frame step, and a slot past the widget's table stays 0 in a plain widget's.
TEST(PlayImage, TheWidgetFamilysTablesHoldTheirBasesWordsTheyDoNotAnswerThemselves) {
  PlayGame game;
  auto word = [&](rex::GuestAddr table, uint32_t slot) { return game.g().u32(table + 4 * slot); };
  const rex::GuestAddr update = word(Widget::kVTable, Widget::kSlotUpdate);
  ASSERT_EQ(rex::Runtime::current()->LookupFunction(update), &rex::GuestEntry<&Widget::Update>);
  EXPECT_EQ(word(MenuWidget::kVTable, Widget::kSlotUpdate), update);
  EXPECT_EQ(word(SaveDataPanel::kVTable, Widget::kSlotUpdate), update);
  EXPECT_EQ(word(SaveDataPanel::kVTable, Widget::kSlotOpen),
            word(MenuWidget::kVTable, Widget::kSlotOpen));
  EXPECT_EQ(rex::Runtime::current()->LookupFunction(
                word(SaveDataPanel::kVTable, Widget::kSlotUpdateActive)),
            &rex::GuestEntry<&SaveDataPanel::Update>);
  EXPECT_NE(word(SaveDataPanel::kVTable, Widget::kSlotUpdateActive),
            word(MenuWidget::kVTable, Widget::kSlotUpdateActive));
  EXPECT_EQ(word(JoinPanel::kVTable, Widget::kSlotOpen), 0u) << "past the widget's table";
}

// The texts of the menus' builders: the texts of a bank's id maps, through a string table of the
// bank's own at the language the start-up chose, every other index of it empty.
class MenuTexts {
 public:
  explicit MenuTexts(PlayGame& game) : game_(game), image_(game.g().base) {}
  // Id i of `map` in `bank` reads prefix + i.
  void Map(uint8_t bank, int16_t map, int32_t count, std::u16string_view prefix) {
    const rex::GuestAddr strings = Strings(bank);
    const rex::GuestAddr ids = game_.heap().Alloc(2 * uint32_t(count));
    for (int32_t id = 0; id < count; ++id) {
      const uint32_t index = next_++;
      image_.U16(ids + 2 * uint32_t(id), uint16_t(index));
      const std::u16string text = std::u16string(prefix) + char16_t(u'0' + id);
      image_.U32(strings + 4 * index, Wide(text));
    }
    for (const TextGetter& t : text_getters::kTextGetters) {
      if (t.bank == bank && t.map == map) image_.Words(t.record, {ids, uint32_t(count)});
    }
  }
  rex::GuestAddr Wide(std::u16string_view text) {
    const rex::GuestAddr at = game_.heap().Alloc(2 * uint32_t(text.size()) + 2);
    image_.WideString(at, text);
    return at;
  }

 private:
  static constexpr uint32_t kStrings = 64;
  rex::GuestAddr Strings(uint8_t bank) {
    rex::GuestAddr& strings = banks_[bank];
    if (strings == 0) {
      strings = game_.heap().Alloc(4 * kStrings);
      const rex::GuestAddr empty = Wide(u"");
      for (uint32_t i = 0; i < kStrings; ++i) image_.U32(strings + 4 * i, empty);
      const uint32_t language = game_.g().u32(kLanguageIndex);
      image_.U32(kTextBankTable + kTextBankSize * bank + 4 * language, strings);
    }
    return strings;
  }
  PlayGame& game_;
  ImageBuilder image_;
  std::map<uint8_t, rex::GuestAddr> banks_;
  uint32_t next_ = 1;
};

// What a menu's draw queued on its primary text: each string once (its shadow and outline copies
// left out), with the row it stands on.
struct QueuedText {
  std::u16string text;
  float x, y;
};
std::vector<QueuedText> QueuedOnPrimaryText(rex::Guest g, rex::GuestAddr menu) {
  std::vector<QueuedText> out;
  const TextObject& t = g.ref<Widget>(menu).primaryText;
  for (rex::GuestAddr n = t.nodesBegin; n < t.nodesEnd; n += sizeof(TextNode)) {
    const TextNode& node = g.ref<TextNode>(n);
    if (node.offsetX != 0.0f || node.offsetY != 0.0f) continue;
    out.push_back({stl::WString::Read(g, n + kTextNodeText), node.anchorX, node.anchorY});
  }
  return out;
}
void ClearQueuedText(rex::Guest g, rex::GuestAddr menu) {
  TextObject& t = g.ref<Widget>(menu).primaryText;
  t.nodesEnd = t.nodesBegin.get();
}

// The lists draw their entries through their class's table as the program binds it: the plain
// menu of the system flow and the scenes, and the front-end's main menu, Active, queue the text of
// every entry that has one, the main menu its setting's value (the display mode's name) too, and
// the cursor bar stands on the selected row when it is drawn; after the entries, the selected
// entry's help line (the plain list's description step, which the lists inherit); the session
// set-up menus draw their own help line and the profile line.
TEST(PlayImage, TheMenusDrawnThroughTheirTablesQueueEveryEntryAndEverySelectableRowsValue) {
  PlayGame game;
  game.Start();
  const rex::Guest g = game.g();
  MenuTexts texts(game);
  const auto texts_of = [](const std::vector<QueuedText>& queued) {
    std::vector<std::u16string> out;
    for (const QueuedText& q : queued) out.push_back(q.text);
    return out;
  };

  // The plain menu: a title, two selectable rows, a spacer, a greyed row and one without a text;
  // the greyed row, selected, has a help line.
  const rex::GuestAddr plain = game.heap().Alloc(sizeof(MenuWidget));
  MenuWidget::Construct(g, plain);
  g.set_u32(plain, rex::ClassTableAddress(g, kPlainMenuClass));
  {
    WorkItem item(g);
    const struct {
      int32_t kind;
      std::u16string_view text, help;
    } rows[] = {{kTextItemPlain, u"title", u""}, {kTextItemSelectable, u"first", u"one"},
                {kTextItemSpacer, u"", u""},     {kTextItemGreyed, u"greyed", u"why"},
                {kTextItemSelectable, u"", u""}, {kTextItemSelectable, u"last", u""}};
    for (const auto& row : rows) {
      item.Kind(row.kind);
      item.SetText(texts.Wide(row.text));
      item.SetHelp(texts.Wide(row.help));
      item.AppendTo(plain);
    }
  }
  ListWidgetRebuildLayout(g, plain);
  g.ref<Widget>(plain).state.current = kWidgetActive;
  g.ref<Widget>(plain).selectedIndex = 1;  // the greyed row
  rex::CallVirtual<void>(g, plain, Widget::kSlotDraw);
  const std::vector<QueuedText> queued = QueuedOnPrimaryText(g, plain);
  EXPECT_EQ(texts_of(queued),
            (std::vector<std::u16string>{u"title", u"first", u"greyed", u"last", u"why"}));
  ASSERT_GE(queued.size(), 4u);
  EXPECT_EQ(g.ref<Widget>(plain).cursorBar.rectangle.position.y, queued[2].y);
  EXPECT_EQ(queued.back().x, 640.0f) << "the help line on the layout's centre";
  EXPECT_EQ(queued.back().y, 620.0f);
  // Without the help line's flag, or on a row without a help line, the entries alone.
  for (const auto& [selected, shown] : {std::pair{1, 0}, std::pair{2, 1}}) {
    ClearQueuedText(g, plain);
    g.ref<Widget>(plain).selectedIndex = selected;
    g.ref<MenuWidget>(plain).helpLineVisible = uint8_t(shown);
    rex::CallVirtual<void>(g, plain, Widget::kSlotDraw);
    EXPECT_EQ(QueuedOnPrimaryText(g, plain).size(), 4u) << selected;
  }

  // The main menu as the front-end scene builds it: eleven selectable entries, the display mode
  // setting the one with a value column.
  texts.Map(0, 1, MainMenuWidget::kEntries, u"entry ");
  texts.Map(1, 1, MainMenuWidget::kEntries, u"help ");
  texts.Map(0, 12, 3, u"mode ");
  ImageBuilder image(g.base);
  image.WideString(ui::kLeftMarkerText, u"<");
  image.WideString(ui::kRightMarkerText, u">");
  SettingsView(g).displayMode = 2;  // the highest mode: a marker to the left only
  const rex::GuestAddr main = game.heap().Alloc(sizeof(MainMenuWidget));
  MainMenuWidget::Construct(g, main);
  MainMenuWidget::BuildEntries(g, main);
  g.ref<Widget>(main).state.current = kWidgetActive;
  g.ref<Widget>(main).selectedIndex = MainMenuWidget::kSettingEntry;
  rex::CallVirtual<void>(g, main, Widget::kSlotDraw);
  const std::vector<QueuedText> drawn = QueuedOnPrimaryText(g, main);
  std::vector<std::u16string> expected;
  for (int32_t i = 0; i < MainMenuWidget::kEntries; ++i) {
    // The setting's value and its marker are queued before its label.
    if (i == MainMenuWidget::kSettingEntry) expected.insert(expected.end(), {u"mode 2", u"<"});
    expected.push_back(u"entry " + std::u16string(1, char16_t(u'0' + i)));
  }
  expected.push_back(u"help " + std::u16string(1, char16_t(u'0' + MainMenuWidget::kSettingEntry)));
  EXPECT_EQ(texts_of(drawn), expected);
  ASSERT_EQ(drawn.size(), expected.size());
  const size_t setting = MainMenuWidget::kSettingEntry;
  EXPECT_EQ(drawn[setting].y, drawn[setting + 2].y) << "the value on its row";
  EXPECT_EQ(g.ref<Widget>(main).cursorBar.rectangle.position.y, drawn[setting + 2].y);

  // Both forms of the session set-up menu draw the selected row's help line and the profile line
  // under their entries.
  texts.Map(4, 67, 1, u"profile ");
  for (const rex::ClassTable* form : {&kSessionSetupMenuClass, &kSessionSetupMenuLongClass}) {
    SCOPED_TRACE(form->name);
    const rex::GuestAddr menu = game.heap().Alloc(sizeof(SessionSetupMenuLong));
    MenuWidget::Construct(g, menu);
    g.set_u32(menu, rex::ClassTableAddress(g, *form));
    {
      WorkItem item(g);
      item.Kind(kTextItemSelectable);
      for (const char16_t* row : {u"new", u"options"}) {
        item.SetText(texts.Wide(row));
        item.SetHelp(texts.Wide(std::u16string(u"about ") + row));
        item.AppendTo(menu);
      }
    }
    ListWidgetRebuildLayout(g, menu);
    g.ref<Widget>(menu).state.current = kWidgetActive;
    g.ref<Widget>(menu).selectedIndex = 1;
    rex::CallVirtual<void>(g, menu, Widget::kSlotDraw);
    const std::vector<std::u16string> shown = texts_of(QueuedOnPrimaryText(g, menu));
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0], u"new");
    EXPECT_EQ(shown[1], u"options");
    EXPECT_EQ(shown[2], u"about options");
    EXPECT_EQ(shown[3].substr(0, 9), u"profile 0");
  }
}

// The main menu scene's pad menus inherit the plain list's help line: while the lead pad's menu
// shows it (the scene sets the flag for that menu only), the selected option's help line is queued
// after the rows; with the flag cleared, none.
TEST(PlayImage, ThePadMenusDrawnThroughTheirTablesQueueTheSelectedOptionsHelpLine) {
  PlayGame game;
  game.Start();
  const rex::Guest g = game.g();
  MenuTexts texts(game);
  texts.Map(0, 6, OptionListMap6Panel::kRows, u"a");
  texts.Map(0, 7, OptionListMap7Panel::kRows, u"b");
  texts.Map(1, 4, 1, u"help a");
  texts.Map(1, 5, 1, u"help b");
  texts.Map(1, 6, 1, u"; end");
  const struct {
    const rex::ClassTable* cls;
    void (*build)(rex::Guest, rex::GuestAddr);
    std::u16string help;
  } menus[] = {{&kMainMenuPadMenuAClass, BuildOptionListMap6, u"help a0; end0"},
               {&kMainMenuPadMenuBClass, BuildOptionListMap7, u"help b0; end0"}};
  for (const auto& m : menus) {
    SCOPED_TRACE(m.cls->name);
    const rex::GuestAddr menu = game.heap().Alloc(sizeof(OptionListMap7Panel));
    MenuWidget::Construct(g, menu);
    g.set_u32(menu, rex::ClassTableAddress(g, *m.cls));
    m.build(g, menu);
    g.ref<Widget>(menu).state.current = kWidgetActive;
    g.ref<Widget>(menu).selectedIndex = 2;
    for (const uint8_t lead : {1, 0}) {
      ClearQueuedText(g, menu);
      g.ref<MenuWidget>(menu).helpLineVisible = lead;
      rex::CallVirtual<void>(g, menu, Widget::kSlotDraw);
      const std::vector<QueuedText> drawn = QueuedOnPrimaryText(g, menu);
      ASSERT_FALSE(drawn.empty());
      size_t helps = 0;
      for (const QueuedText& q : drawn) helps += q.text == m.help;
      EXPECT_EQ(helps, lead) << "lead " << +lead;
      if (lead) {
        EXPECT_EQ(drawn.back().text, m.help);
        EXPECT_EQ(drawn.back().x, 640.0f);
        EXPECT_EQ(drawn.back().y, 620.0f);
      }
    }
  }
}

// The profile view lists a page of saved profiles beside the sheet: drawn through its table, it
// queues the nine names of its page on its list's text and the rule sheet on the sheet's.
TEST(PlayImage, TheProfileViewDrawnThroughItsTableQueuesItsPagesNamesAndTheSheet) {
  PlayGame game;
  game.Start();
  const rex::Guest g = game.g();
  std::vector<std::u16string> names;
  for (uint32_t i = 0; i < ProfileTable::kRecords; ++i) {
    const rex::GuestAddr record = GetProfileTable(g) + uint32_t(offsetof(ProfileTable, records)) +
                                  i * uint32_t(sizeof(ProfileRecord));
    InitProfileRecord(g, record);
    if (i >= 12) continue;
    auto& r = g.ref<ProfileRecord>(record);
    r.flags = ProfileRecord::kInUse;
    const std::u16string name = u"profile " + std::u16string(1, char16_t(u'a' + i));
    for (size_t c = 0; c < ProfileRecord::kNameUnits; ++c) {
      r.name[c] = c < name.size() ? uint16_t(name[c]) : 0;
    }
    if (i < 9) names.push_back(name);
  }
  const rex::GuestAddr view = game.heap().Alloc(SystemDialogView::kSize);
  SystemDialogView::Construct(g, view);
  BuildMenuPanelLayout(g, view, 1);
  auto& v = DialogView(g, view);
  v.purpose = kProfileRuleSheet;
  v.page = kPresetPages;  // the first page of saved profiles
  ProfileDialog::RefreshProfileList(g, view);
  v.menu.widget.state.current = kWidgetActive;
  v.menu.widget.selectedIndex = 4;
  rex::CallVirtual<void>(g, view, Widget::kSlotDraw);
  std::vector<std::u16string> listed;
  for (const QueuedText& q : QueuedOnPrimaryText(g, view)) {
    if (q.text.starts_with(u"profile ")) listed.push_back(q.text);
  }
  EXPECT_EQ(listed, names);
  const TextObject& sheet = v.sheetText;
  EXPECT_NE(sheet.nodesBegin, sheet.nodesEnd) << "the sheet's texts";
}

// The stages the area task plays ask their tables' slots 14 and 15 for their area list and its
// count (the image places the pair where a class does not): the play data holds as many areas as
// the stage's own check counts, one stretch after another, nobody to bring in. The thin classes
// without an event method of their own reach one through their event hook.
TEST(PlayData, TheAreaStagesFindTheirAreaListsAndTheThinClassesAnEventMethod) {
  PlayGame game;
  struct Case {
    const rex::ClassTable* cls;
    int32_t areas;
  };
  const Case cases[] = {{&kStageType04Class, 6},
                        {&kStageType22Class, StageType22::kAreasNeeded},
                        {&kStageType29Class, StageType29::kAreaNeeded},
                        {&kStageType31Class, StageType31::kAreaNeeded},
                        {&kStageType39Class, kStageType39Row.areaEnd.wavesNeeded},
                        {&kStageType61Class, StageType61::kWavesNeeded}};
  const rex::GuestAddr stage = game.heap().Alloc(16);
  for (const Case& c : cases) {
    game.g().set_u32(stage, c.cls->image);
    const auto count = rex::CallVirtual<int32_t>(game.g(), stage, Stage::kSlotGetScriptRecordCount);
    const auto list =
        rex::CallVirtual<rex::GuestAddr>(game.g(), stage, Stage::kSlotGetScriptRecords);
    ASSERT_EQ(count, c.areas) << c.cls->name;
    for (int32_t k = 0; k < count; ++k) {
      const auto& area = game.g().ref<ScriptRecord>(list + uint32_t(sizeof(ScriptRecord) * k));
      EXPECT_LT(area.limit, area.hold) << c.cls->name << " area " << k;
      EXPECT_EQ(area.itemCount, 0) << c.cls->name << " area " << k;
      if (k > 0) {
        EXPECT_EQ(area.limit, game.g().ref<ScriptRecord>(list + uint32_t(16 * (k - 1))).hold)
            << c.cls->name << " area " << k << " starts where the one before ends";
      }
    }
  }
  // Type 4's view must be able to pass its mark: the last area holds the view's centre 213.0 short
  // of its end.
  game.g().set_u32(stage, kStageType04Class.image);
  const auto list = rex::CallVirtual<rex::GuestAddr>(game.g(), stage, Stage::kSlotGetScriptRecords);
  EXPECT_GT(game.g().ref<ScriptRecord>(list + uint32_t(sizeof(ScriptRecord) * 5)).hold -
                PlayWork::kCentreMargin,
            StageType04::kExitCentre);
  EXPECT_EQ(game.g().u32(StageType38::kVTable + 4 * Stage::kSlotRunSteps),
            StageType32::AdvanceEventsAddress);
  EXPECT_EQ(game.g().u32(StageType42And44::kVTable + 4 * Stage::kSlotRunSteps),
            StageType47::AdvanceEventsAddress);
  EXPECT_EQ(game.g().u32(StageType47::kVTable + 4 * Stage::kSlotRunSteps),
            StageType47::AdvanceEventsAddress)
      << "a class with its own event method keeps it";
}

// The fighter classes' tables: the update, draw, input step and run loop where a class answers
// none itself, the class's own where it does (also in a table the class pass lays out), a class
// built on another kind's class with that class's routines, and the kind records the set-ups
// store holding the play body.
TEST(PlayImage, TheFighterTablesHoldTheUpdateTheStepsAndTheBaseClassesRoutines) {
  PlayGame game;
  const rex::Guest g = game.g();
  const auto slot = [&](rex::GuestAddr table, uint32_t n) { return g.u32(table + 4 * n); };
  EXPECT_EQ(slot(Fighter::kVTable, GameObject::kSlotUpdate), Fighter::FrameUpdateAddress);
  EXPECT_EQ(slot(FighterKind05::kVTable, GameObject::kSlotUpdate), Fighter::FrameUpdateAddress);
  EXPECT_EQ(slot(FighterKind05::kVTable, Fighter::kSlotStepFirst),
            FighterKind05::UpdateTimersOrLinkedAddress);
  EXPECT_EQ(slot(FighterKind05::kVTable, Fighter::kSlotStep), FighterKind05::RunCommandLoopAddress);
  // Kinds 15 and 19 to 21 take one input step of the play image's own, which counts their armed
  // input down after the base's (its test is below).
  const rex::GuestAddr kind15_step = slot(FighterKind15::kVTable, Fighter::kSlotStepFirst);
  EXPECT_TRUE(rex::Answered(kind15_step));
  EXPECT_NE(kind15_step, Fighter::UpdateTimersOrLinkedAddress);
  for (const rex::GuestAddr table :
       {FighterKind19::kVTable, FighterKind20::kVTable, FighterKind21::kVTable}) {
    EXPECT_EQ(slot(table, Fighter::kSlotStepFirst), kind15_step) << std::hex << table;
  }
  EXPECT_EQ(slot(FighterKind15::kVTable, Fighter::kSlotStep),
            FighterKind00::RunStepUntilDoneAddress);
  // Kind 2's table is laid out at run time: its input step is its own.
  const rex::GuestAddr kind02 = rex::ClassTableAddress(g, kFighterKind02Class);
  const auto answer = [](rex::GuestAddr word) {
    return rex::Runtime::current()->LookupFunction(word);
  };
  EXPECT_EQ(answer(slot(kind02, Fighter::kSlotStepFirst)),
            &rex::GuestEntry<&FighterKind02::StepSequences>);
  // Kind 54's class builds on kind 2's: its dispatch and input step; kind 13's on kind 1's.
  EXPECT_EQ(slot(FighterKind54::kVTable, kind_slot::kDispatchCommand),
            FighterKind02::DispatchCommandAddress);
  EXPECT_EQ(answer(slot(FighterKind54::kVTable, Fighter::kSlotStepFirst)),
            answer(slot(kind02, Fighter::kSlotStepFirst)));
  EXPECT_EQ(slot(FighterKind54::kVTable, Fighter::kSlotSpawned), FighterKind54::InitAddress)
      << "its own set-up stays";
  EXPECT_EQ(slot(FighterKind13::kVTable, Fighter::kSlotStepFirst),
            FighterKind01::UpdateTimersOrLinkedAddress);
  // A command step the starts name, and a command no step is named for: its stand-in is done.
  EXPECT_EQ(slot(FighterKind15::kVTable, kCommandSlots[2]), Fighter::StepMoveUntilActionEndAddress);
  const rex::GuestAddr unplaced = slot(FighterKind15::kVTable, kCommandSlots[3]);
  ASSERT_TRUE(rex::Answered(unplaced));
  const rex::GuestAddr f = game.heap().Alloc(sizeof(Fighter));
  GuestMemset(g.base, f, 0, sizeof(Fighter));
  g.ref<Fighter>(f).object.actor.command = 3;
  EXPECT_EQ(rex::CallGuest<uint32_t>(g, unplaced, f), 1u);
  // The hop to a point answers the scripts' move to a place, and its command 18 has the step that
  // lands it.
  EXPECT_EQ(slot(FighterKind15::kVTable, Fighter::kSlotDepthMove), Fighter::StartHopToPointAddress);
  EXPECT_EQ(slot(FighterKind15::kVTable, kCommandSlots[18]), Fighter::StepJumpToDepthAddress);
  // While an event runs (a stage's, or scene 9's intro and ending) or fighters are chosen at
  // random, the input step calls what runs before each think in place of the listener for a
  // fighter without a controller: it gets no listener update, and its input words (the pad-state
  // copy and the held-bits word) keep their last values, in a class with a reset of its own
  // (kind 15's) and in one without (kind 10's). A listener the update would read (forced to 0)
  // shows whether it was read. Called outside those frames (the factory's call on a fighter it
  // gives no controller) it resets the words.
  const rex::GuestAddr before_think = slot(FighterKind15::kVTable, Fighter::kSlotBeforeThink);
  ASSERT_TRUE(rex::Answered(before_think));
  g.set_u32(f, FighterKind15::kVTable);
  Fighter& fi = g.ref<Fighter>(f);
  struct BeforeThinkCase {
    uint8_t kind;
    int16_t scene;
    uint8_t event, randomSelect;
  };
  for (const BeforeThinkCase c : {BeforeThinkCase{15, 8, 1, 0}, BeforeThinkCase{10, 8, 1, 0},
                                  BeforeThinkCase{15, 9, 1, 0}, BeforeThinkCase{10, 9, 1, 0},
                                  BeforeThinkCase{15, 10, 0, 1}, BeforeThinkCase{10, 10, 0, 1}}) {
    SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << ", scene " << c.scene << ", event "
                                    << int(c.event) << ", random selector " << int(c.randomSelect));
    fi.object.body.kind = c.kind;
    g.ref<StateLatch>(kSceneSwitchLatch).current = c.scene;
    GameStateView(g).stageEvent = c.event;
    GameStateView(g).randomSelect = c.randomSelect;
    fi.input.suppressed = 1;
    fi.input.pad = PadRecord{Fighter::kInputRight, 0x100, 0x4, 0xC, Fighter::kInputRight};
    fi.input.input = Fighter::kInputRight;
    Fighter::UpdateTimersOrLinked(g, f);
    EXPECT_EQ(fi.input.pad.held, Fighter::kInputRight);
    EXPECT_EQ(fi.input.pad.pressed, 0x100u);
    EXPECT_EQ(fi.input.pad.released, 0x4u);
    EXPECT_EQ(fi.input.pad.changed, 0xCu);
    EXPECT_EQ(fi.input.pad.previous, Fighter::kInputRight);
    EXPECT_EQ(fi.input.input, Fighter::kInputRight) << "the listener was read";
  }
  GameStateView(g).stageEvent = 0;
  GameStateView(g).randomSelect = 0;
  fi.input.pad.held = Fighter::kInputRight;
  rex::CallGuest<void>(g, before_think, f);
  EXPECT_EQ(fi.input.pad.held, 0u);
  fi.input.suppressed = 0;
  fi.object.body.kind = 0;
  g.set_u32(f, 0);
  EXPECT_EQ(slot(FighterKind08::kVTable, Fighter::kSlotBeforeThink), before_think);
  // The scripts' orders: 3 walks left and 2 right by the input word's direction, the other bits
  // kept; a pose changes nothing.
  const rex::GuestAddr order = slot(FighterKind15::kVTable, stage_fighter::kSlotPose);
  ASSERT_TRUE(rex::Answered(order));
  auto& word = g.ref<be<uint32_t>>(Fighter::InputWordAddress(g, f));
  struct OrderCase {
    int32_t order;
    uint32_t before, after;
  };
  for (const OrderCase& c :
       {OrderCase{3, 0x48u, 0x44u}, OrderCase{2, 0x04u, 0x08u}, OrderCase{104, 0x08u, 0x08u}}) {
    word = c.before;
    rex::CallGuest<void>(g, order, f, c.order);
    EXPECT_EQ(word, c.after) << "order " << c.order;
  }
  // A class's own command step stays its own (kind 55's command 17), the others take the play
  // image's knock-down.
  EXPECT_EQ(slot(FighterKind55::kVTable, kCommandSlots[17]),
            FighterKind55::UpdateDestructionAddress);
  EXPECT_NE(slot(FighterKind15::kVTable, kCommandSlots[17]), unplaced);
  EXPECT_EQ(g.ref<FighterKindRecord>(FighterKind04::kKindRecord).baseStats[1], 5);
  EXPECT_EQ(g.ref<FighterKindRecord>(GetKind02Records(g).standardRecord).baseStats[1], 5);
}

TEST(PlayData, TheStartUpFindsTheFontAndTheLanguagePackAndAMissingFontTakesTheGamesPath) {
  {
    PlayGame game;
    game.Start();
    EXPECT_NE(game.g().u32(kFontTable), 0u);
    EXPECT_NE(game.g().ref<ResourcePackHandle>(GetResourcePack(game.g())).languagePack.get(), 0u);
    // Each of the five fonts draws with a texture of its own, of a size of its own, so that a text
    // drawn with another font draws otherwise.
    std::set<std::pair<uint32_t, uint32_t>> sizes;
    for (uint32_t i = 0; i < kFontCount; ++i) {
      const rex::GuestAddr font = FontTableEntry(game.g(), i);
      ASSERT_NE(font, 0u) << "font " << i;
      const rex::GuestAddr texture = game.g().ref<FontRecord>(font).texture;
      ASSERT_NE(texture, 0u) << "font " << i;
      const auto& t = game.g().ref<d3d::TextureRecord>(texture);
      EXPECT_GT(t.width.get() * t.height.get(), 0u) << "font " << i;
      sizes.insert({t.width.get(), t.height.get()});
    }
    EXPECT_EQ(sizes.size(), kFontCount);
  }
  PlayGame game({.missing = {PlayFiles::kFont}});
  game.Start();
  EXPECT_EQ(game.g().u32(kFontTable), 0u);
  EXPECT_TRUE(game.logs().Contains("could not be loaded; no text will be drawn"));
}

// The language pack's id maps count as many entries as fit between a map's record and its bank's
// next record, or 8 where no room is left (the bank's last record, or the next one just 8 bytes
// on): the program's walk of a map (AppendMapEntries, which the save questions build their lines
// with) appends that many texts, each the one its id names.
TEST(PlayData, TheLanguagePacksMapsCountTheRoomUpToTheirBanksNextRecordOr8) {
  PlayGame game;
  game.Start();
  const rex::Guest g = game.g();
  struct Case {
    uint8_t bank;
    int16_t map;
    int32_t count;
    const char* why;
  };
  const Case cases[] = {
      {0, 0, 12, "the next record 32 bytes on: 24 bytes of room"},
      {0, 32, 2, "the next record 12 bytes on (the save questions' buttons)"},
      {2, 6, 8, "the next record 8 bytes on: no room"},
      {8, 7, 8, "the bank's last record (the overwrite question's lines)"},
  };
  for (const Case& c : cases) {
    dialog::LocalWString message(g);
    AppendMapEntries(g, message.addr(), dialog::TextGetterRow(c.bank, c.map), 0);
    std::u16string expected;
    for (int32_t k = 0; k < c.count; ++k) {
      const std::string text =
          "b" + std::to_string(c.bank) + "m" + std::to_string(c.map) + "." + std::to_string(k);
      expected.append(text.begin(), text.end());
    }
    EXPECT_EQ(stl::WString::Read(g, message.addr()), expected)
        << "bank " << int(c.bank) << " map " << c.map << ": " << c.why;
  }
}

// The runs' switch deletes the scene the start-up left current (the logo screen's), as a scene's
// enter routine does once its scene has ended: no scene outlives the switch, and the run's scene
// is the one made after it.
TEST(PlayData, TheRunsSceneSwitchDeletesTheSceneTheStartUpLeft) {
  PlayGame game;
  game.Start();
  const rex::GuestAddr logo = GetCurrentScene(game.g());
  ASSERT_NE(logo, 0u);
  const uint32_t live = game.heap().live_blocks();
  game.SwitchTo(13);
  EXPECT_EQ(GetCurrentScene(game.g()), 0u) << "the logo scene is still current";
  EXPECT_LT(game.heap().live_blocks(), live) << "the logo scene's memory was not freed";
  game.Frame();
  EXPECT_EQ(game.SceneId(), 13);
  EXPECT_NE(GetCurrentScene(game.g()), 0u);
}

// A fighter under a pad reads its input word through the player's button configuration, as the
// game-play scene applies it from the saved options: the directions from the cross, the buttons
// by the default choices of either group (the plain scheme's, or the rule option's).
TEST(PlayImage, APadsButtonsReachAFightersInputWordThroughTheButtonConfiguration) {
  namespace in = fighter_input;
  namespace pad = rex::input;
  struct Case {
    uint32_t buttons;
    bool ruleOption;
    uint32_t input;
  };
  constexpr Case kCases[] = {
      {pad::kButtonA, false, in::kButton1},
      {pad::kButtonX, false, in::kButton2},
      {pad::kButtonY, false, Fighter::kInputAct},
      {pad::kButtonB, false, in::kReactionButton},
      {pad::kDpadRight | pad::kButtonA, false, Fighter::kInputRight | in::kButton1},
      {pad::kDpadLeft | pad::kDpadDown, false, Fighter::kInputLeft | Fighter::kInputDown},
      {pad::kButtonA, true, in::kButton1},
      {pad::kButtonX, true, in::kButton2},
  };
  for (const Case& c : kCases) {
    PlayGame game;
    game.Start();
    game.BindPlayer1Pad();
    const rex::GuestAddr config = rex::AddrOf(GetSettings(game.g()), &Settings::controllers);
    if (c.ruleOption) {
      ApplyButtonConfig(game.g(), config);
    } else {
      ApplyButtonConfigGroupA(game.g(), config);
    }
    const rex::GuestAddr listener = game.heap().Alloc(sizeof(InputListener));
    InputListener::Construct(game.g(), listener);
    game.g().ref<InputListener>(listener).mapped = 1;
    InputListener::FetchPadState(game.g(), listener);
    game.HoldPad(uint16_t(c.buttons));
    InputUpdate(game.g());
    InputListener::Update(game.g(), listener);
    EXPECT_EQ(game.g().ref<InputListener>(listener).pad.held, c.input)
        << "pad buttons 0x" << std::hex << c.buttons << (c.ruleOption ? " (rule option)" : "");
  }
}

TEST(PlayData, TheStartUpRunsTheInitialisersAndTheSoundGetsReadyUnlessItsDataIsLeftOut) {
  {
    PlayGame game;
    EXPECT_GT(game.playImage().initialisers, 0u);
    game.Start();
    EXPECT_EQ(LoadSoundMode(game.g()), kSoundModeReady);
    EXPECT_NE(game.g().u32(kSoundDataFile), 0u);
    // The front-end's frames run the logo screen the start-up asks for first: its console locale
    // query is answered, and only image-table slots the play image leaves empty read 0.
    for (rex::GuestAddr a : game.UnansweredAddresses()) EXPECT_EQ(a, 0u) << std::hex << a;
  }
  PlayGame game({.missing = {PlayFiles::kSoundDataPath}});
  game.Start();
  EXPECT_TRUE(WaitForGameThreads(
      [&] { return game.logs().Contains("the sound data file 'sound.dat' cannot be loaded"); }));
  EXPECT_NE(LoadSoundMode(game.g()), kSoundModeReady);
}

// The stages' message window binds block 1 of the language pack (every stage type's entry of the
// image's stage index table is 0): a message is found there and typed; one past the bank's ids is
// shown empty, with the window's line.
TEST(PlayData, TheStagesTextBankIsFoundAndItsMessagesAreTyped) {
  PlayGame game;
  game.Start();
  const rex::Guest g = game.g();
  const rex::GuestAddr language = GetFirstWordOfMember(g, GetResourcePack(g));
  ASSERT_NE(language, 0u);
  const rex::GuestAddr bank =
      LoadedPackBlock(g, language, uint64_t(GetStageTypeWord(g, 46)) + 1, 4, "the language pack");
  ASSERT_NE(bank, 0u);
  const rex::GuestAddr w = game.heap().Alloc(sizeof(MessageWindow));
  MessageWindow::Construct(g, w);
  MessageWindow::BindText(g, w, bank, 0, 0);
  auto shown = [&](uint32_t id) {
    MessageWindow::PushMessage(g, w, id);
    for (int f = 0; f < 100 && g.ref<MessageWindow>(w).state.current != 6; ++f) {
      MessageWindow::Update(g, w);
    }
    EXPECT_EQ(g.ref<MessageWindow>(w).state.current, 6) << "message " << id << " is not complete";
    const rex::GuestAddr line = MessageLine(w, 0, 0);
    std::u16string text;
    for (rex::GuestAddr c = stl::WString::Data(g, line); g.u16(c); c += 2)
      text += char16_t(g.u16(c));
    g.ref<MessageWindow>(w).advanceRequested = 1;  // as a script closes it
    MessageWindow::Update(g, w);
    g.ref<MessageWindow>(w).advanceRequested = 0;
    return text;
  };
  EXPECT_EQ(shown(40), u"message 40");
  EXPECT_EQ(shown(1), u"message 1");
  EXPECT_FALSE(game.logs().Contains("is shown empty"));
  EXPECT_EQ(shown(4096), u"");
  EXPECT_TRUE(game.logs().Contains("message 4096 of the text block"));
}

// A kind's fighter file, loaded from the member pack by the name the game makes for the kind, is
// a sprite pack the sprite binds without a refusal: an animation shows each of its frames for its
// steps and ends (or loops) after its last; kind 11's strike reaches the frame 5 its stage waits
// for. The kind's frame table, read as the frame update reads it (the fighter's +992, the
// animation's entry, the record of the frame shown), marks the strike's first frame hit-active
// (a strike opens its hit once) and names the strike's box on each of its frames, and standing
// and the movements strike nothing.
TEST(PlayData, AFighterFileBindsAndItsAnimationsPlayToTheirEndWithTheirFrameRecords) {
  PlayGame game;
  game.Start();
  const rex::Guest g = game.g();
  const rex::GuestAddr pack = GetResourcePack(g);
  stl::LocalString<stl::String> name(g);
  BuildResourcePathFromTable(g, name.addr(), 2);
  LoadPackMemberSync(g, pack, name.data());
  const rex::GuestAddr file = ResourceSet::FindFileData(g, pack, name.data());
  ASSERT_NE(file, 0u);

  const rex::GuestAddr sprite = game.heap().Alloc(sizeof(SpriteObjectA));
  SpriteObject::Construct(g, sprite);
  auto& s = g.ref<SpriteObject>(sprite);
  ASSERT_TRUE(SpriteObjectTryBindPack(g, sprite, file, 66, 0));
  s.loop = 0;
  std::vector<int32_t> shown;
  int steps = 0;
  for (; !s.finished && steps < 100; ++steps) {
    if (s.entered) shown.push_back(s.frame);
    SpriteObjectStepAnimation(g, sprite, 0);
  }
  const PlayAnimationRange& strike = PlayAnimationOf(66);
  EXPECT_EQ(shown, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
  // The first step takes the start; then each frame its steps.
  EXPECT_EQ(steps, 1 + strike.frames * strike.steps);
  EXPECT_EQ(s.frame, strike.frames - 1);

  SpriteObjectRestartAnimation(g, sprite, 16);
  s.loop = 1;
  const PlayAnimationRange& standing = PlayAnimationOf(16);
  for (int i = 0; i <= standing.frames * standing.steps; ++i)
    SpriteObjectStepAnimation(g, sprite, 0);
  EXPECT_FALSE(s.finished);
  EXPECT_EQ(s.loops, 1);
  EXPECT_NE(s.cell, -1) << "every frame shows the file's cell";
  EXPECT_FALSE(game.logs().Contains("sprite pack at")) << "the file is refused somewhere";

  const auto& table = g.ref<FrameBoxTable>(kKind11Inits[0].data);
  ASSERT_NE(table.animations.get(), 0u);
  auto record = [&](int32_t animation, uint32_t frame) -> const FighterFrameRecord& {
    const rex::GuestAddr frames =
        g.ref<AnimationEntry>(table.animations +
                              uint32_t(sizeof(AnimationEntry)) * uint32_t(animation))
            .frames;
    return g.ref<FighterFrameRecord>(frames + uint32_t(sizeof(FighterFrameRecord)) * frame);
  };
  auto hit_active = [](const FighterFrameRecord& r) {
    return ((r.flagBytes[0] | r.flagBytes[1] | r.flagBytes[2]) & FighterFrameRecord::kHitActive) !=
           0;
  };
  EXPECT_TRUE(hit_active(record(66, kStrikeFrom)));
  EXPECT_FALSE(hit_active(record(66, kStrikeTo)));
  EXPECT_FALSE(hit_active(record(66, 0)));
  EXPECT_FALSE(hit_active(record(16, 0)));
  // The movements among the attacks' numbers (kind 23's run, the lane changes and the hops across
  // lanes) hold no strike on any frame: a fighter that passes another in depth does not hit it.
  for (int32_t moving : {30, 50, 51}) {
    for (uint32_t f = 0; f < PlayAnimationOf(moving).frames; ++f) {
      EXPECT_FALSE(hit_active(record(moving, f))) << "action " << moving << " frame " << f;
      EXPECT_EQ(record(moving, f).shapeSets[1], 0) << "action " << moving << " frame " << f;
    }
  }
  EXPECT_TRUE(hit_active(record(kPlayImageGroundAttack, kStrikeFrom)));
  const FighterFrameRecord& landing = record(66, 5);
  const rex::GuestAddr set = g.u32(table.shapeSets + 4 * (3 * uint32_t(landing.shapeSets[1]) + 1));
  ASSERT_NE(set, 0u);
  EXPECT_EQ(g.ref<BoxShapeSet>(set).lists[0].count.get(), 1u) << "the strike's hit box";
  EXPECT_NE(g.ref<HitAttributes>(g.ref<BoxShapeSet>(set).attributes).listOneEnable, 0u)
      << "registered as a hit";
}

// Every attack class bound to pack block 2 that keeps the block's frame data finds a hit box on
// its graphic's frames there, registered at the object as a hit with the data's power.
TEST(PlayImage, TheBlock2AttackClassesStrikeWithTheirGraphicsFrameBoxes) {
  PlayGame game;
  game.Start();
  const rex::Guest g = game.g();
  const rex::GuestAddr object = game.heap().Alloc(1228);
  std::memset(g.host(object), 0, 1228);
  AttackObject::Construct(g, object);
  g.ref<GameObject>(object).body.scale = 256;
  auto& list1 = g.ref<GuestVector>(kBoxLists[0]);
  std::vector<const attack_build::AttackClass*> classes;
  for (const auto& c : attack_build::kAttackClasses) classes.push_back(&c);
  for (const auto& c : attack_build::kUnplacedAttackClasses) classes.push_back(&c);
  size_t checked = 0;
  for (const attack_build::AttackClass* c : classes) {
    if (c->frameData != attack_build::kBlock2FrameData) continue;
    for (int32_t frame : {0, 3}) {
      const uint32_t before = BoxListCount(g, 1);
      AttackObject::RegisterFrameBoxes(g, object, c->frameData, c->animation, frame, -1, -1);
      ASSERT_EQ(BoxListCount(g, 1), before + 1)
          << "AttackObject" << int(c->number) << " animation " << c->animation;
      const auto& hit = g.ref<HitBoxRecord>(BoxListRecord(g, 1, before));
      EXPECT_GT(hit.power.get(), 0);
      EXPECT_NE(hit.hitReaction, 0u) << "a box that hits";
      EXPECT_EQ(hit.box.owner.get(), object);
    }
    ++checked;
  }
  EXPECT_GE(checked, 10u);
  list1.last = list1.first.get();
}

}  // namespace
}  // namespace qf::test

namespace qf::test {
namespace {

// The play runs hold in a stage's first event (its opponents are never defeated): here the stage
// classes of types 0, 1 and 4 are made as CreateStage makes them, from their rows, and each is
// ticked as the stage update ticks them through its events.
void TickStage(PlayGame& game, rex::GuestAddr stage) {
  rex::CallVirtual<void>(game.g(), stage, Stage::kSlotRunSteps);
  Stage& s = game.g().ref<Stage>(stage);
  if (const rex::GuestAddr task = s.eventTask) {
    rex::CallVirtual<void>(game.g(), task, StageTask::kSlotRun);
    if (rex::CallVirtual<uint32_t>(game.g(), task, StageTask::kSlotIsFinished)) {
      crt::OperatorDelete(game.g(), task);
      s.eventTask = 0;
    }
  }
}

// What the stage reaches that nothing answers beyond the start-up's own (nothing, for the stage
// types below).
std::set<rex::GuestAddr> ReachedByTheStage(const PlayGame& game,
                                           const std::set<rex::GuestAddr>& before) {
  std::set<rex::GuestAddr> out;
  for (rex::GuestAddr a : game.UnansweredAddresses()) {
    if (!before.count(a)) out.insert(a);
  }
  return out;
}

// The stage of `type` as CreateStage makes it on the started game, made the current scene.
rex::GuestAddr StartStage(PlayGame& game, uint8_t type) {
  GameStateView(game.g()).stageType = type;
  const rex::GuestAddr stage = CreateStage(game.g());
  if (stage) HandleRelease(game.g(), kCurrentSceneHandle, stage);
  return stage;
}

// A fighter of `kind` in player slot `slot` at x, its kind's file loaded first so that its
// animations play; 0 when the file is not in the pack or the spawn fails.
rex::GuestAddr SpawnWithItsFile(PlayGame& game, uint8_t kind, uint32_t slot, int32_t x) {
  const rex::Guest g = game.g();
  constexpr uint32_t kPathBytes = 64;
  const rex::GuestAddr path = game.heap().Alloc(kPathBytes);
  if (!ComposeResourcePathFromTable(g, path, kPathBytes, kind)) return 0;
  LoadPackMemberSync(g, GetResourcePack(g), path);
  const rex::GuestAddr spawn = game.heap().Alloc(sizeof(SpawnRecord));
  ClearSpawnRecord(g, spawn);
  return SpawnFighter(g, spawn, kind, slot, x, 0);
}

// Runs `body` on a fighter of each of `kinds`, spawned with its file in slot 1 without a controller
// (whose reset before each think would disarm what a test arms), each kind on its own: a failed
// assertion ends its case only.
template <class Body>
void ForEachKindWithoutAController(PlayGame& game, std::span<const uint8_t> kinds, Body body) {
  const rex::Guest g = game.g();
  for (const uint8_t kind : kinds) {
    SCOPED_TRACE(testing::Message() << "kind " << int(kind));
    [&] {
      const rex::GuestAddr f = SpawnWithItsFile(game, kind, 1, 0);
      ASSERT_NE(f, 0u);
      ASSERT_EQ(HandleGet(g, rex::AddrOf(f, &GameObject::controlLink)), 0u);
      body(kind, f);
    }();
    ObjectRegistry::DestroyAll(g);
  }
}

// Every kind the tree builds has its kind record on the play image and its fighter file in the
// member pack: the file the table's record names is in the pack, and the fighter the kind's class
// builds binds the same record (the one its init stores) and finds its graphics in that file, a
// sprite pack whose pages the sprite binds.
// Kind 37's class has no init of its own: the play image's common init gives it the table's.
TEST(PlayData, EveryBuiltFighterKindHasItsRecordAndItsFile) {
  PlayGame game;
  game.Start();
  const rex::Guest g = game.g();
  // Outside game mode 0 every kind's init takes its own record (kind 7 its alternate one).
  GameStateView(g).gameMode = 1;
  ObjectRegistry::Init(g, 8);
  constexpr uint32_t kPathBytes = 64;
  const rex::GuestAddr path = game.heap().Alloc(kPathBytes);
  const rex::GuestAddr spawn = game.heap().Alloc(sizeof(SpawnRecord));
  // The fighters take the last palette page a kind's spawn value selects.
  constexpr int16_t kLastPage = 18;
  const std::vector<uint8_t> kinds = BuiltFighterKinds(*rex::Runtime::current());
  EXPECT_EQ(kinds.size(), kFighterKinds) << "the factory's every kind is built";
  std::set<uint8_t> without_record;
  for (uint8_t kind : kinds) {
    SCOPED_TRACE(testing::Message() << "kind " << int(kind));
    const rex::GuestAddr record = g.u32(kFighterKindRecordTable + 4 * kind);
    ASSERT_NE(record, 0u);
    ASSERT_TRUE(ComposeResourcePathFromTable(g, path, kPathBytes, kind));
    EXPECT_NE(FindMemberBlob(g, GetResourcePack(g), path), 0u) << ReadGuestString(g.base, path);
    LoadPackMemberSync(g, GetResourcePack(g), path);
    ClearSpawnRecord(g, spawn);
    g.ref<SpawnRecord>(spawn).spawnValue = kLastPage;
    const rex::GuestAddr fighter = SpawnFighter(g, spawn, kind, 3, 0, 0);
    ASSERT_NE(fighter, 0u);
    const rex::GuestAddr own = GetKindRecord(g, fighter);
    if (own == 0) {
      without_record.insert(kind);
      continue;
    }
    EXPECT_EQ(own, record) << "the fighter's record is the table's";
    EXPECT_EQ(g.ref<FighterKindRecord>(own).width, 32 * 65536) << "a record of the play values";
    EXPECT_NE(FindKindGraphicsData(g, fighter), 0u) << "the fighter finds its file";
  }
  EXPECT_EQ(without_record, std::set<uint8_t>{}) << "kind 37 takes its record in the common init";
  EXPECT_EQ(game.logs().Count("lies outside the pack"), 0u) << "the files are whole sprite packs";
}

// The registry destroys every built kind's fighter and the controllers through their classes'
// deleting destructors: nothing is left listed, no slot's handle reads a fighter, and no member
// handle outlives its owner. Kind 0 holds its glow (a handle) on another fighter; kind 2's table is
// laid out at run time; kind 4 has seventeen handles; kind 5 a sound cue; kind 47 its own teardown.
TEST(PlayImage, EveryBuiltKindsFighterIsDestroyedByItsClassesTeardown) {
  PlayGame game;
  game.Start();
  const rex::Guest g = game.g();
  const rex::GuestAddr spawn = game.heap().Alloc(sizeof(SpawnRecord));
  const auto spawn_in = [&](uint8_t kind, uint32_t slot, uint16_t controller) {
    ClearSpawnRecord(g, spawn);
    g.ref<SpawnRecord>(spawn).controller = controller;
    return SpawnFighter(g, spawn, kind, slot, 0, 0);
  };
  // Kinds 12 and 38 (no members of their own) under controller kinds 1 and 11 (the base's size),
  // kind 10 (input windows only) under controller kind 26 (a halfword of its own).
  ObjectRegistry::Init(g, 8);
  ASSERT_NE(spawn_in(12, 1, 1), 0u);
  ASSERT_NE(spawn_in(38, 2, 11), 0u);
  ASSERT_NE(spawn_in(10, 3, 26), 0u);
  ASSERT_NE(HandleGet(g, rex::AddrOf(SlotFighter(g, 3), &GameObject::controlLink)), 0u);
  ObjectRegistry::DestroyAll(g);
  EXPECT_EQ(game.logs().Count(kUnlinkedByTheRegistry), 0u);
  for (uint32_t slot = 1; slot <= 3; ++slot) EXPECT_EQ(SlotFighter(g, slot), 0u) << "slot " << slot;

  const std::vector<uint8_t> kinds = BuiltFighterKinds(*rex::Runtime::current());
  // The kinds a slot each, as many at once as there are slots.
  const size_t slots = GameState::kFighterSlots;
  for (size_t first = 0; first < kinds.size(); first += slots) {
    ObjectRegistry::Init(g, 8);
    const size_t last = std::min(kinds.size(), first + slots);
    for (size_t k = first; k < last; ++k) {
      ASSERT_NE(spawn_in(kinds[k], uint32_t(k - first), 0), 0u) << "kind " << int(kinds[k]);
    }
    for (size_t k = first; k < last; ++k) {
      if (kinds[k] != 0 || k + 1 == last) continue;
      // Kind 0's glow holds the next slot's fighter: its teardown lets go of the holder.
      const rex::GuestAddr glow =
          rex::AddrOf(SlotFighter(g, uint32_t(k - first)), &FighterKind00::glow);
      HandleRelease(g, glow, SlotFighter(g, uint32_t(k - first + 1)));
      ASSERT_NE(HandleGet(g, glow), 0u);
    }
    ObjectRegistry::DestroyAll(g);
    EXPECT_EQ(game.logs().Count(kUnlinkedByTheRegistry), 0u) << "kinds from " << int(kinds[first]);
    for (size_t k = first; k < last; ++k) {
      EXPECT_EQ(SlotFighter(g, uint32_t(k - first)), 0u)
          << "kind " << int(kinds[k]) << " outlives its teardown";
    }
  }
}

// The output count of the member `M` of the view `K` of the fighter at `f`.
template <class K, auto M>
be<int32_t>& FirstMemberCount(rex::Guest g, rex::GuestAddr f) {
  return (g.ref<K>(f).*M).output.count;
}

// The classes' own routines the tables hold: kinds 2, 3, 6 and 30 take sequence event 100 into
// their first input member through slot 120, and the reset before each think (slot 189) clears it
// again through their own control resets, which the kinds built on them (31, 34 and 54) keep; the
// fixed rectangles and band strips of the layers update their vertices through slot 9; the guard
// effect's classes and the scaled sprite copy draw and go through their own slots 4 and 0; every
// stage type and arena scene updates its layers (slot 5).
TEST(PlayImage, TheBuiltRoutinesOfTheClassesAnswerTheirSlots) {
  PlayGame game;
  game.Start();
  const rex::Guest g = game.g();
  ObjectRegistry::Init(g, 8);
  using Window = be<int32_t>& (*)(rex::Guest, rex::GuestAddr);
  struct Armed {
    uint8_t kind;
    Window window;  // the first input member's output count, through the view of its class
    bool ownEvent;  // the class's own slot 120 arms it
  };
  // Kinds 31, 34 and 54 begin with the view of the class they are built on.
  const Armed kArmed[] = {
      {2, &FirstMemberCount<FighterKind02, &FighterKind02::seqTimer1>, true},
      {3, &FirstMemberCount<FighterKind03, &FighterKind03::k3Timer1>, true},
      {6, &FirstMemberCount<FighterKind06, &FighterKind06::callbackRecord>, true},
      {30, &FirstMemberCount<FighterKind30, &FighterKind30::k30Timer1>, true},
      {31, &FirstMemberCount<FighterKind30, &FighterKind30::k30Timer1>, false},
      {34, &FirstMemberCount<FighterKind06, &FighterKind06::callbackRecord>, false},
      {54, &FirstMemberCount<FighterKind02, &FighterKind02::seqTimer1>, false},
  };
  for (const Armed& a : kArmed) {
    SCOPED_TRACE(testing::Message() << "kind " << int(a.kind));
    const rex::GuestAddr f = SpawnWithItsFile(game, a.kind, 1, 0);
    ASSERT_NE(f, 0u);
    be<int32_t>& window = a.window(g, f);
    if (a.ownEvent) {
      rex::CallVirtual<void>(g, f, Fighter::kSlotRequestInputSequence, 100, 0);
      EXPECT_EQ(window, 9) << "slot 120 opens the window";
    } else {
      window = 9;
    }
    rex::CallVirtual<void>(g, f, Fighter::kSlotBeforeThink);
    EXPECT_EQ(window, 0) << "slot 189 closes it";
  }
  ObjectRegistry::DestroyAll(g);

  const auto word = [&](rex::GuestAddr table, uint32_t slot) { return g.u32(table + 4 * slot); };
  struct Placed {
    rex::GuestAddr table;
    uint32_t slot;
    rex::GuestAddr routine;
  };
  const rex::GuestAddr b13 = family_b::kConstructors[family_b::RowOf(13)].table;
  const rex::GuestAddr c39 = owner_sprite::kClasses[owner_sprite::RowOf(39)].table;
  for (const Placed p : {
           Placed{GraphicsObjectFixedRect::kVTable, GraphicsObject::kSlotUpdateVertices,
                  GraphicsObjectFixedRect::UpdateVerticesAddress},
           Placed{GraphicsObjectBandStrip::kVTable, GraphicsObject::kSlotUpdateVertices,
                  GraphicsObjectBandStrip::UpdateVerticesAddress},
           Placed{EffectB12::kVTable, GameObject::kSlotDraw, DrawDisplayAt388UnlessMode1Address},
           Placed{EffectB12::kVTable, GameObject::kSlotDeletingDestructor,
                  DeleteDisplayEffectAt388Address},
           Placed{EffectImpactCore::kVTable, GameObject::kSlotDraw,
                  DrawDisplayAt388UnlessMode1Address},
           Placed{EffectImpactCore::kVTable, GameObject::kSlotDeletingDestructor,
                  DeleteDisplayEffectAt388Address},
           Placed{b13, GameObject::kSlotDraw, EffectB13::DrawAddress},
           Placed{c39, GameObject::kSlotDraw, DrawScaledSpriteAt388Address},
           // Each sprite class's per-frame preparation is its own vertex update.
           Placed{SpriteObjectA::kVTable, SpriteObjectA::kSlotPrepareDraw,
                  SpriteObjectA::UpdateVerticesAddress},
           Placed{SpriteObjectB::kVTable, SpriteObjectA::kSlotPrepareDraw,
                  SpriteObjectB::UpdateVerticesAddress},
           Placed{SpriteObjectC::kVTable, SpriteObjectA::kSlotPrepareDraw,
                  SpriteObjectC::UpdateVerticesAddress},
           Placed{Scene9::kVTable, Scene::kSlotTransitionHook, Scene9::DrawAddress},
           Placed{Scene10::kVTable, Scene::kSlotTransitionHook, Scene10::DrawAddress},
       }) {
    EXPECT_EQ(word(p.table, p.slot), p.routine) << std::hex << p.table << " slot " << p.slot;
  }
  const auto runs = [&](rex::GuestAddr table, uint32_t slot) {
    return rex::Runtime::current()->LookupFunction(word(table, slot));
  };
  for (rex::GuestAddr table : {StageType00::kVTable, StageType54::kVTable, Scene9::kVTable,
                               Scene10::kVTable, Scene11::kVTable}) {
    EXPECT_EQ(runs(table, GamePlayScene::kSlotLateUpdate),
              &rex::GuestEntry<&GamePlayScene::UpdateLayers>)
        << std::hex << table;
    // The two draw hooks the game-play scene's draw calls last.
    EXPECT_EQ(runs(table, GamePlayScene::kSlotDrawHookA),
              &rex::GuestEntry<&GamePlayScene::DrawFighterDebugText>)
        << std::hex << table;
    EXPECT_EQ(runs(table, GamePlayScene::kSlotDrawHookB), &rex::GuestEntry<&DrawDebugHookNotice>)
        << std::hex << table;
  }
  // A type that advances its events in the early update keeps that; the others fade the music.
  EXPECT_EQ(word(StageType54::kVTable, GamePlayScene::kSlotEarlyUpdate),
            StageType54::AdvanceEventsAddress);
  EXPECT_EQ(runs(StageType00::kVTable, GamePlayScene::kSlotEarlyUpdate),
            &rex::GuestEntry<&GamePlayScene::StepTrackFade>);
}

// The play image's neutral command: a standing fighter whose input word points the way it faces
// walks (action 22) at its kind's speed from that frame on, stands again once no direction is
// held, turns (action 17) when the input points behind it, and starts the ground attack on an
// attack button. The knock-down's command ends, once its animation has played through, with the
// fighter finished when its gauge A is below 0, lying and then up at 0, and up when some is left.
TEST(PlayImage, TheNeutralCommandWalksTurnsAndAttacksAndTheKnockDownEnds) {
  PlayGame game;
  game.Start();
  const rex::Guest g = game.g();
  ObjectRegistry::Init(g, 8);
  // Kind 12's file, so that its animations play through.
  constexpr uint8_t kKind = 12;
  const rex::GuestAddr f = SpawnWithItsFile(game, kKind, 1, 0);
  ASSERT_NE(f, 0u);
  Fighter& fi = g.ref<Fighter>(f);
  const auto action = [&] { return rex::CallVirtual<int32_t>(g, f, Fighter::kSlotActionNumber); };
  // One frame of the fighter's state code with the input words as a controller leaves them.
  const auto step = [&](uint32_t input, uint32_t buttons) {
    fi.input.pad.held = input;
    fi.input.pad.pressed = buttons;
    rex::CallVirtual<void>(g, f, Fighter::kSlotStep);
  };
  Fighter::StartAction16WithResets(g, f);
  fi.object.body.facing = 0;
  const int32_t x = fi.object.body.position[0];
  step(Fighter::kInputRight, 0);
  EXPECT_EQ(action(), 22);
  EXPECT_EQ(fi.object.actor.command, 1);
  EXPECT_EQ(int32_t(fi.object.body.position[0]), x + 2 * 65536) << "the walk's first step";
  step(Fighter::kInputRight, 0);
  EXPECT_EQ(int32_t(fi.object.body.position[0]), x + 4 * 65536);
  step(0, 0);
  EXPECT_EQ(action(), 16) << "no direction: the walk ends standing";
  step(Fighter::kInputLeft, 0);
  EXPECT_EQ(action(), 17) << "a direction behind it turns the fighter";
  EXPECT_EQ(fi.object.body.facing, 1);
  Fighter::StartAction16WithResets(g, f);
  step(0, 0x100);
  EXPECT_EQ(action(), kPlayImageGroundAttack);
  EXPECT_EQ(fi.object.actor.command, 2);
  // A flinch a script plays under the neutral command (the intermediate stages' command 38) ends
  // standing once it has played through; the stand it ends in stays.
  Fighter::StartAction16WithResets(g, f);
  rex::CallVirtual<void>(g, f, Fighter::kSlotStartAction, 97);
  fi.input.pad.held = fi.input.pad.pressed = 0;
  int flinch = 0;
  while (flinch < 200 && action() == 97) {
    rex::CallVirtual<void>(g, f, GameObject::kSlotUpdate);
    ++flinch;
  }
  EXPECT_GT(flinch, 1) << "the flinch plays";
  EXPECT_EQ(action(), 16) << "the flinch ends standing";
  EXPECT_EQ(fi.object.actor.command, 1);
  // The reaction button takes the guard stance by the direction held (standing 40, down the
  // crouching 44, up the high 42), and the stance, with the button still held in the same frame,
  // its second action (41, 45, 43); let go, the direction takes the stance again, which plays
  // through and ends standing or crouching (and up, still held, then starts the jump's take-off).
  struct Stance {
    uint32_t direction;
    int32_t stance, second;
    uint8_t crouch;
    int32_t ends;
  };
  for (const Stance s : {Stance{0, 40, 41, 0, 16}, Stance{Fighter::kInputDown, 44, 45, 1, 18},
                         Stance{Fighter::kInputAct, 42, 43, 0, 25}}) {
    Fighter::StartAction16WithResets(g, f);
    step(s.direction | fighter_input::kReactionButton, 0);
    EXPECT_EQ(action(), s.second) << s.stance;
    EXPECT_EQ(fi.object.actor.command, 6) << s.stance;
    step(s.direction, 0);
    EXPECT_EQ(action(), s.stance) << s.stance;
    EXPECT_EQ(fi.object.actor.actionStarted, s.crouch) << s.stance;
    int frames = 0;
    while (frames < 200 && action() == s.stance) {
      fi.input.pad.held = s.direction;
      rex::CallVirtual<void>(g, f, GameObject::kSlotUpdate);
      ++frames;
    }
    EXPECT_GT(frames, 1) << s.stance << ": the stance holds while it plays";
    EXPECT_EQ(action(), s.ends) << s.stance << ": the stance ends";
  }

  // Knocked out it goes; with gauge A left it gets up (the get-up, action 107, played through to
  // the stand); with none left (0) it goes while a stage's event runs (the scripts' take-downs),
  // and otherwise (training's knock-out, lifted back to 0) it lies on the floor in action 101 under
  // the same command and gets up once that has played through.
  struct KnockDown {
    int16_t gauge;
    bool stageEvent;
    bool goes;
    bool lies;
  };
  for (const KnockDown k : {KnockDown{-1, false, true, false}, KnockDown{10, false, false, false},
                            KnockDown{0, false, false, true}, KnockDown{0, true, true, false},
                            KnockDown{10, true, false, false}}) {
    GameStateView(g).stageEvent = k.stageEvent ? 1 : 0;
    g.ref<StateLatch>(kSceneSwitchLatch).current = k.stageEvent ? 8 : 0;
    Fighter::StartAction16WithResets(g, f);
    rex::CallVirtual<void>(g, f, Fighter::kSlotStartAction, 114);
    fi.object.actor.command = 17;
    fi.object.actor.gaugeA = k.gauge;
    fi.object.finished = 0;
    fi.input.pad.held = fi.input.pad.pressed = 0;
    int frames = 0;
    const auto play_through = [&](int32_t playing) {
      const int from = frames;
      while (frames < from + 200 && fi.object.finished == 0 && action() == playing) {
        rex::CallVirtual<void>(g, f, GameObject::kSlotUpdate);
        ++frames;
      }
      return frames - from;
    };
    EXPECT_GT(play_through(114), 1) << "the fighter lies while the knock-down plays";
    EXPECT_EQ(fi.object.finished, k.goes ? 1 : 0) << "gauge A " << k.gauge;
    if (k.lies) {
      EXPECT_EQ(action(), 101) << "gauge A " << k.gauge << ": it lies on the floor";
      EXPECT_EQ(fi.object.actor.command, 17);
      EXPECT_GT(play_through(101), 1) << "gauge A " << k.gauge << ": it lies a while";
    }
    if (!k.goes) {
      EXPECT_EQ(action(), 107) << "gauge A " << k.gauge << ": it gets up";
      EXPECT_EQ(fi.object.actor.command, 16);
      play_through(107);
      EXPECT_EQ(action(), 16) << "gauge A " << k.gauge << ": it stands once it is up";
    }
  }
  GameStateView(g).stageEvent = 0;
  ObjectRegistry::DestroyAll(g);
}

// While an event runs (scene 9's intro) a fighter linked to a computer player stands under the
// neutral command whatever its words say; once the event is over the same words walk it, and an
// unlinked fighter's words (a stage script's) walk it through an event.
TEST(PlayImage, TheNeutralCommandLeavesAComputerPlayersWordsUnreadWhileAnEventRuns) {
  PlayGame game;
  game.Start();
  const rex::Guest g = game.g();
  ObjectRegistry::Init(g, 8);
  constexpr uint8_t kKind = 12;
  const rex::GuestAddr f = SpawnWithItsFile(game, kKind, 1, 0);
  ASSERT_NE(f, 0u);
  Fighter& fi = g.ref<Fighter>(f);
  constexpr uint32_t kComputerPlayer = 3;
  struct Case {
    uint8_t event;
    int16_t scene;
    bool linked;
    bool walks;
  };
  for (const Case c : {Case{1, 9, true, false}, Case{0, 9, true, true}, Case{1, 8, false, true}}) {
    ControllerFactory(g, f, c.linked ? kComputerPlayer : 0);
    ASSERT_EQ(HandleGet(g, rex::AddrOf(f, &GameObject::controlLink)) != 0, c.linked);
    GameStateView(g).stageEvent = c.event;
    g.ref<StateLatch>(kSceneSwitchLatch).current = c.scene;
    Fighter::StartAction16WithResets(g, f);
    fi.object.body.facing = 0;
    const int32_t x = fi.object.body.position[0];
    fi.input.pad.held = Fighter::kInputRight;
    fi.input.pad.pressed = 0;
    rex::CallVirtual<void>(g, f, Fighter::kSlotStep);
    const int32_t action = rex::CallVirtual<int32_t>(g, f, Fighter::kSlotActionNumber);
    EXPECT_EQ(action, c.walks ? 22 : 16) << "event " << int(c.event) << ", linked " << c.linked;
    EXPECT_EQ(int32_t(fi.object.body.position[0]) != x, c.walks)
        << "event " << int(c.event) << ", linked " << c.linked;
  }
  GameStateView(g).stageEvent = 0;
  ObjectRegistry::DestroyAll(g);
}

// Reaction code 14 launches a knocked-out fighter (gauge A below 0), which lands knocked down, and
// leaves one still in the fight standing.
TEST(PlayImage, ReactionCode14LaunchesAKnockedOutFighterOnly) {
  PlayGame game;
  game.Start();
  const rex::Guest g = game.g();
  ObjectRegistry::Init(g, 8);
  constexpr uint8_t kKind = 12;
  const rex::GuestAddr f = SpawnWithItsFile(game, kKind, 1, 0);
  ASSERT_NE(f, 0u);
  Fighter& fi = g.ref<Fighter>(f);
  const auto action = [&] { return rex::CallVirtual<int32_t>(g, f, Fighter::kSlotActionNumber); };
  for (const int16_t gauge : {int16_t(-1), int16_t(10)}) {
    Fighter::StartAction16WithResets(g, f);
    fi.object.actor.gaugeA = gauge;
    fi.object.actor.reactionCode = 14;
    fi.object.actor.hitStrength = 16;
    rex::CallVirtual<void>(g, f, GameObject::kSlotUpdate);
    if (gauge < 0) {
      EXPECT_EQ(action(), 100) << "the knock-out's launch";
      EXPECT_EQ(fi.object.actor.command, 9);
      int frames = 0;
      while (frames < 400 && action() != 114) {
        rex::CallVirtual<void>(g, f, GameObject::kSlotUpdate);
        ++frames;
      }
      EXPECT_EQ(action(), 114) << "it lands knocked down";
    } else {
      EXPECT_EQ(action(), 16) << "still in the fight, it stays";
    }
  }
  ObjectRegistry::DestroyAll(g);
}

// Order 104 (slot 119), which the stages give their kind-10 fighters standing, is kind 10's dash:
// it carries the fighter along its facing and ends, and the fighter stands again. Other kinds, and
// a kind-10 fighter that is not standing, do nothing on it.
TEST(PlayImage, Order104DashesAKind10FighterAlongItsFacingToAStand) {
  PlayGame game;
  game.Start();
  const rex::Guest g = game.g();
  ObjectRegistry::Init(g, 8);
  const auto fighterOf = [&](uint8_t kind, uint32_t slot) {
    const rex::GuestAddr f = SpawnWithItsFile(game, kind, slot, Fixed16(1024));
    EXPECT_NE(f, 0u);
    Fighter::StartAction16WithResets(g, f);
    g.ref<Fighter>(f).object.body.facing = 1;
    return f;
  };
  const auto action = [&](rex::GuestAddr f) {
    return rex::CallVirtual<int32_t>(g, f, Fighter::kSlotActionNumber);
  };
  const auto x = [&](rex::GuestAddr f) {
    return int32_t(g.ref<Fighter>(f).object.body.position[0]);
  };
  constexpr int32_t kDash = 218, kRush = 104;

  const rex::GuestAddr f = fighterOf(10, 8);
  rex::CallVirtual<void>(g, f, stage_fighter::kSlotPose, kRush);
  EXPECT_EQ(action(f), kDash);
  EXPECT_EQ(g.ref<Fighter>(f).object.actor.command, 36);
  rex::CallVirtual<void>(g, f, stage_fighter::kSlotPose, kRush);  // given again while it dashes
  EXPECT_EQ(action(f), kDash);
  int frames = 0;
  while (frames < 400 && action(f) != 16) {
    rex::CallVirtual<void>(g, f, GameObject::kSlotUpdate);
    ++frames;
  }
  EXPECT_EQ(action(f), 16) << "the dash ends and the fighter stands again";
  EXPECT_LT(x(f), Fixed16(1024 - 272)) << "far along its facing (to the left)";

  const rex::GuestAddr other = fighterOf(12, 9);
  rex::CallVirtual<void>(g, other, stage_fighter::kSlotPose, kRush);
  EXPECT_EQ(action(other), 16);
  EXPECT_EQ(x(other), Fixed16(1024));
  ObjectRegistry::DestroyAll(g);
}

// What runs before each think (slot 189) of a fighter linked to its controller while a stage runs
// its event: the stage's scripts write the input words before the fighters' updates, so the
// reset sets aside the words it finds where the fighter's slot command is under way, or was under
// way at its last update and is finished now (a press on the call that finishes a command), and
// the fighter is under the neutral command; the neutral command then reads them, not the think's.
// A command finished earlier (1) or none (0), another command: the fighter stands, whatever its
// think writes; no event: the think's words drive it (its left turns it). A kind whose class resets
// its own input members too (kind 8) gets its script's words the same way.
TEST(PlayImage, TheResetBeforeEachThinkKeepsAScriptsWordsForTheFighterItDrives) {
  PlayGame game;
  game.Start();
  const rex::Guest g = game.g();
  const rex::GuestAddr stage = StartStage(game, 48);
  ASSERT_NE(stage, 0u);
  g.ref<StateLatch>(kSceneSwitchLatch).current = 8;
  constexpr int32_t kSlot = 0;
  constexpr uint32_t kScriptPress = 0x100;  // a ground attack (kPlayImageGroundAttack)
  // The think's left turns the fighter, which stands facing right.
  constexpr int32_t kStand = 16, kTurn = 17;
  struct Case {
    uint32_t kind;
    uint8_t event;
    int32_t slotCommandBefore, slotCommand;
    uint8_t command;
    int32_t action;
  };
  for (const Case c :
       {Case{0, 1, 7, 7, 1, kPlayImageGroundAttack}, Case{0, 1, 7, 1, 1, kPlayImageGroundAttack},
        Case{0, 1, 1, 1, 1, kStand}, Case{0, 1, 0, 0, 1, kStand}, Case{0, 1, 7, 7, 2, kStand},
        Case{0, 0, 7, 7, 1, kTurn}, Case{8, 1, 7, 1, 1, kPlayImageGroundAttack}}) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", event " << int(c.event)
                                    << ", slot command " << c.slotCommandBefore << " then "
                                    << c.slotCommand << ", command " << int(c.command));
    const rex::GuestAddr f = SpawnStageFighter(g, c.kind, kSlot, 0, 0, 1, 1);
    ASSERT_NE(f, 0u);
    ASSERT_NE(HandleGet(g, rex::AddrOf(f, &GameObject::controlLink)), 0u) << "linked";
    Fighter& fi = g.ref<Fighter>(f);
    Fighter::StartAction16WithResets(g, f);
    GameState& gs = GameStateView(g);
    gs.stageEvent = c.event;
    be<int32_t>& slot_command = g.ref<Stage>(stage).slotCommandBlock.commands[kSlot];
    // The update before, then this one: the script's press, the reset, the think's walk left.
    slot_command = c.slotCommandBefore;
    rex::CallVirtual<void>(g, f, Fighter::kSlotBeforeThink);
    gs.stageFrames = gs.stageFrames + 1;
    slot_command = c.slotCommand;
    fi.object.actor.command = c.command;
    fi.input.pad.pressed = kScriptPress;
    rex::CallVirtual<void>(g, f, Fighter::kSlotBeforeThink);
    fi.object.actor.command = 1;
    fi.input.pad.held = Fighter::kInputLeft;
    fi.input.pad.pressed = 0;
    rex::CallVirtual<void>(g, f, Fighter::kSlotStep);
    EXPECT_EQ(rex::CallVirtual<int32_t>(g, f, Fighter::kSlotActionNumber), c.action);
    gs.stageEvent = 0;
    ObjectRegistry::DestroyAll(g);
    gs.stageFrames = gs.stageFrames + 1;
  }
}

namespace {
// Starts the game with a registry of eight objects and answers a cleared spawn record.
rex::GuestAddr StartWithSpawnRecord(PlayGame& game) {
  game.Start();
  ObjectRegistry::Init(game.g(), 8);
  const rex::GuestAddr spawn = game.heap().Alloc(sizeof(SpawnRecord));
  ClearSpawnRecord(game.g(), spawn);
  return spawn;
}
}  // namespace

// What runs before each think (slot 189) resets the class's own input members with the base's
// where the class has a reset of its own: a window armed for five frames is closed, in a class of
// its own and in one built on another kind's, which keeps its base's reset; kind 28's own reset
// leaves the windows of kind 27's class, which it is built on, as they are.
TEST(PlayImage, TheResetBeforeEachThinkClosesTheClasssOwnWindows) {
  PlayGame game;
  const rex::GuestAddr spawn = StartWithSpawnRecord(game);
  const rex::Guest g = game.g();
  struct Case {
    uint8_t kind;
    uint32_t window;  // the first window (a SequenceTimer) the case arms
    int32_t left;     // its count after the reset
  };
  for (const Case c : {Case{0, 1892, 0},  Case{24, 1892, 0}, Case{1, 1884, 0},  Case{13, 1884, 0},
                       Case{2, 1884, 0},  Case{4, 2156, 0},  Case{5, 1896, 0},  Case{15, 1884, 0},
                       Case{19, 1884, 0}, Case{23, 1952, 0}, Case{25, 2020, 0}, Case{26, 1904, 0},
                       Case{27, 1884, 0}, Case{28, 3048, 0}, Case{28, 1884, 5}, Case{33, 1900, 0},
                       Case{45, 1884, 0}, Case{47, 1904, 0}, Case{53, 1904, 0}, Case{48, 1884, 0},
                       Case{49, 1884, 0}, Case{51, 1892, 0}, Case{52, 1892, 0}}) {
    SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << ", window +" << c.window);
    const rex::GuestAddr f = SpawnFighter(g, spawn, c.kind, 1, 0, 0);
    ASSERT_NE(f, 0u);
    const rex::GuestAddr output = rex::AddrOf(f + c.window, &SequenceTimer::output);
    TimedCallbackSlot::Start(g, output, 5);
    rex::CallVirtual<void>(g, f, Fighter::kSlotBeforeThink);
    EXPECT_EQ(g.ref<TimedCallbackSlot>(output).count, c.left);
    ObjectRegistry::DestroyAll(g);
  }
}

// Kinds 19 and 20's computer players arm their specials through the fighter's slot 120 (kind 15's
// arming, the armed input at +1884) once the fighter's gate (slot 231) lets the special start:
// kind 20's think from 80.0 to 128.0 (special 100, on one frame in 16 of its second draw), kind
// 19's from 160.0 to 512.0 in its mode 19 (special 100 or 101, of which kind 15's class arms 100).
TEST(PlayImage, Kinds19And20ArmTheirSpecialsThroughTheirGates) {
  PlayGame game;
  game.Start();
  const rex::Guest g = game.g();
  ObjectRegistry::Init(g, 8);
  constexpr uint8_t kSureDecisions = 250;
  struct Case {
    uint8_t kind;
    uint16_t controller;  // the controller kind, and its mode in the high byte
    int32_t dx;
    void (*think)(rex::Guest, rex::GuestAddr);
  };
  for (const Case c : {Case{20, 9, 100, &FighterKind20Controller::Think},
                       Case{19, 20 | (FighterKind19Controller::kModeLongRange << 8), 300,
                            &FighterKind19Controller::ThinkA}}) {
    SCOPED_TRACE(testing::Message() << "kind " << int(c.kind));
    const rex::GuestAddr f = SpawnStageFighter(g, c.kind, 0, 0, 0, 1, c.controller);
    const rex::GuestAddr target = SpawnStageFighter(g, 15, 1, rex::ppc::Fixed16(c.dx), 0, 1, 0);
    ASSERT_NE(f, 0u);
    ASSERT_NE(target, 0u);
    const rex::GuestAddr controller = HandleGet(g, rex::AddrOf(f, &GameObject::controlLink));
    ASSERT_NE(controller, 0u);
    HandleRelease(g, rex::AddrOf(controller, &FighterController::third), target);
    // A decision stat that wins nearly every difficulty roll.
    g.ref<Fighter>(f).object.actor.stats[2] = kSureDecisions;
    const auto& armed = g.ref<FighterKind15>(f).armedInput.output.count;
    constexpr int kThinks = 1000;
    int thinks = 0;
    while (armed <= 0 && thinks < kThinks) {
      c.think(g, controller);
      ++thinks;
    }
    EXPECT_GT(armed, 0) << "no special armed in " << thinks << " thinks";
    ObjectRegistry::DestroyAll(g);
  }
}

// The armed input of kinds 15 and 19 to 21 (+1884), armed through the special-move request (slot
// 120) for 9 steps, counts down by one each animation step of the fighter's update, through the
// input step the classes' tables hold: while the fighter winds up and strikes (the play data's
// attack frames ask for no follow-up) it runs out, and the ground follow-ups of the frames after
// (slot 199, FighterKind15::FireArmedInput) play nothing; armed again, it plays at the next
// frame's follow-up, which the class's gate (slot 231) lets through for its group: the armed side
// turned to, and the armed action (slot 264) started, the class's action 64.
TEST(PlayImage, TheKind15FamilysArmedInputRunsOutOrPlaysTheArmedAction) {
  PlayGame game;
  game.Start();
  const rex::Guest g = game.g();
  ObjectRegistry::Init(g, 8);
  constexpr uint32_t kArmFacingRight = 9;  // the request code that arms the side 1
  constexpr int32_t kArmedSteps = 9;
  constexpr int32_t kStand = 16, kArmedAction = 64;
  constexpr uint8_t kKinds[] = {15, 19, 20, 21};
  ForEachKindWithoutAController(game, kKinds, [&](uint8_t kind, rex::GuestAddr f) {
    Fighter& fi = g.ref<Fighter>(f);
    const auto& armed = g.ref<FighterKind15>(f).armedInput.output.count;
    const auto action = [&] { return rex::CallVirtual<int32_t>(g, f, Fighter::kSlotActionNumber); };
    fi.object.body.facing = 0;
    rex::CallVirtual<void>(g, f, kind_slot::kRequestInputSequence, kArmFacingRight, 0u);
    ASSERT_EQ(armed, kArmedSteps);
    // The ground attack: kind 15's own (action 64), the others' the shared one.
    rex::CallVirtual<uint32_t>(g, f, Fighter::kSlotCommonHandlerA);
    ASSERT_EQ(action(), kind == 15 ? 64 : kPlayImageGroundAttack);
    // One down a step to 0: the first step after which the count reads otherwise, if any.
    int32_t steps = 0, off_at = -1, off_count = 0;
    int updates = 0;
    for (; updates < 100 && !(action() == kStand && steps > 2 * kArmedSteps); ++updates) {
      rex::CallVirtual<void>(g, f, GameObject::kSlotUpdate);
      steps += fi.stepsThisUpdate;
      if (off_at < 0 && armed != std::max(kArmedSteps - steps, 0)) {
        off_at = steps;
        off_count = armed;
      }
    }
    EXPECT_EQ(off_at, -1) << "the count read " << off_count << " after " << off_at << " steps";
    ASSERT_EQ(action(), kStand) << "the attack played through in " << updates << " updates";
    for (int u = 0; u < 4; ++u) rex::CallVirtual<void>(g, f, GameObject::kSlotUpdate);
    EXPECT_EQ(fi.object.body.facing, 0) << "nothing played once the input had run out";
    EXPECT_EQ(armed, 0);
    // Armed on the ground, it plays at the next frame's follow-up.
    rex::CallVirtual<void>(g, f, kind_slot::kRequestInputSequence, kArmFacingRight, 0u);
    rex::CallVirtual<void>(g, f, GameObject::kSlotUpdate);
    EXPECT_EQ(fi.object.body.facing, 1);
    EXPECT_EQ(armed, 0);
    EXPECT_EQ(action(), kArmedAction);
  });
}

// Kind 2's armed records (kinds 2 and 7 of its class, and kind 54's class, built on it) play
// through the play image's tables: the class's gate (slot 231) lets groups 3 and 4 start, those of
// the armed records, and no other; record B, armed through the special-move request (code 202),
// starts its follow-up at the air follow-up (slot 200, FighterKind02::TriggerArmedFollowUps): the
// fast dive (slot 273, action 223), once.
TEST(PlayImage, KindTwosArmedRecordsPlayWhereTheirGroupsMayStart) {
  PlayGame game;
  game.Start();
  const rex::Guest g = game.g();
  ObjectRegistry::Init(g, 8);
  constexpr uint32_t kArmRecordB = 202, kGroups = 7;
  constexpr int32_t kFastDive = 223;
  constexpr uint8_t kKinds[] = {2, 7, 54};
  ForEachKindWithoutAController(game, kKinds, [&](uint8_t, rex::GuestAddr f) {
    for (uint32_t group = 0; group < kGroups; ++group) {
      EXPECT_EQ(uint8_t(rex::CallVirtual<uint32_t>(g, f, kind_slot::kCheckActionGate, group)),
                group == 3 || group == 4 ? 1 : 0)
          << "group " << group;
    }
    const auto follow_up = [&] {
      return rex::CallVirtual<uint32_t>(g, f, input_slot::kFollowUp10Air);
    };
    EXPECT_EQ(follow_up(), 0u) << "nothing armed";
    rex::CallVirtual<void>(g, f, kind_slot::kRequestInputSequence, kArmRecordB, 0u);
    EXPECT_EQ(follow_up(), 1u);
    EXPECT_EQ(rex::CallVirtual<int32_t>(g, f, Fighter::kSlotActionNumber), kFastDive);
    EXPECT_EQ(follow_up(), 0u) << "the record is spent";
  });
}

// Kind 37 standing under the neutral command takes off into its flight (command 35, in the stand)
// where a walking fighter would move, but not while an event runs; in the air it takes off again.
TEST(PlayImage, TheNeutralCommandTakesKind37IntoItsFlightUnlessAnEventRuns) {
  PlayGame game;
  const rex::GuestAddr spawn = StartWithSpawnRecord(game);
  const rex::Guest g = game.g();
  const rex::GuestAddr f = SpawnFighter(g, spawn, 37, 1, 0, 0);
  ASSERT_NE(f, 0u);
  Fighter& fi = g.ref<Fighter>(f);
  GameState& gs = GameStateView(g);
  struct Case {
    uint8_t event;
    int32_t y;
    uint8_t command;
  };
  for (const Case c : {Case{1, 0, 1}, Case{0, 0, kKind37FlightCommand},
                       Case{0, -Fixed16(40), kKind37FlightCommand}}) {
    gs.stageEvent = c.event;
    Fighter::StartAction16WithResets(g, f);
    fi.object.body.position[1] = c.y;
    fi.input.pad.held = Fighter::kInputRight | Fighter::kInputAct;
    fi.input.pad.pressed = 0;
    rex::CallVirtual<void>(g, f, Fighter::kSlotStep);
    EXPECT_EQ(fi.object.actor.command, c.command) << "event " << int(c.event) << ", y " << c.y;
    EXPECT_EQ(rex::CallVirtual<int32_t>(g, f, Fighter::kSlotActionNumber), 16)
        << "it neither walks nor jumps on its steering";
  }
  gs.stageEvent = 0;
  ObjectRegistry::DestroyAll(g);
}

// The stage scripts' move to a place (slot 117) runs a far fighter, walks a near one by its input
// word and answers 0 once it stands there; a stage script's walk then leaves no direction behind.
TEST(PlayImage, TheScriptsMoveToAPlaceRunsWalksAndArrives) {
  PlayGame game;
  const rex::GuestAddr spawn = StartWithSpawnRecord(game);
  const rex::Guest g = game.g();
  const rex::GuestAddr f = SpawnFighter(g, spawn, 12, 1, 0, 0);
  ASSERT_NE(f, 0u);
  Fighter& fi = g.ref<Fighter>(f);
  g.ref<StateLatch>(kSceneSwitchLatch).current = 8;
  GameStateView(g).stageEvent = 1;
  const auto action = [&] { return rex::CallVirtual<int32_t>(g, f, Fighter::kSlotActionNumber); };
  const auto move_to = [&](int32_t dx) {
    return rex::CallVirtual<uint32_t>(g, f, stage_fighter::kSlotMoveTo,
                                      int32_t(fi.object.body.position[0]) + dx, 0);
  };
  struct Case {
    int32_t dx;
    uint32_t answer;
    int32_t action;
    uint32_t input;
  };
  // The arrival finds the walk's direction still held from the tick before.
  for (const Case c : {Case{Fixed16(200), 3, 23, 0}, Case{Fixed16(10), 1, 22, Fighter::kInputRight},
                       Case{0, 0, 16, 0}}) {
    fi.input.pad.held = c.dx == 0 ? Fighter::kInputRight : 0;
    EXPECT_EQ(move_to(c.dx), c.answer) << "dx " << c.dx;
    EXPECT_EQ(action(), c.action) << "dx " << c.dx;
    EXPECT_EQ(uint32_t(fi.input.pad.held), c.input) << "dx " << c.dx;
  }
  GameStateView(g).stageEvent = 0;
  ObjectRegistry::DestroyAll(g);
}

// The frame update's new-frame hooks on the play image: a strike opens its fighter to its hit
// once, on the update that enters its first striking frame, though that frame shows for several
// steps and the frame after it is entered by a step too.
TEST(PlayImage, AStrikeOpensItsHitOnceOnEnteringItsFirstStrikingFrame) {
  PlayGame game;
  game.Start();
  const rex::Guest g = game.g();
  ObjectRegistry::Init(g, 8);
  constexpr uint8_t kKind = 12;
  const rex::GuestAddr f = SpawnWithItsFile(game, kKind, 1, 0);
  ASSERT_NE(f, 0u);
  Fighter& fi = g.ref<Fighter>(f);
  Fighter::StartAction16WithResets(g, f);
  fi.input.pad.held = 0;
  fi.input.pad.pressed = 0x100;
  rex::CallVirtual<void>(g, f, Fighter::kSlotStep);
  ASSERT_EQ(rex::CallVirtual<int32_t>(g, f, Fighter::kSlotActionNumber), kPlayImageGroundAttack);
  std::vector<int32_t> opened_on;
  for (int frame = 0; frame < 40 && rex::CallVirtual<int32_t>(g, f, Fighter::kSlotActionNumber) ==
                                        kPlayImageGroundAttack;
       ++frame) {
    fi.object.actor.hitMask = 0;
    fi.input.pad.held = fi.input.pad.pressed = 0;
    rex::CallVirtual<void>(g, f, GameObject::kSlotUpdate);
    if (fi.object.actor.hitMask == 0xFFFFFFFFu) opened_on.push_back(fi.sprite.base.frame);
  }
  EXPECT_EQ(opened_on, std::vector<int32_t>{kStrikeFrom});
  ObjectRegistry::DestroyAll(g);
}

TEST(PlayImage, StageType1IsMadeByCreateStageAndRunsItsFirstEvent) {
  PlayGame game;
  game.Start();
  const std::set<rex::GuestAddr> before = game.UnansweredAddresses();
  const rex::GuestAddr stage = StartStage(game, 1);
  ASSERT_NE(stage, 0u);
  EXPECT_EQ(game.g().u32(stage), StageType01::kVTable);
  GameState& gs = GameStateView(game.g());
  TickStage(game, stage);
  EXPECT_NE(game.g().ref<Stage>(stage).eventTask, 0u);
  EXPECT_EQ(gs.stageEvent, 1);
  for (int i = 0; i < 120; ++i) TickStage(game, stage);
  EXPECT_EQ(gs.stageEvent, 1);  // the party waits for its entrance
  // The principals brought back into the empty slots: kind 1 is the first of them.
  const rex::GuestAddr respawned = SlotFighter(game.g(), 0);
  ASSERT_NE(respawned, 0u);
  EXPECT_EQ(game.g().ref<GameObject>(respawned).body.kind, 1);
  EXPECT_EQ(ReachedByTheStage(game, before), std::set<rex::GuestAddr>{});
}

TEST(PlayImage, StageType4IsMadeByCreateStageAndEndsPastItsCentre) {
  PlayGame game;
  game.Start();
  const std::set<rex::GuestAddr> before = game.UnansweredAddresses();
  const rex::GuestAddr stage = StartStage(game, 4);
  ASSERT_NE(stage, 0u);
  EXPECT_EQ(game.g().u32(stage), StageType04::kVTable);
  GameState& gs = GameStateView(game.g());
  TickStage(game, stage);
  EXPECT_EQ(gs.scriptByte945, 0);
  game.g().ref<PlayWork>(GetPlayWork(game.g())).centreX = StageType04::kExitCentre + 1;
  TickStage(game, stage);
  EXPECT_EQ(gs.scriptByte945, -1);
  EXPECT_EQ(gs.nextStageType, 5);
  EXPECT_EQ(game.g().ref<Stage>(stage).eventTask, 0u);
  EXPECT_EQ(ReachedByTheStage(game, before), std::set<rex::GuestAddr>{});
}

TEST(PlayImage, StageType0IsMadeByCreateStageForEveryByteItHasNoClassForAndRunsItsOpening) {
  // The first type past the class rows has no class, nor has any later one.
  constexpr uint8_t kFirstTypeWithoutAClass = uint8_t(kStageClassRows.size());
  for (uint8_t byte : {uint8_t(0), kFirstTypeWithoutAClass, uint8_t(255)}) {
    SCOPED_TRACE(int(byte));
    PlayGame game;
    game.Start();
    const std::set<rex::GuestAddr> before = game.UnansweredAddresses();
    const rex::GuestAddr stage = StartStage(game, byte);
    ASSERT_NE(stage, 0u);
    EXPECT_EQ(game.g().u32(stage), StageType00::kVTable);
    GameState& gs = GameStateView(game.g());
    TickStage(game, stage);
    EXPECT_EQ(gs.stageEvent, 1);
    EXPECT_EQ(game.g().ref<Stage>(stage).stepLatch.current, StageType00::kBattlePhase);
    for (int i = 0; i < 120; ++i) TickStage(game, stage);
    EXPECT_EQ(gs.stageEvent, 1);  // the opening waits for its fade and its lines
    // The principals brought back into the empty slots: kind 1 is the first of them.
    const rex::GuestAddr respawned = SlotFighter(game.g(), 0);
    ASSERT_NE(respawned, 0u);
    EXPECT_EQ(game.g().ref<GameObject>(respawned).body.kind, 1);
    EXPECT_EQ(ReachedByTheStage(game, before), std::set<rex::GuestAddr>{});
  }
}

// The wave fights, types 5 and 11, on the play data: event 1 frames the view and brings its
// first event to the banner.
TEST(PlayImage, TheWaveStagesAreMadeByCreateStageAndBringTheirFirstEventToTheBanner) {
  struct Case {
    uint8_t type;
    rex::GuestAddr table;
  };
  for (const Case c : {Case{5, StageType05::kVTable}, Case{11, StageType11::kVTable}}) {
    SCOPED_TRACE(int(c.type));
    PlayGame game;
    game.Start();
    const std::set<rex::GuestAddr> before = game.UnansweredAddresses();
    const rex::GuestAddr stage = StartStage(game, c.type);
    ASSERT_NE(stage, 0u);
    EXPECT_EQ(game.g().u32(stage), c.table);
    Stage& s = game.g().ref<Stage>(stage);
    s.stageFader.idle = 1;
    GameState& gs = GameStateView(game.g());
    TickStage(game, stage);
    EXPECT_EQ(gs.stageEvent, 1);
    ASSERT_NE(s.eventTask, 0u);
    EXPECT_EQ(int32_t(s.slotCommandBlock.scroll.targetCentre), Fixed16(960));
    for (int i = 0; i < 80; ++i) TickStage(game, stage);
    // The banner shown: the script waits for it to rest.
    EXPECT_EQ(game.g().ref<StageTask>(s.eventTask).step.pending, 2);  // greeted: on to the guide
    EXPECT_EQ(ReachedByTheStage(game, before), std::set<rex::GuestAddr>{});
  }
}

// Types 7 and 8 on the play data, their script task set at the record they wait for (the task
// itself runs only once the load phase has run): type 7's interlude runs to the stage's end, type
// 8 ends at once.
TEST(PlayImage, TheInterludeAndTheMarkAndEndStageAreMadeByCreateStageAndEndTheirStage) {
  struct Case {
    uint8_t type;
    rex::GuestAddr table;
    int32_t record;
    int ticks;  // until the end byte
  };
  for (const Case c : {Case{7, StageType07::kVTable, 2, 99}, Case{8, StageType08::kVTable, 4, 2}}) {
    SCOPED_TRACE(int(c.type));
    PlayGame game;
    game.Start();
    const std::set<rex::GuestAddr> before = game.UnansweredAddresses();
    const rex::GuestAddr stage = StartStage(game, c.type);
    ASSERT_NE(stage, 0u);
    EXPECT_EQ(game.g().u32(stage), c.table);
    Stage& s = game.g().ref<Stage>(stage);
    ASSERT_NE(s.scriptTask, 0u);
    game.g().ref<StageScriptTask>(s.scriptTask).recordIndex = c.record;
    GameState& gs = GameStateView(game.g());
    gs.slotEntries[1] = 0;  // a player: the interlude's first state waits for none busy
    int n = 0;
    while (gs.scriptByte945 == 0 && n < 400) {
      TickStage(game, stage);
      ++n;
    }
    EXPECT_EQ(n, c.ticks);
    EXPECT_EQ(gs.scriptByte945, -1);
    EXPECT_EQ(ReachedByTheStage(game, before), std::set<rex::GuestAddr>{});
  }
}

// Stage type 2 on the play data: the opening places the party, spawns the kind-10 fighter the
// leader is to meet in the guide slot and walks the leader right; the first state waits there.
TEST(PlayImage, StageType2IsMadeByCreateStageAndWalksItsLeaderIn) {
  PlayGame game;
  game.Start();
  const std::set<rex::GuestAddr> before = game.UnansweredAddresses();
  const rex::GuestAddr stage = StartStage(game, 2);
  ASSERT_NE(stage, 0u);
  EXPECT_EQ(game.g().u32(stage), StageType02::kVTable);
  GameState& gs = GameStateView(game.g());
  TickStage(game, stage);
  const rex::GuestAddr task = game.g().ref<Stage>(stage).eventTask;
  ASSERT_NE(task, 0u);
  EXPECT_EQ(game.g().u32(task), StageType02Task1::kVTable);
  EXPECT_EQ(gs.stageEvent, 1);
  for (int i = 0; i < 120; ++i) TickStage(game, stage);
  EXPECT_EQ(gs.stageEvent, 1);
  EXPECT_EQ(game.g().ref<StageTask>(task).step.current, 1);
  // The leader, of kind 1, brought into the empty first principal slot.
  const int32_t leader = game.g().ref<Stage>(stage).principalSlots[0];
  const rex::GuestAddr f = SlotFighter(game.g(), uint32_t(leader));
  ASSERT_NE(f, 0u);
  EXPECT_EQ(game.g().ref<GameObject>(f).body.kind, 1);
  const rex::GuestAddr guide = SlotFighter(game.g(), StageType02::kGuideSlot);
  ASSERT_NE(guide, 0u);
  EXPECT_EQ(game.g().ref<GameObject>(guide).body.kind, 10);
  EXPECT_EQ(ReachedByTheStage(game, before), std::set<rex::GuestAddr>{});
}

}  // namespace
}  // namespace qf::test

namespace qf::test {
namespace {

// Stage type 9 on the play data: event 1 drops its three kind-15 fighters on its fourth tick and
// greets once the fade-in rests; the falling effect starts only after the event.
TEST(PlayImage, StageType9IsMadeByCreateStageAndDropsItsKind15FightersIn) {
  PlayGame game;
  game.Start();
  const std::set<rex::GuestAddr> before = game.UnansweredAddresses();
  const rex::GuestAddr stage = StartStage(game, 9);
  ASSERT_NE(stage, 0u);
  EXPECT_EQ(game.g().u32(stage), StageType09::kVTable);
  Stage& s = game.g().ref<Stage>(stage);
  s.stageFader.idle = 1;
  for (int i = 0; i < 5; ++i) TickStage(game, stage);
  ASSERT_NE(s.eventTask, 0u);
  EXPECT_EQ(game.g().u32(s.eventTask), StageType09Task1::kVTable);
  EXPECT_EQ(GameStateView(game.g()).stageEvent, 1);
  for (uint32_t slot : {9u, 10u, 11u}) {
    const rex::GuestAddr f = SlotFighter(game.g(), slot);
    ASSERT_NE(f, 0u) << slot;
    EXPECT_EQ(game.g().ref<GameObject>(f).body.kind, 15);
  }
  EXPECT_EQ(game.g().ref<StageTask>(s.eventTask).step.pending, 2);  // greeted: on to the guide
  EXPECT_EQ(uint32_t(game.g().ref<StageType09>(stage).effectCounter), 0u);
  EXPECT_EQ(ReachedByTheStage(game, before), std::set<rex::GuestAddr>{});
}

// Stage type 3 on the play data: the opening places the party around the view's centre 640.0
// with the play area opened to 4096.0, and waits for the stage's fade before the leader walks.
TEST(PlayImage, StageType3IsMadeByCreateStageAndSetsUpItsOpening) {
  PlayGame game;
  game.Start();
  const std::set<rex::GuestAddr> before = game.UnansweredAddresses();
  const rex::GuestAddr stage = StartStage(game, 3);
  ASSERT_NE(stage, 0u);
  EXPECT_EQ(game.g().u32(stage), StageType03::kVTable);
  for (const Handle& h : game.g().ref<StageType03>(stage).effects)
    EXPECT_EQ(uint32_t(h.holder), 0u);
  TickStage(game, stage);
  const rex::GuestAddr task = game.g().ref<Stage>(stage).eventTask;
  ASSERT_NE(task, 0u);
  EXPECT_EQ(game.g().u32(task), StageType03Task1::kVTable);
  EXPECT_EQ(GameStateView(game.g()).stageEvent, 1);
  for (int i = 0; i < 10; ++i) TickStage(game, stage);
  EXPECT_GE(game.g().ref<StageTask>(task).step.current, 1);
  const Stage& s = game.g().ref<Stage>(stage);
  EXPECT_EQ(int32_t(s.slotCommandBlock.scroll.targetCentre), 0x2800000);
  EXPECT_EQ(int32_t(game.g().ref<PlayWork>(GetPlayWork(game.g())).scrollRight), 0x10000000);
  EXPECT_EQ(ReachedByTheStage(game, before), std::set<rex::GuestAddr>{});
}

// The floor's dust and debris (EffectB01 from the fighters' feet, EffectB20 and EffectB03 from the
// attack objects' sweeps) and the sparks of a damaged kind-55 fighter (EffectB04, EffectB05) run
// their display's animation through their tables' update and step and finish at its end (the play
// image's animation tables are empty: at the first update), and their tables hold the destructor
// the reaping pass calls.
TEST(PlayImage, TheFloorsDustAndDebrisPlayTheirAnimationThroughAndEnd) {
  PlayGame game;
  game.Start();
  const rex::Guest g = game.g();
  const rex::GuestAddr block = game.heap().Alloc(sizeof(EffectEmitBlock));
  std::memset(g.host(block), 0, sizeof(EffectEmitBlock));
  struct Case {
    const char* cls;
    rex::GuestAddr table;
    rex::GuestAddr (*spawn)(rex::Guest g, rex::GuestAddr block);
  };
  const Case cases[] = {
      {"EffectB01", 0x8200EA40,
       [](rex::Guest g, rex::GuestAddr) { return SpawnEffectB01At(g, 0, 0, 0, 256, 0); }},
      {"EffectB03", 0x8200EB58,
       [](rex::Guest g, rex::GuestAddr b) { return SpawnEffectB03FromEmitter(g, b); }},
      {"EffectB20", 0x8200F208,
       [](rex::Guest g, rex::GuestAddr b) { return SpawnEffectB20FromEmitter(g, b); }},
      {"EffectB04", 0x8200EBB0,
       [](rex::Guest g, rex::GuestAddr b) { return SpawnEffectB04FromEmitter(g, b); }},
      {"EffectB05", 0x8200EC08,
       [](rex::Guest g, rex::GuestAddr b) { return SpawnEffectB05FromEmitter(g, b); }},
  };
  for (const Case& c : cases) {
    const rex::GuestAddr effect = c.spawn(g, block);
    ASSERT_NE(effect, 0u) << c.cls;
    ASSERT_EQ(g.ref<GameObject>(effect).base.vtable.get(), c.table) << c.cls;
    EXPECT_NE(g.u32(c.table + 4 * GameObject::kSlotDeletingDestructor), 0u) << c.cls;
    EXPECT_EQ(g.ref<GameObject>(effect).finished, 0) << c.cls;
    rex::CallVirtual<void>(g, effect, GameObject::kSlotUpdate);
    EXPECT_EQ(g.ref<GameObject>(effect).finished, 1)
        << c.cls << ": finished at its animation's end";
  }
}

}  // namespace
}  // namespace qf::test
