// The Direct3D device of the game image, as a stand-in that records what it is asked to do and
// never rasterises.
//
// What it is
//   One device per process (Direct3D_CreateDevice makes a fresh one and forgets everything the
//   previous one knew). Its record lives in guest memory, because translated code writes parts of
//   it directly (the inline forms of the platform's setters): the shader float-constant shadow,
//   the texture fetch constants and the three pending masks. The layout of that record, of the
//   resource records (textures, surfaces, declarations, shaders) and of the description records
//   the device fills is given once, in this header. Everything else (render states, bound
//   textures and targets, the resources the device owns) is kept on the host side.
//   All routines run on the guest main thread; nothing here is locked.
//
// Recording API (tests and tools)
//   d3d::StartRecording();                  // from now on every device call is recorded
//                                           // (RecordingScope::kDraws: the draws alone)
//   ... run translated code ...
//   const d3d::Recorder& rec = d3d::Recording();
//   rec.calls()        every call in order: {name, frame, args[]}, e.g. name
//                      "D3DDevice_SetZEnable", args {device, 0}; floats are kept as their bits
//                      (Call::F(i) reads one back)
//   rec.Names()        just the names, in order (handy with ElementsAre)
//   rec.Named("D3DDevice_SetTexture")  the calls of one routine; rec.Count(name) how many
//   rec.draws()        one DrawRecord per DrawVerticesUP / EndVertices: primitive, vertex count,
//                      stride, the vertex bytes as drawn (X(v), Y(v), Float(v, off), Word(v, off)),
//                      and a snapshot of the state the draw used: render states (State(rs)),
//                      samplers 0..15 (filters, address modes, texture, and which were set
//                      since the draw before), colour target 0,
//                      depth-stencil surface, declaration, shaders, the 512 float constants
//                      (Constant(reg)), the pending masks as the draw found them and the
//                      registers written since the draw before (constants_written, a bit each)
//   rec.described_textures()  the textures described since the last Clear (made, loaded, or
//                      given a size, a format or their texels' address anew), in order: what a
//                      reader learnt of a texture's texels holds until then
//   rec.Clear()        forget what was recorded (the device itself is untouched)
//   d3d::StopRecording();
//   State that is always kept, recording or not: d3d::RenderState(rs), d3d::BoundTexture(i),
//   d3d::RenderTarget(i), d3d::DepthStencil(), d3d::VertexDeclaration(), d3d::VertexShader(),
//   d3d::PixelShader(), d3d::IsLive(resource), d3d::PresentCount(), d3d::Device().
//   Test controls: d3d::SetVertexSpace(bytes) limits what BeginVertices can hand out (0 makes it
//   fail); resource creation fails when the guest heap does (GuestHeap::FailAll / FailAfter).
//   d3d::Reset() forgets the device, every resource and the recording; a test fixture calls it
//   before each test.
//
// Argument conventions of the routines below: every routine takes the calling guest thread
// first; guest addresses are GuestAddr; a null resource is 0. Results that the platform reports
// as HRESULT are int32_t (negative on failure). The routines are plain C++ calls for translated
// code; those whose guest address the game gives are also in platform_functions.h.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"

namespace qf::d3d {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// ---------------------------------------------------------------------------------------------
// Guest records
// ---------------------------------------------------------------------------------------------

// A texture fetch constant: six words. The device keeps one per sampler; translated code writes
// the sampler-state fields of these words directly and then sets the sampler's pending bit.
struct FetchConstant {
  be<uint32_t> word[6];
};
static_assert(sizeof(FetchConstant) == 24);

// Sampler-state fields inside a fetch constant (word, first bit, width in bits).
struct FetchField {
  uint32_t word, shift, width;
};
inline constexpr FetchField kFetchAddressU{0, 10, 3};
inline constexpr FetchField kFetchAddressV{0, 13, 3};
inline constexpr FetchField kFetchMagFilter{3, 19, 2};
inline constexpr FetchField kFetchMinFilter{3, 21, 2};
inline constexpr FetchField kFetchMipFilter{3, 23, 2};

inline constexpr uint32_t kSamplerCount = 16;
inline constexpr uint32_t kFetchConstantCount = 32;
inline constexpr uint32_t kFloatConstantCount = 512;  // two banks of 256 four-float registers

// The device record. Registers 0..255 of the float-constant shadow are the first bank (the one
// D3DDevice_SetShaderFloatConstants and the game's inline constant writes address by register),
// 256..511 the second bank (device +6016), each with its own pending mask: register r of a bank
// is covered by bit 63 - (r % 256) / 4 of that bank's mask. Fetch constant i is covered by bit
// 31 - i of the fetch mask, i.e. 2^63 >> (i + 32).
struct DeviceRecord {
  be<uint64_t> constant_pending[2];  // +0 first bank, +8 second bank
  be<uint64_t> reserved16;
  be<uint64_t> fetch_pending;  // +24
  uint8_t reserved32[1120];
  FetchConstant fetch[kFetchConstantCount];          // +1152
  uint8_t float_constants[kFloatConstantCount][16];  // +1920, big-endian floats
};
static_assert(offsetof(DeviceRecord, constant_pending) == 0);
static_assert(offsetof(DeviceRecord, fetch_pending) == 24);
static_assert(offsetof(DeviceRecord, fetch) == 1152);
static_assert(offsetof(DeviceRecord, float_constants) == 1920);
static_assert(offsetof(DeviceRecord, float_constants) + 256 * 16 == 6016);
static_assert(sizeof(DeviceRecord) == 10112);

inline constexpr uint32_t kDeviceConstantPending0 = 0;
inline constexpr uint32_t kDeviceConstantPending1 = 8;
inline constexpr uint32_t kDeviceFetchPending = 24;
inline constexpr uint32_t kDeviceFetchConstants = 1152;
inline constexpr uint32_t kDeviceFloatConstants = 1920;
inline constexpr uint32_t kDeviceSecondBank = 6016;

// Pixel-shader constant n is register 256 + n: the second bank, whose shadow starts at device
// +6016 and whose pending mask is at device +8.
constexpr uint32_t PixelShaderConstant(uint32_t n) {
  return 256 + n;
}

// The pending bit of a sampler's fetch constant (what the texture setter's last argument holds).
constexpr uint64_t SamplerPendingBit(uint32_t sampler) {
  return sampler < 32 ? (0x8000000000000000ull >> (sampler + 32)) : 0;
}
// The pending bit of float-constant register `reg` within its bank's mask.
constexpr uint64_t ConstantPendingBit(uint32_t reg) {
  return 0x8000000000000000ull >> ((reg % 256) / 4);
}

// Every resource starts with this header. The reference count is the platform's: creation gives
// 1, AddRef/Release move it, and the device frees what it created when it reaches 0.
enum class ResourceType : uint32_t {
  kNone = 0,
  kTexture = 1,
  kSurface = 2,
  kVertexDeclaration = 3,
  kVertexShader = 4,
  kPixelShader = 5,
};
struct ResourceHeader {
  be<uint32_t> type;  // ResourceType
  be<uint32_t> ref_count;
  be<uint32_t> fence;
  be<uint32_t> read_fence;
  be<uint32_t> identifier;
  be<uint32_t> base_flush;
};
static_assert(sizeof(ResourceHeader) == 24);

// A texture: 52 bytes (the size the game allocates for a texture descriptor of its own).
struct TextureRecord {
  ResourceHeader header;
  be<uint32_t> mip_base;  // guest address of the texels of levels 1 and up; 0 with one level
  be<uint32_t> format;    // the platform's format word, e.g. 0x18280186
  be<uint32_t> base;      // guest address of level 0's texels
  be<uint32_t> width;
  be<uint32_t> height;
  be<uint32_t> levels;
  be<uint32_t> pitch;  // bytes per row of level 0
};
static_assert(sizeof(TextureRecord) == 52);
static_assert(offsetof(TextureRecord, base) == 32);

// A colour or depth surface in EDRAM: 48 bytes; translated code builds these on its stack with
// DescribeSurface and writes the EDRAM base itself.
struct SurfaceRecord {
  ResourceHeader header;
  be<uint32_t> format;
  be<uint32_t> width;
  be<uint32_t> height;
  be<uint32_t> multisample;  // 0 none, 1 two samples, 2 four samples
  be<uint32_t> edram_base;   // first 5120-byte tile
  be<uint32_t> edram_tiles;  // tile count
};
static_assert(sizeof(SurfaceRecord) == 48);
inline constexpr uint32_t kSurfaceEdramBase = 40;

// The parameter block of render-target creation and of DescribeSurface: 16 bytes, the first word
// the EDRAM base; the rest is not read.
struct SurfaceParams {
  be<uint32_t> edram_base;
  be<uint32_t> reserved[3];
};
static_assert(sizeof(SurfaceParams) == 16);

// What the level-description and surface-description queries fill: 32 bytes.
struct LevelDesc {
  be<uint32_t> format;
  be<uint32_t> type;  // ResourceType
  be<uint32_t> usage;
  be<uint32_t> pool;
  be<uint32_t> multisample;
  be<uint32_t> quality;
  be<uint32_t> width;
  be<uint32_t> height;
};
static_assert(sizeof(LevelDesc) == 32);
static_assert(offsetof(LevelDesc, multisample) == 16 && offsetof(LevelDesc, width) == 24);

// One element of a vertex declaration's element array; an element whose stream is 0xFF ends it.
struct VertexElement {
  be<uint16_t> stream;
  be<uint16_t> offset;
  be<uint32_t> type;
  uint8_t method;
  uint8_t usage;
  uint8_t usage_index;
  uint8_t pad;
};
static_assert(sizeof(VertexElement) == 12);
inline constexpr uint16_t kVertexElementEnd = 0xFF;
inline constexpr uint32_t kMaxVertexElements = 16;
// Element type and usages the game's own declarations use (the stand-in's numbering: the device
// only keeps what it is given).
inline constexpr uint32_t kDeclTypeFloat2 = 1;
inline constexpr uint8_t kDeclUsagePosition = 0;
inline constexpr uint8_t kDeclUsageTexCoord = 5;

struct VertexDeclarationRecord {
  ResourceHeader header;
  be<uint32_t> count;
  VertexElement elements[kMaxVertexElements];
};
static_assert(sizeof(VertexDeclarationRecord) == 220);

// A vertex or pixel shader: the guest address of the program it was created from.
struct ShaderRecord {
  ResourceHeader header;
  be<uint32_t> program;
};
static_assert(sizeof(ShaderRecord) == 28);

// The device-creation parameter block (124 bytes); the fields the device reads.
struct DeviceParams {
  be<uint32_t> width;                 // +0
  be<uint32_t> height;                // +4
  be<uint32_t> back_buffer_format;    // +8
  be<uint32_t> words12[7];            // +12 .. +36
  be<uint32_t> depth_stencil_format;  // +40
  be<uint32_t> words44[5];            // +44 .. +60
  be<uint32_t> front_buffer_format;   // +64
  be<uint32_t> words68[14];           // +68 .. +120
};
static_assert(sizeof(DeviceParams) == 124);
static_assert(offsetof(DeviceParams, depth_stencil_format) == 40);
static_assert(offsetof(DeviceParams, front_buffer_format) == 64);

// The video-mode record of XGetVideoMode.
struct VideoMode {
  be<uint32_t> width;
  be<uint32_t> height;
  be<uint32_t> interlaced;
  be<uint32_t> widescreen;
  be<uint32_t> high_definition;
  be<float> refresh_rate;
  be<uint32_t> video_standard;
  be<uint32_t> reserved[5];
};
static_assert(sizeof(VideoMode) == 48);

// Primitive types.
inline constexpr uint32_t kPrimPointList = 1;
inline constexpr uint32_t kPrimLineList = 2;
inline constexpr uint32_t kPrimLineStrip = 3;
inline constexpr uint32_t kPrimTriangleList = 4;
inline constexpr uint32_t kPrimTriangleStrip = 6;
inline constexpr uint32_t kPrimRectList = 8;
inline constexpr uint32_t kPrimQuadList = 13;

// ---------------------------------------------------------------------------------------------
// Inline forms: what translated code writes into the device record without a device call.
// ---------------------------------------------------------------------------------------------

inline DeviceRecord& DeviceView(Guest g, GuestAddr device) {
  return g.ref<DeviceRecord>(device);
}

// These are inline, as the game's own are: a draw writes a dozen of them.

// ORs `bits` into a pending mask, writing it only when a bit is new.
inline void SetPendingBits(be<uint64_t>& mask, uint64_t bits) {
  uint64_t old = mask.get();
  if ((old & bits) != bits) mask = old | bits;
}

// Replaces one sampler-state field of sampler `sampler`'s fetch constant (value masked to the
// field) and marks the fetch constant pending.
inline void WriteFetchField(Guest g, GuestAddr device, uint32_t sampler, FetchField field,
                            uint32_t value) {
  if (!device || sampler >= kFetchConstantCount) return;
  auto& d = DeviceView(g, device);
  uint32_t mask = ((1u << field.width) - 1) << field.shift;
  auto& w = d.fetch[sampler].word[field.word];
  uint32_t old = w.get(), next = (old & ~mask) | ((value << field.shift) & mask);
  // Words that already hold the value are not written again: a draw sets the same fields and
  // pending bits many times, and each write would wait on the one before.
  if (next != old) w = next;
  SetPendingBits(d.fetch_pending, SamplerPendingBit(sampler));
}
inline uint32_t ReadFetchField(Guest g, GuestAddr device, uint32_t sampler, FetchField field) {
  if (!device || sampler >= kFetchConstantCount) return 0;
  uint32_t w = DeviceView(g, device).fetch[sampler].word[field.word];
  return (w >> field.shift) & ((1u << field.width) - 1);
}
// The float-constant registers written since the last draw, a bit each (bit r % 64 of word
// r / 64): the pending masks mark a block of four registers for any one written, and a draw's
// record says which it wrote. Host-side, like the rest of the device's state; the draw clears it.
using ConstantsWritten = std::array<uint64_t, kFloatConstantCount / 64>;
inline constinit ConstantsWritten g_constants_written{};

// Copies four floats (guest memory, 16 bytes, not crossing 0xE0000000) into float-constant
// register `reg` and marks it pending in its bank.
inline void WriteFloatConstant(Guest g, GuestAddr device, uint32_t reg, GuestAddr vec4) {
  if (!device || reg >= kFloatConstantCount) return;
  auto& d = DeviceView(g, device);
  std::memmove(d.float_constants[reg], g.host(vec4), 16);
  SetPendingBits(d.constant_pending[reg / 256], ConstantPendingBit(reg));
  g_constants_written[reg / 64] |= uint64_t{1} << (reg % 64);
}
// The same with host values.
void WriteFloatConstant(Guest g, GuestAddr device, uint32_t reg, const std::array<float, 4>& v);

// ---------------------------------------------------------------------------------------------
// Device routines
// ---------------------------------------------------------------------------------------------

// Render states kept by the device (host side), for the getters and the draw snapshots.
enum class RS : uint8_t {
  kZEnable,
  kZWriteEnable,
  kAlphaBlendEnable,
  kSrcBlend,
  kDestBlend,
  kBlendOp,
  kAlphaTestEnable,
  kAlphaRef,
  kAlphaFunc,
  kFillMode,
  kCullMode,
  kStencilEnable,
  kViewportEnable,
  kHalfPixelOffset,
  kColorWriteEnable,
  kHiZEnable,
  kLineWidth,  // float bits (SetScaledFloatState16)
  kPointSize,  // float bits (SetScaledFloatState16Pair)
  kCount,
};
inline constexpr size_t kRenderStateCount = size_t(RS::kCount);
const char* RenderStateName(RS rs);

// Creates the device for the parameter block and stores its address at `out`. 0 on success,
// negative when the device record cannot be allocated (then `out` gets 0).
int32_t Direct3D_CreateDevice(Guest g, uint32_t adapter, uint32_t device_type, GuestAddr focus,
                              uint32_t flags, GuestAddr params, GuestAddr out);
// The system's video mode (1280 x 720, wide screen, high definition, 60 Hz).
void XGetVideoMode(Guest g, GuestAddr mode);

// Resources. Creation answers 0 when guest memory runs out.
GuestAddr D3DDevice_CreateTexture(Guest g, uint32_t width, uint32_t height, uint32_t levels,
                                  uint32_t usage, uint32_t format);
GuestAddr D3DDevice_CreateRenderTarget(Guest g, uint32_t width, uint32_t height, uint32_t format,
                                       uint32_t multisample, GuestAddr params);
GuestAddr D3DDevice_CreateVertexDeclaration(Guest g, GuestAddr device, GuestAddr elements);
GuestAddr D3DDevice_CreateVertexShader(Guest g, GuestAddr device, GuestAddr program);
GuestAddr D3DDevice_CreatePixelShader(Guest g, GuestAddr device, GuestAddr program);
uint32_t D3DResource_AddRef(Guest g, GuestAddr resource);
// The platform's reference release: the new count; at 0 a resource the device created is freed.
uint32_t D3DResource_Release(Guest g, GuestAddr resource);
void D3DTexture_GetLevelDesc(Guest g, GuestAddr texture, uint32_t level, GuestAddr desc);
void D3DSurface_GetDesc(Guest g, GuestAddr surface, GuestAddr desc);

// Targets. The getters hand out a counted reference that the caller releases.
GuestAddr D3DDevice_GetRenderTarget(Guest g, GuestAddr device, uint32_t index);
void D3DDevice_SetRenderTarget(Guest g, GuestAddr device, uint32_t index, GuestAddr surface);
GuestAddr D3DDevice_GetDepthStencilSurface(Guest g, GuestAddr device);
void D3DDevice_SetDepthStencilSurface(Guest g, GuestAddr device, GuestAddr surface);
void D3DDevice_Clear(Guest g, GuestAddr device, uint32_t rect_count, GuestAddr rects,
                     uint32_t flags, uint32_t colour, float z, uint32_t stencil,
                     uint32_t edram_only);
// Copies colour target 0 into level `level` of `dest` (flag 0x100 also clears the target).
void D3DDevice_Resolve(Guest g, GuestAddr device, uint32_t flags, GuestAddr source_rect,
                       GuestAddr dest, GuestAddr dest_point, uint32_t level, uint32_t slice,
                       GuestAddr clear_colour, float z, uint32_t stencil, GuestAddr params);

// Bindings.
void D3DDevice_SetTexture(Guest g, GuestAddr device, uint32_t sampler, GuestAddr texture,
                          uint64_t pending_bit);
void D3DDevice_SetStreamSource(Guest g, GuestAddr device, uint32_t stream, GuestAddr buffer,
                               uint32_t offset, uint32_t stride);
void D3DDevice_SetVertexDeclaration(Guest g, GuestAddr device, GuestAddr declaration);
void D3DDevice_SetVertexShader(Guest g, GuestAddr device, GuestAddr shader);
void D3DDevice_SetPixelShader(Guest g, GuestAddr device, GuestAddr shader);
// Copies `count` four-float registers from `data` into the shadow from register `start` and
// marks them pending.
void D3DDevice_SetShaderFloatConstants(Guest g, GuestAddr device, uint32_t start, GuestAddr data,
                                       uint32_t count);

// The render states with a setter and a getter each, as one list both the declarations and the
// definitions expand.
#define QF_D3D_RENDER_STATES(X) \
  X(ZEnable)                    \
  X(ZWriteEnable)               \
  X(AlphaBlendEnable)           \
  X(SrcBlend)                   \
  X(DestBlend)                  \
  X(BlendOp)                    \
  X(AlphaTestEnable)            \
  X(AlphaRef)                   \
  X(AlphaFunc)                  \
  X(FillMode)                   \
  X(CullMode)                   \
  X(StencilEnable)              \
  X(ViewportEnable)             \
  X(HalfPixelOffset)            \
  X(ColorWriteEnable)           \
  X(HiZEnable)

// Render states: one setter and one getter each.
#define QF_D3D_RENDER_STATE(Name)                                      \
  void D3DDevice_Set##Name(Guest g, GuestAddr device, uint32_t value); \
  uint32_t D3DDevice_Get##Name(Guest g, GuestAddr device);
QF_D3D_RENDER_STATES(QF_D3D_RENDER_STATE)
#undef QF_D3D_RENDER_STATE
// Line width and point size: the bits of a float.
void D3DDevice_SetScaledFloatState16(Guest g, GuestAddr device, uint32_t float_bits);
void D3DDevice_SetScaledFloatState16Pair(Guest g, GuestAddr device, uint32_t float_bits);

// Sampler states: the filters and address modes live in the sampler's fetch constant.
void D3DDevice_SetSamplerMagFilter(Guest g, GuestAddr device, uint32_t sampler, uint32_t value);
void D3DDevice_SetSamplerMinFilter(Guest g, GuestAddr device, uint32_t sampler, uint32_t value);
uint32_t D3DDevice_GetSamplerMagFilter(Guest g, GuestAddr device, uint32_t sampler);
uint32_t D3DDevice_GetSamplerMinFilter(Guest g, GuestAddr device, uint32_t sampler);
uint32_t D3DDevice_GetSamplerAddressU(Guest g, GuestAddr device, uint32_t sampler);
uint32_t D3DDevice_GetSamplerAddressV(Guest g, GuestAddr device, uint32_t sampler);

// Draws. The vertices are copied at the call, so they need only be valid during it.
void D3DDevice_DrawVerticesUP(Guest g, GuestAddr device, uint32_t primitive, uint32_t vertex_count,
                              GuestAddr vertices, uint32_t stride);
// Reserves space for `vertex_count` vertices of `stride` bytes and returns its guest address, or
// 0 when the device has no room; EndVertices draws what was written there.
GuestAddr D3DDevice_BeginVertices(Guest g, GuestAddr device, uint32_t primitive,
                                  uint32_t vertex_count, uint32_t stride);
void D3DDevice_EndVertices(Guest g, GuestAddr device);

// The platform's present routine: calls the frame hook (guest address kD3DFrameHook, which the
// host overrides with its frame limiter) with the device in r3.
void D3DDevice_Present(Guest g, GuestAddr device);
// The translated present step that the frame hook ends in: hands the frame over (here: counts
// it and records it). A GuestFunction, because the host's override calls it as one.
void PresentFrame(rex::PPCContext& ctx, uint8_t* base);

// ---------------------------------------------------------------------------------------------
// Host-side view: state queries, recording, test controls
// ---------------------------------------------------------------------------------------------

struct Call {
  const char* name;
  uint32_t frame;  // PresentCount() when the call was made
  uint8_t argc;
  std::array<uint64_t, 12> args;
  int32_t draw;  // index into Recorder::draws(), or -1
  uint64_t Arg(size_t i) const { return i < argc ? args[i] : 0; }
  float F(size_t i) const;
};

struct SamplerSnapshot {
  uint32_t mag_filter, min_filter, mip_filter, address_u, address_v;
  GuestAddr texture;
};

struct DrawRecord {
  uint32_t call;  // index into Recorder::calls()
  uint32_t frame;
  uint32_t primitive, vertex_count, stride;
  std::vector<uint8_t> vertices;  // guest bytes as drawn (big-endian)
  std::array<uint32_t, kRenderStateCount> states;
  std::array<SamplerSnapshot, kSamplerCount> samplers;
  // The samplers whose texture was set since the draw before (bit i: sampler i), the same texture
  // again among them.
  uint32_t samplers_set;
  GuestAddr render_target, depth_stencil, vertex_declaration, vertex_shader, pixel_shader;
  uint64_t constant_pending[2];  // as the draw found them (it then clears them)
  // The registers written since the draw before, one by one (g_constants_written).
  ConstantsWritten constants_written;
  uint64_t fetch_pending;
  std::vector<uint8_t> constants;  // the 512 registers, guest bytes

  float Float(uint32_t vertex, uint32_t byte_offset) const;
  uint32_t Word(uint32_t vertex, uint32_t byte_offset) const;
  float X(uint32_t vertex) const { return Float(vertex, 0); }
  float Y(uint32_t vertex) const { return Float(vertex, 4); }
  uint32_t State(RS rs) const { return states[size_t(rs)]; }
  std::array<float, 4> Constant(uint32_t reg) const;
};

class Recorder {
 public:
  const std::vector<Call>& calls() const { return calls_; }
  const std::vector<DrawRecord>& draws() const { return draws_; }
  const std::vector<GuestAddr>& described_textures() const { return described_textures_; }
  std::vector<std::string> Names() const;
  std::vector<Call> Named(std::string_view name) const;
  size_t Count(std::string_view name) const;
  void Clear();

  // Used by the device.
  Call& Add(const char* name, std::initializer_list<uint64_t> args);
  DrawRecord& AddDraw(Call& call);
  void AddDescribedTexture(GuestAddr texture);

 private:
  std::vector<Call> calls_;
  std::vector<DrawRecord> draws_;
  std::vector<GuestAddr> described_textures_;
};

// What is recorded: every call and draw, or the draws alone (with their calls, DrawVerticesUP's
// and EndVertices', and the textures described), which costs a frame far less.
enum class RecordingScope { kEveryCall, kDraws };
void StartRecording(RecordingScope scope = RecordingScope::kEveryCall);
void StopRecording();
bool IsRecording();
Recorder& Recording();
// Notes, while recording, that `texture` was described (made, loaded, or given its size, format or
// texels' address).
void NoteTextureDescribed(GuestAddr texture);

// Forgets the device, every resource it created, its state and the recording (recording stays
// on or off as it was).
void Reset();

GuestAddr Device();
uint32_t RenderState(RS rs);
GuestAddr BoundTexture(uint32_t sampler);
GuestAddr RenderTarget(uint32_t index);
GuestAddr DepthStencil();
GuestAddr VertexDeclaration();
GuestAddr VertexShader();
GuestAddr PixelShader();
GuestAddr StreamSource(uint32_t stream);
// True while a resource the device created has a reference left.
bool IsLive(GuestAddr resource);
uint32_t LiveResourceCount();
uint32_t PresentCount();
// Limits the vertex space that BeginVertices hands out (0: it always fails). Default 256 KiB.
void SetVertexSpace(uint32_t bytes);

}  // namespace qf::d3d
