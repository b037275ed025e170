#pragma once
// The object every control is: it holds its own state and tells the backend of each change
// once its form has native windows. The behaviour programs rely on lives in these objects,
// so both backends share it.
//
// Events: a handler is a std::function taking the control that raised it (the sender).
// Setting a property from code never raises an event, except where a control says so
// (check box and radio button). What a user's click means is the control's own too: the
// backends only report the click.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/font.h"

namespace forms {

class Form;

enum class ControlKind {
  Form, PageControl, TabSheet, Label, Button, Edit, CheckBox, RadioButton, GroupBox, Panel, Memo, ProgressBar
};
// Tables with a row per kind check their size against this (ProgressBar is the last kind).
constexpr size_t kControlKindCount = static_cast<size_t>(ControlKind::ProgressBar) + 1;

enum class Change { Caption, Text, Visible, Enabled, Checked, Bounds, Font, Lines, Position, ActivePage, Alpha };

enum class Cursor { Default, HandPoint };

struct Bounds {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

class Control;
using NotifyEvent = std::function<void(Control* sender)>;

class Control {
 public:
  Control(ControlKind kind, std::string name) : kind_(kind), name_(std::move(name)) {}
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  ControlKind Kind() const { return kind_; }
  const std::string& Name() const { return name_; }
  Control* Parent() const { return parent_; }
  const std::vector<Control*>& Children() const { return children_; }
  Form* OwnerForm();
  // The number the native window carries as its control id (creation order on the form).
  int Id() const { return id_; }

  const Bounds& GetBounds() const { return bounds_; }
  void SetBounds(int left, int top, int width, int height);

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  // Visible, and so is every container above it (a page only while it is the active one).
  bool Showing() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  // The control's own font, or the one it takes from its parent.
  const Font& GetFont() const;
  void SetFont(const Font& font);

  Cursor GetCursor() const { return cursor_; }
  void SetCursor(Cursor cursor) { cursor_ = cursor; }

  // Keyboard order among the siblings; lower comes first.
  int TabOrder() const { return tabOrder_; }
  void SetTabOrder(int order) { tabOrder_ = order; }

  // Paints the control at once, without waiting for the message loop.
  void Repaint();

  // What the window shows as its text: a caption, or the text the control holds.
  virtual std::wstring DisplayText() const { return L""; }
  // The backend reports what the user typed into the window, which shows it already.
  virtual void TextTypedByUser(const std::wstring&) {}

  // The user's click, and the second press of a double click (the first came as a click),
  // as a backend reports them. A disabled control ignores them and false is returned;
  // otherwise the control does what they mean for its kind, its handlers running as the
  // message loop runs them (an Error goes to the error box).
  bool UserClick();
  bool UserDoubleClick();

 protected:
  void Notify(Change what);
  // What a click and a double click mean for this kind of control; by default nothing.
  virtual void Clicked() {}
  virtual void DoubleClicked() {}
  // A container's own view of whether its children show (a page hides while inactive).
  virtual bool ChildrenShowing() const { return Showing(); }

 private:
  friend class Form;
  bool UserAction(void (Control::*meaning)());

  ControlKind kind_;
  std::string name_;
  Control* parent_ = nullptr;
  std::vector<Control*> children_;
  int id_ = 0;
  Bounds bounds_;
  bool visible_ = true;
  bool enabled_ = true;
  std::optional<Font> font_;
  Cursor cursor_ = Cursor::Default;
  int tabOrder_ = 0;
};

// Controls that show a caption (labels, buttons, check boxes, group boxes, pages).
class CaptionedControl : public Control {
 public:
  using Control::Control;
  const std::wstring& Caption() const { return caption_; }
  void SetCaption(const std::wstring& caption);
  std::wstring DisplayText() const override { return caption_; }

 private:
  std::wstring caption_;
};

// Controls with a check mark (check boxes and radio buttons). Each kind says when a change
// of the mark raises OnClick.
class CheckableControl : public CaptionedControl {
 public:
  using CaptionedControl::CaptionedControl;
  bool Checked() const { return checked_; }

  NotifyEvent OnClick;

 protected:
  // Sets the mark and shows it, raising nothing; false when it was already so.
  bool MarkChecked(bool checked);

 private:
  bool checked_ = false;
};

}  // namespace forms
