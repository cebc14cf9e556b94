// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// text with every name in it replaced by value: the placeholders of the tests' expected texts.
inline std::string replaced(std::string text, const std::string &name, const std::string &value)
{
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size()))
        text.replace(at, name.size(), value);
    return text;
}
