/*
 * Keeps a memo's text as a list of lines and reports changes to the backend. Replacing the text
 * announces the whole list, while an added line is passed on by itself.
 */
#include "platform/forms/memo.h"

#include "platform/forms/backend.h"
#include "platform/forms/form.h"

namespace forms {
namespace {

// A final CR LF adds no empty line: "a\r\nb\r\n" gives "a" and "b". A lone line feed stays inside
// its line.
std::vector<std::wstring> SplitLines(const std::wstring& text) {
  std::vector<std::wstring> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(L"\r\n", start);
    if (end == std::wstring::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

}  // namespace

void Memo::AddLine(const std::wstring& line) {
  lines_.push_back(line);
  Form* form = OwnerForm();
  if (form && form->HasWindows()) CurrentBackend().MemoLineAdded(*this, line);
}

std::wstring Memo::Text() const {
  std::wstring text;
  for (const auto& line : lines_) text += line + L"\r\n";
  return text;
}

void Memo::SetText(const std::wstring& text) {
  lines_ = SplitLines(text);
  Notify(Change::Lines);
}

// Skips Notify, unlike SetText, so typed text is not written back to the window.
void Memo::TextTypedByUser(const std::wstring& text) { lines_ = SplitLines(text); }

}  // namespace forms
