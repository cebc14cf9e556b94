// SPDX-License-Identifier: MIT
// Wine's server saves the registry as text: "[key name] time" lines, each followed by its values,
// "name"="text" (REG_SZ) or "name"=str(2):"text" (REG_EXPAND_SZ) among others. Names and texts are
// escaped as C strings, with \x and up to four hex digits for a UTF-16 code unit.
#include "platform/posix/wineregistry.h"

#include "platform/asciicase.h"
#include "platform/posix/regularfile.h"

#include <algorithm>
#include <cstring>

namespace {

const char signature[] = "WINE REGISTRY Version 2";
const char rootLine[] = ";; All keys relative to ";

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16 code units as UTF-8: a surrogate pair is one character, a lone surrogate none that UTF-8
// can name (U+FFFD in its place).
std::string utf8FromUtf16(const std::u16string &units)
{
    std::string out;
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        appendUtf8(out, c);
    }
    return out;
}

// The escaped text from p up to the unescaped end character, undone as Wine's server undoes it (a
// byte past ASCII stands for itself, as Latin-1). Null when the line ends first, unless the end
// character is none.
const char *unescape(const char *p, const char *end, char endChar, std::string &text)
{
    static const char named[] = "a\ab\be\033f\fn\nr\rt\tv\v";
    std::u16string units;
    while (p < end && *p != endChar) {
        if (*p != '\\') {
            units += static_cast<unsigned char>(*p++);
            continue;
        }
        if (++p == end)
            return nullptr;
        const char *name = *p ? std::strchr(named, *p) : nullptr;
        if (name && (name - named) % 2 == 0) {
            units += static_cast<unsigned char>(name[1]);
            ++p;
        } else if (*p == 'x' && p + 1 < end && hexDigit(p[1]) >= 0) {
            char16_t unit = 0;
            ++p;
            for (int n = 0; n < 4 && p < end && hexDigit(*p) >= 0; ++n, ++p)
                unit = static_cast<char16_t>(unit * 16 + hexDigit(*p));
            units += unit;
        } else if (*p >= '0' && *p <= '7') {
            char16_t unit = 0;
            for (int n = 0; n < 3 && p < end && *p >= '0' && *p <= '7'; ++n)
                unit = static_cast<char16_t>(unit * 8 + (*p++ - '0'));
            units += unit;
        } else {
            units += static_cast<unsigned char>(*p++);
        }
    }
    if (p == end && endChar != '\0')
        return nullptr;
    text = utf8FromUtf16(units);
    return p == end ? p : p + 1;
}

// Whether the text at p begins with upper, an upper-case name, in any letter case: strncasecmp
// would fold by the locale the program runs in.
bool beginsWithName(const char *p, const std::string &upper)
{
    return std::equal(upper.begin(), upper.end(), p, [](char u, char c) { return u == asciiUpper(c); });
}

bool startsWith(const char *p, const char *end, const char *prefix)
{
    const size_t length = std::strlen(prefix);
    return static_cast<size_t>(end - p) >= length && std::memcmp(p, prefix, length) == 0;
}

} // namespace

namespace posix {

bool WineRegistry::load(const std::string &path, const std::vector<std::string> &keys)
{
    rootKey.clear();
    loadProblem.clear();
    keysRead.clear();
    current = nullptr;
    wanted.clear();
    wantedEscaped.clear();
    for (const std::string &key : keys) {
        wanted.push_back(asciiUpper(key));
        std::string escaped;
        for (char c : key)
            escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
        wantedEscaped.push_back(asciiUpper(escaped));
    }
    std::string bytes;
    // Read in one piece into a buffer of the file's size: a fresh prefix's system.reg is 1.7 MB.
    if (!readRegularFile(path, largestFile, bytes, loadProblem))
        return false;
    if (bytes.compare(0, sizeof signature - 1, signature) != 0) {
        loadProblem = std::string("it is no registry file of Wine's (it does not begin with \"") + signature + "\")";
        return false;
    }
    size_t start = 0;
    while (start < bytes.size()) {
        size_t stop = bytes.find('\n', start);
        if (stop == std::string::npos)
            stop = bytes.size();
        readLine(bytes.data() + start, bytes.data() + stop);
        start = stop + 1;
    }
    return true;
}

void WineRegistry::readLine(const char *p, const char *end)
{
    if (end > p && end[-1] == '\r')
        --end;
    if (p == end)
        return;
    std::string name;
    if (startsWith(p, end, rootLine)) {
        unescape(p + sizeof rootLine - 1, end, '\0', name);
        rootKey = name;
    } else if (*p == '[') {
        // Wine writes printable ASCII as itself, so a key asked for is known by its escaped name
        // without undoing the escapes of the thousands of others.
        current = nullptr;
        for (size_t n = 0; n < wanted.size(); ++n) {
            const std::string &escaped = wantedEscaped[n];
            if (static_cast<size_t>(end - p) > escaped.size() + 1 && p[escaped.size() + 1] == ']' &&
                beginsWithName(p + 1, escaped))
                current = &keysRead[wanted[n]];
        }
    } else if (current && (*p == '"' || *p == '@')) {
        if (*p == '@')
            p += 1;
        else if (!(p = unescape(p + 1, end, '"', name)))
            return;
        if (p == end || *p++ != '=')
            return;
        Value value{false, std::string()};
        if (startsWith(p, end, "str(2):")) {
            value.expandable = true;
            p += 7;
        }
        if (p == end || *p != '"' || !unescape(p + 1, end, '"', value.text))
            return;
        (*current)[asciiUpper(name)] = value;
    }
}

const WineRegistry::Value *WineRegistry::value(const std::string &key, const std::string &name) const
{
    const auto found = keysRead.find(asciiUpper(key));
    if (found == keysRead.end())
        return nullptr;
    const auto value = found->second.find(asciiUpper(name));
    return value == found->second.end() ? nullptr : &value->second;
}

} // namespace posix
