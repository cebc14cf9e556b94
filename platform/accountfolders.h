// SPDX-License-Identifier: MIT
// What the launcher asks of the account's folders besides SHGetFolderPathA. On Windows the shell
// answers alike for every program of the user. Elsewhere the account's folders are found from
// HOME, and the simulator, a Windows program, runs under Wine and sees the folders of its Wine
// prefix; so the answer depends on the program that is to read the folder.
#pragma once

#include <string>

// Empty when the account's home folder can be found; else why not, in sentences for the user.
std::string homeFolderProblem();

// From now on SHGetFolderPathA(CSIDL_PERSONAL) answers with the Documents folder that program (a
// path) sees when it runs.
void setDocumentsFolderReader(const std::string &program);

// Where the Documents folder that SHGetFolderPathA gave last came from, in words for a line of the
// start-up output.
std::string documentsFolderOrigin();
