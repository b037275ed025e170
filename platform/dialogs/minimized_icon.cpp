/*
 * Draws a window's icon inside a BeginPaint and EndPaint pair, which validates the client area.
 */
#include "platform/dialogs/minimized_icon.h"

namespace dialogs {

void PaintMinimizedIcon(HWND window, HICON icon) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  SendMessageW(window, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  RECT client;
  GetClientRect(window, &client);
  // A client width of 37 and an icon of 32 give (37 - 32 + 1) / 2 = 3.
  const int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
  const int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
  DrawIcon(dc, x, y, icon);
  EndPaint(window, &paint);
}

}  // namespace dialogs
