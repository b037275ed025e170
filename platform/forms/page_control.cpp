/*
 * Tracks the active page and derives each page's index and the showing of its controls from the
 * parent page control.
 */
#include "platform/forms/page_control.h"

#include <algorithm>

namespace forms {

void PageControl::SetActivePage(TabSheet* page) {
  if (activePage_ == page) return;
  activePage_ = page;
  Notify(Change::ActivePage);
}

// The cast relies on every child being a TabSheet; an index out of range throws from at().
TabSheet* PageControl::Page(int index) const { return static_cast<TabSheet*>(Children().at(index)); }

int TabSheet::PageIndex() const {
  const auto& pages = Parent()->Children();
  return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

bool TabSheet::ChildrenShowing() const {
  return Showing() && static_cast<const PageControl*>(Parent())->ActivePage() == this;
}

}  // namespace forms
