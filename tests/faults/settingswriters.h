// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// The four settings files, each saved through the writer the dialog uses for it, with one of two
// contents (0 or 1) that differ in every file.
struct SettingsWriter {
    const char *file;
    // Returns whether the save succeeded; on failure error is what the writer said.
    bool (*save)(const std::string &path, int content, std::string &error);
};

const std::vector<SettingsWriter> &settingsWriters();

// The exact bytes a successful save of that content leaves in the file.
std::string expectedBytes(const SettingsWriter &writer, const std::string &folder, int content);
