// Process entry. The program owns the function table and the image description, so the app
// creator lives here; everything else happens in RunApp.
#include "src/app/program_function_table.h"
#include "src/app/quillfang_app.h"

namespace qf {

std::unique_ptr<rex::ui::WindowedApp> CreateQuillfangApp(rex::ui::WindowedAppContext& context) {
  return std::make_unique<QuillfangApp>(context, kImageInfo);
}

AppCreator GetAppCreator() {
  return &CreateQuillfangApp;
}

}  // namespace qf

int main(int argc, char** argv) {
  return qf::RunApp(argc, argv, qf::GetAppCreator());
}
