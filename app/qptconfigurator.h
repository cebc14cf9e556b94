// SPDX-License-Identifier: MIT
#pragma once

#include "ui_qptconfigurator.h"

#include <QMainWindow>
#include <QString>
#include <string>

// The launcher window: resolves and creates the per-user data folder, opens the configuration
// dialog (at once on first run) and starts the simulator in place of the tool.
class qptConfigurator : public QMainWindow {
    Q_OBJECT

public:
    explicit qptConfigurator(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~qptConfigurator() override;

    // Opens the configuration dialog while no video settings have ever been saved.
    void firstRunCheck();

    // Fills userFolder from localUser.ini or the Documents folder and creates the folder tree.
    // Relative paths resolve against the working directory, which the constructor makes the
    // tool's own folder.
    void resolveUserFolder();
    void createFolder(std::string path);

    const QString &getUserFolder() const { return userFolder; }

private slots:
    void on_butOK_clicked();
    void on_butConfig_clicked();
    void on_butCancel_clicked();

private:
    void createParentFolders(const std::string &path);
    void runConfigDialog();
    void keepBindingsOnTheirControllers();
    void showLogo();

    QString userFolder;
    Ui_qptConfiguratorClass ui;
};
