// SPDX-License-Identifier: MIT
// The run-time library's functions with a locale of their own, over POSIX's locale objects.
#include "platform/win32.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <vector>

namespace {

locale_t posixLocale(_locale_t locale) { return reinterpret_cast<locale_t>(locale); }

// The locale of the calling thread for the length of one call; a null locale keeps the thread's.
class ThreadLocale {
public:
    explicit ThreadLocale(_locale_t locale) : previous(locale ? uselocale(posixLocale(locale)) : nullptr) {}
    ~ThreadLocale()
    {
        if (previous)
            uselocale(previous);
    }

private:
    locale_t previous;
};

} // namespace

_locale_t _create_locale(int category, const char *locale)
{
    // Only the whole locale is ever asked for.
    if (category != LC_ALL || !locale)
        return nullptr;
    return reinterpret_cast<_locale_t>(newlocale(LC_ALL_MASK, locale, static_cast<locale_t>(0)));
}

double _strtod_l(const char *strSource, char **endptr, _locale_t locale)
{
    return locale ? strtod_l(strSource, endptr, posixLocale(locale)) : std::strtod(strSource, endptr);
}

int _vscprintf_l(const char *format, _locale_t locale, va_list argptr)
{
    ThreadLocale scope(locale);
    return std::vsnprintf(nullptr, 0, format, argptr);
}

int _vsnprintf_l(char *buffer, size_t count, const char *format, _locale_t locale, va_list argptr)
{
    ThreadLocale scope(locale);
    va_list copy;
    va_copy(copy, argptr);
    int length = std::vsnprintf(buffer, count, format, argptr);
    // Windows fills the whole buffer with a text that does not fit in it and leaves out the
    // terminator, where vsnprintf puts one in place of the last character.
    if (length >= 0 && static_cast<size_t>(length) >= count && count > 0) {
        std::vector<char> whole(static_cast<size_t>(length) + 1);
        std::vsnprintf(whole.data(), whole.size(), format, copy);
        std::copy_n(whole.begin(), count, buffer);
    }
    va_end(copy);
    // A text longer than count is cut short, and the answer is -1.
    return length < 0 || static_cast<size_t>(length) > count ? -1 : length;
}
