// The fighter listing of the game-play scenes' debug text: by bit 0 of the debug switches the
// distance of the first two fighters (game mode 2) and a block for each fighter of slots 0 to 6,
// by bit 1 a block for each fighter of slots 7 to 31.
#include "quillfang_pch.h"

#include "core/flow/dialog_text.h"
#include "core/handles/handle.h"
#include "core/main_loop/frame_globals.h"
#include "core/maths/vector_routines.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "world/display/display_construction.h"
#include "world/display/display_placement.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_kind_record.h"

namespace qf {
namespace {

using rex::ppc::AbsW;
using rex::ppc::AddS;
using rex::ppc::Fixed16Whole;
using rex::ppc::MulS;
using rex::ppc::SubW;

constexpr uint32_t kSlotsBit = 1;     // slots 0 to 6, and the distance lines
constexpr uint32_t kFarSlotsBit = 2;  // slots 7 to 31
constexpr uint32_t kNearSlots = 7;    // the slots of the first set of formats
constexpr uint8_t kDistanceMode = 2;  // the game mode with the distance lines
// The name goes to the formatter as text: a '%' in it is printed as it stands.
constexpr char16_t kNameFormat[] = u"%hs";

// Lines from (x, y) down, one line height apart; an empty line is a step without text.
class Lines {
 public:
  Lines(Guest g, float x, float y) : g_(g), x_(x), y_(y), height_(GetTextLineHeight(g)) {}
  template <class... A>
  void Print(GuestAddr format, A... values) {
    Set2Floats(g_, GetTextOrigin(g_), x_, y_);
    PrintTextFormatted(g_, format, values...);
    Skip();
  }
  void Skip() { y_ = AddS(y_, height_); }

 private:
  Guest g_;
  float x_, y_, height_;
};

void White(Guest g) {
  const float one = g.f32(addr::kCoordHigh);
  SetTextColour(g, one, one, one, one);
}

// Three 16.16 words as the floats the formats take.
struct Units {
  double x, y, z;
};
Units ToUnits(Guest g, const be<int32_t> (&v)[3]) {
  const float k = g.f32(kDepthScale);
  return {double(MulS(float(int32_t(v[0])), k)), double(MulS(float(int32_t(v[1])), k)),
          double(MulS(float(int32_t(v[2])), k))};
}

void PrintDistance(Guest g, Lines& lines, GuestAddr a, GuestAddr b) {
  const BodyRecord& p = g.ref<Fighter>(a).object.body;
  const BodyRecord& q = g.ref<Fighter>(b).object.body;
  int32_t d[3];
  for (uint32_t k = 0; k < 3; ++k) d[k] = AbsW(SubW(p.position[k], q.position[k]));
  White(g);
  lines.Print(kDebugDistanceRawFormat, d[0], d[1], d[2]);
  lines.Print(kDebugDistanceUnitsFormat, Fixed16Whole(d[0]), Fixed16Whole(d[1]),
              Fixed16Whole(d[2]));
  lines.Skip();
}

void PrintBlock(Guest g, Lines& lines, GuestAddr f, bool near) {
  const Fighter& fighter = g.ref<Fighter>(f);
  const BodyRecord& body = fighter.object.body;
  const ActorRecord& actor = fighter.object.actor;
  const float one = g.f32(addr::kCoordHigh), tint = g.f32(addr::kFloat82000D9C);
  SetTextColour(g, one, tint, tint, one);
  const GuestAddr kind = actor.descriptor;
  {
    dialog::StackLiteral name_format(g, kNameFormat);
    lines.Print(name_format.addr(), kind ? uint32_t(g.ref<FighterKindRecord>(kind).name) : 0u);
  }
  White(g);
  const Units at = ToUnits(g, body.position);
  lines.Print(kDebugFighterPositionFormat, at.x, at.y, at.z);
  const int32_t facing = int8_t(body.facing);
  if (near) {
    lines.Print(kDebugFighterStatusFormat, facing, uint32_t(actor.command),
                int32_t(int8_t(actor.reaction)), uint32_t(actor.hitStrength));
  } else {
    const Units v = ToUnits(g, body.velocity);
    lines.Print(kDebugFighterVelocityFormat, v.x, v.y, v.z);
  }
  lines.Print(kDebugFighterSidesFormat, uint32_t(actor.reactionCode), uint32_t(actor.team),
              uint32_t(actor.teamB), uint32_t(actor.hitMask));
  if (near) {
    lines.Print(kDebugFighterGaugeAFormat, int32_t(actor.gaugeA));
    lines.Print(kDebugFighterGaugeBFormat, int32_t(actor.gaugeB));
    lines.Print(kDebugFighterGaugeCFormat, int32_t(actor.gaugeC), int32_t(actor.experience),
                int32_t(actor.score));
  } else {
    lines.Print(kDebugFighterHalvesFormat, int32_t(actor.eventCleared), int32_t(actor.gaugeA),
                int32_t(actor.gaugeB), int32_t(actor.gaugeC));
    lines.Print(kDebugFighterStatsAFormat, uint32_t(actor.level), uint32_t(actor.stats[0]),
                uint32_t(actor.stats[1]));
    lines.Print(kDebugFighterStatsBFormat, uint32_t(actor.stats[2]), uint32_t(actor.stats[3]),
                uint32_t(actor.stats[4]), uint32_t(actor.stats[5]));
    lines.Print(kDebugFighterExperienceFormat, int32_t(actor.experience));
  }
  lines.Skip();
}

uint32_t DebugSwitches(Guest g) {
  return g.ref<SystemSwitches>(GetSystemSwitches(g)).debugSwitches;
}

}  // namespace

void GamePlayScene::DrawFighterDebugText(Guest g, GuestAddr) {
  SetFrameModeOne(g);
  ClearFrameFlagBit2(g);
  const float s = g.f32(kMirrorShrink);
  Set2Floats(g, GetTextScale(g), s, s);
  Lines lines(g, g.f32(addr::kDebugRowX),
              AddS(g.f32(addr::kDebugRowY), g.f32(display_build::kStageY)));
  if (DebugSwitches(g) & kSlotsBit) {
    const GuestAddr first = SlotFighter(g, 0), second = SlotFighter(g, 1);
    if (GameStateView(g).gameMode == kDistanceMode && first && second) {
      PrintDistance(g, lines, first, second);
    }
    for (uint32_t slot = 0; slot < kNearSlots; ++slot) {
      if (GuestAddr f = SlotFighter(g, slot)) PrintBlock(g, lines, f, true);
    }
  }
  if (DebugSwitches(g) & kFarSlotsBit) {
    for (uint32_t slot = kNearSlots; slot < GameState::kFighterSlots; ++slot) {
      if (GuestAddr f = SlotFighter(g, slot)) PrintBlock(g, lines, f, false);
    }
  }
}

}  // namespace qf
