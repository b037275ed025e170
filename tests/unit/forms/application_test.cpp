/*
 * Drives the application object through form creation, its run loop and destruction on the
 * headless backend, which plays user actions and records the boxes shown. CreateForm constructs
 * the form itself, so a test puts its handlers into the shared script first; the form's own
 * handlers count each call and then forward it. The script is emptied before each test, because it
 * outlives the fixture. Handlers on the button can wait until CreateForm has filled in the form
 * pointer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_fixture.h"
#include "platform/forms/button.h"
#include "platform/forms/error.h"
#include "platform/forms/message_box.h"
#include "platform/forms/open_dialog.h"

namespace {

using What = forms::RecordEntry::What;

// A form whose handlers a test sets before Application::CreateForm constructs it.
struct Script {
  forms::NotifyEvent onCreate, onActivate, onDestroy;
  int creates = 0, activates = 0, destroys = 0;
};
Script gScript;

struct ScriptedForm : forms::Form {
  ScriptedForm() : Form("TScripted", "Scripted") {
    go = Add<forms::Button>(this, "Go");
    // The count goes up before the scripted handler runs, so a handler that throws is still
    // counted and can read the number of its own call. The script is looked up at call time and
    // may be empty.
    OnCreate = [](forms::Control* s) { ++gScript.creates; if (gScript.onCreate) gScript.onCreate(s); };
    OnActivate = [](forms::Control* s) { ++gScript.activates; if (gScript.onActivate) gScript.onActivate(s); };
    OnDestroy = [](forms::Control* s) { ++gScript.destroys; if (gScript.onDestroy) gScript.onDestroy(s); };
  }
  forms::Button* go;
};

class ApplicationTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // A handler or count left by the previous test would otherwise act on this one.
    gScript = Script{};
  }
  ScriptedForm* form = nullptr;
};

TEST_F(ApplicationTest, AnErrorEndsTheHandlerAndShowsInTheErrorBoxWithAFullStop) {
  gScript.onCreate = [](forms::Control*) {
    forms::ShowMessage(L"before");
    // The error does not leave CreateForm: it becomes an error box, and the form is still assigned
    // and gets its windows.
    throw forms::Error(L"'x' is not a valid integer value");
  };
  forms::App().CreateForm(&form);
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->HasWindows()) << "creation completes";
  // Read before SetTitle, because the box shown during creation was captioned with this earlier
  // title.
  const std::wstring programTitle = forms::App().Title();
  EXPECT_FALSE(programTitle.empty());

  forms::App().SetTitle(L"Korrin");
  form->go->OnClick = [](forms::Control*) { throw forms::Error(L"stopped"); };
  // The second error is raised in a click rather than in creation. It too ends in a box, so the
  // test carries on after this line.
  backend.Click(*form->go);

  const auto boxes = backend.Entries(What::MessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, programTitle) << "before the title is set, boxes carry the program's name";
  const auto errors = backend.Entries(What::ErrorBox);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].text, L"'x' is not a valid integer value.");
  EXPECT_EQ(errors[1].text, L"stopped.");
  EXPECT_EQ(errors[1].caption, L"Korrin");
}

// Nobody there to close a box: each text goes to the sink, in order, and the handler goes on.
TEST_F(ApplicationTest, BoxesGoToTheSinkWhileOneIsSetAndShowAgainWithout) {
  std::vector<std::wstring> sunk;
  forms::SendBoxesTo([&sunk](const std::wstring& text) { sunk.push_back(text); });
  gScript.onCreate = [](forms::Control*) {
    forms::ShowMessage(L"first");
    forms::ShowMessage(L"warning", L"Caption", forms::MessageIcon::Warning);
    throw forms::Error(L"stopped");
  };
  forms::App().CreateForm(&form);
  // Only the error text gains a full stop. The sink receives bare texts, so the caption and icon
  // of the second box do not reach it.
  EXPECT_EQ(sunk, (std::vector<std::wstring>{L"first", L"warning", L"stopped."}));
  EXPECT_TRUE(backend.Entries(What::MessageBox).empty());
  EXPECT_TRUE(backend.Entries(What::ErrorBox).empty());

  forms::SendBoxesTo(nullptr);
  forms::ShowMessage(L"shown");
  EXPECT_EQ(backend.Entries(What::MessageBox).size(), 1u);
  EXPECT_EQ(sunk.size(), 3u);
}

TEST_F(ApplicationTest, RunShowsAndActivatesTheMainFormThenDestroysItWhenTheUserCloses) {
  forms::App().CreateForm(&form);
  // The action is queued and plays inside Run, which is why OnClick can still be set below it.
  backend.QueueUserAction([this] { backend.Click(*form->go); });
  int clicks = 0;
  form->go->OnClick = [&](forms::Control*) { ++clicks; };
  forms::App().Run();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(gScript.activates, 1);
  EXPECT_EQ(gScript.destroys, 1);
  // Destruction leaves the form object readable, so the test can ask about its state after Run has
  // returned.
  EXPECT_TRUE(form->Destroyed());
}

TEST_F(ApplicationTest, AQuitRequestDuringCreationEndsTheLoopAfterOneActivation) {
  // The request is posted before the loop starts and stays pending. Run still activates the form
  // once, then stops before it takes the queued user action.
  gScript.onCreate = [](forms::Control*) { forms::App().PostQuit(18); };
  forms::App().CreateForm(&form);
  bool userActed = false;
  backend.QueueUserAction([&] { userActed = true; });
  forms::App().Run();
  EXPECT_EQ(gScript.activates, 1);
  EXPECT_FALSE(userActed);
  EXPECT_EQ(gScript.destroys, 1);
}

TEST_F(ApplicationTest, AnOrderlyExitFromAHandlerDestroysTheMainFormExactlyOnce) {
  // With exits intercepted by the fixture, OrderlyExit throws ExitRequested instead of ending the
  // process. That exception passes through the handler and Run to the catch below, and is not
  // turned into an error box.
  gScript.onActivate = [](forms::Control*) { os::OrderlyExit(1); };
  gScript.onDestroy = [](forms::Control*) { forms::ShowMessage(L"saving"); };
  forms::App().CreateForm(&form);
  try {
    forms::App().Run();
    FAIL() << "the process did not end";
  } catch (const os::ExitRequested& exit) {
    EXPECT_EQ(exit.exitCode, 1);
  }
  EXPECT_EQ(gScript.destroys, 1);
  EXPECT_TRUE(form->Destroyed());
  EXPECT_FALSE(form->HasWindows());
  // A further request to destroy the form does nothing: the count stays at 1 and no second
  // "saving" box appears.
  forms::App().DestroyMainForm();
  EXPECT_EQ(gScript.destroys, 1);
  EXPECT_EQ(backend.Entries(What::MessageBox).size(), 1u) << "the form was destroyed while its handler ran";
}

TEST_F(ApplicationTest, ClosingABoxActivatesTheVisibleMainFormAgain) {
  gScript.onCreate = [](forms::Control*) { forms::ShowMessage(L"while hidden"); };
  gScript.onActivate = [](forms::Control*) {
    // Closing the box activates the form again, so without this check each activation would show
    // another box. Here activation 1 shows the box, closing it brings activation 2, and that one
    // shows nothing.
    if (gScript.activates == 1) forms::ShowMessage(L"warning", L"Caption", forms::MessageIcon::Warning);
  };
  forms::App().CreateForm(&form);
  forms::App().Run();
  EXPECT_EQ(gScript.activates, 2) << "no activation for the box shown while the form was hidden";
  const auto boxes = backend.Entries(What::MessageBox);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].value, 1) << "warning icon";
  EXPECT_EQ(boxes[1].caption, L"Caption");
}

TEST_F(ApplicationTest, TheOpenDialogPlaysTheScriptedAnswersAndCancelsWithoutOne) {
  forms::OpenDialog dialog;
  dialog.filter = L"BIN FILE|*.bin";
  backend.AnswerOpenDialog(L"C:\\kit\\a.bin");
  // Answers are used up in order: the first Execute takes the path, the second takes this scripted
  // cancel, and the third finds no answer left and cancels too.
  backend.AnswerOpenDialog(std::nullopt);
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), L"C:\\kit\\a.bin");
  EXPECT_FALSE(dialog.Execute());
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), L"C:\\kit\\a.bin") << "a cancel keeps the last choice";
  const auto shown = backend.Entries(What::OpenDialog);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].caption, L"BIN FILE|*.bin");
}

TEST_F(ApplicationTest, TheApplicationWindowStyleAndHidingReachTheWindow) {
  forms::App().SetWindowExStyle(forms::kExStyleToolWindow);
  forms::App().HideWindow();
  EXPECT_EQ(backend.DescribedRecord(), (std::vector<std::wstring>{L"AppExStyle 128", L"AppHidden"}));
}

}  // namespace
