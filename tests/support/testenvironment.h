// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Points HOME, the XDG folders and TMPDIR of this test process into a private folder, so that
// no test reaches the real home folder. Called first thing by every test main.
void setUpPrivateEnvironment();

// The private home folder set up above.
std::string privateHome();
