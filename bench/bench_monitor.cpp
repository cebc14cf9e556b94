// SPDX-License-Identifier: MIT
// One tick of the dialog's 50 ms monitor on SDL virtual joysticks, and the dialog's construction.
#include "config_dialog/formconfig.h"
#include "controller/ccontroller.h"
#include "tests/support/testenvironment.h"
#include "tests/support/virtualjoystick.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QTabWidget>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// A user folder with cfg/, the joysticks attached before the dialog exists (as when the user
// plugs the wheel in and then opens the dialog), and the dialog shown as exec() shows it.
class MonitorRig {
public:
    explicit MonitorRig(int joystickCount)
    {
        static int serial = 0;
        userFolder = makePrivateFolder("user" + std::to_string(++serial) + "/Quellport");
        const std::string cfg = makePrivateFolder("user" + std::to_string(serial) + "/Quellport/cfg");
        // A custom assignment, so the Custom Controls tab is in use.
        std::FILE *ctype = std::fopen((cfg + "/ctype.ini").c_str(), "wb");
        if (ctype) {
            std::fputs("[CONFIG]\r\nFILE=CUSTOM..\r\n", ctype);
            std::fclose(ctype);
        }
        for (int n = 0; n < joystickCount; ++n)
            sticks.push_back(std::make_unique<VirtualJoystick>("Bench wheel " + std::to_string(n + 1), 8, 32));
    }

    // tab: the tab shown, 0 (Language: no monitor widget visible) or 3 (Custom Controls: the axis
    // bars, the button row and the action lights all visible).
    FormConfig *open(int tab)
    {
        dialog = std::make_unique<FormConfig>(nullptr, QString::fromStdString(userFolder));
        dialog->show();
        // The benchmark calls the ticks itself: the dialog's own timer would add ticks of its
        // own while events are processed.
        for (QTimer *timer : dialog->findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly))
            timer->stop();
        // The joystick manager starts once the first frame is painted.
        for (int pass = 0; pass < 100000 && !dialog->joysticksStarted(); ++pass)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!dialog->joysticksStarted()) {
            std::fprintf(stderr, "the joystick manager did not start\n");
            std::abort();
        }
        auto *tabs = dialog->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        if (!tabs || !tabs->isTabEnabled(3)) {
            std::fprintf(stderr, "the Custom Controls tab is not available\n");
            std::abort();
        }
        tabs->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        return dialog.get();
    }

    // Bindings on joystick 0, the one the joystick list shows first, so both the action bars
    // and the raw axis bars follow the inputs that move.
    void bindToFirstJoystick()
    {
        CController *model = dialog->controllerModel();
        model->keyboardConf = -1;
        model->padLayout = 0;
        model->steer = {0, 0, 0.0f, 0.0f};
        model->throttle = {0, 1, 0.0f, 1.0f};
        model->brakes = {0, 2, 0.0f, 1.0f};
        model->gearUp = {0, 4, 0.0f, 0.0f};
        model->gearDown = {0, 5, 0.0f, 0.0f};
        model->drs = {0, 6, 0.0f, 0.0f};
        model->kers = {0, 7, 0.0f, 0.0f};
        model->balanceUp = {0, 8, 0.0f, 0.0f};
        model->balanceDown = {0, 9, 0.0f, 0.0f};
    }

    void tick() { QMetaObject::invokeMethod(dialog.get(), "updateTimer1", Qt::DirectConnection); }

    // What a user does between two ticks: the wheel turns and the pedals move on every device;
    // every eighth tick a button of the first one goes down or up, which changes a light.
    void moveInputs(int step)
    {
        const long sweep = (step % 200 < 100 ? step % 200 : 200 - step % 200) * 200 - 10000;
        for (auto &stick : sticks) {
            stick->setAxisInRange(0, sweep);
            stick->setAxisInRange(1, sweep / 2 + 5000);
            stick->setAxisInRange(2, 5000 - sweep / 2);
        }
        if (!sticks.empty() && step % 8 == 0)
            sticks.front()->setButton((step / 8) % 12, (step / 8) % 24 < 12);
    }

private:
    std::string userFolder;
    std::vector<std::unique_ptr<VirtualJoystick>> sticks;
    std::unique_ptr<FormConfig> dialog;
};

// args: joysticks attached, the tab shown, and whether the repaint the tick causes is included.
void BM_MonitorTick(benchmark::State &state)
{
    const int joysticks = static_cast<int>(state.range(0));
    const bool paint = state.range(2) != 0;
    MonitorRig rig(joysticks);
    rig.open(static_cast<int>(state.range(1)));
    rig.bindToFirstJoystick();
    // The first polls acquire the devices and set the 30 style sheets for the first time.
    for (int step = 0; step < 3; ++step) {
        rig.moveInputs(step);
        rig.tick();
    }
    QCoreApplication::processEvents();
    int step = 3;
    for (auto _ : state) {
        state.PauseTiming();
        rig.moveInputs(step++);
        state.ResumeTiming();
        rig.tick();
        if (paint)
            QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_MonitorTick)
    ->ArgNames({"joysticks", "tab", "paint"})
    ->ArgsProduct({{0, 1, 4, 8}, {0, 3}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The dialog's construction, as the launcher does it before exec() (the joystick manager starts
// later, after the first frame); the teardown is not timed.
void BM_DialogConstruction(benchmark::State &state)
{
    MonitorRig rig(static_cast<int>(state.range(0)));
    const std::string userFolder = makePrivateFolder("construction/Quellport");
    makePrivateFolder("construction/Quellport/cfg");
    for (auto _ : state) {
        auto dialog = std::make_unique<FormConfig>(nullptr, QString::fromStdString(userFolder));
        benchmark::DoNotOptimize(dialog.get());
        state.PauseTiming();
        dialog.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DialogConstruction)->ArgName("joysticks")->Arg(0)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
