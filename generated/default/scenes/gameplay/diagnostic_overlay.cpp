// The developer overlay of a game-play scene: the view and scroll values of PlayWork, the layer
// projection and the game flow bytes, printed as text lines when their display switches are set.
#include "quillfang_pch.h"

#include <algorithm>

#include "core/flow/dialog_text.h"
#include "core/main_loop/frame_globals.h"
#include "core/maths/vector_setters.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "scenes/gameplay/gameplay_scene.h"

namespace qf {

using rex::ppc::AddS;
using rex::ppc::Fixed16Whole;
using rex::ppc::MulS;
using rex::ppc::SubW;

namespace {

// The formats of the lines, in section order (the values each receives are in the comments).
constexpr char16_t kViewHeading[] = u"-- view --";
constexpr char16_t kCameraFloats[] = u"camera %9.2f %9.2f %9.2f";  // x, y, z
constexpr char16_t kCameraUnits[] = u"camera %6d %6d %6d";
constexpr char16_t kScrollFloats[] = u"scroll %9.2f %9.2f %6d";  // mark, scroll, difference
constexpr char16_t kScrollUnits[] = u"scroll %6d %6d %6d";
constexpr char16_t kScriptFloats[] = u"script %9.2f %9.2f %6d";  // A, B, B - A
constexpr char16_t kScriptUnits[] = u"script %6d %6d %6d";
constexpr char16_t kScriptHalves[] = u"halves %6d %6d";  // B, A
constexpr char16_t kEntriesHeading[] = u"-- points --";
constexpr char16_t kEntry[] = u"%2d %9.2f %9.2f";  // index, value, projected
constexpr char16_t kProjectionHeading[] = u"-- projection --";
constexpr char16_t kView[] = u"view %6d %6d %6d";
constexpr char16_t kLayer[] = u"layer %9.2f %9.2f %7.3f";  // x, y, scale
constexpr char16_t kFlowHeading[] = u"-- flow --";
constexpr char16_t kEvent[] = u"event %3d";
constexpr char16_t kFlowC[] = u"flow C %3d";
constexpr char16_t kFlowB[] = u"flow B %3d";
constexpr char16_t kFlowA[] = u"flow A %3d";

constexpr uint32_t kSectionView = 0x1, kSectionProjection = 0x2, kSectionFlow = 0x4;

// One line per Print at the left margin, each a line height below the last.
class Lines {
 public:
  explicit Lines(Guest g)
      : g_(g),
        y_(AddS(kDiagnosticTop, kDiagnosticTopMargin)),
        height_(GetTextLineHeight(g)),
        full_(g.f32(addr::kCoordHigh)),
        fixed_(g.f32(kDepthScale)) {}

  template <size_t N, class... A>
  void Print(const char16_t (&format)[N], A... values) {
    Set2Floats(g_, GetTextOrigin(g_), kDiagnosticLeft, y_);
    dialog::StackLiteral text(g_, format);
    PrintTextFormatted(g_, text.addr(), values...);
    y_ = AddS(y_, height_);
  }
  template <size_t N>
  void Heading(const char16_t (&format)[N]) {
    SetTextColour(g_, full_, kDiagnosticHeadingGreenBlue, kDiagnosticHeadingGreenBlue, full_);
    Print(format);
    SetTextColour(g_, full_, full_, full_, full_);
  }
  // A 16.16 value as the float the overlay shows.
  double Float(int32_t fixed) const { return double(MulS(float(fixed), fixed_)); }

 private:
  Guest g_;
  float y_, height_, full_, fixed_;
};

}  // namespace

void GamePlayScene::DrawDiagnostics(Guest g, GuestAddr scene) {
  ClearFrameModeBits(g);
  ClearFrameFlagBit2(g);
  Set2Floats(g, GetTextScale(g), kDiagnosticTextScale, kDiagnosticTextScale);
  Lines lines(g);
  const uint32_t switches = g.ref<SystemSwitches>(GetSystemSwitches(g)).displaySwitches;

  if (switches & kSectionView) {
    const auto& w = g.ref<PlayWork>(GetPlayWork(g));
    const int32_t x = w.centreX, y = w.heightY, z = w.depthZ;
    const int32_t mark = w.edgeLeft, scroll = w.edgeRight;
    const int32_t a = w.scrollLeft, b = w.scrollRight;
    lines.Heading(kViewHeading);
    lines.Print(kCameraFloats, lines.Float(x), lines.Float(y), lines.Float(z));
    lines.Print(kCameraUnits, Fixed16Whole(x), Fixed16Whole(y), Fixed16Whole(z));
    const int32_t scrolled = Fixed16Whole(SubW(scroll, mark));
    lines.Print(kScrollFloats, lines.Float(mark), lines.Float(scroll), scrolled);
    lines.Print(kScrollUnits, Fixed16Whole(mark), Fixed16Whole(scroll), scrolled);
    const int32_t apart = Fixed16Whole(SubW(b, a));
    lines.Print(kScriptFloats, lines.Float(a), lines.Float(b), apart);
    lines.Print(kScriptUnits, Fixed16Whole(a), Fixed16Whole(b), apart);
    lines.Print(kScriptHalves, int32_t(int16_t(w.depthMax.get())),
                int32_t(int16_t(w.depthMin.get())));
    lines.Heading(kEntriesHeading);
    // The list holds at most 64 points; a larger count prints the 64.
    const uint32_t count = std::min<uint32_t>(w.count, PlayWork::kMaxPoints);
    for (uint32_t i = 0; i < count; ++i) {
      lines.Print(kEntry, int32_t(i), lines.Float(w.x[i]), lines.Float(w.h[i]));
    }
  }

  if (switches & kSectionProjection) {
    const auto& s = g.ref<ScaleRecord>(GetScaleRecord(g));
    const auto& p = g.ref<GamePlayScene>(scene).layerProjection;
    lines.Heading(kProjectionHeading);
    lines.Print(kView, int32_t(s.viewX), int32_t(s.viewY), int32_t(s.viewZ));
    for (uint32_t k = 0; k < kLayers; ++k) {
      lines.Print(kLayer, double(float(p.offsets[k].x)), double(float(p.offsets[k].y)),
                  double(float(p.scales[k])));
    }
  }

  if (switches & kSectionFlow) {
    const auto& gs = GameStateView(g);
    lines.Heading(kFlowHeading);
    lines.Print(kEvent, int32_t(gs.stageEvent));
    lines.Print(kFlowC, int32_t(uint8_t(gs.scriptByte947)));
    lines.Print(kFlowB, int32_t(uint8_t(gs.sceneByte)));
    lines.Print(kFlowA, int32_t(uint8_t(gs.scriptByte945)));
  }
}

}  // namespace qf
