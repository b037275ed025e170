#pragma once
// What differs between the real windows and the headless record. The control objects
// call it for every change once their form has windows.
#include <cstdint>
#include <string>

#include "platform/forms/control.h"
#include "platform/forms/dialog_host.h"

namespace forms {

class Application;
class Form;
class Memo;

class Backend : public DialogHost {
 public:
  virtual void MakeWindows(Form& form) = 0;
  virtual void ReleaseWindows(Form& form) = 0;
  virtual void Changed(Control& control, Change what) = 0;
  virtual void MemoLineAdded(Memo& memo, const std::wstring& line) = 0;
  virtual void Repaint(Control& control) = 0;

  // The application's own hidden window, which owns the forms and the taskbar button.
  virtual std::wstring ProgramName() = 0;
  virtual void ApplicationTitleChanged(const std::wstring& title) = 0;
  virtual void ApplicationExStyleChanged(uint32_t exStyle) = 0;
  virtual void ApplicationWindowHidden() = 0;

  // Processes user input until the application's quit request.
  virtual void RunMessageLoop(Application& application) = 0;
  virtual void PostQuit(int code) = 0;
  // The application queued an event for its message loop (Application::QueueEvent).
  virtual void EventQueued() = 0;
  // During a long operation: answers only what was sent to the program's windows and
  // repaints them; input stays queued for the message loop.
  virtual void AnswerSentMessages() = 0;
};

// The backend in use; the program (or a test) installs one before it makes a form.
Backend& CurrentBackend();
void UseBackend(Backend* backend);

}  // namespace forms
