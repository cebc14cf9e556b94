// SPDX-License-Identifier: MIT
// The dialog from the keyboard: the Tab order of every tab against the layout's reading order,
// which controls take no focus, and the keys that change the tab from any control.
#include "controller/ccontroller.h"
#include "tests/support/dialogfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <ostream>
#include <tuple>
#include <vector>

// Readable failure messages instead of UTF-16 code units.
static void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// One tab: its page, and where the page divides into areas read one after the other (the Custom
// Controls tab has the driving actions on the left and the chosen controller on the right).
struct Tab {
    const char *name;
    const char *page;
    int rightAreaFrom; // x at which the right area begins; none when 0
};

void PrintTo(const Tab &t, std::ostream *os) { *os << t.name; }

const Tab tabs[] = {
    {"Language", "tab", 0},
    {"Video", "VideoTab", 0},
    {"Controller", "ControllerTab", 0},
    {"CustomControls", "tab_2", 290},
};

bool takesTabFocus(const QWidget *w) { return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled(); }

// Tab enters a group of radio buttons that exclude each other once, and the arrow keys move within
// it: the whole group is one stop, named after the buttons' parent, where its first button is.
QString stopName(const QWidget *w)
{
    auto *radio = qobject_cast<const QRadioButton *>(w);
    if (radio && radio->autoExclusive())
        return "radio buttons of " + w->parentWidget()->objectName();
    return w->objectName();
}

std::vector<QString> stopNames(const std::vector<QWidget *> &widgets)
{
    std::vector<QString> result;
    for (const QWidget *w : widgets)
        if (std::find(result.begin(), result.end(), stopName(w)) == result.end())
            result.push_back(stopName(w));
    return result;
}

class DialogKeyboard : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // The custom entry keeps the Custom Controls tab enabled.
        writeCfg("ctype.ini", "[CONFIG]\r\nFILE=CUSTOM..\r\n");
    }

    FormConfig &openActive()
    {
        FormConfig &form = open();
        QApplication::setActiveWindow(&form);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        return form;
    }

    QTabWidget *tabWidget() const { return widget<QTabWidget>("tabWidget"); }

    // The Tab stops of a page in the order of reading it: area by area, each top to bottom, and
    // left to right along a row.
    std::vector<QWidget *> readingOrder(const Tab &tab) const
    {
        const QWidget *page = widget<QWidget>(tab.page);
        std::vector<QWidget *> stops;
        for (QWidget *w : page->findChildren<QWidget *>())
            if (takesTabFocus(w) && !w->objectName().startsWith("qt_"))
                stops.push_back(w);
        auto key = [&](const QWidget *w) {
            const QPoint at = w->mapTo(page, QPoint(0, 0));
            const int area = tab.rightAreaFrom && at.x() >= tab.rightAreaFrom ? 1 : 0;
            return std::make_tuple(area, at.y(), at.x());
        };
        std::sort(stops.begin(), stops.end(), [&](const QWidget *a, const QWidget *b) { return key(a) < key(b); });
        return stops;
    }

    // Where the focus goes on each press of Tab from the focused widget, until it comes back.
    std::vector<QWidget *> tabPresses(Qt::Key key = Qt::Key_Tab)
    {
        std::vector<QWidget *> visited;
        QWidget *start = QApplication::focusWidget();
        while (visited.size() < 100) {
            QTest::keyClick(QApplication::focusWidget(), key);
            QWidget *now = QApplication::focusWidget();
            if (now == start || !now)
                break;
            visited.push_back(now);
        }
        return visited;
    }
};

class TabOrder : public DialogKeyboard, public testing::WithParamInterface<Tab> {};

// Tab from the tab bar visits the page's controls in reading order, then OK, then the tab bar.
TEST_P(TabOrder, TabFollowsTheReadingOrderOfThePage)
{
    openActive();
    tabWidget()->setCurrentWidget(widget<QWidget>(GetParam().page));
    QTabBar *bar = tabWidget()->tabBar();
    bar->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), bar);

    std::vector<QString> expected = stopNames(readingOrder(GetParam()));
    ASSERT_FALSE(expected.empty());
    expected.push_back("butOK");
    EXPECT_EQ(stopNames(tabPresses()), expected);

    // Shift+Tab walks the same way back.
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(stopNames(tabPresses(Qt::Key_Backtab)), expected);
}

INSTANTIATE_TEST_SUITE_P(Tabs, TabOrder, testing::ValuesIn(tabs),
                         [](const testing::TestParamInfo<Tab> &info) { return std::string(info.param.name); });

TEST_F(DialogKeyboard, TheTabBarIsTheFirstStop)
{
    openActive();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), tabWidget()->tabBar()->objectName());
}

// The action lights, the bars and the captions do nothing when pressed or typed at.
TEST_F(DialogKeyboard, ControlsThatDoNothingTakeNoFocus)
{
    open();
    for (const DrivingAction &action : drivingActions)
        if (action.light) {
            EXPECT_EQ(widget<QPushButton>(action.light)->focusPolicy(), Qt::NoFocus) << action.light;
        }
    for (const QProgressBar *bar : dialog->findChildren<QProgressBar *>())
        EXPECT_EQ(bar->focusPolicy(), Qt::NoFocus) << bar->objectName().toStdString();
    for (const QLabel *label : dialog->findChildren<QLabel *>())
        EXPECT_EQ(label->focusPolicy(), Qt::NoFocus) << label->objectName().toStdString();
}

// A key that changes the tab, pressed on a control of a tab.
struct TabKey {
    const char *name;
    const char *page;
    const char *focused;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char *expected;
};

void PrintTo(const TabKey &k, std::ostream *os) { *os << k.name; }

const TabKey tabKeys[] = {
    {"CtrlTabOnTheControllerList", "ControllerTab", "cmbSteerConfig", Qt::Key_Tab, Qt::ControlModifier, "tab_2"},
    {"CtrlTabOnTheLockRoundToTheFirst", "tab_2", "numSteerLock", Qt::Key_Tab, Qt::ControlModifier, "tab"},
    {"CtrlTabOnTheDeviceList", "tab_2", "cmbControllers", Qt::Key_Tab, Qt::ControlModifier, "tab"},
    {"CtrlShiftTabRoundToTheLast", "tab", "radEnglish", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier,
     "tab_2"},
    {"CtrlShiftTabOnTheResolutions", "VideoTab", "cmbResolutions", Qt::Key_Backtab,
     Qt::ControlModifier | Qt::ShiftModifier, "tab"},
    {"CtrlPageDownOnTheAntialiasList", "VideoTab", "cmbAntialias", Qt::Key_PageDown, Qt::ControlModifier,
     "ControllerTab"},
    {"CtrlPageUpOnTheControllerList", "ControllerTab", "cmbSteerConfig", Qt::Key_PageUp, Qt::ControlModifier,
     "VideoTab"},
    {"CtrlTabOnOK", "VideoTab", "butOK", Qt::Key_Tab, Qt::ControlModifier, "ControllerTab"},
};

class TabKeys : public DialogKeyboard, public testing::WithParamInterface<TabKey> {};

TEST_P(TabKeys, ChangeTheTabFromAnyControl)
{
    const TabKey &k = GetParam();
    openActive();
    tabWidget()->setCurrentWidget(widget<QWidget>(k.page));
    QWidget *focused = widget<QWidget>(k.focused);
    focused->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), focused);
    auto *list = qobject_cast<QComboBox *>(focused);
    const int listIndex = list ? list->currentIndex() : -1;

    // As after a mouse click: the focus is not drawn until a key moves it.
    dialog->setAttribute(Qt::WA_KeyboardFocusChange, false);

    // Every control the focus goes to: a screen reader reads each.
    std::vector<QWidget *> focusedOnTheWay;
    const QMetaObject::Connection watch = QObject::connect(
        qApp, &QApplication::focusChanged, [&](QWidget *, QWidget *now) { focusedOnTheWay.push_back(now); });
    QTest::keyClick(focused, k.key, k.modifiers);
    QObject::disconnect(watch);

    EXPECT_EQ(tabWidget()->currentWidget()->objectName(), QString(k.expected));
    // From a control of the page the focus goes straight to the new page, not by way of a
    // control outside it; from one outside, it stays there.
    if (widget<QWidget>(k.page)->isAncestorOf(focused)) {
        ASSERT_FALSE(focusedOnTheWay.empty());
        EXPECT_TRUE(tabWidget()->currentWidget()->isAncestorOf(focusedOnTheWay.back()));
        EXPECT_EQ(std::count_if(focusedOnTheWay.begin(), focusedOnTheWay.end(), [](QWidget *w) { return w; }), 1);
    } else {
        EXPECT_TRUE(focusedOnTheWay.empty());
    }
    EXPECT_TRUE(dialog->testAttribute(Qt::WA_KeyboardFocusChange)) << "the focus the key moved is not drawn";
    // The key went to the tab, not to the list it was pressed on.
    if (list) {
        EXPECT_EQ(list->currentIndex(), listIndex);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, TabKeys, testing::ValuesIn(tabKeys),
                         [](const testing::TestParamInfo<TabKey> &info) { return std::string(info.param.name); });

// The keys bring the focus back to the control it had on a page they left.
TEST_F(DialogKeyboard, TabKeysComeBackToTheControlLeft)
{
    writeCfg("ctype.ini", "[CONFIG]\r\nFILE=CUSTOM..\r\n");
    openActive();
    tabWidget()->setCurrentWidget(widget<QWidget>("ControllerTab"));
    QWidget *list = widget<QWidget>("cmbSteerConfig");
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), widget<QWidget>("radSteer"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), list);
}

// With a preset chosen the Custom Controls page is disabled, but its tab is not: the keys show it
// as a click on its tab does.
TEST_F(DialogKeyboard, CtrlTabShowsTheDisabledCustomControlsPageAsAClickDoes)
{
    writePreset("Keyboard.ini", "[TYPE]\r\nTYPE=0\r\n");
    writeCfg("ctype.ini", "[CONFIG]\r\nFILE=Keyboard\r\n");
    openActive();
    ASSERT_FALSE(widget<QWidget>("tab_2")->isEnabled());
    tabWidget()->setCurrentWidget(widget<QWidget>("ControllerTab"));
    QWidget *list = widget<QWidget>("cmbSteerConfig");
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabWidget()->currentWidget()->objectName(), QString("tab_2"));
    // From the page, which has nothing to focus, on round to the first.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabWidget()->currentWidget()->objectName(), QString("tab"));
}

// Return on a control that is no button presses OK, which saves; a focused button takes Return for
// itself, as Space.
TEST_F(DialogKeyboard, ReturnPressesOKUnlessAButtonHasTheFocus)
{
    for (const char *focused : {"qt_tabwidget_tabbar", "radEnglish", "cmbResolutions", "numSteerLock"}) {
        SCOPED_TRACE(focused);
        std::filesystem::remove(user.file("Quellport/cfg/video.ini"));
        openActive();
        auto *tabs = tabWidget();
        QWidget *w = dialog->findChild<QWidget *>(focused);
        ASSERT_NE(w, nullptr);
        for (QWidget *page = w; page; page = page->parentWidget())
            if (tabs->indexOf(page) >= 0)
                tabs->setCurrentWidget(page);
        w->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w, Qt::Key_Return);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(cfgExists("video.ini"));
    }

    openActive();
    tabWidget()->setCurrentWidget(widget<QWidget>("tab_2"));
    auto *setMin = widget<QPushButton>("butGasMin");
    int pressed = 0;
    QObject::connect(setMin, &QPushButton::clicked, [&pressed] { ++pressed; });
    setMin->setFocus(Qt::TabFocusReason);
    std::filesystem::remove(user.file("Quellport/cfg/video.ini"));
    QTest::keyClick(setMin, Qt::Key_Return);
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(cfgExists("video.ini"));
}

} // namespace
