// SPDX-License-Identifier: MIT
// The INI reader finds a key as plain text anywhere in its section, the first occurrence winning,
// and the simulator's own reader does the same. So in every file the tool writes, no key may occur
// inside an earlier line of its section: it would be read from there. Checked on the files as the
// tool's own writers write them.
#include "controller/ccontroller.h"
#include "joystick/zdirectinput.h"
#include "settings/controltypefile.h"
#include "settings/languagesettingsfile.h"
#include "settings/nbinireader.h"
#include "settings/videosettingsfile.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct Findings {
    int keys = 0;
    std::vector<std::string> problems;
};

// Each KEY=value line of the file at path: is KEY inside an earlier line of its section, and does
// the reader give this line's value for it?
Findings checkKeys(const std::string &path)
{
    Findings found;
    NBINIReader reader;
    reader.load(path);
    const std::string text = readFileBytes(path);
    std::string section;
    std::vector<std::string> earlier;
    for (std::string::size_type start = 0, end; start < text.size(); start = end + 2) {
        end = text.find("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        if (!line.empty() && line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            earlier.clear();
            continue;
        }
        const std::string::size_type equals = line.find('=');
        if (equals != std::string::npos) {
            ++found.keys;
            const std::string key = line.substr(0, equals);
            for (const std::string &before : earlier)
                if (before.find(key) != std::string::npos)
                    found.problems.push_back("[" + section + "] " + key + " is found in the earlier line " + before);
            if (reader.getString(section, key) != line.substr(equals + 1))
                found.problems.push_back("[" + section + "] " + key + " reads as " + reader.getString(section, key));
        }
        earlier.push_back(line);
    }
    return found;
}

void expectEveryKeyAtItsLine(const std::string &path)
{
    const Findings found = checkKeys(path);
    EXPECT_GT(found.keys, 0) << path;
    for (const std::string &problem : found.problems)
        ADD_FAILURE() << path << ": " << problem;
}

TEST(KeysInTheirSections, TheCheckSeesAKeyInsideAnEarlierLine)
{
    TempFolder folder;
    folder.write("bad.ini", "[GLANCE]\r\nJOYLEFT=1\r\nJOY=2\r\n[OTHER]\r\nJOY=3\r\n");
    const Findings found = checkKeys(folder.file("bad.ini"));
    EXPECT_EQ(found.keys, 3);
    EXPECT_EQ(found.problems, (std::vector<std::string>{"[GLANCE] JOY is found in the earlier line JOYLEFT=1",
                                                        "[GLANCE] JOY reads as 1"}));
}

TEST(KeysInTheirSections, VideoLanguageAndControlTypeFiles)
{
    TempFolder folder;
    for (const VideoSettings &values : {VideoSettings{1920, 1080, 32, 60, 1, 4, 0}, VideoSettings{}}) {
        ASSERT_TRUE(VideoSettingsFile().save(folder.file("video.ini"), values));
        expectEveryKeyAtItsLine(folder.file("video.ini"));
    }
    for (int code : {0, 1, 2}) {
        ASSERT_TRUE(LanguageSettingsFile().save(folder.file("lang.ini"), code));
        expectEveryKeyAtItsLine(folder.file("lang.ini"));
    }
    for (const char *entry : {"CUSTOM..", "Wheel and pedals", ""}) {
        ASSERT_TRUE(ControlTypeFile().save(folder.file("ctype.ini"), entry));
        expectEveryKeyAtItsLine(folder.file("ctype.ini"));
    }
}

// The controls file from models of every input source, with every binding set apart.
TEST(KeysInTheirSections, ControlsFile)
{
    const std::vector<std::function<void(CController &)>> models = {
        [](CController &) {},
        [](CController &c) {
            c.keyboardConf = 1;
            c.steer = {1, 3, 0.0f, 0.0f};
            c.throttle = {2, 4, -0.25f, 0.875f};
            c.brakes = {1, 5, 0.2f, -0.8f};
            c.clutch = {3, 6, 0.125f, 0.625f};
            c.cButton = {2, 17, 0.0f, 0.0f};
            c.cButtonUse = true;
            c.glanceJoyLeft = 3;
            c.glanceJoyRight = 4;
            c.glanceButtonLeft = 21;
            c.glanceButtonRight = 22;
            c.glanceWindow = true;
            c.forceFeedback = true;
        },
        [](CController &c) { c.padLayout = 5; },
    };
    TempFolder folder;
    ZDirectInput manager;
    for (const auto &fill : models) {
        CController c;
        c.setJoystickManager(&manager);
        fill(c);
        ASSERT_TRUE(c.writeControls(folder.file("controls.ini")));
        expectEveryKeyAtItsLine(folder.file("controls.ini"));
    }
}

} // namespace
