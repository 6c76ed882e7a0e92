// The derived display constructors: the shared shape over the catalogue rows, the variants, and the
// constructors with particles, a member quad or growable vectors.
#include "world/display/display_construction.h"

#include <cstring>

#include "core/drawing/render_states.h"
#include "core/flow/system_flow.h"
#include "core/graphics/graphics_object.h"
#include "core/maths/vector_routines.h"
#include "core/maths/vector_setters.h"
#include "core/packs/resource_pack.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "core/shared/shared_bodies.h"
#include "core/sprites/quad_sprite.h"
#include "core/text/text_object.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/crt/crt.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/numeric.h"
#include "world/display/display_placement.h"
#include "world/display/trail_displays.h"
#include "world/display/transition_panel.h"
#include "world/fighter_services/world_random.h"

namespace qf {

using namespace display_build;
using rex::ppc::AddS;
using rex::ppc::MulS;
using rex::ppc::RoundSingle;

// What the owners' layouts hold for these classes.
static_assert(kDisplayObject55Size == sizeof(DisplayObject55));
static_assert(SystemDialogView::kElementSize == DisplayObject50::kSize);
// Pins the tail of the object: the 212-byte member is followed directly by the centre scale, which
// is the last word. The particle records start where the vertices end, at four 16-byte vertices
// (64 bytes) per particle.
static_assert(DisplayObject19::kCentreScale + 4 == DisplayObject19::kSize);
static_assert(DisplayObject19::kMember + 212 == DisplayObject19::kCentreScale);
static_assert(DisplayObject19::kParticles ==
              kDisplayVertices + 16 * 4 * DisplayObject19::kParticleCount);

namespace {

// The sampler is addressed by a raw offset from the object, because InitSamplerState is handed a
// guest address and not a typed field.
constexpr uint32_t kSamplerAt =
    offsetof(GraphicsObject, material) + offsetof(MaterialBlock, sampler);
static_assert(kSamplerAt == 80);

uint32_t DisplayMode(Guest g) {
  return Settings::GetDisplayMode(g, GetSettings(g));
}

// Clears the object's bytes before construction (its owner's memory may have been used).
void ClearObject(Guest g, GuestAddr object, uint32_t end) {
  // The end is an offset from the object, so it doubles as the byte count. Anything at or past it
  // keeps what the memory held.
  std::memset(rex::HostPtr(g.base, object), 0, end);
}

// Steps 1 to 3: the base, the class's table, the vertex array.
void Begin(Guest g, GuestAddr object, GuestAddr vtable, uint32_t vertices, uint32_t end) {
  // The clear has to come first, or it would wipe what the base constructor sets up. The table
  // word is stored after the base constructor, so the derived class's table is the one that stays.
  // A vertex is 16 bytes and is set as two pairs, at +0 and +8.
  ClearObject(g, object, end);
  DisplayObject::Construct(g, object);
  g.set_u32(object, vtable);
  for (uint32_t i = 0; i < vertices; ++i) {
    SetVec2Default(g, object + kDisplayVertices + 16 * i);
    SetVec2Default(g, object + kDisplayVertices + 16 * i + 8);
  }
}

// The frame timer of frame 0 of animation k.
int32_t FirstDuration(Guest g, GuestAddr table, uint32_t k) {
  // Follows two guest pointers: entry k of the table gives the frame list, whose first record
  // holds the duration. k is not range-checked, so it must be a valid index of that table.
  GuestAddr frames = g.ref<AnimationTableEntry>(table + sizeof(AnimationTableEntry) * k).frames;
  return g.ref<AnimationFrame>(frames).duration;
}

struct Context {
  uint32_t r4;
  // Stays false until the kModePair rule sets it, so a kFloatMode1 step placed before the block
  // choice does nothing.
  bool mode1;  // display mode 1 chose the block
};

// Carries out one catalogue step at object + offset. What value and other mean depends on the op:
// a repeat count for kVec2, the literal itself for kWord, and the guest address of a constant for
// kFloat.
void RunStep(Guest g, GuestAddr object, const Step& s, const Context& c) {
  GuestAddr at = object + s.offset;
  switch (s.op) {
    case Op::kVec2:
      for (uint32_t i = 0; i < s.value; ++i) SetVec2Default(g, at + 8 * i);
      break;
    case Op::kRecords12:
      // Records are 12 bytes apart but the pair takes 8, so this step does not set the last word
      // of a record.
      for (uint32_t i = 0; i < s.value; ++i) SetVec2Default(g, at + 12 * i);
      break;
    case Op::kSlot:
      TimedCallbackSlot::Init(g, at);
      break;
    case Op::kLatch:
      StateLatchInit(g, at, int32_t(s.value));
      break;
    case Op::kEmptyCall:
      EmptyFunction(g);
      break;
    case Op::kQuadMember:
      GraphicsObjectQuad::Construct(g, at);
      break;
    case Op::kMember18:
      ConstructDisplayClass<18>(g, at);
      break;
    case Op::kMember19:
      DisplayObject19::Construct(g, at);
      break;
    case Op::kMember60:
      ConstructDisplayClass<60>(g, at);
      break;
    case Op::kTextMember:
      TextObjectConstruct(g, at);
      break;
    case Op::kTextStart:
    case Op::kTextStartB: {
      auto& t = g.ref<TextObject>(at);
      t.layer = 8u;
      t.sortKey = -1;
      // Both scales are guest addresses of floats, not the floats themselves.
      t.scaleX = g.f32(s.value);
      t.scaleY = g.f32(s.other);
      if (s.op == Op::kTextStartB) t.fixedPitch = 1;
      t.shadow = 0;
      t.outline = 1;
      break;
    }
    case Op::kHalf:
      g.set_u16(at, uint16_t(s.value));
      break;
    case Op::kWord:
      g.set_u32(at, s.value);
      break;
    case Op::kByte:
      g.set_u8(at, uint8_t(s.value));
      break;
    case Op::kFloat:
      // Copies the float as its raw 32 bits, so no conversion can alter it.
      g.set_u32(at, g.u32(s.value));
      break;
    case Op::kFloatMode1:
      if (c.mode1) g.set_u32(at, g.u32(s.value));
      break;
    case Op::kFloatByMode:
      // Asks for the display mode itself instead of using the context, so it works on either side
      // of the block choice.
      g.set_u32(at, g.u32(DisplayMode(g) == 1 ? s.value : s.other));
      break;
    case Op::kFlagByte:
      g.set_u8(at, uint8_t(c.r4));
      break;
    case Op::kAnimator: {
      // Writes three consecutive words: animation index, frame 0 and that frame's duration. The
      // kFromR4 marker swaps the catalogue's index for the caller's r4, which lets one row serve
      // several starting animations.
      uint32_t k = s.other == kFromR4 ? c.r4 : s.other;
      g.set_u32(at, k);
      g.set_u32(at + 4, 0u);
      g.set_u32(at + 8, uint32_t(FirstDuration(g, s.value, k)));
      break;
    }
    case Op::kRandomBelow:
      g.set_u32(at, uint32_t(RandomBelow(g, int32_t(g.u32(s.value)))));
      break;
    case Op::kRandomHalf:
      // The bound is read from guest memory and halved as an integer, so 7 gives a bound of 3.
      g.set_u32(at, uint32_t(RandomBelow(g, int32_t(g.u32(s.value)) / 2)));
      break;
    case Op::kClearPair:
      crt::ClearWordPair(g, at);
      break;
    case Op::kClampUV:
      SetAddressClampUV(g, at);
      break;
    case Op::kSet3: {
      float v = g.f32(s.value);
      Set3Floats(g, at, v, v, v);
      break;
    }
    case Op::kSet4: {
      float v = g.f32(s.value);
      Set4Floats(g, at, v, v, v, v);
      break;
    }
  }
}

// The six-way kind choice from base b.
uint32_t SixWayBlock(uint32_t b, uint32_t kind) {
  // The listed kinds are sparse and map to consecutive blocks: with base 10, kind 6 gives 14 and
  // kind 11 gives 15. An unlisted kind, such as 2, falls back to the base.
  switch (kind) {
    case 1:
      return b + 1;
    case 3:
      return b + 2;
    case 5:
      return b + 3;
    case 6:
      return b + 4;
    case 11:
      return b + 5;
    default:
      return b;
  }
}

uint32_t Case28Block(uint32_t kind) {
  // Kinds 4 and 5 map to 47 and 46, against numeric order, so this cannot be replaced by adding
  // the kind to a base.
  switch (kind) {
    case 3:
      return 45;
    case 4:
      return 47;
    case 5:
      return 46;
    default:
      return 44;
  }
}

uint32_t Case22Block(uint32_t kind) {
  // Kind 0 has its own block here, and unlisted kinds take 33, the second block, not the first.
  switch (kind) {
    case 0:
      return 32;
    case 3:
      return 34;
    case 5:
      return 35;
    case 11:
      return 36;
    default:
      return 33;
  }
}

}  // namespace

void BindDisplayBlock(Guest g, GuestAddr object, uint32_t block) {
  GraphicsObjectCreateTextures(g, object, MainPackBlock(g, GetResourcePack(g), block));
}

// Builds a display from its catalogue row in a fixed order: base and vertices, the first
// row.before steps, the texture block, the blend, then the remaining steps. Later stages can
// overwrite earlier ones, so moving a step across the split can change the result. Returns the
// address it was given.
GuestAddr ConstructDisplay(Guest g, GuestAddr object, const DisplayConstructor& row, uint32_t r4,
                           uint32_t r5) {
  Begin(g, object, row.vtable, row.vertices, Extent(row));
  Context c{r4, false};
  for (size_t i = 0; i < row.before; ++i) RunStep(g, object, row.steps[i], c);

  // The kCase22 rule takes its kind from r5, which leaves r4 free to carry an animation index. The
  // other rules and kAlphaForKind11 go by this same choice.
  uint32_t kind = row.block.rule == BlockRule::kCase22 ? r5 : r4;
  switch (row.block.rule) {
    case BlockRule::kNone:
      break;
    case BlockRule::kFixed:
      BindDisplayBlock(g, object, row.block.a);
      break;
    case BlockRule::kFixedSampler:
      BindDisplayBlock(g, object, row.block.a);
      InitSamplerState(g, object + kSamplerAt);
      break;
    case BlockRule::kModePair:
      // Remembered in the context so that later kFloatMode1 steps follow the same decision as the
      // block. The sampler is set up just for block a.
      c.mode1 = DisplayMode(g) == 1;
      BindDisplayBlock(g, object, c.mode1 ? row.block.a : row.block.b);
      if (c.mode1) InitSamplerState(g, object + kSamplerAt);
      break;
    case BlockRule::kSixWay:
      BindDisplayBlock(g, object, SixWayBlock(row.block.a, kind));
      break;
    case BlockRule::kCase28:
      BindDisplayBlock(g, object, Case28Block(kind));
      break;
    case BlockRule::kCase22:
      BindDisplayBlock(g, object, Case22Block(kind));
      break;
    case BlockRule::kFlagWord:
      BindDisplayBlock(g, object, r4 != 0 ? row.block.a : row.block.b);
      break;
    case BlockRule::kFlagByte:
      // Looks at the low byte alone, so 0x100 counts as zero here, while kFlagWord tests the whole
      // word. This rule also sets the blend, which a row.blend other than kNone then sets again.
      if (uint8_t(r4) == 0) {
        BindDisplayBlock(g, object, row.block.a);
        SetBlendAlphaAt100(g, object);
      } else {
        BindDisplayBlock(g, object, row.block.a + 1u);
        InitSamplerState(g, object + kSamplerAt);
        SetBlendAdditiveAt100(g, object);
      }
      break;
  }

  switch (row.blend) {
    case Blend::kNone:
      break;
    case Blend::kAdditive:
      SetBlendAdditiveAt100(g, object);
      break;
    case Blend::kAlpha:
      SetBlendAlphaAt100(g, object);
      break;
    case Blend::kAlphaForKind11:
      if (kind == 11) {
        SetBlendAlphaAt100(g, object);
      } else {
        SetBlendAdditiveAt100(g, object);
      }
      break;
  }

  for (size_t i = row.before; i < row.count; ++i) RunStep(g, object, row.steps[i], c);
  return object;
}

GuestAddr DisplayObject50::Construct(Guest g, GuestAddr object) {
  return ConstructDisplayClass<50>(g, object);
}

// --- Variants ------------------------------------------------------------------------------------

GuestAddr ConstructDisplay2Variant(Guest g, GuestAddr object, const Display2Variant& v, uint32_t r4,
                                   uint32_t) {
  const DisplayConstructor& base = kDisplayConstructors[RowOf(2)];
  // Builds a complete class 2 object first, with both arguments zero, then binds the variant's own
  // block over it. The base must run first because it clears the object.
  ConstructDisplay(g, object, base, 0, 0);
  g.set_u32(object, base.vtable);
  if (DisplayMode(g) == 1) {
    // r4 matters to the first variant alone: there 3 selects block 27, and other values use the
    // variant's usual block.
    bool alternate = v.address == kDisplay2Variants[0].address && r4 == 3;
    BindDisplayBlock(g, object, alternate ? 27u : v.mode1);
    InitSamplerState(g, object + kSamplerAt);
    SetBlendAdditiveAt100(g, object);
  } else {
    BindDisplayBlock(g, object, v.other);
  }
  // This runs in either display mode, so such a variant ends up additive even after the second
  // branch. Both clearing variants reset byte 452; kNothing leaves it as the base constructor set
  // it.
  if (v.after == Variant2After::kAdditiveClearByte452) SetBlendAdditiveAt100(g, object);
  if (v.after != Variant2After::kNothing) g.set_u8(object + 452, 0);
  return object;
}

GuestAddr ConstructDisplay15Variant(Guest g, GuestAddr object, const Display15Variant& v, uint32_t,
                                    uint32_t) {
  const DisplayConstructor& base = kDisplayConstructors[RowOf(15)];
  ConstructDisplay(g, object, base, 0, 0);
  g.set_u32(object, base.vtable);
  BindDisplayBlock(g, object, v.block);
  // Replaces just the fourth component of colour A, the alpha, and leaves the other three as the
  // base construction set them.
  if (v.after == Variant15After::kColourAlpha)
    g.ref<GraphicsObject>(object).colourA[3] = g.f32(kMirrorShrink);
  if (v.after == Variant15After::kAdditive) SetBlendAdditiveAt100(g, object);
  return object;
}

GuestAddr ConstructDisplayIndexVariant(Guest g, GuestAddr object, const DisplayIndexVariant& v,
                                       uint32_t kind, uint32_t) {
  const DisplayConstructor& base = kDisplayConstructors[RowOf(v.number)];
  // The index goes in as r4 and the kind as r5. A kFromR4 animator therefore starts at v.k, while
  // a kCase22 row picks its block from the kind. Swapping them would mix up animation and texture.
  ConstructDisplay(g, object, base, v.k, kind);
  g.set_u32(object, base.vtable);
  return object;
}

GuestAddr ConstructDisplay59(Guest g, GuestAddr object, const Display59Constructor& c, uint32_t,
                             uint32_t) {
  // 196 bytes reach just past the cell word at +192.
  ClearObject(g, object, 196);
  DisplayObject::Construct(g, object);
  // Empties two vectors of three words, at +160 and +176. Slot 10 of this class answers with the
  // word at +160, so it reads zero until vertices are added.
  for (uint32_t w : {160u, 164u, 168u, 176u, 180u, 184u}) g.set_u32(object + w, 0u);
  g.set_u32(object + 192, c.cell);
  g.set_u32(object, DisplayObject59::kVTable);
  g.ref<GraphicsObject>(object).layer = 2u;
  BindDisplayBlock(g, object, c.block);
  // A zero cellAfter keeps the first cell and the blend as it stands. A nonzero one turns on
  // additive blending and replaces the cell stored above.
  if (c.cellAfter != 0) {
    SetBlendAdditiveAt100(g, object);
    g.set_u32(object + 192, c.cellAfter);
  }
  return object;
}

// --- The constructors written out ---------------------------------------------------------------

GuestAddr DisplayObject19::Construct(Guest g, GuestAddr object) {
  // The clear covers the embedded member too, so the member must be constructed after this call.
  Begin(g, object, 0x820127FC, 48, kSize);
  ConstructDisplayClass<18>(g, object + kMember);
  BindDisplayBlock(g, object, 9);
  SetBlendAdditiveAt100(g, object);
  const float angle_scale = g.f32(addr::kAngleScale);
  for (uint32_t i = 0; i < kParticleCount; ++i) {
    GuestAddr r = object + kParticles + kParticleSize * i;
    // The random draws run in the order delay, size, angle for a particle. Reordering them would
    // hand different values to the fields from the same generator state.
    int32_t delay = RandomBelow(g, 12);
    g.set_u32(r + 4, g.u32(addr::kCoordLow));
    g.set_u8(r + 1, 0);
    g.set_u8(r + 0, uint8_t(delay));
    g.set_u8(r + 2, 0);
    float size = AddS(RandomFloat(g, g.f32(addr::kCoordHigh)), g.f32(addr::kHalf));
    g.set_f32(r + 8, size);
    g.set_f32(r + 12, RandomFloat(g, g.f32(addr::kScreenCentreY)));
    g.set_u32(r + 16, g.u32(addr::kCoordHigh));
    // The stored angle is scaled before the sine and cosine are taken. The step length d is a
    // constant times the particle's size, and its parts go to +20 (cosine) and +24 (sine). An
    // angle of 0 gives (d, 0). The products are formed in double and rounded once to single.
    double s = crt::Sin(g, MulS(g.f32(r + 12), angle_scale));
    double c = crt::Cos(g, MulS(g.f32(r + 12), angle_scale));
    float d = MulS(g.f32(0x820127F8), g.f32(r + 8));
    g.set_f32(r + 20, RoundSingle(double(d) * c));
    g.set_f32(r + 24, RoundSingle(double(d) * s));
  }
  g.set_u32(object + kCentreScale, g.u32(addr::kCoordHigh));
  // Overrides four floats inside the member, so it has to follow the member's own constructor.
  Set4Floats(g, object + kMember + 40, g.f32(addr::kCoordHigh), g.f32(addr::kLevelWeight),
             g.f32(addr::kLevelWeight), g.f32(addr::kOne));
  return object;
}

GuestAddr DisplayObject46::Construct(Guest g, GuestAddr object, uint32_t flag) {
  // 80 vertices make 20 quads, matching the 20 offset pairs set below and the primitive count of
  // 80 / 4 in the class's row.
  Begin(g, object, 0x82012DE4, 80, kSize);
  for (uint32_t i = 0; i < 20; ++i) SetVec2Default(g, object + kOffsets + 8 * i);
  SetVec2Default(g, object + kScale);
  TimedCallbackSlot::Init(g, object + kSlot);
  // The stored mode and the branch below both use the low byte of the flag, so they cannot
  // disagree: 0x100 stores 0 and takes block 81 with alpha blending.
  g.set_u8(object + kMode, uint8_t(flag));
  if (uint8_t(flag) != 0) {
    BindDisplayBlock(g, object, 82);
    InitSamplerState(g, object + kSamplerAt);
    SetBlendAdditiveAt100(g, object);
  } else {
    BindDisplayBlock(g, object, 81);
    SetBlendAlphaAt100(g, object);
  }
  // Comes last, when the offsets, scale, callback slot and mode byte have been set.
  ResetBurst(g, object);
  return object;
}

GuestAddr DisplayObject55::Construct(Guest g, GuestAddr object) {
  // The clear ends one byte past the visible flag, so it covers the backdrop, latch and countdown
  // before they are constructed.
  Begin(g, object, 0x82012FF0, 3, offsetof(DisplayObject55, visible) + 1);
  GuestAddr m = AddrOf(object, &DisplayObject55::backdrop);
  QuadSpriteA::Construct(g, m);
  StateLatchInit(g, AddrOf(object, &DisplayObject55::latch), kHidden);
  TimedCallbackSlot::Init(g, AddrOf(object, &DisplayObject55::countdown));
  BindDisplayBlock(g, object, 89);
  auto& o = g.ref<DisplayObject>(object);
  // The panel and its backdrop share layer 11 and differ in sort key, -100 here against -99 at m +
  // 8. Change the two together to keep their relative order.
  o.base.layer = 11u;
  o.base.sortKey = -100;
  g.set_u32(object + 132, g.u32(addr::kScreenCentreX));
  g.set_u32(object + 136, g.u32(addr::kScreenCentreY));
  g.set_u32(m + 4, 11u);
  g.set_u32(m + 8, uint32_t(-99));
  o.base.colourA[3] = g.f32(addr::kCoordLow);
  g.set_u32(m + 132, g.u32(addr::kHalf));
  g.set_u32(m + 136, g.u32(addr::kHalf));
  // The panel's height, read once its block is bound, sizes the backdrop in the Place call below.
  int32_t h = o.base.height;
  Set4Floats(g, m + 12, g.f32(addr::kCoordHigh), g.f32(addr::kCoordHigh), g.f32(addr::kCoordHigh),
             g.f32(addr::kCoordHigh));
  SetBlendSubtractAt48(g, m);
  g.set_u32(m + 124, g.u32(addr::kCoordHigh));
  g.set_u32(m + 128, g.u32(addr::kCoordLow));
  {
    // Place takes its centre by guest address, so the pair needs guest stack space, which is held
    // for this scope.
    rex::GuestStackFrame frame(g, 16);
    Set2Floats(g, frame.addr(), g.f32(addr::kScreenCentreX), g.f32(addr::kScreenCentreY));
    QuadSpriteA::Place(g, m, frame.addr(), g.f32(0x82012FEC), MulS(float(h), g.f32(kHalfScale)));
  }
  auto& panel = g.ref<DisplayObject55>(object);
  // The saved alpha comes from the same constant as the panel's current alpha above, and the
  // visible flag agrees with the latch's kHidden start.
  panel.savedAlpha = g.ref<be<float>>(addr::kCoordLow);
  panel.visible = 0;
  return object;
}

GuestAddr DisplayObject57::Construct(Guest g, GuestAddr object) {
  ClearObject(g, object, kDisplayVertices);  // the vectors' allocator words stay
  DisplayObject::Construct(g, object);
  g.set_u32(object, DisplayObject57::kVTable);
  // Three empty vectors; their allocator words (+172, +188, +204) stay as they are.
  for (uint32_t w : {160u, 164u, 168u, 176u, 180u, 184u, 192u, 196u, 200u}) {
    g.set_u32(object + w, 0u);
  }
  // Mode 1 binds no texture block: it sets the material presets and sampler directly and writes
  // four floats at +40. The other mode binds block 3 and writes three, leaving the fourth, at +52,
  // as it was.
  if (DisplayMode(g) == 1) {
    auto& material = g.ref<GraphicsObject>(object).material;
    material.presetB = 0;
    material.presetC = 1;
    InitSamplerState(g, object + kSamplerAt);
    Set4Floats(g, object + 40, g.f32(addr::kCoordHigh), g.f32(addr::kCoordHigh),
               g.f32(addr::kCoordHigh), g.f32(addr::kCoordHigh));
  } else {
    BindDisplayBlock(g, object, 3);
    Set3Floats(g, object + 40, g.f32(addr::kOne), g.f32(addr::kOne), g.f32(addr::kOne));
  }
  SetBlendAdditiveAt100(g, object);
  crt::ClearWordPair(g, object + 92);
  // The upper bound is itself a word in guest memory, not the address given here.
  g.set_u32(object + 208, uint32_t(RandomBelow(g, int32_t(g.u32(0x82013C2C)))));
  return object;
}

GuestAddr DisplayObject58::Construct(Guest g, GuestAddr object) {
  // 216 bytes end exactly after the last pair, set at +208.
  ClearObject(g, object, 216);
  DisplayObject::Construct(g, object);
  g.set_u32(object, DisplayObject58::kVTable);
  // Two 12-byte records start at +160 and +172, a pair followed by a word. Those words, at +168
  // and +180, get all bits set at the end of this constructor.
  SetVec2Default(g, object + 160);
  SetVec2Default(g, object + 172);
  for (uint32_t w : {184u, 188u, 192u}) g.set_u32(object + w, 0u);
  SetVec2Default(g, object + 200);
  SetVec2Default(g, object + 208);
  // Unlike class 57, these presets apply in both display modes, and no block is bound in either;
  // the mode decides just the sampler and the floats at +40.
  auto& material = g.ref<GraphicsObject>(object).material;
  material.presetB = 0;
  material.presetC = 1;
  if (DisplayMode(g) == 1) {
    InitSamplerState(g, object + kSamplerAt);
    Set4Floats(g, object + 40, g.f32(addr::kCoordHigh), g.f32(addr::kCoordHigh),
               g.f32(addr::kCoordHigh), g.f32(addr::kCoordHigh));
  } else {
    Set3Floats(g, object + 40, g.f32(addr::kOne), g.f32(addr::kOne), g.f32(addr::kOne));
  }
  SetBlendAdditiveAt100(g, object);
  g.set_u32(object + 168, 0xFFFFFFFFu);
  g.set_u32(object + 180, 0xFFFFFFFFu);
  return object;
}

}  // namespace qf
