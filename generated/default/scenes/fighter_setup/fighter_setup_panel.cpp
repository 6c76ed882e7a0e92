// A fighter setup panel's construction and teardown, its stat rows (set-up and editing), its
// per-frame update with the portrait pulse, and its state machine: stat allocation, the slide to a
// place, the fighter choice, the switch between fighters and the confirmed fighter.
#include "scenes/fighter_setup/fighter_setup_panel.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/drawing/fader.h"
#include "core/image_constants.h"
#include "core/maths/vector_setters.h"
#include "core/packs/resource_pack.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/records/profile_records.h"
#include "core/shared/step_until_done.h"
#include "core/sound/cue_slot.h"
#include "platform/guest_addresses.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/fighter_select/fighter_choice.h"
#include "scenes/fighter_setup/scene5or6.h"
#include "world/display/display_construction.h"
#include "world/display/trig_ease.h"

namespace qf {

namespace {

using rex::AddrOf;
using rex::ppc::AddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

// The panel's input word (the newly pressed buttons).
constexpr uint32_t kForward = 0x88, kStep = 0xCC;  // right, either of right and left
// 0x33 holds both row directions and 0x22 only the downward ones, so a row key outside 0x22 moves
// up; with both held, down wins.
constexpr uint32_t kNextRow = 0x22, kRowKeys = 0x33;
constexpr uint32_t kConfirmKeys = 0x401000;  // start, A
constexpr uint32_t kResetRow = 0x10000, kFillRow = 0x20000;
constexpr uint32_t kSoundMove = 0, kSoundConfirm = 1;
constexpr int32_t kSlideFrames = 20, kSwitchFrames = 10, kConfirmFrames = 10, kPulseFrames = 40;
constexpr uint32_t kPanelLayer = 11;
constexpr int32_t kPanelOrder = -9, kPortraitOrder = -7, kTextOrder = -10;
constexpr uint32_t kPortraitViewport = 0, kPanelPresetC = 3;
// The layout file's blocks: the panel's texture, then the portraits from block 2.
constexpr uint32_t kTextureBlock = 1, kFirstPortraitBlock = 2;
// The profile flag that raises the stat maxima (GameState +1177 bit 0x02).
constexpr uint8_t kRaisedMaxima = ProfileRecord::kCollidable;
// The stage types below which a fighter of item 0 gets the default bonus stats.
constexpr int32_t kDefaultBonusBelowType = 3;

// The fighter item a chosen fighter id (GameState +985 + player, unsigned) starts the cursor on.
struct CursorRow {
  uint8_t id;
  int32_t item;
};
// Ids outside this list fall back to kCursorOtherwise, item 0, the same item as id 2.
constexpr auto kCursorById = std::to_array<CursorRow>({
    {1, 4},
    {2, 0},
    {3, 1},
    {4, 2},
    {5, 3},
});
constexpr int32_t kCursorOtherwise = 0;

FighterSetupPanel& View(Guest g, GuestAddr panel) {
  return g.ref<FighterSetupPanel>(panel);
}
SlotRecord& Record(Guest g, GuestAddr panel) {
  return g.ref<SlotRecord>(FighterSetupPanel::RecordOf(g, panel));
}
GuestAddr Portrait(GuestAddr panel, uint32_t k) {
  return FighterSetupPanel::PortraitAt(panel, k);
}
uint32_t Input(Guest g, GuestAddr panel) {
  return View(g, panel).listener.pad.pressed;
}
// Returns 0 so that a handler can end with "return Request(...)". In Update's loop 0 means not
// done, so the requested state runs in the same frame instead of one frame later.
uint32_t Request(Guest g, GuestAddr panel, int16_t state) {
  View(g, panel).state.pending = state;
  return 0;
}
bool OnEntry(Guest g, GuestAddr panel) {
  return View(g, panel).state.changed != 0;
}
GuestAddr Animation(GuestAddr panel) {
  return AddrOf(panel, &FighterSetupPanel::animation);
}
// c1 less countdown A's ratio: 0 when an animation starts, 1 when it has run.
float Progress(Guest g, GuestAddr panel) {
  return SubS(g.f32(addr::kCoordHigh), GetProgressRatio(g, Animation(panel)));
}
bool AnimationDone(Guest g, GuestAddr panel) {
  return View(g, panel).animation.count <= 0;
}
void SetFades(Guest g, GuestAddr panel, float t) {
  View(g, panel).portraitFade = t;
  View(g, panel).neighbourFade = t;
}
// Eases the position toward the target by t, which the callers take from Progress. The target must
// be set before the first call.
void Ease(Guest g, GuestAddr panel, float t) {
  EaseVec2Toward(g, AddrOf(panel, &FighterSetupPanel::position),
                 AddrOf(panel, &FighterSetupPanel::target), t);
}

// Portrait k from block k + 2 of the layout file. A missing file, or a block outside it, leaves
// the portrait unbound, and its pivot is only divided by a width that a bind set.
void BindPortrait(Guest g, GuestAddr panel, GuestAddr file, uint32_t k) {
  const GuestAddr quad = Portrait(panel, k);
  const GuestAddr block = LoadedPackBlock(g, file, kFirstPortraitBlock + k,
                                          sizeof(GraphicsImageHeader), "the fighter setup layout");
  if (block) {
    rex::CallVirtual<void>(g, quad, GraphicsObject::kSlotCreateTexturesFromImageFile, block);
  }
  GraphicsObjectQuad& q = View(g, panel).portraits[k];
  q.pivot.y = g.f32(addr::kCoordHigh);
  const int32_t width = q.base.width;
  // The width is tested as well as the block, because an image of width 0 would make the division
  // below fail.
  if (block && width != 0) {
    // The table gives the pivot in pixels and the quad wants a fraction of its width: 64 on a
    // 256-wide image gives 0.25.
    q.pivot.x = rex::ppc::DivS(g.f32(kSetupPortraitPivotX[k]), float(width));
  }
  q.position.x = g.f32(kSetupSingleX);
  q.position.y = g.f32(kSetupPanelY);
  q.base.layer = kPanelLayer;
  q.base.sortKey = kPortraitOrder;
}

void SetUpText(Guest g, GuestAddr text, uint8_t fixed_pitch) {
  TextObject& t = g.ref<TextObject>(text);
  const float one = g.f32(addr::kCoordHigh);
  t.layer = kPanelLayer;
  t.sortKey = kTextOrder;
  t.scaleX = one;
  t.scaleY = one;
  // Passing 0 leaves the flag as the text's constructor set it; it does not clear it.
  if (fixed_pitch) t.fixedPitch = 1;
  t.shadow = 0;
  t.outline = 1;
}

// Resizes the pips to `count` vertices, those added at c0 in all four floats.
void ResizePips(Guest g, GuestAddr panel, uint32_t count) {
  // The fill vertex has to lie in guest memory, since the resize takes its guest address. The
  // frame supplies that for the length of this call.
  rex::GuestStackFrame frame(g, 16);
  const float c0 = g.f32(addr::kCoordLow);
  g.ref<SpriteVertex>(frame.addr()) = {c0, c0, c0, c0};
  Vector16Resize(g, AddrOf(panel, &FighterSetupPanel::pips), count, frame.addr());
}

}  // namespace

// Record 0 is skipped: player 0 uses record 1 and player 1 uses record 2. ConfirmState fills its
// record by the same player + 1 rule, so the two must change together.
GuestAddr FighterSetupPanel::RecordOf(Guest g, GuestAddr panel) {
  return AddrOf(GetGameState(g), &GameState::slotRecords) +
         uint32_t(sizeof(SlotRecord)) * (1 + View(g, panel).player);
}

// Builds the panel in dependency order: the sub-objects, the textures from the owner's layout
// file, the cursor from the saved fighter id, then the stat rows. The owner's layoutFile is read
// here, so it has to be set beforehand for the images to bind.
void FighterSetupPanel::Construct(Guest g, GuestAddr panel, GuestAddr owner, uint32_t player) {
  // The block comes from a heap of used memory: what the steps leave alone reads 0 (the pip
  // vector's words among them).
  std::memset(g.host(panel), 0, sizeof(FighterSetupPanel));
  GraphicsObject::Construct(g, panel);
  // Set after the base constructor, so that the panel's own class table is the one that stays.
  View(g, panel).base.vtable = FighterSetupPanel::kVTable;
  SetVec2Default(g, AddrOf(panel, &FighterSetupPanel::position));
  SetVec2Default(g, AddrOf(panel, &FighterSetupPanel::target));
  SetVec2Default(g, AddrOf(panel, &FighterSetupPanel::scale));
  const GuestAddr backing = AddrOf(panel, &FighterSetupPanel::backing);
  QuadSpriteA::Construct(g, backing);
  for (uint32_t k = 0; k < kPortraits; ++k) GraphicsObjectQuad::Construct(g, Portrait(panel, k));
  const GuestAddr labels = AddrOf(panel, &FighterSetupPanel::labels);
  const GuestAddr numbers = AddrOf(panel, &FighterSetupPanel::numbers);
  TextObjectConstruct(g, labels);
  TextObjectConstruct(g, numbers);
  const GuestAddr listener = AddrOf(panel, &FighterSetupPanel::listener);
  InputListener::Construct(g, listener);
  StateLatchInit(g, AddrOf(panel, &FighterSetupPanel::state), kAllocate);
  TimedCallbackSlot::Init(g, Animation(panel));
  TimedCallbackSlot::Init(g, AddrOf(panel, &FighterSetupPanel::pulseTimer));
  View(g, panel).owner = owner;
  View(g, panel).player = player;
  View(g, panel).layout = kSingle;

  const GuestAddr file = g.ref<Scene5Or6>(owner).layoutFile;
  const GuestAddr header = LoadedPackBlock(g, file, kTextureBlock, sizeof(GraphicsImageHeader),
                                           "the fighter setup layout");
  if (header) GraphicsObjectCreateTextures(g, panel, header);
  for (uint32_t k = 0; k < kPortraits; ++k) BindPortrait(g, panel, file, k);

  // The cast makes the id unsigned before it is compared with the table. An id of 3 puts the
  // cursor on item 1, an id of 9 on item 0.
  const uint8_t id = uint8_t(GameStateView(g).slotEntries[1 + player]);
  int32_t cursor = kCursorOtherwise;
  for (const CursorRow& row : kCursorById) {
    if (row.id == id) cursor = row.item;
  }
  const float c0 = g.f32(addr::kCoordLow), c1 = g.f32(addr::kCoordHigh);
  FighterSetupPanel& p = View(g, panel);
  p.cursor = cursor;
  p.base.material.viewport = kPortraitViewport;
  p.base.material.presetC = int32_t(kPanelPresetC);
  p.base.layer = kPanelLayer;
  p.base.sortKey = kPanelOrder;
  Set4Floats(g, AddrOf(panel, &GraphicsObject::colourA), c1, c1, c1, c1);
  Set2Floats(g, AddrOf(panel, &FighterSetupPanel::scale), c1, c1);
  Set2Floats(g, AddrOf(panel, &FighterSetupPanel::position), g.f32(kSetupSingleX),
             g.f32(kSetupPanelY));
  View(g, panel).layout = kSingle;

  // Placed from the panel's position, so this has to follow the Set2Floats call that fills it in.
  QuadSpriteA::Place(g, backing, AddrOf(panel, &FighterSetupPanel::position),
                     g.f32(kSetupBackingWidth), g.f32(kSetupBackingHeight));
  QuadSpriteA& quad = View(g, panel).backing;
  quad.rectangle.pivot.x = g.f32(addr::kHalf);
  quad.rectangle.pivot.y = g.f32(addr::kHalf);
  SetBlendAlphaAt48(g, backing);
  quad.header.colour[0] = c0;
  quad.header.colour[1] = c0;
  quad.header.colour[2] = c0;
  quad.header.colour[3] = g.f32(addr::kStateC);

  SetUpText(g, labels, 0);
  SetUpText(g, numbers, 1);
  View(g, panel).portraitFade = c1;
  View(g, panel).neighbourFade = c1;
  View(g, panel).brightness = c1;

  InputListener::SetActive(g, listener, 1);
  View(g, panel).listener.frozenWithGame = 1;
  InputListener::FetchPadState(g, listener);
  InputListener::BindActions(g, listener, 0xFF, 32, 2);
  RefreshPad(g, panel);

  FighterSetupPanel& q = View(g, panel);
  q.row = 0;
  q.newPanel = 0;
  q.ready = 0;
  q.pulse = 0;
  q.direction = 0;
  ClearStatBytes(g, AddrOf(panel, &FighterSetupPanel::statBase));
  ClearStatBytes(g, AddrOf(panel, &FighterSetupPanel::statMinimum));
  for (auto& m : View(g, panel).maxima) m = kDefaultMaximum;
  ResizePips(g, panel, kDefaultVertices);
  // Runs last because it reads the cursor and the player's record, and replaces the cleared bases
  // and minima and the default maxima and pip count set just above.
  SetupStats(g, panel);
}

// Tears down roughly in the reverse of construction, with the base object last because the members
// live inside it.
void FighterSetupPanel::Destruct(Guest g, GuestAddr panel) {
  InputListener::Destruct(g, AddrOf(panel, &FighterSetupPanel::listener));
  TextObjectDestruct(g, AddrOf(panel, &FighterSetupPanel::numbers));
  TextObjectDestruct(g, AddrOf(panel, &FighterSetupPanel::labels));
  // The test comes before the decrement takes effect, so the unsigned index runs from kPortraits -
  // 1 down to 0 and the loop ends there.
  for (uint32_t k = kPortraits; k-- > 0;) GraphicsObject::Destruct(g, Portrait(panel, k));
  QuadSprite::Destruct(g, AddrOf(panel, &FighterSetupPanel::backing));
  Vector16Free(g, AddrOf(panel, &FighterSetupPanel::pips));
  GraphicsObject::Destruct(g, panel);
}

// Points the listener at the pad the player setup holds now. A player without a pad keeps the
// previous member index. Called at construction and again on each fighter step.
void FighterSetupPanel::RefreshPad(Guest g, GuestAddr panel) {
  const GuestAddr setup = GetPlayerSetup(g);
  const int32_t player = int32_t(View(g, panel).player);
  if (PlayerSetup::HasPad(g, setup, player)) {
    View(g, panel).listener.memberIndex = int8_t(PlayerSetup::GetPad(g, setup, player));
  }
}

// Rebuilds the limits that EditStat works within from the player's record. It must run again
// whenever that record is replaced, as ConfirmState does, or the rows would keep the previous
// fighter's numbers.
void FighterSetupPanel::SetupStats(Guest g, GuestAddr panel) {
  SlotRecord& r = Record(g, panel);
  // This has to come before the totals: it writes bonusB in the same record that r refers to, and
  // the loop below adds those values in.
  if (View(g, panel).cursor == 0 &&
      int32_t(int8_t(GameStateView(g).stageType)) < kDefaultBonusBelowType) {
    SetDefaultStatBytes(g, AddrOf(FighterSetupPanel::RecordOf(g, panel), &SlotRecord::bonusB));
  }
  FighterSetupPanel& p = View(g, panel);
  for (uint32_t k = 0; k < kRows; ++k) {
    // Summed at full width: a base past a byte holds at 255 instead of wrapping.
    const int32_t total = int32_t(r.stats[k]) + r.bonusA[k] + r.bonusB[k];
    // For example 200 + 40 + 30 is 270 and is stored as 255; a plain byte would have held 14.
    p.statBase[k] = uint8_t(std::min(total, 255));
    // Points already spent on entry become the floor, so editing can take back only points added
    // since this set-up.
    p.statMinimum[k] = r.bonusA[k];
  }
  uint32_t vertices = kDefaultVertices;
  if (GameStateView(g).profile.flags & kRaisedMaxima) {
    int32_t pips = 0;
    for (uint32_t k = 0; k < kRows; ++k) {
      // bonusA is left out, so points already spent count against the maximum. With a stat of 4
      // and a bonusB of 2, the row's maximum is 6 above the default.
      p.maxima[k] = int32_t(r.stats[k]) + r.bonusB[k] + kDefaultMaximum;
      pips += p.maxima[k];
    }
    vertices = kVerticesPerPip * uint32_t(pips);
  } else {
    // Set again here because an earlier set-up may have left raised maxima behind.
    for (auto& m : p.maxima) m = kDefaultMaximum;
  }
  ResizePips(g, panel, vertices);
}

// The level is the whole budget, and only bonusA draws on it: level 5 with 2 and 1 spent leaves 2.
// The result is signed, so an overspent record gives a negative number and EditStat's test for at
// least 1 still refuses.
int32_t FighterSetupPanel::PointsLeft(Guest g, GuestAddr panel) {
  const SlotRecord& r = Record(g, panel);
  int32_t left = r.level;
  for (uint8_t spent : r.bonusA) left -= spent;
  return left;
}

// Changes one bonusA byte, whose address is `value`, by at most one kind of action per call: a
// step beats a reset, and a reset beats a fill. The value never drops below `minimum` by stepping
// down from above it.
void FighterSetupPanel::EditStat(Guest g, GuestAddr panel, GuestAddr value, uint8_t base,
                                 uint8_t minimum, int32_t maximum) {
  const uint32_t input = Input(g, panel);
  const uint8_t before = g.u8(value);
  // Room for one more point: points to spend and the row's total below its maximum.
  auto room = [&] {
    // `base` already contains the bonusA of set-up time, so that part is taken off before the live
    // value is added. With base 6, minimum 2 and a value now 4, the row stands at 8, and a maximum
    // of 8 refuses another point.
    return PointsLeft(g, panel) >= 1 && int32_t(base) - minimum + g.u8(value) < maximum;
  };
  if (input & kStep) {
    if (input & kForward) {
      if (room()) g.set_u8(value, uint8_t(g.u8(value) + 1));
    } else if (g.u8(value) != minimum) {
      g.set_u8(value, uint8_t(g.u8(value) - 1));
    }
  } else if (input & kResetRow) {
    if (g.u8(value) != minimum) g.set_u8(value, minimum);
  } else if (input & kFillRow) {
    // room() reads the record afresh on each pass, so every point added lowers what is left. With
    // 3 points left and a row at 8 of 10, two are added and one remains.
    for (int32_t n = 0; n < maximum && room(); ++n) g.set_u8(value, uint8_t(g.u8(value) + 1));
  }
  // Comparing with the old value keeps a press at a limit silent, and makes a fill of many points
  // sound once.
  if (g.u8(value) != before) RequestSoundById(g, kSoundMove, 0);
}

// Runs the state machine until a state has finished for the frame, then the animation countdown,
// then the pulse. Once `ready` is set the panel takes no more input and none of these run.
void FighterSetupPanel::Update(Guest g, GuestAddr panel) {
  if (View(g, panel).ready) return;
  StepUntilDone(rex::SceneLog(), "the fighter setup panel's state machine",
                [&] { return RunState(g, panel) != 0; });
  // Invoked after the states, so a countdown that a state has just started is still full when that
  // state first reads it.
  TimedCallbackSlot::Invoke(g, Animation(panel));
  // The pulse is handled here and not in a state because its 40 frames outlast the 10 of
  // ConfirmState and carry on while stats are being allocated.
  if (!View(g, panel).pulse) return;
  const GuestAddr timer = AddrOf(panel, &FighterSetupPanel::pulseTimer);
  // The ratio falls from 1 to 0, so the added colour is strongest at the start and fades away.
  const float v = MulS(g.f32(addr::kMirrorShrink), GetProgressRatio(g, timer));
  GraphicsObject& portrait = View(g, panel).portraits[View(g, panel).cursor].base;
  portrait.colourB[0] = v;
  portrait.colourB[1] = v;
  portrait.colourB[2] = v;
  // Tested after the colour is written, so the frame that ends the pulse has already stored the
  // value for an expired timer.
  if (View(g, panel).pulseTimer.count <= 0) View(g, panel).pulse = 0;
  TimedCallbackSlot::Invoke(g, timer);
}

namespace {

// Handles one frame of stat editing. A row key takes the whole frame's editing, so a stat key
// pressed with it is ignored, but a confirm key is still honoured after either.
uint32_t AllocateState(Guest g, GuestAddr panel) {
  const uint32_t input = Input(g, panel);
  if (input & kRowKeys) {
    RequestSoundById(g, kSoundMove, 0);
    FighterSetupPanel& p = View(g, panel);
    int32_t row = (input & kNextRow) ? p.row + 1 : p.row - 1;
    // The row wraps at both ends: one past the last goes to 0, and -1 goes to the last.
    if (row > int32_t(FighterSetupPanel::kRows) - 1) row = 0;
    if (row < 0) row = int32_t(FighterSetupPanel::kRows) - 1;
    p.row = row;
  } else {
    const uint32_t r = uint32_t(View(g, panel).row);
    const FighterSetupPanel& p = View(g, panel);
    FighterSetupPanel::EditStat(
        g, panel, AddrOf(FighterSetupPanel::RecordOf(g, panel), &SlotRecord::bonusA) + r,
        p.statBase[r], p.statMinimum[r], p.maxima[r]);
  }
  if (!(input & kConfirmKeys)) return 1;
  RequestSoundById(g, kSoundConfirm, 0);
  return Request(g, panel, FighterSetupPanel::kReady);
}

// Slides the panel to its target while it fades in. The state does not set the target, so whoever
// requests it must have done so first.
uint32_t SlideState(Guest g, GuestAddr panel) {
  if (OnEntry(g, panel)) TimedCallbackSlot::Start(g, Animation(panel), kSlideFrames);
  const float t = Progress(g, panel);
  Ease(g, panel, t);
  SetFades(g, panel, t);
  if (!AnimationDone(g, panel)) return 1;
  // A new panel still has to pick its fighter; one that already has a fighter returns to its
  // stats.
  return Request(
      g, panel,
      View(g, panel).newPanel ? FighterSetupPanel::kChoose : FighterSetupPanel::kAllocate);
}

// Waits for a step or a confirm; a step wins when both arrive in one frame. The cursor changes
// here at once, and SwitchState only animates the result.
uint32_t ChooseState(Guest g, GuestAddr panel) {
  const uint32_t input = Input(g, panel);
  if (input & kStep) {
    RequestSoundById(g, kSoundMove, 0);
    FighterSetupPanel& p = View(g, panel);
    p.direction = (input & kForward) ? 1 : 0;
    p.cursor = Scene5Or6::MoveCursorAvoidingOther(g, p.owner, p.player, p.cursor, p.direction, 1);
    FighterSetupPanel::RefreshPad(g, panel);
    return Request(g, panel, FighterSetupPanel::kSwitch);
  }
  if (input & kConfirmKeys) return Request(g, panel, FighterSetupPanel::kConfirm);
  return 1;
}

float LayoutX(Guest g, uint32_t layout) {
  if (layout == FighterSetupPanel::kLeftOfTwo) return g.f32(kSetupLeftX);
  if (layout == FighterSetupPanel::kRightOfTwo) return g.f32(kSetupRightX);
  return g.f32(kSetupSingleX);
}

// Brings the newly chosen portrait in from the neighbour's place. It reads no input, so presses
// during its 10 frames do not move the cursor.
uint32_t SwitchState(Guest g, GuestAddr panel) {
  if (OnEntry(g, panel)) {
    TimedCallbackSlot::Start(g, Animation(panel), kSwitchFrames);
    FighterSetupPanel& p = View(g, panel);
    // Taken from the layout and not from the current position, so repeated switches start from the
    // exact place and cannot drift.
    const float x0 = LayoutX(g, p.layout);
    const float d = g.f32(kSetupNeighbourOffset);
    p.position.x = x0;
    p.target.x = x0;
    // Makes the vertical target equal to where the panel already is, so only x moves.
    p.target.y = float(p.position.y);
    // The start is one neighbour offset to the side the player stepped toward: x0 + d for forward,
    // x0 - d for back.
    p.position.x = p.direction ? AddS(x0, d) : SubS(x0, d);
  }
  const float t = Progress(g, panel);
  Ease(g, panel, t);
  SetFades(g, panel, t);
  const float one = g.f32(addr::kCoordHigh);
  // The ease input is capped at one, so the scale ends at full size and does not run on past it.
  const float s = TrigEaseLerp(g, g.f32(kSetupNeighbourScale), one,
                               std::min(MulS(g.f32(display_build::kHalfScale), t), one));
  View(g, panel).scale.x = s;
  View(g, panel).scale.y = s;
  if (!AnimationDone(g, panel)) return 1;
  return Request(g, panel, FighterSetupPanel::kChoose);
}

// Commits the choice on entry, then fades the neighbours out and moves on to stat allocation. The
// record is filled from the table first, then given its level and experience, and only then read
// by SetupStats.
uint32_t ConfirmState(Guest g, GuestAddr panel) {
  if (OnEntry(g, panel)) {
    RequestSoundById(g, kSoundConfirm, 0);
    const int32_t cursor = View(g, panel).cursor;
    PlaySoundEffectById(g, kConfirmEffects[size_t(cursor)], 0);
    const uint32_t player = View(g, panel).player;
    // The table holds one four-byte id for each fighter item, indexed by the cursor.
    const uint32_t id = g.u32(kChoiceEntryTable + 4 * uint32_t(cursor));
    GameState::FillRecord36FromTable(g, GetGameState(g), player + 1, id);
    // The level is half the partner's (player 1's partner is record 2, player 2's record 1), at
    // least 1; the experience is that of the level reached.
    const SlotRecord& partner = GameStateView(g).slotRecords[player == 0 ? 2 : 1];
    // A partner at level 9 gives level 4 and experience 16 * 3 * 3 = 144. A partner at level 1
    // halves to 0, is raised to 1 and gives experience 0; without the floor, level - 1 would wrap.
    const uint32_t level = std::max<uint32_t>(partner.level / 2u, 1u);
    SlotRecord& r = Record(g, panel);
    r.level = uint8_t(level);
    r.experience = 16 * (level - 1) * (level - 1);
    FighterSetupPanel::SetupStats(g, panel);
    View(g, panel).pulse = 1;
    TimedCallbackSlot::Start(g, AddrOf(panel, &FighterSetupPanel::pulseTimer), kPulseFrames);
    TimedCallbackSlot::Start(g, Animation(panel), kConfirmFrames);
  }
  // Uses the ratio itself and not Progress, so this fade runs from 1 down to 0 while the chosen
  // portrait's fade stays as it was.
  View(g, panel).neighbourFade = GetProgressRatio(g, Animation(panel));
  if (!AnimationDone(g, panel)) return 1;
  return Request(g, panel, FighterSetupPanel::kAllocate);
}

// An end state: it requests nothing, and the flag makes Update return early from the next call on.
// Returning 1 ends the current frame's loop.
uint32_t ReadyState(Guest g, GuestAddr panel) {
  View(g, panel).ready = 1;
  return 1;
}

// The position in this array is the state number, so the order must match the panel's state
// constants.
constexpr auto kStateHandlers = std::to_array<StateHandler>({
    AllocateState,  // 0
    SlideState,     // 1
    ChooseState,    // 2
    SwitchState,    // 3
    ConfirmState,   // 4
    ReadyState,     // 5
});
// Catches a missing or extra handler, but not two handlers in the wrong order.
static_assert(kStateHandlers.size() == size_t(FighterSetupPanel::kStates));

}  // namespace

uint32_t FighterSetupPanel::RunState(Guest g, GuestAddr panel) {
  return RunStateTable(g, panel, AddrOf(panel, &FighterSetupPanel::state), kStateHandlers);
}

}  // namespace qf
