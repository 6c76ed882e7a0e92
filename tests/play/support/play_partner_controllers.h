// The controller words of the fighter kinds' records on the play image, and the controller kind of
// each kind's own computer player.
#pragma once

#include <cstdint>
#include <iterator>

#include "rex/ppc/guest.h"

namespace qf::test {

// A fighter kind and the controller kind of its own computer player (the one it fights under in
// the arena matches): every built kind that has one. The kinds left out (11, 12, 32, 34, 39, 41,
// 42, 43, 50 and 55: the egg, the plain classes and the fixture) have none.
struct KindController {
  uint8_t kind;
  uint8_t controller;
};
// clang-format off
inline constexpr KindController kKindControllers[] = {
    {0, 1},   {1, 2},   {2, 3},   {3, 4},   {4, 33},  {5, 40},  {6, 5},   {7, 3},   {8, 24},
    {9, 34},  {10, 14}, {13, 2},  {14, 37}, {15, 8},  {16, 3},  {17, 3},  {18, 3},  {19, 20},
    {20, 9},  {21, 19}, {22, 21}, {23, 16}, {24, 1},  {25, 23}, {26, 31}, {27, 18}, {28, 18},
    {29, 42}, {30, 12}, {31, 12}, {33, 17}, {35, 7},  {36, 6},  {37, 10}, {38, 11}, {40, 25},
    {44, 30}, {45, 32}, {46, 35}, {47, 36}, {48, 38}, {49, 39}, {51, 41}, {52, 43}, {53, 36},
    {54, 3},  {56, 34},
};
// clang-format on
static_assert(std::size(kKindControllers) == 47);
// The controller kind of `kind`'s computer player; 0 for a kind without one.
constexpr uint8_t KindControllerOf(uint8_t kind) {
  for (const KindController& k : kKindControllers) {
    if (k.kind == kind) return k.controller;
  }
  return 0;
}

// A kind record's controller word: the controller kind, its parameter in the high byte. For
// controller 8's family (controller kinds 8, 9, 19 and 20) the parameter chooses the opening: 0 the
// walk-in, kWaitingParameter the waiting pose, which engages a target that comes within reach.
inline constexpr uint32_t kWaitingParameter = 1;
constexpr uint16_t ControllerWord(uint8_t controller, uint32_t parameter) {
  return uint16_t(controller | parameter << 8);
}

// After the kind records are laid out (the image's and those the built code lays out at run
// time): the controller word of every kind's record (the controller kind of its own computer
// player, parameter 0), which scene 10 reads for its partner once the partner's control option
// hands it to the computer, and survival's spawns for their enemies.
void PlantKindControllerWords(rex::Guest g);

}  // namespace qf::test
