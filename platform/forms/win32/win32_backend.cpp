/*
 * Builds real windows from a form's control tree and carries later property changes over to them.
 * MakeWindows creates the form's window, then descends through MakeContents, MakeChildren and
 * MakePages, where each new window passes through SetUp. Two maps link controls and windows in
 * both directions, and Changed, Repaint and MemoLineAdded use them to find their target.
 * ReleaseWindows empties the maps before it destroys the form's window.
 */
#include "platform/forms/win32/win32_backend.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/memo.h"
#include "platform/forms/page_control.h"
#include "platform/forms/progress_bar.h"
#include "platform/forms/win32/window_kinds.h"
#include "platform/os/system_stays_up.h"

namespace forms {
namespace {

const wchar_t kApplicationClass[] = L"KfApplication";

Win32Backend* gBackend = nullptr;

// A window procedure is a plain function, so it reaches the backend object through gBackend. While
// no backend exists, messages get the system's default handling.
LRESULT CALLBACK SharedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (gBackend) return gBackend->HandleMessage(window, message, wParam, lParam);
  return DefWindowProcW(window, message, wParam, lParam);
}

// Widens byte by byte without a code page, so the text must be plain ASCII, as class names are
// expected to be.
std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Design properties can only add bits to the fixed styles of the kind, not take any away. They are
// read here, when the window is made.
WindowStyles StylesOf(const Control& control) {
  const WindowKind& kind = WindowKindOf(control.Kind());
  WindowStyles styles = kind.styles;
  if (kind.designStyles) {
    const WindowStyles design = kind.designStyles(control);
    styles.style |= design.style;
    styles.exStyle |= design.exStyle;
  }
  return styles;
}

std::wstring CreationText(const Control& control) {
  return WindowKindOf(control.Kind()).showsText ? control.DisplayText() : L"";
}

// Windowed controls in keyboard order first; labels, which take no focus, below them all,
// so that they never cover a windowed control. Each new child window goes to the bottom of
// its siblings, so the labels are made last one first: a later label lies above an earlier
// one it overlaps, as when a wide font makes a caption run into its neighbour.
std::vector<Control*> CreationOrder(const Control& parent) {
  // Example: the children label A, edit (tab order 1), label B, button (tab order 0) come out as
  // button, edit, B, A. Both steps are stable, so controls of equal tab order keep their order in
  // the parent.
  std::vector<Control*> order = parent.Children();
  const auto labels = std::stable_partition(order.begin(), order.end(),
                                            [](const Control* c) { return c->Kind() != ControlKind::Label; });
  std::stable_sort(order.begin(), labels,
                   [](const Control* a, const Control* b) { return a->TabOrder() < b->TabOrder(); });
  std::reverse(labels, order.end());
  return order;
}

// The show command of the program's start-up information when it keeps the program out of
// sight (hidden or minimised), or -1: any other shows the windows as usual.
int OutOfSightStartCommand() {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  GetStartupInfoW(&startup);
  // Without this flag wShowWindow carries no request and must not be read.
  if (!(startup.dwFlags & STARTF_USESHOWWINDOW)) return -1;
  switch (startup.wShowWindow) {
    case SW_HIDE:
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
      return startup.wShowWindow;
    default:
      // SW_HIDE is 0, so "no such command" needs a value outside the commands, and callers compare
      // with 0 instead of testing for truth.
      return -1;
  }
}

}  // namespace

Win32Backend::Win32Backend(HINSTANCE instance) : instance_(instance) {
  // SharedWindowProc sees one backend at a time, so only one may exist at once.
  gBackend = this;
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TAB_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  // The application window below needs its class registered first.
  RegisterClasses();
  const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
  const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
  // The window has no size and is created without WS_VISIBLE. Changed shows it together with the
  // first form.
  appWindow_ = CreateWindowExW(0, kApplicationClass, ProgramName().c_str(),
                               WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS, x, y, 0, 0,
                               nullptr, nullptr, instance_, nullptr);
}

Win32Backend::~Win32Backend() {
  // Destroying the application window also destroys the forms it still owns. gBackend is cleared
  // afterwards, so their last messages still reach HandleMessage.
  if (appWindow_) DestroyWindow(appWindow_);
  gBackend = nullptr;
}

void Win32Backend::RegisterClasses() {
  WNDCLASSW container{};
  container.lpfnWndProc = SharedWindowProc;
  container.hInstance = instance_;
  container.hCursor = LoadCursor(nullptr, IDC_ARROW);
  container.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  container.lpszClassName = kContainerClass;
  RegisterClassW(&container);

  WNDCLASSW application{};
  // Messages of the application window get default handling and do not pass through HandleMessage.
  application.lpfnWndProc = DefWindowProcW;
  application.hInstance = instance_;
  application.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
  application.lpszClassName = kApplicationClass;
  RegisterClassW(&application);
}

void Win32Backend::RegisterFormClass(const std::string& className) {
  const std::wstring name = Widen(className);
  WNDCLASSW existing{};
  // Forms of the same class share one registration; registering a name twice would fail.
  if (GetClassInfoW(instance_, name.c_str(), &existing)) return;
  WNDCLASSW form{};
  form.lpfnWndProc = SharedWindowProc;
  form.hInstance = instance_;
  form.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
  form.hCursor = LoadCursor(nullptr, IDC_ARROW);
  form.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  form.lpszClassName = name.c_str();
  RegisterClassW(&form);
}

// Returns null for a control without a window, which callers take as "nothing to update".
HWND Win32Backend::WindowOf(const Control& control) const {
  auto found = windows_.find(&control);
  return found == windows_.end() ? nullptr : found->second;
}

// Both maps must change together; ReleaseWindows is the counterpart.
void Win32Backend::Remember(Control& control, HWND window) {
  controls_[window] = &control;
  windows_[&control] = window;
}

void Win32Backend::MakeWindows(Form& form) {
  RegisterFormClass(form.ClassName());
  const WindowStyles styles = StylesOf(form);
  // The form's design size is its client area, so the outer size is worked out from the styles. If
  // a client area of 300 by 200 needs an outer window of 306 by 228, the frame size handed to the
  // form is 6 by 28.
  RECT outer{0, 0, form.ClientWidth(), form.ClientHeight()};
  AdjustWindowRectEx(&outer, styles.style, FALSE, styles.exStyle);
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  form.SetFrameSize(width - form.ClientWidth(), height - form.ClientHeight());
  const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;

  const std::wstring className = Widen(form.ClassName());
  // The application window is passed as owner, not as parent, so the form stays a top-level window
  // and is hidden when its owner is minimised.
  HWND window = CreateWindowExW(styles.exStyle, className.c_str(), CreationText(form).c_str(), styles.style, x, y,
                                width, height, appWindow_, nullptr, instance_, nullptr);
  // The registration is withdrawn in ReleaseWindows, before the window is destroyed.
  if (&form == App().MainForm()) os::SetShutdownBlockWindow(window);
  // SetUp enters the window in the maps, so it comes before the contents are made.
  SetUp(form, window);
  MakeContents(form, window);
}

void Win32Backend::MakeChildren(Control& parent, HWND parentWindow) {
  // Works depth first: a child's window exists, with its font and set-up done, before its own
  // contents are made inside it.
  for (Control* child : CreationOrder(parent)) MakeContents(*child, MakeWindow(*child, parentWindow));
}

void Win32Backend::MakeContents(Control& control, HWND window) {
  switch (WindowKindOf(control.Kind()).contents) {
    case WindowContents::None:
      break;
    case WindowContents::Controls:
      MakeChildren(control, window);
      break;
    case WindowContents::FramedControls: {
      MakeChildren(control, window);
      // The frame and caption lie below the group's controls.
      const Bounds& b = control.GetBounds();
      HWND frame = CreateWindowExW(0, L"BUTTON", control.DisplayText().c_str(),
                                   WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE | BS_GROUPBOX, 0, 0, b.width, b.height,
                                   window, nullptr, instance_, nullptr);
      SendMessageW(frame, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.Get(control.GetFont())), FALSE);
      // The visible caption belongs to this frame and not to the container that WindowOf returns,
      // so Changed needs the frame's handle to set a new caption.
      groupFrames_[&control] = frame;
      break;
    }
    case WindowContents::Pages:
      MakePages(control, window);
      break;
  }
}

HWND Win32Backend::MakeWindow(Control& control, HWND parentWindow) {
  WindowStyles styles = StylesOf(control);
  // A page shows when its page control makes it the active one.
  if (control.Visible() && control.Kind() != ControlKind::TabSheet) styles.style |= WS_VISIBLE;
  if (!control.Enabled()) styles.style |= WS_DISABLED;
  const Bounds& b = control.GetBounds();
  // For a child window the menu argument holds the control's identifier, which the system passes
  // back in its notifications.
  HWND window = CreateWindowExW(styles.exStyle, WindowKindOf(control.Kind()).windowClass,
                                CreationText(control).c_str(), styles.style, b.left, b.top, b.width, b.height,
                                parentWindow, reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.Id())), instance_,
                                nullptr);
  SetUp(control, window);
  return window;
}

// The maps are filled first, so that messages caused by the font or by the kind's own set-up can
// already be traced to the control. The set-up function runs last and finds the font in place.
void Win32Backend::SetUp(Control& control, HWND window) {
  Remember(control, window);
  HFONT font = fonts_.Get(control.GetFont());
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (auto setUp = WindowKindOf(control.Kind()).setUp) setUp(window, control, font);
}

// Inserts all tabs before measuring, since the row of tabs takes its space from the display area.
// The pages are then made to fill what remains.
void Win32Backend::MakePages(Control& pageControl, HWND tabWindow) {
  auto& pages = static_cast<PageControl&>(pageControl);
  for (int i = 0; i < pages.PageCount(); ++i) {
    // The item structure wants a writable pointer, so the caption is copied to a local that
    // outlives the call.
    std::wstring caption = pages.Page(i)->Caption();
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = caption.data();
    SendMessageW(tabWindow, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
  }
  RECT display;
  GetClientRect(tabWindow, &display);
  SendMessageW(tabWindow, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
  for (int i = 0; i < pages.PageCount(); ++i) {
    TabSheet* page = pages.Page(i);
    // MakeWindow reads these bounds, so they are set first; whatever bounds the page had before
    // are replaced.
    page->SetBounds(display.left, display.top, display.right - display.left, display.bottom - display.top);
    MakeContents(*page, MakeWindow(*page, tabWindow));
  }
  // Pages are created without WS_VISIBLE being added, so this call brings the active one into
  // view.
  ShowActivePage(pages);
}

// Selecting a tab by TCM_SETCURSEL sends no selection notification, so a change from code does not
// come back as a user's choice. With no active page every page is hidden and the selected tab
// stays as it was.
void Win32Backend::ShowActivePage(Control& pageControl) {
  auto& pages = static_cast<PageControl&>(pageControl);
  HWND tab = WindowOf(pages);
  for (int i = 0; i < pages.PageCount(); ++i) {
    TabSheet* page = pages.Page(i);
    const bool active = page == pages.ActivePage();
    if (active) SendMessageW(tab, TCM_SETCURSEL, static_cast<WPARAM>(i), 0);
    if (HWND window = WindowOf(*page)) ShowWindow(window, active ? SW_SHOW : SW_HIDE);
  }
}

void Win32Backend::FitLabel(Control& label) {
  // The qualifier is needed: inside the class, the plain name would find this method and not the
  // free function.
  forms::FitLabel(WindowOf(label), static_cast<Label&>(label), fonts_.Get(label.GetFont()));
}

void Win32Backend::SetText(HWND window, const std::wstring& text) {
  // An edit can send its change notification from within SetWindowTextW. The flag is up for just
  // that time and marks the change as the program's own, not typing.
  settingText_ = true;
  SetWindowTextW(window, text.c_str());
  settingText_ = false;
}

void Win32Backend::ReleaseWindows(Form& form) {
  // The handle is fetched before the maps lose it, and the maps are emptied before DestroyWindow,
  // so messages sent during destruction no longer lead to a control.
  HWND window = WindowOf(form);
  for (const auto& control : form.Controls()) {
    windows_.erase(control.get());
    groupFrames_.erase(control.get());
  }
  windows_.erase(&form);
  // This map is keyed by window, so the form's entries are found through their controls. Those
  // objects must still be alive here, because OwnerForm is called on each.
  for (auto it = controls_.begin(); it != controls_.end();) {
    it = it->second->OwnerForm() == &form ? controls_.erase(it) : std::next(it);
  }
  if (&form == App().MainForm()) os::SetShutdownBlockWindow(nullptr);
  if (window) DestroyWindow(window);
}

void Win32Backend::Changed(Control& control, Change what) {
  HWND window = WindowOf(control);
  // A change made before the windows exist can be dropped: MakeWindow reads the current text,
  // bounds and state when it creates them.
  if (!window) return;
  switch (what) {
    case Change::Caption:
      if (control.Kind() == ControlKind::TabSheet) {
        // A page's caption is shown by its tab, which is an item of the parent's tab window
        // addressed by page index.
        std::wstring caption = control.DisplayText();
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption.data();
        SendMessageW(WindowOf(*control.Parent()), TCM_SETITEMW,
                     static_cast<WPARAM>(static_cast<TabSheet&>(control).PageIndex()), reinterpret_cast<LPARAM>(&item));
      } else if (control.Kind() == ControlKind::GroupBox) {
        SetText(groupFrames_[&control], control.DisplayText());
      } else {
        // A label is resized first: the system repaints it as soon as the text is set, and
        // would wrap the new text into the old width.
        if (control.Kind() == ControlKind::Label) FitLabel(control);
        SetText(window, control.DisplayText());
      }
      break;
    case Change::Text:
    case Change::Lines:
      SetText(window, control.DisplayText());
      break;
    case Change::Visible:
      // The application window, which carries the taskbar button, shows with the first form.
      // Started hidden or minimised (by a deployment tool), both stay so: a hidden window,
      // or one minimised without activation, is never activated.
      if (control.Kind() == ControlKind::Form && control.Visible() && !appWindowShown_) {
        const int startCommand = OutOfSightStartCommand();
        ShowWindow(appWindow_, startCommand < 0 ? SW_SHOWNOACTIVATE : startCommand);
        appWindowShown_ = true;
        // The start command applies to the first form shown and only once. If the program starts
        // with SW_SHOWMINNOACTIVE, that form gets the same command, while later changes of
        // visibility use SW_SHOW or SW_HIDE.
        if (startCommand >= 0) {
          ShowWindow(window, startCommand);
          break;
        }
      }
      // Whether a page shows depends on the active page, so ShowActivePage decides that instead.
      if (control.Kind() != ControlKind::TabSheet) ShowWindow(window, control.Visible() ? SW_SHOW : SW_HIDE);
      break;
    case Change::Enabled:
      EnableWindow(window, control.Enabled());
      break;
    case Change::Checked:
      ShowCheckMark(window, static_cast<CheckableControl&>(control));
      break;
    case Change::Bounds:
      if (control.Kind() == ControlKind::Form) {
        auto& form = static_cast<Form&>(control);
        // Width and Height are the outer size here. SWP_NOMOVE makes the zeros for the position
        // count for nothing, so the form stays where the user put it.
        SetWindowPos(window, nullptr, 0, 0, form.Width(), form.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      } else if (control.Kind() != ControlKind::TabSheet) {
        const Bounds& b = control.GetBounds();
        MoveWindow(window, b.left, b.top, b.width, b.height, TRUE);
        // The bounds were just applied as given, so the label is fitted to its text again
        // afterwards.
        if (control.Kind() == ControlKind::Label) FitLabel(control);
      }
      break;
    case Change::Font:
      SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.Get(control.GetFont())), TRUE);
      break;
    case Change::Position:
      ShowPosition(window, static_cast<ProgressBar&>(control));
      break;
    case Change::ActivePage:
      ShowActivePage(control);
      break;
    case Change::Alpha:
      ShowAlpha(window, static_cast<Form&>(control));
      break;
  }
}

// Appends at the end instead of setting the whole text again. With 5 characters present the
// selection becomes 5 to 5, an empty one, so replacing it inserts the line there; the memo then
// scrolls to the caret. The flag is raised because replacing a selection also sends a change
// notification.
void Win32Backend::MemoLineAdded(Memo& memo, const std::wstring& line) {
  HWND window = WindowOf(memo);
  if (!window) return;
  const std::wstring added = line + L"\r\n";
  const int end = GetWindowTextLengthW(window);
  settingText_ = true;
  SendMessageW(window, EM_SETSEL, static_cast<WPARAM>(end), end);
  SendMessageW(window, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(added.c_str()));
  SendMessageW(window, EM_SCROLLCARET, 0, 0);
  settingText_ = false;
}

void Win32Backend::Repaint(Control& control) {
  if (HWND window = WindowOf(control)) {
    // RDW_UPDATENOW paints before the call returns, so the change is seen even while a long
    // operation keeps the message loop from running.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  }
}

// Runs a handler through the application's dispatch and catches whatever still escapes, so that no
// exception unwinds into the system code that called the window procedure. Such an exception is
// reported without its own details.
void Win32Backend::UserEvent(const std::function<void()>& handler) {
  try {
    App().DispatchEvent(handler);
  } catch (...) {
    App().ShowException(Error(L""));
  }
}

}  // namespace forms
