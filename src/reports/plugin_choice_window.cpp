/*
 * Asks which output a report goes to, unless the chooser leaves only one answer: with a printer
 * offered and no generators it picks Print, and without a printer and with one generator it picks
 * that generator, in both cases without showing a window. Otherwise it lays out one latched button
 * per choice in a grid whose column count comes from the chooser. The buttons are sized in dialog
 * units but grow to each control's own size hint, and the buttons and check boxes are seeded from
 * the settings. A closure keeps "Open Output File" and OK consistent with the checked button. On
 * OK the choice goes into the chooser, the preview flag into the report settings, and the choice
 * back into the settings.
 */
#include "reports/plugin_choice_window.h"

#include "platform/report/output_generator.h"
#include "platform/report/rb_settings.h"
#include "platform/report/report_target_chooser.h"
#include "platform/settings/settings_manager.h"
#include "platform/threads/thread_manager.h"
#include "platform/ui/dialog_units.h"
#include "platform/ui/linked_resource.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QIcon>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace gig::system {

using namespace gig::platform;

namespace {

// Keys in the report type's section: the checked button's id, and 1 or 0 for the open-file box.
const QString SelectedKey = QStringLiteral("Target:Selected");
const QString OpenFileKey = QStringLiteral("Target:OpenFileOption");

// Dialog-unit sizes of the layout.
constexpr int ButtonWidth = 32;
constexpr int ButtonHeight = 36;
constexpr int Gap = 2;
constexpr int CommandWidth = 49;
constexpr int CommandHeight = 14;
constexpr int CheckHeight = 10;

// One button: its caption and the linked resource name of its icon.
struct Choice {
    QString text;
    QString icon;
};

} // namespace

bool PluginChoiceWindow(ReportTargetChooser &chooser, bool withPrinter, const QString &reportType)
{
    // Recorded before the shortcuts below, so the chooser knows whether a printer was offered even
    // when no window is shown.
    chooser.withPrinter = withPrinter;
    const int generators = int(chooser.plugins.size());
    // Neither shortcut touches openFile, the preview flag or the settings.
    if (withPrinter && generators == 0) {
        chooser.printSelected = true;
        return true;
    }
    if (!withPrinter && generators == 1) {
        chooser.printSelected = false;
        chooser.pluginSelected = chooser.plugins.front();
        return true;
    }

    // Button ids are 1-based and follow the order of this vector, so with a printer id 1 is Print
    // and id n+1 is generator n. The remembered id, update and the final lookup all rely on this.
    std::vector<Choice> choices;
    if (withPrinter)
        choices.push_back({QStringLiteral("Print"), QStringLiteral("~EXP_PRI.ICO")});
    for (OutputGenerator *generator : chooser.plugins)
        choices.push_back({generator->buttonText(), generator->iconName()});
    const int count = int(choices.size());
    const int columns = chooser.columns(count);

    QDialog window;
    window.setWindowTitle(QStringLiteral("Select an Output"));
    window.setObjectName(QStringLiteral("PluginChoiceWindow"));
    auto *box = new QGroupBox(&window);
    box->setObjectName(QStringLiteral("?LPLUGINCHOICE"));
    box->setFont(QFont(QStringLiteral("Arial")));
    box->setFlat(true);
    auto *group = new QButtonGroup(&window);
    auto *preview = new QCheckBox(QStringLiteral("&Preview"), &window);
    preview->setObjectName(QStringLiteral("?LPREVIEW"));
    auto *openFile = new QCheckBox(QStringLiteral("Open Output &File"), &window);
    openFile->setObjectName(QStringLiteral("?LOPENFILE"));
    auto *ok = new QPushButton(QIcon(linkedResourcePath(QStringLiteral("~WAOk.ico"))),
                               QStringLiteral("&OK"), &window);
    ok->setObjectName(QStringLiteral("?BOK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QIcon(linkedResourcePath(QStringLiteral("~WACancel.ico"))),
                                   QStringLiteral("&Cancel"), &window);
    cancel->setObjectName(QStringLiteral("?BCANCEL"));

    const auto dx = [&](int units) { return dialogUnitsToPixelsX(&window, units); };
    const auto dy = [&](int units) { return dialogUnitsToPixelsY(&window, units); };
    std::vector<QToolButton *> buttons;
    for (int i = 0; i < count; ++i) {
        // A latched button with the text under its icon: a radio indicator beside the icon
        // leaves no room for the text in a 32-unit-wide button.
        auto *button = new QToolButton(box);
        button->setText(choices[i].text);
        button->setCheckable(true);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setObjectName(QStringLiteral("?LPLUGINCHOICE:%1").arg(i + 1));
        button->setIcon(QIcon(linkedResourcePath(choices[i].icon)));
        group->addButton(button, i + 1);
        buttons.push_back(button);
    }
    // The sizes in units were drawn for a narrower font than many desktops give: a control is
    // never smaller than its text needs, and the window grows with it.
    QSize button(dx(ButtonWidth), dy(ButtonHeight));
    // One size serves every button, the largest any caption needs, so the grid stays regular.
    for (const QToolButton *b : buttons)
        button = button.expandedTo(b->sizeHint());
    const QSize command = QSize(dx(CommandWidth), dy(CommandHeight)).expandedTo(ok->sizeHint()).expandedTo(cancel->sizeHint());
    const int checkHeight = std::max({dy(CheckHeight), preview->sizeHint().height(), openFile->sizeHint().height()});
    const int gapX = dx(Gap);
    const int gapY = dy(Gap);
    // Rows round up: 5 choices in 3 columns give (5 + 2) / 3 = 2 rows, the second holding two
    // buttons.
    const int rows = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i)
        buttons[std::size_t(i)]->setGeometry(gapX + (i % columns) * (button.width() + gapX),
                                             gapY + (i / columns) * (button.height() + gapY), button.width(), button.height());
    const int lastRowY = gapY + (rows - 1) * (button.height() + gapY);
    // Wide enough for the widest of three things: the button grid with a gap beside every button,
    // OK and Cancel with three gaps, and the wider check box with a gap on each side.
    const int width = std::max({columns * (button.width() + gapX) + gapX, 2 * command.width() + 3 * gapX,
                                std::max(preview->sizeHint().width(), openFile->sizeHint().width()) + 2 * gapX});
    // First computed as if OK and Cancel sat just under the buttons. The check boxes take that
    // spot, and the commands and the window height then move down by the boxes' two rows plus 4
    // units.
    int height = lastRowY + dy(4) + button.height() + gapY + command.height();
    // Cancel sits at the right edge, OK one gap to its left.
    const int cancelX = width - command.width() - gapX;
    const int okX = cancelX - gapX - command.width();
    int commandY = height - gapY - command.height();
    box->setGeometry(0, 0, width, lastRowY + button.height() + gapY);
    preview->setGeometry(gapX, commandY, preview->sizeHint().width(), checkHeight);
    openFile->setGeometry(gapX, commandY + checkHeight + dy(2), openFile->sizeHint().width(), checkHeight);
    commandY += dy(4) + 2 * checkHeight;
    height += dy(4) + 2 * checkHeight;
    ok->setGeometry(okX, commandY, command.width(), command.height());
    cancel->setGeometry(cancelX, commandY, command.width(), command.height());
    window.setFixedSize(width, height);

    SettingsManager *settings = chooser.iniManager;
    // Without settings, the first button is checked. A remembered id that no longer exists in the
    // group, for example when there are fewer generators now, checks nothing, so update leaves OK
    // disabled until a choice is made.
    const int remembered = settings ? settings->getInt(reportType, SelectedKey, 1) : 1;
    if (QAbstractButton *button = group->button(remembered))
        button->setChecked(true);
    preview->setChecked(!rbSettings().skipPreview);
    openFile->setChecked(settings && settings->getInt(reportType, OpenFileKey, 0) != 0);

    // Print writes no file; a document generator always opens what it wrote.
    const auto update = [&] {
        const int chosen = group->checkedId();
        // With a printer the generator index shifts by one: id 3 is the second generator.
        const int generator = withPrinter ? chosen - 1 : chosen;
        if (withPrinter && chosen == 1) {
            // The box keeps its checked state while disabled.
            openFile->setEnabled(false);
        } else if (generator >= 1 && generator <= generators
                   && chooser.plugins[generator - 1]->buttonText() == QLatin1String("DOC")) {
            openFile->setChecked(true);
            openFile->setEnabled(false);
        } else {
            openFile->setEnabled(true);
        }
        // checkedId is -1 while no button is checked, which keeps OK off.
        ok->setEnabled(chosen >= 1);
    };
    update();
    // idToggled also fires for the button being turned off; only the one turned on runs update.
    QObject::connect(group, &QButtonGroup::idToggled, &window, [&](int, bool on) {
        if (on)
            update();
    });
    QObject::connect(ok, &QPushButton::clicked, &window, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &window, &QDialog::reject);
    // Deferred to the event loop, so the focus goes to OK once the window is up.
    QTimer::singleShot(0, ok, qOverload<>(&QWidget::setFocus));

    if (ThreadManager::instance().waitModal(&window) != QDialog::Accepted)
        return false;

    const int chosen = group->checkedId();
    rbSettings().skipPreview = !preview->isChecked();
    if (withPrinter && chosen == 1) {
        chooser.printSelected = true;
        chooser.pluginSelected = nullptr;
    } else {
        chooser.printSelected = false;
        // The same id mapping as in update: with a printer, id 2 is plugins[0]; without one, id 1
        // is.
        chooser.pluginSelected = chooser.plugins[withPrinter ? chosen - 2 : chosen - 1];
    }
    chooser.openFile = openFile->isChecked();
    if (settings) {
        // Written only on OK, so a cancelled window leaves the remembered choice as it was.
        settings->putInt(reportType, SelectedKey, chosen);
        settings->putInt(reportType, OpenFileKey, chooser.openFile ? 1 : 0);
    }
    return true;
}

} // namespace gig::system
