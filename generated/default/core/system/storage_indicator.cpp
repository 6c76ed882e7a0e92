/*
 * Draws a save or load message with a changing number of dots after it. CreateStorageIndicator
 * must run first to store the text object; UpdateStorageIndicator then advances the frame counter,
 * picks a text table from the shared progress flags and draws in the current language.
 */
#include "quillfang_pch.h"

#include "core/image_constants.h"
#include "core/maths/vector_routines.h"
#include "core/storage/content_requests.h"
#include "core/system/platform_services.h"
#include "core/system/service_overlays.h"
#include "core/text/overlays.h"
#include "core/text/text_object.h"
#include "platform/crt/crt.h"
#include "platform/crt/std_string.h"
#include "platform/guest_addresses.h"

namespace qf {

namespace {

// Game data: the per-language save and load texts, the dot appended 1 to 4 times
// (addr::kOverlayDots), the position (the pooled addr::kFloat8200B64C and
// addr::kOverlayMessageAY).
constexpr GuestAddr kSaveTextTable = 0x82911E64;
constexpr GuestAddr kLoadTextTable = 0x82911E80;
constexpr uint32_t kIndicatorLanguages = 6;
constexpr uint32_t kTextObjectSize = 188;

}  // namespace

void CreateStorageIndicator(Guest g) {
  GuestAddr text = crt::OperatorNew(g, kTextObjectSize);
  // If the allocation fails, 0 is stored and UpdateStorageIndicator returns at once.
  if (text) TextObjectConstruct(g, text);
  g.set_u32(kStorageIndicatorText, text);
}

void UpdateStorageIndicator(Guest g) {
  const GuestAddr text = g.u32(kStorageIndicatorText);
  if (text == 0) return;
  const uint32_t frames = g.u32(kStorageIndicatorFrames) + 1;
  g.set_u32(kStorageIndicatorFrames, frames);

  GuestAddr table = 0;
  const int32_t hold = g.s32(kStorageIndicatorHold);
  // Saving takes precedence over loading. The hold count keeps the save text up after the flag
  // clears, and it also runs down while the flag is set.
  if (g.u8(kSaveInProgressFlag) != 0 || hold > 0) {
    if (hold > 0) g.set_u32(kStorageIndicatorHold, uint32_t(hold - 1));
    table = kSaveTextTable;
  } else if (g.u8(kLoadInProgressFlag) != 0) {
    table = kLoadTextTable;
  }
  const uint32_t language = GetLanguageIndex(g);
  if (table != 0 && language < kIndicatorLanguages) {
    rex::GuestStackFrame frame(g, 8);
    const GuestAddr position = frame.addr();
    Set2Floats(g, position, g.f32(addr::kFloat8200B64C), g.f32(addr::kOverlayMessageAY));
    TextObjectDrawString(g, text, position, kFullColour, g.u32(table + 4 * language), 1);
    stl::LocalString<stl::WString> dots(g);
    // The dot count changes every 16 frames: frames 0 to 15 give 1, 48 to 63 give 4, and 64 starts
    // again at 1.
    const uint32_t count = ((int32_t(frames) >> 4) & 3) + 1;
    for (uint32_t i = 0; i < count; ++i)
      stl::WString::AppendText(g, dots.addr(), addr::kOverlayDots);
    TextObjectDrawString(g, text, position, kFullColour, dots.data(), 0);
  }
  RegisterQuadListIfAny(g, text);
}

}  // namespace qf
