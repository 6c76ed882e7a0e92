// The launcher objects: attack objects that a fighter releases as a body of its own (a projectile,
// a thrown thing, a small summoned creature), their picture cut from the owner fighter's own
// sprite data. Beside the attack object's owner handle (which stays empty) they keep the owner in
// a handle of their own, and they copy the owner's facing, draw layer (one above), scale, slot
// and team when they are built; the owner's later changes are not followed. Their creators answer
// the new object, which the registry owns, or 0 for an owner of 0 or a failed allocation. Main
// thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/handles/handle.h"
#include "core/shared/table_only_class.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"
#include "world/attacks/attack_draws.h"
#include "world/attacks/attack_object.h"
#include "world/display/display_object.h"

namespace qf {

using rex::be;

// The key of a class's table row (attack_tables.h): AttackObjectNN is NN, LauncherObjectNN is
// kLauncherKey + NN.
inline constexpr uint8_t kLauncherKey = 100;

// LauncherObject01 under a table of its own (image data).
struct LauncherObject01B : TableOnlyClass<0x82011360> {};
// LauncherObject01B has no number of its own among the launchers: its table row's key.
inline constexpr uint8_t kLauncher01BKey = kLauncherKey + 11;
// Starting animations of the owner's sprite data.
inline constexpr int32_t kLauncher01Animation = 0;
inline constexpr int32_t kLauncher02Animation =
    253;  // played once LauncherObject01's part is built
inline constexpr int32_t kLauncher01BAnimation = 254;  // the same for LauncherObject01B
inline constexpr int32_t kLauncher03Animation = 255;
inline constexpr int32_t kLauncher04Animation = 254;
inline constexpr int32_t kLauncher04OptionAnimation = 510;  // under the profile's option
inline constexpr int32_t kLauncher05Animation = 255;
inline constexpr int32_t kLauncher06Animation = 249;
inline constexpr int32_t kLauncher03OptionAnimation =
    511;  // LauncherObject03's frame boxes under the option
// Frames a launcher waits before its own motion when the block's sound switch +124 is set.
inline constexpr int16_t kLauncherStartDelay = 30;
// The fade step of the falling launchers (image float).
inline constexpr GuestAddr kLauncherFadeStep = 0x82010520;

// One constructor of the launcher pattern on LauncherBaseObject: the attack object, the base
// table and sprite, the word +948 cleared, the class's table and owner link; the owner's sprite
// file at the class's animation; the team tint where the class has it; +948 the owner's
// frame-box table word; facing, layer + 1, scale, slot and team from the owner; where the class
// has them the owner's view-scale float into +960 and the owner's stat bytes; the contact flags
// cleared and every box list on.
struct LauncherPattern {
  GuestAddr address;
  uint8_t key;  // the class's table row
  uint16_t size;
  int32_t animation;        // -1: the constructor's argument (LauncherObject07's variant)
  int32_t optionAnimation;  // under the profile's option; -1: none
  bool tint;
  bool stats;
  bool scaleFloat;
};
// clang-format off
inline constexpr auto kLauncherPatterns = std::to_array<LauncherPattern>({
    {.address = 0x82466998, .key = kLauncherKey + 1, .size = 964, .animation = kLauncher01Animation, .optionAnimation = -1, .tint = false, .stats = false,
     .scaleFloat = false},  // 01
    {.address = 0x824670B0, .key = kLauncherKey + 4, .size = 960, .animation = kLauncher04Animation, .optionAnimation = kLauncher04OptionAnimation,
     .tint = true, .stats = true, .scaleFloat = false},
    {.address = 0x824672A0, .key = kLauncherKey + 5, .size = 964, .animation = kLauncher05Animation, .optionAnimation = -1, .tint = true, .stats = true,
     .scaleFloat = true},  // 05
    {.address = 0x82467488, .key = kLauncherKey + 6, .size = 960, .animation = kLauncher06Animation, .optionAnimation = -1, .tint = true, .stats = true,
     .scaleFloat = false},  // 06
    {.address = 0x82467658,
     .key = kLauncherKey + 7,
     .size = 1012,
     .animation = -1,
     .optionAnimation = -1,
     .tint = true,
     .stats = false,
     .scaleFloat = false},  // 07
});
// clang-format on
// Builds the pattern's part in `object` for `owner` (non-null); `animation` stands where the row
// has -1.
void ConstructLauncher(Guest g, GuestAddr object, GuestAddr owner, const LauncherPattern& row,
                       int32_t animation = 0);
// The deleting destructors of the launchers on LauncherBaseObject: their handles (the highest
// first), then what SpriteAttackObject::~SpriteAttackObject destroys.
// clang-format off
inline constexpr auto kLauncherTeardowns = std::to_array<AttackTeardown>({
    // LauncherObject01::DeletingDestructor: LauncherObject01, 02, 01B, 04, 05 and 06.
    {0x82466C08, true, {{{AttackMember::kHandle, 952}, kSpriteAt420}}},
    // LauncherObject07::DeletingDestructor: the held object's handle, then the owner's.
    {0x824679A8, true, {{{AttackMember::kHandle, 960}, {AttackMember::kHandle, 952}, kSpriteAt420}}},
});
// clang-format on
static_assert(AttackTeardownsAreWellFormed(kLauncherTeardowns));

// LauncherBaseObject (attack_object.h; its +948 word the owner's frame-box table word) and the
// owner's handle: LauncherObject04 and 06. 960 bytes.
struct LauncherObject04 {
  static constexpr GuestAddr kVTable = 0x82011418;
  LauncherBaseObject launcher;
  Handle ownerLink;  // +952: the owner fighter

  QF_STATIC_ROUTINE(0x824670B0, GuestAddr, Construct, GuestAddr object, GuestAddr owner);
  QF_STATIC_ROW_ROUTINE(DeletingDestructor, AttackTeardownRow, kLauncherTeardowns, 0);
  // Slot 16: the thrown body's flight; it ends silently without its owner, its life, below the
  // ground line or on a hit.
  static void Step(Guest g, GuestAddr object);
};
static_assert(offsetof(LauncherObject04, ownerLink) == 952);

// The launchers' own update (slot 2 of those without one of their own): slot 16 even for a
// finished launcher; unless finished then, the scales, one sprite step, and the boxes of the
// sprite's frame from the owner's frame-box table (+948; none while it is 0), its hits re-armed
// where the frame asks and the sprite arrived on it this step. The callback slot is not run.
struct LauncherObject {
  // The launchers' own virtual slots (their tables are image data; what fills 10, 11, 18, 21 and
  // 22 is the class's).
  static constexpr uint32_t kSlotPhase = 10;    // the launcher's phase value
  static constexpr uint32_t kSlotDone = 11;     // a byte: non-zero, the launcher is over
  static constexpr uint32_t kSlotLanded = 18;   // the piece landed in phase 0 or 3
  static constexpr uint32_t kSlotAsk = 21;      // (launcher, value): a byte
  static constexpr uint32_t kSlotPrepare = 22;  // first thing every frame
  static void Update(Guest g, GuestAddr object);
};
static_assert(sizeof(LauncherObject04) == 960);

// With the start delay: LauncherObject01, 02 and 01B. 964 bytes.
struct LauncherObject01 {
  static constexpr GuestAddr kVTable = 0x820112A0;
  LauncherObject04 base;
  be<int16_t> startDelay;  // +960: counted down by the updates; 941 (01) or 923 (02) at 0
  uint8_t pad962[2];

  // Not tinted and without the owner's stat bytes; at the block's position, its sprite page kept.
  QF_STATIC_ROUTINE(0x82466998, GuestAddr, Construct, GuestAddr object, GuestAddr owner,
                    GuestAddr block);
  // Slot 16 of LauncherObject01 and 01B: at phase 3 one AttackObject08 with sound 32, in the
  // closing phases 20 and 21 the sprite's fade over eight frames, sound 941 when the delay runs
  // out; over when slot 11 says so, its owner is gone or it rose 768.0 above the ground line.
  QF_STATIC_ROUTINE(0x82466C68, void, Update, GuestAddr object);
  static constexpr int32_t kReleasePhase = 3;
  static constexpr int32_t kClosingPhases[2] = {20, 21};
};
static_assert(offsetof(LauncherObject01, startDelay) == 960);
static_assert(sizeof(LauncherObject01) == 964);
struct LauncherObject02 {
  static constexpr GuestAddr kVTable = 0x82011300;
  // LauncherObject01's part, then its own table, animation 253 and the block's acceleration y.
  QF_STATIC_ROUTINE(0x82466BA8, GuestAddr, Construct, GuestAddr object, GuestAddr owner,
                    GuestAddr block);
  // Slot 16: falls under its acceleration; lands by its phase (0 bounces, 3 settles, 4 .. 6
  // fade over sixteen frames); sound 923 when the delay runs out.
  QF_STATIC_ROUTINE(0x8245F760, void, Update, GuestAddr object);
};

// On SpriteAttackObject: the owner's handle, the start delay, a DisplayObject33 and the owner's
// frame-box table word. 1,188 bytes.
struct LauncherObject03 {
  static constexpr GuestAddr kVTable = 0x820113C0;
  SpriteAttackObject attack;
  Handle ownerLink;        // +948
  be<int16_t> startDelay;  // +956
  uint8_t pad958[2];
  DisplayObject display;  // +960: a DisplayObject33
  uint8_t displayTail[64];
  be<uint32_t> ownerWord;  // +1184

  static constexpr uint32_t kDisplayMember = 960;
  QF_STATIC_ROW_ROUTINE(Draw, TwoMemberDrawRow, kTwoMemberDraws, 2);
  QF_STATIC_ROUTINE(0x82466E48, GuestAddr, Construct, GuestAddr object, GuestAddr owner,
                    GuestAddr block);
  QF_STATIC_ROW_ROUTINE(DeletingDestructor, AttackTeardownRow, kUnplacedAttackTeardowns, 3);
  // Slot 17: the display member (+960).
  QF_STATIC_ROUTINE(0x82467040, GuestAddr, GetDisplayMember, GuestAddr object);
  // Slot 16: falls, lands with the view's shake (from extent 512) and sound 938, plays its
  // display animation to the end (frames 7 and 8 fade it) and hits with its frame boxes; sound
  // 131 when the delay runs out.
  QF_STATIC_ROUTINE(0x8245F9D8, void, Update, GuestAddr object);
  static constexpr int32_t kShakeExtent = 512;
};
static_assert(kTwoMemberDraws[2].displayAt == LauncherObject03::kDisplayMember);
static_assert(offsetof(LauncherObject03, ownerLink) == 948);
static_assert(offsetof(LauncherObject03, startDelay) == 956);
static_assert(offsetof(LauncherObject03, display) == LauncherObject03::kDisplayMember);
static_assert(offsetof(LauncherObject03, ownerWord) == 1184);
static_assert(sizeof(LauncherObject03) == 1188);

// LauncherObject04's layout and the owner's view-scale float. 964 bytes.
struct LauncherObject05 {
  static constexpr GuestAddr kVTable = 0x82011478;
  LauncherObject04 base;
  be<float> scaleFloat;  // +960

  static constexpr uint32_t kScaleFloat = 960;
  QF_STATIC_ROW_ROUTINE(Draw, SpriteDrawRow, kSpriteDraws, 1);
  QF_STATIC_ROUTINE(0x824672A0, GuestAddr, Construct, GuestAddr object, GuestAddr owner);
  // Slot 16: slot 22, then over when slot 11 says so or its owner is gone.
  QF_STATIC_ROUTINE(0x8245FFB8, void, Update, GuestAddr object);
};
static_assert(kSpriteDraws[1].scaleFloatAt == LauncherObject05::kScaleFloat);
static_assert(offsetof(LauncherObject05, scaleFloat) == LauncherObject05::kScaleFloat);
static_assert(sizeof(LauncherObject05) == 964);
struct LauncherObject06 {
  static constexpr GuestAddr kVTable = 0x820114D8;
  QF_STATIC_ROW_ROUTINE(Draw, SpriteDrawRow, kSpriteDraws, 2);
  QF_STATIC_ROUTINE(0x82467488, GuestAddr, Construct, GuestAddr object, GuestAddr owner);
  // Slot 16: as LauncherObject05's, and sound 775 whenever slot 21 answers non-zero for 5.
  QF_STATIC_ROUTINE(0x82460030, void, Update, GuestAddr object);
  static constexpr uint32_t kAskedValue = 5;
};

// The blast the launchers release: an AttackObject08 of `owner` at the point with `extent`
// (+64 0, +68 the image's 0.0, display and sprite parameter 1, life 32), then sound 32. Nothing
// keeps it.
void ReleaseLauncherBlast(Guest g, GuestAddr owner, int32_t x, int32_t y, int32_t z,
                          int32_t extent);

// The creators.
QF_ROUTINE(0x824684B8, GuestAddr, CreateLauncherObject02, GuestAddr owner, GuestAddr block);
QF_ROUTINE(0x82468518, GuestAddr, CreateLauncherObject01B, GuestAddr owner, GuestAddr block);
QF_ROUTINE(0x82468588, GuestAddr, CreateLauncherObject03, GuestAddr owner, GuestAddr block);
QF_ROUTINE(0x824685E8, GuestAddr, CreateLauncherObject04, GuestAddr owner, int32_t x, int32_t y,
           int32_t z, int32_t vx, int16_t life);
QF_ROUTINE(0x82468660, GuestAddr, CreateLauncherObject05, GuestAddr owner, int32_t x, int32_t y,
           int32_t z);
QF_ROUTINE(0x824686C8, GuestAddr, CreateLauncherObject06, GuestAddr owner, int32_t x, int32_t y,
           int32_t z);

}  // namespace qf
