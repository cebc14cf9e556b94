// SPDX-License-Identifier: MIT
// Files and folders over POSIX. Paths are the platform's 8-bit file names as they are.
#include "platform/win32.h"

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

BOOL PathFileExistsA(LPCSTR pszPath)
{
    struct stat st;
    return pszPath && ::stat(pszPath, &st) == 0 ? TRUE : FALSE;
}

BOOL CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES)
{
    return lpPathName && ::mkdir(lpPathName, 0777) == 0 ? TRUE : FALSE;
}

BOOL SetCurrentDirectoryA(LPCSTR lpPathName)
{
    return lpPathName && ::chdir(lpPathName) == 0 ? TRUE : FALSE;
}

BOOL DeleteFileA(LPCSTR lpFileName)
{
    return lpFileName && ::unlink(lpFileName) == 0 ? TRUE : FALSE;
}

static bool syncPath(const char *path, int flags)
{
    int fd = ::open(path, flags);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

static std::string folderOf(const std::string &path)
{
    std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

BOOL MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags)
{
    if (!lpExistingFileName || !lpNewFileName)
        return FALSE;
    if (!(dwFlags & MOVEFILE_REPLACE_EXISTING) && PathFileExistsA(lpNewFileName))
        return FALSE;
    if ((dwFlags & MOVEFILE_WRITE_THROUGH) && !syncPath(lpExistingFileName, O_RDONLY))
        return FALSE;
    if (::rename(lpExistingFileName, lpNewFileName) != 0)
        return FALSE;
    // The rename itself reaches the disk with the folder's entry.
    if (dwFlags & MOVEFILE_WRITE_THROUGH)
        syncPath(folderOf(lpNewFileName).c_str(), O_RDONLY | O_DIRECTORY);
    return TRUE;
}

HMODULE GetModuleHandleA(LPCSTR lpModuleName)
{
    // Only the running program's own module is asked for; any stable non-null handle serves.
    static char self;
    return lpModuleName ? nullptr : reinterpret_cast<HMODULE>(&self);
}
