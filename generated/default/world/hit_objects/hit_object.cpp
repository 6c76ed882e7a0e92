// The hit object's construction, shake, motion and draw, and the debris recipe of the break-ups.
#include "quillfang_pch.h"

#include "world/hit_objects/hit_object.h"

#include <bit>
#include <cstring>

#if defined(__SSE__)
#include <immintrin.h>
#endif

#include "core/drawing/draw_lists.h"
#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/save_blocks.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"
#include "world/fighter_services/view_projection.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter.h"
#include "world/objects/object_registry.h"

#if QF_FMA_CLONES
#include <cpuid.h>
#endif

namespace qf {
namespace {

using rex::ppc::AddW;
using rex::ppc::DivS32;
using rex::ppc::Fixed16;
using rex::ppc::FmaddS;
using rex::ppc::MulS;
using rex::ppc::MulW;
using rex::ppc::SubW;

constexpr uint32_t kGraphic = offsetof(HitObject, graphic);
constexpr uint32_t kDisplayModeScaled = 1;  // the display mode whose screen scale is scaled again
// SceneWork's vectors copied into the graphic's two colours every draw.
constexpr uint32_t kSceneColour = 2;   // +32
constexpr uint32_t kSceneColour2 = 6;  // +96

// The scene's two colours into the sprite's, copied as the guest's words they are (a float moved
// without arithmetic keeps its bits). The props' draw takes it in line: a call to the exported
// CopySceneColours stays a call in a position-independent build.
[[gnu::always_inline]] inline void SceneColoursInto(Guest g, FrameSprite& sprite) {
  const SceneWork& scene = g.ref<SceneWork>(GetSceneWork(g));
  static_assert(sizeof sprite.colour == sizeof scene.vectors[kSceneColour]);
  std::memcpy(sprite.colour, scene.vectors[kSceneColour], sizeof sprite.colour);
  std::memcpy(sprite.colour2, scene.vectors[kSceneColour2], sizeof sprite.colour2);
}

// The debris' launch: speeds up to 2.0 pixels a frame either way, upward 2.0 to 6.0, and the
// fall's acceleration (0.21875 a frame squared).
constexpr int32_t kLaunchRange = Fixed16(4);
constexpr int32_t kLaunchHalf = Fixed16(2);
constexpr int32_t kDebrisFall = 0x3800;

// Scale word (8.8) of `factor` applied to the overall scale, signed and rounded toward zero.
int32_t EffectiveScale(int32_t factor, int32_t scale) {
  return DivS32(MulW(factor, scale), 256);
}

// What the see-through test compares every fighter with, read once a draw: the depth a fighter
// must reach and the screen rectangle slot 8 computed.
struct SeeThroughTest {
  int32_t depth;
  float left, top, right, bottom;
};

// A field read as the word it is and swapped in an integer register (the load and the swap one
// instruction where the host has one). The empty barrier keeps the compiler from testing the
// unswapped word first and swapping after, one instruction more on the path that goes on.
template <class T>
[[gnu::always_inline]] inline uint32_t Word(const be<T>& field) {
  static_assert(sizeof(T) == 4);
  uint32_t word;
  std::memcpy(&word, &field, sizeof word);
  word = __builtin_bswap32(word);
  asm("" : "+r"(word));
  return word;
}
// A guest address field read and swapped the same way, as a host offset: the instruction that
// writes the low half of a register clears its upper half, which the compiler does not know of a
// swapped load and clears again before every use as an offset. `kMovbe`: the host loads and swaps
// in one instruction.
template <bool kMovbe>
[[gnu::always_inline]] inline uint64_t Address(const be<uint32_t>& field) {
#if defined(__x86_64__)
  uint64_t address;
  if constexpr (kMovbe) {
    asm("movbel %1, %k0" : "=r"(address) : "m"(field));
  } else {
    asm("movl %1, %k0\n\tbswapl %k0" : "=r"(address) : "m"(field));
  }
  return address;
#else
  return field.get();
#endif
}
// A float field the same way, then moved over; left to itself the compiler swaps through a store
// to the stack and a load back.
[[gnu::always_inline]] inline float Float(const be<float>& field) {
  return std::bit_cast<float>(Word(field));
}

SeeThroughTest SeeThroughTestOf(const HitObject& h) {
  const SpriteVertex* rect = h.graphic.vertex;
  return {AddW(h.object.body.position[2], h.seeThroughMargin), Float(rect[0].x), Float(rect[0].y),
          Float(rect[1].x), Float(rect[2].y)};
}

// a > b ? a : b and b < a ? b : a, one instruction each where the host's own maximum and minimum
// are these very choices (with a NaN, the second operand).
[[gnu::always_inline]] inline float Larger(float a, float b) {
#if defined(__SSE__)
  return _mm_cvtss_f32(_mm_max_ss(_mm_set_ss(a), _mm_set_ss(b)));
#else
  return a > b ? a : b;
#endif
}
[[gnu::always_inline]] inline float Smaller(float a, float b) {
#if defined(__SSE__)
  return _mm_cvtss_f32(_mm_min_ss(_mm_set_ss(b), _mm_set_ss(a)));
#else
  return b < a ? b : a;
#endif
}

// A fighter stands behind the rectangle when it is far enough behind and its sprite's rectangle
// meets this one; a comparison with a NaN edge never holds, so such an edge does not keep them
// apart. The cheapest test goes first (the depth, one word), then the x edges (most fighters
// beside a prop are beside it), then the y edges.
[[gnu::always_inline]] inline bool FighterBehind(const Fighter& f, const SeeThroughTest& t) {
  if (int32_t(Word(f.object.body.position[2])) < t.depth) return false;
  const SpriteVertex* edges = f.sprite.spriteRect;
  // The larger and the smaller edge; with a NaN, a and b as they stand.
  const float a = Float(edges[0].x), b = Float(edges[1].x);
  if (t.left > Larger(a, b) || Smaller(a, b) > t.right) return false;
  return !(t.top > Float(edges[2].y) || Float(edges[0].y) > t.bottom);
}

// Where the fighter record a slot's handle leads to lies in the host's image, as an offset from
// its base; `none` for an empty handle or a destroyed fighter. The holder's target word is read
// before its address is checked (any 32-bit address lies in the image's mapping), and one
// comparison of both addresses' bits together sends the rare cases, a holder or a fighter from
// 0xE0000000 up (4 KiB further on) or a destroyed fighter, to the out-of-line lookup; so would two
// lower addresses whose bits together reach 0xDFFFFFFF, which the heap's never do.
[[gnu::noinline, gnu::cold]] uint64_t FighterThroughHolder(Guest g, GuestAddr holder,
                                                           uint64_t none) {
  const GuestAddr fighter = g.ref<HandleHolder>(holder).target;
  return fighter ? rex::HostOffset(fighter) : none;
}
template <bool kMovbe>
[[gnu::always_inline]] inline uint64_t SlotFighterOffset(Guest g, const Handle& handle,
                                                         uint64_t none) {
  const uint64_t holder = Address<kMovbe>(handle.holder);
  if (!holder) return none;
  const uint64_t fighter =
      Address<kMovbe>(reinterpret_cast<const HandleHolder*>(g.base + holder)->target);
  if (((fighter - 1) | holder) >= rex::kGuestShiftedBase - 1) [[unlikely]]
    return FighterThroughHolder(g, GuestAddr(holder), none);
  return fighter;
}

const Handle* SlotHandles(Guest g) {
  static_assert(GameStateSlotHandle(GameState::kFighterSlots) <= rex::kGuestShiftedBase);
  return &g.ref<Handle>(GameStateSlotHandle(0));
}

// Whether a fighter in one of the game state's slots stands behind (empty handles and destroyed
// fighters skipped). Reads only.
template <bool kMovbe>
[[gnu::always_inline]] inline bool AnyFighterBehind(Guest g, const SeeThroughTest& t) {
  const Handle* handles = SlotHandles(g);
  constexpr uint64_t kNone = ~uint64_t{0};
#pragma GCC unroll 8
  for (uint32_t slot = 0; slot < GameState::kFighterSlots; ++slot) {
    const uint64_t f = SlotFighterOffset<kMovbe>(g, handles[slot], kNone);
    if (f != kNone && FighterBehind(*reinterpret_cast<const Fighter*>(g.base + f), t)) return true;
  }
  return false;
}

#if QF_FMA_CLONES
// The same question eight slots at a time, for the clone below: a group of slots whose handles
// are all empty costs one test; otherwise the depth and the x edges of the eight fighters side by
// side, each lane compared as FighterBehind compares (the same maximum and minimum with the same
// operands, comparisons that fail on a NaN), and only the fighters that pass those go through
// FighterBehind whole. An empty slot in a group reads a stand-in record of zeros at the lowest
// depth, which only a test at that very depth lets through, and which the whole test never takes
// for a fighter.
constexpr uint32_t kLanes = 8;
static_assert(GameState::kFighterSlots % kLanes == 0 && sizeof(Handle) * kLanes == 64);

constexpr uint32_t kDepthAt = offsetof(Fighter, object.body.position[2]);
constexpr uint32_t kEdgeAAt = offsetof(Fighter, sprite.spriteRect[0].x);
constexpr uint32_t kEdgeBAt = offsetof(Fighter, sprite.spriteRect[1].x);

struct alignas(16) NoFighterRecord {
  uint8_t bytes[sizeof(Fighter)];
};
constexpr NoFighterRecord kNoFighterRecord = [] {
  NoFighterRecord r{};
  r.bytes[kDepthAt] = 0x80;  // INT32_MIN, big-endian
  return r;
}();

// A word of the record at `record` from the image's base (added as integers: the stand-in's
// offset wraps around).
[[gnu::always_inline]] inline int32_t Field(Guest g, uint64_t record, uint32_t at) {
  int32_t word;
  std::memcpy(&word, reinterpret_cast<const uint8_t*>(uintptr_t(g.base) + record + at),
              sizeof word);
  return word;
}
// What a group's lanes hold: the depth and the two x edges (a and b, in either order) of four
// fighters, each still in the guest's byte order.
struct FourFighters {
  __m128i depth, a, b;
};
template <int kLane>
[[gnu::always_inline]] __attribute__((target("avx2"))) inline void Take(FourFighters& q, Guest g,
                                                                        uint64_t record) {
  if constexpr (kLane == 0) {
    q.depth = _mm_cvtsi32_si128(Field(g, record, kDepthAt));
    q.a = _mm_cvtsi32_si128(Field(g, record, kEdgeAAt));
    q.b = _mm_cvtsi32_si128(Field(g, record, kEdgeBAt));
  } else {
    q.depth = _mm_insert_epi32(q.depth, Field(g, record, kDepthAt), kLane);
    q.a = _mm_insert_epi32(q.a, Field(g, record, kEdgeAAt), kLane);
    q.b = _mm_insert_epi32(q.b, Field(g, record, kEdgeBAt), kLane);
  }
}
// Two fours as eight lanes, swapped into the host's byte order.
[[gnu::always_inline]] __attribute__((target("avx2"))) inline __m256i Eight(__m128i lo,
                                                                            __m128i hi) {
  const __m256i words = _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
  const __m256i swap = _mm256_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12, 3, 2,
                                        1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12);
  return _mm256_shuffle_epi8(words, swap);
}

// The slots of one group whose fighters `candidates` (a bit a lane) marks, through the whole test.
[[gnu::noinline, gnu::cold]] bool AnyCandidateBehind(Guest g, const SeeThroughTest& t,
                                                     uint32_t first, uint32_t candidates) {
  for (; candidates; candidates &= candidates - 1) {
    const GuestAddr f = SlotFighter(g, first + uint32_t(std::countr_zero(candidates)));
    if (f && FighterBehind(g.ref<Fighter>(f), t)) return true;
  }
  return false;
}

__attribute__((target("avx2,movbe"))) inline bool AnyFighterBehindByEight(Guest g,
                                                                          const SeeThroughTest& t) {
  const Handle* handles = SlotHandles(g);
  const __m256i depth = _mm256_set1_epi32(t.depth);
  const __m256 left = _mm256_set1_ps(t.left), right = _mm256_set1_ps(t.right);
  // The holder words of a group's eight handles (the vtable words between them left out).
  const __m256i holders = _mm256_set1_epi64x(int64_t(0xFFFFFFFF00000000ull));
  static_assert(offsetof(Handle, holder) == 4);
  for (uint32_t first = 0; first < GameState::kFighterSlots; first += kLanes) {
    const Handle* group = handles + first;
    const __m256i words =
        _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(group)),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(group + 4)));
    if (_mm256_testz_si256(words, holders)) continue;
    // The stand-in record's offset, hidden from the compiler, which would otherwise carry its
    // known words instead of reading them.
    uint64_t none = uint64_t(reinterpret_cast<uintptr_t>(kNoFighterRecord.bytes)) -
                    uint64_t(reinterpret_cast<uintptr_t>(g.base));
    asm("" : "+r"(none));
    FourFighters lo, hi;
    Take<0>(lo, g, SlotFighterOffset<true>(g, group[0], none));
    Take<1>(lo, g, SlotFighterOffset<true>(g, group[1], none));
    Take<2>(lo, g, SlotFighterOffset<true>(g, group[2], none));
    Take<3>(lo, g, SlotFighterOffset<true>(g, group[3], none));
    Take<0>(hi, g, SlotFighterOffset<true>(g, group[4], none));
    Take<1>(hi, g, SlotFighterOffset<true>(g, group[5], none));
    Take<2>(hi, g, SlotFighterOffset<true>(g, group[6], none));
    Take<3>(hi, g, SlotFighterOffset<true>(g, group[7], none));
    const __m256i near = _mm256_cmpgt_epi32(depth, Eight(lo.depth, hi.depth));
    const __m256 a = _mm256_castsi256_ps(Eight(lo.a, hi.a));
    const __m256 b = _mm256_castsi256_ps(Eight(lo.b, hi.b));
    // t.left > Larger(a, b) and Smaller(a, b) > t.right, lane by lane.
    const __m256 beside_left = _mm256_cmp_ps(left, _mm256_max_ps(a, b), _CMP_GT_OQ);
    const __m256 beside_right = _mm256_cmp_ps(_mm256_min_ps(b, a), right, _CMP_GT_OQ);
    const __m256 apart =
        _mm256_or_ps(_mm256_castsi256_ps(near), _mm256_or_ps(beside_left, beside_right));
    const uint32_t candidates = ~uint32_t(_mm256_movemask_ps(apart)) & 0xFF;
    if (candidates && AnyCandidateBehind(g, t, first, candidates)) return true;
  }
  return false;
}
#endif

int32_t Offset(Guest g, const DebrisAxis& axis, uint32_t k) {
  int32_t v = axis.range > 0 ? RandomBelow(g, axis.range) : 0;
  return AddW(AddW(v, axis.constant), MulW(axis.step, int32_t(k)));
}

uint32_t PieceFrame(const DebrisSource& source, const DebrisGroup& group, uint32_t k) {
  uint32_t frame = uint32_t(int32_t(group.frame));
  if (group.frameBase == DebrisFrameBase::kSource) frame += source.frameIndex;
  switch (group.spread) {
    case DebrisSpread::kNone:
      break;
    case DebrisSpread::kLowTwoBits:
      frame += k & 3;
      break;
    case DebrisSpread::kHalf:
      frame += k >> 1;
      break;
  }
  return frame;
}

// One piece: steps 1 to 5 of the recipe, in their order (each draw comes from the shared
// generator).
void MakeDebrisPiece(Guest g, const DebrisSource& source, const DebrisGroup& group, uint32_t k,
                     DebrisLaunch launch) {
  GuestAddr piece = crt::OperatorNew(g, HitObjectDebris::kSize);
  if (!piece) {
    REX_LOG_ONCE(rex::WorldLog(), warn, "no memory for a piece of debris; the piece is not made");
    return;
  }
  HitObject::Construct(g, piece);
  auto& d = g.ref<HitObjectDebris>(piece);
  std::memset(d.unused641, 0, sizeof d.unused641);
  d.hit.object.base.vtable = HitObjectDebris::kVTable;
  d.visible = 1;

  rex::CallVirtual<void>(g, piece + kGraphic, FrameSprite::kSlotAttachData, source.frameData);
  SetFrameFromTable(g, piece + kGraphic, PieceFrame(source, group, k));

  const BodyRecord& from = g.ref<GameObject>(source.object).body;
  BodyRecord& body = d.hit.object.body;
  if (group.at) {
    for (int i = 0; i < 3; ++i) body.position[i] = from.position[i].get();
  } else {
    int32_t dx = Offset(g, group.axis[0], k);
    int32_t dy = Offset(g, group.axis[1], k);
    int32_t dz = Offset(g, group.axis[2], k);
    // The facing counts as 0 or 1 (a placement may leave any byte there): the offset mirrors,
    // it is never scaled by the byte.
    int32_t sign = from.facing != 0 ? 1 : -1;
    body.position[0] = SubW(from.position[0], MulW(MulW(MulW(dx, from.scaleX), sign), 256));
    body.position[1] = SubW(from.position[1], MulW(MulW(dy, from.scaleY), 256));
    body.position[2] = AddW(from.position[2], MulW(MulW(dz, from.scale), 256));
  }

  body.velocity[0] = RandomBelow(g, kLaunchRange) - kLaunchHalf;
  body.velocity[1] = launch == DebrisLaunch::kUpward ? -kLaunchHalf - RandomBelow(g, kLaunchRange)
                                                     : kLaunchHalf - RandomBelow(g, kLaunchRange);
  body.velocity[2] = RandomBelow(g, kLaunchRange) - kLaunchHalf;
  body.acceleration[1] = kDebrisFall;

  body.scale = from.scale.get();
  body.facing = group.facingRange ? uint8_t(RandomBelow(g, group.facingRange)) : from.facing;
}

}  // namespace

void ConstructPlacedObject(Guest g, GuestAddr memory, uint32_t size, GuestAddr vtable,
                           void (*members)(Guest g, GuestAddr object)) {
  // Fields no step writes read as zero (the heap hands out used memory).
  std::memset(g.host(memory), 0, size);
  GameObject::Construct(g, memory);
  GameObject& o = g.ref<GameObject>(memory);
  o.base.vtable = vtable;
  members(g, memory);
  GameObject::InitRecord8(g, AddrOf(memory, &GameObject::body));
  GameObject::InitRecord88(g, AddrOf(memory, &GameObject::actor));
  GameObject::InitRecord308(g, AddrOf(memory, &GameObject::small));
  RegisterObjectLast(g, memory, kCategoryHitObjects);
  o.body.shakeOffset = 0;
  o.body.drawOffsetB = 0;
  o.body.familyWord = 0;
  o.actor.actionFlags = 0;
  o.actor.slotCopy = HitObject::kHitSlot;
  o.small.boxLists = 255;
  o.actor.teamB = HitObject::kTeam;
  o.actor.team = HitObject::kTeam;
  o.actor.descriptor = kHitObjectDescriptor;
}

void CopySceneColours(Guest g, FrameSprite& sprite) {
  SceneColoursInto(g, sprite);
}

GuestAddr HitObject::Construct(Guest g, GuestAddr memory) {
  ConstructPlacedObject(g, memory, kSize, HitObject::kVTable, [](Guest g, GuestAddr object) {
    StateLatchInit(g, AddrOf(object, &HitObject::latch), 0);
    FrameSpriteRect::Construct(g, object + kGraphic);
  });
  HitObject& h = g.ref<HitObject>(memory);
  h.fade = g.f32(addr::kCoordHigh);
  h.seeThroughMargin = 0;
  return memory;
}

void HitObject::Destruct(Guest g, GuestAddr object) {
  FrameSprite::Destruct(g, object + kGraphic);
  GameObject::Destruct(g, object);
}

void HitObject::StepScaleAndShakeB(Guest g, GuestAddr object) {
  GameObject& o = g.ref<GameObject>(object);
  BodyRecord& b = o.body;
  ActorRecord& a = o.actor;
  b.scaleX = EffectiveScale(b.scaleFactorX, b.scale);
  b.scaleY = EffectiveScale(b.scaleFactorY, b.scale);
  a.team = a.teamB;
  // A hit code waits while the object is broken; an idle shake counter restarts on a hit.
  if (a.reactionCode != 0 && a.gaugeA >= 0) {
    if (a.freezeTimer == 0) a.freezeTimer = kShakeFrames;
    a.reactionCode = 0;
  }
  if (a.freezeTimer > 0) {
    int16_t c = int16_t(a.freezeTimer - 1);
    a.freezeTimer = c;
    int32_t amplitude = a.shakeAmplitude, half = amplitude >> 1;
    b.shakeOffset = int8_t((c & 1) ? amplitude - half : -half);
  } else {
    a.shakeAmplitude = 0;
  }
}

GuestAddr HitObject::StepScaleAndShake(Guest g, GuestAddr object) {
  StepScaleAndShakeB(g, object);
  return GetPlayWork(g);
}

void HitObject::Update(Guest g, GuestAddr object) {
  StepScaleAndShake(g, object);
  HitObject& h = g.ref<HitObject>(object);
  if (h.object.finished) return;
  BodyRecord& b = h.object.body;
  const int32_t bounces = b.acceleration[2];
  if (bounces > 0 || b.velocity[1] > 0) {
    b.actionTimer = int16_t(b.actionTimer + 1);
    // Only debris has the blink byte; a 640-byte object ends before it.
    if (h.object.base.vtable == HitObjectDebris::kVTable) {
      g.ref<HitObjectDebris>(object).visible = (b.actionTimer & 1) == 0 ? 1 : 0;
    }
  }
  const int32_t vx = b.velocity[0];
  const int32_t vy = AddW(b.velocity[1], b.acceleration[1]);
  const int32_t vz = b.velocity[2];
  b.velocity[1] = vy;
  b.position[0] = b.facing != 0 ? SubW(b.position[0], vx) : AddW(b.position[0], vx);
  b.position[1] = AddW(b.position[1], vy);
  b.position[2] = AddW(b.position[2], vz);
  if (b.position[1] > int32_t(b.familyWord.get())) {
    if (bounces > 0 && vy > 0) {
      h.object.finished = 1;
    } else if (vy > 0) {
      b.velocity[0] = 2 * DivS32(vx, 3);
      b.velocity[1] = -2 * DivS32(vy, 3);
      b.velocity[2] = 2 * DivS32(vz, 3);
      b.acceleration[2] = bounces + 1;
    }
  }
}

namespace {

// The draw's body; the host's clones below take it whole (`kMovbe`: the clone for hosts that load
// and swap a word in one instruction and test the slots eight at a time).
template <bool kMovbe>
[[gnu::always_inline]] inline void DrawHitObject(Guest g, GuestAddr object) {
  const GuestAddr graphic = object + kGraphic;
  ComputeObjectViewPosition(g, object, AddrOf(graphic, &FrameSpriteRect::position), 0, 0);
  ComputeObjectViewPositionB(g, object, AddrOf(graphic, &FrameSpriteRect::scale));
  HitObject& h = g.ref<HitObject>(object);
  FrameSpriteRect& r = h.graphic;
  if (Settings::GetDisplayMode(g, GetSettings(g)) == kDisplayModeScaled) {
    const float k = g.f32(addr::kFloat82000E7C);
    r.scale[0] = MulS(r.scale[0], k);
    r.scale[1] = MulS(r.scale[1], k);
  }
  SceneColoursInto(g, r.base);
  r.base.sortKey = SubW(h.object.body.position[2], h.object.body.drawLayer);
  r.flipX = h.object.body.facing != 0 ? 1 : 0;
  rex::CallVirtual<void>(g, graphic, FrameSprite::kSlotBuildVertices);

  if (Float(r.vertex[0].x) > g.f32(addr::kScreenWidth) ||
      g.f32(addr::kCoordLow) > Float(r.vertex[1].x))
    return;
  bool behind;
#if QF_FMA_CLONES
  if constexpr (kMovbe) {
    behind = AnyFighterBehindByEight(g, SeeThroughTestOf(h));
  } else
#endif
  {
    behind = AnyFighterBehind<kMovbe>(g, SeeThroughTestOf(h));
  }
  const float target = behind ? g.f32(kSeeThroughFadeTarget) : g.f32(addr::kFloat82000D98);
  const float fade = FmaddS(h.fade, g.f32(addr::kFloat8200F544), target);
  h.fade = fade;
  r.base.colour[3] = MulS(r.base.colour[3], fade);
  RegisterDrawable(g, graphic);
}

}  // namespace

[[gnu::noinline]] void DrawHitObjectPlain(Guest g, GuestAddr object) {
  DrawHitObject<false>(g, object);
}

#if QF_FMA_CLONES
// Every shown prop runs the draw each frame, and its see-through test reads a handful of
// big-endian words per fighter slot: where the host loads and swaps a word in one instruction
// (MOVBE), has fused multiply-add (the fade, one instruction instead of a library call; it rounds
// as fmaf does) and 256-bit integer vectors (AVX2, the slots eight at a time), the draw takes a
// clone built for them. Both give the same bits.
extern const bool kHostTakesDrawClone = [] {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  __builtin_cpu_init();
  return __builtin_cpu_supports("fma") && __builtin_cpu_supports("avx2") &&
         __get_cpuid(1, &eax, &ebx, &ecx, &edx) && (ecx & bit_MOVBE) != 0;
}();

[[gnu::noinline]] __attribute__((target("movbe,fma,avx2"), flatten)) void DrawHitObjectMovbe(
    Guest g, GuestAddr object) {
  DrawHitObject<true>(g, object);
}
#endif

void HitObject::Draw(Guest g, GuestAddr object) {
#if QF_FMA_CLONES
  if (kHostTakesDrawClone) return DrawHitObjectMovbe(g, object);
#endif
  DrawHitObjectPlain(g, object);
}

void HitObjectDebris::Draw(Guest g, GuestAddr debris) {
  if (g.ref<HitObjectDebris>(debris).visible) HitObject::Draw(g, debris);
}

void MakeDebrisGroup(Guest g, const DebrisSource& source, const DebrisGroup& group,
                     DebrisLaunch launch) {
  for (uint32_t k = 0; k < group.count; ++k) MakeDebrisPiece(g, source, group, k, launch);
}

}  // namespace qf
