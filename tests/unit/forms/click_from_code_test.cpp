/*
 * Checks when setting a mark from code or by a user click runs the OnClick handler, and how radio
 * buttons in one container clear each other. Handlers append names to a log, so a test compares
 * both which handlers ran and in what order. The marks are read separately, because a sibling can
 * lose its mark without its handler running.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_fixture.h"
#include "platform/forms/check_box.h"
#include "platform/forms/group_box.h"
#include "platform/forms/radio_button.h"

namespace {

// Two radio groups (two group boxes) and a check box; every handler logs its name.
struct Board : forms::Form {
  Board() : Form("TBoard", "Board") {
    auto* left = Add<forms::GroupBox>(this, "Left");
    auto* right = Add<forms::GroupBox>(this, "Right");
    a = Add<forms::RadioButton>(left, "A");
    b = Add<forms::RadioButton>(left, "B");
    c = Add<forms::RadioButton>(left, "C");
    x = Add<forms::RadioButton>(right, "X");
    box = Add<forms::CheckBox>(this, "Box");
    a->SetChecked(true);  // design state: set before the handlers exist
    x->SetChecked(true);
    for (forms::RadioButton* r : {a, b, c, x}) r->OnClick = [this](forms::Control* s) { log.push_back(s->Name()); };
    box->OnClick = [this](forms::Control* s) { log.push_back(s->Name()); };
  }
  std::string Checked() const {
    std::string s;
    // Names are joined in the fixed order A, B, C, X, so "BX" means B is marked on the left and X
    // on the right.
    for (forms::RadioButton* r : {a, b, c, x}) s += r->Checked() ? r->Name() : "";
    return s;
  }
  forms::RadioButton *a, *b, *c, *x;
  forms::CheckBox* box;
  std::vector<std::string> log;
};

using ClickFromCode = HeadlessTest;
using Log = std::vector<std::string>;

TEST_F(ClickFromCode, CheckingARadioButtonFiresOnlyWhenItWasUnchecked) {
  Board board;
  board.b->SetChecked(true);
  EXPECT_EQ(board.log, Log{"B"});
  EXPECT_EQ(board.Checked(), "BX") << "the sibling is cleared, the other group is not";

  board.b->SetChecked(true);
  EXPECT_EQ(board.log, Log{"B"}) << "already checked: nothing fires";

  board.c->SetChecked(true);
  EXPECT_EQ(board.log, (Log{"B", "C"})) << "the cleared sibling's handler never runs";
  EXPECT_EQ(board.Checked(), "CX");
}

TEST_F(ClickFromCode, UncheckingARadioButtonFiresNothingAndLeavesTheGroupEmpty) {
  Board board;
  // Clearing the marked button picks no replacement, so only X from the other group remains.
  board.a->SetChecked(false);
  EXPECT_TRUE(board.log.empty());
  EXPECT_EQ(board.Checked(), "X");
  board.a->SetChecked(true);
  EXPECT_EQ(board.log, Log{"A"}) << "unchecked again, so checking fires";
}

TEST_F(ClickFromCode, CheckBoxFiresOnEveryChangeAndOnlyThen) {
  Board board;
  // The box starts unchecked, so this sets the value it already has and nothing fires.
  board.box->SetChecked(false);
  EXPECT_TRUE(board.log.empty());
  board.box->SetChecked(true);
  board.box->SetChecked(true);
  board.box->SetChecked(false);
  EXPECT_EQ(board.log, (Log{"Box", "Box"}));
}

TEST_F(ClickFromCode, UserClicksFollowTheSameRulesAndSkipDisabledControls) {
  Board board;
  board.MakeWindows();
  // A is already marked by the constructor: the click is taken, but it changes nothing and logs
  // nothing.
  EXPECT_TRUE(backend.Click(*board.a));
  EXPECT_TRUE(backend.Click(*board.box));
  EXPECT_TRUE(backend.Click(*board.box));
  board.b->SetEnabled(false);
  EXPECT_FALSE(backend.Click(*board.b));
  EXPECT_EQ(board.log, (Log{"Box", "Box"})) << "a click on the checked radio button fires nothing";
  EXPECT_EQ(board.Checked(), "AX");
}

TEST_F(ClickFromCode, ChecksAreRecordedOnceTheFormHasWindows) {
  Board board;
  board.MakeWindows();
  board.b->SetChecked(true);
  // The sibling's clearing is recorded before the new mark. The marks set in the constructor are
  // absent, because the form had no windows then.
  EXPECT_EQ(backend.DescribedRecord(), (std::vector<std::wstring>{L"A Checked 0", L"B Checked 1"}));
}

}  // namespace
