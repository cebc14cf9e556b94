// SPDX-License-Identifier: MIT
// The preset list and cfg/ctype.ini through the real dialog, whatever the presets are named and
// whatever the user's language: every preset is listed, in one order, and the one saved in
// ctype.ini is found again at the next opening.
#include "controller/ccontroller.h"
#include "tests/support/capturedoutput.h"
#include "tests/support/dialogfixture.h"

#include <QFile>
#include <QPushButton>
#include <QTest>
#include <clocale>
#include <sstream>
#include <vector>

namespace {

std::string preset(int steerJoy)
{
    return "[CONFIG]\r\nTYPE=-1\r\n\r\n[STEER]\r\nJOY=" + std::to_string(steerJoy) + "\r\n";
}

class PresetNames : public DialogTest {
protected:
    void ok() { QTest::mouseClick(widget<QPushButton>("butOK"), Qt::LeftButton); }
    void reopen()
    {
        dialog.reset();
        open();
    }
    int steerJoy() { return dialog->controllerModel()->steer.joy; }
};

// The user's locale as the process has it (Qt sets it from the environment at start), for one test.
class Locale {
public:
    // The first of the names the system knows: POSIX and Windows name a locale differently.
    explicit Locale(std::initializer_list<const char *> names) : previous(std::setlocale(LC_ALL, nullptr))
    {
        set = false;
        for (const char *name : names)
            if (!set)
                set = std::setlocale(LC_ALL, name);
    }
    ~Locale() { std::setlocale(LC_ALL, previous.c_str()); }
    bool set;

private:
    std::string previous;
};

// In Turkish the capital of i is İ and the small letter of I is ı, so a match or an order that
// folds case by the locale loses every name with an I in it.
TEST_F(PresetNames, TurkishLocaleListsEveryPresetAndKeepsTheSavedOne)
{
    for (const char *file : {"PRESET.INI", "MIXED.Ini", "lower.ini", "Istanbul.ini", "izmir.ini"})
        writePreset(file, preset(4));
    writePreset("Keyboard.ini", preset(0));
    const Locale turkish({"tr_TR.UTF-8", "Turkish_Turkey.1254"});
    ASSERT_TRUE(turkish.set) << "no Turkish locale (the build makes tr_TR.UTF-8 under LOCPATH)";
    open();
    EXPECT_EQ(entries(), QStringList({"Istanbul", "izmir", "Keyboard", "lower", "MIXED", "PRESET", "CUSTOM.."}));
    chooseEntry("PRESET");
    ok();
    EXPECT_EQ(cfg("ctype.ini"), "[CONFIG]\r\nFILE=PRESET\r\n");
    reopen();
    EXPECT_EQ(presetList()->currentText(), "PRESET");
    EXPECT_EQ(steerJoy(), 4);
}

struct NameCase {
    const char *name;
    std::string preset; // the file name less ".ini", as bytes
};

void PrintTo(const NameCase &c, std::ostream *os) { *os << c.name; }

class SavedPresetName : public PresetNames, public testing::WithParamInterface<NameCase> {};

TEST_P(SavedPresetName, IsTheFileNameAndFindsItsEntryAgain)
{
    const std::string &name = GetParam().preset;
    writePreset("Keyboard.ini", preset(0));
    writePreset(name + ".ini", preset(3));
    const QString shown = QFile::decodeName(QByteArray::fromStdString(name));
    open();
    chooseEntry(shown);
    ASSERT_EQ(steerJoy(), 3) << "the preset was not listed";
    ok();
    EXPECT_EQ(cfg("ctype.ini"), "[CONFIG]\r\nFILE=" + name + "\r\n");
    reopen();
    EXPECT_EQ(presetList()->currentText(), shown);
    EXPECT_EQ(steerJoy(), 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, SavedPresetName,
                         testing::Values(NameCase{"Ascii", "Wheel and pedals"}, NameCase{"Latin", "Lenkrad für G27"},
                                         NameCase{"Cyrillic", "Руль"}, NameCase{"Cjk", "方向盘"},
                                         NameCase{"NotUtf8", "Wheel \xff\xfe"}, NameCase{"OnlyNotUtf8", "\xc3\x28"}),
                         [](const testing::TestParamInfo<NameCase> &info) { return std::string(info.param.name); });

// Earlier versions saved the name as Latin-1 text; such a ctype.ini still finds its preset.
TEST_F(PresetNames, LatinOneNameOfEarlierVersionsFindsItsEntry)
{
    writePreset("Keyboard.ini", preset(0));
#ifdef _WIN32
    // File names in 8 bits are in the ANSI code page there, Latin-1 for this name (1252).
    writePreset("Lenkrad f\xfcr G27.ini", preset(3));
#else
    writePreset("Lenkrad für G27.ini", preset(3));
#endif
    writeCfg("ctype.ini", "[CONFIG]\r\nFILE=Lenkrad f\xfcr G27\r\n");
    open();
    EXPECT_EQ(presetList()->currentText(), "Lenkrad für G27");
    EXPECT_EQ(steerJoy(), 3);
}

// The custom entry keeps its name: a preset shown as "CUSTOM.." would be taken for it.
TEST_F(PresetNames, PresetNamedAsTheCustomEntryIsNotListed)
{
    writePreset("CUSTOM...ini", preset(5));
    writePreset("Keyboard.ini", preset(0));
    writeCfg("ctype.ini", "[CONFIG]\r\nFILE=CUSTOM..\r\n");
    CapturedOutput output;
    open();
    std::vector<std::string> named;
    std::istringstream lines(output.text());
    for (std::string line; std::getline(lines, line);)
        if (line.find("CUSTOM...ini") != std::string::npos)
            named.push_back(line);
    EXPECT_EQ(named, std::vector<std::string>(
                         {"controls preset " + presets + "/CUSTOM...ini not listed: its name is the custom entry's"}));
    EXPECT_EQ(entries(), QStringList({"Keyboard", "CUSTOM.."}));
    EXPECT_EQ(presetList()->currentIndex(), 1);
    EXPECT_NE(steerJoy(), 5);
}

} // namespace
