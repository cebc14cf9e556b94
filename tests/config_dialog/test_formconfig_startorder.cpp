// SPDX-License-Identifier: MIT
// The order of the dialog's start: its first frame, then the joystick manager and the controls that
// depend on it; and OK or closing before the manager has started.
#include "platform/sdl/directinputhook.h"
#include "tests/support/capturedoutput.h"
#include "tests/support/joystickdialogfixture.h"
#include "tests/support/virtualjoystick.h"

#include <QComboBox>
#include <QEvent>
#include <QObject>
#include <QProgressBar>
#include <QTest>
#include <map>
#include <string>

namespace {

// The settings that OK is compared on. The same list serves for reading them, for deleting them
// between two runs and for proving that closing wrote none.
const char *const settingsFiles[] = {"video.ini", "lang.ini", "controls.ini", "ctype.ini"};

// Notes, at the dialog's first paint, whether its joystick manager had started by then.
class FirstPaint : public QObject {
public:
    // The filter is installed on the dialog itself and keeps a reference to it, so the dialog must
    // exist for as long as events can reach the filter.
    explicit FirstPaint(FormConfig &dialog, bool closeThen = false) : dialog(dialog), closeThen(closeThen)
    {
        dialog.installEventFilter(this);
    }

    bool painted = false;
    bool joysticksStartedBefore = false;
    // -1 means that no paint was seen, which keeps it apart from a list that was empty at the
    // first paint.
    int controllersListedBefore = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A filter runs before the dialog handles the event, so the values are those from before
        // the frame is drawn. Later paints are ignored, or they would overwrite them with the
        // state after the start.
        if (watched == &dialog && event->type() == QEvent::Paint && !painted) {
            painted = true;
            joysticksStartedBefore = dialog.joysticksStarted();
            controllersListedBefore = dialog.findChild<QComboBox *>("cmbControllers")->count();
            // As Escape pressed while the first frame is on its way.
            if (closeThen)
                dialog.reject();
        }
        // False passes the event on, so the dialog still paints.
        return false;
    }

private:
    FormConfig &dialog;
    bool closeThen;
};

class StartOrder : public JoystickDialogTest {
protected:
    // The dialog as the launcher builds it, before its event loop has run.
    FormConfig &build()
    {
        // The new dialog is complete before the assignment destroys the one it replaces, so after
        // open() two exist for a moment.
        dialog = std::make_unique<FormConfig>(nullptr, userFolder);
        return *dialog;
    }

    // Takes a snapshot by file name. A missing file gets a marker text, so two snapshots differ
    // when only one run wrote it.
    std::map<std::string, std::string> settings() const
    {
        std::map<std::string, std::string> files;
        for (const char *file : settingsFiles)
            files[file] = cfgExists(file) ? cfg(file) : "(missing)";
        return files;
    }

    // Removing a file that does not exist is no error here, so any subset of the four may be
    // present.
    void removeSettings() const
    {
        for (const char *file : settingsFiles)
            std::filesystem::remove(user.file(std::string("Quellport/cfg/") + file));
    }
};

TEST_F(StartOrder, TheFirstFrameComesBeforeTheJoystickManagerAndTheJoystickListFillsInThen)
{
    VirtualJoystick wheel("Wheel", 8, 32);
    wheel.setAxisInRange(0, 5000);
    FormConfig &form = build();
    auto *controllers = widget<QComboBox>("cmbControllers");
    EXPECT_FALSE(form.joysticksStarted());
    EXPECT_EQ(form.joysticks().getJoystickCount(), 0);
    // Ticks before the start leave the monitor as it is.
    ticks();
    EXPECT_EQ(widget<QProgressBar>("prgAxisX")->value(), 0);

    FirstPaint firstPaint(form);
    form.show();
    waitForJoysticks();
    // Without a paint joysticksStartedBefore would keep its initial false, and the next check
    // would pass without having tested anything.
    ASSERT_TRUE(firstPaint.painted);
    EXPECT_FALSE(firstPaint.joysticksStartedBefore);
    EXPECT_EQ(firstPaint.controllersListedBefore, 0);

    ASSERT_EQ(controllers->count(), 1);
    EXPECT_EQ(controllers->itemText(0), "Wheel");
    EXPECT_EQ(controllers->currentIndex(), 0);
    ticks();
    EXPECT_EQ(widget<QProgressBar>("prgAxisX")->value(), 50);
    EXPECT_EQ(widget<QProgressBar>("prgCustomSteer")->value(), 50);
}

TEST_F(StartOrder, OkBeforeTheManagerStartedWritesWhatOkAfterItWrites)
{
    VirtualJoystick wheel("Wheel", 8, 32);
    VirtualJoystick pedals("Pedals", 8, 32);
    writePreset("Wheel.ini", "[CONFIG]\r\nTYPE=-1\r\n[THROTTLE]\r\nJOY=1\r\nAXLE=2\r\n");
    writeCfg("ctype.ini", "[CONTROLS]\r\nNAME=Wheel\r\n");

    open();
    // The direct connection runs the slot inside this call, so the files can be read as soon as it
    // returns.
    QMetaObject::invokeMethod(dialog.get(), "on_butOK_clicked", Qt::DirectConnection);
    const std::map<std::string, std::string> afterStart = settings();
    // CON1=Pedals proves that the reference run knew the devices. Two runs that both lacked them
    // would also compare equal.
    ASSERT_NE(afterStart.at("controls.ini").find("CON1=Pedals"), std::string::npos) << afterStart.at("controls.ini");

    // Both runs must begin alike: what the first OK wrote is deleted and ctype.ini gets its
    // starting text again.
    removeSettings();
    writeCfg("ctype.ini", "[CONTROLS]\r\nNAME=Wheel\r\n");
    FormConfig &form = build();
    form.show();
    // show() alone does not start the manager. No events are processed before the click, so OK
    // meets a dialog whose joysticks are still unknown and has to start them itself.
    ASSERT_FALSE(form.joysticksStarted());
    QMetaObject::invokeMethod(dialog.get(), "on_butOK_clicked", Qt::DirectConnection);
    EXPECT_TRUE(form.joysticksStarted());
    EXPECT_EQ(settings(), afterStart);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(StartOrder, ClosingBeforeTheManagerStartedWritesNothingAndNeverStartsIt)
{
    VirtualJoystick wheel("Wheel", 8, 32);
    CapturedOutput output;
    FormConfig &form = build();
    // With true, the filter rejects the dialog from within its first paint, ahead of the manager's
    // start.
    FirstPaint firstPaint(form, true);
    form.show();
    // Ends as soon as the paint is seen; 60000 ms is only the upper limit.
    ASSERT_TRUE(QTest::qWaitFor([&firstPaint] { return firstPaint.painted; }, 60000));
    // What the first frame queued has run.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.joysticksStarted());
    EXPECT_EQ(form.joysticks().getJoystickCount(), 0);
    EXPECT_EQ(widget<QComboBox>("cmbControllers")->count(), 0);
    EXPECT_EQ(output.text().find("DirectInput initalized"), std::string::npos);
    for (const char *file : settingsFiles)
        EXPECT_FALSE(cfgExists(file)) << file;

    // Shown again, its next first frame starts them.
    form.removeEventFilter(&firstPaint);
    // The same dialog object is used again, so an early close must not rule out a later start.
    form.show();
    waitForJoysticks();
    EXPECT_EQ(widget<QComboBox>("cmbControllers")->count(), 1);
}

// Takes the place of the DirectInput factory and fails in the usual COM way, with a null result
// and an error code.
HRESULT failingDirectInput8Create(HINSTANCE, DWORD, REFIID, LPVOID *ppvOut, LPUNKNOWN)
{
    *ppvOut = nullptr;
    return DIERR_GENERIC;
}

// The dialog being started, and whether it had painted when the message came.
FirstPaint *messagePaint = nullptr;
// The message handler is a plain function and cannot capture locals, so it leaves its findings in
// these globals. The test clears them first.
std::string messageText;
bool paintedBeforeMessage = false;

// Answers IDOK at once, so no real box waits for a user.
int recordMessage(HWND, const char *text, const char *, UINT)
{
    messageText = text;
    paintedBeforeMessage = messagePaint && messagePaint->painted;
    return IDOK;
}

TEST_F(StartOrder, AManagerThatCannotStartShowsItsMessageAfterTheFirstFrame)
{
    // Both replacements outlive the dialog, which is destroyed inside the block, and are taken
    // back before the final checks.
    standin::setDirectInput8Create(failingDirectInput8Create);
    standin::setMessageBoxHandler(recordMessage);
    messageText.clear();
    paintedBeforeMessage = false;
    CapturedOutput output;
    {
        FormConfig &form = build();
        FirstPaint firstPaint(form);
        messagePaint = &firstPaint;
        EXPECT_EQ(messageText, "");
        form.show();
        waitForJoysticks();
        // Cleared before firstPaint leaves its scope, so a later message cannot reach a destroyed
        // object.
        messagePaint = nullptr;
        EXPECT_EQ(widget<QComboBox>("cmbControllers")->count(), 0);
        dialog.reset();
    }
    standin::setDirectInput8Create(nullptr);
    standin::setMessageBoxHandler(nullptr);
    // rfind from position 0 returns 0 only if the message begins with this text; whatever follows
    // it is left open.
    EXPECT_EQ(messageText.rfind("Can't create DirectInput object", 0), 0u) << messageText;
    EXPECT_TRUE(paintedBeforeMessage);
}

} // namespace
