// SPDX-License-Identifier: MIT
#include "ui_formconfig.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

// Readable failure messages instead of UTF-16 code units.
static void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Compares the widgets that setupUi builds with tables of expected values: formTree() gives class,
// parent, rectangle and text, and creationOrder() the sequence among siblings. The object name
// joins the tables to the form, so renaming a widget means changing both tables. The fixture
// builds a new dialog for each test, which lets tests click and change values freely. Behaviour
// that the form has to provide by itself is tried as well: radio buttons that exclude each other,
// the limits of the steering lock, and slots connected by name.
struct WidgetRow {
    QString name;
    QString className;
    QString parent;
    QRect rect;
    std::optional<QString> text; // label or button text, group box title; none for bars and lists
};

// Serves as the expected name of the dialog and as the parent in the rows of the widgets that sit
// directly on it.
const QString kDialog = QStringLiteral("FormConfigClass");

// Rectangles are relative to the parent, not to the dialog: cmbSteerConfig at (120, 20) in
// groupBox, which is at (40, 30), lies at (160, 50) on its page. The rows are grouped for reading
// and say nothing about the order of creation; creationOrder() does that. A new widget needs an
// entry in both.
std::vector<WidgetRow> formTree()
{
    // An empty text and no text differ here: QString("") demands that the button shows nothing,
    // while std::nullopt leaves the text unchecked.
    std::vector<WidgetRow> rows = {
        {"butOK", "QPushButton", kDialog, {530, 440, 75, 23}, QString("OK")},
        {"tabWidget", "QTabWidget", kDialog, {10, 0, 601, 431}, std::nullopt},

        {"radItaliano", "QRadioButton", "tab", {20, 20, 82, 17}, QString("Italiano")},
        {"radEnglish", "QRadioButton", "tab", {20, 50, 82, 17}, QString("English")},
        {"radGerman", "QRadioButton", "tab", {20, 80, 82, 17}, QString("Deutsch")},

        {"cmbResolutions", "QComboBox", "VideoTab", {120, 40, 261, 22}, std::nullopt},
        {"label", "QLabel", "VideoTab", {120, 20, 201, 16}, QString::fromUtf8("Resolution / Risoluzione / Auflösung")},
        {"chkFullscreen", "QCheckBox", "VideoTab", {120, 70, 70, 17}, QString("Fullscreen")},
        {"cmbAntialias", "QComboBox", "VideoTab", {120, 120, 261, 22}, std::nullopt},
        {"label_2", "QLabel", "VideoTab", {122, 100, 131, 16}, QString("Antialias")},
        {"chkReflections",
         "QCheckBox",
         "VideoTab",
         {120, 160, 381, 17},
         QString("Realtime Reflections / Riflessi in tempo reale / Echtzeit-Spielgelungen")},

        {"groupBox",
         "QGroupBox",
         "ControllerTab",
         {40, 30, 501, 271},
         QString("Steer settings / settaggi volante / Lenkungseinstellungen")},
        {"label_7",
         "QLabel",
         "ControllerTab",
         {130, 10, 321, 20},
         QString::fromUtf8("Select a controller / Seleziona un controllo / Controller auswählen")},
        {"cmbSteerConfig", "QComboBox", "groupBox", {120, 20, 251, 22}, std::nullopt},
        {"label_3", "QLabel", "groupBox", {10, 50, 141, 20}, QString("Steer / Sterzo / Lenkung")},
        {"prgSteerLeft", "QProgressBar", "groupBox", {10, 70, 241, 16}, std::nullopt},
        {"prgSteerRight", "QProgressBar", "groupBox", {260, 70, 231, 16}, std::nullopt},
        {"label_4", "QLabel", "groupBox", {10, 100, 171, 20}, QString("Throttle / Acceleratore / Gaspedal")},
        {"prgGas", "QProgressBar", "groupBox", {10, 120, 241, 16}, std::nullopt},
        {"label_5", "QLabel", "groupBox", {10, 140, 171, 20}, QString("Brake / Freno / Bremsen")},
        {"prgBrake", "QProgressBar", "groupBox", {10, 160, 241, 16}, std::nullopt},
        {"label_6", "QLabel", "groupBox", {10, 190, 231, 20}, QString("Gear Down-Up / Cambio Scala-Sali / Gang +/-")},
        {"prgGearDn", "QProgressBar", "groupBox", {10, 210, 31, 23}, std::nullopt},
        {"prgGearUp", "QProgressBar", "groupBox", {50, 210, 31, 23}, std::nullopt},
        {"label_11", "QLabel", "groupBox", {270, 190, 46, 20}, QString("DRS")},
        {"prgDRS", "QProgressBar", "groupBox", {270, 210, 31, 23}, std::nullopt},
        {"label_12", "QLabel", "groupBox", {310, 190, 46, 20}, QString("KERS")},
        {"prgKers", "QProgressBar", "groupBox", {310, 210, 31, 23}, std::nullopt},

        {"cmbControllers", "QComboBox", "tab_2", {310, 10, 281, 22}, std::nullopt},
        {"radSteer", "QRadioButton", "tab_2", {10, 30, 161, 17}, QString("Steer / Sterzo / Lenkung")},
        {"prgCustomSteer", "QProgressBar", "tab_2", {10, 50, 241, 16}, std::nullopt},
        {"label_8", "QLabel", "tab_2", {10, 70, 181, 20}, QString("lock / gradi di rotazione / Lenkwinkel")},
        {"numSteerLock", "QSpinBox", "tab_2", {201, 70, 51, 22}, std::nullopt},
        {"radGas", "QRadioButton", "tab_2", {10, 100, 201, 17}, QString("Throttle / Acceleratore / Gaspedal")},
        {"prgCustomGas", "QProgressBar", "tab_2", {10, 120, 241, 16}, std::nullopt},
        {"butGasMin", "QPushButton", "tab_2", {10, 140, 75, 23}, QString("set min")},
        {"butGasMax", "QPushButton", "tab_2", {180, 140, 75, 23}, QString("set max")},
        {"radBrake", "QRadioButton", "tab_2", {10, 170, 151, 17}, QString("Brakes / Freno / Bremsen")},
        {"prgCustomBrake", "QProgressBar", "tab_2", {10, 190, 241, 16}, std::nullopt},
        {"butBrakeMin", "QPushButton", "tab_2", {10, 210, 75, 23}, QString("set min")},
        {"butBrakeMax", "QPushButton", "tab_2", {180, 210, 75, 23}, QString("set max")},
        {"label_9", "QLabel", "tab_2", {10, 250, 131, 16}, QString("Gear / Cambio / Gang")},
        {"radGearUP", "QRadioButton", "tab_2", {10, 270, 31, 17}, QString("+")},
        {"butCustomGearUP", "QPushButton", "tab_2", {50, 270, 21, 23}, QString("")},
        {"radGearDN", "QRadioButton", "tab_2", {10, 300, 31, 17}, QString("-")},
        {"butCustomGearDN", "QPushButton", "tab_2", {50, 300, 21, 23}, QString("")},
        {"label_10", "QLabel", "tab_2", {150, 250, 131, 16}, QString("Brake Bias / Bremsbalance")},
        {"radBrakeBalanceUP", "QRadioButton", "tab_2", {150, 270, 41, 17}, QString("+")},
        {"butCustomBB_UP", "QPushButton", "tab_2", {190, 270, 21, 23}, QString("")},
        {"radBrakeBalanceDN", "QRadioButton", "tab_2", {150, 300, 31, 17}, QString("-")},
        {"butCustomBB_DN", "QPushButton", "tab_2", {190, 300, 21, 23}, QString("")},
        {"radDRS", "QRadioButton", "tab_2", {10, 340, 61, 17}, QString("DRS")},
        {"butCustomDRS", "QPushButton", "tab_2", {90, 340, 21, 23}, QString("")},
        {"radKers", "QRadioButton", "tab_2", {10, 370, 61, 17}, QString("KERS")},
        {"butCustomKers", "QPushButton", "tab_2", {90, 370, 21, 23}, QString("")},
        {"labCustomStatusENG",
         "QLabel",
         "tab_2",
         {190, 330, 501, 16},
         QString("Use select button to assign one of the axis on the right")},
        {"labCustomStatusITA",
         "QLabel",
         "tab_2",
         {190, 350, 501, 16},
         QString("Clicca sul pulsante select per selezionare uno degli assi sulla destra")},
        {"labCustomStatusGER",
         "QLabel",
         "tab_2",
         {190, 370, 501, 16},
         QString::fromUtf8("Klicke auf Select, um eine der Achsen rechts auszuwählen")},
    };
    // One row per axis: the select button left of the axis bar.
    const std::pair<const char *, int> axes[] = {{"X", 40},   {"Y", 70},   {"Z", 100},  {"RX", 130},
                                                 {"RY", 160}, {"RZ", 190}, {"S0", 220}, {"S1", 250}};
    // The select button covers x 290 to 340 and its bar starts at 350. Rows are 30 pixels apart,
    // from y 40 for X to y 250 for S1.
    for (const auto &[axis, y] : axes) {
        rows.push_back({QString("prgAxis") + axis, "QProgressBar", "tab_2", {350, y, 241, 16}, std::nullopt});
        rows.push_back({QString("butAssign") + axis, "QPushButton", "tab_2", {290, y, 51, 16}, QString("select")});
    }
    // Two rows of twelve, 21 pixels wide at a pitch of 20.
    for (int n = 0; n < 24; ++n)
        rows.push_back({QString("butButton%1").arg(n),
                        "QPushButton",
                        "tab_2",
                        {350 + 20 * (n % 12), 270 + 30 * (n / 12), 21, 23},
                        QString::number(n + 1)});
    return rows;
}

// The order in which the widgets are made: their order among their parent's children.
const std::vector<QString> &creationOrder()
{
    // The lambda runs once, on the first call, and the static keeps the list alive, so the
    // returned reference stays valid for callers.
    static const std::vector<QString> order = [] {
        // Names of different parents are mixed in one sequence, but only the order within one
        // parent is compared. label_7 may thus follow the children of groupBox although it is a
        // sibling of groupBox itself.
        std::vector<QString> names = {
            "butOK",          "tabWidget",      "radItaliano",  "radEnglish",    "radGerman",      "cmbResolutions",
            "label",          "chkFullscreen",  "cmbAntialias", "label_2",       "chkReflections", "groupBox",
            "cmbSteerConfig", "prgGas",         "prgBrake",     "prgSteerRight", "prgSteerLeft",   "prgGearUp",
            "prgGearDn",      "label_3",        "label_4",      "label_5",       "label_6",        "prgDRS",
            "label_11",       "label_12",       "prgKers",      "label_7",       "prgAxisX",       "cmbControllers",
            "prgAxisY",       "prgAxisZ",       "prgAxisRX",    "prgAxisRY",     "prgAxisRZ",      "prgAxisS0",
            "prgAxisS1",      "prgCustomSteer", "radSteer",     "prgCustomGas",  "prgCustomBrake", "radGas",
            "radBrake"};
        // The numbers 0 to 23 each occur once, and the jumps are intended: 11 comes before 7, and
        // 17 before 13. Sorting them would break the comparison. The order can also be seen on
        // screen, because Qt paints later siblings over earlier ones and neighbouring buttons
        // overlap by one pixel.
        for (int n : {0, 1, 2, 3, 4, 5, 11, 7, 6, 8, 9, 10, 17, 13, 18, 22, 20, 12, 19, 23, 14, 15, 16, 21})
            names.push_back(QString("butButton%1").arg(n));
        for (const char *name : {"butAssignX",
                                 "butAssignY",
                                 "butAssignZ",
                                 "butAssignRX",
                                 "butAssignRY",
                                 "butAssignRZ",
                                 "butAssignS0",
                                 "butAssignS1",
                                 "butGasMin",
                                 "butGasMax",
                                 "butBrakeMin",
                                 "butBrakeMax",
                                 "radGearUP",
                                 "butCustomGearUP",
                                 "butCustomGearDN",
                                 "radGearDN",
                                 "numSteerLock",
                                 "label_8",
                                 "radBrakeBalanceUP",
                                 "butCustomBB_UP",
                                 "radBrakeBalanceDN",
                                 "butCustomBB_DN",
                                 "labCustomStatusITA",
                                 "labCustomStatusENG",
                                 "label_9",
                                 "label_10",
                                 "labCustomStatusGER",
                                 "butCustomDRS",
                                 "radDRS",
                                 "radKers",
                                 "butCustomKers"})
            names.push_back(name);
        return names;
    }();
    return order;
}

// Buttons, labels and group boxes have no common base class that offers their text, so each kind
// is tried by a cast.
QString widgetText(const QWidget *w)
{
    // QAbstractButton covers push buttons, check boxes and radio buttons in one cast.
    if (auto *button = qobject_cast<const QAbstractButton *>(w))
        return button->text();
    if (auto *label = qobject_cast<const QLabel *>(w))
        return label->text();
    if (auto *group = qobject_cast<const QGroupBox *>(w))
        return group->title();
    // A marker instead of an empty string: a row that expects an empty text from a widget of
    // another kind then fails instead of passing by accident.
    return QStringLiteral("<no text>");
}

// Lists direct children in the order Qt holds them, which is the order of creation as long as
// nothing has been raised or lowered. Grandchildren are left out, unlike with findChildren, which
// searches the whole tree by default.
std::vector<QString> childWidgetNames(const QWidget *parent)
{
    std::vector<QString> names;
    for (QObject *child : parent->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        // children() also holds objects that are no widgets, for which the cast gives null, and
        // widgets that are windows of their own; neither is placed on the parent.
        if (w && !w->isWindow())
            names.push_back(w->objectName());
    }
    return names;
}

class FormConfigLayout : public testing::Test {
protected:
    // The dialog is built but not shown. Tests that click have to show it themselves and bring the
    // right page to the front.
    void SetUp() override { ui.setupUi(&dialog); }

    // Searches below the dialog at any depth and gives null for an unknown name. The dialog itself
    // is not found this way.
    QWidget *widget(const QString &name) const { return dialog.findChild<QWidget *>(name); }

    // Owns the widgets through Qt's parent and child relation; ui holds plain pointers to them,
    // which are valid as long as this dialog lives.
    QDialog dialog;
    Ui_FormConfigClass ui;
};

TEST_F(FormConfigLayout, DialogIsNamedSizedModalAndTitled)
{
    EXPECT_EQ(dialog.objectName(), kDialog);
    EXPECT_EQ(dialog.size(), QSize(614, 465));
    // A fixed size, as the launcher has: its widgets sit at fixed rectangles.
    EXPECT_EQ(dialog.minimumSize(), QSize(614, 465));
    EXPECT_EQ(dialog.maximumSize(), QSize(614, 465));
    // Modality is a property set by the form, so it can be read before the dialog is shown.
    EXPECT_TRUE(dialog.isModal());
    EXPECT_EQ(dialog.windowTitle(), QString("Quellport Configurator"));
}

// setupUi gives the dialog its default name only when it has none. The fixture's dialog starts
// without a name and therefore ends up as FormConfigClass.
TEST(FormConfigLayoutName, DialogKeepsANameItAlreadyHas)
{
    QDialog dialog;
    dialog.setObjectName("namedBefore");
    Ui_FormConfigClass ui;
    ui.setupUi(&dialog);
    EXPECT_EQ(dialog.objectName(), QString("namedBefore"));
}

TEST_F(FormConfigLayout, PagesAreAddedInOrderWithTheirTitles)
{
    struct Page {
        const char *name;
        QString title;
    };
    const Page pages[] = {
        {"tab", "Language/Lingua/Sprache"},
        {"VideoTab", "Video"},
        {"ControllerTab", "Controller"},
        {"tab_2", "Custom Controls / Controlli Custom / Custom Control"},
    };
    // Stops here on a wrong count, because widget(i) gives null past the last page and the loop
    // uses the pointer at once.
    ASSERT_EQ(ui.tabWidget->count(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(pages[i].name);
        QWidget *page = ui.tabWidget->widget(i);
        EXPECT_EQ(page->objectName(), QString(pages[i].name));
        // Compares the exact class, so a page made from a subclass of QWidget would fail.
        EXPECT_STREQ(page->metaObject()->className(), "QWidget");
        EXPECT_EQ(ui.tabWidget->tabText(i), pages[i].title);
    }
    // The dialog opens on the language page, whichever page was added or edited last.
    EXPECT_EQ(ui.tabWidget->currentIndex(), 0);
    EXPECT_EQ(ui.tabWidget->currentWidget(), ui.tab);
    // The tab bar is a Tab stop, where the arrow keys change the tab; a click on it takes no focus.
    EXPECT_EQ(ui.tabWidget->focusPolicy(), Qt::TabFocus);
}

TEST_F(FormConfigLayout, EveryWidgetHasItsClassParentRectangleAndText)
{
    for (const WidgetRow &row : formTree()) {
        SCOPED_TRACE(row.name.toStdString());
        // Asks for every match rather than the first one: two widgets with one name would
        // otherwise go unnoticed, and lookups by name elsewhere would silently get one of them.
        const QList<QWidget *> found = dialog.findChildren<QWidget *>(row.name);
        ASSERT_EQ(found.size(), 1);
        const QWidget *w = found.first();
        // The temporary from toLatin1() lives until the end of the full statement, so the pointer
        // into it is still valid during the comparison.
        EXPECT_STREQ(w->metaObject()->className(), row.className.toLatin1().constData());
        ASSERT_NE(w->parentWidget(), nullptr);
        EXPECT_EQ(w->parentWidget()->objectName(), row.parent);
        EXPECT_EQ(w->geometry(), row.rect);
        // Rows without a text, for bars, lists, the spin box and the tab widget, are checked for
        // the other properties alone.
        if (row.text) {
            EXPECT_EQ(widgetText(w), *row.text);
        }
    }
}

TEST_F(FormConfigLayout, EachParentHoldsExactlyItsWidgetsInCreationOrder)
{
    const std::vector<WidgetRow> rows = formTree();
    // The loop below looks up a row for each name in the order. Equal counts cover the other
    // direction: with no name listed twice, no row can be missing from the order.
    ASSERT_EQ(rows.size(), creationOrder().size());
    // tabWidget is not in this list, since its pages are children of a container that Qt creates
    // inside it and not of the tab widget itself.
    for (const char *parentName : {"FormConfigClass", "tab", "VideoTab", "ControllerTab", "groupBox", "tab_2"}) {
        SCOPED_TRACE(parentName);
        const QString parent(parentName);
        std::vector<QString> expected;
        for (const QString &name : creationOrder()) {
            auto row = std::find_if(rows.begin(), rows.end(), [&](const WidgetRow &r) { return r.name == name; });
            ASSERT_NE(row, rows.end()) << name.toStdString();
            // Filtering keeps the sequence. For groupBox the expected list starts with
            // cmbSteerConfig, prgGas and prgBrake, although formTree() puts label_3 second.
            if (row->parent == parent)
                expected.push_back(name);
        }
        // The lookup by name searches below the dialog and cannot return the dialog, so that
        // parent is taken directly.
        const QWidget *holder = parent == kDialog ? &dialog : widget(parent);
        ASSERT_NE(holder, nullptr);
        // Compares the full lists, so an extra widget on a parent fails just as a missing or
        // misplaced one does.
        EXPECT_EQ(childWidgetNames(holder), expected);
    }
}

// A layout would move the widgets away from the rectangles in formTree() as soon as it was
// applied.
TEST_F(FormConfigLayout, NothingIsPlacedByALayout)
{
    EXPECT_EQ(dialog.layout(), nullptr);
    for (const QWidget *w : dialog.findChildren<QWidget *>()) {
        // Names starting with qt_ belong to parts that Qt creates inside its own widgets, such as
        // the page container of the tab widget, which does use a layout.
        if (!w->objectName().startsWith("qt_")) {
            EXPECT_EQ(w->layout(), nullptr) << w->objectName().toStdString();
        }
    }
}

TEST_F(FormConfigLayout, ProgressBarsStartAtZeroWithTheirRangeAndLook)
{
    struct Bar {
        const char *name;
        int minimum;
        bool inverted;
        Qt::LayoutDirection direction;
        bool textVisible;
    };
    // Inverting and a right-to-left direction each turn a horizontal bar around, so bars with both
    // fill from left to right. prgSteerLeft is only inverted and fills from its right end,
    // mirroring prgSteerRight beside it. Bars from -100 to 100 rest in the middle: a value of 0 is
    // 100 of 200 steps and reads 50%.
    const Bar bars[] = {
        {"prgSteerLeft", 0, true, Qt::LeftToRight, true},      {"prgSteerRight", 0, false, Qt::LeftToRight, true},
        {"prgGas", 0, false, Qt::LeftToRight, true},           {"prgBrake", 0, false, Qt::LeftToRight, true},
        {"prgGearDn", 0, false, Qt::LeftToRight, false},       {"prgGearUp", 0, false, Qt::LeftToRight, false},
        {"prgDRS", 0, false, Qt::LeftToRight, false},          {"prgKers", 0, false, Qt::LeftToRight, false},
        {"prgAxisX", -100, true, Qt::RightToLeft, true},       {"prgAxisY", -100, true, Qt::RightToLeft, true},
        {"prgAxisZ", -100, true, Qt::RightToLeft, true},       {"prgAxisRX", -100, true, Qt::RightToLeft, true},
        {"prgAxisRY", -100, true, Qt::RightToLeft, true},      {"prgAxisRZ", -100, true, Qt::RightToLeft, true},
        {"prgAxisS0", -100, true, Qt::RightToLeft, true},      {"prgAxisS1", -100, true, Qt::RightToLeft, true},
        {"prgCustomSteer", -100, true, Qt::RightToLeft, true}, {"prgCustomGas", 0, false, Qt::LeftToRight, true},
        {"prgCustomBrake", 0, false, Qt::LeftToRight, true},
    };
    const auto all = dialog.findChildren<QProgressBar *>();
    // Equal counts make a bar that was added to the form without an entry in the table fail.
    EXPECT_EQ(all.size(), static_cast<qsizetype>(std::size(bars)));
    for (const Bar &b : bars) {
        SCOPED_TRACE(b.name);
        auto *bar = dialog.findChild<QProgressBar *>(b.name);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->minimum(), b.minimum);
        EXPECT_EQ(bar->maximum(), 100);
        // A progress bar that was given no value holds -1, so the form has to set the 0
        // explicitly.
        EXPECT_EQ(bar->value(), 0);
        EXPECT_EQ(bar->alignment(), Qt::AlignCenter);
        EXPECT_EQ(bar->invertedAppearance(), b.inverted);
        EXPECT_EQ(bar->layoutDirection(), b.direction);
        EXPECT_EQ(bar->isTextVisible(), b.textVisible);
        EXPECT_EQ(bar->format(), QString("%p%"));
    }
}

TEST_F(FormConfigLayout, OnlyEnglishAndSteerStartChecked)
{
    // Two radio buttons can be checked at once because they have different parents, the page tab
    // and the page tab_2, and so belong to different groups.
    const std::set<QString> checked = {"radEnglish", "radSteer"};
    int buttons = 0;
    for (const WidgetRow &row : formTree()) {
        // Rows of labels, bars and lists give null here, since the class has to match as well as
        // the name.
        auto *button = dialog.findChild<QAbstractButton *>(row.name);
        if (!button)
            continue;
        SCOPED_TRACE(row.name.toStdString());
        ++buttons;
        EXPECT_EQ(button->isChecked(), checked.count(row.name) == 1);
        // Radio buttons group by their common parent; no button group may take that over.
        EXPECT_EQ(button->group(), nullptr);
        if (qobject_cast<const QPushButton *>(button)) {
            EXPECT_FALSE(button->isCheckable());
        }
    }
    // One OK button, 3 languages, 2 check boxes, 9 actions, 8 select buttons, 4 for set min and
    // set max, 6 lights and 24 numbered buttons make 57. The sum guards the loop, which would
    // otherwise pass over a button that could not be found.
    EXPECT_EQ(buttons, 1 + 3 + 2 + 9 + 8 + 4 + 6 + 24);
}

TEST_F(FormConfigLayout, OnlyTheAntialiasListHasItems)
{
    // The position of an item is the number stored as ANTIALIAS in video.ini, so reordering the
    // list would change the meaning of saved files. The last text really is "x16", unlike the
    // pattern of the others.
    const QStringList antialias = {"Disabled / Disabilitata / Aus", "2x", "4x", "8x", "x16"};
    auto items = [](const QComboBox *box) {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    };
    EXPECT_EQ(items(ui.cmbAntialias), antialias);
    EXPECT_EQ(ui.cmbAntialias->currentIndex(), 0);
    // The form leaves these three empty, with nothing selected; their entries are known only when
    // the program runs.
    for (const QComboBox *box : {ui.cmbResolutions, ui.cmbSteerConfig, ui.cmbControllers}) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_EQ(box->count(), 0);
        EXPECT_EQ(box->currentIndex(), -1);
    }
    // Translating again rebuilds the same texts and does not add items.
    ui.retranslateUi(&dialog);
    EXPECT_EQ(items(ui.cmbAntialias), antialias);
}

// Uses the box as its arrows would, to show that both limits hold for steps and for values set by
// code.
TEST_F(FormConfigLayout, SteeringLockStepsByTwentyFrom200To1080)
{
    QSpinBox *lock = ui.numSteerLock;
    EXPECT_EQ(lock->value(), 900);
    EXPECT_EQ(lock->minimum(), 200);
    EXPECT_EQ(lock->maximum(), 1080);
    EXPECT_EQ(lock->singleStep(), 20);
    lock->stepUp();
    EXPECT_EQ(lock->value(), 920);
    // 1070 is accepted although it is no whole number of steps above 200: the step applies to the
    // arrows, not to the values allowed. The next step would give 1090 and is cut to 1080.
    lock->setValue(1070);
    lock->stepUp();
    EXPECT_EQ(lock->value(), 1080);
    // At the limit a further step changes nothing; the box does not wrap round to 200.
    lock->stepUp();
    EXPECT_EQ(lock->value(), 1080);
    // A value below the range is raised to the minimum, so 150 becomes 200.
    lock->setValue(150);
    EXPECT_EQ(lock->value(), 200);
    lock->stepDown();
    EXPECT_EQ(lock->value(), 200);
}

TEST_F(FormConfigLayout, ActionRadioButtonsExcludeEachOtherButNotTheLanguage)
{
    const std::vector<QRadioButton *> actions = {ui.radSteer,          ui.radGas,    ui.radBrake,
                                                 ui.radGearUP,         ui.radGearDN, ui.radBrakeBalanceUP,
                                                 ui.radBrakeBalanceDN, ui.radDRS,    ui.radKers};
    // The page has to be in front and the dialog shown before the clicks, because the buttons of a
    // hidden page are not visible.
    ui.tabWidget->setCurrentWidget(ui.tab_2);
    dialog.show();
    for (QRadioButton *picked : actions) {
        SCOPED_TRACE(picked->objectName().toStdString());
        QTest::mouseClick(picked, Qt::LeftButton);
        // Includes the picked button itself, which must be checked while the other eight are not.
        // The first pick, radSteer, is checked already and must stay so when clicked again.
        for (const QRadioButton *other : actions)
            EXPECT_EQ(other->isChecked(), other == picked) << other->objectName().toStdString();
        // The language sits on another page and must survive each choice of an action.
        EXPECT_TRUE(ui.radEnglish->isChecked());
    }

    ui.tabWidget->setCurrentWidget(ui.tab);
    QTest::mouseClick(ui.radGerman, Qt::LeftButton);
    EXPECT_TRUE(ui.radGerman->isChecked());
    EXPECT_FALSE(ui.radEnglish->isChecked());
    EXPECT_FALSE(ui.radItaliano->isChecked());
    // Now the other way round: choosing a language leaves the last action picked, radKers, as it
    // was.
    EXPECT_TRUE(actions.back()->isChecked());
}

// The names count from 0 and the captions from 1. For 15 the place follows from 15 % 12 = 3 and 15
// / 12 = 1: the fourth button of the second row, at x 410 and y 300, with the caption 16.
TEST_F(FormConfigLayout, Button15ReadsSixteenFourthFromTheLeftOfTheBottomRow)
{
    std::vector<QPushButton *> bottom;
    for (int n = 0; n < 24; ++n) {
        auto *button = dialog.findChild<QPushButton *>(QString("butButton%1").arg(n));
        ASSERT_NE(button, nullptr);
        // Button 0 stands in the top row, so whatever lies lower than it belongs to the bottom
        // row.
        if (button->y() > ui.butButton0->y())
            bottom.push_back(button);
    }
    ASSERT_EQ(bottom.size(), 12u);
    // Sorting by x makes the index count from the left, independent of the numbers in the names.
    std::sort(bottom.begin(), bottom.end(), [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
    EXPECT_EQ(bottom[3], ui.butButton15);
    EXPECT_EQ(ui.butButton15->text(), QString("16"));
}

// Slots named after a widget and its signal must be connected by setupUi alone.
class SlotProbe : public QDialog {
    Q_OBJECT
public:
    int okClicks = 0;
    int button23Clicks = 0;
    int steerConfigChanges = 0;
    // Neither an index nor the -1 that means no selection, so a slot that did not run can be told
    // from one that was called with -1.
    int lastSteerConfig = -2;

private slots:
    // Qt matches on_<object name>_<signal> against the children when setupUi runs. The slots have
    // to be known to the meta-object system, which is why the class has Q_OBJECT and the .moc file
    // is included at the end of this source file.
    void on_butOK_clicked() { ++okClicks; }
    void on_butButton23_clicked() { ++button23Clicks; }
    // The parameter is part of the match: the signal passes the new index as an int, and the
    // slot's signature has to agree with it.
    void on_cmbSteerConfig_currentIndexChanged(int index)
    {
        ++steerConfigChanges;
        lastSteerConfig = index;
    }
};

TEST(FormConfigLayoutSlots, SetupConnectsSlotsByObjectName)
{
    SlotProbe probe;
    Ui_FormConfigClass ui;
    ui.setupUi(&probe);
    // Building the form must not report a change of the controller list, or a dialog would react
    // before it is ready.
    EXPECT_EQ(probe.steerConfigChanges, 0);

    probe.show();
    // butButton23 is on this page, while OK lies outside the tabs and can be clicked whichever
    // page is in front.
    ui.tabWidget->setCurrentWidget(ui.tab_2);
    QTest::mouseClick(ui.butButton23, Qt::LeftButton);
    QTest::mouseClick(ui.butOK, Qt::LeftButton);
    // Adding to an empty list moves its index from -1 to 0 with the first item, which sends the
    // signal once. The second item leaves the index alone, so one call with index 0 is expected
    // for two items.
    ui.cmbSteerConfig->addItems({"preset.ini", "CUSTOM.."});

    EXPECT_EQ(probe.okClicks, 1);
    EXPECT_EQ(probe.button23Clicks, 1);
    EXPECT_EQ(probe.steerConfigChanges, 1);
    EXPECT_EQ(probe.lastSteerConfig, 0);
}

} // namespace

#include "test_formconfig_layout.moc"
