// SPDX-License-Identifier: MIT
// The Qt forms of the input and message stand-ins that the program installs at start-up.
#include "platform/qt/keystatefilter.h"
#include "platform/qt/qtstandins.h"
#include "platform/standin.h"
#include "tests/support/capturedoutput.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Sends synthetic Qt input through the application and checks what the Windows-style calls then
// report. In the key tests a KeyStateFilter installed on the application sees the window's events,
// and GetAsyncKeyState reads back the state they leave. In the box tests MessageBoxA blocks in a
// modal Qt box while a timer queued beforehand inspects and answers it. Key state and the message
// box handler are shared by the whole process, so the fixtures reset them around each test.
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
        // The filter goes first, so no later event can mark a key as down after the final release.
        qApp->removeEventFilter(&filter);
        standin::releaseAllKeys();
    }

    KeyStateFilter filter;
    QWidget window;
};

// Tests only the high bit, which means down at this moment. The query also uses up the low bit, so
// a call to this changes what the next GetAsyncKeyState returns.
bool held(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }

struct KeyCase {
    Qt::Key key;
    // For letters the virtual key code is the capital's ASCII code, such as 0x41 for A.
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
        // The whole value is compared, low bit included. It is 0 only because held() above already
        // took the press; without that query the result here would be 1.
        EXPECT_EQ(GetAsyncKeyState(k.vk), 0) << k.vk;
    }
}

// A key pressed and released between two queries still counts once, through the low bit.
TEST_F(KeyStateFilterTest, APressBetweenQueriesIsSeenOnce)
{
    // Press and release both arrive before any query, so the high bit is clear again and only the
    // low bit is left for the first query to take.
    QTest::keyClick(&window, Qt::Key_A);
    EXPECT_EQ(GetAsyncKeyState(0x41), 1);
    EXPECT_EQ(GetAsyncKeyState(0x41), 0);
}

TEST_F(KeyStateFilterTest, AutoRepeatKeepsTheKeyHeld)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier);
    QApplication::sendEvent(&window, &press);
    // The last argument marks the release as auto-repeat. No repeated press follows it, so the key
    // can still be held only if the filter ignored this release.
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
    // 0 stands for a key without a virtual key code here.
    EXPECT_EQ(KeyStateFilter::virtualKeyOf(Qt::Key_F1), 0);
}

TEST_F(KeyStateFilterTest, LosingTheApplicationFocusReleasesEverything)
{
    QTest::keyPress(&window, Qt::Key_Left);
    // No release is ever sent for the arrow key, as when the user lets go of it in another
    // application.
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QApplication::sendEvent(qApp, &deactivate);
    // Nothing queried the key since its press, so 0 requires the pending low bit to be dropped
    // along with the high one.
    EXPECT_EQ(GetAsyncKeyState(VK_LEFT), 0);
}

// MessageBoxA as Windows answers it: the ID of the button pressed.
struct BoxCase {
    const char *test;
    UINT type;
    // What the user does with the box.
    std::function<void(QMessageBox &)> user;
    int result;
    QMessageBox::StandardButtons buttons;
    // NoButton skips the check of the default button.
    QMessageBox::StandardButton defaultButton;
    QMessageBox::Icon icon;
};

void PrintTo(const BoxCase &c, std::ostream *os) { *os << c.test; }

// The button must be one the box shows, since button() gives null for any other.
void press(QMessageBox &box, QMessageBox::StandardButton button) { box.button(button)->click(); }

class QtMessageBox : public testing::TestWithParam<BoxCase> {
protected:
    void SetUp() override
    {
        // Needed before each case, because TearDown takes the handler out again.
        installQtStandIns(*qApp);
        owner.setWindowTitle("owner");
        owner.show();
    }
    void TearDown() override { standin::setMessageBoxHandler(nullptr); }

    QWidget owner;
};

TEST_P(QtMessageBox, AnswersWithTheButtonPressedInFrontOfItsOwner)
{
    const BoxCase &c = GetParam();
    bool shown = false;
    // Queued before the call because MessageBoxA returns only once the box is answered; the box's
    // own event loop fires the timer.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // A failure here leaves only the callback, so shown stays false and the check after the
        // call fails too.
        ASSERT_NE(box, nullptr);
        shown = true;
        EXPECT_EQ(box->parentWidget(), &owner);
        EXPECT_EQ(box->windowTitle(), "Caption");
        EXPECT_EQ(box->text(), "Keep it?");
        EXPECT_EQ(box->standardButtons(), c.buttons);
        if (c.defaultButton != QMessageBox::NoButton)
            EXPECT_EQ(box->defaultButton(), box->button(c.defaultButton));
        EXPECT_EQ(box->icon(), c.icon);
        // Comes last, since the answer closes the box that the checks above read.
        c.user(*box);
    });
    EXPECT_EQ(MessageBoxA(reinterpret_cast<HWND>(owner.winId()), "Keep it?", "Caption", c.type), c.result);
    // The result alone would not prove that a box appeared: the plain form also answers IDOK to
    // MB_OK.
    EXPECT_TRUE(shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QtMessageBox,
    testing::Values(BoxCase{"Ok", MB_OK, [](QMessageBox &box) { press(box, QMessageBox::Ok); }, IDOK, QMessageBox::Ok,
                            QMessageBox::NoButton, QMessageBox::NoIcon},
                    BoxCase{"WarningClosedWithEscape", MB_OK | MB_ICONWARNING,
                            [](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_Escape); }, IDOK, QMessageBox::Ok,
                            QMessageBox::NoButton, QMessageBox::Warning},
                    BoxCase{"Yes", MB_YESNO | MB_ICONQUESTION, [](QMessageBox &box) { press(box, QMessageBox::Yes); },
                            IDYES, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, QMessageBox::Question},
                    BoxCase{"No", MB_YESNO | MB_ICONQUESTION, [](QMessageBox &box) { press(box, QMessageBox::No); },
                            IDNO, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, QMessageBox::Question},
                    BoxCase{"ReturnTakesTheDefaultYes", MB_YESNO,
                            [](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_Return); }, IDYES,
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, QMessageBox::NoIcon},
                    BoxCase{"ReturnTakesTheDefaultNo", MB_YESNO | MB_DEFBUTTON2,
                            [](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_Return); }, IDNO,
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No, QMessageBox::NoIcon},
                    BoxCase{"TheLetterOfYes", MB_YESNO | MB_DEFBUTTON2,
                            [](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_Y); }, IDYES,
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No, QMessageBox::NoIcon},
                    // Windows offers no way out of a Yes-or-No box but its buttons; here Escape is one, and
                    // it changes nothing, as No does.
                    BoxCase{"EscapeIsNo", MB_YESNO, [](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_Escape); },
                            IDNO, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, QMessageBox::NoIcon}),
    [](const testing::TestParamInfo<BoxCase> &info) { return std::string(info.param.test); });

// Without a form of its own (no GUI yet, a tool without one), the text goes to standard error and
// the box answers as a user who only confirms it.
TEST(PlainMessageBox, WritesTheTextAndAnswersWithTheDefaultButton)
{
    standin::setMessageBoxHandler(nullptr);
    const struct {
        UINT type;
        int result;
    } cases[] = {{MB_OK, IDOK},
                 {MB_OK | MB_ICONWARNING, IDOK},
                 {MB_YESNO | MB_ICONQUESTION, IDYES},
                 {MB_YESNO | MB_DEFBUTTON2, IDNO}};
    for (const auto &c : cases) {
        // A new capture for each case, so the text compared is that of one call. The type changes
        // the answer but not the line written.
        CapturedOutput error(stderr);
        EXPECT_EQ(MessageBoxA(nullptr, "Keep it?", "Caption", c.type), c.result) << c.type;
        EXPECT_EQ(error.text(), "Caption: Keep it?\n");
    }
}

} // namespace
