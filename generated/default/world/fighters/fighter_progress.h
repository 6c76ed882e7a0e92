// A fighter's progress: the costs it pays out of gauge B to start actions, the tests that only ask
// whether a cost could be paid, the setting that waives costs, and the experience a payment earns.
// The spending routines answer 0 when the action may go ahead and 1 when refused; the tests
// answer the opposite sense. Main thread only; no locks.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// A portion cost is scaled by the image's addr::kPortionScale and bounded below by its
// kSpanFullFactor and above by its kCoordHigh (pooled constants named elsewhere).
// Per unit of stat or rate: gauge B's refill period factor K1, the divisor of the count that
// Fighter::ForwardSlot3ScaledByRate rescales by the move rate (float of the image).
inline constexpr GuestAddr kStatRateFactor = 0x82011A78;

inline constexpr int16_t kRuledGaugeB = 100;       // gauge B maximum while the rule flag is set
inline constexpr int32_t kExperienceCap = 633616;  // 16 x 199 x 199: the level stops at 200
inline constexpr uint32_t kLevelStepsPerCall = 64;
inline constexpr int32_t kLevelUpSound = 48;
inline constexpr uint32_t kStatGrowthRoom = 32;  // a stat grows while below base + 32

// 1 in game mode 2 when the cost option of the fighter's slot (slot 0 or any other) is 2.
QF_ROUTINE(0x8243F370, uint32_t, FighterCostWaivedSetting, GuestAddr fighter);
// The kind record's parameter block chosen by the rule flag; 0 without a kind record.
QF_ROUTINE(0x8243FDD0, GuestAddr, GetKindRateRecordField, GuestAddr fighter);
// Pays `cost` (scaled by the kind's rate unless `exact`) out of gauge B while its current value is
// above half the cost; the gauge may go negative.
QF_ROUTINE(0x82443310, uint32_t, FighterSpendGaugeB, GuestAddr fighter, uint32_t cost,
           uint8_t exact);
QF_ROUTINE(0x824405B0, uint32_t, FighterCanAffordGaugeB, GuestAddr fighter, uint32_t cost,
           uint8_t exact);
// Pays a portion of the gauge B maximum; with `force` the payment always goes through and the
// gauge stops at 0.
QF_ROUTINE(0x82443478, uint32_t, FighterSpendGaugeBPortion, GuestAddr fighter, float ratio,
           uint8_t force);
QF_ROUTINE(0x82440668, uint32_t, FighterCanAffordGaugeBPortion, GuestAddr fighter, float ratio);

// Gauge maxima from a level and stats (low bytes of each; the first argument is not read):
// A = (level + 2 x stat) x 10, B the same or 100 under the rule flag, C the sum of the three.
QF_ROUTINE(0x8243F3F0, uint32_t, ComputeGaugeAMax, GuestAddr unused, uint32_t level, uint32_t stat);
QF_ROUTINE(0x82440778, uint32_t, ComputeGaugeBMax, GuestAddr unused, uint32_t level, uint32_t stat);
QF_ROUTINE(0x8243F410, uint32_t, ComputeGaugeCMax, GuestAddr unused, uint32_t level, uint32_t a,
           uint32_t b);

}  // namespace qf
