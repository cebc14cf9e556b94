// SPDX-License-Identifier: MIT
// Files and folders over POSIX. Paths are the platform's 8-bit file names as they are.
#include "platform/asciicase.h"
#include "platform/posix/symboliclink.h"
#include "platform/win32.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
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

BOOL SetCurrentDirectoryA(LPCSTR lpPathName) { return lpPathName && ::chdir(lpPathName) == 0 ? TRUE : FALSE; }

BOOL DeleteFileA(LPCSTR lpFileName) { return lpFileName && ::unlink(lpFileName) == 0 ? TRUE : FALSE; }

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

DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize)
{
    if ((hModule && hModule != GetModuleHandleA(nullptr)) || !lpFilename || nSize == 0)
        return 0;
    // The link's target may be longer than any fixed buffer; read it whole, then cut it as
    // Windows does.
    std::string target;
    if (!posix::readLinkTarget("/proc/self/exe", target) || target.empty())
        return 0;
    const DWORD length = static_cast<DWORD>(target.size());
    const DWORD copied = length < nSize ? length : nSize - 1;
    std::memcpy(lpFilename, target.data(), copied);
    lpFilename[copied] = '\0';
    return length < nSize ? copied : nSize;
}

namespace {

// The wildcards * (any run of characters) and ? (any one), the rest compared without regard to
// case as Windows compares names whatever the user's language.
bool matchesPattern(const char *pattern, const char *name)
{
    // The last * seen, and the name's position it was tried at: a mismatch tries one more there.
    const char *star = nullptr;
    const char *starName = nullptr;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            starName = name;
        } else if (*pattern == '?' || (*pattern && asciiUpper(*pattern) == asciiUpper(*name))) {
            ++pattern;
            ++name;
        } else if (star) {
            pattern = star + 1;
            name = ++starName;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

struct FolderSearch {
    DIR *folder;
    std::string path;
    std::string pattern;
};

bool nextMatch(FolderSearch &search, struct _finddata_t *info)
{
    while (const dirent *entry = ::readdir(search.folder)) {
        if (!matchesPattern(search.pattern.c_str(), entry->d_name))
            continue;
        struct stat st;
        if (::stat((search.path + entry->d_name).c_str(), &st) != 0)
            continue;
        info->attrib = S_ISDIR(st.st_mode) ? _A_SUBDIR : _A_NORMAL;
        info->time_create = st.st_ctime;
        info->time_access = st.st_atime;
        info->time_write = st.st_mtime;
        info->size = static_cast<unsigned long>(st.st_size);
        std::snprintf(info->name, sizeof(info->name), "%s", entry->d_name);
        return true;
    }
    return false;
}

} // namespace

intptr_t _findfirst(const char *filespec, struct _finddata_t *fileinfo)
{
    errno = ENOENT;
    if (!filespec || !fileinfo)
        return -1;
    const std::string spec = filespec;
    const std::string::size_type slash = spec.find_last_of('/');
    const std::string path = slash == std::string::npos ? std::string() : spec.substr(0, slash + 1);
    DIR *folder = ::opendir(path.empty() ? "." : path.c_str());
    if (!folder)
        return -1;
    FolderSearch *search = new FolderSearch{folder, path, spec.substr(path.size())};
    if (!nextMatch(*search, fileinfo)) {
        _findclose(reinterpret_cast<intptr_t>(search));
        errno = ENOENT;
        return -1;
    }
    return reinterpret_cast<intptr_t>(search);
}

int _findnext(intptr_t handle, struct _finddata_t *fileinfo)
{
    if (handle == -1 || !fileinfo || !nextMatch(*reinterpret_cast<FolderSearch *>(handle), fileinfo)) {
        errno = ENOENT;
        return -1;
    }
    return 0;
}

int _findclose(intptr_t handle)
{
    if (handle == -1)
        return -1;
    FolderSearch *search = reinterpret_cast<FolderSearch *>(handle);
    ::closedir(search->folder);
    delete search;
    return 0;
}
