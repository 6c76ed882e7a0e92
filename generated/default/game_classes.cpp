/*
 * Hands out the joined class-table list and binds that same list against the caller's memory base.
 */
#include "quillfang_pch.h"

#include "game_classes.h"

#include "game_functions.h"

namespace qf {

std::span<const rex::ClassTable* const> GameClassTables() {
  return kGameClassTables;
}

rex::ClassBindReport BindGameClasses(uint8_t* base) {
  return rex::BindClassTables(base, kGameClassTables);
}

}  // namespace qf
