/*
 * Writes the four pads' output records and button words straight into guest memory, checking pad
 * and index before forming an address.
 */
#include "core/input/pad_output.h"

#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf {
namespace {

constexpr uint32_t kPads = 4;
constexpr rex::GuestAddr kPadButtonWords = 0x82990EE0;  // [4] x u32 [15]
constexpr uint32_t kButtonWordsPerPad = 15;

}  // namespace

void DisplayBlockReset(rex::Guest g) {
  uint32_t low = g.u32(addr::kCoordLow);
  for (uint32_t pad = 0; pad < 4; ++pad) {
    rex::GuestAddr record = kPadOutputRecords + kPadOutputRecordSize * pad;
    g.set_u32(record + 4, low);
    g.set_u32(record + 8, low);
  }
}

void SetPadOutputFlag(rex::Guest g, uint32_t pad, uint8_t flag) {
  if (pad >= kPads) return;
  g.set_u8(kPadOutputRecords + kPadOutputRecordSize * pad, flag);
}

void SetPadButtonWord(rex::Guest g, uint32_t pad, uint32_t index, uint32_t value) {
  if (pad >= kPads) return;
  // The words are packed without gaps, so index 15 would be the next pad's word 0, and for pad 3
  // the first output record.
  if (index >= kButtonWordsPerPad) {
    REX_LOG_ONCE(rex::CoreLog(), warn, "button word {} of a pad does not exist; ignored", index);
    return;
  }
  // Pad 2, index 3 is word 33, at byte offset 132.
  g.set_u32(kPadButtonWords + 4 * (kButtonWordsPerPad * pad + index), value);
}

}  // namespace qf
