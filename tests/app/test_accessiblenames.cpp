// SPDX-License-Identifier: MIT
// What a screen reader is told of every widget of the launcher and of the dialog: the name Qt's
// accessibility gives it, its role, and the label tied to it.
#include "app/qptconfigurator.h"
#include "controller/ccontroller.h"
#include "tests/support/dialogfixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <unistd.h>
#include <utility>
#include <vector>

// Readable failure messages instead of UTF-16 code units.
static void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

QString accessibleName(QWidget *w)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(QAccessible::Name) : QString();
}

// What a screen reader says of a combo box besides its current entry, which is its name on Linux:
// the labels tied to it and its description; and its name while it has no entry.
std::vector<QString> listCaptions(QWidget *w)
{
    std::vector<QString> captions;
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
    if (auto *list = qobject_cast<QComboBox *>(w); list && list->count() == 0)
        captions.push_back(face->text(QAccessible::Name));
    for (const auto &[label, relation] : face->relations(QAccessible::Label))
        captions.push_back(label->text(QAccessible::Name));
    captions.push_back(face->text(QAccessible::Description));
    return captions;
}

QAccessible::Role accessibleRole(QWidget *w)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
    return face ? face->role() : QAccessible::NoRole;
}

// The tab page a widget is on, or the window's own area.
QString areaOf(const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (p->parentWidget() && p->parentWidget()->objectName() == "qt_tabwidget_stackedwidget")
            return p->objectName();
    return QStringLiteral("window");
}

// The widgets of the window's form. Qt's own parts of a widget (named qt_...) speak for their
// widget, and the two containers are no controls: the tab widget's tabs are checked on their own.
std::vector<QWidget *> formWidgets(const QWidget *window)
{
    std::vector<QWidget *> widgets;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        const QString name = w->objectName();
        if (!name.isEmpty() && !name.startsWith("qt_") && name != "centralWidget" && name != "tabWidget")
            widgets.push_back(w);
    }
    return widgets;
}

std::vector<QString> objectNames(const std::vector<QWidget *> &widgets)
{
    std::vector<QString> names;
    for (const QWidget *w : widgets)
        names.push_back(w->objectName());
    std::sort(names.begin(), names.end());
    return names;
}

QString captionOf(const QWidget *w)
{
    if (auto *label = qobject_cast<const QLabel *>(w))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(w))
        return button->text();
    return QString();
}

// A control named after a caption beside it, and whether that caption is a label tied to it.
struct Captioned {
    const char *control;
    const char *caption;
    bool buddy;
};

const Captioned captioned[] = {
    {"cmbResolutions", "label", true},
    {"cmbAntialias", "label_2", true},
    {"cmbSteerConfig", "label_7", true},
    {"prgSteerLeft", "label_3", true},
    {"prgSteerRight", "label_3", false},
    {"prgGas", "label_4", true},
    {"prgBrake", "label_5", true},
    {"prgGearDn", "label_6", true},
    {"prgGearUp", "label_6", false},
    {"prgDRS", "label_11", true},
    {"prgKers", "label_12", true},
    {"prgCustomSteer", "radSteer", false},
    {"numSteerLock", "label_8", true},
    {"prgCustomGas", "radGas", false},
    {"prgCustomBrake", "radBrake", false},
    {"radGearUP", "label_9", true},
    {"radGearDN", "label_9", false},
    {"radBrakeBalanceUP", "label_10", true},
    {"radBrakeBalanceDN", "label_10", false},
    {"butCustomGearUP", "label_9", false},
    {"butCustomGearDN", "label_9", false},
    {"butCustomBB_UP", "label_10", false},
    {"butCustomBB_DN", "label_10", false},
    {"butCustomDRS", "radDRS", false},
    {"butCustomKers", "radKers", false},
};

// The controls without a caption of their own, named by what they are or show.
const std::pair<const char *, const char *> uncaptioned[] = {
    {"cmbControllers", "Controller / Controllo / Controller"},
    {"prgAxisX", "Axis X"},
    {"prgAxisY", "Axis Y"},
    {"prgAxisZ", "Axis Z"},
    {"prgAxisRX", "Axis RX"},
    {"prgAxisRY", "Axis RY"},
    {"prgAxisRZ", "Axis RZ"},
    {"prgAxisS0", "Slider 0"},
    {"prgAxisS1", "Slider 1"},
    {"butAssignX", "select Axis X"},
    {"butAssignS1", "select Slider 1"},
};

struct Window {
    const char *name;
    bool dialog;
};

void PrintTo(const Window &w, std::ostream *os) { *os << w.name; }

class AccessibleNames : public DialogTest, public testing::WithParamInterface<Window> {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        ASSERT_EQ(getcwd(previousDirectory, sizeof previousDirectory), previousDirectory);
    }
    void TearDown() override
    {
        launcher.reset();
        DialogTest::TearDown();
        ASSERT_EQ(chdir(previousDirectory), 0);
    }

    QWidget *window()
    {
        if (GetParam().dialog)
            return &open();
        launcher = std::make_unique<qptConfigurator>();
        launcher->show();
        return launcher.get();
    }

    char previousDirectory[4096];
    std::unique_ptr<qptConfigurator> launcher;
};

TEST_P(AccessibleNames, EveryWidgetHasAName)
{
    const std::vector<QWidget *> widgets = formWidgets(window());
    if (GetParam().dialog) {
        // Every widget of the dialog's form, as its layout class makes them, and no other.
        QDialog form;
        Ui_FormConfigClass ui;
        ui.setupUi(&form);
        EXPECT_EQ(objectNames(widgets), objectNames(formWidgets(&form)));
    } else {
        EXPECT_EQ(widgets.size(), 4u);
    }
    for (QWidget *w : widgets) {
        EXPECT_FALSE(accessibleName(w).trimmed().isEmpty()) << w->objectName().toStdString();
    }
}

// Two widgets of one kind on one tab never share a name; a bar and the radio button that chooses
// its action may, since the screen reader names the kind too.
TEST_P(AccessibleNames, NamesAreUniqueWithinATabForEachKind)
{
    std::map<std::tuple<QString, int, QString>, QString> seen;
    for (QWidget *w : formWidgets(window())) {
        const auto key = std::make_tuple(areaOf(w), static_cast<int>(accessibleRole(w)), accessibleName(w));
        const auto [at, added] = seen.emplace(key, w->objectName());
        EXPECT_TRUE(added) << w->objectName().toStdString() << " and " << at->second.toStdString() << " are both "
                           << accessibleName(w).toStdString() << " on " << areaOf(w).toStdString();
    }
}

// A widget with a caption of its own is read by it; a control with a caption beside it by that
// caption, and a qualifier where one caption stands for several.
TEST_P(AccessibleNames, NamesAreTheCaptionsBesideTheControls)
{
    QWidget *shown = window();
    std::set<QString> checked;
    for (const Captioned &c : captioned) {
        QWidget *control = shown->findChild<QWidget *>(c.control);
        if (!control)
            continue;
        const QString caption = captionOf(shown->findChild<QWidget *>(c.caption));
        ASSERT_FALSE(caption.isEmpty()) << c.caption;
        if (qobject_cast<QComboBox *>(control)) {
            const std::vector<QString> said = listCaptions(control);
            EXPECT_NE(std::find(said.begin(), said.end(), caption), said.end()) << c.control;
            // Where the name is not the current entry (Windows, macOS).
            EXPECT_EQ(control->accessibleName(), caption) << c.control;
            checked.insert(c.control);
            continue;
        }
        EXPECT_TRUE(accessibleName(control).startsWith(caption))
            << c.control << " is " << accessibleName(control).toStdString() << ", beside " << caption.toStdString();
        checked.insert(c.control);
    }
    for (const auto &[control, expected] : uncaptioned)
        if (QWidget *w = shown->findChild<QWidget *>(control)) {
            const std::vector<QString> said = listCaptions(w);
            if (qobject_cast<QComboBox *>(w))
                EXPECT_NE(std::find(said.begin(), said.end(), QString(expected)), said.end()) << control;
            else
                EXPECT_EQ(accessibleName(w), QString(expected));
            checked.insert(control);
        }
    // The joystick's buttons by their number and whether they are held: none is, with no joystick.
    for (int n = 0; n < 24; ++n)
        if (QWidget *w = shown->findChild<QWidget *>(QString("butButton%1").arg(n))) {
            EXPECT_EQ(accessibleName(w), QString("Button %1, not pressed").arg(n + 1));
            checked.insert(w->objectName());
        }
    if (!GetParam().dialog) {
        // The logo, by what it shows.
        EXPECT_EQ(accessibleName(shown->findChild<QWidget *>("label")), QString("Quellport"));
        checked.insert("label");
    }
    for (QWidget *w : formWidgets(shown)) {
        const QString own = captionOf(w);
        if (!own.isEmpty() && !checked.count(w->objectName())) {
            EXPECT_TRUE(accessibleName(w).startsWith(own)) << w->objectName().toStdString();
        }
    }
    if (GetParam().dialog) {
        EXPECT_EQ(checked.size(), std::size(captioned) + std::size(uncaptioned) + 24);
    }
}

using DialogAccessibility = DialogTest;

TEST_F(DialogAccessibility, LabelsAreTiedToTheControlsTheyName)
{
    QWidget *shown = &open();
    for (const Captioned &c : captioned)
        if (c.buddy) {
            auto *label = shown->findChild<QLabel *>(c.caption);
            ASSERT_NE(label, nullptr) << c.caption;
            EXPECT_EQ(label->buddy(), shown->findChild<QWidget *>(c.control)) << c.caption;
        }
}

// Each action light of the controller model's table is named after the target it lights for.
TEST_F(DialogAccessibility, EveryActionLightIsNamedAfterItsTarget)
{
    QWidget *shown = &open();
    int lights = 0;
    for (const DrivingAction &action : drivingActions) {
        if (!action.light)
            continue;
        SCOPED_TRACE(action.section);
        ++lights;
        QWidget *light = shown->findChild<QWidget *>(action.light);
        QWidget *target = action.radio ? shown->findChild<QWidget *>(action.radio) : nullptr;
        ASSERT_NE(light, nullptr);
        ASSERT_NE(target, nullptr) << "a light without a target";
        EXPECT_EQ(accessibleName(light), accessibleName(target) + ", light");
    }
    EXPECT_GT(lights, 0);
}

TEST_F(DialogAccessibility, TabsAndPagesAreNamedByTheirTitles)
{
    auto *tabs = open().findChild<QTabWidget *>("tabWidget");
    ASSERT_NE(tabs, nullptr);
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(tabs->tabBar());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->role(), QAccessible::PageTabList);
    std::vector<QString> tabNames, titles;
    for (int i = 0; i < bar->childCount(); ++i)
        if (bar->child(i)->role() == QAccessible::PageTab)
            tabNames.push_back(bar->child(i)->text(QAccessible::Name));
    for (int i = 0; i < tabs->count(); ++i) {
        titles.push_back(tabs->tabText(i));
        EXPECT_EQ(accessibleName(tabs->widget(i)), tabs->tabText(i));
    }
    EXPECT_EQ(tabNames, titles);
}

INSTANTIATE_TEST_SUITE_P(Windows, AccessibleNames, testing::Values(Window{"Launcher", false}, Window{"Dialog", true}),
                         [](const testing::TestParamInfo<Window> &info) { return std::string(info.param.name); });

} // namespace
