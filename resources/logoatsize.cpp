// SPDX-License-Identifier: MIT
// Writes the logo at the size the launcher shows it, scaled exactly as QLabel scales a pixmap with
// scaled contents (Qt's smooth scaling of the premultiplied image), as the raw pixels of a QImage
// in Format_ARGB32_Premultiplied: row after row, 4 bytes a pixel in this machine's byte order.
// The launcher shows them as they are, with nothing to decode or scale while it paints.
//
// usage: qptlogoatsize LOGO.png WIDTH HEIGHT OUT
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSize>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s LOGO.png WIDTH HEIGHT OUT\n", argv[0]);
        return 2;
    }
    QImageReader reader(QString::fromLocal8Bit(argv[1]), "png");
    // The format a pixmap with an alpha channel holds, which the label scales.
    const QImage logo = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (logo.isNull()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(reader.errorString()));
        return 1;
    }
    const QSize size(std::atoi(argv[2]), std::atoi(argv[3]));
    const QImage shown = logo.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QFile out(QString::fromLocal8Bit(argv[4]));
    bool written = shown.size() == size && out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (int y = 0; written && y < shown.height(); ++y)
        written = out.write(reinterpret_cast<const char *>(shown.constScanLine(y)), qint64(shown.width()) * 4) ==
                  qint64(shown.width()) * 4;
    if (!written || !out.flush()) {
        std::fprintf(stderr, "%s: %s\n", argv[4], qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}
