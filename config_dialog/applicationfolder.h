// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// The folder that holds the running program, as a narrow path without a trailing separator: the
// installation's paths are made from it. Empty when the platform cannot tell.
std::string applicationFolder();
