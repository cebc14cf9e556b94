// SPDX-License-Identifier: MIT
// The Qt forms of the input and message stand-ins that the program installs at start-up.
#include "platform/qt/keystatefilter.h"
#include "platform/standin.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Feeds key, mouse and application events to a shown widget and checks what GetAsyncKeyState then
// answers. The filter is installed on the application object, so it sees the events sent to the
// window before the window does. The key states live outside the filter and would carry over from
// one test to the next, so both set-up and tear-down release all keys.
class KeyStateFilterTest : public testing::Test {
protected:
    void SetUp() override
    {
        standin::releaseAllKeys();
        qApp->installEventFilter(&filter);
        window.show();
    }
    void TearDown() override
    {
        qApp->removeEventFilter(&filter);
        standin::releaseAllKeys();
    }

    KeyStateFilter filter;
    QWidget window;
};

// Looks at the high bit alone, set while the key is down. The query itself uses up the low bit,
// which reports a press since the last query.
bool held(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }

struct KeyCase {
    Qt::Key key;
    int vk;
};

TEST_F(KeyStateFilterTest, EveryKeyOfTheKeyboardConfigurationsIsTracked)
{
    const KeyCase keys[] = {{Qt::Key_A, 0x41},
                            {Qt::Key_Z, 0x5A},
                            {Qt::Key_Left, VK_LEFT},
                            {Qt::Key_Right, VK_RIGHT},
                            {Qt::Key_Comma, VK_OEM_COMMA},
                            {Qt::Key_Period, VK_OEM_PERIOD},
                            {Qt::Key_Space, VK_SPACE},
                            {Qt::Key_Control, VK_CONTROL}};
    for (const KeyCase &k : keys) {
        QTest::keyPress(&window, k.key);
        EXPECT_TRUE(held(k.vk)) << k.vk;
        QTest::keyRelease(&window, k.key);
        // Exactly 0 is right here because held above has already used up the low bit of this
        // press.
        EXPECT_EQ(GetAsyncKeyState(k.vk), 0) << k.vk;
    }
}

// A key pressed and released between two queries still counts once, through the low bit.
TEST_F(KeyStateFilterTest, APressBetweenQueriesIsSeenOnce)
{
    QTest::keyClick(&window, Qt::Key_A);
    EXPECT_EQ(GetAsyncKeyState(0x41), 1);
    EXPECT_EQ(GetAsyncKeyState(0x41), 0);
}

TEST_F(KeyStateFilterTest, AutoRepeatKeepsTheKeyHeld)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier);
    QApplication::sendEvent(&window, &press);
    // The last argument marks the release as auto-repeat: the key is still down, so this must not
    // count as letting go.
    QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_Z, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(&window, &repeatRelease);
    EXPECT_TRUE(held(0x5A));
}

TEST_F(KeyStateFilterTest, MouseButtonsAreTrackedAndOtherKeysIgnored)
{
    QTest::mousePress(&window, Qt::RightButton);
    EXPECT_TRUE(held(VK_RBUTTON));
    EXPECT_FALSE(held(VK_LBUTTON));
    QTest::mouseRelease(&window, Qt::RightButton);
    EXPECT_FALSE(held(VK_RBUTTON));
    QTest::mousePress(&window, Qt::LeftButton);
    EXPECT_TRUE(held(VK_LBUTTON));
    QTest::mouseRelease(&window, Qt::LeftButton);
    EXPECT_EQ(KeyStateFilter::virtualKeyOf(Qt::Key_F1), 0);
}

TEST_F(KeyStateFilterTest, LosingTheApplicationFocusReleasesEverything)
{
    QTest::keyPress(&window, Qt::Key_Left);
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QApplication::sendEvent(qApp, &deactivate);
    // No query came between the press and the deactivation, so 0 shows that the low bit is dropped
    // along with the high one.
    EXPECT_EQ(GetAsyncKeyState(VK_LEFT), 0);
}

} // namespace
