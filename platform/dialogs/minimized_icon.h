#pragma once
// What a minimized dialog paints: its icon, centred in the client area.
#include <windows.h>

namespace dialogs {

// Paints the icon-erase background and the icon at the system's icon size, centred with
// the margins before it rounded up. Call from WM_PAINT while the window is iconic.
void PaintMinimizedIcon(HWND window, HICON icon);

}  // namespace dialogs
