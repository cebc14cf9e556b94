// SPDX-License-Identifier: MIT
#include "tests/support/goldenfile.h"

#include "tests/support/tempfolder.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <sstream>

namespace {

// Builds the text a test expects from a template, and returns a message in its place when the
// inputs do not fit together. The overload with a model turns one column of the values table into
// a map, on top of the test's own values, and passes it to the other overload. That one checks
// that each name has a value, fills the template in one pass, then checks that each value was
// used. A missing file reads as empty text, so both are reported alike.
std::string goldenText(const std::string &name) { return readFileBytes(std::string(QPT_GOLDEN_FOLDER) + "/" + name); }

// The {NAME}s of a golden file, in the order they come in, each once.
std::vector<std::string> namesIn(const std::string &text)
{
    std::vector<std::string> names;
    for (std::string::size_type open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        const std::string::size_type close = text.find('}', open);
        // A brace that is never closed ends the search; it stays in the result as plain text.
        if (close == std::string::npos)
            break;
        const std::string name = text.substr(open + 1, close - open - 1);
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    return names;
}

// The words of each line of a values file but comments: the names of its columns first.
std::vector<std::vector<std::string>> rowsOf(const std::string &text)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::vector<std::string> row{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
        // A blank line gives no words, and front() needs one, so emptiness is tested first. Only a
        // # that starts the first word makes a comment.
        if (!row.empty() && row.front().front() != '#')
            rows.push_back(row);
    }
    return rows;
}

} // namespace

std::string goldenFile(const std::string &name, const GoldenValues &values)
{
    const std::string text = goldenText(name);
    if (text.empty())
        return "golden file " + name + " not found";
    // Must come before the filling: values.at() below would throw for a name without a value.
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
        // The text since the last placeholder, then the value. Values are not searched again, so
        // braces inside one stay as they are.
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

std::string goldenFile(const std::string &name, const std::string &model, const GoldenValues &more)
{
    // "a.ini" becomes "a.values".
    const std::string valuesName = name.substr(0, name.rfind('.')) + ".values";
    const std::vector<std::vector<std::string>> rows = rowsOf(goldenText(valuesName));
    if (rows.empty())
        return "values file " + valuesName + " not found";
    const std::vector<std::string> &models = rows.front();
    // The search skips the first word, which heads the column of names. With the header "NAME A
    // B", model B gives 2 and an unknown model gives 3, the size.
    const size_t column = static_cast<size_t>(std::find(models.begin() + 1, models.end(), model) - models.begin());
    if (column == models.size())
        return "values file " + valuesName + " has no model " + model;
    GoldenValues values = more;
    for (auto row = rows.begin() + 1; row != rows.end(); ++row) {
        // Equal lengths keep (*row)[column] below in range.
        if (row->size() != models.size())
            return "values file " + valuesName + " gives " + row->front() + " " + std::to_string(row->size() - 1) +
                   " texts for " + std::to_string(models.size() - 1) + " models";
        // emplace never overwrites, so a name already there from `more` or an earlier row is
        // caught here.
        if (!values.emplace(row->front(), (*row)[column]).second)
            return "values file " + valuesName + " gives " + row->front() + " twice, or the test gives it too";
    }
    return goldenFile(name, values);
}
