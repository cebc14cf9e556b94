// SPDX-License-Identifier: MIT
#include "platform/posix/commandwords.h"

namespace posix {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Before any other character the backslash itself stays: "\a" in double quotes gives both
// characters.
bool escapedInDoubleQuotes(char c) { return c == '$' || c == '`' || c == '"' || c == '\\' || c == '\n'; }

} // namespace

CommandWords splitCommandWords(const std::string &line)
{
    CommandWords result;
    std::string word;
    // A word begins with its first character or quote, so that "" is a word of its own.
    bool inWord = false;
    for (std::string::size_type i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (isBlank(c)) {
            // A run of blanks adds no empty words, since inWord is already false after the first.
            if (inWord)
                result.words.push_back(word);
            word.clear();
            inWord = false;
            continue;
        }
        if (c == '\\') {
            if (i + 1 == line.size())
                return {{}, "it ends in a backslash"};
            // A backslash before a line end joins the lines, as in a shell.
            if (line[++i] != '\n') {
                // Only a kept character begins a word; a joined line end adds nothing and leaves
                // inWord as it was.
                word += line[i];
                inWord = true;
            }
            continue;
        }
        // Quoted and plain parts touching each other build one word: a'b c'd gives "ab cd".
        inWord = true;
        if (c == '\'') {
            const std::string::size_type close = line.find('\'', i + 1);
            if (close == std::string::npos)
                return {{}, "a quote is not closed"};
            word.append(line, i + 1, close - i - 1);
            i = close;
            continue;
        }
        if (c == '"') {
            for (++i;; ++i) {
                if (i == line.size())
                    return {{}, "a quote is not closed"};
                if (line[i] == '"')
                    break;
                // A backslash as the line's last character is kept here, and the next round
                // reports the open quote.
                if (line[i] == '\\' && i + 1 < line.size() && escapedInDoubleQuotes(line[i + 1])) {
                    if (line[++i] != '\n')
                        word += line[i];
                    continue;
                }
                word += line[i];
            }
            continue;
        }
        word += c;
    }
    // The last word has no blank after it to store it.
    if (inWord)
        result.words.push_back(word);
    return result;
}

} // namespace posix
