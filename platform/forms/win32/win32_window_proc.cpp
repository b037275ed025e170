// The one window procedure of forms and containers: user actions on the controls inside
// them go back to the control objects.
#include <windows.h>

#include <commctrl.h>

#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/page_control.h"
#include "platform/forms/win32/win32_backend.h"
#include "platform/os/system_stays_up.h"

namespace forms {
namespace {

// GetWindowTextLengthW does not count the terminating zero, hence the extra element. An empty text
// still gets a buffer of one zero, so the conversion to a string has its end.
std::wstring WindowText(HWND window) {
  std::vector<wchar_t> text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1);
  GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
  return text.data();
}

// A disabled control shows the system's grey whatever its font colour; labels and owner-drawn
// buttons both take their colour from here.
COLORREF TextColor(const Control& control) {
  return control.Enabled() ? static_cast<COLORREF>(control.GetFont().color) : GetSysColor(COLOR_GRAYTEXT);
}

// Focus coming from another program's window is not an activation of ours.
bool ActivatedFromThisProgram(HWND previous) {
  // WM_ACTIVATE may name no other window; that counts as coming from this program.
  if (!previous) return true;
  DWORD process = 0;
  GetWindowThreadProcessId(previous, &process);
  return process == GetCurrentProcessId();
}

}  // namespace

// The control is null for a window not in the map, so the cases that use it test it first. A case
// that returns has answered the message; one that breaks leaves it to DefWindowProcW.
LRESULT Win32Backend::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto self = controls_.find(window);
  Control* control = self == controls_.end() ? nullptr : self->second;
  switch (message) {
    case WM_COMMAND:
      // A menu or accelerator command has no window in lParam and is dropped here.
      if (lParam) OnCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
      return 0;
    case WM_NOTIFY: {
      // Sent by another program while a long operation waits: it changes nothing.
      if (App().AnsweringWhileWaiting()) return 0;
      const auto* notice = reinterpret_cast<const NMHDR*>(lParam);
      auto found = controls_.find(notice->hwndFrom);
      if (notice->code == static_cast<UINT>(TCN_SELCHANGE) && found != controls_.end()) {
        auto* pages = static_cast<PageControl*>(found->second);
        // TCN_SELCHANGE comes after the tab control has switched, so this reads the newly chosen
        // tab.
        const int index = static_cast<int>(SendMessageW(notice->hwndFrom, TCM_GETCURSEL, 0, 0));
        UserEvent([pages, index] { pages->SetActivePage(pages->Page(index)); });
      }
      return 0;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      return OnColorStatic(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam));
    case WM_DRAWITEM:
      OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_SETCURSOR:
      // A child's default handling asks its parent first; TRUE stops it from setting its own
      // cursor afterwards.
      if (OnSetCursor(reinterpret_cast<HWND>(wParam))) return TRUE;
      break;
    case WM_ACTIVATE:
      // The high word is nonzero for a minimized form, which is not reported as activated.
      // DefWindowProcW still runs after the handler, as it gives the form the keyboard focus.
      if (control && control->Kind() == ControlKind::Form && LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam) &&
          ActivatedFromThisProgram(reinterpret_cast<HWND>(lParam))) {
        auto* form = static_cast<Form*>(control);
        UserEvent([form] { form->Activated(); });
      }
      break;
    case WM_CLOSE:
      if (control && control == App().MainForm()) {
        // Returning 0 keeps DefWindowProcW from destroying the main form's window on the spot.
        App().CloseMainForm();
        return 0;
      }
      break;
    case WM_SYSCOMMAND:
      // The system uses the low four bits itself, so they are masked off: 0xF063 becomes 0xF060,
      // which is SC_CLOSE.
      if ((wParam & 0xFFF0) == SC_CLOSE && App().AnsweringWhileWaiting()) return 0;
      break;
    case WM_QUERYENDSESSION:
      // No log-off or shutdown while a run holds the machine up or a long operation waits.
      if (os::SystemHeldUp() || App().AnsweringWhileWaiting()) return FALSE;
      break;
    case kRunQueuedEvents:
      // The message belongs to a window, so modal loops such as a message box's dispatch it too.
      App().RunQueuedEvents();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void Win32Backend::OnCommand(HWND child, WORD code) {
  auto found = controls_.find(child);
  if (found == controls_.end()) return;
  Control* control = found->second;
  // Buttons and labels report clicks with the same two codes (STN_CLICKED, STN_DBLCLK);
  // what a click means is the control's own.
  switch (code) {
    case BN_CLICKED:
      UserEvent([control] { control->UserClick(); });
      break;
    case BN_DOUBLECLICKED:
      UserEvent([control] { control->UserDoubleClick(); });
      break;
    case EN_CHANGE:
      // EN_CHANGE is sent, not posted: it arrives inside the call that changes the text, while the
      // flag is still set. The control gets the whole text, not just the change.
      if (!settingText_) control->TextTypedByUser(WindowText(child));
      break;
    default:
      break;
  }
}

LRESULT Win32Backend::OnColorStatic(HWND child, HDC dc) {
  SetBkMode(dc, TRANSPARENT);
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  auto found = controls_.find(child);
  if (found != controls_.end()) SetTextColor(dc, TextColor(*found->second));
  // Windows paints the background with this brush; a system colour brush is not ours to delete.
  return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

void Win32Backend::OnDrawItem(const DRAWITEMSTRUCT& item) {
  auto found = controls_.find(item.hwndItem);
  if (found == controls_.end()) return;
  const Control& button = *found->second;
  const bool pushed = item.itemState & ODS_SELECTED;
  RECT frame = item.rcItem;
  DrawFrameControl(item.hDC, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
  RECT text = item.rcItem;
  // The caption moves with the pressed frame: a text area from 0,0 to 75,25 becomes 1,1 to 76,26.
  if (pushed) OffsetRect(&text, 1, 1);
  HGDIOBJ previous = SelectObject(item.hDC, fonts_.Get(button.GetFont()));
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, TextColor(button));
  const std::wstring caption = button.DisplayText();
  DrawTextW(item.hDC, caption.c_str(), static_cast<int>(caption.size()), &text,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  // The device context is the system's, so it gets its own font back.
  SelectObject(item.hDC, previous);
  if (item.itemState & ODS_FOCUS) {
    RECT focus = item.rcItem;
    InflateRect(&focus, -4, -4);
    DrawFocusRect(item.hDC, &focus);
  }
}

// False sends the message on to DefWindowProcW, which picks the usual cursor.
bool Win32Backend::OnSetCursor(HWND child) {
  auto found = controls_.find(child);
  if (found == controls_.end() || found->second->GetCursor() != Cursor::HandPoint) return false;
  SetCursor(LoadCursor(nullptr, IDC_HAND));
  return true;
}

}  // namespace forms
