// SPDX-License-Identifier: MIT
#include "app/qptconfigurator.h"
#include "config_dialog/formconfig.h"
#include "tests/support/tempfolder.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QResource>
#include <QSize>
#include <QString>
#include <gtest/gtest.h>
#include <set>
#include <utility>

namespace {

const char *const iconPath = ":/qptConfigurator/QPT ico.ico";
const char *const logoPath = ":/qptConfigurator/QPT_logo.png";

TEST(Resources, ExistUnderTheirNamesStoredUncompressed)
{
    for (const char *path : {iconPath, logoPath}) {
        SCOPED_TRACE(path);
        QResource resource(QString::fromUtf8(path));
        ASSERT_TRUE(resource.isValid());
        EXPECT_GT(resource.size(), 0);
        EXPECT_EQ(resource.compressionAlgorithm(), QResource::NoCompression);
        QFile file(QString::fromUtf8(path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.size(), resource.size());
    }
}

TEST(Resources, IconHoldsNineSquareImagesWithAlpha)
{
    QImageReader reader(QString::fromUtf8(iconPath));
    ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
    EXPECT_EQ(reader.format(), "ico");
    ASSERT_EQ(reader.imageCount(), 9);

    std::set<int> sides;
    for (int i = 0; i < reader.imageCount(); ++i) {
        ASSERT_TRUE(reader.jumpToImage(i));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << "image " << i << ": " << reader.errorString().toStdString();
        EXPECT_EQ(image.width(), image.height()) << "image " << i;
        EXPECT_TRUE(image.hasAlphaChannel()) << "image " << i;
        // The rounded corners are see-through (the smallest sizes smooth them a little), the
        // middle is not.
        EXPECT_LT(qAlpha(image.pixel(0, 0)), 64) << "image " << i;
        EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255) << "image " << i;
        sides.insert(image.width());
    }
    EXPECT_EQ(sides, (std::set<int>{16, 20, 24, 32, 40, 48, 64, 128, 256}));

    // What the window icon offers to the window system.
    const QList<QSize> available = QIcon(QString::fromUtf8(iconPath)).availableSizes();
    EXPECT_EQ(available.size(), 9);
    EXPECT_TRUE(available.contains(QSize(16, 16)));
    EXPECT_TRUE(available.contains(QSize(256, 256)));
}

TEST(Resources, IconImagesAreAllBitmaps)
{
    // A PNG image inside the icon makes Qt load every image format plugin to read it.
    QFile file(QString::fromUtf8(iconPath));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray icon = file.readAll();
    ASSERT_GE(icon.size(), 6);
    const auto word = [&icon](int at) { return quint16(uchar(icon[at]) | uchar(icon[at + 1]) << 8); };
    const auto dword = [&](int at) { return quint32(word(at)) | quint32(word(at + 2)) << 16; };
    const int count = word(4);
    ASSERT_EQ(count, 9);
    for (int i = 0; i < count; ++i) {
        const int entry = 6 + 16 * i;
        ASSERT_LE(entry + 16, icon.size());
        const quint32 size = dword(entry + 8);
        const quint32 offset = dword(entry + 12);
        ASSERT_LE(qint64(offset) + size, icon.size()) << "image " << i;
        // A bitmap starts with its BITMAPINFOHEADER, whose first field is its size, 40.
        EXPECT_EQ(dword(int(offset)), 40u) << "image " << i;
        EXPECT_FALSE(icon.mid(int(offset), 4) == QByteArray("\x89PNG", 4)) << "image " << i;
    }
}

TEST(Resources, TheDialogSharesTheIconTheLauncherDecoded)
{
    TempFolder user;
    qptConfigurator window;
    const QIcon launcherIcon = window.windowIcon();
    ASSERT_FALSE(launcherIcon.isNull());
    FormConfig dialog(&window, QString::fromStdString(user.path()));
    // The same images, not a second reading of the file.
    EXPECT_EQ(dialog.windowIcon().cacheKey(), launcherIcon.cacheKey());
}

TEST(Resources, ADialogWithoutTheLauncherReadsTheIconForTheNormalModeOnly)
{
    TempFolder user;
    FormConfig dialog(nullptr, QString::fromStdString(user.path()));
    const QIcon icon = dialog.windowIcon();
    EXPECT_EQ(icon.availableSizes(QIcon::Normal, QIcon::Off).size(), 9);
    EXPECT_TRUE(icon.availableSizes(QIcon::Active, QIcon::Off).isEmpty());
    EXPECT_EQ(
        icon.pixmap(QSize(48, 48)).toImage().convertToFormat(QImage::Format_ARGB32),
        QIcon(QString::fromUtf8(iconPath)).pixmap(QSize(48, 48)).toImage().convertToFormat(QImage::Format_ARGB32));
}

// The launcher's logo as it was drawn before the build held the logo at the label's size: the
// 600 x 120 logo, stretched over the label by the label itself while it paints.
QImage logoAsScaledWhilePainting()
{
    qptConfigurator window;
    QLabel *label = window.findChild<QLabel *>(QStringLiteral("label"));
    QImageReader reader(QString::fromUtf8(logoPath), "png");
    label->setPixmap(QPixmap::fromImage(reader.read()));
    return label->grab().toImage();
}

TEST(Resources, LauncherDrawsTheLogoPixelForPixelAsWhenItWasScaledWhilePainting)
{
    qptConfigurator window;
    const QLabel *label = window.findChild<QLabel *>(QStringLiteral("label"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->hasScaledContents());
    ASSERT_FALSE(label->pixmap().isNull());
    // One image pixel to a screen pixel: nothing left to scale.
    if (label->devicePixelRatio() == 1)
        EXPECT_EQ(label->pixmap().size(), label->size());

    const QImage drawn = const_cast<QLabel *>(label)->grab().toImage();
    const QImage before = logoAsScaledWhilePainting();
    ASSERT_EQ(drawn.size(), before.size());
    ASSERT_EQ(drawn.format(), before.format());
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            differing += drawn.pixel(x, y) != before.pixel(x, y);
    EXPECT_EQ(differing, 0) << "of " << drawn.width() * drawn.height() << " pixels";
}

TEST(Resources, TheLogoAtTheLabelsSizeIsTheLogoScaledSmoothly)
{
    QImageReader reader(QString::fromUtf8(logoPath), "png");
    const QImage scaled = reader.read()
                              .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                              .scaled(QSize(601, 131), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QResource shown(QStringLiteral(":/qptConfigurator/QPT_logo_601x131.argb32p"));
    ASSERT_TRUE(shown.isValid());
    EXPECT_EQ(shown.compressionAlgorithm(), QResource::NoCompression);
    ASSERT_EQ(shown.size(), 601 * 131 * 4);
    const QImage pixels(shown.data(), 601, 131, 601 * 4, QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(pixels, scaled);
}

TEST(Resources, LogoIs600By120WithRealTransparency)
{
    QImageReader reader(QString::fromUtf8(logoPath));
    EXPECT_EQ(reader.format(), "png");
    const QImage logo = reader.read();
    ASSERT_FALSE(logo.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(logo.size(), QSize(600, 120));
    ASSERT_TRUE(logo.hasAlphaChannel());

    // A background that shows through and a drawing that covers it: an alpha channel that is
    // all opaque or all clear would pass the flag above but not this.
    int clear = 0;
    int opaque = 0;
    for (int y = 0; y < logo.height(); ++y) {
        for (int x = 0; x < logo.width(); ++x) {
            const int alpha = qAlpha(logo.pixel(x, y));
            clear += alpha == 0;
            opaque += alpha == 255;
        }
    }
    const int pixels = logo.width() * logo.height();
    EXPECT_GT(clear, pixels / 4);
    EXPECT_GT(opaque, pixels / 20);
}

} // namespace
