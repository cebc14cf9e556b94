// SPDX-License-Identifier: MIT
// On Windows the shell knows the account's folders, and every program of the user sees the same.
#include "platform/accountfolders.h"

std::string homeFolderProblem() { return std::string(); }

void setDocumentsFolderReader(const std::string &) {}

std::string documentsFolderOrigin() { return "the shell's Documents folder"; }
