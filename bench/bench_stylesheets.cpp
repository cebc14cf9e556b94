// SPDX-License-Identifier: MIT
// The 30 button lights of one tick: a style sheet set only when it differs from the one the button
// has, against all 30 set on every tick, with the repaint that follows.
#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>
#include <QString>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

const QString pressedStyle = QStringLiteral("* { background-color: rgb(255,255,100) }");
const QString releasedStyle = QStringLiteral("* { background-color: rgb(125,125,125) }");

enum Mode { IfChanged = 0, Always = 1 };

// 24 buttons of the button row and the six action lights, sized and placed as in the dialog.
class LightPanel {
public:
    LightPanel()
    {
        dialog.resize(700, 520);
        for (int n = 0; n < 24; ++n) {
            auto *button = new QPushButton(QString::number(n + 1), &dialog);
            button->setGeometry(350 + (n % 12) * 22, 270 + (n / 12) * 24, 21, 23);
            buttons.push_back(button);
        }
        for (int n = 0; n < 6; ++n) {
            auto *button = new QPushButton(QStringLiteral("Action %1").arg(n + 1), &dialog);
            button->setGeometry(20, 300 + n * 30, 91, 23);
            buttons.push_back(button);
        }
        dialog.show();
        QCoreApplication::processEvents();
    }

    void tick(Mode mode, const std::vector<bool> &lit)
    {
        for (size_t n = 0; n < buttons.size(); ++n) {
            const QString &style = lit[n] ? pressedStyle : releasedStyle;
            if (mode == Always || buttons[n]->styleSheet() != style)
                buttons[n]->setStyleSheet(style);
        }
    }

private:
    QDialog dialog;
    std::vector<QPushButton *> buttons;
};

// args: mode (0 set when changed, 1 set always), lights that change per tick (0 or 1), and
// whether the repaint is included.
void BM_ButtonLights(benchmark::State &state)
{
    const Mode mode = static_cast<Mode>(state.range(0));
    const int changes = static_cast<int>(state.range(1));
    const bool paint = state.range(2) != 0;
    LightPanel panel;
    std::vector<bool> lit(30, false);
    panel.tick(Always, lit);
    QCoreApplication::processEvents();
    int step = 0;
    for (auto _ : state) {
        if (changes > 0) {
            const int n = step++ % 30;
            lit[n] = !lit[n];
        }
        panel.tick(mode, lit);
        if (paint)
            QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ButtonLights)
    ->ArgNames({"always", "changes", "paint"})
    ->ArgsProduct({{IfChanged, Always}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

} // namespace
