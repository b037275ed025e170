/*
 * Copies the part of the screen a window covers into a bitmap, reads the bitmap back as 24-bit
 * rows and writes these behind the two BMP headers. Whatever lies over the window is in the
 * picture too, since the source is the screen's device context.
 */
#include "tests/e2e/driver/screen_capture.h"

#include <cstdio>
#include <vector>

namespace driver {

// Copied from the screen rather than asked of the window, so that a window whose thread
// is busy (a flash run) is shot as it stands.
bool SaveWindowShot(HWND window, const std::wstring& path) {
  RECT area;
  if (!GetWindowRect(window, &area)) return false;
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
  // GetDIBits needs a bitmap that is not selected into a device context, so the old one goes back
  // first.
  SelectObject(memory, previous);

  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = width;
  info.biHeight = height;
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  // BMP rows are padded to a multiple of four bytes: a width of 101 needs 303 bytes and gets 304.
  const int stride = (width * 3 + 3) & ~3;
  std::vector<char> pixels(static_cast<size_t>(stride) * height);
  const int rows = GetDIBits(memory, bitmap, 0, height, pixels.data(), reinterpret_cast<BITMAPINFO*>(&info),
                             DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  if (rows != height) return false;

  BITMAPFILEHEADER header{};
  header.bfType = 0x4D42;
  header.bfOffBits = sizeof header + sizeof info;
  header.bfSize = header.bfOffBits + static_cast<DWORD>(pixels.size());
  std::FILE* file = _wfopen(path.c_str(), L"wb");
  if (file == nullptr) return false;
  bool written = std::fwrite(&header, sizeof header, 1, file) == 1 && std::fwrite(&info, sizeof info, 1, file) == 1 &&
                 std::fwrite(pixels.data(), 1, pixels.size(), file) == pixels.size();
  // Closing flushes what is still buffered, so a full disk may show only here.
  if (std::fclose(file) != 0) written = false;
  return written;
}

}  // namespace driver
