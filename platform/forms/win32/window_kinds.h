#pragma once
// How each kind of control becomes a Win32 window: its class, styles and the first messages
// it gets, one row per ControlKind. A new kind of control is a row here plus its class.
#include <windows.h>

#include "platform/forms/control.h"

namespace forms {

class CheckableControl;
class Form;
class Label;
class ProgressBar;

// Our window class for the containers (pages, group boxes, panels): the shared window
// procedure routes their children's notices back to the control objects.
constexpr wchar_t kContainerClass[] = L"KfContainer";

struct WindowStyles {
  DWORD style = 0;
  DWORD exStyle = 0;
};

// What a control's window holds besides itself.
enum class WindowContents { None, Controls, FramedControls, Pages };

struct WindowKind {
  ControlKind kind;
  const wchar_t* windowClass;  // nullptr: the form's own class
  WindowStyles styles;         // for a child, besides its visible and disabled bits
  bool showsText;              // made with the control's text (a page's and a group's show elsewhere)
  WindowContents contents;
  // Styles that follow the control's design properties; may be null.
  WindowStyles (*designStyles)(const Control& control);
  // The first messages after creation, once the window has its font; may be null.
  void (*setUp)(HWND window, const Control& control, HFONT font);
};

const WindowKind& WindowKindOf(ControlKind kind);

// The states a window shows, at creation and on each change.
void ShowCheckMark(HWND window, const CheckableControl& control);
void ShowPosition(HWND window, const ProgressBar& bar);
void ShowAlpha(HWND window, const Form& form);
// With auto size on, the label's window fits its caption in the given font.
void FitLabel(HWND window, const Label& label, HFONT font);

}  // namespace forms
