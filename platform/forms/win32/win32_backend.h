#pragma once
// The Win32 backend: a real window for every control object, kept equal to it. One window
// procedure serves the forms and containers and routes the notifications of the controls
// inside them back to their objects, through one map from window to object.
#include <windows.h>

#include <functional>
#include <string>
#include <unordered_map>

#include "platform/forms/backend.h"
#include "platform/forms/win32/font_cache.h"

namespace forms {

// Posted to the main form when the application queues an event for the message loop.
constexpr UINT kRunQueuedEvents = WM_APP + 1;
// The most paint messages one answer during a long operation dispatches.
constexpr int kPaintsPerAnswer = 64;

class Win32Backend : public Backend {
 public:
  explicit Win32Backend(HINSTANCE instance);
  ~Win32Backend() override;

  // The native window of a control (for a group box, its container), or nullptr.
  HWND WindowOf(const Control& control) const;

  void MakeWindows(Form& form) override;
  void ReleaseWindows(Form& form) override;
  void Changed(Control& control, Change what) override;
  void MemoLineAdded(Memo& memo, const std::wstring& line) override;
  void Repaint(Control& control) override;

  std::wstring ProgramName() override;
  void ApplicationTitleChanged(const std::wstring& title) override;
  void ApplicationExStyleChanged(uint32_t exStyle) override;
  void ApplicationWindowHidden() override;
  void RunMessageLoop(Application& application) override;
  void PostQuit(int code) override;
  void EventQueued() override;
  void AnswerSentMessages() override;

  void ShowMessageBox(const std::wstring& text, const std::wstring& caption, MessageIcon icon) override;
  void ShowErrorBox(const std::wstring& text, const std::wstring& caption) override;
  bool RunOpenDialog(const std::wstring& filter, std::wstring* fileName) override;

  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  void RegisterClasses();
  void RegisterFormClass(const std::string& className);
  void MakeChildren(Control& parent, HWND parentWindow);
  // What the control's window holds: its children, a group's frame, the pages.
  void MakeContents(Control& control, HWND window);
  HWND MakeWindow(Control& control, HWND parentWindow);
  // Maps the new window to its control and sends it the first messages.
  void SetUp(Control& control, HWND window);
  void MakePages(Control& pageControl, HWND tabWindow);
  void Remember(Control& control, HWND window);
  void FitLabel(Control& label);
  void ShowActivePage(Control& pageControl);
  void SetText(HWND window, const std::wstring& text);
  // Runs a handler for a user action; whatever it raises ends in the error box, never
  // in the system's code between us and the message loop.
  void UserEvent(const std::function<void()>& handler);

  void OnCommand(HWND child, WORD code);
  LRESULT OnColorStatic(HWND child, HDC dc);
  void OnDrawItem(const DRAWITEMSTRUCT& item);
  bool OnSetCursor(HWND child);

  HINSTANCE instance_;
  HWND appWindow_ = nullptr;
  bool appWindowShown_ = false;
  std::unordered_map<HWND, Control*> controls_;
  std::unordered_map<const Control*, HWND> windows_;
  std::unordered_map<const Control*, HWND> groupFrames_;
  FontCache fonts_;
  // Set while we change a window's text ourselves, so its change notice is not taken as typing.
  bool settingText_ = false;
};

}  // namespace forms
