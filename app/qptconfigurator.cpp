// SPDX-License-Identifier: MIT
#include "app/qptconfigurator.h"

#include "config_dialog/formconfig.h"
#include "config_dialog/installationpaths.h"
#include "controller/controllerordercheck.h"
#include "joystick/zdirectinput.h"
#include "platform/accountfolders.h"
#include "platform/programstart.h"
#include "platform/win32.h"
#include "settings/nbinireader.h"

#include <QCoreApplication>
#include <QDir>
#include <QImageReader>
#include <QMessageBox>
#include <QPixmap>
#include <QResource>
#include <QSize>
#include <cstdio>
#include <cstring>

namespace {

// Read by Qt's own PNG reader: a pixmap made from the file name (as the form would make it) first
// loads every image format plugin, to ask each whether it reads PNG better.
QPixmap pngPixmap(const QString &path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

// Raw premultiplied pixels of that size, read in place from the uncompressed resource; null when
// the resource does not hold them.
QPixmap pixmapAtSize(const QString &path, const QSize &size)
{
    const QResource resource(path);
    const qint64 bytes = qint64(size.width()) * size.height() * 4;
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression || resource.size() != bytes)
        return QPixmap();
    return QPixmap::fromImage(
        QImage(resource.data(), size.width(), size.height(), size.width() * 4, QImage::Format_ARGB32_Premultiplied));
}

// The Documents folder as the shell gives it, and where it came from; the home folder when there
// is none.
std::string documentsFolder(std::string &origin)
{
    char path[MAX_PATH] = {0};
    HRESULT result = SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path);
    origin = documentsFolderOrigin();
    if (SUCCEEDED(result) && path[0] != '\0')
        return path;
    origin = "the home folder, for want of a Documents folder";
    return toNarrowPath(QDir::homePath());
}

} // namespace

qptConfigurator::qptConfigurator(QWidget *parent, Qt::WindowFlags flags) : QMainWindow(parent, flags)
{
    ui.setupUi(this);
    showLogo();
    SetCurrentDirectoryA(applicationFolder().c_str());
    resolveUserFolder();
}

qptConfigurator::~qptConfigurator() {}

// Smooth scaling of the logo to its label cost about as much as decoding it, at the first paint.
// The build holds the logo scaled to the label's size as the label would scale it, as the pixels
// of a pixmap, so where one image pixel is one screen pixel they are shown as they are; at other
// device pixel ratios the label scales the logo itself, as before.
void qptConfigurator::showLogo()
{
    if (ui.label->devicePixelRatio() == 1) {
        const QPixmap shown =
            pixmapAtSize(QStringLiteral(":/qptConfigurator/QPT_logo_601x131.argb32p"), ui.label->size());
        if (!shown.isNull()) {
            ui.label->setPixmap(shown);
            return;
        }
    }
    ui.label->setPixmap(pngPixmap(QStringLiteral(":/qptConfigurator/QPT_logo.png")));
}

void qptConfigurator::resolveUserFolder()
{
    std::string origin;
    std::string workingPath = documentsFolder(origin) + "/Quellport";
    NBINIReader localUser;
    localUser.load(localUserSwitchFile);
    if (localUser.loaded && localUser.getInt("USERFOLDER", "USELOCAL") != 0) {
        workingPath = localUserFolder;
        origin = "the local folder, as " + toNarrowPath(fullPath(localUserSwitchFile)) + " asks";
    }
    userFolder = fromNarrowPath(workingPath);
    // Which folder the simulator is given its settings in, so that a user can see why.
    std::printf("user folder %s, from %s\n", toNarrowPath(fullPath(userFolder)).c_str(), origin.c_str());
    std::fflush(stdout);

    createParentFolders(workingPath);
    createFolder(workingPath);
    for (const char *child : {"/cfg", "/telemetry", "/replay", "/gallery", "/logs"})
        createFolder(workingPath + child);
}

void qptConfigurator::createFolder(std::string path)
{
    if (!PathFileExistsA(path.c_str()))
        CreateDirectoryA(path.c_str(), nullptr);
}

// A fresh account may have no Documents folder yet: each missing folder above the user folder is
// made first, from the top down.
void qptConfigurator::createParentFolders(const std::string &path)
{
    for (std::string::size_type end = path.find_first_of("/\\", 1); end != std::string::npos;
         end = path.find_first_of("/\\", end + 1))
        createFolder(path.substr(0, end));
}

void qptConfigurator::firstRunCheck()
{
    // Read as the dialog reads it: a folder, a pipe or an oversized file there counts as missing
    // (and a pipe is never waited for).
    NBINIReader video;
    video.load(toNarrowPath(userFolder + "/cfg/video.ini"));
    if (video.loaded)
        return;
    runConfigDialog();
}

void qptConfigurator::runConfigDialog()
{
    FormConfig *dialog = new FormConfig(this, userFolder);
    dialog->exec();
    delete dialog;
}

// The simulator reads the controllers by their index in the list: a controller that now stands at
// another one would give it another device's input. The list is made only when controls.ini binds
// a controller, and only now, so that the launcher starts without the joystick libraries.
void qptConfigurator::keepBindingsOnTheirControllers()
{
    ControllerOrderCheck check(toNarrowPath(userFolder + "/cfg/controls.ini"));
    if (!check.needsJoystickList())
        return;
    const HWND window = reinterpret_cast<HWND>(winId());
    ZDirectInput joysticks;
    joysticks.init(GetModuleHandleA(nullptr), window);
    check.run(joysticks, window);
}

void qptConfigurator::on_butOK_clicked()
{
    // Before the working directory changes: the user folder may be relative to the tool's folder.
    // The joysticks are released again before the simulator takes over the process.
    keepBindingsOnTheirControllers();
    SetCurrentDirectoryA(installationFolder().c_str());
    const ProgramStart start = startProgram("qpt.exe");
    // Only reached when the simulator could not be started: the tool says why, and its exit status
    // tells whoever started it that nothing runs.
    const std::string message = "Could not start qpt.exe: " + start.reason;
    std::printf("%s\n", message.c_str());
    std::fflush(stdout);
    QMessageBox::warning(this, windowTitle(), QString::fromLocal8Bit(message.c_str()));
    close();
    QCoreApplication::exit(1);
}

void qptConfigurator::on_butConfig_clicked() { runConfigDialog(); }

void qptConfigurator::on_butCancel_clicked() { close(); }
