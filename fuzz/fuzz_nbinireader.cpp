// SPDX-License-Identifier: MIT
// The INI reader on any file text and any section and key names: no query may crash, read out of
// bounds or answer text that is not in the file.
#include "fuzz/fuzzfile.h"
#include "settings/nbinireader.h"

#include <algorithm>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <vector>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

void query(const NBINIReader &reader, const std::string &text, const std::string &section, const std::string &key)
{
    const std::string sectionText = reader.getSection(section);
    // A section's text ends before the next opening bracket and is taken from the file as it is.
    require(sectionText.find('[') == std::string::npos);
    require(text.find(sectionText) != std::string::npos);
    if (text.find("[" + section + "]") == std::string::npos)
        require(sectionText.empty());

    const std::string value = reader.getString(section, key);
    require(sectionText.find(value) != std::string::npos);
    // A value found at its key ends at the first CR; a missing key answers the whole section.
    require(value == sectionText || value.find('\r') == std::string::npos);

    reader.getInt(section, key);
    reader.getFloat(section, key);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FuzzFile file;
    FuzzedDataProvider input(data, size);
    // Three queries whose names come first in the input, each ended by a backslash; the rest is
    // the file.
    std::vector<std::string> names;
    for (int i = 0; i < 6; ++i)
        names.push_back(input.ConsumeRandomLengthString(64));
    const std::vector<uint8_t> bytes = input.ConsumeRemainingBytes<uint8_t>();
    file.set(bytes.data(), bytes.size());
    // What the reader holds: the file up to its first NUL.
    const std::string text(bytes.begin(), std::find(bytes.begin(), bytes.end(), 0));

    NBINIReader reader;
    reader.load(file.path());
    require(reader.loaded);
    for (size_t i = 0; i < names.size(); i += 2)
        query(reader, text, names[i], names[i + 1]);
    // Names of the system's own files, and the empty names.
    query(reader, text, "VIDEO", "RESX");
    query(reader, text, "STEER", "LOCK");
    query(reader, text, "", "");

    // A failed load keeps the text that an earlier load read.
    const std::string before = reader.getSection(names[0]);
    reader.load(file.path() + "/missing");
    require(!reader.loaded);
    require(reader.getSection(names[0]) == before);
    return 0;
}
