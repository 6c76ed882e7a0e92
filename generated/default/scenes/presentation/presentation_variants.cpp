// The five presentation classes: their rows, the pictures' set-up, the state machine that runs a
// class's rows, and each class's picture motion over the progress ratio.
#include <algorithm>

#include "core/drawing/fader.h"
#include "core/drawing/render_states.h"
#include "core/image_constants.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/records/save_blocks.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/presentation/presentation_layer.h"
#include "scenes/presentation/presentation_variants.h"

namespace qf {

namespace {

using rex::AddrOf;
using rex::ppc::AddS;
using rex::ppc::DivS;
using rex::ppc::FmaddS;
using rex::ppc::MulS;
using rex::ppc::SubS;
using E = PresentationEntry;
using W = PresentationWait;
using A = PresentationAction;

// Plays one of five picture presentations from a table of rows. The state machine looks up the row
// of the layer's current state, does its entry work, tests its wait, then performs its action and
// requests the following row; the finish row raises the layer's finished flag instead. The
// pictures move apart from those rows: each Animate turns the layer's frame counter into a ratio
// capped at 1 and blends positions between a start and an end. Both halves share the guest layer,
// whose frame counter also serves as a wait.
constexpr PresentationStateRow kOpaque{.action = A::kOpaque};
constexpr PresentationStateRow kFinish{.action = A::kFinish};
constexpr PresentationStateRow kOpaqueThenClear{.action = A::kOpaqueThenClear};
// Loads the countdown on entry and passes once its count is 0 or less. Countdown(460, A::kClear)
// keeps the black of the row before it until 460 has run down, and only then starts the fade to
// clear.
constexpr PresentationStateRow Countdown(int32_t frames, A action) {
  return {
      .entry = E::kCountdown, .entryValue = frames, .wait = W::kCountdownOver, .action = action};
}
constexpr PresentationStateRow Idle(A action) {
  return {.wait = W::kWindowIdle, .action = action};
}
// Pushes one message on entry, then waits until the window is idle. `other` replaces `message`
// when the player set-up's first byte equals `selector`, and -1 switches that choice off.
// PushThenIdle(3, 3, 4) pushes 4 for a byte of 3 and otherwise 3.
constexpr PresentationStateRow PushThenIdle(int32_t message, int32_t selector, int32_t other) {
  return {.entry = E::kPushMessage,
          .entryValue = message,
          .altSelector = selector,
          .altValue = other,
          .wait = W::kWindowIdle};
}
// Compares with the layer's running frame counter, which the state machine does not reset on
// entry. Frames(3000) passes when the counter itself reaches 3000, not 3000 frames after the row
// began.
constexpr PresentationStateRow Frames(int32_t frames) {
  return {.wait = W::kFrames, .waitFrames = frames};
}

float K(Guest g, GuestAddr a) {
  return g.f32(a);
}
GraphicsObjectQuad& Pic(Guest g, GuestAddr layer, uint32_t i) {
  return g.ref<PresentationLayer>(layer).pictures[i];
}
GuestAddr MaterialWord(GuestAddr layer, uint32_t i) {
  return AddrOf(layer, &PresentationLayer::pictures) + uint32_t(sizeof(GraphicsObjectQuad)) * i +
         uint32_t(offsetof(GraphicsObject, material) + offsetof(MaterialBlock, address));
}
float W_(const GraphicsObjectQuad& q) {
  return float(int32_t(q.base.width));
}
float H_(const GraphicsObjectQuad& q) {
  return float(int32_t(q.base.height));
}
bool DisplayModeOne(Guest g) {
  return Settings::GetDisplayMode(g, GetSettings(g)) == 1;
}

constexpr GuestAddr kRateA = 0x82089164;

}  // namespace

// Indexed by PresentationClass, so the order of the rows must match that enum. `stateCount` has to
// equal the number of rows listed in `states`, because the state machine stops at it. `rate` is
// the address of a float, not the rate itself.
constexpr std::array<PresentationClassRow, kLayerClasses> kClassRows = {{
    {.name = "A",
     .vtable = kPresentationLayerAClass.image,
     .pictures = 2,
     .fileName = 0x820891E0,
     .pictureTable = 0x829214F8,
     .message = 1,
     .track = 12,
     .fadeInAlways = false,
     .rate = kRateA,
     .states = {kOpaque, Countdown(460, A::kClear), Idle(A::kNext), Frames(3000), kFinish},
     .stateCount = 5},
    {.name = "B",
     .vtable = kPresentationLayerBClass.image,
     .pictures = 5,
     .fileName = 0x820891E8,
     .pictureTable = 0x82921500,
     .message = 0,
     .track = 20,
     .fadeInAlways = true,
     .rate = 0x8208917C,
     .states = {kOpaque, Countdown(32, A::kClear), Frames(1312), kFinish},
     .stateCount = 4},
    {.name = "C",
     .vtable = kPresentationLayerCClass.image,
     .pictures = 2,
     .fileName = 0x820891F0,
     .pictureTable = 0x82921514,
     .message = 1,
     .track = 20,
     .fadeInAlways = true,
     .rate = 0x82089194,
     .states = {kOpaque, Idle(A::kClear), PushThenIdle(2, -1, 0), PushThenIdle(3, 3, 4), kFinish},
     .stateCount = 5},
    {.name = "D",
     .vtable = kPresentationLayerDClass.image,
     .pictures = 2,
     .fileName = 0x820891F8,
     .pictureTable = 0x8292151C,
     .message = 0,
     .track = 12,
     .fadeInAlways = false,
     .rate = kRateA,
     .states = {kOpaqueThenClear, Frames(3000), kFinish},
     .stateCount = 3},
    {.name = "E",
     .vtable = kPresentationLayerEClass.image,
     .pictures = 3,
     .fileName = 0x82089200,
     .pictureTable = 0x82921524,
     .message = 1,
     .track = 12,
     .fadeInAlways = true,
     .rate = kRateA,
     .states = {kOpaque, Idle(A::kClear), PushThenIdle(2, 6, 3), Frames(3000), kFinish},
     .stateCount = 5},
}};
static_assert(kClassRows[kLayerA].pictures == 2 && kClassRows[kLayerB].pictures == 5 &&
              kClassRows[kLayerC].pictures == 2 && kClassRows[kLayerD].pictures == 2 &&
              kClassRows[kLayerE].pictures == 3);
// Each further picture adds 224 bytes: 4988 for two, 4988 + 224 = 5212 for three, 4988 + 3 * 224 =
// 5660 for five.
static_assert(kClassRows[kLayerA].bytes() == 4988 && kClassRows[kLayerB].bytes() == 5660 &&
              kClassRows[kLayerE].bytes() == 5212);

const std::array<PresentationClassRow, kLayerClasses> kPresentationClasses = kClassRows;

// For A, B, C and E the position along the axis of motion is the one Animate yields at ratio 0, so
// the motion begins without a jump. The formulas here and there have to be changed together.
void SetUpPresentationPicture(Guest g, GuestAddr layer, PresentationClass c, uint32_t i) {
  GraphicsObjectQuad& q = Pic(g, layer, i);
  const float one = K(g, addr::kCoordHigh);
  switch (c) {
    case kLayerA:
    case kLayerB:
      q.pivot.y = one;
      q.position.y = K(g, addr::kScreenHeight);
      return;
    case kLayerC:
    case kLayerD:
      q.pivot.y = one;
      q.position.y = K(g, addr::kScreenHeight);
      if (i == 0) {
        SetStateWordOne(g, MaterialWord(layer, i));
        return;
      }
      if (c == kLayerC) {
        Pic(g, layer, i).pivot.x = one;
        const GraphicsObjectQuad& p = Pic(g, layer, i);
        Pic(g, layer, i).position.x =
            FmaddS(MulS(K(g, 0x82000DA4), W_(p)), p.scale.x, K(g, addr::kScreenWidth));
      } else {
        Pic(g, layer, i).pivot.x = K(g, addr::kCoordLow);
        const GraphicsObjectQuad& p = Pic(g, layer, i);
        Pic(g, layer, i).position.x = MulS(MulS(-W_(p), p.scale.x), K(g, 0x82016F50));
      }
      SetStateWordTwo(g, MaterialWord(layer, i));
      // The shift is added after y has been set to the screen height. It lasts through the motion,
      // because the Animate routines of C and D write x only.
      if (DisplayModeOne(g)) {
        Pic(g, layer, i).position.y = AddS(Pic(g, layer, i).position.y, K(g, 0x82000B68));
      }
      return;
    case kLayerE:
      if (i < 2) {
        q.position.y = K(g, addr::kCoordLow);
        return;
      }
      q.position.x = K(g, 0x82000D84);
      q.pivot.x = K(g, addr::kHalf);
      q.pivot.y = one;
      q.position.y = FmaddS(MulS(K(g, 0x820011E8), H_(q)), q.scale.y, K(g, addr::kScreenHeight));
      return;
    default:
      return;
  }
}

namespace {

// The state machine of class `c`: the row of the current state, its entry work and then its wait.
uint32_t RunPresentationStates(Guest g, GuestAddr layer, PresentationClass c) {
  // The commit comes first because it makes the row requested by the last call current; `current`
  // and `changed` are read from its result.
  StateLatchCommit(g, AddrOf(layer, &PresentationLayer::state));
  const PresentationClassRow& cls = kPresentationClasses[c];
  const int16_t s = g.ref<PresentationLayer>(layer).state.current;
  // A state outside the table does nothing and reports 1. Class D has three rows, so both -1 and 3
  // stop here.
  if (s < 0 || uint32_t(s) >= cls.stateCount) return 1;
  const PresentationStateRow& row = cls.states[uint32_t(s)];
  const GuestAddr window = AddrOf(layer, &PresentationLayer::messageWindow);
  // Entry work runs only while the latch reports a change, so a row that has to wait does not
  // restart its countdown or push its message again.
  if (g.ref<PresentationLayer>(layer).state.changed) {
    if (row.entry == E::kCountdown) {
      TimedCallbackSlot::Start(g, AddrOf(layer, &PresentationLayer::countdown), row.entryValue);
    } else if (row.entry == E::kPushMessage) {
      const bool other = row.altSelector >= 0 && g.u8(GetPlayerSetup(g)) == row.altSelector;
      MessageWindow::PushMessage(g, window, uint32_t(other ? row.altValue : row.entryValue));
    }
  }
  const PresentationLayer& l = g.ref<PresentationLayer>(layer);
  bool ready = true;
  switch (row.wait) {
    case W::kNone:
      break;
    case W::kCountdownOver:
      ready = l.countdown.count <= 0;
      break;
    case W::kWindowIdle:
      ready = MessageWindow::IsIdle(g, window) != 0;
      break;
    case W::kFrames:
      ready = l.frameCounter.count >= row.waitFrames;
      break;
  }
  if (!ready) return 1;
  const GuestAddr fader = AddrOf(layer, &PresentationLayer::fader);
  const float black = K(g, addr::kCoordLow), one = K(g, addr::kCoordHigh);
  switch (row.action) {
    case A::kFinish:
      // No further row is requested, so the machine stays on this one and sets the flag again on
      // each call. Scene12's play state reads it to leave.
      g.ref<PresentationLayer>(layer).finished = 1;
      return 1;
    case A::kOpaque:
      FaderFadeToColour(g, fader, 0, black, black, black, one);
      break;
    case A::kClear:
      FaderFadeToClear(g, fader, PresentationLayer::kClearFrames);
      break;
    case A::kOpaqueThenClear:
      FaderFadeToColour(g, fader, 0, black, black, black, one);
      FaderFadeToClear(g, fader, PresentationLayer::kClearFrames);
      break;
    case A::kNext:
      break;
  }
  StateLatch& latch = g.ref<PresentationLayer>(layer).state;
  // This is only a request, which the commit at the top of the next call makes current. The 0
  // reports that another row is due; a waiting row reports 1.
  latch.pending = int16_t(latch.current + 1);
  return 0;
}

// The progress ratio: the frames times the class's rate, up to one.
float Progress(Guest g, GuestAddr layer, PresentationClass c) {
  // With a rate of 0.001, say, 250 frames would give 0.25 and 1000 or more would give 1. The cap
  // holds the pictures at their end positions.
  const float t = MulS(float(int32_t(g.ref<PresentationLayer>(layer).frameCounter.count)),
                       K(g, kPresentationClasses[c].rate));
  return std::min(K(g, addr::kCoordHigh), t);
}

// The texture of picture 0 scrolls by `step` over its scaled width every frame; a picture with no
// image (width 0) does not scroll.
void ScrollTexture(Guest g, GuestAddr layer, GuestAddr step) {
  GraphicsObjectQuad& p = Pic(g, layer, 0);
  const float width = MulS(W_(p), p.scale.x);
  if (width == 0.0f) return;
  // Both u edges move by the same amount, so the visible slice keeps its size. The offset
  // accumulates per call, unlike the positions, which are worked out anew from the frame counter.
  // A step of 2 over a scaled width of 400 would add 0.005.
  const float d = DivS(K(g, step), width);
  p.uv0.x = AddS(p.uv0.x, d);
  p.uv1.x = AddS(p.uv1.x, d);
}

}  // namespace

// Binds each class to the shared routines through its table index. Bit 0 of `flags` decides
// whether the block is freed after the teardown; the address returned is then only a value and
// must not be read through.
#define QF_PRESENTATION_FORWARDERS(X)                                                            \
  GuestAddr PresentationLayer##X::Construct(Guest g, GuestAddr layer, uint32_t from13) {         \
    return ConstructPresentation(g, layer, from13, kLayer##X);                                   \
  }                                                                                              \
  GuestAddr PresentationLayer##X::DeletingDestructor(Guest g, GuestAddr layer, uint32_t flags) { \
    DestructPresentation(g, layer, kLayer##X);                                                   \
    if (flags & 1) crt::OperatorDelete(g, layer);                                                \
    return layer;                                                                                \
  }                                                                                              \
  uint32_t PresentationLayer##X::RunState(Guest g, GuestAddr layer) {                            \
    return RunPresentationStates(g, layer, kLayer##X);                                           \
  }
QF_PRESENTATION_FORWARDERS(A)
QF_PRESENTATION_FORWARDERS(B)
QF_PRESENTATION_FORWARDERS(C)
QF_PRESENTATION_FORWARDERS(D)
QF_PRESENTATION_FORWARDERS(E)
#undef QF_PRESENTATION_FORWARDERS

void PresentationLayerA::Animate(Guest g, GuestAddr layer) {
  const float r = Progress(g, layer, kLayerA);
  // The share of the screen height still left in y shrinks as the scaled picture height takes
  // over. For a screen of 720 and a scaled height of 1000, y is 720 at ratio 0, 360 + 500 = 860 at
  // half and 1000 at the end.
  const float rest = MulS(K(g, addr::kScreenHeight), SubS(K(g, addr::kCoordHigh), r));
  for (uint32_t i = 0; i < 2; ++i) {
    GraphicsObjectQuad& p = Pic(g, layer, i);
    p.position.y = FmaddS(r, MulS(H_(p), p.scale.y), rest);
  }
}

void PresentationLayerB::Animate(Guest g, GuestAddr layer) {
  const float r = Progress(g, layer, kLayerB);
  const float rest = MulS(K(g, addr::kScreenHeight), SubS(K(g, addr::kCoordHigh), r));
  for (uint32_t i = 0; i < 5; ++i) {
    GraphicsObjectQuad& p = Pic(g, layer, i);
    const float h = i == 0 ? H_(p) : MulS(K(g, 0x82000DA4), H_(p));
    p.position.y = FmaddS(r, MulS(h, p.scale.y), rest);
  }
}

void PresentationLayerC::Animate(Guest g, GuestAddr layer) {
  const float r = Progress(g, layer, kLayerC);
  // The scroll does not depend on the ratio, so the texture of picture 0 keeps moving after
  // picture 1 has arrived.
  ScrollTexture(g, layer, 0x8201480C);
  GraphicsObjectQuad& p = Pic(g, layer, 1);
  const float start = FmaddS(MulS(K(g, 0x82000DA4), W_(p)), p.scale.x, K(g, addr::kScreenWidth));
  // For a start of 1600 and a screen width of 1280, ratio 0.25 gives 0.75 * 1600 + 0.25 * 1280 =
  // 1520; at ratio 1 x equals the screen width.
  p.position.x = FmaddS(SubS(K(g, addr::kCoordHigh), r), start, MulS(r, K(g, addr::kScreenWidth)));
}

void PresentationLayerD::Animate(Guest g, GuestAddr layer) {
  const float r = Progress(g, layer, kLayerD);
  ScrollTexture(g, layer, 0x82000DA4);
  GraphicsObjectQuad& p = Pic(g, layer, 1);
  const float start = MulS(MulS(-W_(p), p.scale.x), K(g, 0x820891AC));
  p.position.x = FmaddS(SubS(K(g, addr::kCoordHigh), r), start, MulS(r, K(g, addr::kCoordLow)));
}

void PresentationLayerE::Animate(Guest g, GuestAddr layer) {
  const float r = Progress(g, layer, kLayerE);
  const float back = SubS(K(g, addr::kCoordHigh), r);
  for (uint32_t i = 0; i < 2; ++i) {
    GraphicsObjectQuad& p = Pic(g, layer, i);
    // A picture taller than the screen ends at a negative y: a scaled height of 2000 on a screen
    // of 720 gives -1280.
    const float end = SubS(K(g, addr::kScreenHeight), MulS(H_(p), p.scale.y));
    p.position.y = FmaddS(back, K(g, addr::kCoordLow), MulS(r, end));
  }
  GraphicsObjectQuad& p = Pic(g, layer, 2);
  const float start = FmaddS(MulS(K(g, 0x820011E8), H_(p)), p.scale.y, K(g, addr::kScreenHeight));
  const float end = DisplayModeOne(g) ? K(g, 0x82018E20) : K(g, addr::kScreenHeight);
  p.position.y = FmaddS(back, start, MulS(r, end));
}

}  // namespace qf
