#pragma once
// A top-level window and the owner of its controls. A form of this layer always has a
// single fixed border, a title bar with the system menu and close button only, the
// button-face colour, and opens centred on the screen.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/control.h"

namespace forms {

enum class BorderStyle { Single };

class Form : public Control {
 public:
  // className names the native window class (what another program looks for).
  Form(std::string className, std::string name);

  const std::string& ClassName() const { return className_; }

  const std::wstring& Caption() const { return caption_; }
  void SetCaption(const std::wstring& caption);
  std::wstring DisplayText() const override { return caption_; }

  // Creates a control owned by this form inside parent (the form itself or a container).
  template <class T>
  T* Add(Control* parent, std::string name) {
    auto control = std::make_unique<T>(std::move(name));
    T* raw = control.get();
    Adopt(parent, std::move(control));
    return raw;
  }
  const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }
  Control* FindControl(const std::string& name) const;

  // Design size of the client area; the outer size follows from the system's frame.
  void SetClientSize(int width, int height);
  int ClientWidth() const { return clientWidth_; }
  int ClientHeight() const { return clientHeight_; }
  // Outer size, frame and title bar included.
  int Width() const { return clientWidth_ + frameWidth_; }
  int Height() const { return clientHeight_ + frameHeight_; }
  void SetHeight(int outerHeight);
  // The backend reports the frame when it makes the window.
  void SetFrameSize(int width, int height);

  BorderStyle GetBorderStyle() const { return borderStyle_; }
  void SetBorderStyle(BorderStyle style) { borderStyle_ = style; }

  // Layered window: AlphaBlendValue 0 is fully transparent, 255 opaque.
  bool AlphaBlend() const { return alphaBlend_; }
  void SetAlphaBlend(bool on) { alphaBlend_ = on; }
  uint8_t AlphaBlendValue() const { return alphaValue_; }
  void SetAlphaBlendValue(uint8_t value);

  NotifyEvent OnCreate;
  NotifyEvent OnActivate;
  NotifyEvent OnDestroy;

  // Life cycle, driven by the application and the backend.
  bool HasWindows() const { return hasWindows_; }
  void MakeWindows();
  void Created();
  void Activated();
  // Runs OnDestroy once, then releases the windows; later calls do nothing.
  void Destroy();
  bool Destroyed() const { return destroyed_; }

 private:
  void Adopt(Control* parent, std::unique_ptr<Control> control);
  void Fire(const NotifyEvent& event);

  std::string className_;
  std::wstring caption_;
  std::vector<std::unique_ptr<Control>> controls_;
  int clientWidth_ = 0;
  int clientHeight_ = 0;
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  BorderStyle borderStyle_ = BorderStyle::Single;
  bool alphaBlend_ = false;
  uint8_t alphaValue_ = 255;
  bool hasWindows_ = false;
  bool destroyed_ = false;
};

}  // namespace forms
