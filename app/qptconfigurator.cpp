// SPDX-License-Identifier: MIT
#include "app/qptconfigurator.h"

#include "config_dialog/formconfig.h"
#include "platform/win32.h"
#include "settings/nbinireader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QMessageBox>
#include <QPixmap>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

std::string narrowPath(const QString &path) { return QFile::encodeName(path).toStdString(); }

// Read by Qt's own PNG reader: a pixmap made from the file name (as the form would make it) first
// loads every image format plugin, to ask each whether it reads PNG better.
QPixmap pngPixmap(const QString &path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

// The Documents folder as the shell gives it; the home folder when there is none.
std::string documentsFolder()
{
    char path[MAX_PATH] = {0};
    HRESULT result = SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path);
    if (SUCCEEDED(result) && path[0] != '\0')
        return path;
    return narrowPath(QDir::homePath());
}

} // namespace

qptConfigurator::qptConfigurator(QWidget *parent, Qt::WindowFlags flags) : QMainWindow(parent, flags)
{
    ui.setupUi(this);
    ui.label->setPixmap(pngPixmap(QStringLiteral(":/qptConfigurator/QPT_logo.png")));
    SetCurrentDirectoryA(narrowPath(QCoreApplication::applicationDirPath()).c_str());
    resolveUserFolder();
}

qptConfigurator::~qptConfigurator() {}

void qptConfigurator::resolveUserFolder()
{
    std::string workingPath = documentsFolder() + "/Quellport";
    userFolder = QFile::decodeName(QByteArray::fromStdString(workingPath));

    NBINIReader localUser;
    localUser.load("../localUser.ini");
    if (localUser.loaded && localUser.getInt("USERFOLDER", "USELOCAL") != 0) {
        workingPath = "../user";
        userFolder = "../user";
    }

    createFolder(workingPath);
    for (const char *child : {"/cfg", "/telemetry", "/replay", "/gallery", "/logs"})
        createFolder(workingPath + child);
}

void qptConfigurator::createFolder(std::string path)
{
    if (!PathFileExistsA(path.c_str()))
        CreateDirectoryA(path.c_str(), nullptr);
}

void qptConfigurator::firstRunCheck()
{
    std::FILE *video = std::fopen(narrowPath(userFolder + "/cfg/video.ini").c_str(), "rt");
    if (video) {
        std::fclose(video);
        return;
    }
    runConfigDialog();
}

void qptConfigurator::runConfigDialog()
{
    FormConfig *dialog = new FormConfig(this, userFolder);
    dialog->exec();
    delete dialog;
}

void qptConfigurator::on_butOK_clicked()
{
    SetCurrentDirectoryA(narrowPath(QCoreApplication::applicationDirPath() + "/../").c_str());
    _execl("qpt.exe", "qpt.exe", static_cast<const char *>(nullptr));
    // Only reached when the simulator could not be started.
    const int error = errno;
    QMessageBox::warning(this, windowTitle(),
                         QString("Could not start qpt.exe: %1").arg(QString::fromLocal8Bit(std::strerror(error))));
    close();
}

void qptConfigurator::on_butConfig_clicked() { runConfigDialog(); }

void qptConfigurator::on_butCancel_clicked() { close(); }
