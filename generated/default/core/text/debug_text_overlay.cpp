/*
 * Draws the debug rows through the one global text object. DebugTextOverlay sets the shared scale,
 * colour and flags, then builds the top row from right to left: each item is queued at x, and its
 * measured width moves x left for the next. DebugStatLine does this for one profiler section and
 * hands the new x back. The stopwatch gets a row of its own.
 */
#include "quillfang_pch.h"

#include "core/drawing/draw_lists.h"
#include "core/files/named_buffer_cache.h"
#include "core/image_constants.h"
#include "core/main_loop/frame_globals.h"
#include "core/main_loop/frame_profiler.h"
#include "core/maths/vector_setters.h"
#include "core/sound/audio_device.h"
#include "core/system/platform_services.h"
#include "core/text/overlays.h"
#include "core/text/string_format.h"
#include "core/text/text_object.h"
#include "platform/crt/std_string.h"

namespace qf {
namespace {

using rex::ppc::DivS;
using rex::ppc::MulS;
using rex::ppc::SubS;

void SetNormalColour(Guest g) {
  float hi = g.f32(addr::kCoordHigh);
  Set4Floats(g, kTextColour, hi, hi, hi, hi);
}

// Queues the text of the wide string `s` at (x, y) with the defaults of the frame globals.
void QueueAt(Guest g, GuestAddr s, float x, float y) {
  // Goes through the global text object without a null test; DebugTextOverlay returns early when
  // there is none.
  GuestAddr text = g.u32(kGlobalTextObject);
  g.set_f32(kTextOrigin, x);
  g.set_f32(kTextOrigin + 4, y);
  auto& t = g.ref<TextObject>(text);
  t.scaleX = g.f32(kTextScale);
  t.scaleY = g.f32(kTextScale + 4);
  TextObjectDrawString(g, text, kTextOrigin, kTextColour, stl::WString::Data(g, s),
                       g.u32(kFrameTextFlags));
}

float WidthOf(Guest g, GuestAddr s) {
  return GetTextWidth(g, g.u32(kGlobalTextObject), stl::WString::Data(g, s));
}

}  // namespace

// With x at 600 and widths of 50 for the peak, 40 for the value and 100 for the label, they are
// queued at 600, 550 and 510, and the result is 410.
float DebugStatLine(Guest g, GuestAddr label, float value, float peak, float x) {
  float hi = g.f32(addr::kCoordHigh), lo = g.f32(addr::kCoordLow);
  float limit = g.f32(addr::kFloat82000B68), y = g.f32(addr::kDebugRowY);
  stl::LocalString<stl::WString> s(g);
  const struct {
    GuestAddr format;
    float v;
  } numbers[2] = {{addr::kDebugPeakFormat, peak}, {addr::kDebugValueFormat, value}};
  for (const auto& n : numbers) {
    FormatWideString(g, s.addr(), n.format, double(n.v));
    // Below the limit: white; at or above it, or unordered: the alert colour.
    float c = n.v < limit ? hi : lo;
    Set4Floats(g, kTextColour, hi, c, c, hi);
    QueueAt(g, s.addr(), x, y);
    // Measured before the string is cleared, since the width is that of its present text.
    x = SubS(x, WidthOf(g, s.addr()));
    s.Clear();
  }
  FormatWideString(g, s.addr(), addr::kDebugLabelFormat, label);
  SetNormalColour(g);
  QueueAt(g, s.addr(), x, y);
  return SubS(x, WidthOf(g, s.addr()));
}

void DebugTextOverlay(Guest g) {
  GuestAddr text = g.u32(kGlobalTextObject);
  if (!text) return;
  if (g.u8(kDebugHookFlag)) {
    g.set_f32(kTextScale, g.f32(addr::kDebugScaleX));
    g.set_f32(kTextScale + 4, g.f32(addr::kDebugScaleY));
    SetNormalColour(g);
    // Replaces the low three bits by 1 and keeps the rest: 0x1E becomes 0x19.
    g.set_u32(kFrameTextFlags, (g.u32(kFrameTextFlags) & ~7u) | 1u);

    float x = g.f32(addr::kDebugRowX), y = g.f32(addr::kDebugRowY);
    const GuestAddr labels[3] = {addr::kDebugLabelUpdate, addr::kDebugLabelDraw,
                                 addr::kDebugLabelFrame};
    // Counts down because the row grows leftwards: the frame section ends up rightmost and the
    // update section leftmost.
    for (int n = 2; n >= 0; --n) {
      const auto& section =
          g.ref<ProfilerSection>(kProfilerSections + uint32_t(sizeof(ProfilerSection)) * n);
      x = DebugStatLine(g, labels[n], section.scaled, section.peak, x);
    }

    stl::LocalString<stl::WString> s(g);
    FormatWideString(g, s.addr(), addr::kDebugFreeRecordsFormat, NamedBufferCacheCountFree(g));
    SetNormalColour(g);
    QueueAt(g, s.addr(), x, y);
    x = SubS(x, WidthOf(g, s.addr()));
    s.Clear();

    {
      rex::GuestStackFrame frame(g, 8);
      GetMemoryAvailableAndTotal(g, 1, frame.addr(), frame.addr() + 4);
      float a = float(g.u32(frame.addr())), t = float(g.u32(frame.addr() + 4));
      float memory = MulS(a, g.f32(addr::kDebugMemoryFactor));
      // The first amount divided by the second, scaled by the same constant that DebugStatLine
      // takes as its colour limit.
      float share = MulS(DivS(a, t), g.f32(addr::kFloat82000B68));
      FormatWideString(g, s.addr(), addr::kDebugMemoryFormat, double(memory), double(share));
    }
    SetNormalColour(g);
    // Last item of this row, so x is not moved any further.
    QueueAt(g, s.addr(), x, y);
    s.Clear();

    FormatWideString(g, s.addr(), addr::kDebugStopwatchFormat, double(StopwatchSeconds(g)),
                     StopwatchRead(g));
    SetNormalColour(g);
    QueueAt(g, s.addr(), g.f32(addr::kDebugRowX), g.f32(addr::kDebugStopwatchY));
  }
  // Stands outside the flag test, so quads already in the text object are registered even when the
  // debug rows are off.
  RegisterQuadListIfAny(g, text);
}

}  // namespace qf
