// SPDX-License-Identifier: MIT
#include "tests/support/tempfolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#ifdef _WIN32
#include <process.h>
#endif

namespace fs = std::filesystem;

#ifdef _WIN32

// Gives a test a folder of its own and byte-exact file helpers. The constructor, one per platform,
// leaves in root the name of a folder it has just created, or aborts. The methods put relative
// names behind root and pass them to the free helpers or std::filesystem, and the destructor gives
// the owner's rights back before it removes the tree.
TempFolder::TempFolder()
{
    std::error_code error;
    const fs::path base = fs::temp_directory_path(error);
    if (error)
        std::abort();
    // create_directory says false for a folder that is there already: the name is ours alone.
    static unsigned serial = 0;
    for (int attempt = 0; root.empty(); ++attempt) {
        if (attempt == 1000)
            std::abort();
        fs::path candidate = base / ("qpt-test-" + std::to_string(_getpid()) + "-" + std::to_string(serial++));
        if (fs::create_directory(candidate, error))
            root = candidate.string();
    }
}

#else

TempFolder::TempFolder()
{
    const char *base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/qpt-test-XXXXXX";
    // mkdtemp writes the name it chose over the six X, so pattern must be writable and afterwards
    // holds the real path.
    if (!mkdtemp(pattern.data()))
        std::abort();
    root = pattern;
}

#endif

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // A test may have taken rights away, and a folder's entries cannot be removed without them.
    // The root comes first, as the walk below has to open it.
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ignored);
    // The walk yields a folder before it goes down into it, so its rights are back by the time it
    // is opened.
    for (auto it = fs::recursive_directory_iterator(root, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored))
        if (it->is_directory(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root, ignored);
}

std::string TempFolder::file(const std::string &relative) const { return root + "/" + relative; }

void TempFolder::write(const std::string &relative, const std::string &bytes) const
{
    fs::path p(file(relative));
    fs::create_directories(p.parent_path());
    writeFileBytes(p.string(), bytes);
}

std::string TempFolder::read(const std::string &relative) const { return readFileBytes(file(relative)); }

bool TempFolder::exists(const std::string &relative) const { return pathExists(file(relative)); }

void TempFolder::makeFolder(const std::string &relative) const { fs::create_directories(file(relative)); }

std::vector<std::string> TempFolder::entries(const std::string &relative) const
{
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto &entry : fs::directory_iterator(relative.empty() ? root : file(relative), ignored))
        names.push_back(entry.path().filename().string());
    // The file system lists names in no set order; sorting makes the result comparable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string readFileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    // A file that cannot be opened adds nothing here, so the result is an empty string.
    out << in.rdbuf();
    return out.str();
}

void writeFileBytes(const std::string &path, const std::string &bytes)
{
    // Binary mode keeps Windows from turning \n into \r\n.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool pathExists(const std::string &path)
{
    std::error_code ignored;
    // symlink_status does not follow a link, so a link whose target is gone still counts as
    // existing.
    return fs::exists(fs::symlink_status(path, ignored));
}
