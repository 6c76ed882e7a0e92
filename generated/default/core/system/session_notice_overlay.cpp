/*
 * Queues join and leave notices in a guest memory ring and draws the one at the read index as a
 * line of text on a panel. PostSessionNotice fills the slot at the write index and stores its
 * frame count last; that count, not a comparison of the indices, tells the overlay whether a slot
 * holds a live notice. UpdateSessionNoticeOverlay passes finished and dropped notices, draws the
 * current one and then takes frames off it. It does nothing until CreateSessionNoticeOverlay has
 * stored the text object.
 */
#include "quillfang_pch.h"

#include "core/system/session_notice_overlay.h"

#include "core/drawing/draw_lists.h"
#include "core/image_constants.h"
#include "core/input/input.h"
#include "core/maths/vector_routines.h"
#include "core/maths/vector_setters.h"
#include "core/session/session_service.h"
#include "core/sprites/quad_sprite.h"
#include "core/system/platform_services.h"
#include "core/text/text_object.h"
#include "platform/crt/std_string.h"
#include "platform/guest_addresses.h"

namespace qf {
namespace {

using rex::ppc::AddS;
using rex::ppc::MulAddS;
using rex::ppc::SubS;

// The overlay shows nothing while the session is in one of these states.
bool QuietState(int32_t state) {
  return (state >= -1 && state <= 2) || state == 8 || state == 9;
}

// How many frames the shown notice loses this frame, from the number of notices waiting.
int32_t FramesConsumed(int32_t waiting) {
  // The rate is chosen anew each frame. If the number waiting stayed the same, a 180-frame notice
  // would last 180 frames with 1 or 2 waiting, 90 with 3 or 4, 45 with 5 to 8, and 23 above that.
  if (waiting > 8) return 8;
  if (waiting >= 5) return 4;
  if (waiting >= 3) return 2;
  return 1;
}

// The name's length, or kSessionNoticeNameMax + 1 when it is longer than a notice holds.
uint32_t NameLength(Guest g, GuestAddr name) {
  if (!name) return 0;
  // The loop may step to 16, one past the limit, so that a 15-character name can be told from a
  // longer one. It reads no further than the 16th unit.
  uint32_t n = 0;
  while (n <= kSessionNoticeNameMax && g.u16(name + 2 * n) != 0) ++n;
  return n;
}

}  // namespace

void ResetSessionNoticeQueue(Guest g) {
  SessionNoticeRing ring(g);
  for (uint32_t i = 0; i < kSessionNoticeCount; ++i) ring.at(int32_t(i)) = {};
  ring.set_read_index(0);
  ring.set_write_index(0);
}

void PostSessionNotice(Guest g, GuestAddr name, uint64_t xuid, bool joined) {
  SessionNoticeRing ring(g);
  int32_t i = ring.write_index();
  ring.set_write_index(SessionNoticeRing::Next(i));
  SessionNotice& notice = ring.at(i);
  // Clearing sets the frame count to 0, which keeps the slot from being shown until publish stores
  // 180. It also supplies the terminator: at most 15 units are copied, so name[15] stays 0.
  notice = {};
  uint32_t length = NameLength(g, name);
  if (length <= kSessionNoticeNameMax) {
    for (uint32_t k = 0; k < length; ++k) notice.name[k] = g.u16(name + 2 * k);
  }
  notice.xuid = xuid;
  notice.joined = joined ? 1 : 0;
  notice.leftSince = 0;
  ring.publish(i, kSessionNoticeFrames);
}

// Marks every record with this xuid, whatever its kind. A leave notice for the same player must
// therefore be posted after this call, or it would be dropped too.
void MarkSessionNoticesLeft(Guest g, uint64_t xuid) {
  SessionNoticeRing ring(g);
  for (uint32_t i = 0; i < kSessionNoticeCount; ++i) {
    SessionNotice& notice = ring.at(int32_t(i));
    if (notice.xuid == xuid) notice.leftSince = 1;
  }
}

void CreateSessionNoticeOverlay(Guest g) {
  g.set_u32(kSessionNoticeText, CreateOverlayText(g, false));
  g.set_u32(kSessionNoticePanel, CreateOverlayPanel(g));
}

void UpdateSessionNoticeOverlay(Guest g) {
  GuestAddr text = g.u32(kSessionNoticeText);
  if (!text || !g.u32(kSessionService)) return;
  // Leaving here takes no frames off, so queued notices keep their remaining time until the
  // session leaves the quiet states.
  if (QuietState(SessionServiceGetState(g))) return;
  SessionNoticeRing ring(g);
  if (ring.frames_left(ring.read_index()) <= 0) return;

  // Finished and dropped notices are passed; a dropped one is finished on the way.
  for (uint32_t k = 0; k < kSessionNoticeCount; ++k) {
    int32_t i = ring.read_index();
    if (ring.frames_left(i) > 0) {
      if (!ring.at(i).leftSince) break;
      ring.at(i).framesLeft = 0;
    }
    ring.set_read_index(SessionNoticeRing::Next(ring.read_index()));
  }
  int32_t read = ring.read_index();
  SessionNotice& r = ring.at(read);
  // The search can stop on a slot with nothing to show, for example after passing only dropped
  // notices.
  if (r.framesLeft <= 0) return;

  uint32_t language = GetLanguageIndex(g);
  GuestAddr prefixes = r.joined ? kSessionNoticeJoinPrefixes : kSessionNoticeLeavePrefixes;
  GuestAddr suffixes = r.joined ? kSessionNoticeJoinSuffixes : kSessionNoticeLeaveSuffixes;
  stl::LocalString<stl::WString> line(g);
  GuestAddr s = line.addr();
  GuestAddr name = SessionNoticeRing::address(read);
  // Each table holds 4-byte text addresses, so German, index 4, is read at +16.
  stl::WString::AssignText(g, s, g.u32(prefixes + 4 * language));
  // The name is read up to its terminator, and never past its field.
  uint32_t name_length = 0;
  while (name_length < std::size(r.name) && r.name[name_length] != 0) ++name_length;
  stl::WString::Append(g, s, name, name_length);
  stl::WString::AppendText(g, s, g.u32(suffixes + 4 * language));

  float one = g.f32(addr::kCoordHigh), half = g.f32(addr::kHalf);
  float x = g.f32(addr::kOverlayTextX), y = g.f32(kSessionNoticeY);
  rex::GuestStackFrame frame(g, 24);
  // The 24 bytes are four floats of colour followed by two of position.
  GuestAddr colour = frame.addr(), position = colour + 16;
  if (r.joined) {
    Set4Floats(g, colour, half, half, one, one);
  } else {
    Set4Floats(g, colour, one, half, half, one);
  }
  Set2Floats(g, position, x, y);
  TextObjectDrawString(g, text, position, colour, line.data(), 0);

  // The panel is sized from the finished line, so its width follows the player's name and the
  // language.
  float width = GetTextWidth(g, text, line.data());
  if (GuestAddr panel = g.u32(kSessionNoticePanel)) {
    float scale = g.ref<TextObject>(text).scaleY;
    float height = FontGetLineHeight(g, text);
    QuadRectangle& rect = g.ref<QuadSpriteB>(panel).rectangle;
    rect.position.x = SubS(x, g.f32(addr::kFloat820011E4));
    rect.position.y = SubS(y, g.f32(addr::kOverlayPanelMarginY));
    rect.scale.x = AddS(width, g.f32(addr::kFixedPitchWide));
    rect.scale.y = MulAddS(height, scale, g.f32(addr::kOverlayPanelExtraHeight));
    rex::CallVirtual(g, panel, kQuadSpriteSlotBuildVertices);
    RegisterDrawable(g, panel);
  }

  int32_t write = ring.write_index();
  // Counts the shown notice too, so the result is at least 1. With read at 1198 and write at 2,
  // the wrapped case gives 2 - 1198 + 1200 = 4. Equal indices count as a full ring of 1200.
  int32_t waiting = write > read ? write - read : write - read + int32_t(kSessionNoticeCount);
  r.framesLeft = r.framesLeft - FramesConsumed(waiting);
  if (r.framesLeft <= 0) {
    // A step of 2, 4 or 8 can pass zero: 4 frames left minus 8 is -4. The count is set back to 0
    // and the next slot takes its turn on the next update.
    r.framesLeft = 0;
    ring.set_read_index(SessionNoticeRing::Next(read));
  }

  RegisterQuadListIfAny(g, text);
}

}  // namespace qf
