/*
 * Builds the overlay windows in ImGui's immediate mode: each OnDraw describes its window afresh
 * and keeps in members only what must last between frames. Most data is pulled while drawing, from
 * a provider, the console line source or the cvar registry; achievement notices are instead pushed
 * into a locked queue that the toast empties one by one. ImGui::End must follow every Begin, even
 * one that returned false for a collapsed window, so it stands outside the if.
 */
#include "rex/ui/overlay_dialogs.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cctype>

#include <spdlog/common.h>

#include "rex/cvar.h"

namespace rex::ui {
namespace {
// For windows that only show something: they fit their content, and the mouse and keyboard pass
// through to what lies beneath.
constexpr ImGuiWindowFlags kOverlayFlags =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
    ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
    ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoInputs;

ImVec4 LevelColour(int32_t level) {
  switch (level) {
    case spdlog::level::trace:
    case spdlog::level::debug:
      return {0.6f, 0.6f, 0.6f, 1.0f};
    case spdlog::level::warn:
      return {1.0f, 0.8f, 0.3f, 1.0f};
    case spdlog::level::err:
    case spdlog::level::critical:
      return {1.0f, 0.4f, 0.4f, 1.0f};
    default:
      return {0.9f, 0.9f, 0.9f, 1.0f};
  }
}

bool ContainsIgnoreCase(std::string_view haystack, std::string_view needle) {
  // Needed for empty text as well: std::search would return the end there, and an empty filter
  // would hide it.
  if (needle.empty()) return true;
  auto it = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                        [](char a, char b) {
                          // std::tolower is undefined for negative values, which a plain char may
                          // hold.
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                        });
  return it != haystack.end();
}
}  // namespace

DebugOverlayDialog::DebugOverlayDialog(ImGuiDrawer* drawer, FrameStatsProvider provider)
    : ImGuiDialog(drawer), provider_(std::move(provider)) {}

void DebugOverlayDialog::OnDraw(ImGuiIO& io) {
  // Calling an empty std::function throws, so a missing provider is tested for first.
  FrameStats stats = provider_ ? provider_() : FrameStats{};
  ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_Always);
  ImGui::SetNextWindowBgAlpha(imgui_drawer() ? imgui_drawer()->style().background_alpha : 0.85f);
  if (ImGui::Begin("##debug_overlay", nullptr, kOverlayFlags)) {
    if (provider_) {
      ImGui::Text("FPS: %.1f", stats.fps);
      ImGui::Text("Frame time: %.2f ms", stats.frame_time_ms);
      ImGui::Text("Frames: %llu", static_cast<unsigned long long>(stats.total_frames));
    } else {
      ImGui::TextUnformatted("No frame statistics yet");
    }
    // ImGui's own running average over the overlay's frames, separate from the provider's numbers.
    ImGui::Text("UI: %.0f fps", double(io.Framerate));
  }
  ImGui::End();
}

ConsoleDialog::ConsoleDialog(ImGuiDrawer* drawer, std::shared_ptr<ConsoleLineSource> source)
    : ImGuiDialog(drawer), source_(std::move(source)) {}

void ConsoleDialog::OnDraw(ImGuiIO& io) {
  if (source_) {
    // Read before the lines are fetched: a line arriving in between shows up as a new total next
    // frame, while the other order could miss it. seen_total_ starts at UINT64_MAX, so the first
    // frame fetches even when the total is 0.
    uint64_t total = source_->TotalLines();
    if (total != seen_total_) {
      lines_ = source_->LatestLines(kShownLines);
      seen_total_ = total;
      scroll_to_bottom_ = true;
    }
  }
  // Applied only when the window appears, so the user can move and resize it afterwards.
  ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x * 0.9f, io.DisplaySize.y * 0.45f),
                           ImGuiCond_Appearing);
  ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.05f, 8), ImGuiCond_Appearing);
  if (ImGui::Begin("Console", nullptr, ImGuiWindowFlags_NoSavedSettings)) {
    for (const ConsoleLine& line : lines_) {
      ImGui::PushStyleColor(ImGuiCol_Text, LevelColour(line.level));
      // Takes the text as it is; a percent sign in a log line must not be read as a format.
      ImGui::TextUnformatted(line.text.c_str());
      ImGui::PopStyleColor();
    }
    if (scroll_to_bottom_) {
      // Scrolls to the item just written, so it has to follow the loop. It runs only after new
      // lines came in, which lets the user scroll back in between; while the window is collapsed
      // the request stays pending.
      ImGui::SetScrollHereY(1.0f);
      scroll_to_bottom_ = false;
    }
  }
  ImGui::End();
}

SettingsDialog::SettingsDialog(ImGuiDrawer* drawer, std::filesystem::path config_path)
    : ImGuiDialog(drawer), config_path_(std::move(config_path)) {}

void SettingsDialog::OnDraw(ImGuiIO& io) {
  ImGui::SetNextWindowSize(ImVec2(640, 480), ImGuiCond_Appearing);
  if (ImGui::Begin("Settings", nullptr, ImGuiWindowFlags_NoSavedSettings)) {
    ImGui::TextWrapped("Configuration file: %s", config_path_.string().c_str());
    ImGui::TextWrapped("Changes apply to this run; press Enter in a field to apply it.");
    ImGui::InputText("Filter", &filter_);
    if (!status_.empty()) ImGui::TextWrapped("%s", status_.c_str());
    ImGui::Separator();
    std::string category;
    for (const cvar::FlagInfo& info : cvar::ListFlags()) {
      if (!ContainsIgnoreCase(info.name, filter_) && !ContainsIgnoreCase(info.category, filter_)) {
        continue;
      }
      // A heading appears whenever the category differs from that of the last flag shown, so a
      // category gets a single heading only if ListFlags returns its flags next to each other.
      if (info.category != category) {
        category = info.category;
        ImGui::Spacing();
        ImGui::TextUnformatted(category.c_str());
        ImGui::Separator();
      }
      ImGui::PushID(info.name.c_str());
      // Read again on every frame, so a value changed elsewhere shows up here too.
      std::string value = cvar::QueryText(info.name).value_or("");
      if (info.type == cvar::FlagType::kBool) {
        bool on = value == "true";
        if (ImGui::Checkbox(info.name.c_str(), &on)) {
          cvar::SetFlagByName(info.name, on ? "true" : "false");
        }
      } else {
        // A fresh copy each frame: ImGui holds the text being typed while the field is active, and
        // a field left without Enter shows the flag's value again.
        std::string edit = value;
        if (ImGui::InputText(info.name.c_str(), &edit, ImGuiInputTextFlags_EnterReturnsTrue)) {
          // The value is read back after setting, so the status line shows what the flag now holds
          // rather than what was typed.
          status_ = cvar::SetFlagByName(info.name, edit)
                        ? info.name + " = " + cvar::QueryText(info.name).value_or("")
                        : info.name + ": '" + edit + "' was not accepted";
        }
      }
      // Refers to the last widget submitted, so it must come straight after the checkbox or field.
      if (ImGui::IsItemHovered() && !info.description.empty()) {
        ImGui::SetTooltip(
            "%s%s", info.description.c_str(),
            info.lifecycle == cvar::Lifecycle::kRequiresRestart ? " (after restart)" : "");
      }
      ImGui::PopID();
    }
  }
  ImGui::End();
}

AchievementsOverlayDialog::AchievementsOverlayDialog(ImGuiDrawer* drawer,
                                                     AchievementListProvider provider)
    : ImGuiDialog(drawer), provider_(std::move(provider)) {}

void AchievementsOverlayDialog::OnDraw(ImGuiIO& io) {
  ImGui::SetNextWindowSize(ImVec2(480, 360), ImGuiCond_Appearing);
  if (ImGui::Begin("Achievements", nullptr, ImGuiWindowFlags_NoSavedSettings)) {
    // The list is fetched on each drawn frame while the window is open and not collapsed, so a new
    // unlock appears without reopening it.
    std::vector<AchievementEntry> list = provider_ ? provider_() : std::vector<AchievementEntry>{};
    size_t unlocked = size_t(std::count_if(list.begin(), list.end(),
                                           [](const AchievementEntry& a) { return a.unlocked; }));
    ImGui::Text("%zu of %zu unlocked", unlocked, list.size());
    ImGui::Separator();
    if (list.empty()) ImGui::TextUnformatted("This title has no achievements to show.");
    for (const AchievementEntry& a : list) {
      ImGui::TextColored(
          a.unlocked ? ImVec4(0.5f, 1.0f, 0.5f, 1.0f) : ImVec4(0.6f, 0.6f, 0.6f, 1.0f),
          "%s %s (%u G)", a.unlocked ? "[x]" : "[ ]", a.title.c_str(), a.gamerscore);
      if (!a.description.empty()) ImGui::TextWrapped("    %s", a.description.c_str());
    }
  }
  ImGui::End();
}

AchievementToastDialog::AchievementToastDialog(ImGuiDrawer* drawer) : ImGuiDialog(drawer) {}

void AchievementToastDialog::Notify(const AchievementEntry& achievement) {
  // The lock covers only queue_; showing_ and shown_for_ belong to OnDraw alone.
  std::lock_guard lock(mutex_);
  queue_.push_back(achievement);
}

void AchievementToastDialog::OnDraw(ImGuiIO& io) {
  // An empty showing_ means no notice is up. Notices are shown in turn, so three queued together
  // take about 15 seconds.
  if (showing_.empty()) {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return;
    const AchievementEntry& next = queue_.front();
    showing_ =
        "Achievement unlocked: " + next.title + " (" + std::to_string(next.gamerscore) + " G)";
    // `next` refers into the queue, so its text has to be copied into showing_ before this erase.
    queue_.erase(queue_.begin());
    shown_for_ = 0.0;
  }
  shown_for_ += double(io.DeltaTime);
  // The pivot (1, 1) places the window's bottom right corner: at (1272, 712) on a 1280x720
  // display, with longer text growing to the left.
  ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x - 8, io.DisplaySize.y - 8), ImGuiCond_Always,
                          ImVec2(1.0f, 1.0f));
  if (ImGui::Begin("##achievement_toast", nullptr, kOverlayFlags)) {
    ImGui::TextUnformatted(showing_.c_str());
  }
  ImGui::End();
  // Cleared only after drawing, so the next frame takes the next queued notice or draws no window.
  if (shown_for_ >= kShowSeconds) showing_.clear();
}

}  // namespace rex::ui
