// The real program (the game's app class, its start-up, window, overlays, settings menu, input,
// crash report and profiler) with one guest routine standing in for the game, which is not built
// yet: the entry point of the test image (0x82010000) waits until the process ends, so that the
// program stays up and can be used as a player would. Everything else is the program's own code.
#include <chrono>
#include <thread>
#include <vector>

#include "src/app/program_function_table.h"
#include "src/app/quillfang_app.h"

namespace {

constexpr uint32_t kTestImageEntry = 0x82010000;

void GameStandIn(rex::PPCContext&, uint8_t*) {
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

const rex::PPCImageInfo& HarnessImageInfo() {
  static std::vector<rex::GuestFunctionRecord> table = [] {
    std::vector<rex::GuestFunctionRecord> t(qf::kFunctionTable,
                                            qf::kFunctionTable + qf::kFunctionCount);
    t.push_back({kTestImageEntry, &GameStandIn});
    t.push_back({0, nullptr});
    return t;
  }();
  static rex::PPCImageInfo info = [] {
    rex::PPCImageInfo i = qf::kImageInfo;
    i.function_table = table.data();
    return i;
  }();
  return info;
}

std::unique_ptr<rex::ui::WindowedApp> CreateHarnessApp(rex::ui::WindowedAppContext& context) {
  return std::make_unique<qf::QuillfangApp>(context, HarnessImageInfo());
}

}  // namespace

int main(int argc, char** argv) {
  return qf::RunApp(argc, argv, &CreateHarnessApp);
}
