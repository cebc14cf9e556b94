// SPDX-License-Identifier: MIT
// The Documents folder behind SHGetFolderPathA from the platform's own answer: the XDG Documents
// folder as Qt finds it.
#include "platform/qt/documentsfolder.h"

#include "platform/standin.h"

#include <QFile>
#include <QStandardPaths>

namespace {

std::string documentsFolderFromQt()
{
    return QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).toStdString();
}

} // namespace

void installQtDocumentsFolder() { standin::setDocumentsFolderSource(documentsFolderFromQt); }
