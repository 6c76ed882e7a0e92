// The driver of a fuzz target where libFuzzer is not there (the GCC builds): runs each input file
// named on the command line once, in the order given, and fails when it was given none. Options
// (arguments that start with '-') are libFuzzer's and are ignored here, so that one command runs
// the seeds under either driver. A fault of the target aborts, as it does under libFuzzer.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  int ran = 0;
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') continue;
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", argv[i]);
      return 1;
    }
    std::vector<uint8_t> input{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
    std::fprintf(stderr, "Running: %s (%zu bytes)\n", argv[i], input.size());
    LLVMFuzzerTestOneInput(input.data(), input.size());
    ++ran;
  }
  std::fprintf(stderr, "%d inputs ran\n", ran);
  return ran > 0 ? 0 : 1;
}
