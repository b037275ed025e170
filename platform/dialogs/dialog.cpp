/*
 * Binds a C++ object to a native modal dialog. DoModal passes the object as the creation
 * parameter, WM_INITDIALOG stores it in the window, and each later message fetches it from there
 * and goes to a virtual handler. The object must outlive the modal call, and the window handle is
 * set only when WM_INITDIALOG arrives, so the members that use it belong in OnInitDialog or later.
 */
#include "platform/dialogs/dialog.h"

#include "platform/dialogs/application.h"

namespace dialogs {

Dialog::Dialog(int templateId, HWND owner) : templateId_(templateId), owner_(owner) {}

INT_PTR Dialog::DoModal() {
  return DialogBoxParamW(Application::Current().Instance(), MAKEINTRESOURCEW(templateId_), owner_, Procedure,
                         reinterpret_cast<LPARAM>(this));
}

bool Dialog::OnCommand(int id) {
  if (id == IDOK) {
    EndDialog(IDOK);
    return true;
  }
  if (id == IDCANCEL) {
    OnCancel();
    return true;
  }
  return false;
}

void Dialog::EndDialog(INT_PTR result) { ::EndDialog(window_, result); }

void Dialog::SetIcon(HICON icon, bool large) {
  SendMessageW(window_, WM_SETICON, large ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

void Dialog::ShowMessage(const char* text, const char* caption) { MessageBoxA(window_, text, caption, MB_OK); }

INT_PTR CALLBACK Dialog::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* self = reinterpret_cast<Dialog*>(lParam);
    // Stored before OnInitDialog runs, because calls made there, such as SetIcon, send messages
    // back through this procedure.
    SetWindowLongPtrW(window, DWLP_USER, lParam);
    self->window_ = window;
    return self->OnInitDialog() ? TRUE : FALSE;
  }
  auto* self = reinterpret_cast<Dialog*>(GetWindowLongPtrW(window, DWLP_USER));
  if (self == nullptr) return FALSE;  // messages that come before WM_INITDIALOG
  switch (message) {
    case WM_COMMAND:
      // Only the id in the low word is passed on; the notification code in the high word is
      // dropped.
      return self->OnCommand(LOWORD(wParam)) ? TRUE : FALSE;
    case WM_CLOSE:
      // Handled here rather than by the default, which ignores a disabled Cancel button.
      self->OnCancel();
      return TRUE;
    case WM_SYSCOMMAND:
      return self->OnSysCommand(wParam) ? TRUE : FALSE;
    case WM_PAINT:
      return self->OnPaint() ? TRUE : FALSE;
    case WM_QUERYDRAGICON:
      // One of the messages whose answer a dialog procedure returns directly.
      return reinterpret_cast<INT_PTR>(self->OnQueryDragIcon());
    default:
      return FALSE;
  }
}

}  // namespace dialogs
