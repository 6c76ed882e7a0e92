#include "tests/play/play_run_records.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>

namespace qf::test {
namespace {

// Why each family's slots read 0. The play image's tables hold words only for the slots the
// classes' declarations name; each of these is a slot no declaration places, and the call through
// it returns 0.
struct EmptySlotFamily {
  // The family's class names, apart by spaces, with each run of digits written '#' (or a class's
  // own name, digits and all, for that class alone); a name ending in '*' names every class it
  // begins.
  std::string_view classes;
  // The slots the reason covers, a bit each; 0: every slot.
  uint64_t slots;
  const char* reason;
};
constexpr uint64_t Slots(std::initializer_list<uint32_t> slots) {
  uint64_t bits = 0;
  for (uint32_t s : slots) bits |= uint64_t{1} << s;
  return bits;
}
// clang-format off
constexpr EmptySlotFamily kEmptySlotFamilies[] = {
    {"FighterKind#", 0,
     "fighter kinds' slots no table places (the kinds' own routines for them are not built)"},
    {"ControllerKind#", 0, "controller kinds' hooks no table places"},
    {"StageType# StageType#And#", 0,
     "stage types' slots no table places (the stage's own hooks the type does not answer)"},
    {"StageType#Task# StageType#And#Task#", Slots({1, 2}),
     "stage event tasks' draw (slot 2) and finished question (slot 1), which no table places"},
    {"StageType#Controller# StageType#ControllerKind#", 0,
     "the stage types' own controller classes' hooks no table places"},
    {"EffectB# EffectC# EffectImpactCore", Slots({1, 2, 16, 22}),
     "effect classes' steps and updates no table places"},
    {"EffectB# EffectC# EffectImpactCore", Slots({19, 20}),
     "effect classes' flip questions (slots 19 and 20), which no table places"},
    // These effect classes' tables place no draw (slot 4): what they show, no routine of theirs
    // draws. Any other effect's draw is placed, and one that reads 0 fails its row.
    {"EffectC19 EffectC35 EffectC38 EffectC48", Slots({4}),
     "the effect classes whose tables place no draw (slot 4)"},
    {"AttackObject# LauncherObject#", 0,
     "attack and launcher objects' second step and hooks no table places"},
    // The first entry of the sequence timers' subclass tables chooses the direction pattern a
    // timer recognises; which pattern each table names is the image's own data, so the word reads
    // 0 and those fighters' pattern moves never start.
    {"SequenceTimerVariant*", Slots({0}),
     "the sequence timers' pattern machines (entry 0 of their tables) are image data"},
    // The plain menu's hooks that its subclasses answer and no table gives the menu itself: its
    // activation hook (slot 10), its other input (17), and the draw hooks after its description
    // step: the last hook (23) and the header (26). The lists that do not answer them read them
    // from the plain menu's table. The join panel's activation hook, the dialog view's last draw
    // hook and the backdrop pair's off-screen question likewise.
    {"EntryPickerPanel FighterPickerPanel HudNoticeChoicePage HudOptionPage LobbyMenuPanelA "
     "MainMenuWidget MenuWidget PageCounterPanel PlainMenu PlayerListOptionsMenu "
     "SessionSetupMenuLong SettingsList SoundTestPanel", Slots({10, 17, 23, 26}),
     "menu and panel hooks no table places"},
    {"JoinPanel", Slots({10}), "menu and panel hooks no table places"},
    {"SystemDialogView", Slots({23}), "menu and panel hooks no table places"},
    {"UiSpritePair", Slots({13}), "menu and panel hooks no table places"},
    // The entry drawing asks every selectable row for its colour (slot 20) and its value column
    // (slot 25); the lists without a value column, or with their colours as they stand, read the
    // plain menu's, which no table places.
    {"EntryPickerPanel FighterPickerPanel HudNoticeChoicePage HudOptionPage LobbyMenuPanelA "
     "MainMenuWidget MenuWidget PageCounterPanel PlainMenu PlayerListOptionsMenu "
     "SessionSetupMenuLong SettingsList SoundTestPanel SystemDialogView", Slots({20}),
     "a row's colour hook, which the lists that keep their rows' colours leave to no table"},
    {"HudNoticeChoicePage LobbyMenuPanelA MenuWidget PlainMenu SystemDialogView", Slots({25}),
     "a row's value column, which the lists without one leave to no table"},
    // RegisterDrawable asks every drawable whether it joins pass list 0 or 1 (slots 3 and 4);
    // these classes' tables name no routine for the questions, so they answer 0: in neither pass.
    {"DisplayObject# FighterSetupPanel GraphicsObjectBandStrip GraphicsObjectFixedRect "
     "GraphicsObjectQuad MovieRecord TextObject", Slots({3, 4}),
     "the drawables' pass-list questions (slots 3 and 4), which these classes name no routine for"},
    {"DisplayObject#", Slots({9}),
     "a display class whose table names no placement method (slot 9)"},
    {"SpriteObject", Slots({0, 1, 2}),
     "the base sprite's draws (slots 0 to 2), which no table places"},
    {"GraphicsObject", Slots({0}),
     "the plain graphics object's draw (slot 0), which no table places"},
    {"InputListener", Slots({1}),
     "the input listener's after-source step (slot 1), which no table places"},
};
// clang-format on

// The class name with each run of digits written '#'.
std::string FamilyName(std::string_view className) {
  std::string out;
  for (char c : className) {
    if (!std::isdigit(uint8_t(c))) {
      out += c;
    } else if (out.empty() || out.back() != '#') {
      out += '#';
    }
  }
  return out;
}

bool InFamily(std::string_view family, std::string_view pattern) {
  if (pattern.ends_with('*')) return family.starts_with(pattern.substr(0, pattern.size() - 1));
  return family == pattern;
}

}  // namespace

bool WritingPlayRecords() {
  const char* flag = std::getenv("QF_PLAY_WRITE_RECORDS");
  return flag != nullptr && std::string_view(flag) == "1";
}

std::string PlayRecordPath(std::string_view row) {
  return std::string(QF_PLAY_RECORDS_DIR) + "/" + std::string(row) + ".txt";
}

std::optional<PlayRecord> ReadPlayRecord(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  PlayRecord out;
  std::string line;
  while (std::getline(in, line)) {
    const size_t colon = line.find(": ");
    if (colon == std::string::npos) {
      out.emplace_back(line, "");
    } else {
      out.emplace_back(line.substr(0, colon), line.substr(colon + 2));
    }
  }
  return out;
}

bool WritePlayRecord(const std::string& path, const PlayRecord& record) {
  std::ostringstream text;
  for (const auto& [figure, value] : record) text << figure << ": " << value << "\n";
  std::ofstream out(path, std::ios::trunc);
  out << text.str();
  return bool(out.flush());
}

std::vector<std::string> PlayRecordDifferences(const PlayRecord& recorded, const PlayRecord& run) {
  std::map<std::string, std::string> expected(recorded.begin(), recorded.end());
  std::vector<std::string> out;
  const auto differs = [&](const std::string& figure, const std::string& held,
                           const std::string& shown) {
    out.push_back(figure + ": the record holds " + held + ", the run shows " + shown);
  };
  for (const auto& [figure, value] : run) {
    const auto it = expected.find(figure);
    if (it == expected.end()) {
      differs(figure, "none", value);
      continue;
    }
    if (it->second != value) differs(figure, it->second, value);
    expected.erase(it);
  }
  for (const auto& [figure, value] : recorded) {
    if (expected.contains(figure)) differs(figure, value, "none");
  }
  return out;
}

const char* EmptySlotReason(std::string_view className, uint32_t slot) {
  const std::string family = FamilyName(className);
  for (const EmptySlotFamily& f : kEmptySlotFamilies) {
    const bool covered = f.slots == 0 || (slot < 64 && (f.slots >> slot & 1) != 0);
    if (!covered) continue;
    for (std::string_view rest = f.classes; !rest.empty();) {
      const size_t space = rest.find(' ');
      const std::string_view pattern = rest.substr(0, space);
      if (pattern == className || InFamily(family, pattern)) return f.reason;
      rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    }
  }
  return nullptr;
}

}  // namespace qf::test
