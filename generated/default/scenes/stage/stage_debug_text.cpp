// The stage's developer text: the slot command block, the event task, the scroll window and the
// script task, one line each, while the display switches' bits 27 and 28 ask for them.
#include "core/flow/dialog_text.h"
#include "core/main_loop/frame_globals.h"
#include "core/maths/vector_routines.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/stage.h"

namespace qf {
namespace {

using rex::ppc::AddS;

// The formats (no image text is known for them): the values go only as arguments.
constexpr char16_t kSlotLine[] = u"slot %d %d %d %d %d";  // flag, words A to D
constexpr char16_t kTaskLine[] = u"task %d %d %d %d %d";  // step state, results +48 .. +60
constexpr char16_t kScrollLine[] = u"scroll %d %d %d";    // target centre, centre, speed
constexpr char16_t kScriptHeading[] = u"-- script --";
constexpr char16_t kScriptLine[] = u"script %d";  // the script task's counter

constexpr uint32_t kStageBlockBit = 1u << 27;
constexpr uint32_t kScriptBit = 1u << 28;
constexpr uint32_t kTaskWords = 4;

class Lines {
 public:
  explicit Lines(Guest g) : g_(g), origin_(GetTextOrigin(g)), height_(GetTextLineHeight(g)) {
    x_ = g.f32(origin_);
    y_ = g.f32(origin_ + 4);
  }
  template <size_t N, class... A>
  void Print(const char16_t (&format)[N], A... values) {
    Set2Floats(g_, origin_, x_, y_);
    dialog::StackLiteral text(g_, format);
    PrintTextFormatted(g_, text.addr(), values...);
    y_ = AddS(y_, height_);
  }

 private:
  Guest g_;
  GuestAddr origin_;
  float height_, x_ = 0, y_ = 0;
};

}  // namespace

void Stage::DrawDebugText(Guest g, GuestAddr s) {
  const SystemSwitches& sw = g.ref<SystemSwitches>(GetSystemSwitches(g));
  const uint32_t bits = sw.displaySwitches;
  if ((bits & (kStageBlockBit | kScriptBit)) == 0) return;
  float one = g.f32(addr::kCoordHigh);
  SetTextColour(g, one, one, one, one);
  Lines lines(g);
  const Stage& stage = g.ref<Stage>(s);
  if (bits & kStageBlockBit) {
    const SlotCommandBlock& b = stage.slotCommandBlock;
    lines.Print(kSlotLine, int32_t(b.flag), int32_t(b.wordA), int32_t(b.wordB),
                int32_t(b.commandCounter), int32_t(b.tickCountdown));
    if (GuestAddr task = stage.eventTask) {
      const GuestAddr words = task + uint32_t(sizeof(StageTask));
      int32_t w[kTaskWords];
      for (uint32_t i = 0; i < kTaskWords; ++i) w[i] = int32_t(g.u32(words + 4 * i));
      lines.Print(kTaskLine, int32_t(g.ref<StageTask>(task).step.current), w[0], w[1], w[2], w[3]);
    }
    const ScrollWindow& win = b.scroll;
    lines.Print(kScrollLine, int32_t(win.targetCentre), int32_t(win.currentCentre),
                int32_t(win.centreSpeed));
  }
  if (bits & kScriptBit) {
    lines.Print(kScriptHeading);
    if (GuestAddr task = stage.scriptTask) {
      lines.Print(kScriptLine, int32_t(g.ref<StageScriptTask>(task).counter));
    }
  }
}

}  // namespace qf
