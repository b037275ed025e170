#pragma once
// A plain container without frame or caption; hiding it hides what it holds.
#include "platform/forms/control.h"

namespace forms {

class Panel : public Control {
 public:
  explicit Panel(std::string name) : Control(ControlKind::Panel, std::move(name)) {}
};

}  // namespace forms
