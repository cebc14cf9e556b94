// SPDX-License-Identifier: MIT
#include "settings/nbinireader.h"

#include "settings/classicnumbers.h"

#include <cstdio>

NBINIReader::NBINIReader() : loaded(false) {}

NBINIReader::~NBINIReader() {}

void NBINIReader::load(const std::string &path)
{
    std::FILE *file = std::fopen(path.c_str(), "rb");
    loaded = file != nullptr;
    if (!file)
        return;
    // Read with stdio: a C++ file stream would first set up the C++ locales, some 400 KB of the
    // launcher's memory, for one small file.
    std::string bytes;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.append(chunk, got);
    std::fclose(file);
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
    return static_cast<float>(classicAtof(getString(section, key).c_str()));
}
