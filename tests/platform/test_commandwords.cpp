// SPDX-License-Identifier: MIT
// The WINE variable split into the words of its command, as a shell splits a plain command.
#include "platform/posix/commandwords.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Feeds command lines to posix::splitCommandWords() and compares both the words and the problem it
// returns. Each table row becomes one test of its own through the parameterised suite. A line that
// cannot be split must give its problem and no words at all, not those read so far.
struct WordsCase {
    const char *name;
    std::string line;
    std::vector<std::string> words;
    std::string problem;
};

// GoogleTest finds this by the argument's type and prints the row's name, not its raw bytes.
void PrintTo(const WordsCase &c, std::ostream *os) { *os << c.name; }

// A quote does not end a word: a'b c'"d"e gives the one word "ab cde". Inside double quotes a
// backslash goes only before a character it escapes, so \$ gives $ while \d stays \d.
const WordsCase wordsCases[] = {
    {"OneWord", "wine", {"wine"}, ""},
    {"CommandWithAnArgument", "wine --some-arg", {"wine", "--some-arg"}, ""},
    {"ProtonsForm", "/path/to/proton run", {"/path/to/proton", "run"}, ""},
    {"BlanksAroundAndBetween", " \twine  \n run  ", {"wine", "run"}, ""},
    {"TrailingBlank", "wine ", {"wine"}, ""},
    {"NothingButBlanks", " \t ", {}, ""},
    {"Empty", "", {}, ""},
    {"SingleQuotesKeepBlanksAndBackslashes", "'/my games/wine' 'a\\b'", {"/my games/wine", "a\\b"}, ""},
    {"DoubleQuotesKeepBlanks", "\"/my games/proton\" run", {"/my games/proton", "run"}, ""},
    {"BackslashInDoubleQuotesEscapesOnlyItsFive", "\"a\\\"b\\\\c\\d\\$e\"", {"a\"b\\c\\d$e"}, ""},
    {"BackslashKeepsABlank", "/my\\ games/wine", {"/my games/wine"}, ""},
    {"BackslashKeepsAQuote", "it\\'s", {"it's"}, ""},
    {"BackslashBeforeALineEndJoinsTheLines", "wi\\\nne", {"wine"}, ""},
    {"QuotedPartsJoinTheirWord", "a'b c'\"d\"e", {"ab cde"}, ""},
    {"EmptyQuotesAreAWord", "wine '' \"\"", {"wine", "", ""}, ""},
    {"NothingIsExpanded",
     "$HOME/wine ~/x * `id` $(id) a;b|c",
     {"$HOME/wine", "~/x", "*", "`id`", "$(id)", "a;b|c"},
     ""},
    {"UnclosedSingleQuote", "wine 'run", {}, "a quote is not closed"},
    {"UnclosedDoubleQuote", "wine \"run\\\"", {}, "a quote is not closed"},
    {"TrailingBackslash", "wine\\", {}, "it ends in a backslash"},
};

class CommandWords : public testing::TestWithParam<WordsCase> {};

TEST_P(CommandWords, SplitAsAShellSplitsAPlainCommand)
{
    const WordsCase &c = GetParam();
    const posix::CommandWords split = posix::splitCommandWords(c.line);
    EXPECT_EQ(split.words, c.words);
    EXPECT_EQ(split.problem, c.problem);
}

// GoogleTest builds the test's name from this, so row names must be unique and hold just letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Cases, CommandWords, testing::ValuesIn(wordsCases),
                         [](const testing::TestParamInfo<WordsCase> &info) { return std::string(info.param.name); });

} // namespace
