// The fighter's base update and two view projections for 32 fighters whose hooks do nothing and
// whose animation enters a frame with motion at every update, against as many calls through the
// fighters' virtual tables as those updates make (thirteen per fighter at one step per update: four
// hooks, six per step, the sprite step, the last hook and the frame boxes' animation number): what
// the update's own work costs on top of the calls it cannot avoid. Beside it, the same update and
// projections as a hand port would write them on host objects: what translation itself costs is
// the distance to that. Then the frame's boxes, colour step and sprite draw of 32 fighters, three
// box slots of four elements in each of the four lists, against their four virtual calls and the
// copy of each of their 48 records into its list.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/bench_guest.h"
#include "bench/ratios.h"
#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/save_blocks.h"
#include "core/sprites/sprite_object.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "world/actions/fighter_colour.h"
#include "world/collision/box_records.h"
#include "world/display/display_placement.h"
#include "world/fighter_services/view_projection.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_animation.h"

namespace {

using qf::bench::kStandInAddress;

constexpr uint32_t kFighters = 32;
// One step per update holds because a zeroed stat gives a speed of 32, the size of one step. The
// count of 416 in the benchmark's name is 32 fighters times these 13 calls, so a hook added to or
// dropped from the update must change both.
constexpr uint32_t kCallsPerUpdate = 13;
constexpr uint32_t kBoxSlots = 3;
constexpr uint32_t kElements = 4;  // per list of a slot

// Every hook answers 1: a new frame is entered at every step.
__attribute__((noinline)) void AnswerOne(rex::PPCContext& ctx, uint8_t*) {
  // Without this barrier the compiler could see a body that merely sets a constant; reading the
  // register here keeps each call's entry from being simplified away.
  benchmark::DoNotOptimize(ctx.r3.u64);
  ctx.r3.u64 = 1;
}

// The guest-side scene shared by the translated benchmarks and their floors: one virtual table,
// one frame record and one set of box shapes serve all the fighters, so building it costs no
// measured time and each fighter differs only in its address. The hand-port benchmark builds one
// too, but only to read its world from it.
struct Fighters : qf::bench::BenchGuest {
  static constexpr uint32_t kStackBytes = 64 * 1024;
  std::vector<uint32_t> fighters;
  uint32_t out = 0;
  uint32_t record = 0;  // a record the floor copies into each list
  uint32_t stack = 0;

  Fighters() {
    qf::crt::ResetCrtState();
    rt.RegisterFunction(kStandInAddress, &AnswerOne);
    // The sprite step's own address gets the same answering routine, so a call looked up by that
    // address returns 1 without stepping a sprite.
    rt.RegisterFunction(qf::SpriteObjectStepAnimationAddress, &AnswerOne);
    uint32_t table = rt.heap().Alloc(4 * 256);
    // Every one of the 256 slots is filled, so the floors may call any slot below 256: they use 7
    // to 19 and 244 to 247.
    for (uint32_t slot = 0; slot < 256; ++slot) g.set_u32(table + 4 * slot, kStandInAddress);
    uint32_t frames = rt.heap().Alloc(sizeof(qf::FighterFrameRecord));
    for (uint32_t i = 0; i < sizeof(qf::FighterFrameRecord); ++i) g.set_u8(frames + i, 0);
    g.ref<qf::FighterFrameRecord>(frames).forwardStep = 1;
    // Two entries are needed because the animation-number hook answers 1, which selects the
    // second; both point at the same frame, so entry 0 would give the same result. The step of 8
    // bytes below relies on the size of an entry.
    uint32_t array = rt.heap().Alloc(2 * sizeof(qf::AnimationEntry));
    for (uint32_t i = 0; i < 2; ++i) {
      g.ref<qf::AnimationEntry>(array + 8 * i).frames = frames;
      g.ref<qf::AnimationEntry>(array + 8 * i).word4 = 0;
    }
    // Shape sets 1 .. 3 (entries 3 + i) hold four elements a list with a hit attribute block;
    // the update's frame names them from its three slots.
    uint32_t sets = rt.heap().Alloc(4 * 6);
    // Six words are two shape-set numbers of three slots each. Set 0 stays null and set 1 occupies
    // words 3 to 5, found as 3 * 1 + slot.
    for (uint32_t i = 0; i < 6; ++i) g.set_u32(sets + 4 * i, 0);
    uint32_t block = rt.heap().Alloc(sizeof(qf::HitAttributes));
    // Filling with 1 rather than 0 matters: in the hand port's rules a zero in attribute byte 4
    // keeps a slot's boxes out of the first list, and this block is meant to pass that kind of
    // test.
    for (uint32_t i = 0; i < sizeof(qf::HitAttributes); ++i) g.set_u8(block + i, 1);
    uint32_t elements = rt.heap().Alloc(sizeof(qf::FrameBox) * kElements);
    for (uint32_t k = 0; k < kElements; ++k) {
      auto& e = g.ref<qf::FrameBox>(elements + sizeof(qf::FrameBox) * k);
      e.kindByte = 3;
      e.size[0] = e.size[1] = e.size[2] = 8;
      e.offset[0] = int16_t(k), e.offset[1] = 0, e.offset[2] = 0;
    }
    for (uint32_t i = 0; i < kBoxSlots; ++i) {
      uint32_t set = rt.heap().Alloc(sizeof(qf::BoxShapeSet));
      auto& v = g.ref<qf::BoxShapeSet>(set);
      v.attributes = block;
      v.word4 = 0;
      // All four lists of all three slots point at the same four elements, which makes 3 * 4 * 4 =
      // 48 records per fighter once the lists are enabled.
      for (auto& l : v.lists) l = {elements, kElements};
      g.set_u32(sets + 4 * (3 + i), set);
      g.ref<qf::FighterFrameRecord>(frames).shapeSets[i] = 1;
    }
    uint32_t holder = rt.heap().Alloc(sizeof(qf::FrameBoxTable));
    g.ref<qf::FrameBoxTable>(holder) = {array, sets};
    record = rt.heap().Alloc(sizeof(qf::HitBoxRecord));
    for (uint32_t i = 0; i < sizeof(qf::HitBoxRecord); ++i) g.set_u8(record + i, 0);
    stack = rt.heap().Alloc(kStackBytes);
    // The guest stack grows downward, so the pointer starts near the top of the block; the 256
    // bytes left above it stay inside the allocation for anything a callee stores in its caller's
    // frame.
    ctx.r1.u64 = stack + kStackBytes - 256;
    for (uint32_t i = 0; i < kFighters; ++i) {
      uint32_t f = rt.heap().Alloc(sizeof(qf::Fighter));
      // Heap bytes are cleared one by one so that every timer, gauge and flag not set below starts
      // at 0; the updates' path through their branches depends on it.
      for (uint32_t b = 0; b < sizeof(qf::Fighter); ++b) g.set_u8(f + b, 0);
      g.set_u32(f, table);
      auto& v = g.ref<qf::Fighter>(f);
      v.animations = holder;
      // Scales are fixed point with 8 fraction bits, so 256 is 1.0. Positions have 16 fraction
      // bits, which makes the 16 << 16 below a depth of 16 units.
      v.object.body.scale = 256;
      v.object.body.scaleFactorX = 256;
      v.object.body.scaleFactorY = 256;
      v.object.body.position[2] = 16 << 16;
      // The frame update derives these two from the scale and its factors, but the boxes'
      // benchmark never runs that update, so they have to be right from the start.
      v.object.body.scaleX = 256;
      v.object.body.scaleY = 256;
      v.object.small.boxLists = 0;  // the boxes' own benchmark enables the four lists
      v.sprite.base.vtable = table;
      // A frame that holds: the sprite stays on frame 0, whose record moves the fighter. (Left
      // to run, the sprite, which has no pack, ends its animation at frame -1 on the first step.)
      v.sprite.base.frame = 0;
      v.sprite.base.hold = 1;
      v.tintFade.table = 0;
      fighters.push_back(f);
    }
    // Room for two pairs of floats: the first projection writes at the start and the second 8
    // bytes on.
    out = rt.heap().Alloc(16);
  }
};

void BM_FighterFrameAndProjections32(benchmark::State& state) {
  Fighters w;
  for (auto _ : state) {
    // Clearing once per iteration, ahead of all the fighters, is what the real frame order needs
    // as well: a clear between fighters would drop the boxes of those already updated. Fighter
    // state is not reset, so positions and counters carry over from one iteration to the next.
    qf::ClearAllBoxLists(w.g);
    for (uint32_t f : w.fighters) {
      qf::Fighter::FrameUpdate(w.g, f);
      qf::ComputeObjectViewPosition(w.g, f, w.out, 0, 0);
      qf::ComputeObjectViewPositionB(w.g, f, w.out + 8);
    }
  }
  state.SetItemsProcessed(state.iterations() * kFighters);
}
BENCHMARK(BM_FighterFrameAndProjections32)->Unit(benchmark::kMicrosecond);

// The floor: the updates' calls alone, through the fighters' tables and the indirect-call table.
void BM_FighterFrameCalls416(benchmark::State& state) {
  Fighters w;
  for (auto _ : state) {
    for (uint32_t f : w.fighters) {
      // Slots 7 to 19 are called in turn; which slots they are does not matter, since the whole
      // table holds one routine, but using different ones loads different table words.
      for (uint32_t k = 0; k < kCallsPerUpdate; ++k) rex::CallVirtual<uint32_t>(w.g, f, 7 + k);
    }
  }
  state.SetItemsProcessed(state.iterations() * kFighters);
}
BENCHMARK(BM_FighterFrameCalls416)->Unit(benchmark::kMicrosecond);

QF_BENCH_RATIO("Fighter frame update and two projections, 32 fighters / their 416 virtual calls",
               "BM_FighterFrameAndProjections32", "BM_FighterFrameCalls416");

// The floor that measures what translation costs: the update and the two projections as a hand
// port would write them, on host objects in host byte order. Each fighter is a C++ object
// allocated on its own whose hooks are the same thirteen virtual calls (the sprite's step a direct
// call, as in the translated update); what the update reads besides the fighter (the game state,
// switches, settings, the view and the image's floats) is one host record read once; the kind's
// frame data and box shapes are host arrays and the box lists host vectors. The same tests, steps,
// timers, counters and single-precision arithmetic as the translated update, in the same order.
namespace port {

struct Vec2 {
  float x, y;
};
struct Vec4 {
  float x, y, z, w;
};

struct TimedSlot;
struct TimedSlotTable {
  void (*tick)(TimedSlot&);
};
// A countdown with a callback. The table is read only while the count is above the floor, so a
// null table is valid for a slot at rest, and a tick that overshoots is pulled back: with floor 0,
// a tick from 2 to -1 ends at 0.
struct TimedSlot {
  const TimedSlotTable* table = nullptr;
  int32_t count = 0, total = 0, floor = 0;
  void Invoke() {
    if (count <= floor) return;
    table->tick(*this);
    if (count < floor) count = floor;
  }
};

struct ClampedCounter {
  int32_t count = 0, limit = 0;  // limit 0: none
  void Increment() {
    // The addition is done unsigned so that an unlimited counter wraps at the largest int32_t
    // instead of overflowing, which would be undefined for signed values.
    if (limit == 0 || count < limit) count = int32_t(uint32_t(count) + 1);
  }
};

// The kind's frame data.
struct FrameBox {
  uint8_t kindByte;
  uint8_t size[3];
  int16_t offset[3];
};
struct BoxShapeSet {
  struct List {
    const FrameBox* elements;
    uint32_t count;
  };
  const uint8_t* attributes;  // 12 bytes of hit attributes, or none
  List lists[4];
};
struct FrameRecord {
  uint16_t shapeSets[3];
  int16_t slotOffsets[3][2];
  uint8_t flagBytes[3];
  uint16_t frameFlags;
  uint16_t sounds[3];
  int8_t forwardStep, verticalStep;
};
struct FrameBoxTable {
  const FrameRecord* const* animations;  // the frames of each animation, or none
  // Indexed as 3 * set number + slot, so set 2 for slot 1 is entry 7. Null entries are allowed and
  // mean that the slot has no boxes. There is no length here: the numbers in the frame records
  // must fit the array.
  const BoxShapeSet* const* shapeSets;   // three a shape-set number, one for each slot
};

// The box lists.
struct BoxRecord {
  const void* owner;
  int16_t x, y, z, extentX, extentY, extentZ;
};
struct HitBoxRecord {
  BoxRecord box;
  uint8_t attributes[12];
  uint8_t timerFlags[4];
};
struct HurtBoxRecord {
  BoxRecord box;
  uint8_t hurtKind;
};
struct PlainBoxRecord {
  BoxRecord box;
};
struct BoxLists {
  std::vector<HitBoxRecord> hit, attack;  // lists 1 and 2
  std::vector<HurtBoxRecord> hurt;
  std::vector<PlainBoxRecord> plain;
  // Clearing a vector keeps its capacity, so after the first frames the appends no longer
  // allocate.
  void Clear() {
    hit.clear();
    attack.clear();
    hurt.clear();
    plain.clear();
  }
};

struct BoxPlacement {
  const void* owner;
  int32_t scaleX, scaleY, scaleZ;
  int16_t flipX, flipY;  // 0, or -1 where the axis is mirrored
  int16_t baseX, baseY, z;
};

// Multiplies by a scale with 8 fraction bits and drops the fraction: 8 at scale 384 is 3072 >> 8 =
// 12. The unsigned product wraps instead of overflowing, and the shift rounds towards minus
// infinity, so -1 at scale 128 gives -1, not 0.
int16_t ScaledBoxValue(int32_t value, int32_t scale) {
  return int16_t(int32_t(uint32_t(value) * uint32_t(scale)) >> 8);
}

// Mirrors without a branch. A flip of -1 turns an offset v into -v - 1 through the exclusive or,
// and the base already carries the missing 1 because the flip was subtracted from it. With x at
// 100 and v of 5 the base is 101, 5 ^ -1 is -6 and the box lands at 95; with flip 0 it lands at
// 105. Depth is never mirrored.
void PlaceBox(BoxRecord& r, const BoxPlacement& p, const FrameBox& b) {
  r.extentX = ScaledBoxValue(b.size[0], p.scaleX);
  r.extentY = ScaledBoxValue(b.size[1], p.scaleY);
  r.extentZ = ScaledBoxValue(b.size[2], p.scaleZ);
  r.x = int16_t(p.baseX + (ScaledBoxValue(b.offset[0], p.scaleX) ^ p.flipX));
  r.y = int16_t(p.baseY + (ScaledBoxValue(b.offset[1], p.scaleY) ^ p.flipY));
  r.z = int16_t(p.z + ScaledBoxValue(b.offset[2], p.scaleZ));
}

// Bounds how many elements one append takes from a shape's list, whatever count the frame data
// gives.
constexpr uint32_t kMaxBoxesPerList = 10000;

// Starts each record as a copy of the shared part, then fills in its geometry, then lets the
// caller's function add what depends on the element. The reference from emplace_back is used only
// until the next append, which may move the vector's storage.
template <class Record, class Own>
void AppendBoxes(std::vector<Record>& list, const BoxShapeSet::List& from, const BoxPlacement& p,
                 const Record& shared, Own own) {
  if (!from.elements) return;
  const uint32_t count = std::min(from.count, kMaxBoxesPerList);
  for (uint32_t k = 0; k < count; ++k) {
    Record& r = list.emplace_back(shared);
    PlaceBox(r.box, p, from.elements[k]);
    own(r, from.elements[k]);
  }
}

// Everything the update and the projections read besides the fighter.
struct World {
  static constexpr uint8_t kCollidable = 2;
  static constexpr uint16_t kOptionDownBoxes = 0x0100;
  // Size of the table of kinds below; a kind of 57 or more is read as the last entry, 56.
  static constexpr uint32_t kDarkeningKinds = 57;

  uint8_t stageEvent = 0, gameMode = 0, profileFlags = 0;
  uint16_t profileFlagWord = 0;
  bool refillGaugeA = false, refillGaugeB = false;
  uint8_t scaleOption = 0;
  int32_t playCountersWord = 0;  // the word the vertical offset scales
  int32_t centreX = 0, heightY = 0, depthZ = 0;
  int32_t halfWidth = 0;
  float ratio = 0, depthScale = 0;
  float screenScale = 0, screenCentreX = 0, screenCentreY = 0;
  float unit = 1;
  float pulseFactor = 0, downAddend = 0, restFactor = 0, restAddend = 0;
  uint8_t downDarkeningKinds[kDarkeningKinds] = {};
  BoxLists boxes;

  bool RuleFlag() const { return stageEvent == 0 && (profileFlags & kCollidable) != 0; }
  // Option 0 gives no offset, option 1 a quarter of the word and any other value the whole of it.
  int32_t ScaledVertical() const {
    if (scaleOption == 0) return 0;
    if (scaleOption == 1) return playCountersWord >> 2;
    return playCountersWord;
  }
  // Perspective division: the value times the ratio, over half width plus depth. A divisor of 0 is
  // replaced by 1. The depth scale stands on both sides and would cancel on paper, but dropping it
  // would change the rounding and the work compared. With value 200, half width 100, depth 100,
  // ratio 2 and depth scale 0.5 the result is 200 / 100 = 2.
  float Ratio(int32_t value, int32_t m) const {
    int32_t d = rex::ppc::AddW(halfWidth, m);
    if (d == 0) d = 1;
    return float(value) * depthScale * ratio / (float(d) * depthScale);
  }
  // The product and sum are formed in double precision with one rounding and only then narrowed to
  // float; doing it in float could differ in the last bit.
  float ToScreen(float p, float origin) const {
    return float(std::fma(double(p), double(screenScale), double(origin)));
  }
};

// Kept out of line, with its argument marked as used, so that a call here stays a real call and is
// not optimised to nothing.
__attribute__((noinline)) void TriggerSound(int32_t id) {
  benchmark::DoNotOptimize(id);
}
__attribute__((noinline)) void CreateDrainEffect(const void* fighter, uint32_t number) {
  benchmark::DoNotOptimize(fighter);
  benchmark::DoNotOptimize(number);
}

struct SpritePack {
  struct Animation {
    uint16_t first, count;
  };
  struct Frame {
    int16_t cell;
    uint16_t duration;
  };
  static constexpr uint16_t kHoldDuration = 255;
  std::vector<Animation> animations;
  std::vector<Frame> frames;
};

struct Sprite {
  const SpritePack* pack = nullptr;
  int32_t cell = -1, animation = 0, frame = 0, timer = 0, loops = 0;
  bool finished = false, hold = false, paused = false, restart = false, loop = false,
       entered = false;
  Vec4 colour{};

  // No pack, a negative number or one past the end all give an empty animation of count 0, which
  // the step treats as one that cannot play.
  SpritePack::Animation ReadAnimation() const {
    if (!pack || animation < 0 || size_t(animation) >= pack->animations.size()) return {};
    return pack->animations[size_t(animation)];
  }
  // A frame that cannot be found counts as cell -1 with the hold duration, so the sprite stops
  // there instead of reading outside the pack. The index is formed in 64 bits so that adding the
  // animation's first frame cannot overflow.
  int32_t LoadFrame(const SpritePack::Animation& a) {
    SpritePack::Frame f{-1, SpritePack::kHoldDuration};
    const int64_t at = int64_t(a.first) + frame;
    if (pack && at >= 0 && uint64_t(at) < pack->frames.size()) f = pack->frames[size_t(at)];
    timer = f.duration;
    if (f.duration == SpritePack::kHoldDuration) hold = true;
    return f.cell;
  }
  // (The translated sprite also binds the cell's texture; no cell changes here.)
  void SetCell(int32_t c) { cell = c; }

  // Advances one step, or with refresh set only re-evaluates: the timer is not counted down, and
  // the entered and restart flags survive for the next real step. A frame of duration 3 counts 2,
  // 1, 0 and gives way on the third step. A held or paused sprite changes nothing unless a restart
  // is pending, which is checked first.
  void StepAnimation(bool refresh) {
    if (finished) return;
    if (!refresh) entered = false;
    if (restart) {
      SpritePack::Animation a = ReadAnimation();
      int32_t c = -1;
      if (a.count == 0) {
        finished = hold = true;
      } else {
        c = LoadFrame(a);
      }
      SetCell(c);
    } else if (!hold && !paused) {
      if (!refresh) --timer;
      if (timer <= 0) {
        SpritePack::Animation a = ReadAnimation();
        entered = true;
        ++frame;
        if (frame < a.count) {
        } else if (loop) {
          frame = 0;
          ++loops;
        } else {
          // Past the last frame of an animation that does not loop, the sprite goes back to that
          // last frame and is finished, and no entry is reported. With a count of 0 this leaves
          // frame -1.
          frame = a.count - 1;
          finished = true;
          entered = false;
        }
        SetCell(LoadFrame(a));
      }
    }
    if (!refresh) restart = false;
  }
};

// Kept indirect calls: every fighter here is of one class, which the compiler would otherwise see.
class Fighter {
 public:
  virtual uint32_t PinGaugeA() = 0;
  virtual uint32_t GaugeCRules() = 0;
  virtual void FrameFlagsTaken() = 0;
  virtual int32_t ActionNumber() = 0;
  virtual void Mode3Action114() = 0;
  virtual void NotFrozen() = 0;
  virtual void StepFirst() = 0;
  virtual void Step() = 0;
  virtual uint32_t NewFrameA() = 0;
  virtual uint32_t NewFrameB() = 0;
  virtual int32_t AnimationNumber() = 0;
  virtual void AfterStepsA() = 0;
  virtual void AfterStepsB() = 0;
  virtual void LastHook(uint32_t) = 0;

  void FrameUpdate(World& w);
  void RegisterFrameBoxes(World& w);
  void StepColourFade(const World& w);
  Vec2 ViewPosition(const World& w, int32_t dx, int32_t dy) const;
  Vec2 ViewSize(const World& w) const;

  // The body.
  uint32_t familyWord = 0;
  int32_t position[3] = {};
  int32_t scale = 0, scaleX = 0, scaleY = 0, scaleFactorX = 0, scaleFactorY = 0;
  // Despite its name this is the step accumulator: what is left over from one update and carried
  // into the next.
  int16_t frameSpeed = 0;
  uint8_t kind = 0, facing = 0;
  int8_t shakeOffset = 0, drawOffsetB = 0;
  // The action state.
  uint32_t hitMask = 0;
  int16_t frameCounter = 0, freezeTimer = 0, eventCleared = 0;
  int16_t gaugeA = 0, gaugeAMax = 0, gaugeB = 0, gaugeBMax = 0, gaugeC = 0, gaugeCMax = 0;
  uint8_t command = 0, playerIndex = 0;
  uint8_t stats[6] = {};
  uint8_t byte233 = 0, reaction = 0, reactionCode = 0, shakeAmplitude = 0, actionFlags = 0;
  int16_t actionWindows[5] = {};
  int16_t repelWindow = 0, releaseWindow = 0, trackedEndTimer = 0;
  uint32_t knockbackVelocity = 0;
  uint8_t boxLists = 0;
  // The fighter's own.
  uint8_t frameFlags = 0;
  TimedSlot stepCallback;
  ClampedCounter stepCounter, updateCounterA, updateCounterB;
  Sprite sprite;
  const FrameBoxTable* animations = nullptr;
  uint32_t inputPressed = 0, frozenInput = 0;
  Vec4 tintA{}, tintB{};
  TimedSlot tintFade;
  float darkening = 1;
  bool down = false;
  int8_t countdown1864 = 0, countdown1865 = 0;
  int16_t countdown1866 = 0;
  uint8_t frameFlagByte = 0;
  bool frameSounds = false;
  uint32_t stepsThisUpdate = 0;

 protected:
  // Neither public nor virtual, so a fighter cannot be deleted through this base; owners must hold
  // the derived type.
  ~Fighter() = default;

 private:
  static constexpr int16_t kPinnedGauge = 9999;
  static constexpr int32_t kOneStep = 32;

  // Returns null when there is no table or the animation has no frames. The number itself is not
  // checked, so it must lie inside the table.
  const FrameRecord* FramesOf(int32_t animation) const {
    if (!animations || !animations->animations) return nullptr;
    return animations->animations[animation];
  }
  // How much the accumulator must hold to end the update's steps. A stat of 30 gives 40 under the
  // rule flag and 45 otherwise; low stats are raised to 32, so that at least one step is made on
  // average per update. During a stage event it is fixed at 32.
  int32_t FrameSpeed(const World& w) const {
    if (w.stageEvent != 0) return kOneStep;
    const int32_t s = stats[4];
    const int32_t speed = w.RuleFlag() ? s / 3 + 30 : s / 2 + 30;
    return speed < kOneStep ? kOneStep : speed;
  }
  // Asks the hook a second time only if the first answer was 96 or more. Storing the answer would
  // save a call and so make the port differ in the calls it makes.
  bool ActionIn96To159() {
    if (ActionNumber() < 96) return false;
    return ActionNumber() <= 159;
  }
  void AnimationStep();
  void RegisterSlot(World& w, const FrameRecord& frame, const BoxShapeSet& set,
                    const BoxPlacement& p);
  bool EffectiveDown(const World& w) const;
};

template <class T>
void CountDown(T& v) {
  if (v > 0) v = T(v - 1);
}

// One step of the action: hooks, sprite, the movement of the frame now shown, then the step
// callback and counters. The attribute keeps the compiler from turning the hooks into direct
// calls, which it could do with a single derived class in sight. The sprite's frame is used as an
// index without a check, so it must be valid whenever the animation has frames.
__attribute__((optimize("no-devirtualize", "no-devirtualize-speculatively"))) void
Fighter::AnimationStep() {
  if (freezeTimer == 0) {
    StepFirst();
    Step();
  }
  bool entered = false;
  // The second question is put only if the first was answered yes, and it is asked once more after
  // the sprite has stepped, because that step can enter a frame. A yes to the pair before or to
  // the later one counts as entering.
  if (NewFrameA() != 0) entered = NewFrameB() != 0;
  sprite.StepAnimation(freezeTimer != 0);
  const bool again = NewFrameB() != 0;
  frameFlags = 0;
  entered = entered || again;
  if (const FrameRecord* frames = FramesOf(AnimationNumber())) {
    const FrameRecord& rec = frames[sprite.frame];
    // Only the low 8 bits of the record's 16 are kept, so code that needs bit 8, such as the timer
    // flags of the boxes, must read the record itself.
    frameFlags = uint8_t(rec.frameFlags | frameFlags);
    const bool live = entered && freezeTimer == 0;
    if (((rec.flagBytes[0] | rec.flagBytes[1] | rec.flagBytes[2]) & 0x10) && live) {
      hitMask = 0xFFFFFFFF;
    }
    if (live) {
      // Whole units are moved into the upper 16 bits by unsigned arithmetic, so negative steps and
      // positions that run past the range wrap without undefined behaviour. A step of 1 adds 65536
      // to x, or takes it away when facing bit 0 is set; the vertical step ignores facing.
      const uint32_t step = uint32_t(int32_t(rec.forwardStep)) << 16;
      const uint32_t x = uint32_t(position[0]);
      position[0] = int32_t((facing & 1) ? x - step : x + step);
      position[1] = int32_t(uint32_t(position[1]) + (uint32_t(int32_t(rec.verticalStep)) << 16));
      if (frameSounds) {
        for (uint16_t id : rec.sounds) {
          if (id) TriggerSound(id);
        }
      }
    }
  } else {
    AnimationNumber();
    // With no frame data the flags come from the height alone: one pattern below the family word,
    // another at or above it.
    frameFlags |= position[1] < int32_t(familyWord) ? 0x18 : 0x07;
  }
  reactionCode = 0;
  // Counts steps, not updates, and wraps from 1023 to 0. It is not advanced in an update that
  // makes no step.
  frameCounter = int16_t((frameCounter + 1) & 0x3FF);
  stepCallback.Invoke();
  stepCounter.Increment();
  ++stepsThisUpdate;
}

// The whole update in order: gauges, freeze, input hooks, as many steps as the accumulator allows,
// knockback, boxes and colour, then the countdowns. Boxes come after all movement so that they
// stand where the fighter ends up, and the countdowns last so that the hooks and boxes see their
// values from before this update.
__attribute__((optimize("no-devirtualize", "no-devirtualize-speculatively"))) void
Fighter::FrameUpdate(World& w) {
  if (w.stageEvent == 0) {
    if (w.refillGaugeA && gaugeA > 0) gaugeA = gaugeAMax;
    if (w.refillGaugeB && gaugeA > 0) gaugeB = gaugeBMax;
  }
  if (uint8_t(PinGaugeA()) != 0 && w.gameMode == 0) gaugeAMax = gaugeA = kPinnedGauge;
  if (w.gameMode == 2 && gaugeA < 0) gaugeA = 0;

  stepsThisUpdate = 0;
  shakeOffset = 0;
  drawOffsetB = 0;
  // The division truncates towards zero, unlike the shift used for boxes; the two agree only for
  // products that are not negative. 256 times 256 gives 256, which is 1.0 again.
  scaleX = int32_t(uint32_t(scaleFactorX) * uint32_t(scale)) / 256;
  scaleY = int32_t(uint32_t(scaleFactorY) * uint32_t(scale)) / 256;

  // Only the low byte of the hook's answer counts. Zero pins the gauge; otherwise a negative gauge
  // sounds and shows its drain on multiples of 24, and any other refills on multiples of 16 by a
  // 64th of its maximum plus 1. A maximum of 640 gains 11 each time, and the added 1 lets maxima
  // below 64 refill too.
  if (uint8_t(GaugeCRules()) == 0) {
    gaugeCMax = gaugeC = kPinnedGauge;
  } else if (gaugeC < 0) {
    if (frameCounter % 24 == 0) {
      TriggerSound(41);
      CreateDrainEffect(this, qf::GaugeCEffectNumber(gaugeC));
    }
  } else if (frameCounter % 16 == 0) {
    const int16_t c = int16_t(gaugeC + gaugeCMax / 64 + 1);
    gaugeC = c > gaugeCMax ? gaugeCMax : c;
  }

  if (freezeTimer > 0) {
    // The timer is lowered before it is tested further down, so the update that takes it from 1 to
    // 0 already runs the hooks and steps of an unfrozen fighter. The shake alternates around zero:
    // an amplitude of 5 gives 3 on odd counts and -2 on even ones.
    const int16_t left = --freezeTimer;
    const int32_t half = shakeAmplitude / 2;
    shakeOffset = int8_t((left & 1) ? shakeAmplitude - half : -half);
  } else {
    shakeAmplitude = 0;
  }
  if (w.stageEvent != 0 || playerIndex == 255) eventCleared = 0;

  // Takes in the flags that the last step of the previous update left. They must be gathered
  // before the hook below, which is the one that gets to see them, and are cleared once the input
  // hooks have run.
  byte233 |= frameFlags | frameFlagByte;
  FrameFlagsTaken();
  if (w.gameMode == 3 && ActionNumber() == 114 && command != 34) Mode3Action114();
  if (freezeTimer != 0) {
    // Presses made during a freeze pile up here and are dropped at the end of the first update
    // that is not frozen.
    frozenInput |= inputPressed;
  } else {
    NotFrozen();
  }
  byte233 = 0;
  reaction = 0;
  frameFlagByte = 0;

  int16_t acc;
  int32_t speed;
  // Each step adds 32 until the accumulator reaches the speed, and the excess carries over. From 0
  // at speed 32 this is one step with 0 left. At speed 35 the first update makes two steps (32,
  // 64) and keeps 29, and the next makes one (61) and keeps 26. The speed is worked out anew every
  // time because a step's hooks may change what it depends on.
  for (;;) {
    speed = FrameSpeed(w);
    if (w.RuleFlag() && ActionIn96To159()) speed = kOneStep;
    acc = frameSpeed;
    if (acc >= speed) break;
    frameSpeed = int16_t(acc + kOneStep);
    AnimationStep();
  }
  frameSpeed = int16_t(acc - speed);

  if (w.RuleFlag()) {
    AfterStepsA();
    const int32_t v = int32_t(knockbackVelocity);
    // Moves only while the upper half is not 0, losing 40960 (0.625 of a unit) each time. From
    // 131072 it moves by 131072 and 90112, then rests at 49152. Small negative values still have
    // upper bits set, so -24576 moves once more and ends at 16384.
    if (knockbackVelocity & 0xFFFF0000) {
      position[0] = int32_t(uint32_t(position[0]) + knockbackVelocity);
      if (v > 0) {
        knockbackVelocity = uint32_t(v - 40960);
      } else if (v < 0) {
        knockbackVelocity = uint32_t(v + 40960);
      }
    }
    AfterStepsB();
  }
  LastHook(1);
  RegisterFrameBoxes(w);
  StepColourFade(w);

  if (freezeTimer == 0) {
    frozenInput = 0;
    for (int16_t& t : actionWindows) CountDown(t);
    CountDown(repelWindow);
    CountDown(releaseWindow);
    CountDown(trackedEndTimer);
    CountDown(countdown1864);
    CountDown(countdown1865);
    CountDown(countdown1866);
  }
  // These two run even while the fighter is frozen, unlike the countdowns above.
  updateCounterA.Increment();
  updateCounterB.Increment();
}

// Finds the current frame's box shapes for its three slots and places them by position, scale and
// facing. An animation without frames falls back on number 16, so a table in which that can happen
// must reach that far. The upper flag bits are cleared before the early returns, so that happens
// even when no box is listed.
__attribute__((optimize("no-devirtualize", "no-devirtualize-speculatively"))) void
Fighter::RegisterFrameBoxes(World& w) {
  const int32_t z = uint16_t(uint32_t(position[2]) >> 16);
  const FrameRecord* frames = nullptr;
  const int32_t animation = AnimationNumber();
  if (animations) {
    frames = FramesOf(animation);
    if (!frames) {
      AnimationNumber();  // for the diagnostic hook, which does nothing
      frames = FramesOf(16);
    }
  }
  actionFlags &= 0x0F;
  if (!frames) return;
  if (!(w.profileFlagWord & World::kOptionDownBoxes) && gaugeA < 0 && down) return;

  const FrameRecord& frame = frames[sprite.frame];
  for (uint32_t i = 0; i < 3; ++i) {
    if (!animations->shapeSets) break;
    const BoxShapeSet* set = animations->shapeSets[3 * uint32_t(frame.shapeSets[i]) + i];
    if (!set) continue;
    int16_t dx = frame.slotOffsets[i][0];
    int16_t dy = frame.slotOffsets[i][1];
    if (facing & 1) dx = int16_t(-dx);
    if (facing & 2) dy = int16_t(-dy);
    // A slot can be mirrored on its own: its two low flag bits are combined with the facing, so a
    // mirrored slot on a mirrored fighter is drawn unmirrored. The slot's offset above follows the
    // facing alone.
    const uint8_t mirror = uint8_t(facing ^ (frame.flagBytes[i] & 3));
    const int32_t x = int16_t(uint16_t(uint32_t(position[0]) >> 16) +
                              (int32_t(uint32_t(scaleX) * uint32_t(int32_t(dx))) >> 8));
    const int32_t y = int16_t(uint16_t(uint32_t(position[1]) >> 16) +
                              (int32_t(uint32_t(scaleY) * uint32_t(int32_t(dy))) >> 8));
    // Yields 0 or -1, that is, no bits or all bits, as PlaceBox needs; subtracting it from the
    // base below adds the 1 that completes the negation.
    const int16_t flipX = int16_t(-(mirror & 1)), flipY = int16_t(-((mirror >> 1) & 1));
    const BoxPlacement p{this,
                         scaleX,
                         scaleY,
                         scale,
                         flipX,
                         flipY,
                         int16_t(int16_t(x) - flipX),
                         int16_t(int16_t(y) - flipY),
                         int16_t(z)};
    RegisterSlot(w, frame, *set, p);
  }
}

// Enable bits 0x40, 0x20, 0x10 and 0x08 open lists 1 to 4, so 0x78 opens all. The hit record is
// shared by the first two lists: attributes copied for list 1 are still in it for list 2, and stay
// zero if list 1 was disabled or empty.
void Fighter::RegisterSlot(World& w, const FrameRecord& frame, const BoxShapeSet& set,
                           const BoxPlacement& p) {
  HitBoxRecord hit{};
  hit.box.owner = this;
  for (uint32_t b = 0; b < 4; ++b) hit.timerFlags[b] = (frame.frameFlags >> (5 + b)) & 1;
  auto geometry_only = [](auto&, const FrameBox&) {};
  uint8_t enable = boxLists;
  bool listed1 = false;
  if ((enable & 0x40) && set.lists[0].count != 0) {
    if (set.attributes) std::memcpy(hit.attributes, set.attributes, sizeof hit.attributes);
    if (hit.attributes[4] != 0) {
      listed1 = true;
      AppendBoxes(w.boxes.hit, set.lists[0], p, hit, geometry_only);
    }
  }
  // While this countdown runs under the rule flag, 0xEF closes the hurt list; if list 1 took
  // nothing from this slot, 0xCF closes the attack list as well.
  if (w.RuleFlag() && countdown1865 > 0) enable &= listed1 ? 0xEF : 0xCF;
  if (enable & 0x20) {
    if (!listed1) std::memset(hit.timerFlags, 0, sizeof hit.timerFlags);
    AppendBoxes(w.boxes.attack, set.lists[1], p, hit, geometry_only);
  }
  if (enable & 0x10) {
    AppendBoxes(w.boxes.hurt, set.lists[2], p, HurtBoxRecord{{this}, 0},
                [](HurtBoxRecord& r, const FrameBox& e) { r.hurtKind = e.kindByte & 0x7F; });
  }
  if (enable & 0x08)
    AppendBoxes(w.boxes.plain, set.lists[3], p, PlainBoxRecord{{this}}, geometry_only);
}

// Outside mode 0 being down is enough. In mode 0 a stage event rules it out, and otherwise the
// table decides by the fighter's kind.
bool Fighter::EffectiveDown(const World& w) const {
  if (!down) return false;
  if (w.gameMode != 0) return true;
  if (w.stageEvent != 0) return false;
  return w.downDarkeningKinds[std::min<uint32_t>(kind, World::kDarkeningKinds - 1)] != 0;
}

// Ticks the fade first, then mixes by what is left: 3 of 12 gives t = 0.25, so a quarter of tint A
// and three quarters of tint B. At count 0 tint B is taken as it is, which also avoids dividing by
// a total of 0.
void Fighter::StepColourFade(const World& w) {
  tintFade.Invoke();
  if (tintFade.count > 0) {
    const float t = float(tintFade.count) / float(tintFade.total);
    const float k = w.unit - t;
    sprite.colour.x = std::fmaf(tintB.x, k, tintA.x * t);
    sprite.colour.y = std::fmaf(tintB.y, k, tintA.y * t);
    sprite.colour.z = std::fmaf(tintB.z, k, tintA.z * t);
    sprite.colour.w = std::fmaf(tintB.w, k, tintA.w * t);
  } else {
    sprite.colour = tintB;
  }
  const bool isDown = EffectiveDown(w);
  // Eases instead of jumping: each update multiplies the old value and adds a constant. With a
  // factor and addend of 0.5 it would go 0, 0.5, 0.75 and approach 1.
  darkening = std::fmaf(darkening, isDown ? w.pulseFactor : w.restFactor,
                        isDown ? w.downAddend : w.restAddend);
}

Vec2 Fighter::ViewPosition(const World& w, int32_t dx, int32_t dy) const {
  using rex::ppc::AddW;
  using rex::ppc::MulW;
  using rex::ppc::SubW;
  const int32_t depth = AddW(position[2], w.depthZ);
  const int32_t vertical = position[1] < 0 ? 0 : w.ScaledVertical();
  // A scale shifted left by 8 is that scale with 16 fraction bits, the format of positions, so a
  // shake of 3 at scale 256 moves the view by 3 units. The helpers are used for wrapping 32-bit
  // arithmetic, and the vertical offset is left out for a fighter whose height is negative.
  const int32_t x = AddW(
      SubW(AddW(position[0], MulW(shakeOffset, int32_t(uint32_t(scaleX) << 8))), w.centreX), dx);
  const int32_t y = AddW(
      SubW(SubW(AddW(position[1], MulW(drawOffsetB, int32_t(uint32_t(scaleY) << 8))), w.heightY),
           vertical),
      dy);
  return {w.ToScreen(w.Ratio(x, depth), w.screenCentreX),
          w.ToScreen(w.Ratio(y, depth), w.screenCentreY)};
}

// Projects the length of one scaled unit at the fighter's depth; being a size and not a place, it
// gets no screen origin.
Vec2 Fighter::ViewSize(const World& w) const {
  const int32_t depth = rex::ppc::AddW(position[2], w.depthZ);
  return {w.Ratio(int32_t(uint32_t(scaleX) << 8), depth),
          w.Ratio(int32_t(uint32_t(scaleY) << 8), depth)};
}

// Every hook answers 1, as the translated fighters' do.
class AnsweringFighter final : public Fighter {
 public:
  __attribute__((noinline)) uint32_t PinGaugeA() override { return Answer(); }
  __attribute__((noinline)) uint32_t GaugeCRules() override { return Answer(); }
  __attribute__((noinline)) void FrameFlagsTaken() override { Answer(); }
  __attribute__((noinline)) int32_t ActionNumber() override { return int32_t(Answer()); }
  __attribute__((noinline)) void Mode3Action114() override { Answer(); }
  __attribute__((noinline)) void NotFrozen() override { Answer(); }
  __attribute__((noinline)) void StepFirst() override { Answer(); }
  __attribute__((noinline)) void Step() override { Answer(); }
  __attribute__((noinline)) uint32_t NewFrameA() override { return Answer(); }
  __attribute__((noinline)) uint32_t NewFrameB() override { return Answer(); }
  __attribute__((noinline)) int32_t AnimationNumber() override { return int32_t(Answer()); }
  __attribute__((noinline)) void AfterStepsA() override { Answer(); }
  __attribute__((noinline)) void AfterStepsB() override { Answer(); }
  __attribute__((noinline)) void LastHook(uint32_t) override { Answer(); }

 private:
  // Marks the object as used so that the compiler cannot treat a hook as free of effects and drop
  // calls whose answer is ignored.
  uint32_t Answer() {
    benchmark::DoNotOptimize(this);
    return 1;
  }
};

}  // namespace port

// What the port's world holds, read once from the guest's records and image floats.
port::World ReadPortWorld(rex::Guest g) {
  using qf::GlobalRecord;
  using qf::GlobalRecordAddress;
  // A snapshot: later changes to the guest's records do not reach it, and its box lists start
  // empty.
  port::World w;
  const qf::GameState& gs = qf::GameStateView(g);
  w.stageEvent = gs.stageEvent;
  w.gameMode = gs.gameMode;
  w.profileFlags = gs.profile.flags;
  w.profileFlagWord = gs.profile.flagWord;
  const auto& switches =
      g.ref<qf::SystemSwitches>(GlobalRecordAddress(GlobalRecord::kSystemSwitches));
  w.refillGaugeA = switches.refillGaugeA != 0;
  w.refillGaugeB = switches.refillGaugeB != 0;
  w.scaleOption = g.ref<qf::Settings>(GlobalRecordAddress(GlobalRecord::kSettings)).scaleOption;
  w.playCountersWord = int32_t(g.u32(GlobalRecordAddress(GlobalRecord::kPlayCounters)));
  const auto& work = g.ref<qf::PlayWork>(GlobalRecordAddress(GlobalRecord::kPlayWork));
  w.centreX = work.centreX;
  w.heightY = work.heightY;
  w.depthZ = work.depthZ;
  const qf::ProjectionRatio ratio =
      qf::ProjectionRatio::Read(g, GlobalRecordAddress(GlobalRecord::kScaleRecord));
  w.halfWidth = ratio.depth;
  w.ratio = ratio.scale;
  w.depthScale = ratio.fixed;
  w.screenScale = g.f32(qf::addr::kFloat82000E7C);
  w.screenCentreX = g.f32(qf::addr::kScreenCentreX);
  w.screenCentreY = g.f32(qf::addr::kScreenCentreY);
  w.unit = g.f32(qf::addr::kCoordHigh);
  w.pulseFactor = g.f32(qf::kPulseFactor);
  w.downAddend = g.f32(qf::kDownDarkeningAddend);
  w.restFactor = g.f32(qf::addr::kFloat8200F544);
  w.restAddend = g.f32(qf::addr::kFloat82000D98);
  for (uint32_t k = 0; k < port::World::kDarkeningKinds; ++k) {
    w.downDarkeningKinds[k] = g.u8(qf::kDownDarkeningKinds + k);
  }
  return w;
}

// The same 32 fighters as the translated benchmark's, on the same frame data.
void BM_FighterFrameHandPort32(benchmark::State& state) {
  Fighters guest;
  port::World world = ReadPortWorld(guest.g);
  port::FrameRecord frame{};
  frame.forwardStep = 1;
  for (uint16_t& set : frame.shapeSets) set = 1;
  const port::FrameRecord* animation_frames[2] = {&frame, &frame};
  uint8_t block[12];
  std::memset(block, 1, sizeof block);
  port::FrameBox elements[kElements];
  for (uint32_t k = 0; k < kElements; ++k) elements[k] = {3, {8, 8, 8}, {int16_t(k), 0, 0}};
  port::BoxShapeSet sets[kBoxSlots];
  const port::BoxShapeSet* shape_sets[6] = {};
  for (uint32_t i = 0; i < kBoxSlots; ++i) {
    sets[i].attributes = block;
    for (auto& l : sets[i].lists) l = {elements, kElements};
    shape_sets[3 + i] = &sets[i];
  }
  const port::FrameBoxTable table{animation_frames, shape_sets};
  std::vector<std::unique_ptr<port::AnsweringFighter>> fighters;
  for (uint32_t i = 0; i < kFighters; ++i) {
    // The fighters hold plain pointers to the table, and through it to the frames and shapes
    // above, which are locals of this function and must outlive the loop.
    auto f = std::make_unique<port::AnsweringFighter>();
    f->animations = &table;
    f->scale = f->scaleFactorX = f->scaleFactorY = 256;
    f->scaleX = f->scaleY = 256;
    f->position[2] = 16 << 16;
    // Set to match the guest's zero-filled fighters, since the port's own default is 1. The box
    // enable bits are left at 0 for the same reason, so neither side appends boxes here.
    f->darkening = 0;
    f->sprite.hold = true;
    fighters.push_back(std::move(f));
  }
  port::Vec2 out[2];
  for (auto _ : state) {
    world.boxes.Clear();
    for (auto& f : fighters) {
      f->FrameUpdate(world);
      out[0] = f->ViewPosition(world, 0, 0);
      out[1] = f->ViewSize(world);
      benchmark::DoNotOptimize(out);
    }
  }
  state.SetItemsProcessed(state.iterations() * kFighters);
}
BENCHMARK(BM_FighterFrameHandPort32)->Unit(benchmark::kMicrosecond);

QF_BENCH_RATIO("Fighter frame update and two projections, 32 fighters / their hand port",
               "BM_FighterFrameAndProjections32", "BM_FighterFrameHandPort32");

void BM_FighterBoxesFadeDraw32(benchmark::State& state) {
  Fighters w;
  // Opens all four lists, which the constructor leaves closed, so each fighter registers 48 boxes
  // and an iteration 1536.
  for (uint32_t f : w.fighters) w.g.ref<qf::Fighter>(f).object.small.boxLists = 0x78;
  for (auto _ : state) {
    qf::ClearAllBoxLists(w.g);
    for (uint32_t f : w.fighters) {
      qf::Fighter::RegisterFrameBoxes(w.g, f);
      qf::Fighter::StepColourFade(w.g, f);
      qf::Fighter::PrepareSpriteDraw(w.g, f);
    }
  }
  state.SetItemsProcessed(state.iterations() * kFighters);
}
BENCHMARK(BM_FighterBoxesFadeDraw32)->Unit(benchmark::kMicrosecond);

// The floor: per fighter the animation number, the sprite's slot 6 and the draw lists' two pass
// questions through the tables, and a copy of each of the 48 records into its list.
void BM_FighterBoxesFadeDrawFloor32(benchmark::State& state) {
  Fighters w;
  for (auto _ : state) {
    qf::ClearAllBoxLists(w.g);
    for (uint32_t f : w.fighters) {
      for (uint32_t k = 0; k < 4; ++k) rex::CallVirtual<uint32_t>(w.g, f, 244 + k);
      for (uint32_t n = 0; n < kBoxSlots * kElements; ++n) {
        // Three slots of four elements give 12 rounds, each copying the blank record into lists 1
        // to 4, which makes the 48 copies that any way of filling the lists must pay for.
        for (size_t list = 1; list <= 4; ++list) qf::AppendToBoxList(w.g, list, w.record);
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kFighters);
}
BENCHMARK(BM_FighterBoxesFadeDrawFloor32)->Unit(benchmark::kMicrosecond);

QF_BENCH_RATIO("Fighter boxes, colour step and draw, 32 fighters / their calls and record copies",
               "BM_FighterBoxesFadeDraw32", "BM_FighterBoxesFadeDrawFloor32");

}  // namespace
