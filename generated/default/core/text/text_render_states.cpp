// The fixed Direct3D states of text, set by the outermost SetQuadRenderStates and, when the object
// asks for it, put back by the matching outermost SetTextRenderStates.
#include "quillfang_pch.h"

#include "core/drawing/graphics_init.h"
#include "core/drawing/render_states.h"
#include "core/text/font_table.h"
#include "core/text/text_object.h"
#include "platform/d3d/d3d_device.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf {
namespace {

using namespace d3d;

// The sixteen states in the order they are saved, set and restored, with their text values.
enum class Kind { kRender, kMinFilter, kMagFilter, kAddressU, kAddressV };
// Render rows carry their own device calls. Sampler rows leave both pointers null, so GetState and
// SetState must branch on `kind` before they touch `get` or `set`.
struct State {
  Kind kind;
  void (*set)(Guest, GuestAddr, uint32_t);
  uint32_t (*get)(Guest, GuestAddr);
  uint32_t textValue;
};
#define QF_RS(Name, value)                                                           \
  {                                                                                  \
    .kind = Kind::kRender, .set = &D3DDevice_Set##Name, .get = &D3DDevice_Get##Name, \
    .textValue = value                                                               \
  }
// A row's index is also its index in the object's savedStates. The table therefore has to stay at
// 16 rows, matching that array and the two loops that walk it, and a row must not change place
// between a save and its restore.
const State kStates[16] = {
    QF_RS(AlphaBlendEnable, 1),
    QF_RS(SrcBlend, 6),
    QF_RS(DestBlend, 7),
    QF_RS(BlendOp, 0),
    QF_RS(AlphaTestEnable, 1),
    QF_RS(AlphaRef, 8),
    QF_RS(AlphaFunc, 6),
    QF_RS(FillMode, 0),
    QF_RS(CullMode, 6),
    QF_RS(ZEnable, 0),
    QF_RS(StencilEnable, 0),
    QF_RS(ViewportEnable, 0),
    {.kind = Kind::kMinFilter, .set = nullptr, .get = nullptr, .textValue = 1},
    {.kind = Kind::kMagFilter, .set = nullptr, .get = nullptr, .textValue = 1},
    {.kind = Kind::kAddressU, .set = nullptr, .get = nullptr, .textValue = 2},
    {.kind = Kind::kAddressV, .set = nullptr, .get = nullptr, .textValue = 2},
};
#undef QF_RS

uint32_t GetState(Guest g, GuestAddr device, const State& s) {
  switch (s.kind) {
    case Kind::kRender:
      return s.get(g, device);
    case Kind::kMinFilter:
      return D3DDevice_GetSamplerMinFilter(g, device, 0);
    case Kind::kMagFilter:
      return D3DDevice_GetSamplerMagFilter(g, device, 0);
    case Kind::kAddressU:
      return D3DDevice_GetSamplerAddressU(g, device, 0);
    case Kind::kAddressV:
      return D3DDevice_GetSamplerAddressV(g, device, 0);
  }
  return 0;
}

void SetState(Guest g, GuestAddr device, const State& s, uint32_t value) {
  switch (s.kind) {
    case Kind::kRender:
      s.set(g, device, value);
      break;
    case Kind::kMinFilter:
      D3DDevice_SetSamplerMinFilter(g, device, 0, value);
      break;
    case Kind::kMagFilter:
      D3DDevice_SetSamplerMagFilter(g, device, 0, value);
      break;
    // The address modes go straight into sampler 0's fetch constant, without a device call.
    case Kind::kAddressU:
      WriteFetchField(g, device, 0, kFetchAddressU, value);
      break;
    case Kind::kAddressV:
      WriteFetchField(g, device, 0, kFetchAddressV, value);
      break;
  }
}

}  // namespace

// `nesting` counts the open begins. With two nested pairs it goes 0, 1, 2, 1, 0: the states are
// set on the step from 0 to 1 and put back on the step from 1 to 0. The inner pair only counts, so
// an inner caller with another font does not get its texture bound.
void SetQuadRenderStates(Guest g, GuestAddr object) {
  auto& t = g.ref<TextObject>(object);
  if (t.nesting != 0u) {
    t.nesting += 1u;
    return;
  }
  GuestAddr device = GetD3DDevice(g);
  if (device) {
    if (t.saveStates) {
      // The save has to come before the first write below; later it would record the text values
      // as the caller's.
      for (int i = 0; i < 16; ++i) t.savedStates[i] = GetState(g, device, kStates[i]);
    }
    GuestAddr font = TextObjectGetFont(g, object);
    GuestAddr texture = font ? GuestAddr(g.ref<FontRecord>(font).texture) : 0;
    // Without a font the stage is given texture 0, and the states and presets are still set.
    SetStageTexture(g, 0, texture);
    for (const State& s : kStates) SetState(g, device, s, s.textValue);
    SelectRenderPresetC(g, 4);
    SelectRenderPresetB(g, 18);
    SelectRenderPresetA(g, 2);
    if (texture) {
      rex::GuestStackFrame frame(g, sizeof(LevelDesc));
      D3DTexture_GetLevelDesc(g, texture, 0, frame.addr());
      const auto& desc = g.ref<LevelDesc>(frame.addr());
      float u = g.f32(addr::kCoordHigh), z = g.f32(addr::kCoordLow);
      // Constant 2 depends on the size of texture level 0: at 256 by 128 its first two parts are u
      // / 256 and u / 128. It is left alone when there is no texture.
      float w = float(desc.width.get()), h = float(desc.height.get());
      WriteFloatConstant(g, device, 2, {u / w, u / h, z, z});
    }
  }
  // The count rises even without a device, so the matching end still finds its begin.
  t.nesting += 1u;
}

void SetTextRenderStates(Guest g, GuestAddr object) {
  auto& t = g.ref<TextObject>(object);
  if (t.nesting == 0u) {
    // An unmatched end: the count stays at zero instead of wrapping, so the next begin still
    // sets the states.
    REX_LOG_ONCE(rex::TextLog(), warn, "text render states ended more often than begun");
    return;
  }
  t.nesting -= 1u;
  // `saveStates` must keep its value from the outermost begin to its end: turned on in between, it
  // would restore values that this begin never saved. When it is off, the text states stay on the
  // device.
  if (t.nesting != 0u || !t.saveStates) return;
  GuestAddr device = GetD3DDevice(g);
  if (!device) return;
  // The texture bound before the text is not among the saved values, so the stage is left empty.
  SetStageTexture(g, 0, 0);
  for (int i = 0; i < 16; ++i) SetState(g, device, kStates[i], t.savedStates[i]);
  ReapplyRenderPresetC(g);
  ReapplyRenderPresetB(g);
  ReapplyRenderPresetA(g);
}

}  // namespace qf
