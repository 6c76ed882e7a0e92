// The data record of a fighter kind: game-image data, one per kind, whose address the kind's init
// stores in the fighter's +168 (the actor record's descriptor word). Two parameter blocks follow
// the base stats, one for each answer of the profile's rule flag. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/ppc/memory.h"

namespace qf {

using rex::be;

// One parameter block of a kind record, read alike whichever block the rule flag chose (the rate
// record of the action starts). Speeds 16.16, y positive downward.
struct KindParameterBlock {
  be<int32_t> walkSpeed;         // +0: horizontal speed of action 22
  be<int32_t> jumpSpeedAlong;    // +4: x speed of a jump pointed along the facing
  be<int32_t> jumpSpeedAgainst;  // +8: x speed of a jump pointed against it
  be<int32_t> jumpSpeed;         // +12: vertical speed of a jump
  be<int32_t> gravity;           // +16
  be<uint32_t> startValue;       // +20: low half is the fighter's start value of +216
};
static_assert(offsetof(KindParameterBlock, jumpSpeedAgainst) == 8);
static_assert(offsetof(KindParameterBlock, gravity) == 16);
static_assert(offsetof(KindParameterBlock, startValue) == 20);
static_assert(sizeof(KindParameterBlock) == 24);

struct FighterKindRecord {
  static constexpr int16_t kNoExperienceCode = 85;  // kind code that never gains experience
  static constexpr uint32_t kStats = 6;

  be<int16_t> kindCode;  // +0
  // +2: the controller the kind's fighter gets when the pause menu hands it to the computer (low
  // byte the controller kind, high byte its parameter). No table of the image places the word:
  // chosen in the bytes before +4 that nothing else reads.
  be<uint16_t> controllerWord;
  be<int32_t> width;             // +4: 16.16, the body's width; the attack boxes halve it, the
                                 // status panel's miniature takes the larger of width and height,
                                 // the effects over a body read it
  be<int32_t> height;            // +8: half of it lifts the level-up effect
  be<int16_t> accelerationBase;  // +12: also the weight a landing reads (dust, thud)
  int8_t baseStats[kStats];      // +14 .. +19: the six base stats, signed where compared
  KindParameterBlock plain;      // +20: while the rule flag is off
  KindParameterBlock ruled;      // +44: while the rule flag is on
  be<uint32_t> name;             // +68: the kind's name text (the sprite file's selector)
  be<uint32_t> word72;           // +72
  be<float> miniatureFactor;     // +76: of the status panel's miniature
};
static_assert(offsetof(FighterKindRecord, controllerWord) == 2);
static_assert(offsetof(FighterKindRecord, width) == 4);
static_assert(offsetof(FighterKindRecord, height) == 8);
static_assert(offsetof(FighterKindRecord, accelerationBase) == 12);
static_assert(offsetof(FighterKindRecord, baseStats) == 14);
static_assert(offsetof(FighterKindRecord, plain) == 20);
static_assert(offsetof(FighterKindRecord, ruled) == 44);
static_assert(offsetof(FighterKindRecord, plain) + offsetof(KindParameterBlock, startValue) == 40);
static_assert(offsetof(FighterKindRecord, ruled) + offsetof(KindParameterBlock, startValue) == 64);
static_assert(offsetof(FighterKindRecord, name) == 68);
static_assert(offsetof(FighterKindRecord, miniatureFactor) == 76);
static_assert(sizeof(FighterKindRecord) == 80);

}  // namespace qf
