// SPDX-License-Identifier: MIT
#include "settings/settingsfilewriter.h"
#include "tests/support/tempfolder.h"

#include <clocale>
#include <filesystem>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

TEST(SettingsFileWriter, WritesCrLfAndClassicNumbers)
{
    TempFolder folder;
    SettingsFileWriter writer(folder.file("a.ini"));
    writer.print("[S]\n");
    writer.print("F=%f\n", 1.0);
    writer.print("N=%d\n\n", -3);
    ASSERT_TRUE(writer.commit()) << writer.error();
    EXPECT_EQ(folder.read("a.ini"), "[S]\r\nF=1.000000\r\nN=-3\r\n\r\n");
    EXPECT_FALSE(folder.exists("a.ini.tmp"));
}

TEST(SettingsFileWriter, ReplacesTheOldFileWhole)
{
    TempFolder folder;
    folder.write("a.ini", std::string(4000, 'x'));
    SettingsFileWriter writer(folder.file("a.ini"));
    writer.print("short\n");
    ASSERT_TRUE(writer.commit());
    EXPECT_EQ(folder.read("a.ini"), "short\r\n");
}

// A folder where the temporary file must go makes the write fail for every user, root included.
TEST(SettingsFileWriter, FailureLeavesTheOldFileAndSaysWhy)
{
    TempFolder folder;
    folder.write("cfg/a.ini", "old\r\n");
    folder.makeFolder("cfg/a.ini.tmp");
    SettingsFileWriter writer(folder.file("cfg/a.ini"));
    writer.print("new\n");
    EXPECT_FALSE(writer.commit());
#ifdef _WIN32
    // Opening a folder as a file is refused there without naming the folder.
    EXPECT_NE(writer.error().find("Permission denied"), std::string::npos) << writer.error();
#else
    EXPECT_NE(writer.error().find("directory"), std::string::npos) << writer.error();
#endif
    EXPECT_EQ(folder.read("cfg/a.ini"), "old\r\n");
}

// The temporary file is written, but it cannot replace a folder of the settings file's name.
TEST(SettingsFileWriter, FailedReplaceRemovesTheTemporaryFileAndSaysWhy)
{
    TempFolder folder;
    folder.makeFolder("cfg/a.ini");
    SettingsFileWriter writer(folder.file("cfg/a.ini"));
    writer.print("new\n");
    EXPECT_FALSE(writer.commit());
    EXPECT_FALSE(writer.error().empty());
    EXPECT_EQ(writer.error().find("unknown"), std::string::npos) << writer.error();
    EXPECT_EQ(writer.error().find_first_of("\r\n"), std::string::npos) << writer.error();
    EXPECT_FALSE(folder.exists("cfg/a.ini.tmp"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("cfg/a.ini")));
}

// Windows keeps no write permission on folders: the read-only attribute does not stop new files.
#ifndef _WIN32
TEST(SettingsFileWriter, ReadOnlyFolderFailsForOrdinaryUsers)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    TempFolder folder;
    folder.write("cfg/a.ini", "old\r\n");
    chmod(folder.file("cfg").c_str(), 0555);
    SettingsFileWriter writer(folder.file("cfg/a.ini"));
    writer.print("new\n");
    EXPECT_FALSE(writer.commit());
    EXPECT_FALSE(writer.error().empty());
    chmod(folder.file("cfg").c_str(), 0755);
    EXPECT_EQ(folder.read("cfg/a.ini"), "old\r\n");
}
#endif

TEST(SettingsFileWriter, MissingFolderFails)
{
    TempFolder folder;
    SettingsFileWriter writer(folder.file("nowhere/a.ini"));
    writer.print("x\n");
    EXPECT_FALSE(writer.commit());
    EXPECT_NE(writer.error().find("No such file"), std::string::npos) << writer.error();
    EXPECT_FALSE(folder.exists("nowhere"));
}

TEST(SettingsFileWriter, FloatFormatIgnoresTheProcessLocale)
{
    std::string previous = std::setlocale(LC_ALL, nullptr);
    bool comma = false;
    for (const char *name : {"de_DE.UTF-8", "fr_FR.UTF-8", "it_IT.UTF-8",
#ifdef _WIN32
                             "German_Germany.1252",
#endif
         })
        if (std::setlocale(LC_ALL, name) && std::localeconv()->decimal_point[0] == ',') {
            comma = true;
            break;
        }
    ASSERT_TRUE(comma) << "no locale with a decimal comma (the build makes de_DE.UTF-8 under LOCPATH)";
    TempFolder folder;
    SettingsFileWriter writer(folder.file("a.ini"));
    writer.print("%f", -0.25);
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(writer.text(), "-0.250000");
}

} // namespace
