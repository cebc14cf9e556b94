// SPDX-License-Identifier: MIT
#include "platform/standin.h"

#include <cstring>

namespace {
standin::DocumentsFolderSource documentsFolderSource = nullptr;
}

void standin::setDocumentsFolderSource(DocumentsFolderSource source) { documentsFolderSource = source; }

HRESULT SHGetFolderPathA(HWND, int csidl, HANDLE, DWORD, LPSTR pszPath)
{
    if (!pszPath)
        return E_INVALIDARG;
    pszPath[0] = '\0';
    if (csidl != CSIDL_PERSONAL)
        return E_INVALIDARG;
    const std::string path = documentsFolderSource ? documentsFolderSource() : std::string();
    // A path that does not fit is no answer at all: a cut one would name another folder.
    if (path.empty() || path.size() >= MAX_PATH)
        return E_FAIL;
    std::memcpy(pszPath, path.c_str(), path.size() + 1);
    return S_OK;
}
