#include "rex/cvar.h"

#include <cstdlib>
#include <string>

#include <fmt/format.h>

#include "rex/logging.h"
#include "rex/toml_text.h"

#include <gtest/gtest.h>

#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace qf::test {
namespace {

namespace cvar = rex::cvar;

cvar::FlagRegistrar test_bool("test_bool", false, "Test", "a bool");
cvar::FlagRegistrar test_int("test_int", 0, "Test", "an int", cvar::Lifecycle::kHotReload, -10,
                             240);
cvar::FlagRegistrar test_wide("test_wide", int64_t{0}, "Test", "a 64-bit int");
cvar::FlagRegistrar test_text("test_text", "plain", "Test", "a text",
                              cvar::Lifecycle::kRequiresRestart);
cvar::FlagRegistrar test_number("test_number", 1.5, "Test", "a double");

class CvarTest : public ::testing::Test {
 protected:
  CvarTest() { cvar::ResetForTesting(); }
  ~CvarTest() override { cvar::ResetForTesting(); }

  std::vector<std::string> Init(std::vector<const char*> args) {
    args.insert(args.begin(), "/opt/quillfang/quillfang");
    return cvar::Init(int(args.size()), args.data());
  }
  // Writes a configuration file and loads it.
  bool Load(std::string_view content) {
    return cvar::LoadConfig(dir_.Write("quillfang.toml", content));
  }

  TempDir dir_;
  LogCapture logs_;
};

TEST_F(CvarTest, TextRules) {
  struct BoolCase {
    const char* text;
    bool value;
  };
  for (auto [text, value] : {BoolCase{"1", true},
                             {"yes", true},
                             {"true", true},
                             {"True", false},
                             {"TRUE", false},
                             {"0", false},
                             {"", false},
                             {"2", false},
                             {"on", false}}) {
    EXPECT_EQ(cvar::ParseBoolText(text), value) << text;
  }
  struct IntCase {
    const char* text;
    std::optional<int64_t> value;
  };
  for (auto [text, value] : {IntCase{"0", 0},
                             {"-5", -5},
                             {"2147483647", 2147483647},
                             {"-2147483648", -2147483648},
                             {"", std::nullopt},
                             {"-", std::nullopt},
                             {"+5", std::nullopt},
                             {" 5", std::nullopt},
                             {"5 ", std::nullopt},
                             {"12abc", std::nullopt},
                             {"0x10", std::nullopt},
                             {"1.5", std::nullopt},
                             {"2147483648", std::nullopt},
                             {"-2147483649", std::nullopt},
                             {"99999999999999999999", std::nullopt}}) {
    EXPECT_EQ(cvar::ParseIntegerText(text, INT32_MIN, INT32_MAX), value) << text;
  }
}

TEST_F(CvarTest, SetFlagByNameAppliesTextRulesAndKeepsValueOnRejection) {
  EXPECT_TRUE(cvar::SetFlagByName("test_int", "-7"));
  EXPECT_EQ(cvar::Query<int32_t>("test_int"), -7);
  for (const char* bad : {"abc", "", "7 ", "1e3", "99999999999"}) {
    EXPECT_FALSE(cvar::SetFlagByName("test_int", bad)) << bad;
    EXPECT_EQ(cvar::Query<int32_t>("test_int"), -7) << bad;
  }
  EXPECT_TRUE(logs_.Contains("'abc' is not a 32-bit integer for setting 'test_int'; keeping -7"));

  // Declared range: accepted and clamped, with a note.
  EXPECT_TRUE(cvar::SetFlagByName("test_int", "500"));
  EXPECT_EQ(cvar::Query<int32_t>("test_int"), 240);
  EXPECT_TRUE(logs_.Contains("500 is outside test_int's range -10 to 240; using 240"));

  EXPECT_TRUE(cvar::SetFlagByName("test_wide", "-9000000000"));
  EXPECT_EQ(cvar::Query<int64_t>("test_wide"), -9000000000);
  EXPECT_EQ(cvar::Query<int32_t>("test_wide"), INT32_MIN);  // saturates

  // A bool takes its six texts; any other keeps the value, as a text that is no number does.
  EXPECT_TRUE(cvar::SetFlagByName("test_bool", "yes"));
  EXPECT_TRUE(cvar::Query<bool>("test_bool"));
  for (const char* bad : {"maybe", "True", "on", "2", ""}) {
    EXPECT_FALSE(cvar::SetFlagByName("test_bool", bad)) << bad;
    EXPECT_TRUE(cvar::Query<bool>("test_bool")) << bad;
  }
  EXPECT_TRUE(logs_.Contains(
      "'maybe' is not a bool (true or false) for setting 'test_bool'; keeping true"));
  for (const char* off : {"0", "no", "false"}) {
    EXPECT_TRUE(cvar::SetFlagByName("test_bool", "1"));
    EXPECT_TRUE(cvar::SetFlagByName("test_bool", off)) << off;
    EXPECT_FALSE(cvar::Query<bool>("test_bool")) << off;
  }

  EXPECT_FALSE(cvar::SetFlagByName("test_number", "fast"));
  EXPECT_TRUE(cvar::SetFlagByName("test_number", "2.25"));
  EXPECT_DOUBLE_EQ(cvar::Query<double>("test_number"), 2.25);

  EXPECT_FALSE(cvar::SetFlagByName("no_such_flag", "1"));
  EXPECT_TRUE(logs_.Contains("unknown setting 'no_such_flag'"));
}

TEST_F(CvarTest, QueriesConvertBetweenTypes) {
  EXPECT_EQ(cvar::Query<int32_t>("no_such_flag"), 0);
  EXPECT_EQ(cvar::Query<std::string>("no_such_flag"), "");
  EXPECT_FALSE(cvar::QueryText("no_such_flag"));
  EXPECT_EQ(cvar::Query<std::string>("test_bool"), "false");
  EXPECT_EQ(cvar::Query<std::string>("test_text"), "plain");
  cvar::SetFlagByName("test_text", "42");
  EXPECT_EQ(cvar::Query<int32_t>("test_text"), 42);
  EXPECT_EQ(cvar::Query<uint32_t>("test_int"), 0u);
  cvar::SetFlagByName("test_int", "3");
  EXPECT_TRUE(cvar::Query<bool>("test_int"));
  EXPECT_EQ(*cvar::QueryText("test_number"), "1.5");

  // A folder setting that names a file: the query gives the path, the caller sees what it is.
  auto file = dir_.Write("not-a-folder", "x");
  ASSERT_TRUE(cvar::SetFlagByName("game_data_root", file.string()));
  EXPECT_EQ(cvar::QueryPath("game_data_root"), file);
  EXPECT_FALSE(std::filesystem::is_directory(cvar::QueryPath("game_data_root")));
  EXPECT_TRUE(cvar::QueryPath("user_data_root").empty());
}

TEST_F(CvarTest, FlagInfoAndRegistration) {
  const cvar::FlagInfo* info = cvar::GetFlagInfo("test_int");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->category, "Test");
  EXPECT_EQ(info->type, cvar::FlagType::kInt32);
  EXPECT_EQ(info->lifecycle, cvar::Lifecycle::kHotReload);
  EXPECT_EQ(*info->max, 240);
  EXPECT_EQ(cvar::GetFlagInfo("test_text")->lifecycle, cvar::Lifecycle::kRequiresRestart);
  EXPECT_EQ(cvar::GetFlagInfo("no_such_flag"), nullptr);

  // The runtime's own flags.
  const cvar::FlagInfo* gpu = cvar::GetFlagInfo("gpu_plugin");
  ASSERT_NE(gpu, nullptr);
  EXPECT_EQ(gpu->category, "GPU");
  EXPECT_EQ(int(gpu->lifecycle), 0);
  for (const char* name :
       {"game_data_root", "user_data_root", "update_data_root", "cache_root", "metadata_root",
        "log_level", "log_verbose", "fullscreen", "fullscreen_exclusive", "monitor", "window_width",
        "window_height", "resolution", "rexcrt_heap_size_mb"}) {
    EXPECT_NE(cvar::GetFlagInfo(name), nullptr) << name;
  }
  EXPECT_EQ(cvar::Query<std::string>("log_level"), "info");

  {
    cvar::FlagRegistrar again("test_int", 99, "Other", "a second registration");
    EXPECT_FALSE(again.registered());
  }
  EXPECT_NE(cvar::GetFlagInfo("test_int"), nullptr);  // the first registration stays
  EXPECT_EQ(cvar::Query<int32_t>("test_int"), 0);

  {
    cvar::FlagRegistrar scoped("test_scoped", 5, "Test", "lives in a scope");
    EXPECT_TRUE(scoped.registered());
    EXPECT_EQ(cvar::Query<int32_t>("test_scoped"), 5);
  }
  EXPECT_EQ(cvar::GetFlagInfo("test_scoped"), nullptr);

  cvar::FlagInfo bad{
      .name = "test_bad_default", .type = cvar::FlagType::kInt32, .default_text = "many"};
  EXPECT_FALSE(cvar::RegisterFlag(bad));
  EXPECT_EQ(cvar::GetFlagInfo("test_bad_default"), nullptr);
}

TEST_F(CvarTest, ChangeCallbacksRunOnChangeOnly) {
  std::vector<std::string> seen;
  uint64_t id =
      cvar::RegisterChangeCallback("test_int", [&](std::string_view name, std::string_view value) {
        // A callback may query the store.
        seen.push_back(std::string(name) + "=" + std::string(value) + "/" +
                       std::to_string(cvar::Query<int32_t>("test_int")));
      });
  EXPECT_NE(id, 0u);
  cvar::SetFlagByName("test_int", "5");
  cvar::SetFlagByName("test_int", "5");
  cvar::SetFlagByName("test_int", "x");
  cvar::SetFlagByName("test_bool", "1");
  cvar::UnregisterChangeCallback(id);
  cvar::SetFlagByName("test_int", "6");
  EXPECT_EQ(seen, std::vector<std::string>{"test_int=5/5"});
}

TEST_F(CvarTest, InitTakesOptionsAndReturnsPositionalArguments) {
  EXPECT_TRUE(Init({"--test_int=12", "--test_text="}).empty());
  EXPECT_EQ(cvar::Query<int32_t>("test_int"), 12);
  EXPECT_EQ(cvar::Query<std::string>("test_text"), "");

  auto positional = Init({"first", "--test_bool", "second", "--", "--test_int=1", ""});
  EXPECT_EQ(positional, (std::vector<std::string>{"first", "second", "--test_int=1", ""}));
  EXPECT_TRUE(cvar::Query<bool>("test_bool"));
  EXPECT_EQ(cvar::Query<int32_t>("test_int"), 12);

  Init({"--test_int", "--test_number=x", "--test_bool=maybe"});
  EXPECT_TRUE(logs_.Contains("--test_int needs a value"));
  EXPECT_TRUE(logs_.Contains("'x' is not a number for setting 'test_number'"));
  EXPECT_EQ(cvar::Query<int32_t>("test_int"), 12);
  EXPECT_TRUE(cvar::Query<bool>("test_bool"));  // as set before, not turned off
  EXPECT_EQ(cvar::IgnoredCommandLine(),
            (std::vector<std::string>{
                "--test_int: needs a value (--test_int=...)",
                "--test_number=x: not a value that setting takes (the log says why)",
                "--test_bool=maybe: not a value that setting takes (the log says why)"}));

  // An option for a setting registered later is kept for it, and is no longer one ignored.
  Init({"--test_late=77", "--tset_int=3", "word"});
  EXPECT_TRUE(logs_.Contains("command line: unknown setting 'test_late'"));
  cvar::NoteIgnoredArgument("word", "not an option");
  EXPECT_EQ(
      cvar::IgnoredCommandLine(),
      (std::vector<std::string>{"--test_late=77: no setting has that name",
                                "--tset_int=3: no setting has that name", "word: not an option"}));
  cvar::FlagRegistrar late("test_late", 0, "Test", "registered after Init");
  EXPECT_EQ(cvar::Query<int32_t>("test_late"), 77);
  EXPECT_EQ(
      cvar::IgnoredCommandLine(),
      (std::vector<std::string>{"--tset_int=3: no setting has that name", "word: not an option"}));
  // Each Init starts the list again.
  Init({"--test_int=1"});
  EXPECT_TRUE(cvar::IgnoredCommandLine().empty());
}

TEST_F(CvarTest, CommandLineWinsOverEnvironmentWhichWinsOverTheFile) {
  setenv("REX_TEST_INT", "20", 1);
  setenv("REX_TEST_TEXT", "from-env", 1);
  Init({"--test_int=10"});
  cvar::ApplyEnvironment();
  unsetenv("REX_TEST_INT");
  unsetenv("REX_TEST_TEXT");
  EXPECT_EQ(cvar::Query<int32_t>("test_int"), 10);
  EXPECT_EQ(cvar::Query<std::string>("test_text"), "from-env");
  EXPECT_EQ(cvar::QuerySource("test_text"), cvar::Source::kEnvironment);

  ASSERT_TRUE(Load("test_int = 30\ntest_text = \"from-file\"\ntest_bool = true\n"));
  EXPECT_EQ(cvar::Query<int32_t>("test_int"), 10);
  EXPECT_EQ(cvar::Query<std::string>("test_text"), "from-env");
  EXPECT_TRUE(cvar::Query<bool>("test_bool"));

  // The settings menu's changes apply over every source.
  EXPECT_TRUE(cvar::SetFlagByName("test_int", "40"));
  EXPECT_EQ(cvar::Query<int32_t>("test_int"), 40);
}

// What the in-game menu's writer leaves behind: replaced lines in their sections, settings
// appended under the marker (so they fall into whatever table ends the file), line feeds only,
// though the user's own lines may keep carriage returns.
TEST_F(CvarTest, LinesTheMenuWriterProducesAlwaysLoad) {
  ASSERT_TRUE(
      Load("# my settings\r\n"
           "\r\n"
           "[GPU]\r\n"
           "test_bool = true\n"
           "[log_levels]\n"
           "core = \"debug\"\n"
           "\n"
           "# --- Set from the in-game menu (F1) ---\n"
           "test_int = 60\n"
           "test_wide = -5\n"
           "test_number = 3\n"));
  EXPECT_TRUE(cvar::Query<bool>("test_bool"));
  EXPECT_EQ(cvar::Query<int32_t>("test_int"), 60);
  EXPECT_EQ(cvar::Query<int64_t>("test_wide"), -5);
  EXPECT_DOUBLE_EQ(cvar::Query<double>("test_number"), 3.0);
  EXPECT_EQ(logs_.Count("unknown setting"), 0u);  // "core" is a log category, not a setting
}

TEST_F(CvarTest, FileThatIsNotTomlLoadsLineByLine) {
  // Two lines with the same key (the writer replaces both) and a bare word make the file invalid
  // TOML as a whole; every line that can be read still loads, the others are named.
  ASSERT_TRUE(
      Load("test_int = 5\n"
           "test_text = xenos\n"
           "[GPU\n"
           "= 4\n"
           "test_bool = true   # a comment\n"
           "test_int = 7\n"
           "test_number = \"x\"\n"));
  EXPECT_EQ(cvar::Query<int32_t>("test_int"), 7);
  EXPECT_TRUE(cvar::Query<bool>("test_bool"));
  EXPECT_EQ(cvar::Query<std::string>("test_text"), "plain");
  EXPECT_TRUE(logs_.Contains("reading the file line by line"));
  EXPECT_TRUE(logs_.Contains("quillfang.toml:2: line not understood"));
  EXPECT_TRUE(logs_.Contains("quillfang.toml:3: line not understood"));
  EXPECT_TRUE(logs_.Contains("quillfang.toml:4: line not understood"));
  EXPECT_FALSE(logs_.Contains("quillfang.toml:5:"));
  EXPECT_TRUE(logs_.Contains("quillfang.toml:7: 'x' is not a number"));
}

TEST_F(CvarTest, UnknownKeysAndWrongTypesAreNamedAndSkipped) {
  ASSERT_TRUE(
      Load("no_such_setting = 1\n"
           "test_int = \"sixty\"\n"
           "test_bool = [1, 2]\n"
           "test_number = 1979-05-27\n"
           "test_wide = 2.5\n"
           "[Display]\n"
           "test_text = 'kept'\n"));
  EXPECT_TRUE(logs_.Contains("quillfang.toml:1: unknown setting 'no_such_setting' ignored"));
  EXPECT_TRUE(logs_.Contains("quillfang.toml:2: 'sixty' is not a 32-bit integer"));
  EXPECT_TRUE(logs_.Contains("quillfang.toml:3: setting 'test_bool' is a list, expected a bool"));
  EXPECT_TRUE(logs_.Contains("quillfang.toml:4: setting 'test_number' is a date"));
  EXPECT_TRUE(logs_.Contains("quillfang.toml:5: '2.5' is not a 64-bit integer"));
  EXPECT_EQ(cvar::Query<int32_t>("test_int"), 0);
  EXPECT_FALSE(cvar::Query<bool>("test_bool"));
  EXPECT_EQ(cvar::Query<std::string>("test_text"), "kept");
}

TEST(TomlNesting, EachKeyPartArrayAndInlineTableIsALevel) {
  auto dotted = [](size_t parts) {
    std::string key = "a";
    for (size_t i = 1; i < parts; ++i) key += ".a";
    return key;
  };
  auto wrapped = [](size_t levels, char open, char close, std::string inner) {
    return std::string(levels, open) + inner + std::string(levels, close);
  };
  const size_t limit = rex::toml_text::kMaxNesting;
  struct Case {
    std::string text;
    uint32_t first_too_deep;
  } cases[] = {
      {dotted(limit) + " = 1\n", 0},
      {"x = 1\n" + dotted(limit + 1) + " = 1\n", 2},
      {"[" + dotted(limit) + "]\nb = 1\n", 2},  // the key inside the table is one more
      {"[[" + dotted(limit + 1) + "]]\n", 1},
      {"x = " + wrapped(limit - 1, '[', ']', "1") + "\n", 0},
      {"x = " + wrapped(limit, '[', ']', "1") + "\n", 1},
      {"x = [\n" + wrapped(limit, '[', ']', "") + "\n]\n", 2},  // a multi-line array
      {"x = {" + dotted(limit - 2) + " = 1}\n", 0},
      {"x = {a = {" + dotted(limit) + " = 1}}\n", 1},
      {"x = {a = 1, " + dotted(limit - 2) + " = 2}\n", 0},
      // Dots and brackets inside strings, comments and values are no levels.
      {"\"" + dotted(100) + "\" = '[[[[[[' # " + dotted(100) + "\nf = 1.5\n", 0},
      {"s = \"\"\"\n" + wrapped(100, '[', ']', "") + "\n\"\"\"\nt = 2\n", 0},
      {dotted(20000) + " = 1\n", 1},
      {"x = " + wrapped(100000, '[', ']', "") + "\n", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rex::toml_text::FirstLineTooDeep(c.text), c.first_too_deep) << c.text.substr(0, 120);
  }
}

// What the parser must not be given is found first: a table header whose name starts with a
// character no key starts with (the parser stops there at an assertion, or assumes it cannot
// happen), and characters outside ASCII outside strings and comments or in a multi-line basic
// string (its whitespace test ends in code it takes for unreachable for most of them, after a
// line-ending backslash in such a string), and a '}' inside an array (where the parser takes a
// value to start). Brackets in strings, comments and values are no headers.
TEST(TomlChecks, WhatTheParserCannotTakeIsFoundFirst) {
  using rex::toml_text::FirstBraceInArray;
  using rex::toml_text::FirstHeaderWithoutName;
  using rex::toml_text::FirstLineOutsideAscii;
  struct Case {
    uint32_t (*check)(std::string_view);
    std::string text;
    uint32_t line;
  } cases[] = {
      {FirstHeaderWithoutName, "[#log_levels]\n", 1},
      {FirstHeaderWithoutName, "x = 1\n  [[ =]]\n", 2},
      {FirstHeaderWithoutName, "[a]\n[ 'b' ]\n[[\"c\"]]\n[-d]\n[ ]\n[a] # [#\n", 0},
      {FirstHeaderWithoutName, "s = \"\"\"\n[#x]\n\"\"\"\nt = '''\n[,]\n'''\n", 0},
      {FirstHeaderWithoutName, "x = [\n  [ ,1], # [#\n]\ny = {a = [\n[=]]}\n[,]\n", 6},
      {FirstBraceInArray, "x = [}\n", 1},
      {FirstBraceInArray, "a = 1\nx = [[[ }}]\n", 2},
      {FirstBraceInArray, "x = [\n  1,\n  } ]\n", 3},
      {FirstBraceInArray, "x = [{a = 1}, {b = [2]}] # [}\ns = \"[}\"\n[t]\ny = {c = [3]}\n", 0},
      {FirstLineOutsideAscii, "r\u00e9solution = 2\n", 1},
      {FirstLineOutsideAscii, "a = \"jos\u00e9\" # \u00e7a\nb = 'na\u00efve'\n", 0},
      {FirstLineOutsideAscii, "a = 1\nb = '''\n\u00f1\n'''\n", 0},
      {FirstLineOutsideAscii, "a = 1\nb = \"\"\"\\\n\n  \u00e9\"\"\"\n", 4},
      {FirstLineOutsideAscii, "a = 1\n[tabl\u00e9]\n", 2},
      // Seven quotes are a multi-line literal string holding one quote: what follows is outside.
      {FirstLineOutsideAscii, "m = '''''''\uFCFFx'''\n", 1},
      {FirstLineOutsideAscii, "m = \"\"\"\"\"\"\"\uFCFFx\"\"\"\n", 1},
      {FirstLineOutsideAscii, "m = '''a''''\nn = '\uFCFF'\n", 0},
      // A quote right after a number, a date or a sign belongs to that token.
      {FirstLineOutsideAscii, "a = 2''''\uFCFFx\n", 1},
      {FirstLineOutsideAscii, "a = 1\nb = [1, 1979-05-27'\u00e9']\n", 2},
      {FirstLineOutsideAscii, "a = {b = -\"\u00e9\"}\n", 1},
      {FirstLineOutsideAscii, "a = 2 '\u00e9'\nb = [1,'\u00e9']\nc.'\u00e9' = 1\n", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.check(c.text), c.line) << c.text;
}

TEST_F(CvarTest, AHeaderWithoutANameIsRefusedAndTheRestLoads) {
  ASSERT_TRUE(Load("test_int = 6\n[#log_levels]\ntest_text = \"read\"\n"));
  EXPECT_EQ(cvar::Query<int32_t>("test_int"), 6);
  EXPECT_EQ(cvar::Query<std::string>("test_text"), "read");
  EXPECT_TRUE(
      logs_.Contains("quillfang.toml:2: a table header without a name; reading the file "
                     "line by line"));
  EXPECT_TRUE(logs_.Contains("quillfang.toml:2: a table header without a name; ignored: [#"));
  rex::CategoryLevels levels = rex::ParseCategoryLevelsFromConfig(dir_ / "quillfang.toml");
  EXPECT_TRUE(levels.empty());
}

TEST_F(CvarTest, ABraceInsideAnArrayIsRefusedAndTheRestLoads) {
  ASSERT_TRUE(Load("test_int = 8\nx = [[[ }}]\ntest_text = \"read\"\n"));
  EXPECT_EQ(cvar::Query<int32_t>("test_int"), 8);
  EXPECT_EQ(cvar::Query<std::string>("test_text"), "read");
  EXPECT_TRUE(logs_.Contains("quillfang.toml:2: a '}' inside an array; ignored: x = [[[ }}]"));
}

TEST_F(CvarTest, ACharacterOutsideAsciiOutsideAStringIsRefusedAndTheRestLoads) {
  ASSERT_TRUE(Load("test_int = 7\nr\u00e9solution = 2\ntest_text = \"jos\u00e9\"\n"));
  EXPECT_EQ(cvar::Query<int32_t>("test_int"), 7);
  EXPECT_EQ(cvar::Query<std::string>("test_text"), "jos\u00e9");
  EXPECT_TRUE(
      logs_.Contains("quillfang.toml:2: a character outside ASCII outside a string or "
                     "comment; reading the file line by line"));
}

// Nesting deep enough to overflow the stack of a recursive parser is refused, with the line
// named, before any parsing; the rest of the file still loads.
TEST_F(CvarTest, KeysNestedTooDeeplyAreRefusedAndTheRestLoads) {
  std::string deep_key = "a";
  for (int i = 0; i < 20000; ++i) deep_key += ".a";
  ASSERT_TRUE(Load("test_int = 5\n" + deep_key + " = 1\nx = " + std::string(100000, '[') +
                   std::string(100000, ']') + "\n[log_levels]\ncore = \"warn\"\n"));
  EXPECT_EQ(cvar::Query<int32_t>("test_int"), 5);
  EXPECT_TRUE(
      logs_.Contains("quillfang.toml:2: keys or tables nested deeper than 32 levels; "
                     "reading the file line by line"));
  EXPECT_TRUE(
      logs_.Contains("quillfang.toml:2: keys or tables nested deeper than 32 levels; "
                     "ignored: a.a.a"));
  EXPECT_TRUE(logs_.Contains("quillfang.toml:3: keys or tables nested deeper than 32 levels"));
  // The log levels, read from the same file, are not thrown by it either.
  rex::CategoryLevels levels = rex::ParseCategoryLevelsFromConfig(dir_ / "quillfang.toml");
  EXPECT_EQ(levels.count("core"), 1u);
}

// Lines that cannot be read are named up to a bound, then counted; the good ones load.
TEST_F(CvarTest, ManyBadLinesAreNamedUpToABoundAndCounted) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "not a setting ]\n";
  text += "test_int = 9\n";
  ASSERT_TRUE(Load(text));
  EXPECT_EQ(cvar::Query<int32_t>("test_int"), 9);
  EXPECT_EQ(logs_.Count("line not understood"), 100u);
  EXPECT_TRUE(logs_.Contains("quillfang.toml:100: line not understood"));
  EXPECT_FALSE(logs_.Contains("quillfang.toml:101: line not understood"));
  EXPECT_TRUE(logs_.Contains(
      "quillfang.toml: 900 more lines not understood were ignored (lines 101 to 1000)"));
}

// Settings no flag has get the rule of lines not understood: a bounded number named, each name
// cut and with its control characters (from a quoted key's escapes) shown escaped, then a count. A
// bounded number of them is kept for flags registered later, none with a name no flag can have.
TEST_F(CvarTest, ManyUnknownSettingsAreNamedUpToABoundCountedAndKeptWithinBounds) {
  static const std::string long_name(300, 'n');
  std::string text = "\"forged\\n[error] line\\u0007\" = 1\n" + long_name + " = 2\n";
  for (int i = 0; i < 2000; ++i)
    text += "unknown_" + std::to_string(i) + " = " + std::to_string(i) + "\n";
  ASSERT_TRUE(Load(text));
  EXPECT_EQ(logs_.Count("unknown setting '"), 100u);
  EXPECT_TRUE(
      logs_.Contains("quillfang.toml:1: unknown setting 'forged\\x0A[error] line\\x07' ignored"));
  EXPECT_TRUE(
      logs_.Contains("quillfang.toml:2: unknown setting '" + std::string(77, 'n') + "...'"));
  EXPECT_TRUE(logs_.Contains("quillfang.toml:100: unknown setting 'unknown_97' ignored"));
  EXPECT_FALSE(logs_.Contains("unknown_98'"));
  EXPECT_TRUE(logs_.Contains(
      "quillfang.toml: 1902 more unknown settings were ignored (lines 101 to 2002)"));
  for (const std::string& line : [&] {
         std::vector<std::string> texts;
         for (const LogLine& l : logs_.lines()) texts.push_back(l.text);
         return texts;
       }()) {
    EXPECT_LT(line.size(), 200u);
    EXPECT_EQ(line.find('\n'), std::string::npos);
  }
  // The first 1,024 names are kept (the quoted key and 1,023 more); the long one and the rest not.
  cvar::FlagRegistrar kept("unknown_1022", 0, "Test", "registered after the file");
  cvar::FlagRegistrar dropped("unknown_1023", 0, "Test", "registered after the file");
  cvar::FlagRegistrar too_long(long_name.c_str(), 0, "Test", "a name no setting has");
  EXPECT_EQ(cvar::Query<int32_t>("unknown_1022"), 1022);
  EXPECT_EQ(cvar::Query<int32_t>("unknown_1023"), 0);
  EXPECT_EQ(cvar::Query<int32_t>(long_name), 0);
}

// Values a setting refuses (a text that is no bool, a list where a number goes) and values it takes
// corrected into its range are named up to a bound each, then counted; the good lines still load.
TEST_F(CvarTest, ManyRefusedOrCorrectedValuesAreNamedUpToABoundAndCounted) {
  std::string lines;  // read line by line: one key given many times is no document
  for (int i = 0; i < 150; ++i) lines += "test_bool = 7\ntest_int = 300\n";
  ASSERT_TRUE(Load(lines + "test_text = 'loaded'\n"));
  EXPECT_EQ(cvar::Query<std::string>("test_text"), "loaded");
  EXPECT_EQ(cvar::Query<int32_t>("test_int"), 240);
  EXPECT_EQ(logs_.Count("'7' is not a bool (true or false) for setting 'test_bool'; keeping false"),
            100u);
  EXPECT_TRUE(logs_.Contains("quillfang.toml:199: '7' is not a bool"));
  EXPECT_EQ(logs_.Count("300 is outside test_int's range -10 to 240; using 240"), 100u);
  EXPECT_TRUE(logs_.Contains("quillfang.toml:200: 300 is outside"));
  EXPECT_TRUE(logs_.Contains(
      "quillfang.toml: 50 more values their settings do not take were ignored (lines 201 to 299)"));
  EXPECT_TRUE(
      logs_.Contains("quillfang.toml: 50 more values outside their settings' ranges were taken at "
                     "the nearest end (lines 202 to 300)"));

  logs_.Clear();
  std::string document;  // one document: the key once in each of its tables
  for (int i = 0; i < 150; ++i) document += fmt::format("[t{}]\ntest_number = [1]\n", i);
  ASSERT_TRUE(Load(document));
  EXPECT_EQ(logs_.Count("setting 'test_number' is a list, expected a number; ignored"), 100u);
  EXPECT_TRUE(logs_.Contains("quillfang.toml:200: setting 'test_number' is a list"));
  EXPECT_TRUE(logs_.Contains(
      "quillfang.toml: 50 more values their settings do not take were ignored (lines 202 to 300)"));
  EXPECT_FALSE(logs_.Contains("reading the file line by line"));
}

// The bound on refused values: exactly that many are all named with no count after them; one more
// is counted alone.
TEST_F(CvarTest, RefusedValuesAtTheBoundAreAllNamedAndOneMoreIsCounted) {
  for (int refused : {100, 101}) {
    SCOPED_TRACE(refused);
    logs_.Clear();
    std::string lines;
    for (int i = 0; i < refused; ++i) lines += "test_bool = 7\n";
    ASSERT_TRUE(Load(lines));
    EXPECT_EQ(logs_.Count("'7' is not a bool"), 100u);
    EXPECT_TRUE(logs_.Contains("quillfang.toml:100: '7' is not a bool"));
    EXPECT_EQ(logs_.Count("more values their settings do not take"), refused == 100 ? 0u : 1u);
    if (refused == 101) {
      EXPECT_TRUE(logs_.Contains(
          "quillfang.toml: 1 more values their settings do not take were ignored (lines 101 to "
          "101)"));
    }
  }
}

// A rejected value is shown up to 80 characters; past that its first 77 and "...".
TEST_F(CvarTest, ARejectedValueIsShownUpTo80Characters) {
  const std::string eighty(80, 'x');
  EXPECT_FALSE(cvar::SetFlagByName("test_int", eighty));
  EXPECT_TRUE(logs_.Contains("setting: '" + eighty + "' is not a 32-bit integer"));
  EXPECT_FALSE(cvar::SetFlagByName("test_int", eighty + "y"));
  EXPECT_TRUE(logs_.Contains("setting: '" + eighty.substr(0, 77) + "...' is not a 32-bit integer"));
}

// The line that says the settings file cannot be read names its folder, a line feed in the
// program folder's name included, in that one line.
TEST_F(CvarTest, AnUnreadableFileInAFolderWithALineFeedForgesNoLine) {
  const std::filesystem::path folder = dir_ / "a\n[core] [error] forged";
  std::filesystem::create_directories(folder / "quillfang.toml");  // a folder: not readable
  EXPECT_FALSE(cvar::LoadConfig(folder / "quillfang.toml"));
  EXPECT_TRUE(logs_.Contains("cannot read configuration file " + dir_.path().string() +
                             "/a\\x0A[core] [error] forged/quillfang.toml: "));
  for (const LogLine& line : logs_.lines()) {
    EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
  }
}

// A name no flag has is kept for a later registration up to the longest name a flag may have.
TEST_F(CvarTest, PendingNamesAreKeptUpToTheLongestAFlagMayHave) {
  const std::string longest(128, 'k'), too_long(129, 'k');
  ASSERT_TRUE(Load(longest + " = 5\n" + too_long + " = 6\n"));
  cvar::FlagRegistrar kept(longest.c_str(), 0, "Test", "registered after the file");
  cvar::FlagRegistrar dropped(too_long.c_str(), 0, "Test", "registered after the file");
  EXPECT_EQ(cvar::Query<int32_t>(longest), 5);
  EXPECT_EQ(cvar::Query<int32_t>(too_long), 0);
}

// The lines read without the parser, and lines like them that go to the parser.
TEST(TomlSimpleLines, OnlyTheSimplestFormsAreReadWithoutTheParser) {
  using Kind = rex::toml_text::SimpleLine::Kind;
  struct Case {
    const char* body;
    Kind kind;
    const char* key;
    const char* text;
  };
  const Case cases[] = {
      {"a=1", Kind::kInteger, "a", "1"},
      {"fps_cap = -12\t ", Kind::kInteger, "fps_cap", "-12"},
      {"a = 0", Kind::kInteger, "a", "0"},
      {"a = 123456789012345678", Kind::kInteger, "a", "123456789012345678"},
      {"a = true", Kind::kBoolean, "a", "true"},
      {"a-b_C = 'x # y'", Kind::kString, "a-b_C", "x # y"},
      {"a = \"say 'hi'\"", Kind::kString, "a", "say 'hi'"},
      {"a = ''", Kind::kString, "a", ""},
      {"[Display]", Kind::kHeader, "Display", ""},
      {"a = 01", Kind::kNone, "", ""},
      {"a = -0", Kind::kNone, "", ""},
      {"a = +1", Kind::kNone, "", ""},
      {"a = 1234567890123456789", Kind::kNone, "", ""},
      {"a = 1_000", Kind::kNone, "", ""},
      {"a = 1.5", Kind::kNone, "", ""},
      {"a = 1 # note", Kind::kNone, "", ""},
      {"a = \"tab\\t\"", Kind::kNone, "", ""},
      {"a = \"\xC3\xA9\"", Kind::kNone, "", ""},
      {"a = 'open", Kind::kNone, "", ""},
      {"a = True", Kind::kNone, "", ""},
      {"a.b = 1", Kind::kNone, "", ""},
      {"\"a\" = 1", Kind::kNone, "", ""},
      {"a =", Kind::kNone, "", ""},
      {"[ Display ]", Kind::kNone, "", ""},
      {"[a.b]", Kind::kNone, "", ""},
      {"[[a]]", Kind::kNone, "", ""},
  };
  for (const Case& c : cases) {
    const rex::toml_text::SimpleLine line = rex::toml_text::ReadSimpleLine(c.body);
    EXPECT_EQ(line.kind, c.kind) << c.body;
    if (c.kind == Kind::kNone) continue;
    EXPECT_EQ(line.key, c.key) << c.body;
    if (c.kind != Kind::kHeader) {
      EXPECT_EQ(line.text, c.text) << c.body;
    }
  }
  EXPECT_TRUE(rex::toml_text::AllSimpleLines("\xEF\xBB\xBF# note\r\n\n  a = 1\r\n[t]\nb = 'x'"));
  EXPECT_FALSE(rex::toml_text::AllSimpleLines("a = 1\nb = [1]\n"));
}

// A file of simple lines read without the parser sets what the parser's reading sets, a key given
// twice (which makes the file no TOML document) the last time it is given.
TEST_F(CvarTest, AFileOfSimpleLinesLoadsAsTheParserReadsIt) {
  ASSERT_TRUE(
      Load("test_int = 5\n[Display]\ntest_text = 'from the table'\ntest_bool = true\n"
           "[log_levels]\ncore = \"debug\"\ntest_wide = -7\ntest_int = 6\n"));
  EXPECT_EQ(cvar::Query<int32_t>("test_int"), 6);
  EXPECT_EQ(cvar::Query<std::string>("test_text"), "from the table");
  EXPECT_TRUE(cvar::Query<bool>("test_bool"));
  EXPECT_EQ(cvar::Query<int64_t>("test_wide"), -7);
  EXPECT_EQ(logs_.Count("unknown setting"), 0u);  // "core" is a log category, not a setting
  rex::CategoryLevels levels = rex::ParseCategoryLevelsFromConfig(dir_ / "quillfang.toml");
  ASSERT_EQ(levels.count("core"), 1u);
  EXPECT_EQ(levels.at("core"), spdlog::level::debug);
  EXPECT_EQ(levels.size(), 1u);
}

TEST_F(CvarTest, UnreadableFileIsAnErrorNotACrash) {
  EXPECT_FALSE(cvar::LoadConfig(dir_ / "missing.toml"));
  EXPECT_TRUE(logs_.Contains("cannot read configuration file"));
  EXPECT_FALSE(cvar::LoadConfig(dir_.path()));  // a folder
  EXPECT_TRUE(Load(""));                        // empty is fine
  std::string binary = "test_int = 9\n";
  binary += '\0';
  binary += "\xff\xfe garbage\n";
  EXPECT_TRUE(Load(binary));
  EXPECT_EQ(cvar::Query<int32_t>("test_int"), 9);
}

}  // namespace
}  // namespace qf::test
