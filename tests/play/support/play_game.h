// One play of the built game: a fresh guest with the game's and the platform's function tables,
// the play image, the play data as the game's files, and the game's own start-up sequence; then
// frames of GameMainFrame from a scene switch on. What a run reaches that nothing answers is
// collected by address.
#pragma once

#include <chrono>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "tests/core/support/core_fixture.h"
#include "tests/play/support/play_data.h"
#include "tests/play/support/play_image.h"
#include "tests/support/fake_input_driver.h"
#include "tests/support/temp_dir.h"

namespace qf::test {

// What the registry logs when it unlinks an object whose class's destructor left it listed (a
// class whose table holds no destructor).
inline constexpr const char* kUnlinkedByTheRegistry = "is still listed after its destructor ran";

// Who controls a participant: a controller kind (the computer), or none (a pad).
struct Participant {
  uint8_t kind;
  uint8_t controller;
};

// Spins (yielding, never sleeping) until `done` holds, which the game's threads bring about; false
// after ten seconds.
template <class Done>
bool WaitForGameThreads(Done done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::yield();
  }
  return true;
}

class PlayGame : public CoreTest {
 public:
  explicit PlayGame(const PlayDataOptions& data = {});
  ~PlayGame() override;
  void TestBody() override {}

  using CoreTest::g;
  using CoreTest::heap;
  using CoreTest::logs;

  // The entry point's initialiser passes, GameMain's start-up sequence, and the sound loading the
  // logo screen starts, waited for unless the run leaves the sound data out.
  void Start();
  // Seats the participants in the fighter slots from slot 0 on (their kinds and controller kinds);
  // the other slots hold no entry.
  void Seat(std::span<const Participant> participants);
  // Deletes the current scene and asks for scene `id`, as the enter routine of a scene that has
  // ended does, and opens the frame gate the transition waits for.
  void SwitchTo(int16_t id);
  // One frame of GameMain's loop, after Settle.
  void Frame();
  // A frame of the console lasts 16.67 ms, in which the game's threads, which poll every few
  // milliseconds, finish what they were handed; so that a run is the same every time, each frame
  // first waits for them: the I/O completions written (those the frame before finished, written
  // here on the main thread) and the unpack workers settled.
  void Settle();

  // Player 1's pad, connected on the first call (until then no pad drives any player, as on a
  // console with none plugged in); it holds `buttons` (the controller state's button bits) until
  // the next call.
  void HoldPad(uint16_t buttons);
  // Player 1 (slot 0) plays on the scripted pad (pad 0), plugged in, the active and the menus' pad,
  // as the title screen leaves it once player 1 has taken a pad with a press: a run that starts
  // past the title needs it for its presses to reach what reads the players' pads (the scenes
  // bind it to the slot's fighter and open the Hud from it).
  void BindPlayer1Pad();
  // What the save of a player who has seen everything gives the screens: every kind unlocked and
  // met, every picture and every presentation.
  void UnlockEverything();
  // Takes the storage device away, as on a console without one (before Start).
  void RemoveStorageDevice();

  int16_t SceneId();
  // True once the scene has ended and asked for the next scene (its id, which may be its own),
  // which the next frame's transition makes.
  bool SwitchAsked();
  int16_t AskedScene();
  // The addresses a guest call reached that nothing answers, and the placeholders reached.
  std::set<rex::GuestAddr> UnansweredAddresses() const;
  std::set<std::string> PlaceholdersReached() const;
  // The class-table slots a call went through that read 0, by table address and slot, and the
  // name of a table at an address: its declared class's, or its address in hex for a table no
  // class declares.
  struct TableSlot {
    rex::GuestAddr table;
    uint32_t slot;
    auto operator<=>(const TableSlot&) const = default;
  };
  std::set<TableSlot> EmptySlotsReached() const;
  static std::string ClassNameOfTable(rex::GuestAddr table);

  const PlayImage& playImage() const { return image_; }

 private:
  PlayImage image_;
  PlayDataOptions data_;
  // The console's one storage device, as on a console with one hard drive: an empty folder of
  // the run's own, so that the saves a run writes never meet another run's.
  TempDir storage_;
  FakeDriver* pads_ = nullptr;
  FakeDriver::Device* pad_ = nullptr;
};

}  // namespace qf::test
