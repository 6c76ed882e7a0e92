// The declared tables of a family of alike classes whose constructor rows each name the image's
// table of their class and its number (EffectC<number>, ...): one table per row that names one,
// with no host rows (what their slots name is registered at its own address). A family's module
// lists them all with `kList` (ClassListOf, for a family declared otherwise).
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <span>
#include <type_traits>

#include "rex/ppc/class_table.h"

namespace qf {

// A class's name: its family's prefix and its number, of `digits` digits at least ("EffectC" and
// 2: "EffectC02").
struct ClassName {
  char text[32];
};
constexpr ClassName NumberedClassName(const char* prefix, unsigned number, unsigned digits = 2) {
  ClassName name{};
  size_t at = 0;
  while (prefix[at] && at < sizeof name.text - 4) {
    name.text[at] = prefix[at];
    ++at;
  }
  if (number >= 100 || digits >= 3) name.text[at++] = char('0' + number / 100 % 10);
  if (number >= 10 || digits >= 2) name.text[at++] = char('0' + number / 10 % 10);
  name.text[at] = char('0' + number % 10);
  return name;
}

// The list of a family's declared tables, for its module's class list.
template <const auto& Tables>
constexpr auto ClassListOf() {
  std::array<const rex::ClassTable*, std::size(Tables)> list{};
  for (size_t i = 0; i < list.size(); ++i) list[i] = &Tables[i];
  return list;
}

// The slot rows a family declares for one of its classes, by the class's image table.
struct ImageClassRows {
  rex::GuestAddr table;
  std::span<const rex::SlotRow> rows;
};
inline constexpr std::array<ImageClassRows, 0> kNoClassRows{};

// `Rows`: the family's constructor rows; `Table` and `Number` their members naming the class's
// image table (0: the row stores none of its own) and number (nullptr: the row's index plus
// `First`); `Prefix` the family's name; `ClassRows` the slot rows of the classes that have any.
template <const auto& Rows, auto Table, auto Number, const char* Prefix, unsigned First = 0,
          const auto& ClassRows = kNoClassRows>
struct ImageClassFamily {
  static constexpr unsigned NumberOf(const auto& row, size_t index) {
    if constexpr (std::is_null_pointer_v<decltype(Number)>) {
      return unsigned(index) + First;
    } else {
      return unsigned(row.*Number);
    }
  }
  static constexpr size_t kCount = [] {
    size_t n = 0;
    for (const auto& row : Rows) n += (row.*Table) != 0;
    return n;
  }();
  static constexpr std::array<ClassName, kCount> kNames = [] {
    std::array<ClassName, kCount> names{};
    size_t i = 0, index = 0;
    for (const auto& row : Rows) {
      if (row.*Table) names[i++] = NumberedClassName(Prefix, NumberOf(row, index));
      ++index;
    }
    return names;
  }();
  static constexpr std::array<rex::ClassTable, kCount> kTables = [] {
    std::array<rex::ClassTable, kCount> tables{};
    size_t i = 0;
    for (const auto& row : Rows) {
      if (!(row.*Table)) continue;
      tables[i] = rex::ClassTable{.name = kNames[i].text, .image = row.*Table};
      for (const ImageClassRows& c : ClassRows) {
        if (c.table == row.*Table) tables[i].rows = c.rows;
      }
      ++i;
    }
    return tables;
  }();
  static constexpr auto kList = ClassListOf<kTables>();
};

}  // namespace qf
