/*
 * Stands in for the graphics device without drawing anything: calls update one host-side State and
 * some fields of the guest records, and while recording is on they are logged with their
 * arguments. Creation puts zeroed guest records into the owned map, and the last Release takes
 * them out and frees them. Bindings and states gather until a draw, which copies them into a
 * DrawRecord if it is recorded and then clears the pending masks. Direct3D_CreateDevice has to
 * succeed before BeginVertices can hand out vertex space, and EndVertices draws what was written
 * there.
 */
#include "platform/d3d/d3d_device.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/d3d/graphics_support.h"
#include "platform/guest_addresses.h"
#include "platform/guest_string.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"
#include "rex/runtime.h"

namespace qf::d3d {
namespace {

// Both the size of the block a new device gets and the initial vertex_space_limit, so the two
// bounds in BeginVertices agree until SetVertexSpace is called.
constexpr uint32_t kDefaultVertexSpace = 256 * 1024;
// A draw never copies more than this into its record (a bad count must not exhaust the host).
constexpr uint64_t kMaxRecordedVertexBytes = 4u << 20;

// The owned map's value, keyed by the guest address of the record. A resource that is not in the
// map has its references counted but is never freed here.
struct Owned {
  ResourceType type;
  GuestAddr data;  // texel memory the device allocated with the resource, or 0
};

// What BeginVertices was asked for, kept until EndVertices draws it. While open is false the other
// fields mean nothing.
struct PendingVertices {
  bool open = false;
  uint32_t primitive = 0, count = 0, stride = 0;
};

// Everything the device keeps on the host side. One device per process, used from the guest main
// thread only.
struct State {
  GuestAddr device = 0;
  std::array<uint32_t, kRenderStateCount> rs{};
  std::array<GuestAddr, kSamplerCount> textures{};
  uint32_t samplers_set = 0;  // since the last draw, a bit a sampler
  std::array<GuestAddr, 4> targets{};
  GuestAddr depth = 0, declaration = 0, vertex_shader = 0, pixel_shader = 0;
  std::array<GuestAddr, 16> streams{};
  // One block, handed out again by each successful BeginVertices, so vertices written there last
  // only until the next batch overwrites them.
  GuestAddr vertex_space = 0;
  uint32_t vertex_space_size = 0;
  // Only lowers the usable space, since the block's own size still applies. A new device keeps it;
  // Reset restores the default.
  uint32_t vertex_space_limit = kDefaultVertexSpace;
  PendingVertices pending;
  // Doubles as the frame number stamped on recorded calls.
  uint32_t presents = 0;
  std::unordered_map<GuestAddr, Owned> owned;
  Recorder recorder;
};

// Inlined into every device call: most of them do little else.
[[gnu::always_inline]] inline State& S() {
  // Never deleted, so a call made while other statics are being destroyed still finds its state.
  static State* state = new State;
  return *state;
}

// Each warning once until the next Reset.
rex::OnceKeys<std::string> g_warned;
void WarnOnce(std::string_view what) {
  // The text itself is the key, so a warning that concerns a second resource in the same words
  // stays silent.
  if (g_warned.First(what)) rex::D3DLog().warn("{}", what);
}

rex::GuestHeap& Heap() {
  return rex::Runtime::current()->heap();
}

GuestAddr AllocZeroed(Guest g, uint32_t size, uint32_t alignment = 16) {
  GuestAddr a = Heap().Alloc(size, alignment);
  // Creators rely on the zeros for fields they do not set: a vertex declaration made without
  // elements keeps a count of 0 this way.
  if (a) GuestMemset(g.base, a, 0, size);
  return a;
}

uint64_t Bits(float f) {
  // Recorded arguments are 64-bit integers, and a plain conversion would turn 0.5 into 0. The bit
  // pattern survives, and Call::F turns it back.
  return std::bit_cast<uint32_t>(f);
}

// Whether calls are recorded, and which; a reset of the state leaves it as it is.
constinit bool g_recording = false;
// When false, Record logs nothing while RecordDraw still does. It has no effect unless g_recording
// is set.
constinit bool g_recording_every_call = true;

[[gnu::noinline]] Call* RecordCall(const char* name, std::initializer_list<uint64_t> args) {
  // The pointer leads into the recorder's growing list, so it must be used before another call is
  // added.
  return &S().recorder.Add(name, args);
}
// Inlined, so that a device that is not recording neither builds the argument list nor looks at
// its state.
template <class... Args>
[[gnu::always_inline]] inline Call* Record(const char* name, Args... args) {
  if (!g_recording || !g_recording_every_call) [[likely]]
    return nullptr;
  return RecordCall(name, {uint64_t(args)...});
}
// A draw's call, recorded in either scope.
template <class... Args>
[[gnu::always_inline]] inline Call* RecordDraw(const char* name, Args... args) {
  if (!g_recording) [[likely]]
    return nullptr;
  return RecordCall(name, {uint64_t(args)...});
}

void SetDefaults(State& s) {
  // States not named below start at 0, among them AlphaBlendEnable and StencilEnable.
  s.rs.fill(0);
  s.rs[size_t(RS::kZEnable)] = 1;
  s.rs[size_t(RS::kZWriteEnable)] = 1;
  s.rs[size_t(RS::kSrcBlend)] = 1;
  s.rs[size_t(RS::kAlphaFunc)] = 7;
  s.rs[size_t(RS::kViewportEnable)] = 1;
  s.rs[size_t(RS::kColorWriteEnable)] = 15;
  s.rs[size_t(RS::kHiZEnable)] = 1;
  // Float states share the 32-bit slots as bit patterns: 1.0f is stored as 0x3F800000.
  s.rs[size_t(RS::kLineWidth)] = std::bit_cast<uint32_t>(1.0f);
  s.rs[size_t(RS::kPointSize)] = std::bit_cast<uint32_t>(1.0f);
}

GuestAddr NewOwned(Guest g, ResourceType type, uint32_t size, GuestAddr data = 0) {
  GuestAddr a = AllocZeroed(g, size);
  // On failure data still belongs to the caller, which has to free it. On success the owned entry
  // holds it and Release frees it along with the record.
  if (!a) return 0;
  auto& h = g.ref<ResourceHeader>(a);
  h.type = uint32_t(type);
  h.ref_count = 1;
  S().owned[a] = {type, data};
  return a;
}

GuestAddr CreateShader(Guest g, const char* name, ResourceType type, GuestAddr device,
                       GuestAddr program) {
  GuestAddr s = NewOwned(g, type, sizeof(ShaderRecord));
  // Only the program's address is kept. The entry's data is 0, so releasing the shader frees the
  // record and leaves the program's memory alone.
  if (s) g.ref<ShaderRecord>(s).program = program;
  Record(name, device, program, s);
  return s;
}

// The draw both DrawVerticesUP and EndVertices make: the record of what was drawn and with what,
// then the device "uploads" what was pending and clears the masks.
void Draw(Guest g, Call* call, GuestAddr device, uint32_t primitive, uint32_t count,
          GuestAddr vertices, uint32_t stride) {
  State& s = S();
  // Leaves before anything is cleared. A recorded call then keeps its draw index of -1, which
  // tells it from a call that drew.
  if (!device) {
    WarnOnce("a draw was issued without a device; nothing is drawn");
    return;
  }
  auto& d = DeviceView(g, device);
  // Null when the draw is not recorded. The clearing after this block happens either way, so the
  // device's masks do not depend on recording.
  if (call) {
    DrawRecord& r = s.recorder.AddDraw(*call);
    r.primitive = primitive;
    r.vertex_count = count;
    r.stride = stride;
    // Widened first, because the product of two 32-bit values can pass 2^32. vertex_count keeps
    // the full number even when the bytes are cut.
    uint64_t bytes = uint64_t(count) * stride;
    if (bytes > kMaxRecordedVertexBytes) {
      WarnOnce("a draw of more than 4 MiB of vertices was recorded only in part");
      bytes = kMaxRecordedVertexBytes;
    }
    // Resizing fills with zeros, so a draw with a null vertex address reads as zeros instead of
    // failing.
    r.vertices.resize(size_t(bytes));
    if (bytes && vertices) std::memcpy(r.vertices.data(), g.host(vertices), size_t(bytes));
    r.states = s.rs;
    // Filters and address modes come from the device record's fetch fields, where the sampler
    // setters write them; the bound texture comes from the host state.
    for (uint32_t i = 0; i < kSamplerCount; ++i) {
      r.samplers[i] = {ReadFetchField(g, device, i, kFetchMagFilter),
                       ReadFetchField(g, device, i, kFetchMinFilter),
                       ReadFetchField(g, device, i, kFetchMipFilter),
                       ReadFetchField(g, device, i, kFetchAddressU),
                       ReadFetchField(g, device, i, kFetchAddressV),
                       s.textures[i]};
    }
    r.samplers_set = s.samplers_set;
    r.render_target = s.targets[0];
    r.depth_stencil = s.depth;
    r.vertex_declaration = s.declaration;
    r.vertex_shader = s.vertex_shader;
    r.pixel_shader = s.pixel_shader;
    r.constant_pending[0] = d.constant_pending[0];
    r.constant_pending[1] = d.constant_pending[1];
    r.constants_written = g_constants_written;
    r.fetch_pending = d.fetch_pending;
    // Copied byte for byte, still in guest order; DrawRecord::Constant swaps the bytes when it
    // reads a register.
    r.constants.assign(&d.float_constants[0][0],
                       &d.float_constants[0][0] + sizeof(d.float_constants));
  }
  // These masks tell what was set since the previous draw, so they are cleared only after the
  // record has copied them.
  d.constant_pending[0] = 0;
  d.constant_pending[1] = 0;
  g_constants_written.fill(0);
  s.samplers_set = 0;
  d.fetch_pending = 0;
}

}  // namespace

// --- Inline forms --------------------------------------------------------------------------

void WriteFloatConstant(Guest g, GuestAddr device, uint32_t reg, const std::array<float, 4>& v) {
  if (!device || reg >= kFloatConstantCount) return;
  // A register is four floats, 16 bytes, stored in the guest's byte order.
  for (int i = 0; i < 4; ++i) g.set_f32(device + kDeviceFloatConstants + 16 * reg + 4 * i, v[i]);
  // Register 300 falls in constant_pending[1], the word for registers 256 and up, and in
  // g_constants_written[4] as bit 44, because 300 = 4 * 64 + 44.
  SetPendingBits(DeviceView(g, device).constant_pending[reg / 256], ConstantPendingBit(reg));
  g_constants_written[reg / 64] |= uint64_t{1} << (reg % 64);
}

// --- Creation ------------------------------------------------------------------------------

const char* RenderStateName(RS rs) {
  // Indexed by the value of RS, so the names must stand in the enumeration's order. The assertion
  // below checks their number only.
  static constexpr const char* kNames[] = {
      "ZEnable",   "ZWriteEnable",    "AlphaBlendEnable", "SrcBlend",        "DestBlend",
      "BlendOp",   "AlphaTestEnable", "AlphaRef",         "AlphaFunc",       "FillMode",
      "CullMode",  "StencilEnable",   "ViewportEnable",   "HalfPixelOffset", "ColorWriteEnable",
      "HiZEnable", "LineWidth",       "PointSize"};
  static_assert(std::size(kNames) == kRenderStateCount);
  return size_t(rs) < kRenderStateCount ? kNames[size_t(rs)] : "?";
}

int32_t Direct3D_CreateDevice(Guest g, uint32_t adapter, uint32_t device_type, GuestAddr focus,
                              uint32_t flags, GuestAddr params, GuestAddr out) {
  State& s = S();
  // One device per process: a new one starts from a clean slate.
  s.rs = {};
  // The owned map, the present count and the recorder are left alone, so resources made earlier
  // can still be released.
  s.textures.fill(0);
  s.samplers_set = 0;
  s.targets.fill(0);
  s.streams.fill(0);
  s.depth = s.declaration = s.vertex_shader = s.pixel_shader = 0;
  s.pending = {};
  s.vertex_space = 0;
  s.vertex_space_size = 0;
  g_constants_written.fill(0);
  SetDefaults(s);

  // Used when params is null: a 1280 by 720 back buffer and, with a depth format of 0, no depth
  // surface.
  uint32_t width = 1280, height = 720, colour_format = kFormatArgb8, depth_format = 0;
  if (params) {
    auto& p = g.ref<DeviceParams>(params);
    width = p.width;
    height = p.height;
    colour_format = p.back_buffer_format;
    depth_format = p.depth_stencil_format;
  }
  GuestAddr device = AllocZeroed(g, sizeof(DeviceRecord));
  // Each allocation is tried only if the ones it depends on succeeded, so the single test further
  // down can judge them all.
  GuestAddr vertex_space = device ? Heap().Alloc(kDefaultVertexSpace, 128) : 0;
  GuestAddr back_buffer = 0, depth = 0;
  if (device && vertex_space) {
    back_buffer = NewOwned(g, ResourceType::kSurface, sizeof(SurfaceRecord));
    if (back_buffer) DescribeSurface(g, width, height, colour_format, 0, 0, back_buffer);
    if (back_buffer && depth_format) {
      depth = NewOwned(g, ResourceType::kSurface, sizeof(SurfaceRecord));
      if (depth) {
        DescribeSurface(g, width, height, depth_format, 0, 0, depth);
        // Places the depth surface past the back buffer by the tiles that one takes. The back
        // buffer must have been described before this is read.
        g.ref<SurfaceRecord>(depth).edram_base = g.ref<SurfaceRecord>(back_buffer).edram_tiles;
      }
    }
  }
  int32_t result = 0;
  // A missing depth surface counts as a failure only if a depth format was asked for.
  if (!device || !vertex_space || !back_buffer || (depth_format && !depth)) {
    if (device) Heap().Free(device);
    if (vertex_space) Heap().Free(vertex_space);
    // Surfaces leave the owned map before their memory is freed, so IsLive never answers true for
    // a block the heap may hand out again.
    if (back_buffer) s.owned.erase(back_buffer), Heap().Free(back_buffer);
    if (depth) s.owned.erase(depth), Heap().Free(depth);
    device = 0;
    result = int32_t(0x8007000Eu);  // out of memory
    rex::D3DLog().error("the device could not be created: guest memory is exhausted");
  } else {
    // The state learns of the new objects only here, when all of them exist.
    s.device = device;
    s.vertex_space = vertex_space;
    s.vertex_space_size = kDefaultVertexSpace;
    s.targets[0] = back_buffer;
    s.depth = depth;
  }
  // The caller's pointer is written on failure too, and then receives 0.
  if (out) g.set_u32(out, device);
  Record("Direct3D_CreateDevice", adapter, device_type, focus, flags, params, out, device);
  return result;
}

void XGetVideoMode(Guest g, GuestAddr mode) {
  // The mode reported is fixed and does not depend on the host's display. Fields not set below
  // read as zero.
  GuestMemset(g.base, mode, 0, sizeof(VideoMode));
  auto& m = g.ref<VideoMode>(mode);
  m.width = 1280;
  m.height = 720;
  m.interlaced = 0;
  m.widescreen = 1;
  m.high_definition = 1;
  m.refresh_rate = 60.0f;
  m.video_standard = 1;
  Record("XGetVideoMode", mode);
}

// A made texture's texels start cleared. Their memory comes from the heap as its last user left
// it, and every caller writes the texels before it reads them (the texture-file loader copies its
// file over them; the screen composition and the sprites' blur resolve into theirs, which the
// stand-in's resolve leaves as they are): cleared, a texture nothing has written holds nothing of
// another's.
GuestAddr D3DDevice_CreateTexture(Guest g, uint32_t width, uint32_t height, uint32_t levels,
                                  uint32_t usage, uint32_t format) {
  GuestAddr texture = 0;
  // A size whose row pitch or bytes wrap in 32 bits would get a block smaller than its texels, or
  // none: it is refused as a request the heap cannot serve.
  const bool fits = TextureSizeFits(format, width, height);
  if (!fits) {
    // The exact byte count is worked out only for the message. A sentinel stands for counts too
    // large for 64 bits, which are then printed in words.
    const uint64_t bytes = TextureLevelBytes(format, width, height);
    rex::D3DLog().error(
        "a {}x{} texture of format {:#x} was refused: its {} bytes do not fit in guest memory",
        width, height, format,
        bytes == kTextureBytesPast64Bits ? std::string("2^64 or more") : std::to_string(bytes));
  }
  uint32_t size = fits ? TextureLevelSize(format, width, height) : 0;
  GuestAddr data = size ? AllocZeroed(g, size, 4096) : 0;
  // A size of 0 is allowed and gives a texture without texels. The second half of the test tells
  // that apart from an allocation that failed.
  if (fits && (data || !size)) {
    texture = NewOwned(g, ResourceType::kTexture, sizeof(TextureRecord), data);
    if (texture) {
      DescribeTexture(g, width, height, levels, usage, format, 0, texture);
      SetTextureBaseAddress(g, texture, data);
    } else if (data) {
      // NewOwned failed and took no ownership, so the texels are freed here.
      Heap().Free(data);
    }
  }
  Record("D3DDevice_CreateTexture", width, height, levels, usage, format, texture);
  return texture;
}

GuestAddr D3DDevice_CreateRenderTarget(Guest g, uint32_t width, uint32_t height, uint32_t format,
                                       uint32_t multisample, GuestAddr params) {
  GuestAddr surface = NewOwned(g, ResourceType::kSurface, sizeof(SurfaceRecord));
  if (surface) DescribeSurface(g, width, height, format, multisample, params, surface);
  // Records the word that params points to, not its address, so the log shows the value even if
  // the guest reuses that memory.
  Record("D3DDevice_CreateRenderTarget", width, height, format, multisample,
         params ? g.u32(params) : 0, surface);
  return surface;
}

GuestAddr D3DDevice_CreateVertexDeclaration(Guest g, GuestAddr device, GuestAddr elements) {
  GuestAddr decl = NewOwned(g, ResourceType::kVertexDeclaration, sizeof(VertexDeclarationRecord));
  if (decl && elements) {
    auto& d = g.ref<VertexDeclarationRecord>(decl);
    uint32_t n = 0;
    // Stops at the end marker or when the record's array is full, so a list without a marker
    // cannot write past it. The marker is not counted.
    for (; n < kMaxVertexElements; ++n) {
      const auto& e = g.ref<VertexElement>(elements + n * sizeof(VertexElement));
      if (e.stream == kVertexElementEnd) break;
      d.elements[n] = e;
    }
    d.count = n;
  }
  Record("D3DDevice_CreateVertexDeclaration", device, elements, decl);
  return decl;
}

GuestAddr D3DDevice_CreateVertexShader(Guest g, GuestAddr device, GuestAddr program) {
  return CreateShader(g, "D3DDevice_CreateVertexShader", ResourceType::kVertexShader, device,
                      program);
}
GuestAddr D3DDevice_CreatePixelShader(Guest g, GuestAddr device, GuestAddr program) {
  return CreateShader(g, "D3DDevice_CreatePixelShader", ResourceType::kPixelShader, device,
                      program);
}

uint32_t D3DResource_AddRef(Guest g, GuestAddr resource) {
  uint32_t count = 0;
  if (resource) {
    auto& h = g.ref<ResourceHeader>(resource);
    count = h.ref_count.get() + 1;
    h.ref_count = count;
  }
  Record("D3DResource_AddRef", resource, count);
  return count;
}

uint32_t D3DResource_Release(Guest g, GuestAddr resource) {
  uint32_t count = 0;
  if (resource) {
    auto& h = g.ref<ResourceHeader>(resource);
    // Without this test the count would wrap from 0 to 0xFFFFFFFF and the resource would look
    // heavily used.
    if (h.ref_count == 0u) {
      WarnOnce("a resource without references was released again; ignored");
    } else {
      count = h.ref_count.get() - 1;
      h.ref_count = count;
      auto it = S().owned.find(resource);
      // Only records made by this device are freed; one the guest laid out itself just reaches 0
      // and keeps its memory.
      if (count == 0 && it != S().owned.end()) {
        // The entry is read before it is erased, since erasing invalidates the iterator.
        if (it->second.data) Heap().Free(it->second.data);
        S().owned.erase(it);
        Heap().Free(resource);
      }
    }
  }
  Record("D3DResource_Release", resource, count);
  return count;
}

void D3DTexture_GetLevelDesc(Guest g, GuestAddr texture, uint32_t level, GuestAddr desc) {
  GuestMemset(g.base, desc, 0, sizeof(LevelDesc));
  if (texture) {
    const auto& t = g.ref<TextureRecord>(texture);
    auto& d = g.ref<LevelDesc>(desc);
    d.format = t.format;
    d.type = uint32_t(ResourceType::kTexture);
    // Srw shifts as the guest's processor does, giving 0 for amounts from 32 to 63, where a C++
    // shift would be undefined. A width of 256 gives 32 at level 3, and at level 9 the shift gives
    // 0, which is raised to 1.
    d.width = std::max<uint32_t>(1, rex::ppc::Srw(t.width, level));
    d.height = std::max<uint32_t>(1, rex::ppc::Srw(t.height, level));
  } else {
    WarnOnce("the description of a null texture was asked for; it reads zero");
  }
  Record("D3DTexture_GetLevelDesc", texture, level, desc);
}

void D3DSurface_GetDesc(Guest g, GuestAddr surface, GuestAddr desc) {
  // Cleared before the test, so a null surface leaves a description of zeros rather than the
  // caller's old bytes.
  GuestMemset(g.base, desc, 0, sizeof(LevelDesc));
  if (surface) {
    const auto& s = g.ref<SurfaceRecord>(surface);
    auto& d = g.ref<LevelDesc>(desc);
    d.format = s.format;
    d.type = uint32_t(ResourceType::kSurface);
    d.multisample = s.multisample;
    d.width = s.width;
    d.height = s.height;
  } else {
    WarnOnce("the description of a null surface was asked for; it reads zero");
  }
  Record("D3DSurface_GetDesc", surface, desc);
}

// --- Targets -------------------------------------------------------------------------------

GuestAddr D3DDevice_GetRenderTarget(Guest g, GuestAddr device, uint32_t index) {
  GuestAddr surface = index < S().targets.size() ? S().targets[index] : 0;
  if (surface) {
    auto& h = g.ref<ResourceHeader>(surface);
    // The caller receives a reference of its own and has to give it back with D3DResource_Release.
    h.ref_count = h.ref_count.get() + 1;
  }
  Record("D3DDevice_GetRenderTarget", device, index, surface);
  return surface;
}

void D3DDevice_SetRenderTarget(Guest g, GuestAddr device, uint32_t index, GuestAddr surface) {
  // Stores the address without adding a reference. An index past the last target changes nothing
  // but is still recorded.
  if (index < S().targets.size()) S().targets[index] = surface;
  Record("D3DDevice_SetRenderTarget", device, index, surface);
}

GuestAddr D3DDevice_GetDepthStencilSurface(Guest g, GuestAddr device) {
  GuestAddr surface = S().depth;
  if (surface) {
    auto& h = g.ref<ResourceHeader>(surface);
    // As with GetRenderTarget, the reference added here is the caller's to release.
    h.ref_count = h.ref_count.get() + 1;
  }
  Record("D3DDevice_GetDepthStencilSurface", device, surface);
  return surface;
}

void D3DDevice_SetDepthStencilSurface(Guest g, GuestAddr device, GuestAddr surface) {
  S().depth = surface;
  Record("D3DDevice_SetDepthStencilSurface", device, surface);
}

void D3DDevice_Clear(Guest g, GuestAddr device, uint32_t rect_count, GuestAddr rects,
                     uint32_t flags, uint32_t colour, float z, uint32_t stencil,
                     uint32_t edram_only) {
  // No target or texel changes; a clear is visible only in the recording.
  Record("D3DDevice_Clear", device, rect_count, rects, flags, colour, Bits(z), stencil, edram_only);
}

void D3DDevice_Resolve(Guest g, GuestAddr device, uint32_t flags, GuestAddr source_rect,
                       GuestAddr dest, GuestAddr dest_point, uint32_t level, uint32_t slice,
                       GuestAddr clear_colour, float z, uint32_t stencil, GuestAddr params) {
  // The stand-in renders nothing: the destination's texels stay as they were.
  Record("D3DDevice_Resolve", device, flags, source_rect, dest, dest_point, level, slice,
         clear_colour, Bits(z), stencil, params);
}

// --- Bindings ------------------------------------------------------------------------------

void D3DDevice_SetTexture(Guest g, GuestAddr device, uint32_t sampler, GuestAddr texture,
                          uint64_t pending_bit) {
  if (sampler < kSamplerCount) {
    S().textures[sampler] = texture;
    // Set even when the texture is 0 or the one already bound: the mask says which samplers were
    // touched since the last draw, not which changed.
    S().samplers_set |= 1u << sampler;
  }
  // The caller supplies this bit, and it is applied even if the sampler number is out of range for
  // the host state.
  if (device) SetPendingBits(DeviceView(g, device).fetch_pending, pending_bit);
  Record("D3DDevice_SetTexture", device, sampler, texture, pending_bit);
}

void D3DDevice_SetStreamSource(Guest g, GuestAddr device, uint32_t stream, GuestAddr buffer,
                               uint32_t offset, uint32_t stride) {
  // Only the buffer is kept. Offset and stride reach the recording and nothing else.
  if (stream < S().streams.size()) S().streams[stream] = buffer;
  Record("D3DDevice_SetStreamSource", device, stream, buffer, offset, stride);
}

void D3DDevice_SetVertexDeclaration(Guest g, GuestAddr device, GuestAddr declaration) {
  S().declaration = declaration;
  Record("D3DDevice_SetVertexDeclaration", device, declaration);
}
void D3DDevice_SetVertexShader(Guest g, GuestAddr device, GuestAddr shader) {
  S().vertex_shader = shader;
  Record("D3DDevice_SetVertexShader", device, shader);
}
void D3DDevice_SetPixelShader(Guest g, GuestAddr device, GuestAddr shader) {
  S().pixel_shader = shader;
  Record("D3DDevice_SetPixelShader", device, shader);
}

void D3DDevice_SetShaderFloatConstants(Guest g, GuestAddr device, uint32_t start, GuestAddr data,
                                       uint32_t count) {
  // Recorded before the range is cut, so the log shows the count that was asked for.
  Record("D3DDevice_SetShaderFloatConstants", device, start, data, count);
  if (!device || !data) return;
  // Subtracting avoids a wrap in start + count. With 512 registers, start 510 and count 4 leave 2
  // to write.
  if (start >= kFloatConstantCount || count > kFloatConstantCount - start) {
    WarnOnce("shader float constants past register 511 were dropped");
    if (start >= kFloatConstantCount) return;
    count = kFloatConstantCount - start;
  }
  for (uint32_t i = 0; i < count; ++i) WriteFloatConstant(g, device, start + i, data + 16 * i);
}

// --- Render states -------------------------------------------------------------------------

#define QF_D3D_RENDER_STATE(Name)                                       \
  void D3DDevice_Set##Name(Guest g, GuestAddr device, uint32_t value) { \
    S().rs[size_t(RS::k##Name)] = value;                                \
    Record("D3DDevice_Set" #Name, device, value);                       \
  }                                                                     \
  uint32_t D3DDevice_Get##Name(Guest g, GuestAddr device) {             \
    uint32_t value = S().rs[size_t(RS::k##Name)];                       \
    Record("D3DDevice_Get" #Name, device, value);                       \
    return value;                                                       \
  }
// Makes a setter and a getter for each name in the list: CullMode becomes D3DDevice_SetCullMode
// and D3DDevice_GetCullMode over the slot RS::kCullMode. A name without a matching enumerator does
// not compile. Values are stored unchecked.
QF_D3D_RENDER_STATES(QF_D3D_RENDER_STATE)
#undef QF_D3D_RENDER_STATE

void D3DDevice_SetScaledFloatState16(Guest g, GuestAddr device, uint32_t float_bits) {
  // The argument is already a float's bit pattern, so it goes into the slot unconverted, in the
  // form SetDefaults uses.
  S().rs[size_t(RS::kLineWidth)] = float_bits;
  Record("D3DDevice_SetScaledFloatState16", device, float_bits);
}
void D3DDevice_SetScaledFloatState16Pair(Guest g, GuestAddr device, uint32_t float_bits) {
  S().rs[size_t(RS::kPointSize)] = float_bits;
  Record("D3DDevice_SetScaledFloatState16Pair", device, float_bits);
}

// --- Sampler states ------------------------------------------------------------------------

void D3DDevice_SetSamplerMagFilter(Guest g, GuestAddr device, uint32_t sampler, uint32_t value) {
  // Filters have no copy in State: they live in the device record, where the getters and Draw read
  // them back.
  WriteFetchField(g, device, sampler, kFetchMagFilter, value);
  Record("D3DDevice_SetSamplerMagFilter", device, sampler, value);
}
void D3DDevice_SetSamplerMinFilter(Guest g, GuestAddr device, uint32_t sampler, uint32_t value) {
  WriteFetchField(g, device, sampler, kFetchMinFilter, value);
  Record("D3DDevice_SetSamplerMinFilter", device, sampler, value);
}
uint32_t D3DDevice_GetSamplerMagFilter(Guest g, GuestAddr device, uint32_t sampler) {
  uint32_t v = ReadFetchField(g, device, sampler, kFetchMagFilter);
  Record("D3DDevice_GetSamplerMagFilter", device, sampler, v);
  return v;
}
uint32_t D3DDevice_GetSamplerMinFilter(Guest g, GuestAddr device, uint32_t sampler) {
  uint32_t v = ReadFetchField(g, device, sampler, kFetchMinFilter);
  Record("D3DDevice_GetSamplerMinFilter", device, sampler, v);
  return v;
}
uint32_t D3DDevice_GetSamplerAddressU(Guest g, GuestAddr device, uint32_t sampler) {
  // Read from the device record at the time of the call, so the answer follows whatever wrote that
  // field last.
  uint32_t v = ReadFetchField(g, device, sampler, kFetchAddressU);
  Record("D3DDevice_GetSamplerAddressU", device, sampler, v);
  return v;
}
uint32_t D3DDevice_GetSamplerAddressV(Guest g, GuestAddr device, uint32_t sampler) {
  uint32_t v = ReadFetchField(g, device, sampler, kFetchAddressV);
  Record("D3DDevice_GetSamplerAddressV", device, sampler, v);
  return v;
}

// --- Draws ---------------------------------------------------------------------------------

void D3DDevice_DrawVerticesUP(Guest g, GuestAddr device, uint32_t primitive, uint32_t vertex_count,
                              GuestAddr vertices, uint32_t stride) {
  // Recorded ahead of Draw, which attaches the draw's details to this entry and may still refuse
  // to draw.
  Call* call =
      RecordDraw("D3DDevice_DrawVerticesUP", device, primitive, vertex_count, vertices, stride);
  Draw(g, call, device, primitive, vertex_count, vertices, stride);
}

GuestAddr D3DDevice_BeginVertices(Guest g, GuestAddr device, uint32_t primitive,
                                  uint32_t vertex_count, uint32_t stride) {
  State& s = S();
  if (s.pending.open) WarnOnce("BeginVertices was called again before EndVertices");
  // Computed in 64 bits: 0x10000 vertices of 0x10000 bytes would wrap to 0 in 32 bits and seem to
  // fit.
  uint64_t bytes = uint64_t(vertex_count) * stride;
  GuestAddr space = 0;
  // With the default 256 KiB and a stride of 24, up to 10922 vertices are accepted (262128 bytes);
  // one more is refused.
  if (device && s.vertex_space && bytes <= std::min(s.vertex_space_size, s.vertex_space_limit)) {
    space = s.vertex_space;
    s.pending = {true, primitive, vertex_count, stride};
  } else {
    // A refused batch also drops one that was still open, so the EndVertices that follows draws
    // nothing.
    s.pending = {};
  }
  Record("D3DDevice_BeginVertices", device, primitive, vertex_count, stride, space);
  return space;
}

void D3DDevice_EndVertices(Guest g, GuestAddr device) {
  State& s = S();
  Call* call = RecordDraw("D3DDevice_EndVertices", device);
  if (!s.pending.open) {
    WarnOnce("EndVertices without a successful BeginVertices; nothing is drawn");
    return;
  }
  PendingVertices p = s.pending;
  // Closed before drawing, so a second EndVertices finds nothing pending and only warns.
  s.pending = {};
  Draw(g, call, device, p.primitive, p.count, s.vertex_space, p.stride);
}

void D3DDevice_Present(Guest g, GuestAddr device) {
  // Recorded first, so it stands ahead of whatever the guest's frame hook records.
  Record("D3DDevice_Present", device);
  rex::CallGuest(g, addr::kD3DFrameHook, device);
}

void PresentFrame(rex::PPCContext& ctx, uint8_t* base) {
  Record("PresentFrame", ctx.r3.u32);
  // Counted after recording, so PresentFrame carries the number of the frame it ends and later
  // calls carry the next one.
  ++S().presents;
  // The frame goes on to the runtime's graphics system, which may hold it for the display.
  if (rex::Runtime* runtime = rex::Runtime::current()) {
    if (rex::system::IGraphicsSystem* graphics = runtime->graphics_system()) graphics->Swap();
  }
}

// --- Host-side view ------------------------------------------------------------------------

float Call::F(size_t i) const {
  // The inverse of Bits: the low 32 bits of the argument are the float.
  return std::bit_cast<float>(uint32_t(Arg(i)));
}

float DrawRecord::Float(uint32_t vertex, uint32_t byte_offset) const {
  return std::bit_cast<float>(Word(vertex, byte_offset));
}
uint32_t DrawRecord::Word(uint32_t vertex, uint32_t byte_offset) const {
  size_t at = size_t(vertex) * stride + byte_offset;
  // Answers 0 for a read past the copied bytes, which also covers the cut part of an oversized
  // draw.
  if (at + 4 > vertices.size()) return 0;
  uint32_t v;
  std::memcpy(&v, vertices.data() + at, 4);
  // The copy is in guest byte order: 3F 80 00 00 loads as 0x0000803F on a little-endian host and
  // swaps to 0x3F800000, which Float reads as 1.0.
  return __builtin_bswap32(v);
}
std::array<float, 4> DrawRecord::Constant(uint32_t reg) const {
  std::array<float, 4> out{};
  // Registers past the copied block, or any register of a record without constants, read as four
  // zeros.
  if (size_t(reg) * 16 + 16 > constants.size()) return out;
  for (int i = 0; i < 4; ++i) {
    uint32_t v;
    std::memcpy(&v, constants.data() + reg * 16 + 4 * i, 4);
    out[i] = std::bit_cast<float>(__builtin_bswap32(v));
  }
  return out;
}

std::vector<std::string> Recorder::Names() const {
  std::vector<std::string> out;
  out.reserve(calls_.size());
  for (const auto& c : calls_) out.emplace_back(c.name);
  return out;
}
std::vector<Call> Recorder::Named(std::string_view name) const {
  std::vector<Call> out;
  for (const auto& c : calls_) {
    // Answers copies, which stay valid when the recorder grows or is cleared.
    if (name == c.name) out.push_back(c);
  }
  return out;
}
size_t Recorder::Count(std::string_view name) const {
  return size_t(
      std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return name == c.name; }));
}
void Recorder::Clear() {
  // Calls and draws refer to each other by index, so both lists have to be emptied together. The
  // frame number keeps running.
  calls_.clear();
  draws_.clear();
  described_textures_.clear();
}
Call& Recorder::Add(const char* name, std::initializer_list<uint64_t> args) {
  // A call keeps at most its first 12 arguments. The final -1 means that no draw belongs to it.
  Call c{name, S().presents, uint8_t(std::min<size_t>(args.size(), 12)), {}, -1};
  std::copy_n(args.begin(), c.argc, c.args.begin());
  return calls_.emplace_back(c);
}
DrawRecord& Recorder::AddDraw(Call& call) {
  // Taken before the new record is added, so the list's size is the index that record will get.
  call.draw = int32_t(draws_.size());
  DrawRecord& r = draws_.emplace_back();
  // An index instead of a pointer, because the list of calls moves as it grows. The subtraction
  // requires call to be an element of that list, not a copy from Named.
  r.call = uint32_t(&call - calls_.data());
  r.frame = call.frame;
  return r;
}

void Recorder::AddDescribedTexture(GuestAddr texture) {
  described_textures_.push_back(texture);
}

void NoteTextureDescribed(GuestAddr texture) {
  // Noted in both recording scopes, since only g_recording is looked at.
  if (g_recording) [[unlikely]]
    S().recorder.AddDescribedTexture(texture);
}

void StartRecording(RecordingScope scope) {
  // Earlier recordings are kept and new calls are added after them; Recorder::Clear empties the
  // lists.
  g_recording = true;
  g_recording_every_call = scope == RecordingScope::kEveryCall;
}
void StopRecording() {
  // Only stops the logging; what was recorded stays readable through Recording.
  g_recording = false;
}
bool IsRecording() {
  return g_recording;
}
Recorder& Recording() {
  return S().recorder;
}

void Reset() {
  // Drops the owned map without touching guest memory, so older records are no longer live and a
  // Release only lowers their count. The vertex space is gone as well, and BeginVertices answers 0
  // until a device is created.
  S() = State{};
  g_constants_written.fill(0);
  g_warned.Clear();
  // A fresh State has zeros in all render states, so the defaults have to be set after it.
  SetDefaults(S());
}

GuestAddr Device() {
  return S().device;
}
uint32_t RenderState(RS rs) {
  // An unknown state answers 0, which a caller cannot tell from a known state that holds 0.
  return size_t(rs) < kRenderStateCount ? S().rs[size_t(rs)] : 0;
}
GuestAddr BoundTexture(uint32_t sampler) {
  return sampler < kSamplerCount ? S().textures[sampler] : 0;
}
GuestAddr RenderTarget(uint32_t index) {
  return index < S().targets.size() ? S().targets[index] : 0;
}
GuestAddr DepthStencil() {
  return S().depth;
}
GuestAddr VertexDeclaration() {
  return S().declaration;
}
GuestAddr VertexShader() {
  return S().vertex_shader;
}
GuestAddr PixelShader() {
  return S().pixel_shader;
}
GuestAddr StreamSource(uint32_t stream) {
  return stream < S().streams.size() ? S().streams[stream] : 0;
}
bool IsLive(GuestAddr resource) {
  // True from creation until the last reference is released. Records the guest made itself are
  // never live in this sense.
  return S().owned.count(resource) != 0;
}
uint32_t LiveResourceCount() {
  return uint32_t(S().owned.size());
}
uint32_t PresentCount() {
  return S().presents;
}
void SetVertexSpace(uint32_t bytes) {
  // Takes effect at the next BeginVertices; a batch already open keeps its space. A value of 0
  // refuses all but empty batches.
  S().vertex_space_limit = bytes;
}

}  // namespace qf::d3d
