#include "tests/play/support/play_game.h"

#include <regex>

#include "core/drawing/draw_lists.h"
#include "core/files/named_buffer_cache.h"
#include "core/input/input_globals.h"
#include "core/main_loop/game_main.h"
#include "core/scenes/scene.h"
#include "generated/default/game_functions.h"
#include "platform/d3d/d3d_device.h"
#include "platform/guest_addresses.h"
#include "platform/platform_functions.h"
#include "platform/xapi/xobject.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/sync.h"

namespace qf::test {

PlayGame::PlayGame(const PlayDataOptions& data) {
  for (const auto& r : kPlatformFunctions) runtime().RegisterFunction(uint32_t(r.guest), r.host);
  // The host answers the present routine's frame hook; here it hands the frame straight on.
  runtime().RegisterFunction(addr::kD3DFrameHook, &d3d::PresentFrame);
  image_ = PlantPlayImage(g(), runtime(), image());

  BindClasses();
  WritePlayData(g(), image(), files(), data);
}

PlayGame::~PlayGame() {
  // The start-up starts the unpack workers and the sound thread: both end before the memory.
  for (uint32_t j = 0; j < kUnpackWorkerCount; ++j) {
    rex::ppc::StoreReleaseU8(base(), rex::AddrOf(UnpackJobAt(j), &UnpackJob::running), 0);
  }
  xapi::ResetObjects();
}

void PlayGame::Start() {
  InitDrawLayerLists(g());
  InitDrawPassLists(g());
  GameMainStartup(g());
}

void PlayGame::SwitchTo(int16_t id) {
  RequestScene(g(), id);
  g().set_u8(kFrameGate, 1);
}

void PlayGame::Frame() { GameMainFrame(g()); }

int16_t PlayGame::SceneId() { return g().ref<StateLatch>(kSceneSwitchLatch).current; }

std::set<rex::GuestAddr> PlayGame::UnansweredAddresses() const {
  static const std::regex kLine("guest function 0x([0-9A-F]{8}) is not built");
  std::set<rex::GuestAddr> out;
  for (const LogLine& l : const_cast<PlayGame*>(this)->logs().lines()) {
    std::smatch m;
    if (std::regex_search(l.text, m, kLine)) out.insert(rex::GuestAddr(std::stoul(m[1], nullptr, 16)));
  }
  return out;
}

std::set<std::string> PlayGame::PlaceholdersReached() const {
  static const std::regex kLine("^(\\S+) is not built yet");
  std::set<std::string> out;
  for (const LogLine& l : const_cast<PlayGame*>(this)->logs().lines()) {
    std::smatch m;
    if (std::regex_search(l.text, m, kLine)) out.insert(m[1]);
  }
  return out;
}

}  // namespace qf::test
