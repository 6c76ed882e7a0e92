// The words of the image's class tables, from the class declarations alone: each (image table,
// slot) that a declared class's row names gets a code address of its own, so that the class pass
// answers it with the row's routine as it does on the game's image, or, for a row naming a guest
// routine by address, that address. Two classes naming one slot
// of one table get one word, as the image has one.
#pragma once

#include <cstdint>
#include <map>
#include <span>

#include "rex/ppc/class_table.h"
#include "tests/support/guest_fixture.h"

namespace qf::test {

// Past the code range of every routine the image places, so that only the pass answers them.
inline constexpr rex::GuestAddr kFirstClassSlotWord = 0x82A00000;

// Past those: the words a fixture plants for the classes every test of it draws with (the
// sprites'), apart from the words its tests plant from kFirstClassSlotWord with maps of their own.
inline constexpr rex::GuestAddr kFirstFixtureClassSlotWord = 0x82A40000;

// Plants a word at each (image table, slot) the rows of `tables` name that has none yet in
// `words` (table word address -> the word planted there); the words are handed out in order from
// `first`. Answers the number of words planted by this call.
uint32_t PlantClassTableWords(ImageBuilder& image, std::span<const rex::ClassTable* const> tables,
                              std::map<rex::GuestAddr, rex::GuestAddr>& words,
                              rex::GuestAddr first = kFirstClassSlotWord);

}  // namespace qf::test
