// SPDX-License-Identifier: MIT
#include "settings/classicnumbers.h"

#include "platform/win32.h"

#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

_locale_t classicLocale()
{
    // Created on the first call and kept for the life of the process, so callers must not free it.
    static _locale_t locale = _create_locale(LC_ALL, "C");
    return locale;
}

} // namespace

int classicAtoi(const char *text)
{
    // strtol, not atoi: out-of-range text gives the nearest int instead of undefined behaviour.
    long long value = std::strtoll(text, nullptr, 10);
    // The 64-bit value is clamped before the cast: "3000000000" gives 2147483647, and text without
    // a leading number gives 0.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

double classicAtof(const char *text) { return _strtod_l(text, nullptr, classicLocale()); }

std::string classicFormat(const char *format, va_list args)
{
    va_list copy;
    // Measuring uses up a va_list, so it runs on a copy and leaves args intact for the formatting
    // pass.
    va_copy(copy, args);
    int length = _vscprintf_l(format, classicLocale(), copy);
    va_end(copy);
    std::string result;
    // A negative length, meaning a formatting error, gives an empty string just as empty output
    // does.
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        _vsnprintf_l(buffer.data(), buffer.size(), format, classicLocale(), args);
        result.assign(buffer.data(), static_cast<size_t>(length));
    }
    return result;
}
