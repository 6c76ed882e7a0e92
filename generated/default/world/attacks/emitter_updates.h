// The droppers AttackObject16 and AttackObject29: one update, a row each naming the class it
// drops. A dropper flies along its accelerated path for its life (+80), shrinking in its last 16
// frames, and drops one object whenever its drop timer (+404, the count of its timed-callback
// slot, which it uses as a plain word) is 0 or below, reloading the timer and its copy (+408, the
// slot's total) with the period +78. Nothing else lowers the timer, so a positive period drops
// once, on the first update; a period of 0 or below drops every frame. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// What a dropper drops, at its position after this frame's move, with sound 23.
enum class DropClass : uint8_t {
  kBlast15,   // CreateAttackObject15 (owner, x, y, z, 0, 0, scale)
  kPillar28,  // CreateAttackObject28 (owner, x, y, z, scale)
};
struct DropperClass {
  GuestAddr address;
  DropClass drops;
};
inline constexpr DropperClass kDroppers[] = {
    {0x82466068, DropClass::kBlast15},   // AttackObject16::Update
    {0x82466210, DropClass::kPillar28},  // AttackObject29::Update
};
static_assert(std::size(kDroppers) == 2);

void UpdateDropper(Guest g, GuestAddr object, const DropperClass& row);
template <const auto& Rows, size_t I>
struct DropperRow {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static void Run(Guest g, GuestAddr object) { UpdateDropper(g, object, Rows[I]); }
};

}  // namespace qf
