/*
 * Runs the launcher's steps from a dialog. Set-up identifies the update, and a refusal there ends
 * the process. Start then checks the flasher, records the image name and launches the flasher, in
 * that order, so a refused flasher leaves the settings file unwritten. Refuse and Start do not
 * return, which is why their callers have no code for going on after them.
 */
#include "launcher/quillon_dlg.h"

#include <windows.h>

#include "deployment/exit_codes.h"
#include "deployment/launcher_modes.h"
#include "launcher/about_dlg.h"
#include "launcher/kit_paths.h"
#include "launcher/launch_program.h"
#include "launcher/resources/resource_ids.h"
#include "launcher/update_steps.h"
#include "platform/dialogs/application.h"
#include "platform/dialogs/minimized_icon.h"
#include "platform/dialogs/system_menu.h"
#include "platform/os/process_exit.h"

CQuillonDlg::CQuillonDlg()
    : Dialog(ID_DIALOG_MAIN, nullptr), icon_(dialogs::Application::Current().LoadIconResource(ID_ICON_APPLICATION)) {}

bool CQuillonDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  dialogs::AppendSystemMenuEntry(Window(), AboutCommand,
                                 dialogs::Application::Current().LoadStringResource(ID_STRING_ABOUT_ENTRY));
  SetIcon(icon_, true);
  SetIcon(icon_, false);
  if (const std::optional<Refusal> refusal = IdentifyUpdate()) Refuse(*refusal);
  return true;
}

void CQuillonDlg::Refuse(const Refusal& refusal) {
  // Logged before the exit, and just for refusals that concern a kit file; the others have no
  // mismatch to log.
  if (refusal.kitMismatch) deployment::LogDialogKitRefusal(*refusal.kitMismatch, refusal.exitCode);
  ShowMessage(refusal.text.c_str(), refusal.caption.c_str());
  os::OrderlyExit(refusal.exitCode);
}

bool CQuillonDlg::OnCommand(int id) {
  // Start and Exit each end the process on their own; neither runs into the other.
  if (id == ID_BUTTON_START) Start();
  if (id == ID_BUTTON_EXIT) os::OrderlyExit(ExitCodeDone);
  return Dialog::OnCommand(id);
}

void CQuillonDlg::Start() {
  // Has to stay in scope until LaunchProgram has returned, so that the file cannot be swapped
  // between the check and the start.
  const HeldKitFile flasher(KitDirectory, FlasherFileName);
  if (const std::optional<Refusal> refusal = CheckFlasher(flasher)) Refuse(*refusal);
  if (const std::optional<Refusal> refusal = RecordImageName()) Refuse(*refusal);
  // Whether the flasher started or not, the launcher's part is done.
  LaunchProgram(FlasherPath(KitDirectory), FlasherParameters);
  os::OrderlyExit(ExitCodeDone);
}

bool CQuillonDlg::OnSysCommand(WPARAM command) {
  // Windows uses the low four bits of a system command itself, so they are masked off: 0x0012
  // still counts as 0x0010. False leaves other commands unhandled here.
  if ((command & 0xFFF0) != AboutCommand) return false;
  CAboutDlg about(Window());
  about.DoModal();
  return true;
}

bool CQuillonDlg::OnPaint() {
  // There is something to draw here just while the window is minimized; otherwise false reports
  // the painting as not done.
  if (!IsIconic(Window())) return false;
  dialogs::PaintMinimizedIcon(Window(), icon_);
  return true;
}

HICON CQuillonDlg::OnQueryDragIcon() { return icon_; }
