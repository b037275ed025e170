#include "launcher/quillon_dlg.h"

#include <windows.h>

#include <string>

#include "launcher/about_dlg.h"
#include "deployment/exit_codes.h"
#include "launcher/flash_dll.h"
#include "launcher/kit_paths.h"
#include "launcher/launch_program.h"
#include "launcher/resources/resource_ids.h"
#include "launcher/select_image.h"
#include "platform/dialogs/application.h"
#include "platform/dialogs/minimized_icon.h"
#include "platform/dialogs/system_menu.h"
#include "platform/os/process_exit.h"

namespace {

constexpr const char* KitPathTooLongText =
    "The path of the update folder is too long. Copy the update files to a folder with a shorter path and start "
    "again.";

}  // namespace

CQuillonDlg::CQuillonDlg()
    : Dialog(ID_DIALOG_MAIN, nullptr), icon_(dialogs::Application::Current().LoadIconResource(ID_ICON_APPLICATION)) {}

bool CQuillonDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  dialogs::AppendSystemMenuEntry(Window(), AboutCommand,
                                 dialogs::Application::Current().LoadStringResource(ID_STRING_ABOUT_ENTRY));
  SetIcon(icon_, true);
  SetIcon(icon_, false);
  gModelChoice.ImageName = {};
  FindKitDirectory();
  IdentifyMachine();
  return true;
}

void CQuillonDlg::Refuse(const char* text, const char* caption, int exitCode) {
  ShowMessage(text, caption);
  os::OrderlyExit(exitCode);
}

void CQuillonDlg::FindKitDirectory() {
  char modulePath[ModulePathBufferSize];
  const DWORD length = GetModuleFileNameA(nullptr, modulePath, sizeof modulePath);
  // A path that fills the buffer has come back cut short.
  const bool cutShort = length >= sizeof modulePath;
  const std::string kitDirectory = cutShort ? std::string() : KitDirectoryOf(std::string(modulePath, length));
  if (cutShort || !KitDirectoryFits(kitDirectory)) Refuse(KitPathTooLongText, "Error", ExitCodeKitPathTooLong);
  KitDirectory = kitDirectory;
  SetCurrentDirectoryA(KitDirectory.c_str());
}

void CQuillonDlg::IdentifyMachine() {
  if (!LoadFlashDll(KitDirectory)) Refuse("Load flash.dll failed!", "Error", ExitCodeFlashDllFailed);
  gFlashDll.W_Get_Bios_Info(gModelChoice.BiosInfo.data(), BiosInfoSizeArgument);
  if (!SelectImage()) Refuse("You do not need to update firmware.", "Message", ExitCodeNoUpdate);
}

bool CQuillonDlg::OnCommand(int id) {
  // Start and Exit each end the process on their own; neither runs into the other.
  if (id == ID_BUTTON_START) Start();
  if (id == ID_BUTTON_EXIT) os::OrderlyExit(ExitCodeDone);
  return Dialog::OnCommand(id);
}

void CQuillonDlg::Start() {
  if (!WritePrivateProfileStringA("Info", "BinName", gModelChoice.ImageName.data(), SettingsPath(KitDirectory).c_str())) {
    Refuse("Can not write the ini file.", "Error", ExitCodeSettingsNotWritten);
  }
  // Whether the flasher started or not, the launcher's part is done.
  LaunchProgram(FlasherPath(KitDirectory), FlasherParameters);
  os::OrderlyExit(ExitCodeDone);
}

bool CQuillonDlg::OnSysCommand(WPARAM command) {
  if ((command & 0xFFF0) != AboutCommand) return false;
  CAboutDlg about(Window());
  about.DoModal();
  return true;
}

bool CQuillonDlg::OnPaint() {
  if (!IsIconic(Window())) return false;
  dialogs::PaintMinimizedIcon(Window(), icon_);
  return true;
}

HICON CQuillonDlg::OnQueryDragIcon() { return icon_; }
