// LauncherObject07, the hovering familiar: a launcher that behaves like a small fighter. Its
// creator places four around their owner at once (one per variant 252 .. 255, each its own
// animation of the owner's sprite data and its own kind record), and the owner keeps a handle to
// each. A familiar carries fighter data (kind record, level, stats, gauges A and B) set up by the
// fighter services; every frame its update keeps its gauges full, shakes while hit, spins its
// formation offset, puffs smoke and runs the command method its command byte names. Command 0
// hovers at the familiar's corner of the formation above its owner and now and then starts the
// variant's attack; the attacks fly to the nearest opponent: one holds a beam above it, one drops
// a blast onto the ground below it, one circles it with shots, one rams it; all drain the owner's
// gauge B and hand back to the hover through slot 30. When the owner enters action 114 the
// familiar bursts and ends. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/handles/handle.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"
#include "world/attacks/launcher_objects.h"
#include "world/collision/box_records.h"

namespace qf {

using rex::be;

// The kind records of the variants 252 .. 255 (image data, 96 bytes apart); a variant outside
// 253 .. 255 takes the first.
inline constexpr int32_t kFamiliarFirstVariant = 252;
inline constexpr auto kFamiliarKindRecords =
    std::to_array<GuestAddr>({0x82015DE0, 0x82015E40, 0x82015EA0, 0x82015F00});
inline constexpr size_t kFamiliars = kFamiliarKindRecords.size();
static_assert(kFamiliarKindRecords[3] - kFamiliarKindRecords[0] == 3 * 96);
// The owner's handles to its four familiars: handles[5] .. handles[8] (+128 .. +152).
inline constexpr uint32_t kFamiliarOwnerHandle = 5;
// The command methods by command byte: command c runs slot kFamiliarCommandSlots[c].
inline constexpr auto kFamiliarCommandSlots = std::to_array<uint8_t>({24, 26, 27, 28, 29, 25});
// The owner's action that bursts its familiars.
inline constexpr int32_t kFamiliarBurstAction = 114;

// 1,012 bytes.
struct LauncherObject07 {
  static constexpr GuestAddr kVTable = 0x82011538;
  // Slot 7 (GameObject::kSlotCurrentAction) answers its animation number; the command methods sit
  // in 24 .. 29 (kFamiliarCommandSlots) and the hit reactions in 31 (even hit results) and 32
  // (odd). Slot 30 (AttackObject::kSlotLanding) ends or switches a behaviour.
  static constexpr uint32_t kSlotEvenHit = 31;
  static constexpr uint32_t kSlotOddHit = 32;
  LauncherObject04 base;  // the owner link +952
  Handle held;            // +960: the beam a behaviour holds
  // The body box of the ram attack (RegisterBoxList1Record and 2): attributes 8, 4 and the bytes
  // 12, 1, 8, 1, 16, 1, 0 (+973 .. +979), offset (0, 0, 0), size (8, 8, 8).
  HitAttributes attributes;  // +968
  uint8_t pad980[2];
  ShortTriple boxOffset;  // +982
  ShortTriple boxSize;    // +988
  uint8_t pad994[2];
  // The point of the formation around the owner, x, y, z (16.16): the update turns x and y with
  // the spin angle, 48 (cos - sin) and 48 (sin + cos); z stays as constructed (0).
  be<int32_t> formationOffset[3];  // +996
  be<int32_t> spinAngle;           // +1008: 1024 units a turn

  // (this, owner, variant): the launcher pattern at the variant's animation, the team tint,
  // steering accelerations of 0.125, the level from the owner's, random stats, gauges of 9999,
  // the variant's kind record and its start value in +216, the behaviour parameters; with an
  // owner its credited fighter in +112 and itself in +160.
  QF_STATIC_ROUTINE(0x82467658, GuestAddr, Construct, GuestAddr object, GuestAddr owner,
                    int32_t variant);
  QF_STATIC_ROW_ROUTINE(DeletingDestructor, AttackTeardownRow, kLauncherTeardowns, 1);
  // Command methods: one frame of a behaviour each; always 1. The beam flies to 64.0 of the
  // nearest opponent, holds an AttackObject09 from counter 32 and lets go at 96; the drop comes
  // within 16.0, stops and drops an AttackObject08 on the ground at counter 32, done after 64.
  QF_STATIC_ROUTINE(0x82467DA8, uint32_t, HoverBeam, GuestAddr object);
  QF_STATIC_ROUTINE(0x82468170, uint32_t, HoverDrop, GuestAddr object);
  // Command 0 (slot 24): the familiar keeps its corner of the formation above its owner (its
  // variant picks the corner), in fixed steps of 2.0 while 32.0 or more away, blended onto it
  // nearer; now and then (1 in 768 frames, never during a stage event) it starts its variant's
  // attack through one of the start slots, when an opponent exists and the owner's gauge B allows.
  static uint32_t HoverInFormation(Guest g, GuestAddr object);
  // Two attack behaviours (their commands are not known, so the image's table does not reach
  // them): the ring flies to within 128.0 of the nearest opponent on every axis and circles it
  // with AttackObject18 shots every fourth count from 36, ending past 288; the ram charges 65
  // frames in place, then chases the nearest opponent at up to 8.0 with its own body box, ending
  // past 256. Both drain the owner's gauge B after their first phase and end through slot 30.
  static uint32_t RingShotAttack(Guest g, GuestAddr object);
  static uint32_t RamAttack(Guest g, GuestAddr object);
  // Slot 16.
  QF_STATIC_ROUTINE(0x824600E8, void, Update, GuestAddr object);

  // The start slots of the four attacks, by variant 252 .. 255 (chosen here: no table names them
  // beside the hit reactions 31 and 32): each sets the command of the variant's attack with its
  // counter and phase at 0.
  static constexpr std::array<uint32_t, 4> kSlotStartAttack = {33, 34, 35, 36};
  // The blend factors of the hover near its point: the position's and the point's. The point's
  // is also the share of the owner's gauge B an attack costs under the profile option. (No image
  // word is known for either.)
  static constexpr float kHoverBlendOwn = 0.9f;
  static constexpr float kHoverBlendAim = 0.1f;
};
static_assert(offsetof(LauncherObject07, held) == 960);
static_assert(offsetof(LauncherObject07, attributes) == 968);
static_assert(offsetof(LauncherObject07, attributes) + offsetof(HitAttributes, hitReaction) == 973);
static_assert(offsetof(LauncherObject07, boxOffset) == 982);
static_assert(offsetof(LauncherObject07, boxSize) == 988);
static_assert(offsetof(LauncherObject07, formationOffset) == 996);
static_assert(offsetof(LauncherObject07, spinAngle) == 1008);
static_assert(sizeof(LauncherObject07) == 1012);

// The four familiars of `owner` on its diagonals, each moving outwards; answers the last (variant
// 255), or 0 for an owner of 0 or when its memory was not had.
QF_ROUTINE(0x82468730, GuestAddr, CreateLauncherObject07, GuestAddr owner);

}  // namespace qf
