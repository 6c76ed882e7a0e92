/*
 * Ties a sprite to its pack and moves it through the pack's animations, then draws the result.
 * Binding turns the pack's offsets into addresses and arms a restart. Each step reads the
 * animation and frame records, keeps the countdown, and hands the frame's cell to the cell change,
 * which makes the texture view that the draw routines bind. Starting calls only write state, so
 * their first frame appears at the next step, while a bind steps once itself. Pack records are
 * copied out only after a check against the loaded block, and a failed check becomes an empty
 * animation, a held blank frame or a released texture.
 */
#include "quillfang_pch.h"

#include "core/sprites/sprite_object.h"

#include "core/composition/sprite_blur.h"
#include "core/drawing/draw_lists.h"
#include "core/drawing/graphics_init.h"
#include "core/files/loaded_extent.h"
#include "core/image_constants.h"
#include "core/maths/vector_setters.h"
#include "platform/d3d/d3d_device.h"
#include "platform/d3d/graphics_support.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf {
namespace {

// --- Reading the bound pack within its loaded block -------------------------------------------

// One line per pack that does not fit, so a bad pack shown every frame does not flood the log.
rex::OnceKeys<GuestAddr> refused_packs(256);

template <class... A>
void Refuse(GuestAddr pack, fmt::format_string<A...> what, A&&... args) {
  // A pack of 0 is tested first, so it neither logs nor uses up a key. The key is the pack alone:
  // once one problem of a pack is logged, a different problem in the same pack stays silent.
  if (!pack || !refused_packs.First(pack)) return;
  rex::SpriteLog().warn("sprite pack at 0x{:08X}: {}", pack,
                        fmt::format(what, std::forward<A>(args)...));
}

// The refusals of the reads below, kept out of their way: the reads run for every sprite every
// frame, the refusals once per pack.
[[gnu::cold, gnu::noinline]] void RefuseAnimation(GuestAddr pack, int32_t animation) {
  Refuse(pack, "animation {} lies outside the pack; it is played as an empty animation", animation);
}
[[gnu::cold, gnu::noinline]] void RefuseFrame(GuestAddr pack, int32_t frame, int32_t animation) {
  Refuse(pack, "frame {} of animation {} lies outside the pack; nothing is shown", frame,
         animation);
}

// The loaded block of a sprite's pack, looked up at most once per routine.
class PackBounds {
 public:
  // Stores the address only. The block is looked up at the first check, so a step that just counts
  // down a timer never pays for the lookup.
  explicit PackBounds(GuestAddr pack) : pack_(pack) {}
  // True when [at, at + bytes) lies inside the pack's block.
  [[gnu::always_inline]] bool Holds(int64_t at, uint64_t bytes) {
    if (!looked_) {
      // Through a local: only it escapes to the lookup, so the bounds stay in registers.
      LoadedExtent e;
      found_ = FindLoadedExtent(pack_, e);
      extent_ = e;
      looked_ = true;
    }
    // The sign test must come before the cast: a negative address would turn into a huge unsigned
    // one. It also rejects the 0 that Record uses as its answer for absent.
    return at > 0 && found_ && extent_.Holds(uint64_t(at), bytes);
  }
  // The address of `bytes` bytes at `table` + `stride` x `index` when they lie inside, else 0.
  [[gnu::always_inline]] GuestAddr Record(GuestAddr table, int64_t index, uint32_t stride,
                                          uint64_t bytes) {
    // Worked out in 64 bits so that a large or negative index cannot wrap back into range. For an
    // unbound sprite the table is 0 and the animation -1, which gives 0 - 4 = -4, and Holds turns
    // that down. The limit is the whole loaded block, not the length of the table.
    int64_t at = int64_t(table) + index * int64_t(stride);
    return Holds(at, bytes) ? GuestAddr(at) : 0;
  }

 private:
  GuestAddr pack_;
  LoadedExtent extent_;
  bool looked_ = false, found_ = false;
};

// Copies the current animation's record out of the pack. A record outside the block comes back
// value-initialised, and its count of 0 sends callers down their empty-animation path.
[[gnu::always_inline]] inline SpritePack::Animation ReadAnimation(Guest g, const SpriteObject& s,
                                                                  PackBounds& bounds) {
  const int32_t animation = s.animation;
  GuestAddr at = bounds.Record(s.animations, animation, sizeof(SpritePack::Animation),
                               sizeof(SpritePack::Animation));
  if (!at) {
    RefuseAnimation(s.pack, animation);
    return {};
  }
  return CopyRecord<SpritePack::Animation>(g, at);
}

// The frame record of frame `frame` of animation `a`; a record outside the pack reads as a frame
// without a cell that holds.
[[gnu::always_inline]] inline SpritePack::Frame ReadFrame(Guest g, const SpriteObject& s,
                                                          const SpritePack::Animation& a,
                                                          int32_t frame, PackBounds& bounds) {
  GuestAddr at = bounds.Record(s.frames, int64_t(a.first.get()) + frame, sizeof(SpritePack::Frame),
                               sizeof(SpritePack::Frame));
  if (!at) {
    RefuseFrame(s.pack, frame, s.animation);
    // Cell -1 releases the cell texture and the holding duration stops the countdown, so a bad
    // record is not read again at every step.
    SpritePack::Frame none;
    none.cell = -1;
    none.duration = SpritePack::kHoldDuration;
    return none;
  }
  return CopyRecord<SpritePack::Frame>(g, at);
}

// timer = the frame's duration, hold when it is the holding duration; answers its cell.
[[gnu::always_inline]] inline int32_t LoadFrame(Guest g, SpriteObject& s,
                                                const SpritePack::Animation& a, int32_t frame,
                                                PackBounds& bounds) {
  SpritePack::Frame f = ReadFrame(g, s, a, frame, bounds);
  const uint16_t duration = f.duration;
  s.timer = int32_t(duration);
  // Only ever sets the flag. StartFrame and SpriteObjectResumeHold are what clear it, and while it
  // is set the timer is not counted, so the 255 stored there is never used up as steps.
  if (duration == SpritePack::kHoldDuration) s.hold = 1;
  return f.cell;
}

// The stores of every call that (re)starts an animation at the frame in +140.
void StartFrame(SpriteObject& s) {
  // The frame number must already be set by the caller. Clearing `finished` is what lets the next
  // step run at all, and `restart` makes that step load the record. `loop` and `paused` are left
  // alone, so an owner's choice outlives a change of animation.
  s.finished = 0;
  s.hold = 0;
  s.restart = 1;
  s.entered = 1;
  s.timer = 0;
  s.loops = 0;
}

}  // namespace

// --- Construction and destruction -------------------------------------------------------------

void SpriteObject::ConstructBase(Guest g, GuestAddr sprite) {
  auto& s = g.ref<SpriteObject>(sprite);
  s.vtable = SpriteObject::kVTable;
  s.layer = 0u;
  s.sortKey = 0;
  // Both nodes are set up here because SpriteObjectInitBase does not touch them, and a later view
  // creation or release works on whatever they contain.
  ResourceNodeInit(g, AddrOf(sprite, &SpriteObject::cellTexture));
  ResourceNodeInit(g, AddrOf(sprite, &SpriteObject::paletteTexture));
  s.layer = 5u;
  SpriteObjectInitBase(g, sprite);
}

// Writes neither the class table, the layer, the sort key nor the two texture nodes; ConstructBase
// sets those itself.
void SpriteObjectInitBase(Guest g, GuestAddr sprite) {
  float hi = g.f32(addr::kCoordHigh);
  Set4Floats(g, AddrOf(sprite, &SpriteObject::colour), hi, hi, hi, hi);
  GuestAddr material = AddrOf(sprite, &SpriteObject::material);
  InitSamplerState(g, AddrOf(material, &MaterialBlock::sampler));
  SetAddressClampUV(g, AddrOf(material, &MaterialBlock::address));
  SetBlendAlpha(g, AddrOf(material, &MaterialBlock::blend));
  auto& s = g.ref<SpriteObject>(sprite);
  s.material.cullMode = 0u;
  s.material.viewport = 1;
  s.material.presetC = 2;
  s.material.presetB = 2;
  s.pack = 0u;
  s.cells = 0u;
  s.animations = 0u;
  s.frames = 0u;
  s.palettes = 0u;
  for (auto& v : s.packValues) v = 0;
  s.cell = -1;
  s.animation = -1;
  s.frame = -1;
  s.page = -1;
  s.altPage[0] = 13;
  s.altPage[1] = 14;
  s.altPage[2] = 15;
  s.cellWidth = 0;
  s.cellHeight = 0;
  s.originX = 0;
  s.originY = 0;
  // Finished from the start, so stepping a sprite that has no pack returns at once. Binding a pack
  // clears this through StartFrame.
  s.finished = 1;
  s.hold = 1;
  s.paused = 0;
  s.restart = 0;
  s.loop = 1;
  s.entered = 0;
  s.timer = 0;
  s.loops = 0;
}

void SpriteObject::Destruct(Guest g, GuestAddr sprite) {
  // Comes before the table is put back and the textures are released, because drawing a registered
  // sprite depends on both. The nodes are then released in the reverse of their construction
  // order.
  LeaveDrawLists(g, sprite);
  g.ref<SpriteObject>(sprite).vtable = SpriteObject::kVTable;
  ReleaseResourceNodeThunk(g, AddrOf(sprite, &SpriteObject::paletteTexture));
  ReleaseResourceNodeThunk(g, AddrOf(sprite, &SpriteObject::cellTexture));
}

void SpriteObject::EmptyVirtual(Guest g, GuestAddr sprite) {}

// --- Pack, page and cell ----------------------------------------------------------------------

bool SpriteObjectTryBindPack(Guest g, GuestAddr sprite, GuestAddr pack, int32_t animation,
                             int32_t page) {
  if (!pack) return false;
  LoadedExtent e;
  // Tested before the first store, so a refused pack leaves the earlier binding complete and still
  // playing.
  if (!FindLoadedExtent(pack, e) || !e.Holds(pack, sizeof(SpritePack))) {
    Refuse(pack, "no loaded block holds its header; it is not bound");
    return false;
  }
  const SpritePack p = CopyRecord<SpritePack>(g, pack);
  auto& s = g.ref<SpriteObject>(sprite);
  s.pack = pack;
  // Offsets become absolute addresses here without a check of the tables themselves; PackBounds
  // checks each record when it is read.
  s.cells = pack + p.cells;
  s.animations = pack + p.animations;
  s.frames = pack + p.frames;
  s.palettes = pack + p.palettes;
  for (int i = 0; i < 4; ++i) s.packValues[i] = p.values[i].get();
  // Forgets the old cell number. Cell 5 of the old pack and cell 5 of the new one are different
  // images, and SetCell would otherwise see no change and keep the old view.
  s.cell = -1;
  s.animation = animation;
  s.frame = 0;
  StartFrame(s);
  // Reset even when no page is asked for: the old palette texture stays, but a later
  // SpriteObjectSelectPage with a real page then always builds a view into the new pack.
  s.page = -1;
  if (page != -1) {
    s.page = page;
    SpriteObjectMakePaletteView(g, sprite, page, AddrOf(sprite, &SpriteObject::paletteTexture));
  }
  // A refresh step shows the first frame now but leaves `restart` set, so the first ordinary step
  // loads that frame again with its full duration.
  SpriteObjectStepAnimation(g, sprite, 1);
  return true;
}

void SpriteObjectBindPack(Guest g, GuestAddr sprite, GuestAddr pack, int32_t animation,
                          int32_t page) {
  SpriteObjectTryBindPack(g, sprite, pack, animation, page);
}

void SpriteObjectMakePaletteView(Guest g, GuestAddr sprite, int32_t page, GuestAddr node) {
  const auto& s = g.ref<SpriteObject>(sprite);
  PackBounds bounds(s.pack);
  // Pages lie 4096 bytes apart, but only the 1024 bytes of colours must be inside the block. Page
  // 13 starts at 13 x 4096 = 53248 bytes past page 0.
  GuestAddr at = bounds.Record(s.palettes, page, SpritePack::kPageBytes, SpritePack::kPaletteBytes);
  if (!at) {
    Refuse(s.pack, "palette page {} lies outside the pack; no palette", page);
    ReleaseResourceNode(g, node);
    return;
  }
  CreateTextureView(g, kSpritePaletteWidth, 1, SpritePack::kPaletteBytes, at, kSpritePaletteFormat,
                    node);
}

void SpriteObjectSelectPage(Guest g, GuestAddr sprite, int32_t page) {
  auto& s = g.ref<SpriteObject>(sprite);
  if (page == s.page) return;
  // Recorded before the view is attempted, so a page that was refused is not tried again by
  // repeated calls with the same number.
  s.page = page;
  SpriteObjectMakePaletteView(g, sprite, page, AddrOf(sprite, &SpriteObject::paletteTexture));
}

namespace {

// SetCell past its test: the cell shown changes.
[[gnu::noinline]] void ChangeCell(Guest g, GuestAddr sprite, int32_t cell, PackBounds& bounds) {
  auto& s = g.ref<SpriteObject>(sprite);
  s.cell = cell;
  GuestAddr node = AddrOf(sprite, &SpriteObject::cellTexture);
  if (cell == -1) {
    ReleaseResourceNode(g, node);
    return;
  }
  GuestAddr at = bounds.Record(s.cells, cell, sizeof(SpritePack::Cell), sizeof(SpritePack::Cell));
  if (at) {
    const SpritePack::Cell c = CopyRecord<SpritePack::Cell>(g, at);
    int32_t width = c.width, height = c.height;
    // Summed in 64 bits, so an image offset that would wrap a 32-bit address fails the bounds
    // check instead of landing low in memory.
    int64_t image = int64_t(s.pack.get()) + c.image.get();
    // The sizes are signed 16-bit values in the pack; a negative one must be caught before the
    // casts below make it enormous.
    if (width >= 0 && height >= 0 &&
        bounds.Holds(image,
                     d3d::TextureLevelSize(kSpriteCellFormat, uint32_t(width), uint32_t(height)))) {
      CreateTextureView(g, uint32_t(width), uint32_t(height), uint32_t(width), GuestAddr(image),
                        kSpriteCellFormat, node);
      // Size and origin change only together with a new view. With no cell, or with a refused one,
      // they keep the values of the last cell shown.
      s.cellWidth = width;
      s.cellHeight = height;
      s.originX = int32_t(c.originX.get());
      s.originY = int32_t(c.originY.get());
      return;
    }
  }
  Refuse(s.pack, "cell {} or its image lies outside the pack; nothing is shown", cell);
  ReleaseResourceNode(g, node);
}

// The unchanged case, usual while a frame is counting down or repeated, costs one comparison; the
// rest stays out of line in ChangeCell.
inline void SetCell(Guest g, GuestAddr sprite, int32_t cell, PackBounds& bounds) {
  if (cell != g.ref<SpriteObject>(sprite).cell) ChangeCell(g, sprite, cell, bounds);
}

}  // namespace

void SpriteObjectSetCell(Guest g, GuestAddr sprite, int32_t cell) {
  PackBounds bounds(g.ref<SpriteObject>(sprite).pack);
  SetCell(g, sprite, cell, bounds);
}

// --- Animation --------------------------------------------------------------------------------

void SpriteObjectPlayAnimation(Guest g, GuestAddr sprite, int32_t animation) {
  // Can be called every update without disturbing playback. It also means that an animation which
  // has finished stays on its last frame; SpriteObjectRestartAnimation plays it again.
  if (animation == g.ref<SpriteObject>(sprite).animation) return;
  SpriteObjectRestartAnimation(g, sprite, animation);
}

void SpriteObjectRestartAnimation(Guest g, GuestAddr sprite, int32_t animation) {
  auto& s = g.ref<SpriteObject>(sprite);
  s.animation = animation;
  s.frame = 0;
  StartFrame(s);
}

void SpriteObjectSetFrame(Guest g, GuestAddr sprite, int32_t frame) {
  auto& s = g.ref<SpriteObject>(sprite);
  PackBounds bounds(s.pack);
  int32_t count = ReadAnimation(g, s, bounds).count;
  if (count == 0) return;
  // With 6 frames, a request for frame 9 becomes 5. The loop count starts again from 0 as well,
  // through StartFrame.
  s.frame = frame >= count ? count - 1 : frame;
  StartFrame(s);
}

void SpriteObjectResumeHold(Guest g, GuestAddr sprite) {
  auto& s = g.ref<SpriteObject>(sprite);
  if (!s.hold) return;
  s.hold = 0;
  s.entered = 1;
  // With the timer at 0 the next ordinary step counts to -1 and moves on to the following frame.
  s.timer = 0;
}

void SpriteObjectStepAnimation(Guest g, GuestAddr sprite, uint8_t refresh) {
  auto& s = g.ref<SpriteObject>(sprite);
  if (s.finished) return;
  if (!refresh) s.entered = 0;
  PackBounds bounds(s.pack);
  // A restart is handled before the hold and pause tests, so a newly started animation shows its
  // first frame even on a paused sprite.
  if (s.restart) {
    SpritePack::Animation a = ReadAnimation(g, s, bounds);
    int32_t cell = -1;
    if (a.count == 0) {
      s.finished = 1;
      s.hold = 1;
    } else {
      cell = LoadFrame(g, s, a, s.frame, bounds);
    }
    SetCell(g, sprite, cell, bounds);
  } else if (!s.hold && !s.paused) {
    // Counts first and tests after. A frame of duration 3 loads 3, then steps give 2, 1 and 0, and
    // the third moves on. Durations 0 and 1 both last until the next ordinary step.
    if (!refresh) s.timer = s.timer - 1;
    if (s.timer <= 0) {
      SpritePack::Animation a = ReadAnimation(g, s, bounds);
      int32_t count = a.count;
      s.entered = 1;
      int32_t frame = s.frame + 1;
      s.frame = frame;
      // With 4 frames, leaving frame 3 gives 4: a looping animation goes to 0 and adds a loop, any
      // other goes back to 3 and finishes. `entered` is cleared in that case because the last
      // frame was already showing.
      if (frame < count) {
        // the next frame
      } else if (s.loop) {
        s.frame = 0;
        s.loops = s.loops + 1;
      } else {
        s.frame = count - 1;
        s.finished = 1;
        s.entered = 0;
      }
      SetCell(g, sprite, LoadFrame(g, s, a, s.frame, bounds), bounds);
    }
  }
  // Only an ordinary step uses up the restart; after a refresh the start is still pending.
  if (!refresh) s.restart = 0;
}

uint32_t SpriteObjectIsEnteringFrame(Guest g, GuestAddr sprite, int32_t frame) {
  const auto& s = g.ref<SpriteObject>(sprite);
  // The flag lasts until the next ordinary step clears it, so ask between steps.
  return s.frame == frame ? s.entered : 0;
}

void SetBlendAdditiveAt72(Guest g, GuestAddr sprite) {
  // Changes the sprite's own block only; the device sees it when the material's states are next
  // applied.
  SetBlendAdditive(g, AddrOf(AddrOf(sprite, &SpriteObject::material), &MaterialBlock::blend));
}

// --- Render states ----------------------------------------------------------------------------

void SpriteObjectApplyRenderStates(Guest g, GuestAddr sprite) {
  GuestAddr material = AddrOf(sprite, &SpriteObject::material);
  ApplyMaterialSampler(g, material);
  GuestAddr device = GetD3DDevice(g);
  // Sampler 1, the palette: unfiltered and clamped.
  d3d::D3DDevice_SetSamplerMagFilter(g, device, 1, 0);
  // A cell's texels are positions in the palette, so filtering between neighbouring entries would
  // mix colours that have nothing to do with each other.
  d3d::D3DDevice_SetSamplerMinFilter(g, device, 1, 0);
  d3d::WriteFetchField(g, device, 1, d3d::kFetchMipFilter, 2);
  d3d::WriteFetchField(g, device, 1, d3d::kFetchAddressU, 2);
  d3d::WriteFetchField(g, device, 1, d3d::kFetchAddressV, 2);
  // Sampler 2, the surface texture of the tint: filtered and wrapped.
  d3d::D3DDevice_SetSamplerMagFilter(g, device, 2, 1);
  d3d::D3DDevice_SetSamplerMinFilter(g, device, 2, 1);
  d3d::WriteFetchField(g, device, 2, d3d::kFetchMipFilter, 2);
  d3d::WriteFetchField(g, device, 2, d3d::kFetchAddressU, 0);
  d3d::WriteFetchField(g, device, 2, d3d::kFetchAddressV, 0);
  ApplyMaterialDrawStates(g, material);
  ApplyMaterialPresets(g, material, 1);
}

// Writes the device directly and leaves the sprite's material block unchanged, so an ordinary draw
// that follows has to apply its render states again, as SpriteObjectDrawWithPalette does first.
void SpriteObjectApplyPassStates(Guest g, uint32_t filter, int32_t preset_b) {
  GuestAddr device = GetD3DDevice(g);
  d3d::D3DDevice_SetSrcBlend(g, device, 6);
  d3d::D3DDevice_SetDestBlend(g, device, 7);
  d3d::D3DDevice_SetBlendOp(g, device, 0);
  d3d::D3DDevice_SetSamplerMagFilter(g, device, 0, filter);
  d3d::D3DDevice_SetSamplerMinFilter(g, device, 0, filter);
  d3d::WriteFetchField(g, device, 0, d3d::kFetchMipFilter, filter);
  SelectRenderPresetB(g, preset_b);
}

void SpriteUnitCorners(Guest g, SpriteVertex* corners, bool quad) {
  float lo = g.f32(addr::kCoordLow), hi = g.f32(addr::kCoordHigh), b = g.f32(addr::kMinusOne);
  *corners++ = {lo, lo, lo, lo};
  *corners++ = {hi, lo, hi, lo};
  // The corners run around the rectangle. Without `quad` the bottom-right one is left out, so the
  // caller's array needs room for four vertices or three.
  if (quad) *corners++ = {hi, b, hi, hi};
  *corners = {lo, b, lo, hi};
}

void SpriteObjectDrawWithPalette(Guest g, GuestAddr sprite, uint32_t primitive, uint32_t count,
                                 GuestAddr vertices) {
  SpriteObjectApplyRenderStates(g, sprite);
  float lo = g.f32(addr::kCoordLow);
  d3d::WriteFloatConstant(g, GetD3DDevice(g), d3d::PixelShaderConstant(0),
                          AddrOf(sprite, &SpriteObject::colour));
  // Constants stay on the device between draws, so this one is written each time to replace what
  // another draw may have left.
  SpriteObjectSetColourConstant(g, 1, lo, lo, lo, lo);
  BindTextureToStage(g, 0, AddrOf(sprite, &SpriteObject::cellTexture));
  BindTextureToStage(g, 1, AddrOf(sprite, &SpriteObject::paletteTexture));
  d3d::D3DDevice_DrawVerticesUP(g, GetD3DDevice(g), primitive, count, vertices,
                                sizeof(SpriteVertex));
}

void SpriteObjectDrawEffectPass(Guest g, GuestAddr sprite, GuestAddr effect) {
  const auto& s = g.ref<SpriteObject>(sprite);
  // Tested before the target, so a sprite that shows no cell does not spend the single log line
  // below.
  if (s.cellTexture.resource == 0u) return;
  GuestAddr target = g.ref<ResourceNode>(effect).resource;
  if (!target) {
    // Glow set on a sprite attached without the soft shadow, or a creation that failed: there is
    // nothing to render into.
    REX_LOG_ONCE(rex::SpriteLog(), warn,
                 "a sprite has no effect texture; its effect and glow passes are skipped");
    return;
  }
  RenderSpriteBlurTexture(g, s.cellTexture.resource, s.paletteTexture.resource, target);
}

// Green is `gr` because `g` is already the guest.
void SpriteObjectSetColourConstant(Guest g, uint32_t n, float r, float gr, float b, float a) {
  // The game builds the four floats on its stack and copies them into the constant; the stack copy
  // is dead once the routine returns, so the floats go into the constant directly.
  rex::ppc::EnterScalarFp(g.ctx);
  d3d::WriteFloatConstant(g, GetD3DDevice(g), d3d::PixelShaderConstant(n), {r, gr, b, a});
}

}  // namespace qf
