/*
 * Carries a program from its first form to its end: Adopt takes ownership of a form, makes its
 * windows and fires OnCreate; Run shows the main form, hands control to the backend's loop and
 * destroys the form afterwards. The state lives in gForms, and UseBackend must come first, since
 * CurrentBackend throws without a backend. Event handlers pass through DispatchEvent, which turns
 * exceptions into an error box.
 */
#include "platform/forms/application.h"

#include <stdexcept>

#include "platform/forms/ansi_text.h"
#include "platform/forms/backend.h"
#include "platform/os/process_exit.h"
#include "platform/os/while_waiting.h"

namespace forms {

FormsGlobals gForms;

Backend& CurrentBackend() {
  if (!gForms.backend) throw std::logic_error("no form backend installed");
  return *gForms.backend;
}

void UseBackend(Backend* backend) {
  gForms.backend = backend;
  os::SetWaitHandler([] { App().AnswerWhileWaiting(); });
}

std::wstring Application::Title() const { return titleSet_ ? title_ : CurrentBackend().ProgramName(); }

void Application::SetTitle(const std::wstring& title) {
  title_ = title;
  titleSet_ = true;
  CurrentBackend().ApplicationTitleChanged(title);
}

void Application::Adopt(std::unique_ptr<Form> form) {
  Form* raw = form.get();
  const bool isMain = forms_.empty();
  forms_.push_back(std::move(form));
  // Form::Destroy acts only once, so this exit handler and the end of Run may both ask for it.
  if (isMain) os::AtOrderlyExit([] { App().DestroyMainForm(); });
  raw->MakeWindows();
  raw->Created();
}

void Application::Run() {
  Form* main = MainForm();
  if (main && !main->Destroyed()) {
    main->SetVisible(true);
    CurrentBackend().RunMessageLoop(*this);
  }
  DestroyMainForm();
}

void Application::PostQuit(int code) {
  // The first request wins; a later one neither changes the code nor reaches the backend.
  if (quitRequested_) return;
  quitRequested_ = true;
  quitCode_ = code;
  CurrentBackend().PostQuit(code);
}

bool Application::CloseMainForm() {
  if (answeringWhileWaiting_) return false;
  Terminate();
  return true;
}

void Application::QueueEvent(std::function<void()> handler) {
  queuedEvents_.push_back(std::move(handler));
  CurrentBackend().EventQueued();
}

void Application::RunQueuedEvents() {
  while (!queuedEvents_.empty()) {
    // Taken off the queue before it runs, so a handler may queue more events; those run in this
    // same loop.
    const std::function<void()> handler = std::move(queuedEvents_.front());
    queuedEvents_.pop_front();
    DispatchEvent(handler);
  }
}

void Application::AnswerWhileWaiting() {
  if (answeringWhileWaiting_ || !gForms.backend) return;
  answeringWhileWaiting_ = true;
  try {
    gForms.backend->AnswerSentMessages();
  } catch (...) {
    answeringWhileWaiting_ = false;
    throw;
  }
  answeringWhileWaiting_ = false;
}

void Application::SetWindowExStyle(uint32_t exStyle) {
  exStyle_ = exStyle;
  CurrentBackend().ApplicationExStyleChanged(exStyle);
}

void Application::HideWindow() {
  windowVisible_ = false;
  CurrentBackend().ApplicationWindowHidden();
}

void Application::DispatchEvent(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const Error& error) {
    // Caught ahead of its base std::exception, because what() of an Error is just the fixed text
    // "forms::Error".
    ShowException(error);
  } catch (const std::exception& error) {
    // Errors of the runtime (a file that cannot be created) show their own message.
    ShowException(Error(AnsiToWide(error.what())));
  }
}

void Application::ShowException(const Error& error) {
  const std::wstring& message = error.Message();
  ShowErrorBox(message.empty() ? message : message + L".", Title());
}

void Application::DestroyMainForm() {
  if (Form* main = MainForm()) main->Destroy();
}

}  // namespace forms
