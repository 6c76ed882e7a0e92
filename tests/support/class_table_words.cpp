#include "tests/support/class_table_words.h"

namespace qf::test {

uint32_t PlantClassTableWords(ImageBuilder& image, std::span<const rex::ClassTable* const> tables,
                              std::map<rex::GuestAddr, rex::GuestAddr>& words,
                              rex::GuestAddr first) {
  uint32_t planted = 0;
  for (const rex::ClassTable* t : tables) {
    if (t->laid_out_at_run_time()) continue;
    for (const rex::SlotRow& row : t->rows) {
      const rex::GuestAddr at = t->image + 4 * row.slot;
      // A row naming a guest routine by address gets that address, as the image holds it.
      const rex::GuestAddr word = row.fn ? first + 4 * uint32_t(words.size()) : row.address;
      auto [it, added] = words.try_emplace(at, word);
      if (added) {
        image.U32(at, it->second);
        ++planted;
      }
    }
  }
  return planted;
}

}  // namespace qf::test
