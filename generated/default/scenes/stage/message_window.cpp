// The message window's construction, reset, message set-up, portrait expressions and its two
// per-frame operations. The text machine the update steps is in message_text.cpp.
#include "scenes/stage/message_window.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/composition/composition_area.h"
#include "core/drawing/draw_lists.h"
#include "core/drawing/graphics_area.h"
#include "core/drawing/render_states.h"
#include "core/files/loaded_extent.h"
#include "core/image_constants.h"
#include "core/main_loop/frame_globals.h"
#include "core/packs/resource_pack.h"
#include "core/records/global_records.h"
#include "core/records/settings.h"
#include "core/system/platform_services.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"
#include "world/fighters/fighter_progress.h"

namespace qf {

using rex::ppc::AddS;
using rex::ppc::DivS;
using rex::ppc::MulS;
using rex::ppc::SubS;

namespace {

// The longest text a message may have, end unit included.
constexpr uint64_t kMaxTextUnits = 1u << 20;

// The text of message `id` (above 0) in the text block at `block`, read as far as the file that
// holds the block goes: 0, with one line for each block and id, when the message's entry, its
// text or the text's end lies outside it. The walk reads the units as the text machine does (a
// portrait unit takes the unit after it as its id), so both of its passes stop at the end found
// here and never read past the file.
GuestAddr FindMessageText(Guest g, GuestAddr block, int32_t id) {
  static rex::OnceKeys<std::pair<GuestAddr, int32_t>> refused(256);
  LoadedExtent e;
  // Computed in 64 bits so that a large id cannot wrap: 4 * 0x40000000 is 0 in 32 bits and would
  // pass for the block's first entry.
  const uint64_t entry = uint64_t(block) + 4 * uint64_t(uint32_t(id));
  const char* fault = nullptr;
  GuestAddr text = 0;
  if (!FindReadableExtent(block, e)) {
    fault = "no loaded file holds its text block";
  } else if (!e.Holds(entry, 4)) {
    fault = "its entry lies past the end of the text block's file";
  } else {
    // Entries are offsets from the start of the block: a block at 0x1000 with an entry of 0x40 has
    // its text at 0x1040.
    text = block + g.u32(GuestAddr(entry));
    const uint64_t units = std::min<uint64_t>(e.After(text) / 2, kMaxTextUnits);
    uint64_t n = 0;
    for (; n < units; ++n) {
      const MessageUnit kind = ClassifyMessageUnit(g.u16(GuestAddr(text + 2 * n)));
      if (kind == MessageUnit::kTextEnd) break;
      if (kind == MessageUnit::kPortraitLeft || kind == MessageUnit::kPortraitRight ||
          kind == MessageUnit::kPortraitMirrored) {
        // The id may have any value, even one that classifies as a text end, so it must not be
        // tested as a unit.
        ++n;  // the portrait id
      }
    }
    // The test is >= because the skip can overshoot: with 5 units and a portrait unit at index 4,
    // n leaves the loop as 6. With 0 units the loop never runs and the text is refused too.
    if (n >= units) fault = "its text has no end inside the file";
  }
  if (!fault) return text;
  if (refused.First(std::pair<GuestAddr, int32_t>(block, id))) {
    rex::SceneLog().warn("message {} of the text block at 0x{:08X} is shown empty: {}", id, block,
                         fault);
  }
  return 0;
}

}  // namespace

// Erases one word and closes the gap; an index at or past the count, and so any index into an
// empty vector, returns false and changes nothing. Erasing index 0 of three words moves 8 bytes
// down by 4. The ranges overlap, hence Memmove. The storage is kept.
bool U32VectorEraseAt(Guest g, GuestAddr vector, uint32_t index) {
  auto& v = g.ref<stl::Vector>(vector);
  uint32_t count = (v.last - v.first) / 4;
  if (index >= count) return false;
  GuestAddr at = v.first + 4 * index;
  crt::Memmove(g, at, at + 4, 4 * (count - index - 1));
  v.last = v.last - 4;
  return true;
}

// Uses the text object's current scale, so a change of scale moves the lines and the page marker
// together. The extra gap for language 0 is added after scaling and is not scaled itself.
float MessageLineSpacing(Guest g, GuestAddr w) {
  float spacing = MulS(FontGetLineHeight(g, AddrOf(w, &MessageWindow::text)),
                       MessageWindowView(g, w).text.scaleY);
  if (GetLanguageIndex(g) == 0) spacing = AddS(spacing, g.f32(comp::kBlurRectNear));  // extra gap
  return spacing;
}

GuestAddr MessageWindow::Construct(Guest g, GuestAddr w) {
  // The zero fill is what constructs the message queue, as an empty vector without storage. It
  // also leaves the text block and portrait addresses at 0, which BeginMessage and
  // SetPortraitExpression check for.
  crt::Memset(g, w, 0, sizeof(MessageWindow));
  MessageWindowView(g, w).vtable = MessageWindow::kVTable;
  TextObjectConstruct(g, AddrOf(w, &MessageWindow::text));
  FaderInit(g, AddrOf(w, &MessageWindow::backdrop));
  for (uint32_t set = 0; set < 2; ++set) {
    for (uint32_t k = 0; k < kMessageLines; ++k) stl::WString::Construct(g, MessageLine(w, set, k));
  }
  StateLatchInit(g, AddrOf(w, &MessageWindow::state), 0);
  TimedCallbackSlot::Init(g, AddrOf(w, &MessageWindow::charDelay));
  for (uint32_t k = 0; k < kMessageListeners; ++k) {
    InputListener::Construct(g, AddrOf(w, &MessageWindow::listeners) + sizeof(InputListener) * k);
  }
  SetVec2Default(g, AddrOf(w, &MessageWindow::textOffset));
  TimedCallbackSlot::Init(g, AddrOf(w, &MessageWindow::typingSoundPacing));
  GraphicsObjectQuad::Construct(g, AddrOf(w, &MessageWindow::portrait));
  for (uint32_t i = 0; i < kMarkerQuads; ++i) {
    QuadSpriteE::Construct(g, AddrOf(w, &MessageWindow::markerQuads) + sizeof(QuadSpriteE) * i);
  }

  MessageWindowView(g, w).portrait.base.layer = kMessageLayer;
  for (uint32_t k = 0; k < kMessageListeners; ++k) {
    GuestAddr l = AddrOf(w, &MessageWindow::listeners) + sizeof(InputListener) * k;
    InputListener::SetActive(g, l, 1);
    g.ref<InputListener>(l).frozenWithGame = 1;
    InputListener::FetchPadState(g, l);
    // Listener k gets index k, in step with GatherPadWord, which uses the pad number as the index
    // into this array.
    g.ref<InputListener>(l).memberIndex = int8_t(k);
  }
  // Needs the line strings constructed, since it assigns to them, and has to precede the pending
  // idle state below, because it initialises the latch to 0.
  Reset(g, w);
  MessageWindow& m = MessageWindowView(g, w);
  m.text.layer = kMessageLayer;
  m.state.pending = kMessageIdle;  // the first step commits the idle state
  float scale = GetLanguageIndex(g) == 0 ? g.f32(addr::kCoordHigh) : g.f32(kMessageTextScale);
  m.text.scaleX = scale;
  m.text.scaleY = scale;
  m.text.shadow = 0;   // the first draw-mode byte
  m.text.outline = 1;  // the second
  GuestAddr backdrop = AddrOf(w, &MessageWindow::backdrop);
  FaderSetDrawLayer(g, backdrop, kBackdropLayer);
  FaderSetSortKey(g, backdrop, kBackdropSortKey);
  FaderFadeToClear(g, backdrop, 0);
  // Place takes a guest address, so the position has to lie in guest memory; one record serves all
  // the quads.
  rex::GuestStackFrame frame(g, sizeof(Vec2));
  Set2Floats(g, frame.addr(), g.f32(addr::kScreenCentreX), g.f32(kMessageBaseLineY));
  float stagger = g.f32(kMarkerPhaseStagger);
  for (uint32_t i = 0; i < kMarkerQuads; ++i) {
    GuestAddr quad = AddrOf(w, &MessageWindow::markerQuads) + sizeof(QuadSpriteE) * i;
    QuadSpriteE::Place(g, quad, frame.addr(), g.f32(addr::kValueColumnMargin));
    auto& q = g.ref<QuadSpriteE>(quad);
    q.header.layer = kMessageLayer;
    q.vertex[0].colour = kMarkerColourFirst;
    q.vertex[1].colour = kMarkerColourSecond;
    // Phases of 0, stagger, 2 * stagger and so on spread the quads along the slide; with equal
    // phases they would move as one.
    MessageWindowView(g, w).markerPhases[i] = MulS(float(i), stagger);
  }
  return w;
}

GuestAddr MessageWindow::DeletingDestructor(Guest g, GuestAddr w, uint32_t flags) {
  Destruct(g, w);
  // Bit 0 asks for the memory to be released as well. The address returned is then only a value
  // and must not be used to reach the window.
  if (flags & 1) crt::OperatorDelete(g, w);
  return w;
}

void ClearMessagePage(Guest g, GuestAddr w) {
  for (uint32_t set = 0; set < 2; ++set) {
    for (uint32_t k = 0; k < kMessageLines; ++k) {
      // Both sets must be emptied: MeasurePage and TypePage append to their lines, so leftovers
      // would appear in front of the next page's text.
      stl::WString::Assign(g, MessageLine(w, set, k), 0, 0);
    }
  }
  std::memset(MessageWindowView(g, w).lineCentred, 0, kMessageLines);
}

namespace {

// What a reset and the start of a message both clear: the page, the text position, the speed,
// the portrait choice, the mouth and the page's flags.
void ClearMessage(Guest g, GuestAddr w) {
  // Leaves the queue and the state latch alone, because BeginMessage runs this in the middle of
  // the machine's step, while the id being shown is still at the head of the queue.
  ClearMessagePage(g, w);
  MessageWindow& m = MessageWindowView(g, w);
  m.lineIndex = 0;
  m.lineCount = 0;
  m.pendingChar = 0;
  m.lastChar = 0;
  m.pendingCharAlpha = g.f32(addr::kCoordLow);
  m.messageText = 0;
  m.textCursor = 0;
  // CharacterDelay starts a delay of framesPerChar - 1, so text is not slowed until an expression
  // unit with a non-zero low byte sets a speed.
  m.framesPerChar = 0;
  m.showInstantly = 0;
  m.portraitSide = 0;
  m.portraitId = 0;
  m.mouthCountdown = 0;
  m.mouthFrame = 0;
  m.pageFrames = 0;
  m.advanceRequested = 0;
  m.pageComplete = 0;
}

}  // namespace

// Returns the window to its defaults but keeps the bound text block, portrait pack and portrait
// table, so new ids can be pushed without binding again.
void MessageWindow::Reset(Guest g, GuestAddr w) {
  ClearMessage(g, w);
  StateLatchInit(g, AddrOf(w, &MessageWindow::state), 0);
  MessageWindow& m = MessageWindowView(g, w);
  m.charDelay.count = 0;
  m.charDelay.total = 0;
  m.charDelay.floor = 0;
  // Empties the queue without freeing it; the buffer is reused by later pushes.
  m.messageIds.last = m.messageIds.first.get();
  m.currentId = 0;
  m.holdPage = 0;
  m.markerFirst = 0;
  m.centreVertically = 0;
  m.useBackdrop = 1;
  m.inputEnabled = 1;
  m.markerEnabled = 1;
  m.typingSoundEnabled = 1;
  m.textOffset.x = g.f32(addr::kCoordLow);
  m.textOffset.y = g.f32(addr::kCoordLow);
}

void MessageWindow::BeginMessage(Guest g, GuestAddr w, int32_t id) {
  ClearMessage(g, w);
  MessageWindow& m = MessageWindowView(g, w);
  GuestAddr block = m.textBlock, text = 0;
  if (id > 0 && block) {
    text = FindMessageText(g, block, id);
  } else {
    REX_LOG_ONCE(rex::SceneLog(), warn,
                 "message {} has no text ({}); it is shown as an empty message", id,
                 block ? "id 0 or below" : "no text block");
  }
  // A text of 0 is a valid result: MeasurePage counts one line, and TypePage goes straight to the
  // message end, where the id is erased on the next advance. A message without text therefore does
  // not block those behind it.
  m.messageText = text;
  m.textCursor = text;
  m.currentId = uint32_t(id);
}

void MessageWindow::SetPortraitExpression(Guest g, GuestAddr w, uint32_t code) {
  GuestAddr portrait = AddrOf(w, &MessageWindow::portrait);
  // Done before any check, so every early return below leaves no portrait instead of the previous
  // speaker's.
  GraphicsObjectReleaseTextures(g, portrait);
  const MessageWindow& m = MessageWindowView(g, w);
  GuestAddr pack = m.portraitPack, table = m.portraitTable;
  if (!pack || !table) return;
  const auto& t = g.ref<PortraitTable>(table);
  int32_t count = t.count;
  if (count <= 0 || !t.first) return;
  constexpr int32_t kMaxEntries = 10000;
  if (count > kMaxEntries) {
    REX_LOG_ONCE(rex::SceneLog(), warn, "portrait table of {} entries: only the first {} are read",
                 count, kMaxEntries);
    count = kMaxEntries;
  }
  for (int32_t i = 0; i < count; ++i) {
    const auto& e = g.ref<PortraitEntry>(t.first + sizeof(PortraitEntry) * uint32_t(i));
    // The entry holds an index into the table of expression codes, not the code itself. The
    // portrait id must match as well, so a portrait unit has to come before the expression unit in
    // the text. The first matching entry wins; without a match nothing is shown.
    if (e.portraitId != m.portraitId || g.u32(kExpressionCodes + 4 * e.expression) != code)
      continue;
    // Item 0 asks for block 1. The sum is made in 64 bits so that adding one cannot wrap.
    GuestAddr picture = LoadedPackBlock(g, pack, uint64_t(e.item) + 1, 1, "the portrait pack");
    if (!picture) return;  // the portrait is not shown
    rex::CallVirtual<void>(g, portrait, GraphicsObject::kSlotCreateTexturesFromImageFile, picture);
    MessageWindow& mw = MessageWindowView(g, w);  // guest memory stays where it is across the calls
    mw.portrait.base.width = kPortraitSize;
    mw.portrait.base.height = kPortraitSize;
    float half = g.f32(addr::kHalf), divisor = g.f32(kPortraitTextureDivisor);
    if (Settings::GetDisplayMode(g, GetSettings(g)) == 1) {
      float d = MulS(g.f32(comp::kTintStep), divisor);  // the display-mode-1 texel factor
      mw.portrait.uv1.x = DivS(half, d);
      mw.portrait.uv1.y = DivS(g.f32(kPortraitTextureVMode1), d);
      InitSamplerState(
          g, AddrOf(AddrOf(portrait, &GraphicsObject::material), &MaterialBlock::sampler));
    } else {
      mw.portrait.uv1.x = DivS(half, divisor);
      mw.portrait.uv1.y = DivS(g.f32(kPortraitTextureV), divisor);
    }
    // Set before UpdateFrameExtent, which reads it, so a new expression starts at the first mouth
    // frame. That call writes only the x edges; the y edge stays as set above.
    mw.mouthFrame = 0;
    UpdateFrameExtent(g, w);
    mw.portrait.scale.x = half;
    mw.portrait.scale.y = half;
    // TypePage stores 0 for left, 1 for right and 2 for mirrored. Each case writes flipU, since a
    // mirrored portrait would otherwise leave it set for the next one.
    switch (mw.portraitSide) {
      case 1:
        mw.portrait.position.x = g.f32(kPortraitRightX);
        mw.portrait.flipU = 0;
        break;
      case 2:
        mw.portrait.position.x = g.f32(kPortraitMirroredX);
        mw.portrait.flipU = 1;
        break;
      default:
        mw.portrait.position.x = g.f32(kPortraitLeftX);
        mw.portrait.flipU = 0;
        break;
    }
    mw.portrait.position.y = g.f32(kPortraitY);
    return;
  }
}

void MessageWindow::Update(Guest g, GuestAddr w) {
  StepUntilDone(rex::SceneLog(), "the message window", [&] { return Step(g, w); });
  TimedCallbackSlot::Invoke(g, AddrOf(w, &MessageWindow::charDelay));
  // Cleared at the start of a message and on a page advance, so it counts the typing time too, not
  // just the wait after the page is complete. IsPageAdvanceRequested compares it with the
  // unattended limit.
  MessageWindowView(g, w).pageFrames = MessageWindowView(g, w).pageFrames + 1;
  TimedCallbackSlot::Invoke(g, AddrOf(w, &MessageWindow::typingSoundPacing));
  rex::CallVirtual<void>(g, AddrOf(w, &MessageWindow::portrait),
                         GraphicsObject::kSlotUpdateVertices);

  // The page marker: three quads sliding down from one line below the page while they fade and
  // shrink; the one that started over last is drawn first.
  float spacing = MessageLineSpacing(g, w);
  float one = g.f32(addr::kCoordHigh), half = g.f32(addr::kHalf);
  float end = g.f32(addr::kValueColumnMargin),
        fade = g.f32(kStatRateFactor);  // the marker's fade rate
  float ratio = g.f32(addr::kOne);      // height to width of the marker
  MessageWindow& m = MessageWindowView(g, w);
  // TypePage has already moved lineIndex past the last line when a page ends. A two-line page ends
  // with lineIndex 2, which puts the marker three spacings below the base line.
  float marker_y =
      AddS(AddS(MulS(float(m.lineIndex + 1), spacing), m.textOffset.y), g.f32(kMessageBaseLineY));
  for (uint32_t i = 0; i < kMarkerQuads; ++i) {
    float phase = AddS(MessageWindowView(g, w).markerPhases[i], half);
    if (phase > end) {
      phase = g.f32(addr::kCoordLow);
      // When quad 1 starts over this becomes 2, and Draw then registers 2, 0, 1, with the
      // restarted quad last. For quad 2 it wraps to 0.
      MessageWindowView(g, w).markerFirst = i + 1 > 2 ? 0 : i + 1;
    }
    MessageWindowView(g, w).markerPhases[i] = phase;
    float a = SubS(one, MulS(phase, fade));
    // The size lies part of the way from the alpha back to full, so the quad shrinks more slowly
    // than it fades: with half as 0.5, an alpha of 0.4 gives a size of 0.7.
    float s = AddS(a, MulS(SubS(one, a), half));
    GuestAddr quad = AddrOf(w, &MessageWindow::markerQuads) + sizeof(QuadSpriteE) * i;
    auto& q = g.ref<QuadSpriteE>(quad);
    q.size.x = s;
    q.size.y = MulS(s, ratio);
    q.header.colour[3] = a;
    q.position.y = AddS(marker_y, phase);
    rex::CallVirtual<void>(g, quad, kQuadSpriteSlotBuildVertices);
  }
  // Runs after the text machine, so states 1 and 7, which wait for the backdrop to be idle, see
  // the result of the previous frame's update.
  FaderUpdate(g, AddrOf(w, &MessageWindow::backdrop));
}

void MessageWindow::Draw(Guest g, GuestAddr w) {
  // Submitted before the check for text, so the backdrop is still drawn while it fades in ahead of
  // the first character and out after the last page.
  FaderSubmitQuad(g, AddrOf(w, &MessageWindow::backdrop));
  bool any = false;
  for (uint32_t k = 0; k < kMessageLines && !any; ++k) {
    any = stl::WString::Length(g, MessageLine(w, 0, k)) != 0;
  }
  // Without a typed character the portrait and the page marker are left out as well, so an empty
  // message shows at most the backdrop.
  if (!any) return;
  RegisterDrawable(g, AddrOf(w, &MessageWindow::portrait));

  GuestAddr text = AddrOf(w, &MessageWindow::text);
  float spacing = MessageLineSpacing(g, w);
  float half = g.f32(addr::kHalf);
  // One record for the position, one for the faded colour and one for the pending character.
  rex::GuestStackFrame frame(g, sizeof(Vec2) + 16 + 4);
  GuestAddr pos = frame.addr(), colour = frame.addr(sizeof(Vec2)),
            single = frame.addr(sizeof(Vec2) + 16);
  const MessageWindow& m = MessageWindowView(g, w);
  for (uint32_t k = 0; k < kMessageLines; ++k) {
    GuestAddr line = MessageLine(w, 0, k);
    if (stl::WString::Length(g, line) == 0) continue;
    // A centred line is centred as it will be once complete, so it does not move while typed.
    float x = g.f32(kMessageLeftX);
    if (m.lineCentred[k]) {
      float width = GetTextWidth(g, text, stl::WString::Data(g, MessageLine(w, 1, k)));
      x = SubS(g.f32(addr::kScreenCentreX), MulS(width, half));
    }
    x = AddS(x, m.textOffset.x);
    float y = AddS(AddS(g.f32(kMessageBaseLineY), MulS(float(k), spacing)), m.textOffset.y);
    // lineCount also comes from the measured page, so the block keeps its height while lines are
    // still being typed. Three lines move it up by one and a half spacings.
    if (m.centreVertically) y = SubS(y, MulS(MulS(float(m.lineCount), spacing), half));
    Set2Floats(g, pos, x, y);
    TextObjectDrawString(g, text, pos, kTextColour, stl::WString::Data(g, line), 0);
    // Only the line being typed has a character fading in. If a control unit comes next,
    // pendingChar is 0 and the string drawn below is empty.
    if (k == m.lineIndex && m.pendingCharAlpha != 0.0f) {
      g.set_u16(single, m.pendingChar);
      g.set_u16(single + 2, 0);
      // Placed after the width of the typed part, where the character will stand once TypePage
      // appends it, so it fades in without a jump.
      Set2Floats(g, pos, AddS(x, GetTextWidth(g, text, stl::WString::Data(g, line))), y);
      for (uint32_t c = 0; c < 3; ++c) g.set_f32(colour + 4 * c, g.f32(kTextColour + 4 * c));
      g.set_f32(colour + 12, m.pendingCharAlpha);
      TextObjectDrawString(g, text, pos, colour, single, 0);
    }
  }
  // Follows the loop so that a single registration covers the text of all the lines.
  RegisterQuadListIfAny(g, text);
  // PageEnd sets pageComplete on entry and clears it on the advance. Update moves the quads even
  // while they are hidden, so the marker may appear in mid-slide.
  if (m.pageComplete && m.markerEnabled) {
    uint32_t first = m.markerFirst;
    for (uint32_t j = 0; j < kMarkerQuads; ++j) {
      RegisterDrawable(g, AddrOf(w, &MessageWindow::markerQuads) +
                              sizeof(QuadSpriteE) * ((first + j) % kMarkerQuads));
    }
  }
}

}  // namespace qf
