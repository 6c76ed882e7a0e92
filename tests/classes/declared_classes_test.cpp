// Every class table the game declares, bound as the program binds them: on an image whose tables
// hold a word of their own at each slot a row names, every row's slot answers the row's routine, no
// word is claimed by two routines, and no row is left with nothing to bind.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game_classes.h"
#include "rex/ppc/class_table.h"
#include "rex/runtime.h"
#include "tests/support/class_table_words.h"
#include "tests/support/guest_fixture.h"

namespace qf::test {
namespace {

using rex::ClassTable;
using rex::GuestAddr;

class DeclaredClassesTest : public GuestTest {
 protected:
  void PlantImageTables(std::span<const ClassTable* const> tables) {
    PlantClassTableWords(image(), tables, words_);
  }

  // The problems of binding `tables`: the pass's own, and any row whose slot does not answer it.
  std::vector<std::string> Check(std::span<const ClassTable* const> tables) {
    PlantImageTables(tables);
    rex::ClassBindReport report = rex::BindClassTables(base(), tables);
    std::vector<std::string> problems = report.problems;
    for (const ClassTable* t : tables) {
      GuestAddr table = rex::ClassTableAddress(*t);
      if (!table) {
        problems.push_back(std::string(t->name) + ": not laid out");
        continue;
      }
      for (const rex::SlotRow& row : t->rows) {
        if (t->laid_out_at_run_time() && row.slot >= t->slots) continue;  // reported by the pass
        GuestAddr word = g().u32(table + 4 * row.slot);
        bool answers = row.fn ? runtime().LookupFunction(word) == row.fn : word == row.address;
        if (!answers) {
          problems.push_back(std::string(t->name) + " slot " + std::to_string(row.slot) +
                             ": does not answer its row");
        }
      }
    }
    return problems;
  }

  std::map<GuestAddr, GuestAddr> words_;
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

TEST_F(DeclaredClassesTest, EveryDeclaredTableBindsEachSlotItNamesAndNoWordTwice) {
  std::span<const ClassTable* const> tables = GameClassTables();
  ASSERT_FALSE(tables.empty());
  std::vector<std::string> problems = Check(tables);
  EXPECT_TRUE(problems.empty()) << Joined(problems);
  // Each table is declared once: listed by one module, in one list.
  std::map<const ClassTable*, int> listed;
  for (const ClassTable* t : tables) ++listed[t];
  for (const auto& [t, n] : listed) EXPECT_EQ(n, 1) << t->name;
}

void Other(rex::PPCContext&, uint8_t*) {}

TEST_F(DeclaredClassesTest, APlantedDoubleBindingAndAPlantedUnboundSlotEachFail) {
  std::span<const ClassTable* const> game = GameClassTables();
  const ClassTable* first_image = nullptr;
  for (const ClassTable* t : game) {
    if (!t->laid_out_at_run_time() && !t->rows.empty()) {
      first_image = t;
      break;
    }
  }
  ASSERT_NE(first_image, nullptr);
  // A second class answering a slot of that table with another routine.
  const rex::SlotRow rival_rows[] = {QF_SLOT_RAW(first_image->rows[0].slot, &Other)};
  const ClassTable rival{.name = "PlantedRival", .image = first_image->image, .rows = rival_rows};
  std::vector<const ClassTable*> doubled(game.begin(), game.end());
  doubled.push_back(&rival);
  std::string found = Joined(Check(doubled));
  EXPECT_NE(found.find("PlantedRival"), std::string::npos) << found;

  // A run-time table whose row names a slot it does not have.
  const rex::SlotRow past_rows[] = {QF_SLOT_RAW(9, &Other)};
  const ClassTable past{.name = "PlantedPast", .slots = 4, .rows = past_rows};
  std::vector<const ClassTable*> unbound(game.begin(), game.end());
  unbound.push_back(&past);
  found = Joined(Check(unbound));
  EXPECT_NE(found.find("PlantedPast slot 9"), std::string::npos) << found;
}

}  // namespace
}  // namespace qf::test
