// SPDX-License-Identifier: MIT
#include "platform/standin.h"

#include <cstdio>

namespace {

standin::MessageBoxHandler messageBoxHandler = nullptr;

// The button a user who only confirms the box gets: OK, or the default one of Yes and No.
int defaultButton(UINT type)
{
    if ((type & MB_TYPEMASK) != MB_YESNO)
        return IDOK;
    return (type & MB_DEFMASK) == MB_DEFBUTTON2 ? IDNO : IDYES;
}

} // namespace

void standin::setMessageBoxHandler(MessageBoxHandler handler) { messageBoxHandler = handler; }

int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
{
    if (messageBoxHandler)
        return messageBoxHandler(hWnd, lpText, lpCaption, uType);
    std::fprintf(stderr, "%s: %s\n", lpCaption ? lpCaption : "", lpText ? lpText : "");
    return defaultButton(uType);
}
