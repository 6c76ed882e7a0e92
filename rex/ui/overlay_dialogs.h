// The runtime's overlay dialogs: frame statistics (F3), the log console (Backtick), the settings
// of every cvar (F4) and the achievements list (F7). Each exists only while shown.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "rex/ui/console_line_source.h"
#include "rex/ui/frame_stats.h"
#include "rex/ui/imgui_drawer.h"

namespace rex::ui {

class DebugOverlayDialog final : public ImGuiDialog {
 public:
  DebugOverlayDialog(ImGuiDrawer* drawer, FrameStatsProvider provider);
  void SetFrameStatsProvider(FrameStatsProvider provider) { provider_ = std::move(provider); }

 protected:
  void OnDraw(ImGuiIO& io) override;

 private:
  FrameStatsProvider provider_;
};

class ConsoleDialog final : public ImGuiDialog {
 public:
  static constexpr size_t kShownLines = 512;
  ConsoleDialog(ImGuiDrawer* drawer, std::shared_ptr<ConsoleLineSource> source);

 protected:
  void OnDraw(ImGuiIO& io) override;

 private:
  std::shared_ptr<ConsoleLineSource> source_;
  std::vector<ConsoleLine> lines_;
  uint64_t seen_total_ = UINT64_MAX;
  bool scroll_to_bottom_ = true;
};

class SettingsDialog final : public ImGuiDialog {
 public:
  SettingsDialog(ImGuiDrawer* drawer, std::filesystem::path config_path);

 protected:
  void OnDraw(ImGuiIO& io) override;

 private:
  std::filesystem::path config_path_;
  std::string filter_;
  std::string status_;
};

// One achievement as the list shows it.
struct AchievementEntry {
  uint32_t id = 0;
  std::string title;
  std::string description;
  uint32_t gamerscore = 0;
  bool unlocked = false;
};
using AchievementListProvider = std::function<std::vector<AchievementEntry>()>;

class AchievementsOverlayDialog final : public ImGuiDialog {
 public:
  AchievementsOverlayDialog(ImGuiDrawer* drawer, AchievementListProvider provider);

 protected:
  void OnDraw(ImGuiIO& io) override;

 private:
  AchievementListProvider provider_;
};

// A short notice in a corner when an achievement unlocks; hides itself after a few seconds.
class AchievementToastDialog final : public ImGuiDialog {
 public:
  static constexpr double kShowSeconds = 5.0;
  explicit AchievementToastDialog(ImGuiDrawer* drawer);
  // Any thread: the notice is shown by the next drawn frame.
  void Notify(const AchievementEntry& achievement);

 protected:
  void OnDraw(ImGuiIO& io) override;

 private:
  std::mutex mutex_;
  std::vector<AchievementEntry> queue_;
  std::string showing_;
  double shown_for_ = 0.0;
};

}  // namespace rex::ui
