// SPDX-License-Identifier: MIT
// Every caption of the launcher and of the dialog fits the room its widget shows it in, in the
// program's own font: the style's content rectangle, less whatever the widget's parents cut off.
#include "app/qptconfigurator.h"
#include "tests/support/dialogfixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <ostream>
#include <unistd.h>
#include <vector>

namespace {

// One caption: where it is drawn (in the window's coordinates) and the room it has there.
struct Caption {
    QString widget;
    QString text;
    QSizeF needs;
    QRect room;
};

std::ostream &operator<<(std::ostream &os, const Caption &c)
{
    return os << c.widget.toStdString() << " \"" << c.text.toStdString() << "\" needs " << c.needs.width() << " x "
              << c.needs.height() << ", has " << c.room.width() << " x " << c.room.height();
}

// A rectangle of widget's own coordinates, in the window's, cut by the edges of every parent.
QRect visiblePart(const QWidget *widget, QRect rect)
{
    const QWidget *window = widget->window();
    QRect visible(widget->mapTo(window, rect.topLeft()), rect.size());
    for (const QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget())
        visible &= QRect(parent->mapTo(window, QPoint(0, 0)), parent->size());
    return visible;
}

QSizeF textSize(const QWidget *widget, const QFont &font, const QString &text)
{
    const QFontMetricsF metrics(font, widget);
    return QSizeF(metrics.horizontalAdvance(text), metrics.height());
}

QStyleOptionButton buttonOption(const QAbstractButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.state |= button->isChecked() ? QStyle::State_On : QStyle::State_Off;
    return option;
}

Caption buttonCaption(const QAbstractButton *button)
{
    const QStyleOptionButton option = buttonOption(button);
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox *>(button))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton *>(button))
        contents = QStyle::SE_RadioButtonContents;
    const QRect room = button->style()->subElementRect(contents, &option, button);
    return Caption{button->objectName(), button->text(), textSize(button, button->font(), button->text()),
                   visiblePart(button, room)};
}

Caption labelCaption(const QLabel *label)
{
    return Caption{label->objectName(), label->text(), textSize(label, label->font(), label->text()),
                   visiblePart(label, label->contentsRect())};
}

// The style sizes a group box's title rectangle to its text, in whatever font it draws titles
// with; the title has the box's frame, from the title's left end on, as its room.
Caption groupBoxCaption(const QGroupBox *box)
{
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.textAlignment = box->alignment();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QStyle *style = box->style();
    const QRect title = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    const QRect frame = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, box);
    const QRect room(QPoint(title.left(), title.top()), QPoint(frame.right(), title.bottom()));
    QSizeF needs = textSize(box, box->font(), box->title()).expandedTo(title.size());
    return Caption{box->objectName(), box->title(), needs, visiblePart(box, room)};
}

std::vector<Caption> tabCaptions(const QTabBar *bar)
{
    std::vector<Caption> captions;
    for (int i = 0; i < bar->count(); ++i) {
        QStyleOptionTab option;
        option.initFrom(bar);
        option.rect = bar->tabRect(i);
        option.text = bar->tabText(i);
        option.shape = bar->shape();
        option.documentMode = bar->documentMode();
        const QRect room = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &option, bar);
        captions.push_back({"tab " + QString::number(i), bar->tabText(i), textSize(bar, bar->font(), bar->tabText(i)),
                            visiblePart(bar, room)});
    }
    return captions;
}

// The captions of the widgets that are shown: the current page's and the window's own.
std::vector<Caption> shownCaptions(const QWidget *window)
{
    std::vector<Caption> captions;
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(window))
            continue;
        if (auto *button = qobject_cast<const QAbstractButton *>(widget);
            button && !qobject_cast<const QToolButton *>(widget))
            captions.push_back(buttonCaption(button));
        else if (auto *label = qobject_cast<const QLabel *>(widget))
            captions.push_back(labelCaption(label));
        else if (auto *box = qobject_cast<const QGroupBox *>(widget))
            captions.push_back(groupBoxCaption(box));
        else if (auto *bar = qobject_cast<const QTabBar *>(widget))
            for (const Caption &tab : tabCaptions(bar))
                captions.push_back(tab);
    }
    // Text-less widgets (the logo, the action lights) have nothing to fit.
    captions.erase(std::remove_if(captions.begin(), captions.end(), [](const Caption &c) { return c.text.isEmpty(); }),
                   captions.end());
    return captions;
}

bool fits(const Caption &c)
{
    return std::ceil(c.needs.width()) <= c.room.width() && std::ceil(c.needs.height()) <= c.room.height();
}

// What the user looks at: a window, one page of the dialog, and one target chosen on it.
struct View {
    const char *name;
    const char *page;   // none: the launcher
    const char *target; // a radio button clicked on the page first
};

void PrintTo(const View &v, std::ostream *os) { *os << v.name; }

const View views[] = {
    {"Launcher", nullptr, nullptr},
    {"Language", "tab", nullptr},
    {"Video", "VideoTab", nullptr},
    {"Controller", "ControllerTab", nullptr},
    {"CustomControls", "tab_2", nullptr},
    {"SteerChosen", "tab_2", "radSteer"},
    {"GasChosen", "tab_2", "radGas"},
    {"BrakeChosen", "tab_2", "radBrake"},
    {"GearUpChosen", "tab_2", "radGearUP"},
    {"GearDownChosen", "tab_2", "radGearDN"},
    {"BrakeBiasUpChosen", "tab_2", "radBrakeBalanceUP"},
    {"BrakeBiasDownChosen", "tab_2", "radBrakeBalanceDN"},
    {"DrsChosen", "tab_2", "radDRS"},
    {"KersChosen", "tab_2", "radKers"},
};

class Captions : public DialogTest, public testing::WithParamInterface<View> {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        previousDirectory = cwd;
        // The custom entry keeps the Custom Controls tab enabled, as a user sees it there.
        writeCfg("ctype.ini", "[CONFIG]\r\nFILE=CUSTOM..\r\n");
    }
    void TearDown() override
    {
        DialogTest::TearDown();
        ASSERT_EQ(chdir(previousDirectory.c_str()), 0);
    }

    // The window of the view, shown as the user sees it.
    QWidget *show(const View &view)
    {
        if (!view.page) {
            launcher = std::make_unique<qptConfigurator>();
            launcher->show();
            return launcher.get();
        }
        FormConfig &form = open();
        auto *tabs = widget<QTabWidget>("tabWidget");
        tabs->setCurrentWidget(widget<QWidget>(view.page));
        if (view.target)
            QTest::mouseClick(widget<QRadioButton>(view.target), Qt::LeftButton);
        return &form;
    }

    std::string previousDirectory;
    std::unique_ptr<qptConfigurator> launcher;
};

TEST_P(Captions, EveryCaptionFitsItsRoom)
{
    QWidget *window = show(GetParam());
    QApplication::processEvents();
    // The run is at the scale factor it is meant for.
    EXPECT_DOUBLE_EQ(window->devicePixelRatioF(), qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble());

    const std::vector<Caption> captions = shownCaptions(window);
    EXPECT_FALSE(captions.empty());
    for (const Caption &caption : captions)
        EXPECT_TRUE(fits(caption)) << caption;

    if (auto *bar = window->findChild<QTabBar *>()) {
        for (const QToolButton *arrow : bar->findChildren<QToolButton *>())
            EXPECT_FALSE(arrow->isVisible()) << "the tab bar scrolls";
        for (int i = 0; i < bar->count(); ++i)
            EXPECT_EQ(visiblePart(bar, bar->tabRect(i)).size(), bar->tabRect(i).size()) << "tab " << i << " is cut";
    }
}

INSTANTIATE_TEST_SUITE_P(Views, Captions, testing::ValuesIn(views),
                         [](const testing::TestParamInfo<View> &info) { return std::string(info.param.name); });

} // namespace
