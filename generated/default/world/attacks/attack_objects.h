// The creators of the attack objects: each allocates its class's block with operator new, runs the
// class constructor and, for some classes, finishes the object with the values passed in. Each
// answers the object, which the registry owns from its construction on, or 0: for an owner of 0
// (but CreateAttackObject08, which builds an object without owner), for a failed allocation, and
// for a class whose constructor is not built yet (the block is freed, logged once per class).
// Callers may drop the result. Positions and motion are 16.16, scales the base scale, life and
// timer the low halves of their registers. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// An AttackObject01 from a copy of `templ` (a TransformRecord, left unchanged): the owner's z,
// the template's velocity x and -y times 16 and no velocity z, accelerations of
// (owner +228 + 32) x 512, the owner's scale and a life of 128.
QF_ROUTINE(0x82464960, GuestAddr, CreateAttackObject01FromTemplate, GuestAddr owner,
           GuestAddr templ);
// From the owner and an emit block (a TransformRecord) handed on unchanged: one shape, a row
// each {address, class}. The class's allocation size and constructor are its creator row, shared
// with the other creators of the class.
struct BlockCreatorRow {
  GuestAddr address;
  uint8_t number;  // AttackObjectNN
};
inline constexpr auto kBlockCreators = std::to_array<BlockCreatorRow>({
    {0x82464A20, 1},
    {0x82464B00, 2},
    {0x82464B60, 3},
    {0x82464BC0, 4},
    {0x82464C20, 5},
    {0x82464C80, 6},
    {0x82464CE0, 7},
    {0x82464D40, 8},
    {0x82464D98, 9},
    {0x82464DF8, 10},
    {0x82464E58, 11},
    {0x82464F28, 13},
    {0x82464F88, 14},
    {0x824651A0, 18},
    {0x82465368, 22},
    {0x82465478, 24},
    {0x824657B0, 30},
    {0x82465CD8, 37},
});
static_assert(kBlockCreators.size() == 18);
// The shape: the class's block and its constructor with (owner, block). Answers the object, or 0
// for a failed allocation and for an owner of 0 (AttackObject08 builds one without owner).
GuestAddr CreateAttackObjectFromBlock(Guest g, uint8_t number, GuestAddr owner, GuestAddr block);
template <const auto& Rows, size_t I>
struct BlockCreator {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static GuestAddr Run(Guest g, GuestAddr owner, GuestAddr block) {
    return CreateAttackObjectFromBlock(g, Rows[I].number, owner, block);
  }
};
QF_ROW_ROUTINE(CreateAttackObject01, BlockCreator, kBlockCreators, 0);
QF_ROW_ROUTINE(CreateAttackObject02, BlockCreator, kBlockCreators, 1);
QF_ROW_ROUTINE(CreateAttackObject03, BlockCreator, kBlockCreators, 2);
QF_ROW_ROUTINE(CreateAttackObject04, BlockCreator, kBlockCreators, 3);
QF_ROW_ROUTINE(CreateAttackObject05, BlockCreator, kBlockCreators, 4);
QF_ROW_ROUTINE(CreateAttackObject06, BlockCreator, kBlockCreators, 5);
QF_ROW_ROUTINE(CreateAttackObject07, BlockCreator, kBlockCreators, 6);
QF_ROW_ROUTINE(CreateAttackObject08, BlockCreator, kBlockCreators, 7);
QF_ROW_ROUTINE(CreateAttackObject09, BlockCreator, kBlockCreators, 8);
QF_ROW_ROUTINE(CreateAttackObject10, BlockCreator, kBlockCreators, 9);
QF_ROW_ROUTINE(CreateAttackObject11, BlockCreator, kBlockCreators, 10);
QF_ROW_ROUTINE(CreateAttackObject13, BlockCreator, kBlockCreators, 11);
QF_ROW_ROUTINE(CreateAttackObject14, BlockCreator, kBlockCreators, 12);
QF_ROW_ROUTINE(CreateAttackObject18, BlockCreator, kBlockCreators, 13);
QF_ROW_ROUTINE(CreateAttackObject22, BlockCreator, kBlockCreators, 14);
QF_ROW_ROUTINE(CreateAttackObject24, BlockCreator, kBlockCreators, 15);
QF_ROW_ROUTINE(CreateAttackObject30, BlockCreator, kBlockCreators, 16);
QF_ROW_ROUTINE(CreateAttackObject37, BlockCreator, kBlockCreators, 17);
// An AttackObject02 from a copy of `templ` (an emit block, left unchanged) without acceleration
// and at the owner's scale.
QF_ROUTINE(0x82464A80, GuestAddr, CreateAttackObject02FromTemplate, GuestAddr owner,
           GuestAddr templ);

// From the owner alone, then the fields named.
QF_ROUTINE(0x82464EB8, GuestAddr, CreateAttackObject12, GuestAddr owner, int32_t x, int32_t y,
           int32_t z, int32_t scale);
QF_ROUTINE(0x824650A0, GuestAddr, CreateAttackObject16, GuestAddr owner, int32_t x, int32_t y,
           int32_t z, int32_t vx, int32_t scale, int16_t life, int16_t timer);
QF_ROUTINE(0x82465128, GuestAddr, CreateAttackObject17, GuestAddr owner, int32_t x, int32_t y,
           int32_t z, int32_t scale, int16_t timer);
// Velocities spread at random over [-spread, spread) in steps of 1/256 at factor 256, x drawn
// first; `factor` is also the scale.
QF_ROUTINE(0x82464FE8, GuestAddr, CreateAttackObject15, GuestAddr owner, int32_t x, int32_t y,
           int32_t z, int32_t spread_x, int32_t spread_y, int32_t factor);
QF_ROUTINE(0x82465278, GuestAddr, CreateAttackObject20, GuestAddr owner, int32_t x, int32_t y,
           int32_t vx, int32_t vy, int32_t scale);
QF_ROUTINE(0x824652F0, GuestAddr, CreateAttackObject21, GuestAddr owner, int32_t x, int32_t y,
           int32_t z, int32_t vy, int32_t scale);
// (a, b, c) are the accelerations when `homing` is non-zero, else the velocities; `homing` is the
// ninth position.
QF_ROUTINE(0x824653C8, GuestAddr, CreateAttackObject23, GuestAddr owner, int32_t x, int32_t y,
           int32_t z, int32_t a, int32_t b, int32_t c, int32_t scale, uint8_t homing);
// At the owner's position plus dx, dy, dz, kept in +36 .. +44.
QF_ROUTINE(0x82465608, GuestAddr, CreateAttackObject27, GuestAddr owner, int32_t dx, int32_t dy,
           int32_t dz, int32_t scale, int32_t vz, int16_t life);
QF_ROUTINE(0x824656A8, GuestAddr, CreateAttackObject28, GuestAddr owner, int32_t x, int32_t y,
           int32_t z, int32_t scale);
// Held by `owner`, its owner bytes from `source`; at (x0, y0, z0) plus the offset, which it keeps
// in its velocity words. 0 when either is 0.
QF_ROUTINE(0x82465888, GuestAddr, CreateAttackObject32, GuestAddr source, GuestAddr owner,
           int32_t x0, int32_t y0, int32_t z0, int32_t dx, int32_t dy, int32_t dz, int32_t scale);
// The nine motion words and the life (the eleventh position).
QF_ROUTINE(0x82465C38, GuestAddr, CreateAttackObject36, GuestAddr owner, int32_t x, int32_t y,
           int32_t z, int32_t vx, int32_t vy, int32_t vz, int32_t ax, int32_t ay, int32_t az,
           int16_t life);

// z comes from the owner in the constructor.
QF_ROUTINE(0x82465200, GuestAddr, CreateAttackObject19, GuestAddr owner, int32_t x, int32_t y,
           int32_t vx, int32_t vy, int32_t scale);
// At the owner's position plus dx, dy, dz, which the object keeps in +36 .. +44.
QF_ROUTINE(0x824654D8, GuestAddr, CreateAttackObject25, GuestAddr owner, int32_t dx, int32_t dy,
           int32_t dz, int32_t scale);
QF_ROUTINE(0x82465568, GuestAddr, CreateAttackObject26, GuestAddr owner, int32_t dx, int32_t dy,
           int32_t dz, int32_t scale, int32_t vz, int16_t life);
// Life and timer are the ninth and tenth positions: the caller's stack argument area.
QF_ROUTINE(0x82465718, GuestAddr, CreateAttackObject29, GuestAddr owner, int32_t x, int32_t y,
           int32_t z, int32_t vx, int32_t vy, int32_t vz, int32_t scale, int16_t life,
           int16_t timer);
QF_ROUTINE(0x82465810, GuestAddr, CreateAttackObject31, GuestAddr owner, int32_t x, int32_t y,
           int32_t z, int32_t scale, int16_t timer);
QF_ROUTINE(0x82468BB0, GuestAddr, CreateAttackObject39, GuestAddr owner, int32_t x, int32_t y,
           int32_t z, int32_t scale, int32_t az, int16_t life, int16_t timer);
QF_ROUTINE(0x82468E48, GuestAddr, CreateAttackObject40, GuestAddr owner, int32_t x, int32_t y,
           int32_t z, int32_t scale, int32_t az, int16_t life, int16_t timer);

// An EffectC22 from the record's words +36 and +40, then an AttackObject38 (448 bytes) built from
// `owner` and its transform record; answers the attack object, or 0 (also for owner 0). The
// effect is made before the allocation, so it stays when the allocation fails.
QF_ROUTINE(0x82465D38, GuestAddr, CreateAttackObject38, GuestAddr owner, GuestAddr record);
// The attack object a hit of class 8, 9 or 10 leaves on its receiver (`owner`), from its dealer
// (`source`); each answers the object, or 0 (also for a source of 0). The object takes the
// source's owner bytes; while the profile's rule flag holds, its hit mask leaves out the owner's
// and the source's slots and, for a source made this way, the first source's slot. 33 keeps
// `value` as the guard's duration (+404 and +408).
QF_ROUTINE(0x82465928, GuestAddr, CreateAttackObject33, GuestAddr owner, GuestAddr source,
           int32_t value);
// 34 keeps `value` as its time (+404 and +408) and `byte` as its command +223.
QF_ROUTINE(0x82465A30, GuestAddr, CreateAttackObject34, GuestAddr owner, GuestAddr source,
           int32_t value, uint8_t byte);
QF_ROUTINE(0x82465B40, GuestAddr, CreateAttackObject35, GuestAddr owner, GuestAddr source);

}  // namespace qf
