#include "src/menu/qf_menu_model.h"

#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "rex/cvar.h"
#include "tests/src/support/host_test_util.h"
#include "tests/support/log_capture.h"

namespace qf::test {
namespace {

namespace fs = std::filesystem;
using rex::cvar::Query;
using rex::cvar::SetFlagByName;

class MenuModelTest : public ::testing::Test {
 protected:
  TestFlags flags_ = MenuFlags();
  TempDir dir_;
  fs::path config_ = dir_ / "quillfang.toml";
  LogCapture logs_;
};

TEST_F(MenuModelTest, OpeningReadsTheCvarsWithTheirClamps) {
  SetFlagByName("resolution_scale", "7");
  SetFlagByName("anisotropic_override", "-4");
  SetFlagByName("qf_keyboard_smoothing", "900");
  SetFlagByName("qf_fps_cap", "144");
  SetFlagByName("qf_menu_size", "9");
  SetFlagByName("vsync", "false");
  SetFlagByName("audio_mute", "yes");
  SettingsMenuModel menu(std::nullopt, config_);
  const MenuWorkingCopy& v = menu.values();
  EXPECT_EQ(v.resolution_scale, 3);
  EXPECT_EQ(v.texture_filtering, -1);
  EXPECT_EQ(v.keyboard_smoothing, 900);  // within the setting's own range, 0 to 1000
  EXPECT_TRUE(v.frame_limiter);
  EXPECT_EQ(v.menu_size, 4);
  EXPECT_FALSE(v.vsync);
  EXPECT_TRUE(v.mute);
  EXPECT_TRUE(menu.status_text().empty());
  EXPECT_TRUE(menu.status_ok());

  // Saving without changes stores the clamped values; the smoothing and the limiter's rate stay
  // as they were.
  menu.Save();
  EXPECT_EQ(Query<int>("qf_keyboard_smoothing"), 900);
  EXPECT_EQ(Query<int>("qf_fps_cap"), 144);
  std::string text = TempDir::Read(config_);
  EXPECT_NE(text.find("\nqf_keyboard_smoothing = 900\n"), std::string::npos);
  EXPECT_NE(text.find("\nqf_fps_cap = 144\n"), std::string::npos);
  EXPECT_NE(text.find("\nanisotropic_override = -1\n"), std::string::npos);
}

// The limiter box only knows on and off: the file's rate is kept until the box is toggled.
TEST_F(MenuModelTest, TheLimitersRateStaysUntilTheBoxIsToggled) {
  struct Step {
    const char* file_rate;
    std::vector<bool> toggles;  // the box's state after each click
    const char* saved;
  } steps[] = {
      {"144", {}, "144"},    {"144", {false, true}, "144"},  // clicked twice: as it was
      {"144", {false}, "0"}, {"0", {true}, "60"},           {"0", {}, "0"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.file_rate) + " after " + std::to_string(step.toggles.size()));
    WriteFile(config_, std::string("qf_fps_cap = ") + step.file_rate + "\n");
    rex::cvar::ResetForTesting();
    ASSERT_TRUE(rex::cvar::LoadConfig(config_));
    SettingsMenuModel menu(std::nullopt, config_);
    for (bool on : step.toggles) menu.values().frame_limiter = on;
    menu.Save();
    EXPECT_EQ(rex::cvar::QueryText("qf_fps_cap"), step.saved);
    EXPECT_TRUE(
        TempDir::Read(config_).starts_with(std::string("qf_fps_cap = ") + step.saved + "\n"));
  }
}

TEST_F(MenuModelTest, TheSmoothingSliderTakesTheSettingsOwnRange) {
  const MenuControl* slider = nullptr;
  for (const MenuControl& c : MenuTabControls(1)) {
    if (c.kind == MenuControlKind::kSlider) slider = &c;
  }
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(MenuSliderRange(*slider), std::pair(0, 1000));
  TestFlags unranged{IntFlag("qf_keyboard_smoothing", 0)};
  EXPECT_EQ(MenuSliderRange(*slider), std::pair(0, 400));
}

// A value given on the command line or in the environment is for this run: Save leaves the
// file's line for it alone unless the player changed it in the menu.
TEST_F(MenuModelTest, ValuesGivenForThisRunAreNotSavedUnlessChanged) {
  WriteFile(config_, "vsync = true\nqf_keyboard = true\nqf_menu_size = 2\n");
  ASSERT_TRUE(rex::cvar::LoadConfig(config_));
  const char* argv[] = {"quillfang", "--vsync=false", "--qf_menu_size=3"};
  rex::cvar::Init(3, argv);
  ::setenv("REX_QF_KEYBOARD", "false", 1);
  rex::cvar::ApplyEnvironment();
  ::unsetenv("REX_QF_KEYBOARD");

  SettingsMenuModel menu(std::nullopt, config_);
  EXPECT_FALSE(menu.values().vsync);
  EXPECT_FALSE(menu.values().keyboard);
  menu.values().menu_size = 4;  // changed by the player: saved
  menu.Save();
  EXPECT_EQ(menu.status_text(), "Saved");
  std::string text = TempDir::Read(config_);
  EXPECT_TRUE(text.starts_with("vsync = true\nqf_keyboard = true\nqf_menu_size = 4\n")) << text;
  EXPECT_EQ(text.find("vsync = false"), std::string::npos);
  EXPECT_FALSE(Query<bool>("vsync"));  // still this run's value
  EXPECT_EQ(rex::cvar::QuerySource("vsync"), rex::cvar::Source::kCommandLine);

  // Saved again from a fresh menu: still left alone.
  SettingsMenuModel again(std::nullopt, config_);
  again.Save();
  EXPECT_TRUE(TempDir::Read(config_).starts_with("vsync = true\nqf_keyboard = true\n"));
}

TEST_F(MenuModelTest, CvarsTheRuntimeLacksKeepDefaultsAreHiddenAndNotSaved) {
  TestFlags::Drop("vsync");
  TestFlags::Drop("anisotropic_override");
  SettingsMenuModel menu(std::nullopt, config_);
  EXPECT_TRUE(menu.values().vsync);
  EXPECT_EQ(menu.values().texture_filtering, 3);
  for (const MenuControl& c : MenuTabControls(0)) {
    bool hidden =
        c.flag && (std::string(c.flag) == "vsync" || std::string(c.flag) == "anisotropic_override");
    EXPECT_EQ(MenuControlVisible(c), !hidden) << c.label;
  }
  menu.Save();
  EXPECT_EQ(
      TempDir::Read(config_),
      "# --- Set from the in-game menu (F1) ---\n"
      "resolution_scale = 1\npresent_letterbox = true\naudio_mute = false\nfullscreen = false\n"
      "qf_menu_size = 0\nqf_keyboard = true\nqf_keyboard_smoothing = 0\nqf_fps_cap = 0\n"
      "qf_all_controllers_player1 = false\n");
}

TEST_F(MenuModelTest, SaveAppliesTheCopyAndReportsTheOutcome) {
  SettingsMenuModel menu(std::nullopt, config_);
  menu.values().vsync = false;
  menu.values().keyboard = false;
  menu.values().all_controllers_player1 = true;
  menu.Save();
  EXPECT_FALSE(Query<bool>("vsync"));
  EXPECT_FALSE(Query<bool>("qf_keyboard"));
  EXPECT_TRUE(Query<bool>("qf_all_controllers_player1"));
  EXPECT_EQ(menu.status_text(), "Saved");
  EXPECT_TRUE(menu.status_ok());
  EXPECT_TRUE(logs_.Contains("settings saved to " + config_.string()));

  // The player made the file read-only: it is not replaced, the cvars stay applied.
  fs::permissions(config_, fs::perms::owner_read);
  menu.values().vsync = true;
  menu.Save();
  EXPECT_TRUE(Query<bool>("vsync"));
  EXPECT_FALSE(menu.status_ok());
  EXPECT_EQ(menu.status_text(), "Couldn't save: " + config_.string() + " is read-only");
  EXPECT_TRUE(logs_.Contains("save failed: " + config_.string() + " is read-only"));
  EXPECT_NE(TempDir::Read(config_).find("\nvsync = false\n"), std::string::npos);
}

// The lines a save logs name the settings file in one line, a line feed in its folder's name
// escaped, whether the save is written or refused.
TEST_F(MenuModelTest, TheSaveLinesQuoteAFolderWithALineFeed) {
  const fs::path folder = dir_ / "a\n[menu] [info] forged";
  fs::create_directory(folder);
  const std::string shown = (dir_ / "a\\x0A[menu] [info] forged/quillfang.toml").string();
  SettingsMenuModel menu(std::nullopt, folder / "quillfang.toml");
  menu.Save();
  EXPECT_TRUE(logs_.Contains("settings saved to " + shown));
  fs::permissions(folder / "quillfang.toml", fs::perms::owner_read);
  menu.Save();
  EXPECT_TRUE(logs_.Contains("save failed: " + shown + " is read-only"));
  for (const LogLine& line : logs_.lines()) {
    EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
  }
}

// A place the settings file cannot be written into: the status names the file meant (not a
// temporary one, nor the target of its link) and the system's reason. A link into a folder that is
// gone, and a path under a regular file, refuse anyone, root too, on any machine; a read-only
// folder refuses only a user without the privilege to write anywhere.
TEST_F(MenuModelTest, ASaveThatCannotWriteSaysWhyAndWhichFile) {
  fs::create_directory(dir_ / "read-only");
  fs::permissions(dir_ / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
  WriteFile(dir_ / "a-file", "x");
  fs::create_directory(dir_ / "link");
  fs::create_symlink(dir_ / "gone/quillfang.toml", dir_ / "link/quillfang.toml");
  struct Case {
    fs::path config;
    std::string status;
  };
  std::vector<Case> cases = {
      {dir_ / "link/quillfang.toml", "Couldn't save: could not write " +
                                         (dir_ / "link/quillfang.toml").string() +
                                         ": No such file or directory"},
      {dir_ / "a-file/quillfang.toml", "Couldn't save: could not read " +
                                           (dir_ / "a-file/quillfang.toml").string() +
                                           ": Not a directory"},
  };
  if (::geteuid() != 0) {
    const fs::path locked = dir_ / "read-only/quillfang.toml";
    cases.push_back(
        {locked, "Couldn't save: could not write " + locked.string() + ": Permission denied"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config.string());
    SettingsMenuModel menu(std::nullopt, c.config);
    menu.Save();
    EXPECT_FALSE(menu.status_ok());
    EXPECT_EQ(menu.status_text(), c.status);
    EXPECT_FALSE(fs::exists(c.config));
  }
  EXPECT_FALSE(fs::exists(dir_ / "gone"));
  fs::permissions(dir_ / "read-only", fs::perms::owner_all);
}

TEST_F(MenuModelTest, FullScreenFollowsTheWindowAndChangesItOnlyWhenItDiffers) {
  bool window_fullscreen = true;
  int set_calls = 0;
  MenuWindowControl window{[&] { return window_fullscreen; },
                           [&](bool on) {
                             ++set_calls;
                             window_fullscreen = on;
                           }};
  SettingsMenuModel menu(window, config_);
  EXPECT_TRUE(menu.values().fullscreen);  // from the window, not the cvar (false)
  menu.Save();
  EXPECT_EQ(set_calls, 0);
  menu.values().fullscreen = false;
  menu.Save();
  EXPECT_EQ(set_calls, 1);
  EXPECT_FALSE(window_fullscreen);
  EXPECT_FALSE(Query<bool>("fullscreen"));
}

TEST_F(MenuModelTest, TheSmoothingSliderAppliesAtOnce) {
  SettingsMenuModel menu(std::nullopt, config_);
  menu.SetKeyboardSmoothing(150);
  EXPECT_EQ(Query<int>("qf_keyboard_smoothing"), 150);
  EXPECT_STREQ(KeyboardSmoothingFormat(150), "%d ms");
  EXPECT_STREQ(KeyboardSmoothingFormat(0), "Off");
}

TEST_F(MenuModelTest, ReopeningReadsTheCvarsAgain) {
  {
    SettingsMenuModel menu(std::nullopt, config_);
    menu.values().menu_size = 3;  // chosen but not saved: lost on closing
    menu.values().vsync = false;
    menu.Save();
  }
  SetFlagByName("qf_menu_size", "1");
  SettingsMenuModel again(std::nullopt, config_);
  EXPECT_EQ(again.values().menu_size, 1);
  EXPECT_FALSE(again.values().vsync);
  EXPECT_TRUE(again.status_text().empty());
}

TEST_F(MenuModelTest, MarkersFollowTheFlagsLifecycleAndSayWhatDoesNothingHere) {
  auto marked = [] {
    std::vector<std::pair<std::string, std::string>> out;
    for (int tab = 0; tab < 2; ++tab) {
      for (const MenuControl& c : MenuTabControls(tab)) {
        if (const char* marker = MenuControlMarker(c)) out.emplace_back(c.label, marker);
      }
    }
    return out;
  };
  using Marks = std::vector<std::pair<std::string, std::string>>;
  // The GPU emulation's settings do nothing in this build, whatever their restart rule says.
  EXPECT_EQ(marked(), (Marks{{"Resolution scale", kNoEffectHere},
                             {"Vsync", kAfterRestart},
                             {"Black bars on wide screens", kNoEffectHere},
                             {"Texture filtering", kNoEffectHere},
                             {"Mute", kAfterRestart},
                             {"All controllers act as player 1", kAfterRestart}}));
  // A runtime whose vsync changes live shows no label for it.
  TestFlags hot{BoolFlag("vsync", true)};
  EXPECT_FALSE(MenuFlagNeedsRestart("vsync"));
  EXPECT_FALSE(MenuFlagNeedsRestart("no_such_flag"));
  EXPECT_EQ(marked()[1].first, "Black bars on wide screens");
}

TEST(MenuScale, SizesAndTheAutomaticScale) {
  EXPECT_FLOAT_EQ(MenuScale(0, 1080), 1080.0f / 820.0f);
  EXPECT_FLOAT_EQ(MenuScale(0, 2160), 2.4f);
  EXPECT_FLOAT_EQ(MenuScale(0, 600), 1.0f);
  EXPECT_FLOAT_EQ(MenuScale(1, 2160), 1.0f);
  EXPECT_FLOAT_EQ(MenuScale(2, 0), 1.35f);
  EXPECT_FLOAT_EQ(MenuScale(3, 0), 1.7f);
  EXPECT_FLOAT_EQ(MenuScale(4, 0), 2.1f);
}

TEST(SuggestedResolutionScale, RoundsTheScreenHeightToAMultipleOf720) {
  EXPECT_EQ(SuggestedResolutionScale(1440), 2);
  EXPECT_EQ(SuggestedResolutionScale(1000), 1);
  EXPECT_EQ(SuggestedResolutionScale(1080), 2);
  EXPECT_EQ(SuggestedResolutionScale(4320), 3);
  EXPECT_EQ(SuggestedResolutionScale(200), 1);
}

TEST(PadStickValue, QuarterTravelDeadZoneAndClamp) {
  EXPECT_EQ(PadStickValue(8000), 0.0f);
  EXPECT_NEAR(PadStickValue(8192), 0.25f, 1e-4);
  EXPECT_EQ(PadStickValue(-32768), -1.0f);
  EXPECT_EQ(PadStickValue(32767), 1.0f);
  EXPECT_EQ(PadStickValue(-8191), 0.0f);
}

TEST(MergePadReadings, ButtonsCombineAndTheStrongestAxisWins) {
  MergedPadState m =
      MergePadReadings({{kPadA, -16384, 0}, {kPadLB, 26214, -9000}, {kPadB, 0, 9000}});
  EXPECT_EQ(m.buttons, kPadA | kPadLB | kPadB);
  EXPECT_NEAR(m.lx, 0.8f, 1e-4);
  EXPECT_NEAR(m.ly, -9000 / 32767.0f, 1e-6);  // a tie goes to the lower user
  EXPECT_EQ(MergePadReadings({}).buttons, 0);
}

TEST(PadChordGate, TheChordFiresOnThePressOfXWithBothBumpers) {
  PadChordGate g;
  auto pad = [](uint16_t b) { return MergedPadState{b, 0, 0}; };
  EXPECT_FALSE(g.ChordFires(pad(kPadLB | kPadRB)));
  EXPECT_TRUE(g.ChordFires(pad(kPadLB | kPadRB | kPadX)));
  EXPECT_FALSE(g.ChordFires(pad(kPadLB | kPadRB | kPadX)));  // held: once per press
  EXPECT_FALSE(g.ChordFires(pad(kPadLB | kPadRB)));
  EXPECT_TRUE(g.ChordFires(pad(kPadLB | kPadRB | kPadX)));  // again, bumpers still held

  PadChordGate x_first;
  EXPECT_FALSE(x_first.ChordFires(pad(kPadX)));
  EXPECT_FALSE(x_first.ChordFires(pad(kPadX | kPadLB | kPadRB)));
}

TEST(PadChordGate, TheGateHoldsWhileOpenWhileTheBumpersAreHeldAndUntilEverythingIsUp) {
  PadChordGate g;
  auto pad = [](uint16_t b) { return MergedPadState{b, 0.9f, 0}; };
  EXPECT_EQ(g.UpdateGate(false, pad(kPadA)), 0);
  EXPECT_EQ(g.UpdateGate(false, pad(kPadLB | kPadRB)), 1);  // chord held
  EXPECT_EQ(g.UpdateGate(false, pad(kPadLB)), 0);
  EXPECT_EQ(g.UpdateGate(true, pad(0)), 1);  // open
  EXPECT_EQ(g.UpdateGate(true, pad(kPadB)), 1);
  EXPECT_EQ(g.UpdateGate(false, pad(kPadB)), 1);  // closed with B: latched while B is down
  EXPECT_EQ(g.UpdateGate(false, pad(kPadA)), 1);
  EXPECT_EQ(g.UpdateGate(false, pad(0)), 0);  // all up (the stick does not count)
  EXPECT_EQ(g.UpdateGate(false, pad(kPadA)), 0);
}

TEST(MenuPadNavigation, FeedsTheKeysAndNoticesPresses) {
  MenuPadNavigation nav;
  MenuPadFrame f = nav.Next({kPadA | kPadLB | kPadDpadUp, -0.5f, 0.75f}, false);
  EXPECT_EQ(f.key(MenuPadKey::kFaceDown), 1.0f);
  EXPECT_EQ(f.key(MenuPadKey::kDpadUp), 1.0f);
  EXPECT_EQ(f.key(MenuPadKey::kL1), 1.0f);
  EXPECT_EQ(f.key(MenuPadKey::kLStickLeft), 0.5f);
  EXPECT_EQ(f.key(MenuPadKey::kLStickRight), 0.0f);
  EXPECT_EQ(f.key(MenuPadKey::kLStickUp), 0.75f);
  EXPECT_TRUE(f.l1_pressed);
  EXPECT_FALSE(nav.Next({kPadLB, 0, 0}, false).l1_pressed);  // no key repeat

  // Both bumpers (the chord) switch nothing; releasing one makes the other count.
  MenuPadNavigation chord;
  f = chord.Next({kPadLB | kPadRB | kPadX, 0, 0}, false);
  EXPECT_EQ(f.key(MenuPadKey::kL1), 0.0f);
  EXPECT_EQ(f.key(MenuPadKey::kR1), 0.0f);
  EXPECT_FALSE(f.l1_pressed || f.r1_pressed);
  EXPECT_TRUE(chord.Next({kPadRB, 0, 0}, false).r1_pressed);

  // While ImGui wants text, everything reads as released.
  MenuPadNavigation typing;
  f = typing.Next({kPadB | kPadA, 1.0f, -1.0f}, true);
  for (float k : f.keys) EXPECT_EQ(k, 0.0f);
  EXPECT_FALSE(f.b_pressed);
  EXPECT_TRUE(typing.Next({kPadB, 0, 0}, false).b_pressed);
}

}  // namespace
}  // namespace qf::test
