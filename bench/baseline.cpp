// SPDX-License-Identifier: MIT
// The start-up baseline: what a Qt 6 Widgets program does to show a window of the launcher's size
// and kind, with nothing of the tool in it: a label and three text buttons, placed where the
// launcher has its logo and its buttons, with the launcher's button texts.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QRect>
#include <QWidget>

namespace {

void place(QWidget *widget, const QRect &where) { widget->setGeometry(where); }

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Qt baseline"));
    window.setFixedSize(600, 400);
    auto *content = new QWidget(&window);
    window.setCentralWidget(content);
    place(new QLabel(QStringLiteral("Qt 6 Widgets baseline"), content), QRect(0, 0, 601, 131));
    place(new QPushButton(QStringLiteral("OK"), content), QRect(474, 360, 111, 31));
    place(new QPushButton(QStringLiteral("Exit / Esci / Schlie\u00dfen"), content), QRect(10, 360, 121, 31));
    place(new QPushButton(QStringLiteral("Configure / Configura / Konfigurieren"), content), QRect(200, 360, 191, 31));
    window.show();
    return application.exec();
}
