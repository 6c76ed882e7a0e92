#include "tests/play/support/play_game.h"

#include <fmt/format.h>
#include <regex>

#include "core/drawing/draw_lists.h"
#include "core/files/named_buffer_cache.h"
#include "core/files/unpack_workers.h"
#include "core/handles/handle.h"
#include "core/input/input_globals.h"
#include "core/packs/resource_pack.h"
#include "core/program/game_main.h"
#include "core/program/startup.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/records/progress_data.h"
#include "core/scenes/scene.h"
#include "core/sound/sound.h"
#include "core/sound/sound_globals.h"
#include "core/system/user_signin.h"
#include "game_classes.h"
#include "game_functions.h"
#include "platform/crt/crt.h"
#include "platform/d3d/d3d_device.h"
#include "platform/guest_addresses.h"
#include "platform/platform_functions.h"
#include "platform/xam/xcontent.h"
#include "platform/xapi/system_time.h"
#include "platform/xapi/xobject.h"
#include "platform/xapi/xoverlapped.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/sync.h"
#include "ui/widgets/widget.h"

namespace qf::test {
namespace {

// Frames the front-end may take to load the resource packs before a run's scene.
constexpr int kFrontEndFrames = 600;

constexpr xapi::TimeFields kPlayClock{.year = 2010, .month = 6, .day = 1, .hour = 12};

// True when no unpack worker has work in hand: while the named-buffer cache is busy, every worker
// has seen it (its idle byte set); otherwise no record handed to a worker waits for it.
bool UnpackWorkersSettled(rex::Guest g) {
  if (rex::ppc::LoadAcquireU8(g.base, kNamedBufferCacheBusy)) return UnpackWorkersIdle(g) != 0;
  for (uint32_t i = 0; i < kNamedBufferCount; ++i) {
    const GuestAddr r = NamedBufferRecordAt(i);
    if (rex::ppc::LoadAcquireU32(g.base, r) != 0 &&
        rex::ppc::LoadAcquireU8(g.base, rex::AddrOf(r, &NamedBufferRecord::done)) == 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

PlayGame::PlayGame(const PlayDataOptions& data) : data_(data) {
  // The input library reads the runtime's input system: one driver, whose pad the runs plug in.
  pads_ = &AttachFakeInput(runtime());
  // The game seeds its random generators from the clock (at start-up and at every scene's
  // registry reset): one fixed time makes every run of a row draw the same numbers.
  xapi::SetFixedSystemTime(xapi::TimeFieldsToTime(kPlayClock));
  for (const auto& r : kPlatformFunctions) runtime().RegisterFunction(uint32_t(r.guest), r.host);
  // The host answers the present routine's frame hook; here it hands the frame straight on.
  runtime().RegisterFunction(addr::kD3DFrameHook, &d3d::PresentFrame);
  image_ = PlantPlayImage(g(), runtime(), image());
  // The platform's asynchronous calls complete at the start of the frame after the one that made
  // them (see Settle), never in the middle of a frame as the I/O thread's timing falls.
  xam::HoldCompletions(true);
  xam::ResetContent();
  xam::SetContentFolder(storage_.path());

  BindClasses();
  PlantRunTimeFighterData(g());
  WritePlayData(g(), image(), files(), data);
}

PlayGame::~PlayGame() {
  // The start-up starts the unpack workers and the sound thread: both end before the memory.
  for (uint32_t j = 0; j < kUnpackWorkerCount; ++j) {
    rex::ppc::StoreReleaseU8(base(), rex::AddrOf(UnpackJobAt(j), &UnpackJob::running), 0);
  }
  // The end of the program: the exit list the initialisers filled runs once.
  crt::RunExitList(g());
  xam::WaitContentWork();
  xam::ResetContent();
  xam::SetContentFolder({});
  xapi::ResetObjects();
  xapi::SetFixedSystemTime(std::nullopt);
}

void PlayGame::Start() {
  // The entry point's passes (ProgramEntry, without the GameMain that never returns).
  uint32_t status = RunInitTable(g(), addr::kInitTablePre, addr::kInitTablePreEnd);
  if (!status) status = CrtStartupInit(g(), 1);
  EXPECT_EQ(status, 0u) << "a start-up initialiser failed";
  InitDrawLayerLists(g());
  InitDrawPassLists(g());
  GameMainStartup(g());
  // The logo screen, the first the game shows, starts the sound loading and waits until it is
  // ready; the runs start from the scene switch after it.
  StartSoundLoading(g());
  if (data_.missing.contains(PlayFiles::kSoundDataPath)) return;
  EXPECT_TRUE(WaitForGameThreads([&] { return LoadSoundMode(g()) == kSoundModeReady; }))
      << "the sound thread did not get ready";
  // The front-end's screens take their frames while the resource-pack loader brings the main and
  // member packs in; a run's scene comes after them.
  const auto& pack = g().ref<ResourcePackHandle>(GetResourcePack(g()));
  for (int f = 0; f < kFrontEndFrames && pack.loaderState.current != kPackFinished; ++f) Frame();
  EXPECT_EQ(pack.loaderState.current, kPackFinished) << "the resource packs did not load";
}

void PlayGame::Seat(std::span<const Participant> participants) {
  GameState& gs = GameStateView(g());
  for (auto& e : gs.slotEntries) e = int8_t(GameState::kNoEntry);
  for (size_t k = 0; k < participants.size() && k < std::size(gs.slotEntries); ++k) {
    gs.slotEntries[k] = int8_t(participants[k].kind);
    gs.slotBytesA[k] = participants[k].controller;
    // Each its own colour, the team the selection screen gives every player.
    gs.slotBytesB[k] = uint8_t(k);
  }
}

void PlayGame::SwitchTo(int16_t id) {
  // As a scene's enter routine does once its scene has posted its exit code: the current scene
  // (the logo screen's, after the start-up) is deleted before the next id is asked for.
  HandleDeleteTarget(g(), kCurrentSceneHandle);
  RequestScene(g(), id);
  g().set_u8(kFrameGate, 1);
}

void PlayGame::Frame() {
  Settle();
  GameMainFrame(g());
}

void PlayGame::Settle() {
  // The storage device's work (the device selector, the save's reads and writes) runs on the
  // content I/O thread: done before its completions are handed over.
  xam::WaitContentWork();
  xam::ReleaseCompletions();
  xam::DrainCompletions();
  EXPECT_TRUE(WaitForGameThreads([&] { return UnpackWorkersSettled(g()); }))
      << "the unpack workers did not settle";
}

void PlayGame::HoldPad(uint16_t buttons) {
  if (!pad_) pad_ = &pads_->Add(1, "scripted pad");
  if (pad_->buttons != buttons) ++pad_->packet;
  pad_->buttons = buttons;
}

void PlayGame::BindPlayer1Pad() {
  constexpr uint32_t kScriptedPad = 0;
  HoldPad(0);
  PlayerSetup::SetPad(g(), GetPlayerSetup(g()), 0, uint8_t(kScriptedPad));
  SetActivePad(g(), kScriptedPad);
  SetUiPad(g(), kScriptedPad);
}

void PlayGame::UnlockEverything() {
  GameState& state = GameStateView(g());
  state.flagWords[0] = state.flagWords[1] = ~0u;
  ProgressData& progress = ProgressDataView(g());
  progress.kindBits[0] = progress.kindBits[1] = ~0u;
  progress.bitsA = ~0u;
  progress.bitsB = ~0u;
}

void PlayGame::RemoveStorageDevice() {
  xam::SetContentFolder({});
}

int16_t PlayGame::SceneId() {
  return g().ref<StateLatch>(kSceneSwitchLatch).current;
}

bool PlayGame::SwitchAsked() {
  return g().ref<StateLatch>(kSceneSwitchLatch).first != 0;
}

int16_t PlayGame::AskedScene() {
  return g().ref<StateLatch>(kSceneSwitchLatch).pending;
}

std::set<rex::GuestAddr> PlayGame::UnansweredAddresses() const {
  static const std::regex kLine("guest function 0x([0-9A-F]{8}) is not built");
  std::set<rex::GuestAddr> out;
  for (const LogLine& l : const_cast<PlayGame*>(this)->logs().lines()) {
    std::smatch m;
    if (std::regex_search(l.text, m, kLine))
      out.insert(rex::GuestAddr(std::stoul(m[1], nullptr, 16)));
  }
  return out;
}

std::set<PlayGame::TableSlot> PlayGame::EmptySlotsReached() const {
  static const std::regex kLine("slot (\\d+) of the class table at 0x([0-9A-F]{8}) reads 0");
  std::set<TableSlot> out;
  for (const LogLine& l : const_cast<PlayGame*>(this)->logs().lines()) {
    std::smatch m;
    if (std::regex_search(l.text, m, kLine)) {
      out.insert({rex::GuestAddr(std::stoul(m[2], nullptr, 16)), uint32_t(std::stoul(m[1]))});
    }
  }
  return out;
}

std::string PlayGame::ClassNameOfTable(rex::GuestAddr table) {
  for (const rex::ClassTable* t : GameClassTables()) {
    if (rex::ClassTableAddress(*t) == table || (!t->laid_out_at_run_time() && t->image == table)) {
      return t->name;
    }
  }
  return fmt::format("0x{:08X}", table);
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
