#pragma once
// Resource and control identifiers, shared by Quillon.rc and the launcher's code.

#define ID_DIALOG_ABOUT 100
#define ID_STRING_ABOUT_ENTRY 101
#define ID_DIALOG_MAIN 102
#define ID_ICON_APPLICATION 128

#define ID_BUTTON_START 1000
#define ID_BUTTON_EXIT 1001

// The static controls carry ids of their own, so tests can read them and tell the dialogs
// from message boxes, whose text static has the id 0xFFFF.
#define ID_TEXT_PROMPT 1002
#define ID_ABOUT_ICON 1003
#define ID_ABOUT_TEXT 1004
