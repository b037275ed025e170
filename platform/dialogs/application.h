#pragma once
// The application object of a dialog-based program: one instance, global in the program,
// run by its WinMain. It knows the module whose resources the dialogs and icons come
// from. There is no message loop here: modal dialogs run their own, and the process ends
// when InitInstance returns, unless a dialog ended it before.
#include <windows.h>

#include <string>

namespace dialogs {

class Application {
 public:
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Runs InitInstance with the module's resources at hand; returns the process exit code.
  int Run(HINSTANCE instance);

  static Application& Current();
  HINSTANCE Instance() const { return instance_; }

  // An icon resource at the system's icon size.
  HICON LoadIconResource(int id) const;
  // A string resource; empty when there is none.
  std::wstring LoadStringResource(int id) const;

 protected:
  // The program's start-up; its result is the process exit code.
  virtual int InitInstance() = 0;

 private:
  HINSTANCE instance_ = nullptr;
};

}  // namespace dialogs
