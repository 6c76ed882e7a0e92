/*
 * Runs a full-screen choice menu as a small state machine over a dimmed backdrop. Show picks a
 * list and restarts the machine; Update then steps it through backdrop fade-in, input, a blink on
 * the chosen line, a short hold and fade-out, back to idle. Confirming a choice writes its value
 * and a flag into the game state, where other code can read them. Draw works from the same state,
 * cursor and dim level that the steps maintain, so it changes nothing itself.
 */
#include "scenes/stage/stage_banner.h"

#include "core/drawing/draw_lists.h"
#include "core/flow/dialog_text.h"
#include "core/flow/flow_state_steps.h"
#include "core/image_constants.h"
#include "core/initialisers/initialisers.h"
#include "core/maths/vector_routines.h"
#include "core/packs/text_lookup.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/sound/cue_slot.h"
#include "core/system/platform_services.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "world/display/display_construction.h"
#include "world/display/frame_animators.h"

namespace qf {

using rex::ppc::AddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

namespace {

constexpr uint32_t kListeners = 12;
constexpr int32_t kMaxChoices = 10000;

// No bounds check is made here, so k must stay below kListeners; GetPressedButtons tests the pad
// number first for that reason.
GuestAddr ListenerOf(GuestAddr b, uint32_t k) {
  return AddrOf(b, &StageBanner::listeners) + sizeof(InputListener) * k;
}
// The kind is not checked here. Show vets it before storing it, and the later readers rely on that
// stored value.
const ListRecord& ChoicesOf(Guest g, int32_t kind) {
  return g.ref<ListRecord>(GetTextTableEntry8A(g, uint32_t(kind)));
}
// The choice-flag number of choice `cursor` of `kind`.
int32_t ChoiceFlag(Guest g, int32_t kind, int32_t cursor) {
  // The table entry is read as signed 16-bit, so a stored 0xFFFF counts as -1 and gives flag -1 at
  // cursor 0. Both callers therefore test for a negative flag as well as the upper limit.
  return int32_t(int16_t(g.u16(kChoiceFlagBase + 2 * uint32_t(kind)))) + cursor;
}

}  // namespace

GuestAddr StageBanner::Construct(Guest g, GuestAddr b) {
  // Zeroing has to come first, because the member constructors below write into this same memory.
  crt::Memset(g, b, 0, sizeof(StageBanner));
  g.ref<StageBanner>(b).vtable = StageBanner::kVTable;
  TextObjectConstruct(g, AddrOf(b, &StageBanner::text));
  FaderInit(g, AddrOf(b, &StageBanner::backdrop));
  StateLatchInit(g, AddrOf(b, &StageBanner::state), 0);
  TimedCallbackSlot::Init(g, AddrOf(b, &StageBanner::holdTimer));
  for (uint32_t k = 0; k < kListeners; ++k) InputListener::Construct(g, ListenerOf(b, k));
  ConstructDisplayClass<53>(g, AddrOf(b, &StageBanner::picture));
  for (uint32_t k = 0; k < kListeners; ++k) {
    GuestAddr l = ListenerOf(b, k);
    InputListener::SetActive(g, l, 1);
    g.ref<InputListener>(l).frozenWithGame = 1;
    InputListener::FetchPadState(g, l);
    InputListener::BindActions(g, l, 255, 32, 2);
    g.ref<InputListener>(l).memberIndex = int8_t(k);
  }
  StageBanner& s = g.ref<StageBanner>(b);
  s.state.pending = kBannerIdle;  // the first update settles in the idle state
  s.holdTimer.count = 0;
  s.holdTimer.total = 0;
  s.holdTimer.floor = 0;
  s.kind = 0;
  s.cursor = 0;
  s.text.layer = kMessageLayer;
  float scale = GetLanguageIndex(g) == 0 ? g.f32(addr::kCoordHigh) : g.f32(kMessageTextScale);
  s.text.scaleX = scale;
  s.text.scaleY = scale;
  s.text.shadow = 0;
  s.text.outline = 1;
  GuestAddr backdrop = AddrOf(b, &StageBanner::backdrop);
  FaderSetDrawLayer(g, backdrop, kBackdropLayer);
  FaderSetSortKey(g, backdrop, kBackdropSortKey);
  // A fade of zero frames, so the backdrop starts out clear instead of fading from something.
  FaderFadeToClear(g, backdrop, 0);
  return b;
}

// Bit 0 of flags decides whether the memory is freed too. The returned address is then only a
// value and must not be dereferenced.
GuestAddr StageBanner::DeletingDestructor(Guest g, GuestAddr b, uint32_t flags) {
  Destruct(g, b);
  if (flags & 1) crt::OperatorDelete(g, b);
  return b;
}

// Both refusals come before the first write, so a rejected call leaves a banner already on screen
// undisturbed. Refusing empty lists also matters later: the cursor wrap and the choice lookup in
// HandleInput need at least one entry.
void StageBanner::Show(Guest g, GuestAddr b, int32_t kind) {
  if (kind < 0 || kind >= kBannerKinds) {
    REX_LOG_ONCE(rex::SceneLog(), warn, "stage banner of kind {} refused: kinds are 0 to {}", kind,
                 kBannerKinds - 1);
    return;
  }
  const ListRecord& list = ChoicesOf(g, kind);
  if (list.count <= 0 || !list.first) {
    REX_LOG_ONCE(rex::SceneLog(), warn, "stage banner of kind {} refused: it has no choices", kind);
    return;
  }
  StageBanner& s = g.ref<StageBanner>(b);
  s.holdTimer.count = 0;
  s.holdTimer.total = 0;
  s.holdTimer.floor = 0;
  s.cursor = 0;
  StateLatchInit(g, AddrOf(b, &StageBanner::state), 0);
  s.kind = kind;
  s.dimLevel = g.f32(addr::kCoordHigh);
}

// Merges the newly pressed buttons of every player that has a pad, so they all steer the one
// cursor.
uint32_t StageBanner::GetPressedButtons(Guest g, GuestAddr b) {
  GuestAddr setup = GetPlayerSetup(g);
  uint32_t bits = 0;
  for (int32_t p = 0; p < int32_t(kListeners); ++p) {
    if (!PlayerSetup::HasPad(g, setup, p)) continue;
    // The unsigned cast turns a negative pad number into a huge one, so the single range test
    // below rejects both ends.
    uint32_t pad = uint32_t(PlayerSetup::GetPad(g, setup, p));
    if (pad >= kListeners) continue;  // no listener reads it
    bits |= g.ref<InputListener>(ListenerOf(b, pad)).pad.pressed;
  }
  return bits;
}

namespace {

// State 2: cursor moves and the confirm.
void HandleInput(Guest g, GuestAddr b) {
  uint32_t pressed = StageBanner::GetPressedButtons(g, b);
  StageBanner& s = g.ref<StageBanner>(b);
  const ListRecord& list = ChoicesOf(g, s.kind);
  int32_t count = list.count;
  if (pressed & kPadUpDown) {
    RequestSoundById(g, 0, 0);
    // Down wins if both directions arrive together. The cursor wraps: with 3 choices, down from 2
    // gives 3, then 0; up from 0 gives -1, then 2.
    int32_t cursor = s.cursor + ((pressed & kPadDown) ? 1 : -1);
    if (cursor > count - 1) cursor = 0;
    if (cursor < 0) cursor = count - 1;
    s.cursor = cursor;
  }
  // Tested after the move, so a direction and A pressed in the same frame confirm the new line.
  if (pressed & kPadA) {
    RequestSoundById(g, 1, 0);
    const auto& choice =
        g.ref<BannerChoice>(list.first + sizeof(BannerChoice) * uint32_t(s.cursor));
    GameState& gs = GameStateView(g);
    gs.nextStageType = uint8_t(choice.value);  // the choice-result byte
    int32_t flag = ChoiceFlag(g, s.kind, s.cursor);
    if (flag >= 0 && uint32_t(flag) < kBannerChoiceFlags) {
      // Flags are packed 32 to a word: flag 37 lands in word 1, bit 5. A flag out of range is
      // skipped, but the choice is still confirmed.
      gs.flagWords[flag >> 5] = gs.flagWords[flag >> 5] | (1u << (flag & 31));
    } else {
      REX_LOG_ONCE(rex::SceneLog(), warn, "banner choice flag {} is outside the 64 flags; not set",
                   flag);
    }
    s.state.pending = 3;
  }
}

}  // namespace

// Returns 0 when the newly requested state should run within the same update, and 1 when the work
// for this frame is finished. States change only through pending, which the commit at the top
// picks up on the next call.
uint32_t StageBanner::Step(Guest g, GuestAddr b) {
  StateLatchCommit(g, AddrOf(b, &StageBanner::state));
  StageBanner& s = g.ref<StageBanner>(b);
  bool entered = s.state.changed != 0;
  GuestAddr backdrop = AddrOf(b, &StageBanner::backdrop);
  GuestAddr hold = AddrOf(b, &StageBanner::holdTimer);
  switch (s.state.current) {
    case 0:
      s.state.pending = 1;
      return 0;
    case 1:
      if (entered) {
        float zero = g.f32(addr::kCoordLow);
        FaderFadeToColour(g, backdrop, kBackdropFadeFrames, zero, zero, zero, g.f32(addr::kStateC));
      }
      // The fader advances in Update after the stepping ends, so this wait has to span frames and
      // must return 1.
      if (!s.backdrop.idle) return 1;
      s.state.pending = 2;
      return 0;
    case 2:
      if (entered) s.dimLevel = g.f32(addr::kCoordHigh);
      HandleInput(g, b);
      return 1;
    case 3: {
      if (entered) TimedCallbackSlot::Start(g, hold, kBannerHighlightBlink);
      float dim = SubS(s.dimLevel, g.f32(kBannerDimStep));
      float floor = g.f32(addr::kCoordLow);
      // Clamped at the floor because the blink may last longer than the dimming takes.
      s.dimLevel = dim < floor ? floor : dim;
      if (s.holdTimer.count <= 0) s.state.pending = 4;
      return 1;
    }
    case 4:
      if (entered) {
        TimedCallbackSlot::Start(g, hold, kBannerHold);
        // Forces full dimming, in case the blink ended before the gradual steps got there.
        s.dimLevel = g.f32(addr::kCoordLow);
      }
      if (s.holdTimer.count <= 0) s.state.pending = 5;
      return 1;
    case 5:
      if (entered) FaderFadeToClear(g, backdrop, kBackdropFadeFrames);
      if (!s.backdrop.idle) return 1;
      s.state.pending = kBannerIdle;
      return 0;
    default:
      return 1;
  }
}

// Stepping goes first, so a timer or fade started by a state is already set when the timer and
// fader are processed below.
void StageBanner::Update(Guest g, GuestAddr b) {
  StepUntilDone(rex::SceneLog(), "the stage banner", [&] { return Step(g, b) != 0; });
  TimedCallbackSlot::Invoke(g, AddrOf(b, &StageBanner::holdTimer));
  FaderUpdate(g, AddrOf(b, &StageBanner::backdrop));
}

void StageBanner::Draw(Guest g, GuestAddr b) {
  FaderSubmitQuad(g, AddrOf(b, &StageBanner::backdrop));
  const StageBanner& s = g.ref<StageBanner>(b);
  int16_t state = s.state.current;
  // The text belongs to states 2 to 4 only; the backdrop above is submitted regardless, since it
  // also has to show while fading in and out.
  if (state < 2 || state > 4) return;
  GuestAddr text = AddrOf(b, &StageBanner::text);
  const ListRecord& list = ChoicesOf(g, s.kind);
  int32_t count = list.count;
  if (count > kMaxChoices) {
    REX_LOG_ONCE(rex::SceneLog(), warn, "banner list of {} choices: only {} are drawn", count,
                 kMaxChoices);
    count = kMaxChoices;
  }
  float one = g.f32(addr::kCoordHigh), zero = g.f32(addr::kCoordLow);
  float step = MulS(g.f32(kBannerLineSpacing), FontGetLineHeight(g, text));
  float total = MulS(float(count), step);
  // Centres the block vertically: 3 lines with a step of 20 total 60, so with a half of 0.5 the
  // first line starts 30 above the centre.
  float y = SubS(g.f32(addr::kScreenCentreY), MulS(g.f32(addr::kHalf), total));
  float x = g.f32(addr::kScreenCentreX);
  // Blends between full brightness and the constant: a dim level of 1 gives 1, and a level of 0
  // gives the constant itself.
  float grey = AddS(s.dimLevel, MulS(SubS(one, s.dimLevel), g.f32(addr::kFloat82000D9C)));
  rex::GuestStackFrame frame(g, sizeof(Vec2) + 16);
  GuestAddr pos = frame.addr(), colour = frame.addr(sizeof(Vec2));
  for (int32_t i = 0; i < count; ++i) {
    if (i == s.cursor) {
      for (uint32_t c = 0; c < 4; ++c) g.set_f32(colour + 4 * c, g.f32(kPaletteVec4Red + 4 * c));
      // Bit 1 of the countdown switches the fourth colour component every two counts: 7 and 6 show
      // the line, 5 and 4 hide it.
      if (state == 3) g.set_f32(colour + 12, (s.holdTimer.count & 2) ? one : zero);  // the blink
    } else {
      Set4Floats(g, colour, grey, grey, grey, one);
    }
    Set2Floats(g, pos, x, y);
    const auto& choice = g.ref<BannerChoice>(list.first + sizeof(BannerChoice) * uint32_t(i));
    TextObjectDrawString(g, text, pos, colour, dialog::Text<5, -1>(g, choice.text), kBannerLayout);
    y = AddS(y, step);
  }
  DrawPicture(g, b);
  RegisterQuadListIfAny(g, text);
}

// Draws the picture for the line under the cursor, but only once the progress record has that
// choice's bit set. That is a different record from the flag words HandleInput writes.
void StageBanner::DrawPicture(Guest g, GuestAddr b) {
  const StageBanner& s = g.ref<StageBanner>(b);
  int32_t kind = s.kind;
  if (kind == 0 || kind == 1 || kind == kBannerKindNoPictureLast) return;
  if (kind < 0 || kind >= kBannerKinds) return;
  int32_t flag = ChoiceFlag(g, kind, s.cursor);
  if (flag < 0 || uint32_t(flag) >= kBannerChoiceFlags) return;
  const ProgressData& progress = g.ref<ProgressData>(GetProgressData(g));
  if (!TestBit(progress.kindBits, uint32_t(flag))) return;
  GuestAddr picture = AddrOf(b, &StageBanner::picture);
  const ListRecord& list = ChoicesOf(g, kind);
  if (kind == kBannerKindLastIsNone && s.cursor == list.count - 1) {
    ClearWordAt356(g, picture);
  } else {
    const auto& choice =
        g.ref<BannerChoice>(list.first + sizeof(BannerChoice) * uint32_t(s.cursor));
    // The picture-number table, one signed byte per choice value, is the word pool the flow
    // steps read as the stage difficulty table.
    SetValueClamped99(g, picture, int8_t(g.u8(kStageDifficultyTable + choice.value)));
  }
  // The number must be set or cleared before this call, as the vertices are rebuilt from the
  // picture's current contents.
  rex::CallVirtual<void>(g, picture, GraphicsObject::kSlotUpdateVertices);
  RegisterDrawable(g, picture);
}

// The game rule flag selects between variants 1 and 0 of the record with the same id.
GuestAddr GetPageSetRecord(Guest g, uint32_t id) {
  return GetTextTableEntry8BC(g, id, GameRuleFlagBit(g) ? 1 : 0);
}

}  // namespace qf
