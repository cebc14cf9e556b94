// SPDX-License-Identifier: MIT
// The tests' seams over the system's own functions: each answers as the system does until a test
// sets a source of its own (platform/standin.h).
#include "platform/standin.h"

#undef EnumDisplaySettingsW
#undef GetAsyncKeyState
#undef GetCursorPos
#undef GetTickCount
#undef MessageBoxA
#undef SHGetFolderPathA

#include <cstring>

namespace {

standin::CursorSource cursorSource = nullptr;
// Tells a fixed position of (0, 0) from none set, which the coordinates alone could not.
bool fixedCursorInUse = false;
POINT fixedCursor = {0, 0};
standin::TickSource tickSource = nullptr;
standin::MessageBoxHandler messageBoxHandler = nullptr;
standin::DocumentsFolderSource documentsFolderSource = nullptr;
standin::DisplayModeSource displayModeSource = nullptr;

} // namespace

SHORT qptGetAsyncKeyState(int vKey)
{
    return standin::keyTableInUse() ? standin::keyTableState(vKey) : GetAsyncKeyState(vKey);
}

// Drops any fixed position, so the setter called last wins; a null source gives the cursor back to
// the system.
void standin::setCursorSource(CursorSource source)
{
    cursorSource = source;
    fixedCursorInUse = false;
}

void standin::setCursorPos(LONG x, LONG y)
{
    cursorSource = nullptr;
    fixedCursorInUse = true;
    fixedCursor.x = x;
    fixedCursor.y = y;
}

BOOL qptGetCursorPos(LPPOINT lpPoint)
{
    // The null check comes first, so a source is never called without a point to fill.
    if (cursorSource)
        return lpPoint && cursorSource(lpPoint) ? TRUE : FALSE;
    if (!fixedCursorInUse)
        return GetCursorPos(lpPoint);
    if (!lpPoint)
        return FALSE;
    *lpPoint = fixedCursor;
    return TRUE;
}

void standin::setTickSource(TickSource source) { tickSource = source; }

// The source is looked up at each call, so setting or clearing it takes effect from the next
// reading on.
DWORD qptGetTickCount() { return tickSource ? tickSource() : GetTickCount(); }

void standin::setMessageBoxHandler(MessageBoxHandler handler) { messageBoxHandler = handler; }

int qptMessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
{
    return messageBoxHandler ? messageBoxHandler(hWnd, lpText, lpCaption, uType)
                             : MessageBoxA(hWnd, lpText, lpCaption, uType);
}

void standin::setDocumentsFolderSource(DocumentsFolderSource source) { documentsFolderSource = source; }

HRESULT qptSHGetFolderPathA(HWND hwnd, int csidl, HANDLE hToken, DWORD dwFlags, LPSTR pszPath)
{
    // Only the Documents folder is replaced; a request for another folder reaches the system even
    // while a source is set.
    if (!documentsFolderSource || csidl != CSIDL_PERSONAL)
        return SHGetFolderPathA(hwnd, csidl, hToken, dwFlags, pszPath);
    if (!pszPath)
        return E_INVALIDARG;
    // Emptied before the source is asked, so a caller that gets E_FAIL finds an empty string, not
    // old contents.
    pszPath[0] = '\0';
    const std::string path = documentsFolderSource();
    // The terminator needs room too: with MAX_PATH at 260, a path of 259 characters fits and one
    // of 260 fails.
    if (path.empty() || path.size() >= MAX_PATH)
        return E_FAIL;
    std::memcpy(pszPath, path.c_str(), path.size() + 1);
    return S_OK;
}

void standin::setDisplayModeSource(DisplayModeSource source) { displayModeSource = source; }

BOOL qptEnumDisplaySettingsW(LPCWSTR lpszDeviceName, DWORD iModeNum, DEVMODEW *lpDevMode)
{
    if (!displayModeSource)
        return EnumDisplaySettingsW(lpszDeviceName, iModeNum, lpDevMode);
    // The source stands for the default display alone; a named device gets FALSE and is not passed
    // on to the system.
    if (lpszDeviceName || !lpDevMode)
        return FALSE;
    return displayModeSource(iModeNum, lpDevMode) ? TRUE : FALSE;
}
