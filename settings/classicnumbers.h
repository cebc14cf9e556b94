// SPDX-License-Identifier: MIT
#pragma once

#include <cstdarg>
#include <string>

// atoi, atof and vsnprintf as the classic "C" locale defines them, whatever locale the process
// runs in: the settings files always use a full stop as the decimal point.
int classicAtoi(const char *text);
double classicAtof(const char *text);
std::string classicFormat(const char *format, va_list args);
