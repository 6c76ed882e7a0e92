// Every derived float constant at once: each source word holds the float that names its own
// address, every initialiser runs in ascending guest order as start-up runs them, and each target
// must hold what its written formula gives on those sources, worked out here from the formula
// text alone. A row that reads another operand, takes another operation or order, or writes
// another target leaves a wrong value or the sentinel behind.
#include <bit>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/core/initialisers/derived_float_formulas.h"
#include "tests/core/support/initialiser_fixture.h"

namespace qf::test {
namespace {

// A formula taken apart: the operation and its operands in the order written.
struct Formula {
  char op = '=';  // '=' copy, '~' negation, '+', '-', '*', '/', 'f' fused multiply-add
  std::vector<uint32_t> operands;
};

Formula Parse(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  auto address = [](std::string w) {
    if (!w.empty() && w.back() == ',') w.pop_back();
    return uint32_t(std::stoul(w, nullptr, 16));
  };
  Formula f;
  if (words.size() == 1) {
    f.op = words[0][0] == '-' ? '~' : '=';
    f.operands = {address(words[0].substr(f.op == '~' ? 1 : 0))};
  } else if (words.size() == 3) {
    f.op = words[1][0];
    f.operands = {address(words[0]), address(words[2])};
  } else if (words.size() == 6 && words[1] == "*" && words[3] == "+" && words[5] == "fused") {
    f.op = 'f';
    f.operands = {address(words[0]), address(words[2]), address(words[4])};
  } else {
    ADD_FAILURE() << "unread formula " << text;
  }
  return f;
}

// The word the formula stores, from the words its operands hold: a copy and a negation move the
// bits, the operations are formed in double and rounded once to single, the fused form rounds
// a * b + c once to double and then to single.
uint32_t Evaluate(const Formula& f, const std::map<uint32_t, uint32_t>& words) {
  auto word = [&](size_t i) { return words.at(f.operands[i]); };
  auto value = [&](size_t i) { return double(std::bit_cast<float>(word(i))); };
  switch (f.op) {
    case '=':
      return word(0);
    case '~':
      return word(0) ^ 0x80000000u;
    case '+':
      return std::bit_cast<uint32_t>(float(value(0) + value(1)));
    case '-':
      return std::bit_cast<uint32_t>(float(value(0) - value(1)));
    case '*':
      return std::bit_cast<uint32_t>(float(value(0) * value(1)));
    case '/':
      return std::bit_cast<uint32_t>(float(value(0) / value(1)));
    case 'f':
      return std::bit_cast<uint32_t>(float(std::fma(value(0), value(1), value(2))));
  }
  return 0;
}

using DerivedFloatFormulas = InitialiserTest;

TEST_F(DerivedFloatFormulas, EveryTargetHoldsItsFormulaOverSourcesThatNameThemselves) {
  std::vector<Formula> formulas;
  for (const auto& row : kDerivedFormulas) formulas.push_back(Parse(row.formula));

  // Targets first, then the operands: an operand that is another row's target is overwritten by
  // that row, which runs before its reader.
  for (const auto& row : kDerivedFormulas) image().U32(row.target, kSentinel);
  std::map<uint32_t, uint32_t> words;
  for (const auto& f : formulas) {
    for (uint32_t a : f.operands) {
      uint32_t bits = std::bit_cast<uint32_t>(Encode(a));
      image().U32(a, bits);
      words[a] = bits;
    }
  }

  uint32_t previous = 0;
  for (size_t i = 0; i < kDerivedFormulas.size(); ++i) {
    const auto& row = kDerivedFormulas[i];
    ASSERT_LT(previous, row.initialiser) << "rows in ascending guest order";
    previous = row.initialiser;
    Run(row.initialiser);
    words[row.target] = Evaluate(formulas[i], words);
  }

  for (size_t i = 0; i < kDerivedFormulas.size(); ++i) {
    const auto& row = kDerivedFormulas[i];
    EXPECT_EQ(g().u32(row.target), words[row.target])
        << std::hex << "initialiser 0x" << row.initialiser << ": 0x" << row.target << " = "
        << row.formula << " stored " << g().f32(row.target) << ", expected "
        << std::bit_cast<float>(words[row.target]);
  }
  EXPECT_FALSE(logs().Contains("not built"));
}

}  // namespace
}  // namespace qf::test
