#pragma once
// The automatic flash of the image the settings name, at the window's first activation.
class TForm1;

// True when the flash succeeded and Flash_log.txt holds "PASS".
bool AutoFlashRun(TForm1& window);
