// Shows TForm1 in its design state through the Win32 backend and saves what the screen
// shows of it, for the pages "Main" and "Setting" at the short and the tall height, as
// <page>-<height>.bmp in the folder named on the command line. Exits non-zero when the
// window does not have the size and transparency it should.
#include <windows.h>

#include <cstdio>
#include <string>

#include "flasher/app/Unit1.h"
#include "platform/forms/win32/win32_backend.h"
#include "tests/e2e/driver/screen_capture.h"

namespace {

int gFailures = 0;

void Check(bool ok, const char* what) {
  if (ok) return;
  std::printf("FAILED: %s\n", what);
  ++gFailures;
}

// Lets the windows paint everything they have pending.
void Settle() {
  for (int round = 0; round < 5; ++round) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(100);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::printf("usage: form_screens OUTPUT_FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  forms::Win32Backend backend(GetModuleHandleW(nullptr));
  forms::UseBackend(&backend);

  TForm1 form;
  Form1 = &form;
  // The design state: none of the start-up handlers run.
  form.OnCreate = nullptr;
  form.OnActivate = nullptr;
  form.OnDestroy = nullptr;
  form.MakeWindows();
  HWND window = backend.WindowOf(form);

  RECT client;
  GetClientRect(window, &client);
  Check(client.right == 503 && client.bottom == 225, "client area of 503 x 225 at creation");
  BYTE alpha = 255;
  DWORD flags = 0;
  Check(GetLayeredWindowAttributes(window, nullptr, &alpha, &flags) && alpha == 0,
        "layered window with alpha 0 at creation");

  form.SetVisible(true);
  Settle();

  struct Shot {
    forms::TabSheet* page;
    const char* pageName;
    bool tall;
  };
  const Shot shots[] = {
      {form.TabSheet1, "Main", false},
      {form.TabSheet1, "Main", true},
      {form.TabSheet2, "Setting", false},
      {form.TabSheet2, "Setting", true},
  };
  for (const Shot& shot : shots) {
    form.PageControl1->SetActivePage(shot.page);
    if (shot.tall) {
      form.Lbl_statusDblClick(form.Lbl_status);
    } else {
      form.Button2Click(form.Button2);
    }
    Settle();
    RECT outer;
    GetWindowRect(window, &outer);
    const int height = shot.tall ? kTallWindowHeight : kShortWindowHeight;
    Check(outer.bottom - outer.top == height, "outer height after the height handler");
    const std::string path = folder + "\\" + shot.pageName + "-" + std::to_string(height) + ".bmp";
    Check(driver::SaveWindowShot(window, std::wstring(path.begin(), path.end())), "screenshot written");
    std::printf("%s\n", path.c_str());
  }
  form.Destroy();
  return gFailures == 0 ? 0 : 1;
}
