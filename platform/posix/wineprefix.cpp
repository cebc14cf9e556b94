// SPDX-License-Identifier: MIT
#include "platform/posix/wineprefix.h"

#include "platform/asciicase.h"
#include "platform/posix/regularfile.h"
#include "platform/posix/wineregistry.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <map>
#include <sys/stat.h>
#include <vector>

namespace {

const char userShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
const char volatileEnvironment[] = "Volatile Environment";
const char profileList[] = "Software\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\";
const char currentVersion[] = "Software\\Microsoft\\Windows NT\\CurrentVersion";
const char userRoot[] = "REGISTRY\\User\\";
// Wine's own answer when User Shell Folders has no Personal value.
const char defaultDocuments[] = "%USERPROFILE%\\Documents";

typedef std::map<std::string, std::string> Variables;

// A plain value of the registry as a variable: one that itself names none.
void setVariable(Variables &variables, const char *name, const posix::WineRegistry::Value *value)
{
    if (value && value->text.find('%') == std::string::npos)
        variables[name] = value->text;
}

// The variables a Windows program of the prefix has in its environment that the prefix's files
// say plainly, by upper-case name (those of system.reg missing, with systemProblem set, when it
// cannot be read): the user's profile folder from the ProfileList entry of the
// SID the user's registry belongs to, the rest of the logon's (Volatile Environment), the shared
// profile folders and the system folder.
Variables prefixVariables(const posix::WineRegistry &user, const std::string &prefix, std::string &systemProblem)
{
    Variables variables;
    for (const char *name : {"APPDATA", "LOCALAPPDATA", "HOMEDRIVE", "HOMEPATH", "USERNAME"})
        setVariable(variables, name, user.value(volatileEnvironment, name));
    std::string sid;
    if (user.root().compare(0, sizeof userRoot - 1, userRoot) == 0)
        sid = user.root().substr(sizeof userRoot - 1);
    const std::string profiles = std::string(profileList, sizeof profileList - 2);
    const std::string profileKey = profileList + sid;
    posix::WineRegistry system;
    if (!system.load(prefix + "/system.reg", {profiles, profileKey, currentVersion})) {
        systemProblem =
            system.problem().empty() ? "it has no system.reg" : "its system.reg cannot be read: " + system.problem();
        return variables;
    }
    setVariable(variables, "PUBLIC", system.value(profiles, "Public"));
    setVariable(variables, "PROGRAMDATA", system.value(profiles, "ProgramData"));
    setVariable(variables, "ALLUSERSPROFILE", system.value(profiles, "ProgramData"));
    const posix::WineRegistry::Value *root = system.value(currentVersion, "SystemRoot");
    setVariable(variables, "SYSTEMROOT", root);
    setVariable(variables, "WINDIR", root);
    if (root && root->text.size() >= 2)
        variables["SYSTEMDRIVE"] = root->text.substr(0, 2);
    // Without a SID there is no profile of the user's to look up.
    if (!sid.empty())
        setVariable(variables, "USERPROFILE", system.value(profileKey, "ProfileImagePath"));
    return variables;
}

// Expands %NAME% as ExpandEnvironmentStrings does, names matched regardless of case; false with
// problem set for a variable the prefix does not say.
bool expand(std::string &text, const Variables &variables, std::string &problem)
{
    std::string out;
    size_t at = 0;
    for (;;) {
        const size_t open = text.find('%', at);
        const size_t close = open == std::string::npos ? open : text.find('%', open + 1);
        if (close == std::string::npos) {
            out += text.substr(at);
            break;
        }
        const std::string name = text.substr(open + 1, close - open - 1);
        const auto found = variables.find(asciiUpper(name));
        if (found == variables.end()) {
            problem = "it names the variable %" + name + "%, which the prefix does not say";
            return false;
        }
        out += text.substr(at, open - at) + found->second;
        at = close + 1;
    }
    text = out;
    return true;
}

// The upper case of a letter in the scripts folder names are usually written in (Latin with its
// first extensions, Greek, Cyrillic); others stand for themselves. A table of our own, not the
// C library's, so that the user's locale plays no part, as it plays none on Windows.
char32_t upperLetter(char32_t c)
{
    if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) ||
        (c >= 0x430 && c <= 0x44F))
        return c - 0x20;
    if (c == 0xFF)
        return 0x178;
    if (c == 0x3C2)
        return 0x3A3;
    if (c >= 0x450 && c <= 0x45F)
        return c - 0x50;
    // Latin Extended-A pairs each capital with the small letter after it, in two runs shifted by one.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177) || (c >= 0x460 && c <= 0x481) ||
        (c >= 0x48A && c <= 0x4BF))
        return c & ~static_cast<char32_t>(1);
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1) ? c : c - 1;
    return c;
}

// A UTF-8 name in upper case, character by character: how Windows compares names, near enough
// for folder names. Bytes that are no UTF-8 stand for themselves.
std::u32string upperName(const std::string &name)
{
    std::u32string out;
    for (size_t i = 0; i < name.size();) {
        const unsigned char lead = static_cast<unsigned char>(name[i]);
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        char32_t c = lead;
        bool valid = length > 0 && i + length <= name.size();
        if (valid && length > 1) {
            c = lead & (0x7F >> length);
            for (int n = 1; n < length && valid; ++n) {
                const unsigned char next = static_cast<unsigned char>(name[i + n]);
                valid = (next & 0xC0) == 0x80;
                c = (c << 6) | (next & 0x3F);
            }
        }
        if (!valid) {
            out += static_cast<char32_t>(0xDC00 + lead);
            ++i;
            continue;
        }
        out += upperLetter(c);
        i += length;
    }
    return out;
}

bool exists(const std::string &path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

// The entry of folder whose name is part's regardless of case: part itself when it exists; else
// the first other entry that matches, as Wine takes it; else part, which is not there yet.
std::string entryNamed(const std::string &folder, const std::string &part)
{
    if (exists(folder + "/" + part))
        return part;
    DIR *listing = ::opendir(folder.c_str());
    if (!listing)
        return part;
    const std::u32string wanted = upperName(part);
    std::string found = part;
    while (const dirent *entry = ::readdir(listing)) {
        if (upperName(entry->d_name) == wanted) {
            found = entry->d_name;
            break;
        }
    }
    ::closedir(listing);
    return found;
}

// The names of a path after its drive, with "." and ".." taken away as Windows takes them
// before it looks at any: ".." at the drive's root stays at the root.
std::vector<std::string> partsAfterTheDrive(const std::string &windowsPath)
{
    std::vector<std::string> parts;
    size_t at = 3;
    while (at < windowsPath.size()) {
        size_t next = windowsPath.find_first_of("\\/", at);
        if (next == std::string::npos)
            next = windowsPath.size();
        const std::string part = windowsPath.substr(at, next - at);
        at = next + 1;
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
    }
    return parts;
}

} // namespace

namespace posix {

std::string WinePrefix::fromEnvironment(std::string &problem)
{
    problem.clear();
    const char *steam = std::getenv("STEAM_COMPAT_DATA_PATH");
    const char *wine = std::getenv("WINEPREFIX");
    const char *home = std::getenv("HOME");
    // Wine runs only in a prefix named by its full path: an empty or relative WINEPREFIX is
    // refused ("not an absolute path"), not taken as unset.
    if (steam && *steam) {
        if (*steam == '/')
            return steam + std::string("/pfx");
        problem = "STEAM_COMPAT_DATA_PATH is \"" + std::string(steam) + "\", not a full path";
    } else if (wine) {
        if (*wine == '/')
            return wine;
        problem = std::string("WINEPREFIX is ") + (*wine ? "\"" + std::string(wine) + "\"" : "set but empty") +
                  ", and Wine refuses to run then (\"not an absolute path\"): set it to the prefix's full path, or " +
                  "unset it for ~/.wine";
    } else {
        if (home && *home == '/')
            return home + std::string("/.wine");
        problem = "HOME is not a full path, so there is no ~/.wine";
    }
    return std::string();
}

WinePrefix::Documents WinePrefix::documents() const
{
    Documents result;
    struct stat info;
    if (::stat(prefix.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
        result.problem = "the Wine prefix " + prefix + " is " + kindOfFile(info.st_mode) + ", not a folder";
        return result;
    }
    WineRegistry user;
    if (!user.load(prefix + "/user.reg", {userShellFolders, volatileEnvironment})) {
        result.problem = user.problem().empty()
                             ? "no Wine prefix at " + prefix + " yet"
                             : "the Wine prefix " + prefix + " has a user.reg that cannot be read: " + user.problem();
        return result;
    }
    const WineRegistry::Value *personal = user.value(userShellFolders, "Personal");
    const WineRegistry::Value value = personal ? *personal : WineRegistry::Value{true, defaultDocuments};
    result.windowsPath = value.text;
    std::string problem;
    std::string systemProblem;
    if (value.expandable && !expand(result.windowsPath, prefixVariables(user, prefix, systemProblem), problem)) {
        result.problem = "the registry of " + prefix + " names " + value.text + " and " + problem +
                         (systemProblem.empty() ? "" : " (" + systemProblem + ")");
        return result;
    }
    result.folder = unixPath(result.windowsPath, problem);
    if (result.folder.empty())
        result.problem = "the registry of " + prefix + " names " + result.windowsPath + ", " + problem;
    return result;
}

std::string WinePrefix::unixPath(const std::string &windowsPath, std::string &problem) const
{
    if (windowsPath.compare(0, 2, "\\\\") == 0 || windowsPath.compare(0, 2, "//") == 0) {
        problem = "a network path";
        return std::string();
    }
    const char letter = windowsPath.empty() ? '\0' : windowsPath[0];
    const bool drive = ((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')) &&
                       windowsPath.size() >= 2 && windowsPath[1] == ':';
    if (!drive || (windowsPath.size() > 2 && windowsPath[2] != '\\' && windowsPath[2] != '/')) {
        problem = "not a full path with a drive letter";
        return std::string();
    }
    std::string path;
    if (!driveFolder(static_cast<char>(letter & ~0x20), path, problem))
        return std::string();
    bool listing = true;
    for (const std::string &part : partsAfterTheDrive(windowsPath)) {
        const std::string name = listing ? entryNamed(path.empty() ? "/" : path, part) : part;
        path += "/" + name;
        // Below a part that is not there yet, nothing is there to match; one that is there must
        // lead to a folder, or nothing can be made below it.
        listing = listing && exists(path);
        const std::string noFolder = listing ? whyNoFolder(path) : std::string();
        if (!noFolder.empty()) {
            problem = "but " + path + " " + noFolder;
            return std::string();
        }
    }
    return path.empty() ? "/" : path;
}

bool WinePrefix::driveFolder(char drive, std::string &folder, std::string &problem) const
{
    const std::string link = prefix + "/dosdevices/" + static_cast<char>(drive | 0x20) + ":";
    const std::string named = std::string("whose drive ") + drive + ": ";
    if (!exists(link)) {
        problem = named + "has no link in " + prefix + "/dosdevices";
        return false;
    }
    const std::string noFolder = whyNoFolder(link);
    char *root = noFolder.empty() ? ::realpath(link.c_str(), nullptr) : nullptr;
    if (!root) {
        problem = named + (noFolder.empty() ? std::string("cannot be followed: ") + std::strerror(errno) : noFolder);
        return false;
    }
    folder = root;
    std::free(root);
    // The root of the file system, as drive Z: has it, is the empty start of every path below it.
    if (folder == "/")
        folder.clear();
    return true;
}

} // namespace posix
