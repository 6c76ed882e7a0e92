// Process entry. Until the application skeleton lands, the program sets up the runtime with the
// function table and reports what it has.
#include <cstdio>

#include "generated/default/function_table.h"
#include "rex/logging.h"
#include "rex/runtime.h"

int main(int argc, char** argv) {
  rex::Runtime runtime;
  if (!runtime.Setup(qf::kImageInfo)) return 1;
  rex::CoreLog().info("quillfang: runtime set up with {} guest functions", qf::kFunctionCount);
  return 0;
}
