// SPDX-License-Identifier: MIT
#include "settings/nbinireader.h"

#include "platform/settingsfiles.h"
#include "settings/classicnumbers.h"

#include <cmath>
#include <limits>

NBINIReader::NBINIReader() : loaded(false) {}

NBINIReader::~NBINIReader() {}

void NBINIReader::load(const std::string &path)
{
    std::string bytes;
    loaded = platform::readRegularFile(path, largestFile, bytes);
    if (!loaded)
        return;
    // The text ends at the first NUL, also one inside the file.
    text.assign(bytes.c_str());
}

std::string NBINIReader::getSection(const std::string &section) const
{
    const std::string needle = "[" + section + "]";
    std::string::size_type p = text.find(needle);
    if (p == std::string::npos)
        return std::string();
    std::string::size_type q = text.find('[', p + 1);
    std::string::size_type start = p + section.size() + 2;
    if (q == std::string::npos)
        return text.substr(start);
    // A bracket inside the header itself would end the section before its own text begins.
    return q > start ? text.substr(start, q - start) : std::string();
}

std::string NBINIReader::getString(const std::string &section, const std::string &key) const
{
    std::string s = getSection(section);
    std::string::size_type k = s.find(key);
    if (k == std::string::npos)
        return s;
    std::string::size_type e = s.find('=', k);
    if (e == std::string::npos)
        return s;
    std::string::size_type r = s.find('\r', e);
    if (r == std::string::npos)
        return s.substr(e + 1);
    return s.substr(e + 1, r - e - 1);
}

int NBINIReader::getInt(const std::string &section, const std::string &key) const
{
    return classicAtoi(getString(section, key).c_str());
}

float NBINIReader::getFloat(const std::string &section, const std::string &key) const
{
    // A number the simulator cannot use reads as an absent key does: NaN and the infinities, and a
    // value beyond the float range, which would become one.
    const double value = classicAtof(getString(section, key).c_str());
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        return 0.0f;
    return static_cast<float>(value);
}
