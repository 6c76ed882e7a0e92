// Pieces the attack objects' per-frame logic shares: the scale refresh, the frame-box step with
// its hit-mask re-arm, the contact test, steering towards an aim point under the 6.0 speed cap,
// the aim above a target, the flight rotation of a turning member, and the emit blocks of the
// trail puff, the burst and the spark. Emit blocks live on the guest stack for one spawn; the
// spawned effects register themselves and nothing keeps them. Main thread only.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "world/fighters/transform_record.h"

namespace qf::attack_steps {

using rex::Guest;
using rex::GuestAddr;

// Image float subtracted from the scaled flight angle (display_effects::kTrailAngleFactor scales
// it).
inline constexpr GuestAddr kFlightRotationOffset = 0x82001E50;
// The speed cap of steering, per axis (16.16): a step may pass it once, never further.
inline constexpr int32_t kSteerCap = rex::ppc::Fixed16(6);
// The sound of a burst.
inline constexpr int32_t kBurstSound = 23;
// The burst's spread starts at 0.75 on both axes (16.16).
inline constexpr int32_t kBurstSpread = 0xC000;
// The last frames of life in which a shot shrinks.
inline constexpr int16_t kTailFrames = 16;
// The object's slot 7 answer that makes a burst of an object with +84 = 1 big.
inline constexpr int32_t kBigBurstAction = 11;

// v / 2^n, truncating towards zero.
int32_t DivPow2(int32_t v, uint32_t n);
// |v| as 32-bit two's complement (|INT_MIN| stays INT_MIN).
int32_t Abs32(int32_t v);

// +56 = +64 x +52 / 2^8 and +60 = +68 x +52 / 2^8, 32-bit products.
void RefreshScale(Guest g, GuestAddr object);
// The extent loses a sixteenth: +52 -= +52 / 2^4.
void ShrinkExtent(Guest g, GuestAddr object);

// Whether frame `frame` of animation `animation` of the frame-box data asks for the hit mask to
// be re-armed (bit 0x10 in one of its three slot flag bytes). Absent data, a negative animation
// or frame ask for nothing.
bool FrameRearms(Guest g, GuestAddr data, int32_t animation, int32_t frame);
// The hit mask +188 set to every slot, when the re-arm guard +198 is 0.
void RearmHitMask(Guest g, GuestAddr object);
// The frame-box step: re-arm as the frame asks, list 4 off (+320 bit 0x08), the frame's boxes
// without overrides. A negative frame or animation (a member that shows none) names no record:
// nothing is re-armed or registered.
void FrameBoxStep(Guest g, GuestAddr object, GuestAddr data, int32_t animation, int32_t frame);
// The display member's current frame (its slot 13).
int32_t MemberFrame(Guest g, GuestAddr member);

// The collision results end the shot: stopped (+248 & 6), contact (+248 bit 0) with +317 below
// +236 + 4 (unsigned bytes), or the hit result +235 = 255.
bool HitEndsShot(Guest g, GuestAddr object);
// The ground line is passed: y +16 above +8 (signed).
bool BelowGround(Guest g, GuestAddr object);

// Accelerate, then move; x moves backwards while the facing byte is set.
void MoveAccelerated(Guest g, GuestAddr object);

// The life +80 less one (s16); once it is below 0 the object is finished and the answer false.
bool LifeTick(Guest g, GuestAddr object);
// LifeTick, then the owner handle +380: without a target the object is finished. False when
// finished.
bool LifeAndOwner(Guest g, GuestAddr object);
// With fewer than 16 frames of life left the extent loses a sixteenth.
void TailShrink(Guest g, GuestAddr object);
// A sine or cosine table value v as an offset on a ring of the object's extent:
// (v / 512) x extent x 256, the division first.
int32_t RingOffset(int32_t v, int32_t extent);
// While a stage event runs and the object lies strictly inside PlayWork's view edges, its x (kept
// 16.0 inside the right edge, then 16.0 inside the left) and z are pushed on PlayWork's scaled
// entries.
void ViewTrackEntry(Guest g, GuestAddr object);
// Three jagged streaks around the object, each at a fresh RandomBelow(1023) angle, from the ring
// point at the angle's cosine to the one at the opposite angle's, in depth; the colour index of
// each is RandomBelow(6) + 1.
// `angle_range` and `angle_base` narrow the angles to RandomBelow(range) + base.
inline constexpr int32_t kBoltAngles = 1023;
void Bolts(Guest g, GuestAddr object, uint8_t jitter, uint32_t colour_preset,
           int32_t angle_range = kBoltAngles, int32_t angle_base = 0);

// A class's way out with debris: where its sound goes, how many EffectB06 and with what.
enum class BurstSound : uint8_t { kFirst, kLast };
struct BurstRow {
  int pieces;
  uint32_t displayParam;
  BurstSound soundAt;
  int32_t sound = kBurstSound;
};
// The sound (first or last), `row.pieces` EffectB06 from one block at the object (spread 0.75,
// `extent`, the object's draw layer, sprite page and facing), then the object finished.
void BurstWith(Guest g, GuestAddr object, const BurstRow& row, int32_t extent);
struct Point {
  int32_t x, y, z;
};
// Move with the old velocity (no mirror), then accelerate each axis towards `aim` under the cap;
// facing +85 = 1 when the new vx is 0 or less.
void SteerTowards(Guest g, GuestAddr object, const Point& aim);
// The target's height: word +8 of its kind record; 0 without one.
int32_t TargetHeight(Guest g, GuestAddr target);
// The point above the middle of `target`: its x and z, its y less half its height and, with
// `by_distance`, less an eighth of the distance from the object (read before this frame's move).
Point AimAbove(Guest g, GuestAddr object, GuestAddr target, bool by_distance);
// A stage event runs (GameState +948).
bool StageEventRuns(Guest g);

// The float at `at` = atan2(rx, -vy) x kTrailAngleFactor - kFlightRotationOffset, in single
// precision with one fused multiply-subtract.
void SetFlightRotation(Guest g, GuestAddr at, int32_t rx, int32_t vy);

// An emit block on the stack, initialised, with the object's position, the display parameter
// +76 and the draw layer +116 of the object's plus `layerDelta`; the facing +118 is the
// object's.
class EmitBlock {
 public:
  EmitBlock(Guest g, GuestAddr object, uint32_t display_param, int32_t layer_delta);
  GuestAddr addr() const { return frame_.addr(); }
  TransformRecord& operator*() const { return g_.ref<TransformRecord>(frame_.addr()); }
  TransformRecord* operator->() const { return &**this; }

 private:
  Guest g_;
  rex::GuestStackFrame frame_;
};

// The trail puff: an EffectB07 with 1.5 x extent, the sprite page, draw layer - 1.
void DropTrailPuff(Guest g, GuestAddr object, uint32_t display_param);
// The burst: sound 23, y put back on the ground line with `to_ground`, `pieces` EffectB06 from
// one block (spread 0.75, 1.5 x extent or, with `may_be_big`, 6 x extent when +84 is 1 and the
// object's slot 7 answers 11), then the object finished.
void Burst(Guest g, GuestAddr object, uint32_t display_param, int pieces, bool to_ground,
           bool may_be_big);

}  // namespace qf::attack_steps
