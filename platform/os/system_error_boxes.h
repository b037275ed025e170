#pragma once
// Windows shows boxes of its own for some failures (a drive without a disk, a crashed
// program) that wait for a click. A run with nobody at the screen turns them off; the
// programs it starts inherit the setting.
namespace os {

void SuppressSystemErrorBoxes();

#ifndef _WIN32
// The native build only records the call, for the tests.
bool SystemErrorBoxesSuppressed();
void ResetSystemErrorBoxes();
#endif

}  // namespace os
