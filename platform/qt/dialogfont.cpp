// SPDX-License-Identifier: MIT
#include "platform/qt/dialogfont.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdio>

namespace {

// Windows rounds the 8-point dialog font at 96 DPI to 11 pixels; a pixel size keeps it the same
// whatever DPI the screen reports, as the pixel rectangles of the windows are.
const int dialogFontPixels = 11;

// A relative path is one inside the program's own folder (the Windows bundle's fonts folder).
QString fontFilePath(const char *path)
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QString::fromLocal8Bit(path));
}

QString loadFontFile(const char *path)
{
    const int id = QFontDatabase::addApplicationFont(fontFilePath(path));
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
}

// A platform theme (qt6ct, for one) sets the font of its own configuration on the application
// once the event loop runs, and again whenever that configuration changes; its font would cut
// the captions of the fixed rectangles. Its palette and style are left to it: only the font is
// put back, after the theme's change is done, so that every widget takes the dialog font again.
class DialogFontKeeper : public QObject {
public:
    DialogFontKeeper(QApplication &application, const QFont &font) : QObject(&application), dialogFont(font) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ApplicationFontChange && watched == parent() && QApplication::font() != dialogFont)
            QMetaObject::invokeMethod(
                this, [this] { restore(); }, Qt::QueuedConnection);
        return false;
    }

private:
    void restore()
    {
        if (QApplication::font() != dialogFont)
            QApplication::setFont(dialogFont);
    }

    const QFont dialogFont;
};

} // namespace

bool installDialogFont(QApplication &application)
{
    const QString family = loadFontFile(QPT_DIALOG_FONT_FILE);
    if (family.isEmpty()) {
        std::printf("dialog font %s not loaded\n",
                    qPrintable(QDir::toNativeSeparators(fontFilePath(QPT_DIALOG_FONT_FILE))));
        std::fflush(stdout);
        return false;
    }
    // Group box titles are bold in Qt's Fusion style: with the family's own bold face they keep
    // its metrics instead of a synthesised one.
    loadFontFile(QPT_DIALOG_BOLD_FONT_FILE);
    QFont font(family);
    font.setPixelSize(dialogFontPixels);
    // Full hinting rounds every advance up to whole pixels, which makes some captions wider than
    // their widgets; set here, the user's font configuration cannot choose it.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    application.setFont(font);
    application.installEventFilter(new DialogFontKeeper(application, font));
    return true;
}
