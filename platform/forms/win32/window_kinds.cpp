/*
 * Supplies what is needed to create and prepare the window of each kind of control. A constant
 * table, indexed by the kind, gives the fixed styles and up to two functions: one adds the styles
 * that follow from the control's properties, the other sends messages to the finished window.
 * These functions cast the control to the class of their row, so they must only get controls of
 * that kind. The set-up functions share the code that shows a state or fits a label with later
 * changes.
 */
#include "platform/forms/win32/window_kinds.h"

#include <commctrl.h>

#include <iterator>

#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/memo.h"
#include "platform/forms/progress_bar.h"

namespace forms {
namespace {

// Clipping keeps overlapping siblings from painting over one another.
constexpr DWORD kChild = WS_CHILD | WS_CLIPSIBLINGS;
// A container leaves its children's areas out when it paints, which avoids flicker.
constexpr DWORD kContainer = kChild | WS_CLIPCHILDREN;

WindowStyles LayeredForm(const Control& control) {
  return {0, static_cast<const Form&>(control).AlphaBlend() ? static_cast<DWORD>(WS_EX_LAYERED) : 0};
}

// The system draws push-button text only in its own colour.
WindowStyles ButtonDrawing(const Control& control) {
  // With BS_OWNERDRAW the button asks its parent to paint it through WM_DRAWITEM, which ends in
  // OnDrawItem.
  return {control.GetFont().color == kBlack ? static_cast<DWORD>(BS_PUSHBUTTON) : BS_OWNERDRAW, 0};
}

WindowStyles MemoScrollBar(const Control& control) {
  return {static_cast<const Memo&>(control).verticalScrollBar ? static_cast<DWORD>(WS_VSCROLL) : 0, 0};
}

WindowStyles ProgressLook(const Control& control) {
  const auto& bar = static_cast<const ProgressBar&>(control);
  return {(bar.smooth ? PBS_SMOOTH : 0u) | (bar.style == ProgressStyle::Marquee ? PBS_MARQUEE : 0u), 0};
}

// A window created with WS_EX_LAYERED stays invisible until its alpha is set, so this must follow
// LayeredForm's choice of style.
void SetUpForm(HWND window, const Control& control, HFONT) {
  const auto& form = static_cast<const Form&>(control);
  if (form.AlphaBlend()) ShowAlpha(window, form);
}

void SetUpLabel(HWND window, const Control& label, HFONT font) {
  FitLabel(window, static_cast<const Label&>(label), font);
}

void SetUpCheckMark(HWND window, const Control& control, HFONT) {
  ShowCheckMark(window, static_cast<const CheckableControl&>(control));
}

void SetUpProgressBar(HWND window, const Control& control, HFONT) {
  const auto& bar = static_cast<const ProgressBar&>(control);
  // The position counts as a percentage: 40 fills two fifths of the bar.
  SendMessageW(window, PBM_SETRANGE32, 0, 100);
  SendMessageW(window, PBM_SETSTEP, static_cast<WPARAM>(bar.step), 0);
  ShowPosition(window, bar);
  // PBS_MARQUEE only allows the animation; this message starts it, with the interval in
  // milliseconds.
  if (bar.style == ProgressStyle::Marquee) {
    SendMessageW(window, PBM_SETMARQUEE, TRUE, static_cast<LPARAM>(bar.marqueeInterval));
  }
}

using C = ControlKind;
using W = WindowContents;

// Check boxes and radio buttons use the styles without automatic marking: a click alone leaves the
// mark as it is, and ShowCheckMark sets it from the control's state. SS_NOTIFY is what makes a
// label report clicks.
constexpr WindowKind kWindowKinds[] = {
    // kind, class, {style, extended style}, shows text, contents, design styles, set-up
    {C::Form, nullptr, {WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT}, true, W::Controls,
     LayeredForm, SetUpForm},
    {C::PageControl, WC_TABCONTROLW, {kContainer | WS_TABSTOP, WS_EX_CONTROLPARENT}, false, W::Pages, nullptr,
     nullptr},
    {C::TabSheet, kContainerClass, {kContainer, WS_EX_CONTROLPARENT}, false, W::Controls, nullptr, nullptr},
    {C::Label, L"STATIC", {kChild | SS_LEFT | SS_NOPREFIX | SS_NOTIFY, 0}, true, W::None, nullptr, SetUpLabel},
    {C::Button, L"BUTTON", {kChild | WS_TABSTOP, 0}, true, W::None, ButtonDrawing, nullptr},
    {C::Edit, L"EDIT", {kChild | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE}, true, W::None, nullptr, nullptr},
    {C::CheckBox, L"BUTTON", {kChild | WS_TABSTOP | BS_CHECKBOX, 0}, true, W::None, nullptr, SetUpCheckMark},
    {C::RadioButton, L"BUTTON", {kChild | WS_TABSTOP | BS_RADIOBUTTON, 0}, true, W::None, nullptr, SetUpCheckMark},
    {C::GroupBox, kContainerClass, {kContainer, WS_EX_CONTROLPARENT}, false, W::FramedControls, nullptr, nullptr},
    {C::Panel, kContainerClass, {kContainer, WS_EX_CONTROLPARENT}, false, W::Controls, nullptr, nullptr},
    {C::Memo, L"EDIT", {kChild | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, WS_EX_CLIENTEDGE}, true,
     W::None, MemoScrollBar, nullptr},
    {C::ProgressBar, PROGRESS_CLASSW, {kChild, 0}, false, W::None, ProgressLook, SetUpProgressBar},
};

// WindowKindOf takes the kind's number as the index, so row i must describe kind i; two swapped
// rows stop the build.
constexpr bool RowsInKindOrder() {
  for (size_t i = 0; i < std::size(kWindowKinds); ++i) {
    if (kWindowKinds[i].kind != static_cast<ControlKind>(i)) return false;
  }
  return true;
}
// The order check alone would pass with the last rows missing, so the count is checked as well.
static_assert(std::size(kWindowKinds) == kControlKindCount, "a row for every kind of control");
static_assert(RowsInKindOrder(), "rows in the order of ControlKind");

}  // namespace

const WindowKind& WindowKindOf(ControlKind kind) { return kWindowKinds[static_cast<size_t>(kind)]; }

void ShowCheckMark(HWND window, const CheckableControl& control) {
  SendMessageW(window, BM_SETCHECK, control.Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
}

void ShowPosition(HWND window, const ProgressBar& bar) {
  SendMessageW(window, PBM_SETPOS, static_cast<WPARAM>(bar.Position()), 0);
}

// Works only on a window with WS_EX_LAYERED. An alpha of 0 is invisible and 255 opaque; the colour
// key of 0 is ignored without LWA_COLORKEY.
void ShowAlpha(HWND window, const Form& form) {
  SetLayeredWindowAttributes(window, 0, form.AlphaBlendValue(), LWA_ALPHA);
}

// Does nothing without a window, and an empty caption keeps the present size.
void FitLabel(HWND window, const Label& label, HFONT font) {
  if (!window || !label.AutoSize() || label.Caption().empty()) return;
  HDC dc = GetDC(window);
  // A fresh device context holds the system font, so measuring without this would give the wrong
  // size.
  HGDIOBJ previous = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, label.Caption().c_str(), static_cast<int>(label.Caption().size()), &size);
  SelectObject(dc, previous);
  ReleaseDC(window, dc);
  SetWindowPos(window, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace forms
