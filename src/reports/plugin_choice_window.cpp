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

#include <vector>

namespace gig::system {

using namespace gig::platform;

namespace {

const QString SelectedKey = QStringLiteral("Target:Selected");
const QString OpenFileKey = QStringLiteral("Target:OpenFileOption");

// Dialog-unit sizes of the layout.
constexpr int ButtonWidth = 32;
constexpr int ButtonHeight = 36;
constexpr int Gap = 2;
constexpr int CommandWidth = 49;
constexpr int CommandHeight = 14;
constexpr int CheckHeight = 10;

struct Choice {
    QString text;
    QString icon;
};

} // namespace

bool PluginChoiceWindow(ReportTargetChooser &chooser, bool withPrinter, const QString &reportType)
{
    chooser.withPrinter = withPrinter;
    const int generators = int(chooser.plugins.size());
    if (withPrinter && generators == 0) {
        chooser.printSelected = true;
        return true;
    }
    if (!withPrinter && generators == 1) {
        chooser.printSelected = false;
        chooser.pluginSelected = chooser.plugins.front();
        return true;
    }

    std::vector<Choice> choices;
    if (withPrinter)
        choices.push_back({QStringLiteral("Print"), QStringLiteral("~EXP_PRI.ICO")});
    for (OutputGenerator *generator : chooser.plugins)
        choices.push_back({generator->buttonText(), generator->iconName()});
    const int buttons = int(choices.size());
    const int columns = chooser.columns(buttons);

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
    int x = Gap;
    int y = Gap;
    for (int i = 0; i < buttons; ++i) {
        if (i > 0 && i % columns == 0) {
            x = Gap;
            y += ButtonHeight + Gap;
        }
        // A latched button with the text under its icon: a radio indicator beside the icon
        // leaves no room for the text in a 32-unit-wide button.
        auto *button = new QToolButton(box);
        button->setText(choices[i].text);
        button->setCheckable(true);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setObjectName(QStringLiteral("?LPLUGINCHOICE:%1").arg(i + 1));
        button->setIcon(QIcon(linkedResourcePath(choices[i].icon)));
        button->setGeometry(dx(x), dy(y), dx(ButtonWidth), dy(ButtonHeight));
        group->addButton(button, i + 1);
        x += ButtonWidth + Gap;
    }
    const int width = columns * (ButtonWidth + Gap) + Gap;
    int height = y + 4 + ButtonHeight + Gap + CommandHeight;
    const int cancelX = width - CommandWidth - Gap;
    const int okX = cancelX - Gap - CommandWidth;
    int commandY = height - Gap - CommandHeight;
    box->setGeometry(0, 0, dx(width), dy(y + ButtonHeight + Gap));
    preview->setGeometry(dx(Gap), dy(commandY), preview->sizeHint().width(), dy(CheckHeight));
    openFile->setGeometry(dx(Gap), dy(commandY + CheckHeight + 2), openFile->sizeHint().width(),
                          dy(CheckHeight));
    commandY += 4 + 2 * CheckHeight;
    height += 4 + 2 * CheckHeight;
    ok->setGeometry(dx(okX), dy(commandY), dx(CommandWidth), dy(CommandHeight));
    cancel->setGeometry(dx(cancelX), dy(commandY), dx(CommandWidth), dy(CommandHeight));
    window.setFixedSize(dx(width), dy(height));

    SettingsManager *settings = chooser.iniManager;
    const int remembered = settings ? settings->getInt(reportType, SelectedKey, 1) : 1;
    if (QAbstractButton *button = group->button(remembered))
        button->setChecked(true);
    preview->setChecked(!rbSettings().skipPreview);
    openFile->setChecked(settings && settings->getInt(reportType, OpenFileKey, 0) != 0);

    // Print writes no file; a document generator always opens what it wrote.
    const auto update = [&] {
        const int chosen = group->checkedId();
        const int generator = withPrinter ? chosen - 1 : chosen;
        if (withPrinter && chosen == 1) {
            openFile->setEnabled(false);
        } else if (generator >= 1 && generator <= generators
                   && chooser.plugins[generator - 1]->buttonText() == QLatin1String("DOC")) {
            openFile->setChecked(true);
            openFile->setEnabled(false);
        } else {
            openFile->setEnabled(true);
        }
        ok->setEnabled(chosen >= 1);
    };
    update();
    QObject::connect(group, &QButtonGroup::idToggled, &window, [&](int, bool on) {
        if (on)
            update();
    });
    QObject::connect(ok, &QPushButton::clicked, &window, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &window, &QDialog::reject);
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
        chooser.pluginSelected = chooser.plugins[withPrinter ? chosen - 2 : chosen - 1];
    }
    chooser.openFile = openFile->isChecked();
    if (settings) {
        settings->putInt(reportType, SelectedKey, chosen);
        settings->putInt(reportType, OpenFileKey, chooser.openFile ? 1 : 0);
    }
    return true;
}

} // namespace gig::system
