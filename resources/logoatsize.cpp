// SPDX-License-Identifier: MIT
// Writes the logo at the size the launcher shows it, scaled exactly as QLabel scales a pixmap with
// scaled contents (Qt's smooth scaling of the premultiplied image), so the launcher can show those
// pixels without scaling them while it paints.
//
// usage: qptlogoatsize LOGO.png WIDTH HEIGHT OUT.png
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSize>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s LOGO.png WIDTH HEIGHT OUT.png\n", argv[0]);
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
    QImageWriter writer(QString::fromLocal8Bit(argv[4]), "png");
    if (!writer.write(shown)) {
        std::fprintf(stderr, "%s: %s\n", argv[4], qPrintable(writer.errorString()));
        return 1;
    }
    return 0;
}
