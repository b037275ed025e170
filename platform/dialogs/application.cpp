#include "platform/dialogs/application.h"

namespace dialogs {
namespace {
Application* gCurrent = nullptr;
}

Application::Application() { gCurrent = this; }

Application::~Application() {
  if (gCurrent == this) gCurrent = nullptr;
}

int Application::Run(HINSTANCE instance) {
  instance_ = instance;
  return InitInstance();
}

Application& Application::Current() { return *gCurrent; }

HICON Application::LoadIconResource(int id) const { return LoadIconW(instance_, MAKEINTRESOURCEW(id)); }

std::wstring Application::LoadStringResource(int id) const {
  // With a zero length, LoadStringW hands out a read-only pointer to the resource text,
  // which is not terminated.
  const wchar_t* text = nullptr;
  const int length = LoadStringW(instance_, static_cast<UINT>(id), reinterpret_cast<LPWSTR>(&text), 0);
  if (length <= 0 || text == nullptr) return std::wstring();
  return std::wstring(text, static_cast<size_t>(length));
}

}  // namespace dialogs
