// SPDX-License-Identifier: MIT
#pragma once

#include "config_dialog/formconfig.h"
#include "platform/standin.h"
#include "tests/support/tempfolder.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// Display modes a test hands the dialog in place of the display driver's.
struct FakeDisplayModes {
    static std::vector<DEVMODEW> &modes()
    {
        static std::vector<DEVMODEW> list;
        return list;
    }
    static void set(std::initializer_list<std::array<DWORD, 4>> modes)
    {
        FakeDisplayModes::modes().clear();
        for (const auto &m : modes) {
            DEVMODEW mode = {};
            mode.dmPelsWidth = m[0];
            mode.dmPelsHeight = m[1];
            mode.dmBitsPerPel = m[2];
            mode.dmDisplayFrequency = m[3];
            FakeDisplayModes::modes().push_back(mode);
        }
        standin::setDisplayModeSource(&FakeDisplayModes::source);
    }
    static bool source(DWORD n, DEVMODEW *mode)
    {
        if (n == ENUM_CURRENT_SETTINGS) {
            if (modes().empty())
                return false;
            n = 0;
        }
        if (n >= modes().size())
            return false;
        const WORD size = mode->dmSize;
        *mode = modes()[n];
        mode->dmSize = size;
        return true;
    }
};

// A user folder with its cfg folder, the presets folder beside the test program, and a dialog
// built on them as the launcher builds it.
class DialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        user.makeFolder("Quellport/cfg");
        userFolder = QString::fromStdString(user.file("Quellport"));
        presets = QCoreApplication::applicationDirPath().toStdString() + "/../content/system/controls_presets";
        std::filesystem::remove_all(presets);
        std::filesystem::create_directories(presets);
        FakeDisplayModes::set({{800, 600, 32, 60}, {1024, 768, 32, 60}, {1280, 1024, 32, 60}, {1280, 1024, 32, 75}});
    }

    void TearDown() override
    {
        dialog.reset();
        std::filesystem::remove_all(presets);
    }

    FormConfig &open()
    {
        dialog = std::make_unique<FormConfig>(nullptr, userFolder);
        dialog->show();
        waitForJoysticks();
        return *dialog;
    }

    // The joystick manager starts once the dialog has painted its first frame.
    void waitForJoysticks()
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return dialog->joysticksStarted(); }, 60000))
            << "the joystick manager did not start after the first frame";
    }

    template <typename T> T *widget(const char *name) const
    {
        T *found = dialog->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    void tick() { QMetaObject::invokeMethod(dialog.get(), "updateTimer1", Qt::DirectConnection); }

    // The preset list of the Controller tab: its entries' texts, and choosing one by its text.
    QComboBox *presetList() const { return widget<QComboBox>("cmbSteerConfig"); }
    QStringList entries() const
    {
        QStringList list;
        for (int i = 0; i < presetList()->count(); ++i)
            list << presetList()->itemText(i);
        return list;
    }
    void chooseEntry(const QString &text) const { presetList()->setCurrentIndex(presetList()->findText(text)); }

    std::string cfg(const std::string &file) const { return user.read("Quellport/cfg/" + file); }
    bool cfgExists(const std::string &file) const { return user.exists("Quellport/cfg/" + file); }
    void writeCfg(const std::string &file, const std::string &bytes) const
    {
        user.write("Quellport/cfg/" + file, bytes);
    }
    void writePreset(const std::string &name, const std::string &bytes) const
    {
        writeFileBytes(presets + "/" + name, bytes);
    }

    // Runs action while answering the next message box; returns the box's text, empty when none came.
    template <typename Action> QString answeringMessageBox(Action action)
    {
        QString text;
        QTimer::singleShot(0, [&text] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                text = box->text();
                box->accept();
            }
        });
        action();
        QCoreApplication::processEvents();
        return text;
    }

    TempFolder user;
    QString userFolder;
    std::string presets;
    std::unique_ptr<FormConfig> dialog;
};
