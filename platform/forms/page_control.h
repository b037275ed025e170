#pragma once
// A page control with its pages (tab sheets). Only the active page shows its controls.
#include <string>

#include "platform/forms/control.h"

namespace forms {

class TabSheet;

class PageControl : public Control {
 public:
  explicit PageControl(std::string name) : Control(ControlKind::PageControl, std::move(name)) {}

  TabSheet* ActivePage() const { return activePage_; }
  void SetActivePage(TabSheet* page);
  int PageCount() const { return static_cast<int>(Children().size()); }
  TabSheet* Page(int index) const;

 private:
  TabSheet* activePage_ = nullptr;
};

class TabSheet : public CaptionedControl {
 public:
  explicit TabSheet(std::string name) : CaptionedControl(ControlKind::TabSheet, std::move(name)) {}
  int PageIndex() const;

 protected:
  bool ChildrenShowing() const override;
};

}  // namespace forms
