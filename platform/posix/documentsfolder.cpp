// SPDX-License-Identifier: MIT
// SHGetFolderPathA(CSIDL_PERSONAL) answers with the Documents folder of the program that is to read
// it. A Windows program runs under Wine and sees the one its Wine prefix's registry names; that is
// read from the prefix's files, without starting Wine. Otherwise, or where the prefix does not
// exist yet or names nothing that can be followed, the account's XDG Documents folder, to which
// Wine links the Documents folder of a prefix it makes later (tests may set a source in its place).
#include "platform/accountfolders.h"
#include "platform/posix/wineprefix.h"
#include "platform/posix/xdguserdirs.h"
#include "platform/programstart.h"
#include "platform/standin.h"

#include <cstring>

namespace {
standin::DocumentsFolderSource documentsFolderSource = nullptr;
std::string reader;
std::string origin;

// The XDG Documents folder, or the source's where one is set; origin says so, with the reasons
// given (why the prefix is not read, what of the account's settings was left aside).
std::string xdgFolder(std::string reasons)
{
    std::string folder;
    if (documentsFolderSource) {
        folder = documentsFolderSource();
    } else {
        const posix::XdgDocuments xdg = posix::xdgDocumentsFolder();
        folder = xdg.folder;
        if (!xdg.note.empty())
            reasons += (reasons.empty() ? "" : "; ") + xdg.note;
    }
    origin = "the XDG Documents folder" + (reasons.empty() ? std::string() : " (" + reasons + ")");
    return folder;
}

std::string prefixOrXdgFolder()
{
    if (reader.empty())
        return xdgFolder("");
    if (!isWindowsProgram(reader.c_str()))
        return xdgFolder(reader + " is no Windows program");
    std::string problem;
    const std::string prefix = posix::WinePrefix::fromEnvironment(problem);
    if (prefix.empty())
        return xdgFolder(problem);
    const posix::WinePrefix::Documents documents = posix::WinePrefix(prefix).documents();
    if (documents.folder.empty())
        return xdgFolder(documents.problem);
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
    const std::string path = prefixOrXdgFolder();
    // A path that does not fit is no answer at all: a cut one would name another folder.
    if (path.empty() || path.size() >= MAX_PATH)
        return E_FAIL;
    std::memcpy(pszPath, path.c_str(), path.size() + 1);
    return S_OK;
}
