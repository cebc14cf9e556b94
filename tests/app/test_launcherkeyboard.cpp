// SPDX-License-Identifier: MIT
// The launcher from the keyboard: Tab goes along its buttons as they are laid out, left to right,
// and Return presses the focused one, as Space does.
#include "app/qptconfigurator.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Drives a real launcher window with simulated keys and checks where the focus goes and what
// Return does. Each test gets a fresh window, which must be active before keys are sent, because
// the focus is read from the application. The working directory is saved before the launcher is
// built and restored after it is destroyed, so a change made in between does not reach the next
// test.
class LauncherKeyboard : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(getcwd(previousDirectory, sizeof previousDirectory), previousDirectory);
        launcher = std::make_unique<qptConfigurator>();
        launcher->show();
        QApplication::setActiveWindow(launcher.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(launcher.get()));
    }
    void TearDown() override
    {
        launcher.reset();
        ASSERT_EQ(chdir(previousDirectory), 0);
    }

    QPushButton *button(const char *name) const { return launcher->findChild<QPushButton *>(name); }

    // Without a focused widget this gives "nothing", so a comparison fails with a readable name
    // instead of dereferencing null.
    std::string focused() const
    {
        QWidget *w = QApplication::focusWidget();
        return w ? w->objectName().toStdString() : "nothing";
    }

    char previousDirectory[4096];
    std::unique_ptr<qptConfigurator> launcher;
};

// The window opens with the focus on OK, its main action, as it always has.
TEST_F(LauncherKeyboard, TabGoesRoundTheButtonsLeftToRight)
{
    EXPECT_EQ(focused(), "butOK");
    std::vector<std::string> forwards, backwards;
    for (int i = 0; i < 3; ++i) {
        // The focus is fetched anew for each key, since the previous one moved it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forwards.push_back(focused());
    }
    // Starts where the first loop ended: three Tabs from butOK come back to butOK, so the backward
    // round begins there too.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        backwards.push_back(focused());
    }
    EXPECT_EQ(forwards, (std::vector<std::string>{"butCancel", "butConfig", "butOK"}));
    EXPECT_EQ(backwards, (std::vector<std::string>{"butConfig", "butCancel", "butOK"}));
}

TEST_F(LauncherKeyboard, ReturnOnExitClosesTheWindow)
{
    button("butCancel")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button("butCancel"), Qt::Key_Return);
    // The window can still be asked after closing, as `launcher` owns it until `TearDown`.
    EXPECT_FALSE(launcher->isVisible());
}

TEST_F(LauncherKeyboard, ReturnOnConfigureOpensTheDialog)
{
    QString opened;
    // Queued before the key press, because the modal dialog holds up `keyClick` until it closes.
    // The timer fires in the dialog's own event loop, notes the title and closes it; if no dialog
    // is up, `opened` stays empty and the title check fails.
    QTimer::singleShot(0, [&opened] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            opened = dialog->windowTitle();
            dialog->close();
        }
    });
    button("butConfig")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button("butConfig"), Qt::Key_Return);
    EXPECT_EQ(opened.toStdString(), "Quellport Configurator");
    EXPECT_TRUE(launcher->isVisible());
}

} // namespace
