// SPDX-License-Identifier: MIT
#include "settings/classicnumbers.h"

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <vector>

#ifdef _WIN32
#include <locale.h>
#else
#include <locale.h>
#endif

namespace {

#ifdef _WIN32
_locale_t classicLocale()
{
    static _locale_t locale = _create_locale(LC_ALL, "C");
    return locale;
}
#else
locale_t classicLocale()
{
    static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}
#endif

} // namespace

int classicAtoi(const char *text)
{
    // strtol, not atoi: out-of-range text gives the nearest int instead of undefined behaviour.
    long long value = std::strtoll(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

double classicAtof(const char *text)
{
#ifdef _WIN32
    return _strtod_l(text, nullptr, classicLocale());
#else
    return strtod_l(text, nullptr, classicLocale());
#endif
}

std::string classicFormat(const char *format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
#ifdef _WIN32
    int length = _vscprintf_l(format, classicLocale(), copy);
#else
    locale_t previous = uselocale(classicLocale());
    int length = std::vsnprintf(nullptr, 0, format, copy);
#endif
    va_end(copy);
    std::string result;
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
#ifdef _WIN32
        _vsnprintf_l(buffer.data(), buffer.size(), format, classicLocale(), args);
#else
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
#endif
        result.assign(buffer.data(), static_cast<size_t>(length));
    }
#ifndef _WIN32
    uselocale(previous);
#endif
    return result;
}
