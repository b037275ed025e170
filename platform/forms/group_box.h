#pragma once
// A framed container with a caption; hiding it hides what it holds.
#include "platform/forms/control.h"

namespace forms {

class GroupBox : public CaptionedControl {
 public:
  explicit GroupBox(std::string name) : CaptionedControl(ControlKind::GroupBox, std::move(name)) {}
};

}  // namespace forms
