// The reaction starts: Fighter methods that put a hit fighter into a reaction action. Three
// families, each one shape and rows: the plain reaction starts and the floor impacts (a pre-step,
// the per-action reset, stores before slot 9, the action, stores after it), and the launches, whose
// speeds grow with the hit strength (+236) and shrink with the kind's weight. None answers a value.
// Reached through the kinds' tables only. Main thread only; no locks.
#pragma once

#include <array>
#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"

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

  // A row states only what differs from the common start: nothing first, the motion words
  // cleared, no stores.
  const char* name;
  GuestAddr address;
  Pre pre = kNoPre;
  Motion motion = kClear;
  std::array<ReactionStore, 3> before = {};  // between the resets and slot 9
  int32_t action = 0;
  std::array<ReactionStore, 6> after = {};
};

// The rows spell their stores with short names.
namespace reaction_rows {
using RS = ReactionStore;
using RR = ReactionStartRow;

// clang-format off
inline constexpr auto kReactionStartRows = std::to_array<ReactionStartRow>({
    {.name = "Fighter::StartAction96Back", .address = 0x82473A50, .before = {{{RS::kPush, 0}}}, .action = 96,
     .after = {{{RS::kCrouch, 0}, {RS::kCommand, 7}, {RS::kAccelX, 0xA000}, {RS::kSpeedX, -1, RS::kHalfStrength}}}},
    {.name = "Fighter::StartAction96Forward", .address = 0x82473B10, .before = {{{RS::kPush, 0}}}, .action = 96,
     .after = {{{RS::kCrouch, 0}, {RS::kCommand, 7}, {RS::kAccelX, -0xA000}, {RS::kSpeedX, 1, RS::kHalfStrength}}}},
    {.name = "Fighter::StartAction97Back", .address = 0x82473BC8, .before = {{{RS::kPush, 0}}}, .action = 97,
     .after = {{{RS::kCrouch, 0}, {RS::kCommand, 7}, {RS::kAccelX, 0xA000}, {RS::kSpeedX, -1, RS::kHalfStrength}}}},
    {.name = "Fighter::StartAction97Forward", .address = 0x82473C88, .before = {{{RS::kPush, 0}}}, .action = 97,
     .after = {{{RS::kCrouch, 0}, {RS::kCommand, 7}, {RS::kAccelX, -0xA000}, {RS::kSpeedX, 1, RS::kHalfStrength}}}},
    {.name = "Fighter::StartAction98Back", .address = 0x82473D40, .before = {{{RS::kPush, 0}}}, .action = 98,
     .after = {{{RS::kCrouch, 1}, {RS::kCommand, 7}, {RS::kAccelX, 0xA000}, {RS::kSpeedX, -1, RS::kHalfStrength}}}},
    {.name = "Fighter::StartAction98Forward", .address = 0x82473DE8, .before = {{{RS::kPush, 0}}}, .action = 98,
     .after = {{{RS::kCrouch, 1}, {RS::kCommand, 7}, {RS::kAccelX, -0xA000}, {RS::kSpeedX, 1, RS::kHalfStrength}}}},
    {.name = "Fighter::StartAction96InPlace", .address = 0x82475050, .before = {{{RS::kPush, 0}}}, .action = 96,
     .after = {{{RS::kCrouch, 0}, {RS::kCommand, 7}}}},
    {.name = "Fighter::StartAction97InPlace", .address = 0x824750F0, .before = {{{RS::kPush, 0}}}, .action = 97,
     .after = {{{RS::kCrouch, 0}, {RS::kCommand, 7}}}},
    {.name = "Fighter::StartAction109", .address = 0x82475230, .before = {{{RS::kPush, 0}, {RS::kHitMask, -1}}}, .action = 109,
     .after = {{{RS::kCrouch, 0}, {RS::kCommand, 8}, {RS::kAccelX, 0xA000}, {RS::kSpeedX, -1, RS::kHalfStrength}}}},
    {.name = "Fighter::StartAction108", .address = 0x824752F8, .before = {{{RS::kPush, 0}, {RS::kHitMask, -1}}}, .action = 108,
     .after = {{{RS::kCrouch, 0}, {RS::kCommand, 8}, {RS::kAccelX, 0xA000}, {RS::kSpeedX, -1, RS::kHalfStrength}}}},
    {.name = "Fighter::StartAction110", .address = 0x824753C0, .before = {{{RS::kPush, 0}, {RS::kHitMask, -1}}}, .action = 110,
     .after = {{{RS::kCrouch, 1}, {RS::kCommand, 8}, {RS::kAccelX, 0xA000}, {RS::kSpeedX, -1, RS::kHalfStrength}}}},
    {.name = "Fighter::StartAction99Back", .address = 0x82474128, .before = {{{RS::kTimer, 0}, {RS::kPush, 0}}}, .action = 99,
     .after = {{{RS::kCrouch, 0}, {RS::kCommand, 9}, {RS::kSpeedX, rex::ppc::Fixed16(-2)}, {RS::kSpeedY, rex::ppc::Fixed16(-4)}, {RS::kGravity, 0x6000}}}},
    {.name = "Fighter::StartAction99Forward", .address = 0x824741E8, .before = {{{RS::kTimer, 0}, {RS::kPush, 0}}}, .action = 99,
     .after = {{{RS::kCrouch, 0}, {RS::kCommand, 9}, {RS::kSpeedX, rex::ppc::Fixed16(2)}, {RS::kSpeedY, rex::ppc::Fixed16(-4)}, {RS::kGravity, 0x6000}}}},
    {.name = "Fighter::StartAction115WithGravity", .address = 0x82474E20, .pre = RR::kSlot110, .action = 115,
     .after = {{{RS::kCrouch, 0}, {RS::kCommand, 12}, {RS::kGravity, 0x3800}}}},
    {.name = "Fighter::StartAction115IfGaugeA", .address = 0x82474ED8, .pre = RR::kGaugeAGate, .action = 115,
     .after = {{{RS::kCommand, 13, RS::kByRuleOption, 2}, {RS::kCrouch, 0}, {RS::kPush, 0}}}},
    {.name = "Fighter::StartAction116IfGaugeA", .address = 0x82474FA0, .pre = RR::kGaugeAGate, .action = 116,
     .after = {{{RS::kCrouch, 0}, {RS::kPush, 0}, {RS::kCommand, 13}}}},
    {.name = "Fighter::StartAction53",  .address = 0x82475190, .action = 53,  .after = {{{RS::kCrouch, 0}, {RS::kCommand, 22}}}},
    {.name = "Fighter::StartAction107", .address = 0x82475578, .action = 107, .after = {{{RS::kCrouch, 0}, {RS::kCommand, 16}, {RS::kJuggleReset}}}},
    {.name = "Fighter::StartAction105", .address = 0x82475A80, .pre = RR::kDrawBias, .motion = RR::kKeep, .action = 105,
     .after = {{{RS::kCrouch, 0}, {RS::kCommand, 9}, {RS::kJuggleReset}}}},
    {.name = "Fighter::StartAction5", .address = 0x82475B50, .action = 5,
     .after = {{{RS::kCrouch, 0}, {RS::kCommand, 24}, {RS::kTimer, 60, RS::kGaugeCTimer}, {RS::kJuggleReset}}}},
    {.name = "Fighter::StartAction101KeepMotion", .address = 0x82475C38, .motion = RR::kKeep, .action = 101,
     .after = {{{RS::kCommand, 34}, {RS::kDrawBias, -18}, {RS::kTimer, 60}}}},
});

// The floor impacts: dust, a floor sound and a hit sound by the kind's weight before the start.
inline constexpr auto kFloorImpactRows = std::to_array<ReactionStartRow>({
    {.name = "Fighter::StartLandingBounce", .address = 0x82475640, .pre = RR::kImpact6, .motion = RR::kKeep, .before = {{{RS::kPush, 0}}}, .action = 112,
     .after = {{{RS::kCrouch, 0}, {RS::kCommand, 14}, {RS::kBounce}}}},
    {.name = "Fighter::StartLanding101", .address = 0x824757F8, .pre = RR::kImpact7, .action = 101,
     .after = {{{RS::kCrouch, 0}, {RS::kTimer, 0}, {RS::kCommand, 15}}}},
    {.name = "Fighter::StartLanding114", .address = 0x82475928, .pre = RR::kImpact6, .action = 114,
     .after = {{{RS::kCrouch, 0}, {RS::kCommand, 17}, {RS::kJuggleReset}}}},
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
  Order order = kLaunchFirst;
  Clears clears = kTimerAndPush;
  int32_t action = 0;
  uint8_t crouch = 0;  // +232
  uint8_t command = 0;
  Side side;
  uint8_t dx;  // divisor of the horizontal speed (0: not written)
  uint8_t dy;  // divisor of the vertical speed (0: -8 * ay)
  Last last = kNoLast;
};

namespace reaction_rows {
using enum LaunchRow::Order;
using enum LaunchRow::Clears;
using enum LaunchRow::Side;
using enum LaunchRow::Last;

// clang-format off
inline constexpr auto kLaunchRows = std::to_array<LaunchRow>({
    {.name = "Fighter::StartLaunch100Back", .address = 0x82473E88, .action = 100, .command = 9, .side = kBack, .dx = 6, .dy = 6, .last = kPopUpCheck},
    {.name = "Fighter::StartLaunch100Forward", .address = 0x82473FC8, .action = 100, .command = 9, .side = kForward, .dx = 6, .dy = 6, .last = kPopUpCheck},
    {.name = "Fighter::StartLaunch111StrongBack", .address = 0x824742A8, .action = 111, .command = 9, .side = kBack, .dx = 3, .dy = 3,
     .last = kLiftThenPopUpCheck},
    {.name = "Fighter::StartLaunch111StrongForward", .address = 0x82474420, .action = 111, .command = 9, .side = kForward, .dx = 3, .dy = 3,
     .last = kLiftThenPopUpCheck},
    {.name = "Fighter::StartLaunch111MediumBack", .address = 0x82474A28, .order = kActionFirst, .clears = kPush, .action = 111, .command = 10, .side = kBack,
     .dx = 4, .dy = 4, .last = kLateTimer},
    {.name = "Fighter::StartLaunch111MediumForward", .address = 0x82474B18, .order = kActionFirst, .clears = kPush, .action = 111, .command = 10,
     .side = kForward, .dx = 4, .dy = 4, .last = kLateTimer},
    {.name = "Fighter::StartLaunch111WeakBack", .address = 0x82474C28, .order = kActionFirst, .clears = kPush, .action = 111, .command = 11, .side = kBack,
     .dx = 6, .dy = 6, .last = kLateTimer},
    {.name = "Fighter::StartLaunch111WeakForward", .address = 0x82474D18, .order = kActionFirst, .clears = kPush, .action = 111, .command = 11,
     .side = kForward, .dx = 6, .dy = 6, .last = kLateTimer},
    {.name = "Fighter::StartLaunch102Back", .address = 0x824745B8, .order = kActionFirst, .action = 102, .command = 9, .side = kBack, .dx = 2, .dy = 0,
     .last = kHalfGravity},
    {.name = "Fighter::StartLaunch113Forward", .address = 0x824746B0, .order = kActionFirst, .action = 113, .command = 9, .side = kForward, .dx = 2, .dy = 0,
     .last = kHalfGravity},
    {.name = "Fighter::StartLaunch103Up", .address = 0x824747B0, .order = kActionFirst, .action = 103, .command = 9, .side = kUp, .dx = 0, .dy = 3,
     .last = kLift},
    {.name = "Fighter::StartLaunch104Down", .address = 0x824748C8, .order = kActionFirst, .action = 104, .command = 9, .side = kDown, .dx = 3, .dy = 3},
    {.name = "Fighter::StartLaunch117", .address = 0x82475470, .order = kActionFirst, .clears = kTimerPushAndHitMask, .action = 117, .command = 9,
     .side = kBack, .dx = 3, .dy = 6},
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
