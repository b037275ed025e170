/*
 * Runs a table of single and double clicks against each kind of control, enabled and disabled.
 * Every row builds a new form with windows, finds the control by name, sends the press through the
 * backend and compares three results: whether the press was taken, which handlers ran, and the
 * mark left behind. The three are kept apart because a press can be taken without running a
 * handler.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "headless_fixture.h"
#include "platform/forms/button.h"
#include "platform/forms/check_box.h"
#include "platform/forms/edit.h"
#include "platform/forms/label.h"
#include "platform/forms/radio_button.h"

namespace {

// One control of each kind that takes clicks or not; every handler logs its control's name.
struct Clickables : forms::Form {
  Clickables() : Form("TClickables", "Clickables") {
    button = Add<forms::Button>(this, "Button");
    box = Add<forms::CheckBox>(this, "Box");
    radio = Add<forms::RadioButton>(this, "Radio");
    label = Add<forms::Label>(this, "Label");
    edit = Add<forms::Edit>(this, "Edit");
    const forms::NotifyEvent log = [this](forms::Control* s) { handled.push_back(s->Name()); };
    // The label logs only double clicks and the edit has no handler, so their other rows expect an
    // empty log.
    button->OnClick = box->OnClick = radio->OnClick = label->OnDblClick = log;
  }
  std::vector<std::string> handled;
  forms::Button* button;
  forms::CheckBox* box;
  forms::RadioButton* radio;
  forms::Label* label;
  forms::Edit* edit;
};

enum class Press { Click, DoubleClick };

struct Case {
  const char* control;
  Press press;
  bool enabled;
  // What the backend's click call returns; it is false in the rows with a disabled control.
  bool taken;
  std::vector<std::string> handled;
  bool checkedAfter;  // the check box's or radio button's mark
};
// Found by the test framework when it prints a parameter, so a failing row shows its control's
// name.
void PrintTo(const Case& c, std::ostream* out) { *out << c.control; }

class UserClicks : public HeadlessTest, public ::testing::WithParamInterface<Case> {};

TEST_P(UserClicks, MeanWhatTheControlsKindSays) {
  const Case& c = GetParam();
  Clickables form;
  form.MakeWindows();
  // The result is dereferenced unchecked, so a name in the table must match one given in the
  // form's constructor.
  forms::Control& control = *form.FindControl(c.control);
  control.SetEnabled(c.enabled);
  const bool taken = c.press == Press::Click ? backend.Click(control) : backend.DoubleClick(control);
  EXPECT_EQ(taken, c.taken);
  EXPECT_EQ(form.handled, c.handled);
  // Only these two kinds may be cast to CheckableControl; for the others checkedAfter is not
  // looked at.
  if (control.Kind() == forms::ControlKind::CheckBox || control.Kind() == forms::ControlKind::RadioButton) {
    EXPECT_EQ(static_cast<forms::CheckableControl&>(control).Checked(), c.checkedAfter);
  }
}

using P = Press;
// A double click on the check box or radio button is taken, but leaves the mark off and runs no
// handler.
INSTANTIATE_TEST_SUITE_P(
    EachKind, UserClicks,
    ::testing::Values(
        Case{"Button", P::Click, true, true, {"Button"}, false},
        Case{"Button", P::DoubleClick, true, true, {"Button"}, false},  // the second press clicks again
        Case{"Button", P::Click, false, false, {}, false},
        Case{"Box", P::Click, true, true, {"Box"}, true},
        Case{"Box", P::DoubleClick, true, true, {}, false},
        Case{"Box", P::Click, false, false, {}, false},
        Case{"Radio", P::Click, true, true, {"Radio"}, true},
        Case{"Radio", P::DoubleClick, true, true, {}, false},
        Case{"Radio", P::Click, false, false, {}, false},
        Case{"Label", P::Click, true, true, {}, false},
        Case{"Label", P::DoubleClick, true, true, {"Label"}, false},
        Case{"Label", P::DoubleClick, false, false, {}, false},
        Case{"Edit", P::Click, true, true, {}, false},
        Case{"Edit", P::DoubleClick, true, true, {}, false}),
    [](const ::testing::TestParamInfo<Case>& info) {
      // Test names must be unique within the suite, so a new row needs a different mix of control,
      // press and enabled state. A disabled button click becomes "ButtonClickDisabled".
      return std::string(info.param.control) + (info.param.press == Press::Click ? "Click" : "DoubleClick") +
             (info.param.enabled ? "" : "Disabled");
    });

}  // namespace
