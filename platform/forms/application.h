#pragma once
// The application object: its title, its hidden window, the forms it owns, the message
// loop and the quit request. Event handlers run through DispatchEvent, so that an Error
// they raise ends the handler and shows in the error box, as the message loop does.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/error.h"
#include "platform/forms/form.h"
#include "platform/forms/message_box.h"

namespace forms {

class Backend;

// Extended styles of the application window.
constexpr uint32_t kExStyleToolWindow = 0x80;     // no taskbar button
constexpr uint32_t kExStyleAppWindow = 0x40000;   // a taskbar button

class Application {
 public:
  // Until set, the program's file name without its extension.
  std::wstring Title() const;
  void SetTitle(const std::wstring& title);

  // Constructs the form, stores it in *ref, makes its windows (hidden) and runs its
  // OnCreate. The first form created is the main form; an orderly process exit destroys it.
  template <class F>
  void CreateForm(F** ref) {
    auto form = std::make_unique<F>();
    *ref = form.get();
    Adopt(std::move(form));
  }
  Form* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }

  // Shows the main form (which activates it), processes messages until the quit request
  // (closing the main form is one), then destroys the main form.
  void Run();

  // A quit request: the message loop ends when it sees it. The code is not the exit code.
  void PostQuit(int code);
  bool QuitRequested() const { return quitRequested_; }
  int QuitCode() const { return quitCode_; }
  // The main form was closed.
  void Terminate() { PostQuit(0); }
  // A close of the main form from outside (its title bar, WM_CLOSE): ends the message loop
  // unless refused; false when refused.
  bool CloseMainForm();

  // Runs the handler from the message loop once it runs, after what already waits there:
  // a start that needs no activation of the window (a hidden window never gets one).
  void QueueEvent(std::function<void()> handler);
  void RunQueuedEvents();

  // The handler of os::WhileWaiting: the window answers what the system and other
  // programs send it while a long operation waits. Nothing answered then starts anything:
  // clicks are ignored, the close and the end of the session are refused.
  void AnswerWhileWaiting();
  bool AnsweringWhileWaiting() const { return answeringWhileWaiting_; }

  uint32_t WindowExStyle() const { return exStyle_; }
  void SetWindowExStyle(uint32_t exStyle);
  bool WindowVisible() const { return windowVisible_; }
  void HideWindow();

  void DispatchEvent(const std::function<void()>& handler);
  // The error box: the message with a full stop appended (an empty one stays empty),
  // under the application's title.
  void ShowException(const Error& error);

  void DestroyMainForm();

 private:
  void Adopt(std::unique_ptr<Form> form);

  std::vector<std::unique_ptr<Form>> forms_;
  std::wstring title_;
  bool titleSet_ = false;
  bool quitRequested_ = false;
  int quitCode_ = 0;
  uint32_t exStyle_ = 0;
  bool windowVisible_ = true;
  std::deque<std::function<void()>> queuedEvents_;
  bool answeringWhileWaiting_ = false;
};

// The form layer's process-wide state, in one place so that a test resets it in one line.
struct FormsGlobals {
  Backend* backend = nullptr;
  Application application;
  BoxSink boxSink;
};
extern FormsGlobals gForms;

inline Application& App() { return gForms.application; }

}  // namespace forms
