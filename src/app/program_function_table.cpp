#include "src/app/program_function_table.h"

#include "game_functions.h"
#include "platform/platform_functions.h"
#include "rex/ppc/image.h"
#include "src/app/host_functions.h"

namespace qf {
namespace {
constexpr auto kTable = rex::BuildFunctionTable(kPlatformFunctions, kGameFunctions, kHostFunctions);
static_assert(rex::IsValidFunctionTable(kTable), "function table: duplicate or empty entry");
}  // namespace

const rex::GuestFunctionRecord* const kFunctionTable = kTable.data();
const size_t kFunctionCount = kTable.size() - 1;

// The guest C-runtime heap is not set up by the host, and no hook runs after set-up.
const rex::PPCImageInfo kImageInfo{rex::kCodeBase,
                                   rex::kCodeSize,
                                   rex::kImageBase,
                                   rex::kImageSize,
                                   kTable.data(),
                                   0,
                                   {},
                                   nullptr,
                                   0};

}  // namespace qf
