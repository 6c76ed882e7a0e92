// One player's panel of the fighter choice screen: the five pictures bound from the scene's file,
// the steps round the ring of choices (each slides the new picture in), the move to a two-player
// place, the confirmation, the commit of the chosen fighter at teardown, and its drawing; with the
// ring's step and the eased move the panels share with another scene.
#include <array>
#include <cstring>

#include "core/composition/composition_area.h"
#include "core/drawing/draw_lists.h"
#include "core/drawing/fader.h"
#include "core/maths/vector_setters.h"
#include "core/packs/resource_pack.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/shared/step_until_done.h"
#include "core/sound/cue_slot.h"
#include "core/sound/sound.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/fighter_select/fighter_choice.h"
#include "world/display/display_construction.h"
#include "world/display/display_placement.h"

namespace qf {

namespace {

using rex::AddrOf;
using rex::ppc::FmaddS;
using rex::ppc::MulAddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

// 0xCC is 0x88 for right together with 0x44 for left, so a step press without a bit of
// kNextButtons is a step to the left.
constexpr uint32_t kStepButtons = 0xCC;        // left and right, on the d-pad and the stick
constexpr uint32_t kNextButtons = 0x88;        // right
constexpr uint32_t kDecideButtons = 0x401000;  // start, A
constexpr uint32_t kBackButtons = 0x802000;    // back, B
constexpr uint32_t kSoundMove = 0, kSoundStart = 1, kSoundBack = 333;
constexpr int32_t kSlideFrames = 10, kMoveFrames = 20, kConfirmFrames = 40;
constexpr uint32_t kPictureLayer = 11;
// The choice indexes the pictures and the confirmation effects alike, so the two must stay equal
// in number.
static_assert(kConfirmEffects.size() == ChoicePanel::kPictures);

GuestAddr Picture(GuestAddr panel, uint32_t k) {
  return AddrOf(panel, &ChoicePanel::pictures) + uint32_t(sizeof(GraphicsObjectQuad)) * k;
}
// Sets only the pending state. The handlers return 0 after a request that ends their state, which
// makes Update's loop run again, and 1 when they are done for the frame.
void Request(Guest g, GuestAddr panel, int16_t state) {
  g.ref<ChoicePanel>(panel).state.pending = state;
}
// Count and total are set together because the progress ratio is taken from this countdown.
void StartCountdown(Guest g, GuestAddr panel, int32_t frames) {
  g.ref<ChoicePanel>(panel).countdown.count = frames;
  g.ref<ChoicePanel>(panel).countdown.total = frames;
}
void SetAllAlphas(Guest g, GuestAddr panel, float alpha) {
  for (uint32_t k = 0; k < ChoicePanel::kPictures; ++k)
    g.ref<ChoicePanel>(panel).pictures[k].base.colourA[3] = alpha;
}

// Picture k from block k + 1 of the scene's file. A missing file, or a block outside it, leaves
// the picture unbound, and its pivot is only divided by a width that a bind set.
void BindPicture(Guest g, GuestAddr panel, GuestAddr file, uint32_t k) {
  const GuestAddr quad = Picture(panel, k);
  const GuestAddr block =
      LoadedPackBlock(g, file, k + 1, sizeof(GraphicsImageHeader), "the fighter choice pictures");
  if (block) {
    // The bind has to come before the width is read below, since it is what sets the width.
    rex::CallVirtual<void>(g, quad, GraphicsObject::kSlotCreateTexturesFromImageFile, block);
  }
  GraphicsObjectQuad& q = g.ref<ChoicePanel>(panel).pictures[k];
  const int32_t width = q.base.width;
  // Turns a pivot in pixels into a fraction of the picture's width: 128 on a picture 256 wide
  // gives 0.5. The zero test keeps the division defined.
  if (block && width != 0) q.pivot.x = rex::ppc::DivS(g.f32(kChoicePivotX[k]), float(width));
  q.position.x = g.f32(kChoicePictureX);
  q.position.y = g.f32(kChoicePictureY);
  q.pivot.y = g.f32(addr::kCoordHigh);
  q.base.layer = kPictureLayer;
}

// Sides 1 and 2 are the two-player places; any other value, such as the 0 set by Construct, means
// the single place.
float BaseX(Guest g, int32_t side) {
  if (side == 1) return g.f32(kChoicePlayerOneX);
  if (side == 2) return g.f32(kChoicePlayerTwoX);
  return g.f32(kChoicePictureX);
}

// One press is handled per run, in the order step, decide, back: a step pressed together with A
// only steps. Left and right pressed together count as right.
uint32_t InputState(Guest g, GuestAddr panel) {
  ChoicePanel& p = g.ref<ChoicePanel>(panel);
  const uint32_t v = p.listener.pad.pressed;
  if (v & kStepButtons) {
    RequestSoundById(g, kSoundMove, 0);
    p.direction = (v & kNextButtons) ? 1 : 0;
    // The choice changes at once and the slide only shows it, so another panel already skips the
    // new choice while this one is still moving.
    p.choice = Scene4::NextFreeChoice(g, p.scene, p.player, p.choice, p.direction);
    Request(g, panel, ChoicePanel::kSlide);
    return 0;
  }
  // No sound is requested here; ConfirmState plays it on entry.
  if (v & kDecideButtons) {
    Request(g, panel, ChoicePanel::kConfirm);
    return 0;
  }
  if (v & kBackButtons) {
    RequestSoundById(g, kSoundBack, 0);
    // There is no state for backing out: the flag alone makes Update return early from the next
    // call on.
    p.backedOut = 1;
  }
  return 1;
}

// The complement of the countdown's ratio: it rises while the ratio falls, and serves as alpha and
// as the input of the easing.
float ProgressT(Guest g, GuestAddr panel) {
  return SubS(g.f32(addr::kCoordHigh), GetProgressRatio(g, AddrOf(panel, &ChoicePanel::countdown)));
}

// On entry the new picture is put one side offset away from its place, on the side of the pressed
// direction, and then eased home while it fades in and grows. With a base of 640 and an offset of
// 200, a step right starts at 840 and a step left at 440.
uint32_t SlideState(Guest g, GuestAddr panel) {
  if (g.ref<ChoicePanel>(panel).state.changed) {
    StartCountdown(g, panel, kSlideFrames);
    ChoicePanel& p = g.ref<ChoicePanel>(panel);
    const float base = BaseX(g, p.side);
    const float offset = g.f32(kChoiceSideOffset);
    p.current.x = base;
    p.target.x = base;
    // The target takes the present height, so the slide moves along x only.
    p.target.y = float(p.current.y);
    p.current.x = p.direction ? rex::ppc::AddS(base, offset) : SubS(base, offset);
  }
  const float t = ProgressT(g, panel);
  EaseVec2Toward(g, AddrOf(panel, &ChoicePanel::current), AddrOf(panel, &ChoicePanel::target), t);
  SetAllAlphas(g, panel, t);
  const float one = g.f32(addr::kCoordHigh);
  // The cap keeps the angle from passing kSecondPassAngle, so the growth ends there and doesn't
  // turn back before the slide is over.
  const float s = std::min(MulS(g.f32(display_build::kHalfScale), t), one);
  const float w = float(crt::Sin(g, double(MulS(g.f32(comp::kSecondPassAngle), s))));
  // Blends from the small scale at w = 0 to full size at w = 1; a small scale of 0.5 and w = 0.5
  // give 0.75. The neighbours are drawn at the same small scale, so the growth starts from their
  // size.
  const float scale = MulAddS(SubS(one, w), g.f32(kChoiceSmallScale), w);
  g.ref<ChoicePanel>(panel).scale.x = scale;
  g.ref<ChoicePanel>(panel).scale.y = scale;
  if (g.ref<ChoicePanel>(panel).countdown.count < 1) {
    Request(g, panel, ChoicePanel::kInput);
    return 0;
  }
  return 1;
}

// Unlike the slide, this state sets no positions on entry: current and target must be in place
// when it is requested. The scale is reset because a slide that was cut short would leave the
// picture reduced.
uint32_t MoveState(Guest g, GuestAddr panel) {
  if (g.ref<ChoicePanel>(panel).state.changed) {
    StartCountdown(g, panel, kMoveFrames);
    const float one = g.f32(addr::kCoordHigh);
    g.ref<ChoicePanel>(panel).scale.x = one;
    g.ref<ChoicePanel>(panel).scale.y = one;
  }
  const float t = ProgressT(g, panel);
  EaseVec2Toward(g, AddrOf(panel, &ChoicePanel::current), AddrOf(panel, &ChoicePanel::target), t);
  SetAllAlphas(g, panel, t);
  if (g.ref<ChoicePanel>(panel).countdown.count < 1) {
    Request(g, panel, ChoicePanel::kInput);
    return 0;
  }
  return 1;
}

uint32_t ConfirmState(Guest g, GuestAddr panel) {
  ChoicePanel& p = g.ref<ChoicePanel>(panel);
  if (p.state.changed) {
    StartCountdown(g, panel, kConfirmFrames);
    RequestSoundById(g, kSoundStart, 0);
    const int32_t choice = p.choice;
    // A choice outside the table, such as a negative one, gets the start sound but no effect of
    // its own.
    if (choice >= 0 && choice < int32_t(kConfirmEffects.size())) {
      PlaySoundEffectById(g, kConfirmEffects[size_t(choice)], 0);
    }
    // Done on entry, so joining closes as soon as one player confirms and not when the countdown
    // ends.
    g.ref<Scene4>(g.ref<ChoicePanel>(panel).scene).joinOpen = 0;
  }
  // The ratio is used directly here, not its complement, so the values below fall with the
  // countdown: the other pictures fade by their alpha, while the chosen one keeps its alpha and
  // has its colourB scaled.
  const float r = GetProgressRatio(g, AddrOf(panel, &ChoicePanel::countdown));
  for (uint32_t k = 0; k < ChoicePanel::kPictures; ++k) {
    if (int32_t(k) == g.ref<ChoicePanel>(panel).choice) {
      const float c = MulS(r, g.f32(kMirrorShrink));
      Set3Floats(g, AddrOf(Picture(panel, k), &GraphicsObject::colourB), c, c, c);
    } else {
      g.ref<ChoicePanel>(panel).pictures[k].base.colourA[3] = r;
    }
  }
  if (g.ref<ChoicePanel>(panel).countdown.count < 1) {
    Request(g, panel, ChoicePanel::kConfirmed);
    return 0;
  }
  return 1;
}

// The last state: it requests no other, and the flag makes Update return before the machine or the
// countdown runs again.
uint32_t ConfirmedState(Guest g, GuestAddr panel) {
  g.ref<ChoicePanel>(panel).confirmed = 1;
  return 1;
}

// Indexed by the state number, so the order must follow ChoicePanel's state constants; the
// assertion below checks only the number of handlers.
constexpr auto kStateHandlers = std::to_array<StateHandler>({
    InputState,
    SlideState,
    MoveState,
    ConfirmState,
    ConfirmedState,
});
static_assert(kStateHandlers.size() == size_t(ChoicePanel::kStates));

// How a picture beside the chosen one is drawn.
struct NeighbourRow {
  int32_t sortKey;
  bool after;  // drawn at the current x plus the side offset, else minus it
};
constexpr NeighbourRow kPrevious{1, false}, kNext{2, true};

void DrawNeighbour(Guest g, GuestAddr panel, uint32_t k, const NeighbourRow& row) {
  ChoicePanel& p = g.ref<ChoicePanel>(panel);
  GraphicsObjectQuad& q = p.pictures[k];
  const float offset = g.f32(kChoiceSideOffset);
  // Placed from the current position and not from the base, so the neighbours travel with the
  // chosen picture during a slide or a move.
  q.position.x = row.after ? rex::ppc::AddS(p.current.x, offset) : SubS(p.current.x, offset);
  q.position.y = float(p.current.y);
  q.base.sortKey = row.sortKey;
  const float dim = g.f32(kChoiceDimColour);
  // Three components are written and the alpha is left alone, so the fades made by the states also
  // apply to the dimmed pictures.
  Set3Floats(g, AddrOf(Picture(panel, k), &GraphicsObject::colourA), dim, dim, dim);
  const float small = g.f32(kChoiceSmallScale);
  g.ref<ChoicePanel>(panel).pictures[k].scale.x = small;
  g.ref<ChoicePanel>(panel).pictures[k].scale.y = small;
}

}  // namespace

// Steps round the ring 0 to 4, where 4 takes part only when its unlock bit is set: right from 3
// gives 4 or else 0, and left from 0 gives 4 or else 3. A negative choice gives 0 in either
// direction, which Activate uses as its start.
int32_t StepChoice(Guest g, GuestAddr, int32_t choice, uint32_t direction) {
  if (choice < 0) return 0;
  if (choice > ChoicePanel::kLastChoice) choice = ChoicePanel::kLastChoice;
  const bool unlocked = (uint32_t(GameStateView(g).flagWords[0]) & kFifthChoiceUnlockBit) != 0;
  if (direction) {
    const int32_t n = choice + 1;
    if (n > ChoicePanel::kLastChoice) return 0;
    if (n == ChoicePanel::kLastChoice) return unlocked ? n : 0;
    return n;
  }
  const int32_t n = choice - 1;
  if (n >= 0) return n;
  return unlocked ? ChoicePanel::kLastChoice : ChoicePanel::kLastChoice - 1;
}

// Takes one step and then one more for each active panel found on the result: if the other player
// holds 1, a step right from 0 gives 2. The function only computes, so Draw can ask it for the
// neighbours without changing a choice.
int32_t Scene4::NextFreeChoice(Guest g, GuestAddr scene, int32_t player, int32_t choice,
                               uint32_t direction) {
  int32_t n = StepChoice(g, scene, choice, direction);
  for (uint32_t i = 0; i < kPanels; ++i) {
    if (int32_t(i) == player) continue;
    const GuestAddr other = g.ref<Scene4>(scene).panels[i];
    if (!other || !g.ref<ChoicePanel>(other).active) continue;
    if (g.ref<ChoicePanel>(other).choice == n) n = StepChoice(g, scene, n, direction);
  }
  return n;
}

// Moves v in place by a share s of the way that is left, so repeated calls add up and don't
// measure from a fixed start. From 100 towards 200, shares of 0.25 and then 0.5 give 125 and then
// 162.5.
void EaseVec2Toward(Guest g, GuestAddr v, GuestAddr target, float t) {
  const float s = float(crt::Sin(g, double(MulS(g.f32(comp::kSecondPassAngle), t))));
  Vec2& p = g.ref<Vec2>(v);
  const Vec2& to = g.ref<Vec2>(target);
  p.x = FmaddS(SubS(to.x, p.x), s, p.x);
  p.y = FmaddS(SubS(to.y, p.y), s, p.y);
}

// The scene's picture file has to be set before this runs, since the pictures are bound here. The
// pictures are constructed before they are bound, and the block is cleared before anything is
// built in it.
void ChoicePanel::Construct(Guest g, GuestAddr panel, GuestAddr scene, int32_t player) {
  // The block comes from a heap of used memory: what the steps leave alone reads 0.
  std::memset(g.host(panel), 0, sizeof(ChoicePanel));
  g.ref<ChoicePanel>(panel).vtable = ChoicePanel::kVTable;
  const GuestAddr listener = AddrOf(panel, &ChoicePanel::listener);
  InputListener::Construct(g, listener);
  StateLatchInit(g, AddrOf(panel, &ChoicePanel::state), kInput);
  TimedCallbackSlot& c = g.ref<ChoicePanel>(panel).countdown;
  c.table = addr::kDefaultCallbackTable;
  c.count = 0;
  c.total = 0;
  c.floor = 0;
  SetVec2Default(g, AddrOf(panel, &ChoicePanel::current));
  SetVec2Default(g, AddrOf(panel, &ChoicePanel::target));
  SetVec2Default(g, AddrOf(panel, &ChoicePanel::scale));
  for (uint32_t k = 0; k < kPictures; ++k) GraphicsObjectQuad::Construct(g, Picture(panel, k));
  ChoicePanel& p = g.ref<ChoicePanel>(panel);
  p.scene = scene;
  p.player = player;
  p.choice = 0;
  const GuestAddr file = g.ref<Scene4>(scene).picturesFile;
  for (uint32_t k = 0; k < kPictures; ++k) BindPicture(g, panel, file, k);
  ChoicePanel& q = g.ref<ChoicePanel>(panel);
  q.current.x = g.f32(kChoicePictureX);
  q.current.y = g.f32(kChoicePictureY);
  // With the target equal to the current position, the panel rests until a state sets something
  // else.
  q.target = Vec2(q.current);
  q.side = 0;
  q.scale.x = g.f32(addr::kCoordHigh);
  q.scale.y = g.f32(addr::kCoordHigh);
  q.confirmed = 0;
  q.backedOut = 0;
  q.direction = 0;
  // Only player 0's panel starts active; another one is neither updated nor drawn until Activate.
  q.active = player == 0 ? 1 : 0;
  InputListener::SetActive(g, listener, 1);
  g.ref<ChoicePanel>(panel).listener.frozenWithGame = 1;
  InputListener::FetchPadState(g, listener);
  InputListener::BindActions(g, listener, 255, 32, 2);
  const GuestAddr setup = GetPlayerSetup(g);
  if (PlayerSetup::HasPad(g, setup, player)) {
    g.ref<ChoicePanel>(panel).listener.memberIndex = int8_t(PlayerSetup::GetPad(g, setup, player));
  }
}

void ChoicePanel::Destruct(Guest g, GuestAddr panel) {
  g.ref<ChoicePanel>(panel).vtable = ChoicePanel::kVTable;
  // The commit depends on active alone: an active panel hands over the choice it holds, confirmed
  // or not, and an inactive one leaves the player's record untouched.
  if (g.ref<ChoicePanel>(panel).active) {
    const int32_t choice = g.ref<ChoicePanel>(panel).choice;
    // A choice outside the table commits nothing (it never is one: the ring holds 0..4).
    if (choice >= 0 && choice < int32_t(kPictures)) {
      // Records are numbered from 1 here: player 0 with choice 2 fills record 1 from the third
      // word of the entry table.
      GameState::FillRecord36FromTable(g, GetGameState(g),
                                       uint32_t(g.ref<ChoicePanel>(panel).player + 1),
                                       g.u32(kChoiceEntryTable + 4 * uint32_t(choice)));
    }
  }
  // Goes from the last picture to the first; the decrement inside the test lets the unsigned index
  // reach 0 without wrapping into the body.
  for (uint32_t k = kPictures; k-- > 0;) GraphicsObject::Destruct(g, Picture(panel, k));
  InputListener::Destruct(g, AddrOf(panel, &ChoicePanel::listener));
}

void ChoicePanel::Activate(Guest g, GuestAddr panel) {
  ChoicePanel& p = g.ref<ChoicePanel>(panel);
  p.active = 1;
  p.choice = -1;
  // Starting from -1, the step gives 0 and then passes choices held by active panels, so a second
  // player joining while the first holds 0 gets 1.
  p.choice = Scene4::NextFreeChoice(g, p.scene, p.player, -1, 1);
  SetAllAlphas(g, panel, g.f32(addr::kCoordLow));
  // The pad is read without the HasPad test that Construct makes, so the player's pad should be
  // assigned before the panel is activated.
  g.ref<ChoicePanel>(panel).listener.memberIndex =
      int8_t(PlayerSetup::GetPad(g, GetPlayerSetup(g), g.ref<ChoicePanel>(panel).player));
}

uint32_t ChoicePanel::RunState(Guest g, GuestAddr panel) {
  return RunStateTable(g, panel, AddrOf(panel, &ChoicePanel::state), kStateHandlers);
}

void ChoicePanel::Update(Guest g, GuestAddr panel) {
  const ChoicePanel& p = g.ref<ChoicePanel>(panel);
  if (p.confirmed || p.backedOut || p.active != 1) return;
  // The loop repeats while a handler returns 0, so a press and the first step of its slide fall in
  // the same frame. The countdown is invoked after the states, so one started in this frame is
  // already served in it.
  StepUntilDone(rex::SceneLog(), "a choice panel's state machine",
                [&] { return RunState(g, panel) != 0; });
  TimedCallbackSlot::Invoke(g, AddrOf(panel, &ChoicePanel::countdown));
}

void ChoicePanel::Draw(Guest g, GuestAddr panel) {
  if (!g.ref<ChoicePanel>(panel).active) return;
  const ChoicePanel& p = g.ref<ChoicePanel>(panel);
  const int32_t choice = p.choice;
  // Both neighbours are worked out anew on each draw, because the other player may have moved
  // since. Pictures that are neither chosen nor a neighbour are not registered and so don't
  // appear.
  const int32_t previous = Scene4::NextFreeChoice(g, p.scene, p.player, choice, 0);
  const int32_t next = Scene4::NextFreeChoice(g, p.scene, p.player, choice, 1);
  for (uint32_t k = 0; k < kPictures; ++k) {
    const int32_t n = int32_t(k);
    if (n == choice) {
      ChoicePanel& c = g.ref<ChoicePanel>(panel);
      GraphicsObjectQuad& q = c.pictures[k];
      q.position = Vec2(c.current);
      q.base.sortKey = 0;
      const float one = g.f32(addr::kCoordHigh);
      Set3Floats(g, AddrOf(Picture(panel, k), &GraphicsObject::colourA), one, one, one);
      g.ref<ChoicePanel>(panel).pictures[k].scale = Vec2(g.ref<ChoicePanel>(panel).scale);
    } else if (n == previous) {
      DrawNeighbour(g, panel, k, kPrevious);
    } else if (n == next) {
      DrawNeighbour(g, panel, k, kNext);
    } else {
      continue;
    }
    // The vertices are rebuilt after position, colour and scale are set and before the picture is
    // registered, so that what is drawn matches this frame's values.
    rex::CallVirtual<void>(g, Picture(panel, k), GraphicsObject::kSlotUpdateVertices);
    RegisterDrawable(g, Picture(panel, k));
  }
}

}  // namespace qf
