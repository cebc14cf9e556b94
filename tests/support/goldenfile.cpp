// SPDX-License-Identifier: MIT
#include "tests/support/goldenfile.h"

#include "tests/support/tempfolder.h"

#include <algorithm>
#include <set>

namespace {

std::string goldenText(const std::string &name) { return readFileBytes(std::string(QPT_GOLDEN_FOLDER) + "/" + name); }

// The {NAME}s of a golden file, in the order they come in, each once.
std::vector<std::string> namesIn(const std::string &text)
{
    std::vector<std::string> names;
    for (std::string::size_type open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        const std::string::size_type close = text.find('}', open);
        if (close == std::string::npos)
            break;
        const std::string name = text.substr(open + 1, close - open - 1);
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    return names;
}

} // namespace

std::string goldenFile(const std::string &name, const GoldenValues &values)
{
    const std::string text = goldenText(name);
    if (text.empty())
        return "golden file " + name + " not found";
    for (const std::string &wanted : namesIn(text))
        if (!values.count(wanted))
            return "golden file " + name + " asks for {" + wanted + "}, which the test does not give";
    std::string filled;
    std::set<std::string> used;
    std::string::size_type from = 0;
    for (std::string::size_type open; (open = text.find('{', from)) != std::string::npos;) {
        const std::string::size_type close = text.find('}', open);
        if (close == std::string::npos)
            break;
        const std::string key = text.substr(open + 1, close - open - 1);
        filled += text.substr(from, open - from) + values.at(key);
        used.insert(key);
        from = close + 1;
    }
    filled += text.substr(from);
    for (const auto &value : values)
        if (!used.count(value.first))
            return "golden file " + name + " has no {" + value.first + "}";
    return filled;
}

GoldenValues goldenValuesInOrder(const std::string &name, const GoldenSections &sections)
{
    GoldenValues values;
    std::map<std::string, size_t> next;
    for (const std::string &key : namesIn(goldenText(name))) {
        const std::string section = key.substr(0, key.find('.'));
        const auto texts = sections.find(section);
        const size_t index = next[section]++;
        // Left out, the name makes goldenFile say which one the test did not give.
        if (texts != sections.end() && index < texts->second.size())
            values[key] = texts->second[index];
    }
    // Texts the file has no place for, or a section it does not have, make goldenFile say so.
    for (const auto &section : sections)
        for (size_t index = next[section.first]; index < section.second.size(); ++index)
            values[section.first + "." + std::to_string(index + 1) + " of " + std::to_string(section.second.size())] =
                section.second[index];
    return values;
}
