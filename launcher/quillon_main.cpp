/*
 * Enters the program through theApp, whose InitInstance result becomes the exit code.
 */
#include <windows.h>

#include "launcher/quillon_app.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) { return theApp.Run(instance); }
