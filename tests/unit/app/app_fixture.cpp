#include "app_fixture.h"

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "flasher/app/Unit1_setting_page.h"
#include "flasher/app/settings_file.h"
#include "flasher/app/super_io_config.h"
#include "deployment/modes/unattended_run.h"
#include "platform/forms/application.h"
#include "platform/os/machine_store.h"
#include "platform/os/process_exit.h"
#include "platform/os/program_files.h"
#include "tests/support/engine_state.h"

namespace {
// The window as the program builds it, minus the start-up work of its creation handler.
class WindowWithoutStartup : public TForm1 {
 public:
  WindowWithoutStartup() { OnCreate = nullptr; }
};
}  // namespace

void AppTest::NewWindow() {
  forms::gForms = forms::FormsGlobals{};
  gSettingsFile = SettingsFileState{};
  gUnattendedRun = UnattendedRunState{};
  forms::UseBackend(&backend);
  WindowWithoutStartup* window = nullptr;
  forms::App().CreateForm(&window);
  // CreateForm fills a pointer of the derived type here, so the program's global has to be set
  // separately.
  Form1 = window;
  backend.ClearRecord();
}

void AppTest::SetUp() {
  os::InterceptOrderlyExit(true);
  testsupport::ResetEngineState();
  os::SetMachineStore({});
  os::SetMachineStoreFailing(false, false);
  gSuperIo = SuperIoState{};
  gSettingPage = SettingPageState{};
  previousDirectory_ = std::filesystem::current_path();
  // A folder of its own, made fresh: nothing another run on this host uses is removed.
  std::string name =
      (std::filesystem::temp_directory_path() / ("kf-app-" + std::to_string(getpid()) + "-XXXXXX")).string();
  ASSERT_NE(mkdtemp(name.data()), nullptr) << name;
  directory_ = name;
  std::filesystem::current_path(directory_);
  NewWindow();
}

void AppTest::TearDown() {
  forms::gForms = forms::FormsGlobals{};
  gUnattendedRun = UnattendedRunState{};
  os::SetProgramArguments({});
  Form1 = nullptr;
  std::filesystem::current_path(previousDirectory_);
  // Still empty when mkdtemp failed: the assertion leaves SetUp early, but TearDown runs anyway.
  if (!directory_.empty()) std::filesystem::remove_all(directory_);
}

std::string AppTest::ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return "<missing>";
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void AppTest::WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}
