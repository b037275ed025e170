#include "launcher/quillon_app.h"

#include <windows.h>
#include <commctrl.h>

#include "deployment/exit_codes.h"
#include "deployment/launcher_modes.h"
#include "launcher/kit_launcher_program.h"
#include "launcher/quillon_dlg.h"

CQuillonApp theApp;

int CQuillonApp::InitInstance() {
  if (const std::optional<int> answered = deployment::AnswerLauncherSwitches()) return *answered;
  if (deployment::LauncherRunsThisStart()) {
    KitLauncherProgram launcher;
    return deployment::RunLauncher(launcher);
  }
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_WIN95_CLASSES;
  InitCommonControlsEx(&controls);

  CQuillonDlg dialog;
  dialog.DoModal();
  // Start and Exit end the process themselves; the dialog only returns when it was
  // closed otherwise (Escape, Alt+F4), and then nothing was written or started.
  return ExitCodeDone;
}
