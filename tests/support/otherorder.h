// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// The bytes of a controls file written while two joysticks were listed, as they would have been
// written had the two been listed the other way round: the names of CON0 and CON1 swapped, and
// every JOY=0 a JOY=1 and the other way round, so that each binding names the same device as
// before. What the tool finds when the platform lists the same devices in another order (the tests'
// devices have a fixed order wherever the list follows their IDs).
inline std::string listedTheOtherWayRound(const std::string &text)
{
    std::vector<std::string> lines;
    for (std::string::size_type start = 0; start <= text.size();) {
        std::string::size_type end = text.find("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    std::string *first = nullptr;
    std::string *second = nullptr;
    for (std::string &line : lines) {
        if (line.rfind("CON0=", 0) == 0)
            first = &line;
        else if (line.rfind("CON1=", 0) == 0)
            second = &line;
        else if (line == "JOY=0")
            line = "JOY=1";
        else if (line == "JOY=1")
            line = "JOY=0";
    }
    if (first && second) {
        const std::string name = first->substr(5);
        *first = "CON0=" + second->substr(5);
        *second = "CON1=" + name;
    }
    std::string swapped;
    for (size_t i = 0; i < lines.size(); ++i)
        swapped += (i ? "\r\n" : "") + lines[i];
    return swapped;
}
