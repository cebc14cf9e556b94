// SPDX-License-Identifier: MIT
// Windows shell, kernel, user and run-time functions the tool calls, by their Windows names.
// On Windows this is the system's own API; elsewhere the declarations below are implemented by
// the stand-ins under platform/posix/, platform/standin/ and platform/qt/.
#pragma once

#ifdef _WIN32

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <io.h>
#include <process.h>
#include <shlobj.h>
#include <shlwapi.h>

// The tests' seams (platform/standin.h): these calls go through platform/win32/seams.cpp, which
// gives the system's own answer unless a test has set one.
#define EnumDisplaySettingsW qptEnumDisplaySettingsW
#define GetAsyncKeyState qptGetAsyncKeyState
#define GetCursorPos qptGetCursorPos
#define GetTickCount qptGetTickCount
#define MessageBoxA qptMessageBoxA
#define SHGetFolderPathA qptSHGetFolderPathA
BOOL qptEnumDisplaySettingsW(LPCWSTR lpszDeviceName, DWORD iModeNum, DEVMODEW *lpDevMode);
SHORT qptGetAsyncKeyState(int vKey);
BOOL qptGetCursorPos(LPPOINT lpPoint);
DWORD qptGetTickCount();
int qptMessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);
HRESULT qptSHGetFolderPathA(HWND hwnd, int csidl, HANDLE hToken, DWORD dwFlags, LPSTR pszPath);

#else

#include <cstdarg>
#include <cstddef>
#include <cstdint>

typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint16_t WORD;
typedef uint8_t BYTE;
typedef int16_t SHORT;
typedef unsigned int UINT;
typedef int BOOL;
typedef int32_t HRESULT;
typedef char CHAR;
typedef wchar_t WCHAR;
typedef char *LPSTR;
typedef const char *LPCSTR;
typedef const wchar_t *LPCWSTR;
typedef void *LPVOID;
typedef void *HANDLE;

struct HWND__;
typedef HWND__ *HWND;
struct HINSTANCE__;
typedef HINSTANCE__ *HINSTANCE;
typedef HINSTANCE HMODULE;

#define TRUE 1
#define FALSE 0
#define MAX_PATH 260

#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
#define E_FAIL ((HRESULT)0x80004005L)
#define E_NOTIMPL ((HRESULT)0x80004001L)
#define E_INVALIDARG ((HRESULT)0x80070057L)
#define E_POINTER ((HRESULT)0x80004003L)
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)

#define INFINITE 0xFFFFFFFFu

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
typedef const GUID &REFGUID;
typedef const GUID &REFIID;
inline bool IsEqualGUID(REFGUID a, REFGUID b)
{
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
        return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i])
            return false;
    return true;
}
inline bool operator==(REFGUID a, REFGUID b) { return IsEqualGUID(a, b); }
inline bool operator!=(REFGUID a, REFGUID b) { return !IsEqualGUID(a, b); }

struct POINT {
    LONG x;
    LONG y;
};
typedef POINT *LPPOINT;

struct SECURITY_ATTRIBUTES;
typedef SECURITY_ATTRIBUTES *LPSECURITY_ATTRIBUTES;

// Shell: the user's folders.
#define CSIDL_PERSONAL 0x0005
#define SHGFP_TYPE_CURRENT 0
HRESULT SHGetFolderPathA(HWND hwnd, int csidl, HANDLE hToken, DWORD dwFlags, LPSTR pszPath);

// Files and folders.
BOOL PathFileExistsA(LPCSTR pszPath);
BOOL CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
BOOL SetCurrentDirectoryA(LPCSTR lpPathName);
#define MOVEFILE_REPLACE_EXISTING 0x00000001
#define MOVEFILE_WRITE_THROUGH 0x00000008
BOOL MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags);
BOOL DeleteFileA(LPCSTR lpFileName);
HMODULE GetModuleHandleA(LPCSTR lpModuleName);
// The running program's own file (hModule null) as a narrow path; a result of nSize means the
// buffer was too small and the path is cut.
DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);

// Time.
DWORD GetTickCount();

// Keyboard and mouse.
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CONTROL 0x11
#define VK_SPACE 0x20
#define VK_LEFT 0x25
#define VK_RIGHT 0x27
#define VK_OEM_COMMA 0xBC
#define VK_OEM_PERIOD 0xBE
SHORT GetAsyncKeyState(int vKey);
BOOL GetCursorPos(LPPOINT lpPoint);

// Message box: the buttons, the icon and the default button in uType; the result names the
// button pressed.
#define MB_OK 0x00000000u
#define MB_YESNO 0x00000004u
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONWARNING 0x00000030u
#define MB_DEFBUTTON2 0x00000100u
#define MB_TYPEMASK 0x0000000Fu
#define MB_ICONMASK 0x000000F0u
#define MB_DEFMASK 0x00000F00u
#define IDOK 1
#define IDYES 6
#define IDNO 7
int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);

// Display modes.
#define CCHDEVICENAME 32
#define CCHFORMNAME 32
#define ENUM_CURRENT_SETTINGS ((DWORD)-1)
#define DM_BITSPERPEL 0x00040000
#define DM_PELSWIDTH 0x00080000
#define DM_PELSHEIGHT 0x00100000
#define DM_DISPLAYFREQUENCY 0x00400000
// The display part of the record; the printer fields of the real record are not used.
struct DEVMODEW {
    WCHAR dmDeviceName[CCHDEVICENAME];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
};
BOOL EnumDisplaySettingsW(LPCWSTR lpszDeviceName, DWORD iModeNum, DEVMODEW *lpDevMode);

// Run-time library: numbers read and written in a locale of their own, whatever the process's is.
struct _locale_tstruct;
typedef _locale_tstruct *_locale_t;
_locale_t _create_locale(int category, const char *locale);
double _strtod_l(const char *strSource, char **endptr, _locale_t locale);
int _vscprintf_l(const char *format, _locale_t locale, va_list argptr);
int _vsnprintf_l(char *buffer, size_t count, const char *format, _locale_t locale, va_list argptr);

// Run-time library: the entries of a folder that match a wildcard pattern, without regard to case.
// _findfirst gives -1 when nothing matches; _findnext gives -1 after the last match.
#define _A_NORMAL 0x00
#define _A_SUBDIR 0x10
struct _finddata_t {
    unsigned attrib;
    int64_t time_create;
    int64_t time_access;
    int64_t time_write;
    unsigned long size;
    char name[MAX_PATH];
};
intptr_t _findfirst(const char *filespec, struct _finddata_t *fileinfo);
int _findnext(intptr_t handle, struct _finddata_t *fileinfo);
int _findclose(intptr_t handle);

// Run-time library: start a program in place of this process. Returns only when that fails.
intptr_t _execl(const char *path, const char *arg0, ...);
// strErrMsg, ": " and why the last run-time call failed, ending in a newline; only the reason
// when strErrMsg is null. The text lives until the next call.
char *_strerror(const char *strErrMsg);

#endif
