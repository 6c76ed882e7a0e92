// An animated picture that plays a list of steps, each naming an animation, its start frame and
// how long it lasts (until the animation ends, a number of frames, or for ever), wrapping to the
// first step after the last. The sprite menus hold four, six or eight of them beside their items.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/sprites/sprite_object_a.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/crt/std_vector.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// One step, 8 bytes, as the key tables of the image store it (also `MenuSpriteCellKey`).
struct SequenceStep {
  be<int16_t> animation;   // the sprite's animation to start
  be<int16_t> startFrame;  // the frame of it to start on
  uint8_t autoResume;      // non-zero: a hold frame during the step is left at once
  uint8_t spare;
  be<int16_t> duration;  // below 0: for ever; 0: until the animation ends; above 0: frames
};
static_assert(offsetof(SequenceStep, autoResume) == 4);
static_assert(offsetof(SequenceStep, duration) == 6);
static_assert(sizeof(SequenceStep) == 8);

// The playback states.
enum SequenceState : int16_t {
  kSequenceIdle = 0,     // stepIndex held at 0
  kSequenceChoose = 1,   // the step's duration picks the next state
  kSequenceToEnd = 2,    // the animation plays once
  kSequenceForever = 3,  // it loops until the owner changes the state
  kSequenceTimed = 4,    // it loops for `duration` frames
};

// 580 bytes (also `MenuSpriteCell`).
struct StatefulSprite {
  SpriteObjectA sprite;  // +0
  StateLatch state;      // +528: the playback state
  uint8_t pad538[2];
  TimedCallbackSlot frames;  // +540: the countdown of a timed step
  stl::Vector steps;         // +556: SequenceStep, filled by the owner
  be<uint32_t> spare568;
  be<uint32_t> stepIndex;  // +572
  be<uint32_t> phase;      // +576: the wobble's phase (1024 a turn), or the swing's direction

  // The sprite, state 0, an empty step list.
  static GuestAddr Construct(Guest g, GuestAddr sprite);
  // The step list's storage and the sprite (its five resource nodes, then the base).
  static void Destruct(Guest g, GuestAddr sprite);
  // Once a frame: the playback settled, the countdown, the animation step. Nothing at all while
  // the step list is empty.
  static void Update(Guest g, GuestAddr sprite);
  // One step of the playback; 0 when it asked for another state (run again), else 1.
  static int32_t StepSequence(Guest g, GuestAddr sprite);
  // The scale's wobble: x and y swing opposite ways around 1.0; a cycle takes 32 calls.
  static void StepWobble(Guest g, GuestAddr sprite);
};
static_assert(offsetof(StatefulSprite, state) == 528);
static_assert(offsetof(StatefulSprite, frames) == 540);
static_assert(offsetof(StatefulSprite, steps) == 556);
static_assert(offsetof(StatefulSprite, stepIndex) == 572);
static_assert(offsetof(StatefulSprite, phase) == 576);
static_assert(sizeof(StatefulSprite) == 580);

// The storage of `count` 8-byte records from operator new (0 for a count of 0); the first
// argument is not read. A count above 0x1FFFFFFF or an exhausted heap answers 0 with one log line.
QF_ROUTINE(0x824AA5F8, GuestAddr, AllocateArray8, GuestAddr unused, uint32_t count);

}  // namespace qf
