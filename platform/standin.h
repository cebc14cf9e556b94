// SPDX-License-Identifier: MIT
// What feeds the stand-ins of the Windows input, clock, message box, folder and display functions
// where there is no Windows: the GUI installs its Qt forms at start-up, tests set them directly.
// On Windows the same calls are the tests' seams: what a test sets replaces the system's answer
// (platform/win32/seams.cpp), and a null source gives the system's answer back. Setting a key
// there makes GetAsyncKeyState answer from the table for the rest of the process.
#pragma once

#include "platform/win32.h"

#include <string>

namespace standin {

// Key table behind GetAsyncKeyState: one entry per virtual-key code (0..255). A key going down
// sets "held" and "pressed since the last query"; a query clears the latter.
void setKeyDown(int vKey, bool down);
void releaseAllKeys();
// The table itself: whether a key was ever set, and a key's state as GetAsyncKeyState gives it.
bool keyTableInUse();
SHORT keyTableState(int vKey);

// Cursor position behind GetCursorPos: a fixed point (the origin by default) or a source.
typedef bool (*CursorSource)(POINT *point);
void setCursorSource(CursorSource source);
void setCursorPos(LONG x, LONG y);

// Millisecond clock behind GetTickCount: CLOCK_MONOTONIC unless a source is set (null restores it).
typedef DWORD (*TickSource)();
void setTickSource(TickSource source);

// MessageBoxA: by default the text goes to standard error and the result is the box's default
// button (IDOK; for MB_YESNO, IDYES, or IDNO with MB_DEFBUTTON2). A handler answers as the user
// would: with the ID of the button pressed.
typedef int (*MessageBoxHandler)(HWND owner, const char *text, const char *caption, UINT type);
void setMessageBoxHandler(MessageBoxHandler handler);

// SHGetFolderPathA(CSIDL_PERSONAL): the Documents folder as an 8-bit path, empty when there is
// none, in place of the account's XDG Documents folder (null restores that).
typedef std::string (*DocumentsFolderSource)();
void setDocumentsFolderSource(DocumentsFolderSource source);

// EnumDisplaySettingsW: mode number n of the display, as the driver would list it.
typedef bool (*DisplayModeSource)(DWORD modeNumber, DEVMODEW *mode);
void setDisplayModeSource(DisplayModeSource source);

} // namespace standin
