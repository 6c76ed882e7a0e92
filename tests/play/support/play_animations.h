// The fighters' animations for the play runs: one small made-up set that every kind shares. Two
// halves in the game's own formats: the kind's fighter file (the sprite pack its fighter binds its
// graphics from: cells, palettes and each animation's frames with their durations), and the kind's
// frame table (image data that the kind's set-up points the fighter at: each frame's record with
// its flags, steps and collision boxes). Both are indexed by the action number, which is the
// sprite's animation number.
#pragma once

#include <cstdint>
#include <vector>

#include "rex/guest_heap.h"
#include "rex/ppc/guest.h"

namespace qf::test {

// The animations of one range of action numbers: frames of `steps` animation steps each. An
// attack's frames from kStrikeFrom to kStrikeTo carry the strike's box ahead of the fighter, and
// the first of them opens its hit (hit-active); its frames before them are its wind-up, with no
// follow-up flags.
// A fighter lying on the floor (`lies`) offers no vulnerable box: the blows of the standing
// fighters pass over it.
struct PlayAnimationRange {
  int32_t first, last;
  uint8_t frames;
  uint8_t steps;
  bool attack;
  bool lies = false;
  // A movement through the air: its frames ask for the follow-ups of a frame in the air.
  bool airborne = false;
};
inline constexpr uint8_t kStrikeFrom = 3;
inline constexpr uint8_t kStrikeTo = 5;

// clang-format off
inline constexpr PlayAnimationRange kPlayAnimations[] = {
    // The base's movements below the opening action: short loops.
    {0, 2, 4, 4, false},
    // The opening action: one pass before the fighter stands.
    {3, 3, 6, 4, false},
    // The poses, stand-ups and turns.
    {4, 15, 4, 4, false},
    // Standing (16) and crouching (18): slow idle loops.
    {16, 18, 4, 8, false},
    // The walk (22), the run (23), the jump and the fall and the base's other movements.
    {19, 29, 4, 4, false},
    // The attacks and the specials: a wind-up, three striking frames, two to recover. Kind 11's
    // strike (66) lands on its frame 5. The movements among them strike nobody and last as long:
    // kind 23's run (30), the guard stances (40 to 45), the lane changes and the hops across lanes
    // (50 and 51, in the air), and the victory pose the arena's ending plays (88).
    {30, 30, 8, 3, false},
    {31, 39, 8, 3, true},
    {40, 45, 8, 3, false},
    {46, 49, 8, 3, true},
    {50, 51, 8, 3, false, false, true},
    {52, 87, 8, 3, true},
    {88, 88, 8, 3, false},
    {89, 95, 8, 3, true},
    // The reactions to hits, the falls and the knock-downs; the fighter lies in the floor
    // landings (101 and 112).
    {96, 100, 4, 4, false},
    {101, 101, 4, 4, false, true},
    {102, 111, 4, 4, false},
    {112, 112, 4, 4, false, true},
    {113, 159, 4, 4, false},
    // The kinds' own actions above them; the dashes and rushes (218 and 219) run longer: kind
    // 10's dash moves from its fourth frame and slows from its twelfth, and the stages' scenes
    // send it past a fighter 272.0 ahead.
    {160, 217, 4, 4, false},
    {218, 219, 16, 3, false},
    {220, 255, 4, 4, false},
};
// clang-format on
// The actions' animations, then the same again for the rules' option, which plays action n's
// animation n + 256.
inline constexpr int32_t kPlayActions = 256;
inline constexpr int32_t kPlayAnimationCount = 2 * kPlayActions;

// The range that holds animation `animation` (of either set).
const PlayAnimationRange& PlayAnimationOf(int32_t animation);

// The fighter file of a kind: a sprite pack with one 32 x 32 cell, palette pages 0 to 18 (the
// pages the kinds' spawn values and their options select) and the animations above, every frame
// showing the cell. The cell's texels and the pages' colours are those of the file's number among
// the fighter files: each page and each kind's cell differ from every other.
std::vector<uint8_t> FighterFile(uint32_t file);

// Writes the frame tables that the kinds' set-ups point their fighters at (image data, and the
// tables the built code lays out at run time), all naming one set of frame records allocated on
// `heap`. Every frame registers a body box and a vulnerable box; an attack's striking frames add a
// hit box ahead of the fighter.
void PlantFighterFrameTables(rex::Guest g, rex::GuestHeap& heap);
// The frame data of the attack objects bound to pack block 2 (image data): a hit box on every
// frame of the animations those classes play, allocated on `heap`.
void PlantShotFrameData(rex::Guest g, rex::GuestHeap& heap);
// The stages' fighter file lists (image data, by stage type): the kinds each stage row's stage
// brings on, whose files it loads as it is entered, allocated on `heap`.
void PlantStageFighterFiles(rex::Guest g, rex::GuestHeap& heap);
// The frame table addresses PlantFighterFrameTables writes (those of the run-time tables once they
// are laid out).
std::vector<rex::GuestAddr> FighterFrameTableAddresses(rex::Guest g);

}  // namespace qf::test
