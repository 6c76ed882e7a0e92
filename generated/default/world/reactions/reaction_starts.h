// The reaction starts: Fighter methods that put a hit fighter into a reaction action. Three
// families, each one shape and rows: the plain reaction starts and the floor impacts (a pre-step,
// the per-action reset, stores before slot 9, the action, stores after it), and the launches, whose
// speeds grow with the hit strength (+236) and shrink with the kind's weight. None answers a value.
// Reached through the kinds' tables only. Main thread only; no locks.
#pragma once

#include <array>
#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// One store of a start, into a field of the fighter, in the order the start makes it.
struct ReactionStore {
  enum Field : uint8_t {
    kEnd,          // the list ends
    kTimer,        // +78 (s16)
    kPush,         // +172
    kHitMask,      // +188
    kCrouch,       // +232
    kCommand,      // +223
    kAccelX,       // +36
    kSpeedX,       // +24
    kSpeedY,       // +28
    kGravity,      // +40
    kDrawBias,     // +72 (s16)
    kJuggleReset,  // +244, +276, +278 under the rule option, then +280 and +284
    kBounce,       // the floor bounce, its damping and the juggle count
  };
  enum Source : uint8_t {
    kConst,         // value
    kHalfStrength,  // value * ((+236 >> 1) << 16): value is the sign
    kByRuleOption,  // value under the rule option, alt without
    kGaugeCTimer,   // |4 * gauge C| + value, 32-bit, stored at the field's width
  };
  Field field = kEnd;
  int32_t value = 0;
  Source source = kConst;
  int32_t alt = 0;
};

struct ReactionStartRow {
  enum Pre : uint8_t {
    kNoPre,
    kGaugeAGate,  // gauge A negative: nothing at all happens
    kSlot110,     // slot 110 first, with the other registers as received
    kDrawBias,    // +72 = AdjustDrawBias(fighter, 0)
    kImpact6,     // the floor impact, its hit sound by weight >> 6
    kImpact7,     // the same by weight >> 7
  };
  enum Motion : uint8_t { kKeep, kClear };

  const char* name;
  GuestAddr address;
  Pre pre;
  Motion motion;
  std::array<ReactionStore, 3> before;  // between the resets and slot 9
  int32_t action;
  std::array<ReactionStore, 6> after;
};

// The rows spell their stores with short names.
namespace reaction_rows {
using RS = ReactionStore;
using RR = ReactionStartRow;

// clang-format off
inline constexpr auto kReactionStartRows = std::to_array<ReactionStartRow>({
    {"Fighter::StartAction96Back", 0x82473A50, RR::kNoPre, RR::kClear, {{{RS::kPush, 0}}}, 96, {{{RS::kCrouch, 0}, {RS::kCommand, 7}, {RS::kAccelX, 0xA000}, {RS::kSpeedX, -1, RS::kHalfStrength}}}},
    {"Fighter::StartAction96Forward", 0x82473B10, RR::kNoPre, RR::kClear, {{{RS::kPush, 0}}}, 96, {{{RS::kCrouch, 0}, {RS::kCommand, 7}, {RS::kAccelX, -0xA000}, {RS::kSpeedX, 1, RS::kHalfStrength}}}},
    {"Fighter::StartAction97Back", 0x82473BC8, RR::kNoPre, RR::kClear, {{{RS::kPush, 0}}}, 97, {{{RS::kCrouch, 0}, {RS::kCommand, 7}, {RS::kAccelX, 0xA000}, {RS::kSpeedX, -1, RS::kHalfStrength}}}},
    {"Fighter::StartAction97Forward", 0x82473C88, RR::kNoPre, RR::kClear, {{{RS::kPush, 0}}}, 97, {{{RS::kCrouch, 0}, {RS::kCommand, 7}, {RS::kAccelX, -0xA000}, {RS::kSpeedX, 1, RS::kHalfStrength}}}},
    {"Fighter::StartAction98Back", 0x82473D40, RR::kNoPre, RR::kClear, {{{RS::kPush, 0}}}, 98, {{{RS::kCrouch, 1}, {RS::kCommand, 7}, {RS::kAccelX, 0xA000}, {RS::kSpeedX, -1, RS::kHalfStrength}}}},
    {"Fighter::StartAction98Forward", 0x82473DE8, RR::kNoPre, RR::kClear, {{{RS::kPush, 0}}}, 98, {{{RS::kCrouch, 1}, {RS::kCommand, 7}, {RS::kAccelX, -0xA000}, {RS::kSpeedX, 1, RS::kHalfStrength}}}},
    {"Fighter::StartAction96InPlace", 0x82475050, RR::kNoPre, RR::kClear, {{{RS::kPush, 0}}}, 96, {{{RS::kCrouch, 0}, {RS::kCommand, 7}}}},
    {"Fighter::StartAction97InPlace", 0x824750F0, RR::kNoPre, RR::kClear, {{{RS::kPush, 0}}}, 97, {{{RS::kCrouch, 0}, {RS::kCommand, 7}}}},
    {"Fighter::StartAction109", 0x82475230, RR::kNoPre, RR::kClear, {{{RS::kPush, 0}, {RS::kHitMask, -1}}}, 109, {{{RS::kCrouch, 0}, {RS::kCommand, 8}, {RS::kAccelX, 0xA000}, {RS::kSpeedX, -1, RS::kHalfStrength}}}},
    {"Fighter::StartAction108", 0x824752F8, RR::kNoPre, RR::kClear, {{{RS::kPush, 0}, {RS::kHitMask, -1}}}, 108, {{{RS::kCrouch, 0}, {RS::kCommand, 8}, {RS::kAccelX, 0xA000}, {RS::kSpeedX, -1, RS::kHalfStrength}}}},
    {"Fighter::StartAction110", 0x824753C0, RR::kNoPre, RR::kClear, {{{RS::kPush, 0}, {RS::kHitMask, -1}}}, 110, {{{RS::kCrouch, 1}, {RS::kCommand, 8}, {RS::kAccelX, 0xA000}, {RS::kSpeedX, -1, RS::kHalfStrength}}}},
    {"Fighter::StartAction99Back", 0x82474128, RR::kNoPre, RR::kClear, {{{RS::kTimer, 0}, {RS::kPush, 0}}}, 99, {{{RS::kCrouch, 0}, {RS::kCommand, 9}, {RS::kSpeedX, -0x20000}, {RS::kSpeedY, -0x40000}, {RS::kGravity, 0x6000}}}},
    {"Fighter::StartAction99Forward", 0x824741E8, RR::kNoPre, RR::kClear, {{{RS::kTimer, 0}, {RS::kPush, 0}}}, 99, {{{RS::kCrouch, 0}, {RS::kCommand, 9}, {RS::kSpeedX, 0x20000}, {RS::kSpeedY, -0x40000}, {RS::kGravity, 0x6000}}}},
    {"Fighter::StartAction115WithGravity", 0x82474E20, RR::kSlot110, RR::kClear, {}, 115, {{{RS::kCrouch, 0}, {RS::kCommand, 12}, {RS::kGravity, 0x3800}}}},
    {"Fighter::StartAction115IfGaugeA", 0x82474ED8, RR::kGaugeAGate, RR::kClear, {}, 115, {{{RS::kCommand, 13, RS::kByRuleOption, 2}, {RS::kCrouch, 0}, {RS::kPush, 0}}}},
    {"Fighter::StartAction116IfGaugeA", 0x82474FA0, RR::kGaugeAGate, RR::kClear, {}, 116, {{{RS::kCrouch, 0}, {RS::kPush, 0}, {RS::kCommand, 13}}}},
    {"Fighter::StartAction53", 0x82475190, RR::kNoPre, RR::kClear, {}, 53, {{{RS::kCrouch, 0}, {RS::kCommand, 22}}}},
    {"Fighter::StartAction107", 0x82475578, RR::kNoPre, RR::kClear, {}, 107, {{{RS::kCrouch, 0}, {RS::kCommand, 16}, {RS::kJuggleReset}}}},
    {"Fighter::StartAction105", 0x82475A80, RR::kDrawBias, RR::kKeep, {}, 105, {{{RS::kCrouch, 0}, {RS::kCommand, 9}, {RS::kJuggleReset}}}},
    {"Fighter::StartAction5", 0x82475B50, RR::kNoPre, RR::kClear, {}, 5, {{{RS::kCrouch, 0}, {RS::kCommand, 24}, {RS::kTimer, 60, RS::kGaugeCTimer}, {RS::kJuggleReset}}}},
    {"Fighter::StartAction101KeepMotion", 0x82475C38, RR::kNoPre, RR::kKeep, {}, 101, {{{RS::kCommand, 34}, {RS::kDrawBias, -18}, {RS::kTimer, 60}}}},
});

// The floor impacts: dust, a floor sound and a hit sound by the kind's weight before the start.
inline constexpr auto kFloorImpactRows = std::to_array<ReactionStartRow>({
    {"Fighter::StartLandingBounce", 0x82475640, RR::kImpact6, RR::kKeep, {{{RS::kPush, 0}}}, 112, {{{RS::kCrouch, 0}, {RS::kCommand, 14}, {RS::kBounce}}}},
    {"Fighter::StartLanding101", 0x824757F8, RR::kImpact7, RR::kClear, {}, 101, {{{RS::kCrouch, 0}, {RS::kTimer, 0}, {RS::kCommand, 15}}}},
    {"Fighter::StartLanding114", 0x82475928, RR::kImpact6, RR::kClear, {}, 114, {{{RS::kCrouch, 0}, {RS::kCommand, 17}, {RS::kJuggleReset}}}},
});
// clang-format on
}  // namespace reaction_rows
using reaction_rows::kFloorImpactRows;
using reaction_rows::kReactionStartRows;

namespace detail {
constexpr bool Writes(const ReactionStartRow& r, ReactionStore::Field field) {
  for (const ReactionStore& s : r.before) {
    if (s.field == field) return true;
  }
  for (const ReactionStore& s : r.after) {
    if (s.field == field) return true;
  }
  return false;
}
}  // namespace detail

static_assert(kReactionStartRows.size() == 21);
static_assert(kFloorImpactRows.size() == 3);
static_assert(
    [] {
      for (const ReactionStartRow& r : kReactionStartRows) {
        // Every start writes its command; only 101 with its motion kept leaves the crouch flag;
        // the hit mask is all bits for actions 108 to 110 and only them; the juggle reset belongs
        // to actions 5, 105 and 107; the impacts and the bounce to the floor rows.
        if (!detail::Writes(r, ReactionStore::kCommand)) return false;
        if (detail::Writes(r, ReactionStore::kCrouch) == (r.action == 101)) return false;
        if (detail::Writes(r, ReactionStore::kHitMask) != (r.action >= 108 && r.action <= 110)) {
          return false;
        }
        bool juggle = r.action == 5 || r.action == 105 || r.action == 107;
        if (detail::Writes(r, ReactionStore::kJuggleReset) != juggle) return false;
        if (detail::Writes(r, ReactionStore::kBounce)) return false;
        if (r.pre == ReactionStartRow::kImpact6 || r.pre == ReactionStartRow::kImpact7) {
          return false;
        }
        if ((r.motion == ReactionStartRow::kKeep) != (r.action == 105 || r.action == 101)) {
          return false;
        }
      }
      for (const ReactionStartRow& r : kFloorImpactRows) {
        if (r.pre != ReactionStartRow::kImpact6 && r.pre != ReactionStartRow::kImpact7)
          return false;
        if (detail::Writes(r, ReactionStore::kBounce) != (r.motion == ReactionStartRow::kKeep)) {
          return false;
        }
      }
      return true;
    }(),
    "rows keep the families' pairings");

// The launches. Order: the launch computed before slot 9 (kLaunchFirst) or after slot 9, +232 and
// +223 (kActionFirst). D(d) = trunc(trunc(s * 65536 / d) / 256) of the strength s; E and F the
// kind's deceleration and gravity over 64; a speed is D * E or D * F, 32-bit.
struct LaunchRow {
  enum Order : uint8_t { kLaunchFirst, kActionFirst };
  enum Clears : uint8_t {
    kTimerAndPush,         // +78 = 0, +172 = 0
    kPush,                 // +172 = 0
    kTimerPushAndHitMask,  // +78 = 0, +172 = 0, +188 = -1
  };
  enum Side : uint8_t {
    kBack,     // against the facing; +36 keeps the deceleration
    kForward,  // along the facing; +36 = -deceleration
    kUp,       // +36 = 0, +24 not written
    kDown,     // downward: +24 and +36 only under the rule option, +235 = 19 forward
  };
  enum Last : uint8_t {
    kNoLast,
    kPopUpCheck,          // in floor action 101 or 112, a small fixed pop-up instead
    kLiftThenPopUpCheck,  // the juggle lift under the rule option, then the pop-up check
    kLift,
    kHalfGravity,  // +40 = trunc(ay / 2)
    kLateTimer,    // +78 = 0 right after the kind's accelerations
  };

  const char* name;
  GuestAddr address;
  Order order;
  Clears clears;
  int32_t action;
  uint8_t crouch;  // +232
  uint8_t command;
  Side side;
  uint8_t dx;  // divisor of the horizontal speed (0: not written)
  uint8_t dy;  // divisor of the vertical speed (0: -8 * ay)
  Last last;
};

namespace reaction_rows {
using LR = LaunchRow;

// clang-format off
inline constexpr auto kLaunchRows = std::to_array<LaunchRow>({
    {"Fighter::StartLaunch100Back", 0x82473E88, LR::kLaunchFirst, LR::kTimerAndPush, 100, 0, 9, LR::kBack, 6, 6, LR::kPopUpCheck},
    {"Fighter::StartLaunch100Forward", 0x82473FC8, LR::kLaunchFirst, LR::kTimerAndPush, 100, 0, 9, LR::kForward, 6, 6, LR::kPopUpCheck},
    {"Fighter::StartLaunch111StrongBack", 0x824742A8, LR::kLaunchFirst, LR::kTimerAndPush, 111, 0, 9, LR::kBack, 3, 3, LR::kLiftThenPopUpCheck},
    {"Fighter::StartLaunch111StrongForward", 0x82474420, LR::kLaunchFirst, LR::kTimerAndPush, 111, 0, 9, LR::kForward, 3, 3, LR::kLiftThenPopUpCheck},
    {"Fighter::StartLaunch111MediumBack", 0x82474A28, LR::kActionFirst, LR::kPush, 111, 0, 10, LR::kBack, 4, 4, LR::kLateTimer},
    {"Fighter::StartLaunch111MediumForward", 0x82474B18, LR::kActionFirst, LR::kPush, 111, 0, 10, LR::kForward, 4, 4, LR::kLateTimer},
    {"Fighter::StartLaunch111WeakBack", 0x82474C28, LR::kActionFirst, LR::kPush, 111, 0, 11, LR::kBack, 6, 6, LR::kLateTimer},
    {"Fighter::StartLaunch111WeakForward", 0x82474D18, LR::kActionFirst, LR::kPush, 111, 0, 11, LR::kForward, 6, 6, LR::kLateTimer},
    {"Fighter::StartLaunch102Back", 0x824745B8, LR::kActionFirst, LR::kTimerAndPush, 102, 0, 9, LR::kBack, 2, 0, LR::kHalfGravity},
    {"Fighter::StartLaunch113Forward", 0x824746B0, LR::kActionFirst, LR::kTimerAndPush, 113, 0, 9, LR::kForward, 2, 0, LR::kHalfGravity},
    {"Fighter::StartLaunch103Up", 0x824747B0, LR::kActionFirst, LR::kTimerAndPush, 103, 0, 9, LR::kUp, 0, 3, LR::kLift},
    {"Fighter::StartLaunch104Down", 0x824748C8, LR::kActionFirst, LR::kTimerAndPush, 104, 0, 9, LR::kDown, 3, 3, LR::kNoLast},
    {"Fighter::StartLaunch117", 0x82475470, LR::kActionFirst, LR::kTimerPushAndHitMask, 117, 0, 9, LR::kBack, 3, 6, LR::kNoLast},
});
// clang-format on
}  // namespace reaction_rows
using reaction_rows::kLaunchRows;

static_assert(kLaunchRows.size() == 13);
static_assert(
    [] {
      for (size_t i = 0; i < kLaunchRows.size(); ++i) {
        const LaunchRow& r = kLaunchRows[i];
        // The pop-up check comes only in the four members that launch before slot 9, and they
        // clear the timer first; a Forward twin follows its Back member with the same launch.
        bool popup = r.last == LaunchRow::kPopUpCheck || r.last == LaunchRow::kLiftThenPopUpCheck;
        if (popup != (r.order == LaunchRow::kLaunchFirst)) return false;
        if (r.order == LaunchRow::kLaunchFirst && r.clears != LaunchRow::kTimerAndPush) {
          return false;
        }
        if ((r.last == LaunchRow::kLateTimer) != (r.clears == LaunchRow::kPush)) return false;
        if (r.crouch != 0) return false;
        if (r.side == LaunchRow::kForward) {
          if (i == 0) return false;
          const LaunchRow& b = kLaunchRows[i - 1];
          if (b.side != LaunchRow::kBack || b.dx != r.dx || b.dy != r.dy || b.last != r.last ||
              b.order != r.order || b.command != r.command) {
            return false;
          }
        }
        if ((r.dx == 0) != (r.side == LaunchRow::kUp)) return false;
      }
      return true;
    }(),
    "rows keep the family's pairings");

// One reaction start or floor impact, and one launch, on `fighter`.
void RunReactionStart(Guest g, GuestAddr fighter, const ReactionStartRow& row);
void RunLaunch(Guest g, GuestAddr fighter, const LaunchRow& row);

template <const auto& Rows, size_t I>
struct ReactionStart {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static void Run(Guest g, GuestAddr fighter) { RunReactionStart(g, fighter, Rows[I]); }
};
template <const auto& Rows, size_t I>
struct LaunchStart {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static void Run(Guest g, GuestAddr fighter) { RunLaunch(g, fighter, Rows[I]); }
};

// The kind's weight, s16 +12 of the kind record; 0 without a record.
int32_t KindWeight(Guest g, GuestAddr fighter);

}  // namespace qf
