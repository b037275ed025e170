/*
 * Finds windows, controls and processes of other programs and reads their texts from outside.
 * FindTopLevel filters the desktop's windows by visibility, process, class and title, and the
 * searches for message boxes and file dialogs build on it; inside a window, the searches walk the
 * list from Descendants. Nothing is cached: each call looks afresh, so callers can poll, and a
 * handle it returns may be stale by the time it is used.
 */
#include "tests/e2e/driver/target_windows.h"

#include <tlhelp32.h>

#include <climits>
#include <cstdlib>
#include <map>

namespace driver {
namespace {

constexpr int kMessageTextId = 0xFFFF;
constexpr int kFileNameComboId = 1148;
constexpr UINT kEditReplyLimitMs = 2000;

// Applied to both sides of a comparison, so that process and class names match whatever their
// case.
std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(towlower(c));
  return text;
}

std::map<DWORD, std::wstring> ProcessNames() {
  std::map<DWORD, std::wstring> names;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return names;
  PROCESSENTRY32W entry{};
  // Process32FirstW fails unless the size is set beforehand.
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    names[entry.th32ProcessID] = Lower(entry.szExeFile);
  }
  CloseHandle(snapshot);
  return names;
}

BOOL CALLBACK AddToList(HWND window, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  // TRUE keeps the enumeration going; FALSE would end it at the first window.
  return TRUE;
}

std::vector<HWND> Descendants(HWND window) {
  std::vector<HWND> all;
  // Covers children of children too, not just the direct ones.
  EnumChildWindows(window, AddToList, reinterpret_cast<LPARAM>(&all));
  return all;
}

bool HasChildWithId(HWND window, int id) {
  for (HWND child : Descendants(window)) {
    if (GetDlgCtrlID(child) == id) return true;
  }
  return false;
}

HWND FindDialogWithChild(const std::wstring& process, int childId) {
  TopLevelQuery query;
  query.process = process;
  // The system's own class for dialogs, which message boxes have as well; the child id tells the
  // kinds apart.
  query.className = L"#32770";
  for (HWND dialog : FindTopLevel(query)) {
    if (HasChildWithId(dialog, childId)) return dialog;
  }
  return nullptr;
}

// The nearest sibling of the anchor on its row, to the right (direction 1) or left (-1).
HWND Beside(HWND anchor, int direction) {
  RECT a;
  GetWindowRect(anchor, &a);
  HWND best = nullptr;
  LONG bestGap = LONG_MAX;
  for (HWND sibling : Descendants(GetParent(anchor))) {
    // Descendants also gives controls nested deeper; only those with the same parent count as
    // siblings.
    if (sibling == anchor || GetParent(sibling) != GetParent(anchor)) continue;
    RECT s;
    GetWindowRect(sibling, &s);
    // Sharing any height is enough: beside an anchor from 10 to 30, a control from 28 to 50 is on
    // the row, one from 30 to 50 is not.
    if (s.top >= a.bottom || s.bottom <= a.top) continue;
    const LONG gap = direction > 0 ? s.left - a.right : a.left - s.right;
    // With the anchor's right edge at 100, a control starting at 108 (gap 8) beats one at 140 (gap
    // 40). A negative gap means it overlaps the anchor or lies on the other side.
    if (gap >= 0 && gap < bestGap) {
      best = sibling;
      bestGap = gap;
    }
  }
  return best;
}

HWND WithText(HWND window, const std::wstring& text) {
  for (HWND child : Descendants(window)) {
    // The whole caption has to be equal, including an & that marks an access key.
    if (CaptionOf(child) == text) return child;
  }
  return nullptr;
}

}  // namespace

// The whole text has to fit the pattern, in which * stands for any run of characters, also none;
// case counts.
bool Matches(const std::wstring& pattern, const std::wstring& text) {
  size_t p = 0, t = 0, star = std::wstring::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == L'*') {
      star = p++;
      resume = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::wstring::npos) {
      // On a mismatch the latest * takes in one character more and matching resumes behind it. For
      // "a*c" and "abcc" it first takes "b", then "bc", so that the final c fits.
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == L'*') ++p;
  return p == pattern.size();
}

std::vector<HWND> FindTopLevel(const TopLevelQuery& query) {
  std::vector<HWND> all;
  EnumWindows(AddToList, reinterpret_cast<LPARAM>(&all));
  // The process list is taken only when a name has to be compared.
  const std::map<DWORD, std::wstring> names = query.process == L"*" ? std::map<DWORD, std::wstring>() : ProcessNames();
  std::vector<HWND> found;
  for (HWND window : all) {
    if (query.visibleOnly && !IsWindowVisible(window)) continue;
    if (query.process != L"*") {
      DWORD process = 0;
      GetWindowThreadProcessId(window, &process);
      auto name = names.find(process);
      // A process missing from the list, such as one that has just ended, is passed over.
      if (name == names.end() || name->second != Lower(query.process)) continue;
    }
    if (Matches(query.className, ClassOf(window)) && Matches(query.title, CaptionOf(window))) found.push_back(window);
  }
  return found;
}

std::vector<DWORD> ProcessesNamed(const std::wstring& name) {
  std::vector<DWORD> ids;
  for (const auto& [id, running] : ProcessNames()) {
    if (running == Lower(name)) ids.push_back(id);
  }
  return ids;
}

HWND FindMessageBox(const std::wstring& process) { return FindDialogWithChild(process, kMessageTextId); }

HWND FindOpenFileDialog(const std::wstring& process) { return FindDialogWithChild(process, kFileNameComboId); }

HWND FindControl(HWND window, const std::wstring& selector) {
  // "#1148" means the control with id 1148; a lone "#" is looked up as a caption.
  if (selector.size() > 1 && selector[0] == L'#') {
    const int id = _wtoi(selector.c_str() + 1);
    for (HWND child : Descendants(window)) {
      if (GetDlgCtrlID(child) == id) return child;
    }
    return nullptr;
  }
  // "right-of:Port" gives the control to the right of the one captioned "Port", which reaches
  // fields that have no caption of their own.
  for (const auto& [prefix, direction] : {std::pair<std::wstring, int>{L"right-of:", 1}, {L"left-of:", -1}}) {
    if (selector.compare(0, prefix.size(), prefix) == 0) {
      HWND anchor = WithText(window, selector.substr(prefix.size()));
      return anchor ? Beside(anchor, direction) : nullptr;
    }
  }
  return WithText(window, selector);
}

HWND FindDescendant(HWND window, const std::wstring& className) {
  for (HWND child : Descendants(window)) {
    if (Lower(ClassOf(child)) == Lower(className)) return child;
  }
  return nullptr;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return name;
}

std::wstring WindowText(HWND window) {
  // GetWindowTextW cannot read an edit control of another process, so its text is asked for by
  // message, with a limit in case the program is busy.
  if (Lower(ClassOf(window)) == L"edit") {
    std::vector<wchar_t> text(65536, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                             SMTO_ABORTIFHUNG, kEditReplyLimitMs, &copied)) {
      // No reply looks the same to the caller as an empty field.
      return L"";
    }
    return std::wstring(text.data(), copied);
  }
  return CaptionOf(window);
}

std::wstring CaptionOf(HWND window) {
  const int length = GetWindowTextLengthW(window);
  // One more for the terminating null; a window without text gives an empty string.
  std::vector<wchar_t> text(static_cast<size_t>(length) + 1, L'\0');
  GetWindowTextW(window, text.data(), length + 1);
  return text.data();
}

bool IsSeen(HWND window) {
  if (!IsWindowVisible(window)) return false;
  if (!(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYERED)) return true;
  BYTE alpha = 255;
  DWORD flags = 0;
  // This fails for layered windows that were not set up with SetLayeredWindowAttributes; these
  // count as seen.
  if (!GetLayeredWindowAttributes(window, nullptr, &alpha, &flags)) return true;
  // Alpha counts only with its flag set; a window with just a colour key is seen.
  return !(flags & LWA_ALPHA) || alpha != 0;
}

}  // namespace driver
