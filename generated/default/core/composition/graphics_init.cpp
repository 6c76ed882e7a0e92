/*
 * Brings up the drawing side: GraphicsInit creates the device, loads the GPU program file and
 * fills the tables of shaders, declarations, surfaces and textures that later drawing looks up by
 * number. The order matters, because the shader tables read the loaded file and the composition
 * context takes its shaders from those tables. Results are kept in guest globals, and small
 * getters read some of them back. GraphicsStateReset restores the clear colour, state block and
 * context parameters without creating the device resources again.
 */
#include "quillfang_pch.h"

#include "core/drawing/graphics_init.h"

#include "core/composition/composition_context.h"
#include "core/drawing/fader.h"
#include "core/drawing/frame_begin.h"
#include "core/drawing/graphics_area.h"
#include "core/drawing/screen_composition.h"
#include "core/files/file_loading.h"
#include "core/files/memory_kinds.h"
#include "core/image_constants.h"
#include "core/maths/matrix_identity.h"
#include "core/maths/vector_setters.h"
#include "platform/d3d/d3d_device.h"
#include "platform/d3d/graphics_support.h"
#include "rex/block_data_length.h"
#include "rex/logging.h"
#include "rex/runtime.h"

namespace qf {
namespace {

constexpr uint32_t kFullScreenFormat = 0x18280186;
constexpr uint32_t kFullScreenWidth = 1280;
constexpr uint32_t kFullScreenHeight = 720;
constexpr uint32_t kCompositionContextSize = 304;

// The camera's lazily built vectors: eye, target and up, one guard bit each.
constexpr uint32_t kGuardEye = 0x1, kGuardTarget = 0x2, kGuardUp = 0x4;

// The program of directory entry `entry` of the GPU program file, or 0 when the file has none
// (no file, or an entry or offset outside it).
GuestAddr ProgramOf(Guest g, GuestAddr file, uint32_t size, uint32_t entry) {
  if (!file) return 0;
  // Entry n is read at 32 * (n + 1), past the first 32 bytes of the file: entry 0 at 32, entry 5
  // at 192. The 64-bit arithmetic keeps a huge entry number from wrapping round and passing the
  // size check.
  uint64_t at = 32 * (uint64_t(entry) + 1);
  if (at + 4 > size) {
    rex::GfxLog().error("the GPU program file has no directory entry {}", entry);
    return 0;
  }
  // The directory word is an offset from the start of the file, so it becomes a guest address only
  // after the bounds check.
  uint32_t offset = g.u32(file + uint32_t(at));
  if (offset >= size) {
    rex::GfxLog().error("program {} lies outside the GPU program file", entry);
    return 0;
  }
  return file + offset;
}

// Shared by the vertex and pixel shader tables, which differ in their addresses, count and create
// call. A program that is missing leaves 0 in its own slot, so the numbers of the other shaders do
// not shift.
template <class Create>
void BuildShaderTable(Guest g, GuestAddr entries, GuestAddr table, uint32_t count, GuestAddr cache,
                      Create create) {
  // The file's kept length (its block's size for a block of the loader's exact size) bounds every
  // directory read.
  GuestAddr file = g.u32(gfx::kGpuProgramFile);
  uint32_t size = file ? rex::BlockDataLength(rex::Runtime::current()->heap(), file) : 0;
  GuestAddr device = GetD3DDevice(g);
  for (uint32_t i = 0; i < count; ++i) {
    GuestAddr program = ProgramOf(g, file, size, g.u32(entries + 4 * i));
    g.set_u32(table + 4 * i, program ? create(g, device, program) : 0);
  }
  // 0xFFFFFFFF lies outside the table's indexes, so the cache word names none of the entries just
  // rebuilt.
  g.set_u32(cache, 0xFFFFFFFF);
}

// Releases what the slot holds before overwriting it, so a repeated setup does not leak the
// earlier texture. The slot must hold 0 or a live texture beforehand.
GuestAddr CreateTextureInto(Guest g, GuestAddr slot, uint32_t width, uint32_t height,
                            uint32_t format) {
  if (GuestAddr old = g.u32(slot)) d3d::D3DResource_Release(g, old);
  GuestAddr t = d3d::D3DDevice_CreateTexture(g, width, height, 1, 0, format);
  g.set_u32(slot, t);
  return t;
}

}  // namespace

void VideoDeviceCreate(Guest g) {
  rex::GuestStackFrame frame(g, sizeof(d3d::VideoMode) + sizeof(d3d::DeviceParams));
  GuestAddr mode = frame.addr(), params = frame.addr(sizeof(d3d::VideoMode));
  d3d::XGetVideoMode(g, mode);
  // The video mode is queried just for its widescreen flag; the back buffer is 1280 x 720 whatever
  // the mode says.
  g.set_u32(gfx::kVideoModeWidescreen, g.ref<d3d::VideoMode>(mode).widescreen);
  auto& p = g.ref<d3d::DeviceParams>(params);
  p.width = kFullScreenWidth;
  p.height = kFullScreenHeight;
  p.back_buffer_format = 0x28280186;
  p.words12[0] = 1;  // +12
  p.words12[3] = 1;  // +24
  p.words12[6] = 1;  // +36
  p.depth_stencil_format = 0x2D200196;
  p.words44[2] = 1;  // +52
  p.front_buffer_format = 0x28280106;
  if (d3d::Direct3D_CreateDevice(g, 0, 1, 0, 0, params, gfx::kDevice) < 0) {
    rex::GfxLog().error("the Direct3D device could not be created; nothing will be drawn");
  }
  // Kept so that a pass which draws into other surfaces, such as BlurAndRecombine, can return to
  // the frame's own target.
  g.set_u32(gfx::kFrameColourTarget, d3d::D3DDevice_GetRenderTarget(g, GetD3DDevice(g), 0));
}

void BuildRenderPresetTableC(Guest g) {
  BuildShaderTable(g, gfx::kPresetEntriesC, gfx::kPresetTableC, gfx::kPresetCountC,
                   gfx::kPresetCacheC, &d3d::D3DDevice_CreateVertexShader);
}

void BuildRenderPresetTableB(Guest g) {
  BuildShaderTable(g, gfx::kPresetEntriesB, gfx::kPresetTableB, gfx::kPresetCountB,
                   gfx::kPresetCacheB, &d3d::D3DDevice_CreatePixelShader);
}

// The element lists come from guest globals at a fixed stride, not from the GPU program file, so
// this table does not depend on that file having loaded.
void BuildRenderPresetTableA(Guest g) {
  GuestAddr device = GetD3DDevice(g);
  for (uint32_t i = 0; i < gfx::kPresetCountA; ++i) {
    g.set_u32(gfx::kPresetTableA + 4 * i,
              d3d::D3DDevice_CreateVertexDeclaration(
                  g, device, gfx::kDeclarationElements + gfx::kDeclarationStride * i));
  }
  g.set_u32(gfx::kPresetCacheA, 0xFFFFFFFF);
}

void CreateRenderTargets(Guest g) {
  // Descriptors fill the slots by their own index, in whatever order they come, so a slot that no
  // descriptor names has to read 0.
  for (uint32_t i = 0; i < gfx::kTargetSurfaceCount; ++i) {
    g.set_u32(gfx::kTargetSurfaceTable + 4 * i, 0);
  }
  rex::GuestStackFrame frame(g, sizeof(d3d::SurfaceParams));
  GuestAddr params = frame.addr();
  uint32_t base = 0, tiles = 0;
  for (uint32_t i = 0; i < gfx::kTargetSurfaceCount; ++i) {
    const auto& d = g.ref<RenderTargetDescriptor>(gfx::kRenderTargetDescriptors + 20 * i);
    // Surfaces are laid end to end in EDRAM unless sharedBase puts one back at tile 0. With sizes
    // of 100, 50 and 30 tiles and no sharing, the bases are 0, 100 and 150; if the third shares,
    // its base is 0 and an unshared fourth starts at 30. Surfaces with overlapping tiles overwrite
    // one another.
    base = d.sharedBase ? 0 : base + tiles;
    g.set_u32(params, base);
    GuestAddr surface =
        d3d::D3DDevice_CreateRenderTarget(g, d.width, d.height, d.format, 0, params);
    if (d.index < gfx::kTargetSurfaceCount) {
      g.set_u32(gfx::kTargetSurfaceTable + 4 * d.index, surface);
    } else {
      rex::GfxLog().error("render target descriptor {} names slot {}; it is not kept", i,
                          d.index.get());
    }
    // Counted even when the slot number was refused, since the next base follows from this
    // descriptor's size.
    tiles = d3d::EdramTileCount(g, d.width, d.height, d.format, 0);
  }
}

void CreateTextureNodes(Guest g) {
  // All nodes are initialised before the first texture is made, because a descriptor picks its
  // node by number and need not follow table order.
  for (uint32_t i = 0; i < gfx::kTargetTextureCount; ++i) {
    ResourceNodeInit(g, gfx::kTargetTextureTable + 12 * i);
  }
  for (uint32_t i = 0; i < gfx::kTargetTextureCount; ++i) {
    const auto& d = g.ref<TextureDescriptor>(gfx::kTextureDescriptors + 16 * i);
    if (d.node >= gfx::kTargetTextureCount) {
      rex::GfxLog().error("texture descriptor {} names node {}; it is not kept", i, d.node.get());
      continue;
    }
    CreateTextureNode(g, d.width, d.height, d.format, gfx::kTargetTextureTable + 12 * d.node);
  }
}

void CameraMatricesInit(Guest g) {
  MatrixIdentity(g, gfx::kIdentityMatrix);
  d3d::MatrixPerspectiveFovLH(g, gfx::kProjectionMatrix, g.f32(gfx::kProjectionFov),
                              g.f32(addr::kScreenHeight), g.f32(addr::kScreenWidth),
                              g.f32(addr::kCoordHigh));
  float lo = g.f32(addr::kCoordLow), hi = g.f32(addr::kCoordHigh);
  // A vector is written only while its guard bit is clear. A second call therefore keeps whatever
  // the vectors hold by then, but computes the matrices again from them.
  uint32_t guard = g.u32(gfx::kCameraGuard);
  if (!(guard & kGuardEye)) {
    Set3Floats(g, gfx::kCameraEye, lo, lo, -hi);
    guard |= kGuardEye;
  }
  if (!(guard & kGuardTarget)) {
    Set3Floats(g, gfx::kCameraTarget, lo, lo, lo);
    guard |= kGuardTarget;
  }
  if (!(guard & kGuardUp)) {
    Set3Floats(g, gfx::kCameraUp, lo, hi, lo);
    guard |= kGuardUp;
  }
  g.set_u32(gfx::kCameraGuard, guard);
  d3d::MatrixLookAtLH(g, gfx::kViewMatrix, gfx::kCameraEye, gfx::kCameraTarget, gfx::kCameraUp);
}

// Returns 1 when the declaration and all three textures were created, otherwise 0; a failure does
// not stop the remaining steps, and missing shaders do not count. The caller's desc is changed on
// the way and comes back with a quarter of its width and height.
uint32_t CompositionContextSetup(Guest g, GuestAddr context, GuestAddr device, GuestAddr desc) {
  bool ok = true;
  auto& c = g.ref<CompositionContext>(context);
  c.device = device;
  // The field must hold 0 or a live declaration, so the context has to be constructed before this
  // call.
  if (GuestAddr old = c.declaration) d3d::D3DResource_Release(g, old);
  {
    rex::GuestStackFrame frame(g, 3 * sizeof(d3d::VertexElement));
    GuestAddr elements = frame.addr();
    auto* e = &g.ref<d3d::VertexElement>(elements);
    // Two position floats at offset 0 and two texture coordinate floats at offset 8 make a 16-byte
    // vertex.
    e[0].type = d3d::kDeclTypeFloat2;
    e[0].usage = d3d::kDeclUsagePosition;
    e[1].offset = 8;
    e[1].type = d3d::kDeclTypeFloat2;
    e[1].usage = d3d::kDeclUsageTexCoord;
    e[2].stream = d3d::kVertexElementEnd;
    GuestAddr decl = d3d::D3DDevice_CreateVertexDeclaration(g, device, elements);
    c.declaration = decl;
    ok &= decl != 0;
  }
  auto& d = g.ref<d3d::LevelDesc>(desc);
  ok &= CreateTextureInto(g, AddrOf(context, &CompositionContext::fullTexture), d.width, d.height,
                          d.format) != 0;
  // 1280 x 720 becomes 320 x 180. This must come after the full-size texture, which reads the same
  // two fields.
  d.width = d.width.get() >> 2;
  d.height = d.height.get() >> 2;
  ok &= CreateTextureInto(g, AddrOf(context, &CompositionContext::quarterA), d.width, d.height,
                          d.format) != 0;
  ok &= CreateTextureInto(g, AddrOf(context, &CompositionContext::quarterB), d.width, d.height,
                          d.format) != 0;
  // The context keeps copies of these table entries, so the tables must be built before this
  // point, and rebuilding them later does not update the context.
  c.vertexShader = GetRenderPresetC(g, 5);
  c.psCopy = GetRenderPresetB(g, 19);
  c.ps20 = GetRenderPresetB(g, 20);
  c.ps23 = GetRenderPresetB(g, 23);
  c.psPrefilter = GetRenderPresetB(g, 21);
  c.psSecondary = GetRenderPresetB(g, 22);
  c.psBlur = GetRenderPresetB(g, 24);
  c.psFiveTap = GetRenderPresetB(g, 25);
  c.psComposite = GetRenderPresetB(g, 26);
  c.ps27 = GetRenderPresetB(g, 27);
  return ok ? 1 : 0;
}

void GraphicsInit(Guest g) {
  VideoDeviceCreate(g);

  // The old block is given back before its pointer is overwritten, or nothing would refer to it
  // any more.
  FreeMemoryOfKind(g, g.u32(gfx::kGpuProgramFile), kMemoryKindGpu);
  {
    GuestAddr file = LoadFileSync(g, gfx::kGpuProgramFileName, 0, kMemoryKindGpu);
    // Stored before the tables are built, because BuildShaderTable takes the file from this global
    // and not from an argument.
    g.set_u32(gfx::kGpuProgramFile, file);
    if (!file) {
      rex::GfxLog().error(
          "the GPU program file could not be loaded; shaders stay empty and nothing that "
          "needs them is drawn");
    }
  }
  BuildRenderPresetTableC(g);
  BuildRenderPresetTableB(g);
  BuildRenderPresetTableA(g);
  CreateRenderTargets(g);
  CreateTextureNodes(g);
  CameraMatricesInit(g);
  BuildGaussianKernels(g);
  for (uint32_t i = 0; i < 3; ++i) g.set_u32(gfx::kGraphicsSlots + 4 * i, 0);
  g.set_u32(gfx::kGraphicsWordBA9C, 0);
  g.set_u32(gfx::kClearColour, gfx::kClearColourStart);
  GraphicsStateBlockInit(g, gfx::kGraphicsStateBlock);

  g.set_u32(gfx::kFullScreenTexture,
            d3d::D3DDevice_CreateTexture(g, kFullScreenWidth, kFullScreenHeight, 1, 0,
                                         kFullScreenFormat));
  rex::GuestStackFrame frame(g, sizeof(d3d::SurfaceParams) + sizeof(d3d::LevelDesc));
  GuestAddr params = frame.addr(), desc = frame.addr(sizeof(d3d::SurfaceParams));
  g.set_u32(gfx::kFullScreenTarget,
            d3d::D3DDevice_CreateRenderTarget(g, kFullScreenWidth, kFullScreenHeight,
                                              kFullScreenFormat, 0, params));
  // The target's description supplies the size and format of the context's textures, so the target
  // has to be created first.
  d3d::D3DSurface_GetDesc(g, g.u32(gfx::kFullScreenTarget), desc);

  GuestAddr context = crt::OperatorNew(g, kCompositionContextSize);
  if (context) CompositionContextConstruct(g, context);
  // Stored even when the allocation gave 0, which is why GraphicsStateReset tests the pointer. A
  // setup that fails in part also leaves the context in place.
  g.set_u32(gfx::kCompositionContext, context);
  if (context && !CompositionContextSetup(g, context, GetD3DDevice(g), desc)) {
    rex::GfxLog().error("the composition context is missing some of its textures");
  }
}

void GraphicsStateBlockInit(Guest g, GuestAddr block) {
  auto& b = g.ref<GraphicsStateBlock>(block);
  float one = g.f32(addr::kCoordHigh);
  b.adjust[0] = g.f32(gfx::kStateA);
  b.adjust[1] = g.f32(addr::kFloat8200F544);
  b.adjust[2] = g.f32(addr::kStateC);
  b.adjust[3] = one;
  SetBlendAlpha(g, block + 16);
  Set4Floats(g, block + 32, one, one, one, g.f32(addr::kFloat82000D9C));
  Set4Floats(g, block + 48, one, one, one, g.f32(addr::kFloat82000D98));
  // flag0 switches the colour adjust on, but flagB starts at 0 and DrawScreenComposition returns
  // at once while it is 0. Nothing is composed until flagB is set elsewhere.
  b.flag0 = 1;
  b.flagA = 0;
  b.flagC = 0;
  b.flagB = 0;
  b.zoomOverlay = 0;
  b.zoomScale = g.f32(gfx::kZoomScale);
  b.zoomCentreX = g.f32(addr::kScreenCentreX);
  b.zoomCentreY = g.f32(addr::kScreenCentreY);
  b.zoomOpacity = g.f32(addr::kOne);
}

void GraphicsStateReset(Guest g) {
  g.set_u32(gfx::kClearColour, gfx::kClearColourStart);
  GraphicsStateBlockInit(g, gfx::kGraphicsStateBlock);
  if (GuestAddr context = GetGraphicsAuxPointer(g)) CompositionContextReset(g, context);
  ScreenFadeToClear(g, 0, 0);
}

GuestAddr GetGraphicsAuxPointer(Guest g) {
  return g.u32(gfx::kCompositionContext);
}
// The index is not checked, so the caller must keep it inside the table. The result is 0 for a
// shader whose program was missing.
GuestAddr GetRenderPresetB(Guest g, int32_t n) {
  return g.u32(gfx::kPresetTableB + 4 * n);
}
GuestAddr GetRenderPresetC(Guest g, int32_t n) {
  return g.u32(gfx::kPresetTableC + 4 * n);
}

// Packs an opaque colour with red in the highest colour byte: 255, 128, 0 gives 0xFFFF8000. Only
// the low 8 bits of each argument count, so 256 acts as 0.
void SetClearColour(Guest g, uint32_t red, uint32_t green, uint32_t blue) {
  g.set_u32(gfx::kClearColour,
            0xFF000000u | (red & 0xFF) << 16 | (green & 0xFF) << 8 | (blue & 0xFF));
}

// Replaces the red and green bytes of the clear colour and keeps its blue byte. With 0xFF102030
// stored, a = 0xAA and b = 0xBB give 0xFFAABB30.
uint32_t SetPackedDisplayWord(Guest g, uint8_t a, uint8_t b) {
  const uint32_t word =
      0xFF000000u | uint32_t(a) << 16 | uint32_t(b) << 8 | (g.u32(gfx::kClearColour) & 0xFF);
  g.set_u32(gfx::kClearColour, word);
  return word;
}

}  // namespace qf
