// The play image and the play data on their own: the declared class tables laid out from the
// declarations, words no declaration names left 0; the start-up finding the font and the language
// pack, the initialisers run and the sound ready, and the game's own path when a run leaves a file
// out.
#include "core/packs/resource_pack.h"
#include "core/records/global_records.h"
#include "core/scenes/scene.h"
#include "core/sound/sound_globals.h"
#include "core/text/font_table.h"
#include "generated/default/game_classes.h"
#include "scenes/arena/arena_scenes.h"
#include "tests/play/support/play_game.h"
#include "tests/support/class_table_words.h"

namespace qf::test {
namespace {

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
  EXPECT_EQ(game.g().u32(kScene9Table + 4 * Scene::kSlotTransitionHook), 0u)
      << "a slot no declaration names";
  EXPECT_EQ(game.g().u32(kScene9Table + 4 * Scene::kSlotUpdate), Scene9::UpdateAddress);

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

TEST(PlayData, TheStartUpFindsTheFontAndTheLanguagePackAndAMissingFontTakesTheGamesPath) {
  {
    PlayGame game;
    game.Start();
    EXPECT_NE(game.g().u32(kFontTable), 0u);
    EXPECT_NE(game.g().ref<ResourcePackHandle>(GetResourcePack(game.g())).languagePack.get(), 0u);
  }
  PlayGame game({.missing = {PlayFiles::kFont}});
  game.Start();
  EXPECT_EQ(game.g().u32(kFontTable), 0u);
  EXPECT_TRUE(game.logs().Contains("could not be loaded; no text will be drawn"));
}

TEST(PlayData, TheStartUpRunsTheInitialisersAndTheSoundGetsReadyUnlessItsDataIsLeftOut) {
  {
    PlayGame game;
    EXPECT_GT(game.playImage().initialisers, 0u);
    game.Start();
    EXPECT_EQ(LoadSoundMode(game.g()), kSoundModeReady);
    EXPECT_NE(game.g().u32(kSoundDataFile), 0u);
    // The front-end's frames run the logo screen the start-up asks for first: they reach the
    // platform's console locale query, not built, and image-table slots no description places.
    for (rex::GuestAddr a : game.UnansweredAddresses()) {
      EXPECT_TRUE(a == addr::kGetConsoleLocale || a == 0) << std::hex << a;
    }
  }
  PlayGame game({.missing = {PlayFiles::kSoundDataPath}});
  game.Start();
  EXPECT_TRUE(WaitForGameThreads(
      [&] { return game.logs().Contains("the sound data file 'sound.dat' cannot be loaded"); }));
  EXPECT_NE(LoadSoundMode(game.g()), kSoundModeReady);
}

}  // namespace
}  // namespace qf::test
