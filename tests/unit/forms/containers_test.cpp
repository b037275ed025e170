/*
 * Checks two things containers and memos derive from their state: whether a nested control is
 * really showing, and how memo text maps to lines. One form serves both, with a label nested in a
 * panel on the second of two pages and a memo beside the pages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_fixture.h"
#include "platform/forms/edit.h"
#include "platform/forms/label.h"
#include "platform/forms/memo.h"
#include "platform/forms/page_control.h"
#include "platform/forms/panel.h"

namespace {

struct Pages : forms::Form {
  Pages() : Form("TPages", "Pages") {
    pages = Add<forms::PageControl>(this, "Pages");
    first = Add<forms::TabSheet>(pages, "First");
    second = Add<forms::TabSheet>(pages, "Second");
    panel = Add<forms::Panel>(second, "Panel");
    inner = Add<forms::Label>(panel, "Inner");
    memo = Add<forms::Memo>(this, "Memo");
    // The first page is made active so that the label, which sits on the second, starts out not
    // showing although its own flag is set.
    pages->SetActivePage(first);
    SetVisible(true);
  }
  forms::PageControl* pages;
  forms::TabSheet *first, *second;
  forms::Panel* panel;
  forms::Label* inner;
  forms::Memo* memo;
};

using Containers = HeadlessTest;

TEST_F(Containers, AControlShowsOnlyOnTheActivePageInsideVisibleContainers) {
  Pages form;
  EXPECT_FALSE(form.inner->Showing()) << "its page is not the active one";
  form.pages->SetActivePage(form.second);
  EXPECT_TRUE(form.inner->Showing());
  form.panel->SetVisible(false);
  EXPECT_FALSE(form.inner->Showing());
  EXPECT_TRUE(form.inner->Visible()) << "its own flag is untouched";
}

TEST_F(Containers, MemoLinesAreRecordedAsAddedAndTheTextSplitsAtLineEnds) {
  Pages form;
  form.MakeWindows();
  form.memo->AddLine(L"one");
  form.memo->AddLine(L"two");
  form.memo->Repaint();
  // Each line, the last one included, is followed by a line end.
  EXPECT_EQ(form.memo->Text(), L"one\r\ntwo\r\n");
  form.memo->Clear();
  EXPECT_TRUE(form.memo->Lines().empty());
  form.memo->TextTypedByUser(L"a\r\n\r\nb");
  // Two line ends in a row give an empty line between them, so the typed text makes three lines.
  EXPECT_EQ(form.memo->Lines(), (std::vector<std::wstring>{L"a", L"", L"b"}));
  EXPECT_EQ(backend.DescribedRecord(),
            (std::vector<std::wstring>{L"Memo MemoLine \"one\"", L"Memo MemoLine \"two\"", L"Memo Repaint", L"Memo Lines"}));
}

}  // namespace
