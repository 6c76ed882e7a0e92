// The translated game's class tables: every module's declared tables, joined in the order of the
// folders, and the pass that binds them once the image is mapped (the program's start-up and the
// tests' fixtures run the same).
#pragma once

#include <cstdint>
#include <span>

#include "rex/ppc/class_table.h"

namespace qf {

std::span<const rex::ClassTable* const> GameClassTables();
rex::ClassBindReport BindGameClasses(uint8_t* base);

}  // namespace qf
