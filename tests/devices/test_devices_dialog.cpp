// SPDX-License-Identifier: MIT
// The dialog's monitor on uinput devices of the tests' own while they are unplugged and plugged in
// again through the kernel: the device's node goes and comes back, as a USB wheel's does.
#include "tests/devices/testdevices.h"
#include "tests/support/dialogfixture.h"

#include <QComboBox>
#include <QProgressBar>
#include <linux/input.h>

namespace {

class DevicesDialog : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // Steering on the wheel's X axis, assigned by hand: the wheel comes second in the list, after
        // the pedals of a lower vendor ID.
        writeCfg("controls.ini", "[CONFIG]\r\nTYPE=-1\r\n\r\n[STEER]\r\nJOY=1\r\nAXLE=0\r\nLOCK=900\r\n");
        writeCfg("ctype.ini", "[CONFIG]\r\nFILE=CUSTOM..\r\n");
    }

    // The first poll of a device, or of one plugged in again, acquires it and reads zero.
    void ticks(int count = 2)
    {
        for (int i = 0; i < count; ++i)
            tick();
    }
    int bar(const char *name) { return widget<QProgressBar>(name)->value(); }
    std::vector<std::string> listed()
    {
        std::vector<std::string> names;
        auto *controllers = widget<QComboBox>("cmbControllers");
        for (int index = 0; index < controllers->count(); ++index)
            names.push_back(controllers->itemText(index).toStdString());
        return names;
    }
    void steer(UinputDevice &wheel, int value)
    {
        wheel.setAxis(ABS_X, value);
        wheel.report();
    }
};

TEST_F(DevicesDialog, AnUnpluggedDeviceReadsZeroAndAgainAtItsIndexWhenBackAndTheNextDialogListsItInItsPlace)
{
    UinputDevice wheel(racingWheel());
    UinputDevice pedals(pedalSet());
    ASSERT_TRUE(wheel.isPlugged() && pedals.isPlugged());
    open();
    const std::vector<std::string> both{"Test Pedal Set", "Test Racing Wheel"};
    EXPECT_EQ(listed(), both);

    steer(wheel, 65535);
    ticks();
    EXPECT_EQ(bar("prgCustomSteer"), 100);

    wheel.unplug();
    ticks();
    EXPECT_EQ(bar("prgCustomSteer"), 0);
    EXPECT_EQ(dialog->joysticks().getJoystick(1)->getAxis(0), 0.0f);

    ASSERT_TRUE(wheel.plug());
    steer(wheel, 0);
    ticks(3);
    EXPECT_EQ(dialog->joysticks().getJoystickCount(), 2);
    EXPECT_EQ(bar("prgCustomSteer"), -100);

    // Plugged in while the dialog is open: the list is the one the dialog was opened with.
    {
        UinputDevice pad(xboxStylePad());
        ASSERT_TRUE(pad.isPlugged());
        ticks();
        EXPECT_EQ(listed(), both);
        EXPECT_EQ(dialog->joysticks().getJoystickCount(), 2);
        EXPECT_EQ(bar("prgCustomSteer"), -100);
    }

    // The next dialog lists the devices by their IDs, not in the order they were plugged in: the
    // wheel, plugged in again after the pedals, keeps its place, and the steering bound to it
    // follows it still.
    open();
    EXPECT_EQ(listed(), both);
    pedals.setAxis(ABS_X, 0);
    pedals.report();
    steer(wheel, 65535);
    ticks();
    EXPECT_EQ(bar("prgCustomSteer"), 100);
}

} // namespace
