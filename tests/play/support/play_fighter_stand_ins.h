// The play image's own routines in the fighter classes' tables, for slots whose routine the game
// image holds and no table of it names. Here, for every fighter class whose table leaves the slot
// empty (or the classes named, over the base class's routines that the play image gives the
// others):
//   - the neutral command (command 1, slot 18) and the knock-down's command 17 (slot 45);
//   - the gates of the movement choices (slots 213, 214 and 215), the lane gate (216) and the
//     reaction button's gate (217);
//   - the guard stances (slots 66 to 68, and 70 to 72);
//   - the ground attack starts (slots 73 to 80, and 101 to 106);
//   - reaction codes 14 and 15 (slots 155 and 156);
//   - the reset before each think (slot 189);
//   - the animation number (slot 244) and the frame update's two new-frame hooks (245 and 249);
//   - the stage scripts' move to a place (slot 117) and orders (slot 119);
//   - kind 37's set-up (slot 16) and kind 10's dash step (slot 260);
//   - the special-move gate of kinds 19 to 21, and the gate of kinds 2, 54 and 15 for the groups
//     of their armed inputs (slot 231);
//   - the input step of kinds 15 and 19 to 21 (slot 114), which counts their armed input down,
//     and their armed action (slot 264).
// In play_image.cpp: the handler of every other command whose step no table names
// (PlayImageCommandStandIn, in the command slots of kCommandSlots), and kind 4's teardown
// (PlayImageKind04Teardown, in slot 0 of its class's table). Each does the least its callers rely
// on and calls only built routines; the game never calls them by name. With the game image those
// slots hold the image's own code.
#pragma once

#include <cstdint>
#include <vector>

#include "rex/ppc/guest.h"

namespace qf::test {

// One slot of the fighter classes' tables: `cls` names the class (nullptr: every fighter class
// whose table does not answer the slot itself).
struct FighterStandIn {
  const char* cls;
  uint32_t slot;
  rex::GuestAddr routine;
  const char* what;
};

// The stand-ins, each with its slot and the classes whose tables take it.
std::vector<FighterStandIn> PlayImageFighterStandIns();

// The ground attack the play image's attack slots start (an action of the attack animations,
// which strike on their frames 3 to 5).
inline constexpr int32_t kPlayImageGroundAttack = 46;

}  // namespace qf::test
