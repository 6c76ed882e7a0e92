// Fuzz target of the configuration text: the input is quillfang.toml as a player may leave it. It
// is read as the program reads it at start-up (the settings, then the log levels of its
// [log_levels] table), and rewritten as the F1 menu's Save rewrites it, through the file: the
// rewrite keeps every line it does not set, so a second rewrite with the same settings changes
// nothing, and what it wrote is read again. Each line the settings reader reads without the
// parser (toml_text::ReadSimpleLine) must be one the parser reads to the same key and value.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "rex/cvar.h"
#include "rex/logging.h"
#include "rex/toml_text.h"
#include "src/app/config_writer.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

const std::vector<qf::ConfigChange> kChanges = {{"fullscreen", "true"}, {"monitor", "3"}};

// The same value as the parser's node.
void CheckValue(const rex::toml_text::SimpleLine& simple, const toml::node& node) {
  using Kind = rex::toml_text::SimpleLine::Kind;
  std::string text;
  if (auto v = node.as_boolean()) {
    text = v->get() ? "true" : "false";
  } else if (auto i = node.as_integer()) {
    text = std::to_string(i->get());
  } else if (auto t = node.as_string()) {
    text = t->get();
  }
  const Kind kind = node.is_table()     ? Kind::kHeader
                    : node.is_boolean() ? Kind::kBoolean
                    : node.is_integer() ? Kind::kInteger
                    : node.is_string()  ? Kind::kString
                                        : Kind::kNone;
  if (kind != simple.kind || (kind != Kind::kHeader && text != simple.text)) std::abort();
}

// The parser's reading of a line the simple reader took.
void CheckSimpleLine(std::string_view body) {
  using Kind = rex::toml_text::SimpleLine::Kind;
  const rex::toml_text::SimpleLine simple = rex::toml_text::ReadSimpleLine(body);
  if (simple.kind == Kind::kNone) return;
  if (!rex::toml_text::ParserTakes(body)) std::abort();
  toml::parse_result parsed = toml::parse(body);
  if (!parsed || parsed.table().size() != 1) std::abort();
  for (auto&& [key, node] : parsed.table()) {
    if (key.str() != simple.key) std::abort();
    CheckValue(simple, node);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const qf::test::TempDir dir;
  qf::test::LogCapture logs;
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (size_t pos = 0; pos <= text.size();) {
    const size_t end = std::min(text.find('\n', pos), text.size());
    std::string_view line = std::string_view(text).substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t first = line.find_first_not_of(" \t");
    if (first != std::string_view::npos) CheckSimpleLine(line.substr(first));
  }
  const auto path = dir.Write("quillfang.toml", text);
  rex::cvar::ResetForTesting();
  rex::cvar::LoadConfig(path);
  rex::ParseCategoryLevelsFromConfig(path);

  const std::string once = qf::RewriteConfigText(text, kChanges);
  if (qf::RewriteConfigText(once, kChanges) != once) std::abort();
  if (qf::WriteConfiguration(kChanges, path).ok) {
    if (qf::test::TempDir::Read(path) != once) std::abort();
    rex::cvar::ResetForTesting();
    rex::cvar::LoadConfig(path);
  }
  rex::cvar::ResetForTesting();
  return 0;
}
