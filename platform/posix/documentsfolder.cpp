// SPDX-License-Identifier: MIT
// SHGetFolderPathA(CSIDL_PERSONAL) answers with the Documents folder of the program that is to read
// it. A Windows program runs under Wine and sees the one its Wine prefix's registry names; that is
// read from the prefix's files, without starting Wine. Otherwise, or where the prefix does not
// exist yet or names nothing that can be followed, the source's folder: the XDG Documents folder,
// to which Wine links the Documents folder of a prefix it makes later.
#include "platform/accountfolders.h"
#include "platform/posix/wineprefix.h"
#include "platform/programstart.h"
#include "platform/standin.h"

#include <cstring>

namespace {
standin::DocumentsFolderSource documentsFolderSource = nullptr;
std::string reader;
std::string origin;

std::string sourceFolder() { return documentsFolderSource ? documentsFolderSource() : std::string(); }

std::string prefixOrSourceFolder()
{
    const char *xdg = "the XDG Documents folder";
    if (reader.empty() || !isWindowsProgram(reader.c_str())) {
        origin = reader.empty() ? xdg : std::string(xdg) + " (" + reader + " is no Windows program)";
        return sourceFolder();
    }
    const std::string prefix = posix::WinePrefix::fromEnvironment();
    if (prefix.empty()) {
        origin =
            std::string(xdg) + " (STEAM_COMPAT_DATA_PATH, WINEPREFIX or HOME names no Wine prefix by its full path)";
        return sourceFolder();
    }
    const posix::WinePrefix::Documents documents = posix::WinePrefix(prefix).documents();
    if (documents.folder.empty()) {
        origin = std::string(xdg) + " (" + documents.problem + ")";
        return sourceFolder();
    }
    origin = "the registry of the Wine prefix " + prefix + " (" + documents.windowsPath + ")";
    return documents.folder;
}

} // namespace

void standin::setDocumentsFolderSource(DocumentsFolderSource source) { documentsFolderSource = source; }

void setDocumentsFolderReader(const std::string &program) { reader = program; }

std::string documentsFolderOrigin() { return origin; }

HRESULT SHGetFolderPathA(HWND, int csidl, HANDLE, DWORD, LPSTR pszPath)
{
    if (!pszPath)
        return E_INVALIDARG;
    pszPath[0] = '\0';
    if (csidl != CSIDL_PERSONAL)
        return E_INVALIDARG;
    const std::string path = prefixOrSourceFolder();
    // A path that does not fit is no answer at all: a cut one would name another folder.
    if (path.empty() || path.size() >= MAX_PATH)
        return E_FAIL;
    std::memcpy(pszPath, path.c_str(), path.size() + 1);
    return S_OK;
}
