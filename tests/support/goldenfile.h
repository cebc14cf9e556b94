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

// The values of a golden file given section by section, each section's texts in the order in which
// the file asks for that section's names ({STEER.JOY} before {STEER.AXLE}, ...); a name without a
// section ({CONTROLLERS}) is a section of its own.
using GoldenSections = std::map<std::string, std::vector<std::string>>;
GoldenValues goldenValuesInOrder(const std::string &name, const GoldenSections &sections);
