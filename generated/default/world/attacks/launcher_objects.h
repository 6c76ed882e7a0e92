// The launcher objects: attack objects that a fighter releases as a body of its own (a projectile,
// a thrown thing, a small summoned creature), their picture cut from the owner fighter's own
// sprite data. Beside the attack object's owner handle (which stays empty) they keep the owner in
// a handle of their own, and they copy the owner's facing, draw layer (one above), scale, slot
// and team when they are built; the owner's later changes are not followed. Their creators answer
// the new object, which the registry owns, or 0 for an owner of 0 or a failed allocation. Main
// thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/handles/handle.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"
#include "world/attacks/attack_draws.h"
#include "world/attacks/attack_object.h"
#include "world/display/display_object.h"

namespace qf {

using rex::be;

// The launchers' own tables (image data).
inline constexpr GuestAddr kLauncherObject01VTable = 0x820112A0;
inline constexpr GuestAddr kLauncherObject03VTable = 0x820113C0;
inline constexpr GuestAddr kLauncherObject04VTable = 0x82011418;
// Starting animations of the owner's sprite data.
inline constexpr int32_t kLauncher01Animation = 0;
inline constexpr int32_t kLauncher03Animation = 255;
inline constexpr int32_t kLauncher04Animation = 254;
inline constexpr int32_t kLauncher04OptionAnimation = 510;  // under the profile's option
// Frames a launcher waits before its own motion when the block's sound switch +124 is set.
inline constexpr int16_t kLauncherStartDelay = 30;

// LauncherBaseObject (attack_object.h; its +948 word the owner's frame-box table word) and the
// owner's handle: LauncherObject04 and 06. 960 bytes.
struct LauncherObject04 {
  LauncherBaseObject launcher;
  Handle owner_link;  // +952: the owner fighter

  QF_STATIC_ROUTINE(0x824670B0, GuestAddr, Construct, GuestAddr object, GuestAddr owner);
};
static_assert(offsetof(LauncherObject04, owner_link) == 952);
static_assert(sizeof(LauncherObject04) == 960);

// With the start delay: LauncherObject01, 02 and 01B. 964 bytes.
struct LauncherObject01 {
  LauncherObject04 base;
  be<int16_t> start_delay;  // +960
  uint8_t pad962[2];

  // Not tinted and without the owner's stat bytes; at the block's position, its sprite page kept.
  QF_STATIC_ROUTINE(0x82466998, GuestAddr, Construct, GuestAddr object, GuestAddr owner, GuestAddr block);
};
static_assert(offsetof(LauncherObject01, start_delay) == 960);
static_assert(sizeof(LauncherObject01) == 964);
struct LauncherObject02 {
  QF_STATIC_FORWARDER(0x82466BA8, GuestAddr, Construct, GuestAddr object, GuestAddr owner, GuestAddr block);
};

// On SpriteAttackObject: the owner's handle, the start delay, a DisplayObject33 and the owner's
// frame-box table word. 1,188 bytes.
struct LauncherObject03 {
  SpriteAttackObject attack;
  Handle owner_link;        // +948
  be<int16_t> start_delay;  // +956
  uint8_t pad958[2];
  DisplayObject display;  // +960: a DisplayObject33
  uint8_t display_tail[64];
  be<uint32_t> owner_word;  // +1184

  static constexpr uint32_t kDisplayMember = 960;
  QF_STATIC_ROW_ROUTINE(Draw, TwoMemberDrawRow, kTwoMemberDraws, 2);
  QF_STATIC_ROUTINE(0x82466E48, GuestAddr, Construct, GuestAddr object, GuestAddr owner, GuestAddr block);
  QF_STATIC_ROW_ROUTINE(DeletingDestructor, AttackTeardownRow, kUnplacedAttackTeardowns, 3);
};
static_assert(kTwoMemberDraws[2].display_at == LauncherObject03::kDisplayMember);
static_assert(offsetof(LauncherObject03, owner_link) == 948);
static_assert(offsetof(LauncherObject03, start_delay) == 956);
static_assert(offsetof(LauncherObject03, display) == LauncherObject03::kDisplayMember);
static_assert(offsetof(LauncherObject03, owner_word) == 1184);
static_assert(sizeof(LauncherObject03) == 1188);

struct LauncherObject05 {
  static constexpr uint32_t kScaleFloat = 960;
  QF_STATIC_ROW_ROUTINE(Draw, SpriteDrawRow, kSpriteDraws, 1);
  QF_STATIC_FORWARDER(0x824672A0, GuestAddr, Construct, GuestAddr object, GuestAddr owner);
};
static_assert(kSpriteDraws[1].scale_float_at == LauncherObject05::kScaleFloat);
struct LauncherObject06 {
  QF_STATIC_ROW_ROUTINE(Draw, SpriteDrawRow, kSpriteDraws, 2);
  QF_STATIC_FORWARDER(0x82467488, GuestAddr, Construct, GuestAddr object, GuestAddr owner);
};

// The creators.
QF_ROUTINE(0x824684B8, GuestAddr, CreateLauncherObject02, GuestAddr owner, GuestAddr block);
QF_ROUTINE(0x824685E8, GuestAddr, CreateLauncherObject04, GuestAddr owner, int32_t x, int32_t y, int32_t z, int32_t vx, int16_t life);
QF_ROUTINE(0x82468660, GuestAddr, CreateLauncherObject05, GuestAddr owner, int32_t x, int32_t y, int32_t z);
QF_ROUTINE(0x824686C8, GuestAddr, CreateLauncherObject06, GuestAddr owner, int32_t x, int32_t y, int32_t z);

}  // namespace qf
