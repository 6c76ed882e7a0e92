// The base part of every fighter kind's initialisation (also its reset): the graphics bound, the
// base fields reset, the start value taken from the kind's data record, the stat set-up chosen by
// the slot, and the kind's end-of-init slot. Each kind's init stores its data record (+168), its
// animation data (+992) and the scale (+52) first. Main thread only; no locks.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// The slot byte's bit that makes the base init spread the stats at random
// (Fighter::SetupStatsRandom) instead of reading the slot's record (Fighter::SetupStatsFromSlot).
inline constexpr uint8_t kRandomStatsSlotBit = 0x80;  // GameState +984 + slot

// The word +168 of a world object: a fighter's kind record, an attack object's descriptor.
QF_ROUTINE(0x8243FDC8, GuestAddr, GetKindRecord, GuestAddr object);
QF_ROUTINE(0x82479F00, void, InitFighterBase, GuestAddr fighter);
// The loaded data of the fighter kind's sprite file: the name slot 13 gives for the kind record's
// name word, looked up among the files of the resource pack; 0 when it is not loaded.
GuestAddr FindKindGraphicsData(Guest g, GuestAddr fighter);

}  // namespace qf
