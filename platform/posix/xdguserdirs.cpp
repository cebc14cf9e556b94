// SPDX-License-Identifier: MIT
// user-dirs.dirs is a shell fragment that xdg-user-dirs-update writes and shells source: each
// line XDG_NAME_DIR="value", the value in double quotes with \ before $ ` " and \ themselves.
#include "platform/posix/xdguserdirs.h"

#include "platform/posix/regularfile.h"

#include <cstdlib>

namespace {

const char key[] = "XDG_DOCUMENTS_DIR";
// Some hundred bytes in practice; anything larger is no such file.
const std::size_t largestFile = 64 * 1024;

std::string variable(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

size_t skipBlanks(const std::string &line, size_t at)
{
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
        ++at;
    return at;
}

// Where the value of a line that sets XDG_DOCUMENTS_DIR begins; npos for any other line.
size_t documentsValueAt(const std::string &line)
{
    size_t at = skipBlanks(line, 0);
    if (line.compare(at, sizeof key - 1, key) != 0)
        return std::string::npos;
    at = skipBlanks(line, at + sizeof key - 1);
    return at < line.size() && line[at] == '=' ? skipBlanks(line, at + 1) : std::string::npos;
}

// The value in double quotes at at, undone as the shell undoes them; false when it is not quoted.
bool quotedValue(const std::string &line, size_t at, std::string &value)
{
    if (at == line.size() || line[at] != '"')
        return false;
    for (++at; at < line.size(); ++at) {
        const char c = line[at];
        if (c == '"')
            return true;
        if (c == '\\' && at + 1 < line.size() && std::string("$`\"\\").find(line[at + 1]) != std::string::npos)
            value += line[++at];
        else
            value += c;
    }
    return false;
}

// The folder a value names: "$HOME" and what follows it, or a full path; empty for anything else.
std::string folderNamed(const std::string &value, const std::string &home)
{
    std::string folder;
    if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/'))
        folder = home + value.substr(5);
    else if (!value.empty() && value[0] == '/')
        folder = value;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// The folder the last line of the file that names one by its full path gives; empty when none
// does, and then ignored holds the last line that sets XDG_DOCUMENTS_DIR all the same.
std::string lastDocumentsFolder(const std::string &bytes, const std::string &home, std::string &ignored)
{
    std::string found;
    for (size_t start = 0; start < bytes.size();) {
        size_t stop = bytes.find('\n', start);
        if (stop == std::string::npos)
            stop = bytes.size();
        std::string line = bytes.substr(start, stop - start);
        start = stop + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t at = documentsValueAt(line);
        if (at == std::string::npos)
            continue;
        std::string value;
        const std::string folder = quotedValue(line, at, value) ? folderNamed(value, home) : std::string();
        if (folder.empty())
            ignored = line.substr(skipBlanks(line, 0));
        else
            found = folder;
    }
    return found;
}

void addNote(std::string &notes, const std::string &note) { notes += (notes.empty() ? "" : "; ") + note; }

} // namespace

namespace posix {

XdgDocuments xdgDocumentsFolder()
{
    XdgDocuments result;
    const std::string home = variable("HOME");
    if (home.empty() || home[0] != '/')
        return result;
    std::string config = variable("XDG_CONFIG_HOME");
    if (!config.empty() && config[0] != '/') {
        addNote(result.note, "XDG_CONFIG_HOME is \"" + config + "\", not a full path, so it is ignored");
        config.clear();
    }
    const std::string file = (config.empty() ? home + "/.config" : config) + "/user-dirs.dirs";
    std::string bytes;
    std::string why;
    if (!readRegularFile(file, largestFile, bytes, why) && !why.empty())
        addNote(result.note, file + " cannot be read: " + why);
    std::string ignored;
    result.folder = lastDocumentsFolder(bytes, home, ignored);
    if (result.folder.empty()) {
        result.folder = home + "/Documents";
        if (!ignored.empty())
            addNote(result.note, "the line " + ignored + " in " + file +
                                     " names no folder by its full path (\"$HOME/...\" or \"/...\"), so it is ignored");
    }
    return result;
}

} // namespace posix
