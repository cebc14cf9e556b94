// SPDX-License-Identifier: MIT
// SHGetFolderPathA over the platform's own answer: the XDG Documents folder as Qt finds it.
#include "platform/win32.h"

#include <QByteArray>
#include <QFile>
#include <QStandardPaths>
#include <cstring>

HRESULT SHGetFolderPathA(HWND, int csidl, HANDLE, DWORD, LPSTR pszPath)
{
    if (!pszPath)
        return E_INVALIDARG;
    pszPath[0] = '\0';
    if (csidl != CSIDL_PERSONAL)
        return E_INVALIDARG;
    const QByteArray path = QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // A path that does not fit is no answer at all: a cut one would name another folder.
    if (path.isEmpty() || path.size() >= MAX_PATH)
        return E_FAIL;
    std::memcpy(pszPath, path.constData(), static_cast<size_t>(path.size()) + 1);
    return S_OK;
}
