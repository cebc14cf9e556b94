// SPDX-License-Identifier: MIT
#include "platform/standin.h"

#include <cstdio>

namespace {
standin::MessageBoxHandler messageBoxHandler = nullptr;
}

void standin::setMessageBoxHandler(MessageBoxHandler handler) { messageBoxHandler = handler; }

int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
{
    // A handler gets the text and caption as passed, null included; only the default output below
    // puts an empty string in place of null.
    if (messageBoxHandler)
        return messageBoxHandler(hWnd, lpText, lpCaption, uType);
    std::fprintf(stderr, "%s: %s\n", lpCaption ? lpCaption : "", lpText ? lpText : "");
    return IDOK;
}
