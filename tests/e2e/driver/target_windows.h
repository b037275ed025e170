#pragma once
// Finding another program's windows and reading them: top-level windows by process,
// class and title; controls inside a window by id, by caption, or beside a caption.
#include <windows.h>

#include <string>
#include <vector>

namespace driver {

// "*" in a pattern matches any run of characters; a pattern of "*" alone matches anything.
bool Matches(const std::wstring& pattern, const std::wstring& text);

struct TopLevelQuery {
  std::wstring process = L"*";    // executable name, such as "KorrinFlash.exe"
  std::wstring className = L"*";
  std::wstring title = L"*";
  bool visibleOnly = true;
};

std::vector<HWND> FindTopLevel(const TopLevelQuery& query);

// The ids of the running processes of this executable name.
std::vector<DWORD> ProcessesNamed(const std::wstring& name);

// The visible message box (#32770 with the text static, id 0xFFFF) of a process, or null.
HWND FindMessageBox(const std::wstring& process);
// The visible open-file dialog (#32770 with the file-name combo box, id 1148), or null.
HWND FindOpenFileDialog(const std::wstring& process);

// A control among the window's descendants:
//   #ID          by control id (decimal)
//   right-of:T   the nearest control to the right of the one whose text is T, on its row
//   left-of:T    the same to the left
//   T            the first whose text is T
// Texts are compared with CaptionOf, which never waits for the window's thread.
HWND FindControl(HWND window, const std::wstring& selector);

// The first descendant of the given class (such as "SysTabControl32"), or null.
HWND FindDescendant(HWND window, const std::wstring& className);

// The text another process's window shows. Edits keep their own text and are asked, which
// waits for their thread; everything else is read from the system without disturbing it.
std::wstring WindowText(HWND window);
// The text the system holds for a window (for an edit, not necessarily what it shows).
std::wstring CaptionOf(HWND window);
std::wstring ClassOf(HWND window);

// Visible and not made transparent through its layered alpha.
bool IsSeen(HWND window);

}  // namespace driver
