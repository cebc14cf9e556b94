// SPDX-License-Identifier: MIT
// A Windows "qpt.exe" for the end-to-end tests: it writes what the simulator would find at its
// start into the file that QPT_SIMULATOR_RECORD names (a Windows path), one "key=value" line each,
// in UTF-8: the Wine version (none outside Wine), the Unix folder of drive C:, its working
// directory, its argument count, its Documents folder, and the bytes (hex) of the settings files
// as the Windows API reads them, from the Documents form and from the local user folder.
#include <windows.h>
#include <shlobj.h>
#include <stdio.h>

typedef const char *(CDECL *WineVersion)(void);
typedef char *(CDECL *UnixFileName)(const WCHAR *dosPath);

static FILE *out;

static void putWide(const char *key, const WCHAR *value)
{
    char utf8[4 * MAX_PATH];
    if (!WideCharToMultiByte(CP_UTF8, 0, value, -1, utf8, sizeof utf8, NULL, NULL))
        utf8[0] = '\0';
    fprintf(out, "%s=%s\n", key, utf8);
}

// Where Wine keeps a Windows path in the Unix file system; "none" outside Wine.
static void putUnixName(const char *key, const WCHAR *path)
{
    UnixFileName unixFileName =
        (UnixFileName)(void (*)(void))GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name");
    char *name = unixFileName ? unixFileName(path) : NULL;
    fprintf(out, "%s=%s\n", key, name ? name : "none");
    if (name)
        HeapFree(GetProcessHeap(), 0, name);
}

static void putFileBytes(const char *key, const WCHAR *path)
{
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        fprintf(out, "%s=missing\n", key);
        return;
    }
    fprintf(out, "%s=", key);
    unsigned char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, NULL) && got > 0)
        for (DWORD i = 0; i < got; ++i)
            fprintf(out, "%02x", buffer[i]);
    fprintf(out, "\n");
    CloseHandle(file);
}

static void putSettings(const char *form, const WCHAR *folder)
{
    static const WCHAR *const names[] = {L"video.ini", L"controls.ini"};
    for (int i = 0; i < 2; ++i) {
        WCHAR path[2 * MAX_PATH];
        char key[64];
        _snwprintf(path, 2 * MAX_PATH, L"%ls\\cfg\\%ls", folder, names[i]);
        path[2 * MAX_PATH - 1] = L'\0';
        snprintf(key, sizeof key, "%s.%ls", form, names[i]);
        putFileBytes(key, path);
    }
}

int main(int argc, char **argv)
{
    (void)argv;
    WCHAR record[MAX_PATH];
    if (!GetEnvironmentVariableW(L"QPT_SIMULATOR_RECORD", record, MAX_PATH))
        return 2;
    // Written beside the record and renamed over it once complete: a Windows tool's _execl ends the
    // tool before this program runs, so whoever waits for the record must never read half of it.
    WCHAR partial[MAX_PATH + 8];
    _snwprintf(partial, MAX_PATH + 8, L"%ls.part", record);
    partial[MAX_PATH + 7] = L'\0';
    out = _wfopen(partial, L"wb");
    if (!out)
        return 3;

    WineVersion wineVersion =
        (WineVersion)(void (*)(void))GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version");
    fprintf(out, "wine=%s\n", wineVersion ? wineVersion() : "none");
    putUnixName("drive_c", L"C:\\");

    WCHAR cwd[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, cwd);
    putUnixName("cwd", cwd);
    fprintf(out, "argc=%d\n", argc);

    WCHAR documents[MAX_PATH];
    if (FAILED(SHGetFolderPathW(NULL, CSIDL_PERSONAL, NULL, SHGFP_TYPE_CURRENT, documents)))
        documents[0] = L'\0';
    putWide("documents", documents);
    putUnixName("documents_unix", documents);

    WCHAR quellport[MAX_PATH + 16];
    _snwprintf(quellport, MAX_PATH + 16, L"%ls\\Quellport", documents);
    quellport[MAX_PATH + 15] = L'\0';
    putSettings("documents", quellport);
    putSettings("local", L"user");
    if (fclose(out) != 0 || !MoveFileExW(partial, record, MOVEFILE_REPLACE_EXISTING))
        return 4;
    return 0;
}
