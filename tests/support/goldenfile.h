// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <string>
#include <vector>

// The texts that fill a golden file's {NAME}s, by name.
using GoldenValues = std::map<std::string, std::string>;

// The bytes a settings file must hold: its golden file in tests/golden/ (which the end-to-end
// tests read too) with every {NAME} replaced by values' text for it. A name the file asks for and
// values lack, or a value the file does not ask for, is the test's own mistake: the result then
// says so instead of any file's bytes, and the comparison fails with it.
std::string goldenFile(const std::string &name, const GoldenValues &values);

// The bytes of a golden file filled from one model of its values file (NAME.values beside
// NAME.ini, which the end-to-end tests read too: a line per {NAME}, a column per model), with
// `more` for the names a test gives itself. A model, a line or a name the values file does not
// hold as it should is the test's own mistake, and the result says so.
std::string goldenFile(const std::string &name, const std::string &model, const GoldenValues &more);
