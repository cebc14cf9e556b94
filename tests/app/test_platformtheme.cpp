// SPDX-License-Identifier: MIT
// The program under qt6ct, the platform theme Qt programs use outside KDE, with a configuration of
// this test's own: a dark palette and a large serif font. Built with test_captions.cpp, so every
// caption is measured under the theme too; the cases here show what the theme keeps.
#include "app/qptconfigurator.h"
#include "platform/qt/dialogfont.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QStringList>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

// The colour roles in QPalette's order, as qt6ct's colour schemes list them: a dark window and
// base, light text.
const char *const darkColours = "#ffe0e0e0, #ff404048, #ff606068, #ff505058, #ff202028, #ff303038, #ffe8e8e8, "
                                "#ffffffff, #ffe0e0e0, #ff18181c, #ff26262c, #ff000000, #ff3070b0, #ffffffff, "
                                "#ff60a0e0, #ffa060e0, #ff202024, #ff000000, #ff303034, #ffe0e0e0, #80e0e0e0";
const QColor themeWindow(0x26, 0x26, 0x2c);
const QColor themeBase(0x18, 0x18, 0x1c);
const QColor themeText(0xe8, 0xe8, 0xe8);
// Far larger than the dialog font: any caption measured in it is cut.
const char *const themeFont = "DejaVu Serif,14,-1,5,50,0,0,0,0,0";

void writeFile(const std::string &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out)
        std::abort();
}

// qt6ct reads $XDG_CONFIG_HOME/qt6ct/qt6ct.conf, which here is in the test's private home.
void writeThemeConfiguration()
{
    const std::string folder = makePrivateFolder(".config/qt6ct");
    const std::string colours = folder + "/dark.conf";
    writeFile(colours, std::string("[ColorScheme]\nactive_colors=") + darkColours + "\ninactive_colors=" + darkColours +
                           "\ndisabled_colors=" + darkColours + "\n");
    writeFile(folder + "/qt6ct.conf", "[Appearance]\ncolor_scheme_path=" + colours +
                                          "\ncustom_palette=true\nstyle=Fusion\nstandard_dialogs=default\n\n"
                                          "[Fonts]\ngeneral=\"" +
                                          themeFont + "\"\nfixed=\"" + themeFont + "\"\n");
}

class PlatformTheme : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(getcwd(previousDirectory, sizeof previousDirectory), previousDirectory);
        launcher = std::make_unique<qptConfigurator>();
        launcher->show();
        // qt6ct applies its configuration from the event loop.
        QApplication::processEvents();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        launcher.reset();
        ASSERT_EQ(chdir(previousDirectory), 0);
    }

    char previousDirectory[4096];
    std::unique_ptr<qptConfigurator> launcher;
};

TEST_F(PlatformTheme, ThePaletteIsTheThemes)
{
    for (const QPalette &palette : {QApplication::palette(), launcher->palette()}) {
        EXPECT_EQ(palette.color(QPalette::Active, QPalette::Window), themeWindow);
        EXPECT_EQ(palette.color(QPalette::Active, QPalette::Base), themeBase);
        EXPECT_EQ(palette.color(QPalette::Active, QPalette::Text), themeText);
    }
}

TEST_F(PlatformTheme, TheFontIsTheDialogFont)
{
    const QFont font = launcher->font();
    EXPECT_EQ(font.pixelSize(), 11);
    EXPECT_NE(font.family(), QFont("DejaVu Serif").family());
    EXPECT_EQ(font, QApplication::font());
}

TEST_F(PlatformTheme, TheThemeFontComesBackWhenTheUsersConfigurationChanges)
{
    // As qt6ct does when its configuration file changes while the program runs.
    QFont theirs;
    ASSERT_TRUE(theirs.fromString(themeFont));
    const QFont ours = QApplication::font();
    QApplication::setFont(theirs);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::font(), ours);
    EXPECT_EQ(launcher->font(), ours);
}

} // namespace

int main(int argc, char **argv)
{
    setUpPrivateEnvironment();
    writeThemeConfiguration();
    setenv("QT_QPA_PLATFORMTHEME", "qt6ct", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    installDialogFont(app);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
