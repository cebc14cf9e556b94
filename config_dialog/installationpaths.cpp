// SPDX-License-Identifier: MIT
#include "config_dialog/installationpaths.h"

#include "platform/win32.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <vector>

namespace {

// The program's own path as the platform gives it, as bytes; empty when it gives none.
std::string moduleFile()
{
    std::vector<char> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return std::string();
        if (length < path.size())
            return std::string(path.data(), length);
        // Cut short: the path is longer than the buffer.
        if (path.size() >= 32768)
            return std::string();
        path.resize(path.size() * 2);
    }
}

} // namespace

std::string applicationFolder()
{
    // Qt gives the folder as text, and nothing when its path is no valid text in the file-name
    // encoding; the program's own path has it as bytes.
    const QString folder = QCoreApplication::applicationDirPath();
    if (!folder.isEmpty())
        return toNarrowPath(folder);
    const std::string file = moduleFile();
    const std::string::size_type separator = file.find_last_of("/\\");
    if (separator == std::string::npos)
        return std::string();
    return file.substr(0, separator == 0 ? 1 : separator);
}

std::string installationFolder() { return applicationFolder() + "/../"; }

std::string presetsFolder() { return installationFolder() + "content/system/controls_presets/"; }

QString fullPath(const QString &path)
{
    const QString full = QDir::isAbsolutePath(path) ? path : QDir::cleanPath(QDir::current().absoluteFilePath(path));
    return QDir::toNativeSeparators(full);
}

std::string toNarrowPath(const QString &path) { return QFile::encodeName(path).toStdString(); }

QString fromNarrowPath(const std::string &path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
