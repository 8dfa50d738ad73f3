/*
 * Builds the shared look of the mass-update windows: the soft-look rules for a box decorator, the
 * translation of a declared window's texts through MassUpdateClass::translate, the flat tool
 * lists, and the icons that the grid and progress windows show. The functions keep no state and
 * work only on the objects passed in. translateWindow needs the window's controls to exist
 * already, since it looks each one up by its declared number.
 */
#include "browsetools/mass_update_look.h"

#include "browsetools/control_box_decorator.h"
#include "browsetools/mass_update_class.h"
#include "platform/ui/linked_resource.h"
#include "platform/ui/window_manager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>

namespace gig::system {

namespace {

constexpr int kLightGrey = 12632256;
constexpr int kWhite = 16777215;

} // namespace

void addSoftLookRules(ControlBoxDecorator &decorator, std::initializer_list<int> boxedKinds,
                      const QString &buttonImage)
{
    for (const int kind : boxedKinds) {
        // The lambda captures the loop's kind by reference, so each call adds a rule for the
        // current kind; every boxed kind gets the same four rules.
        const auto rule = [&](int property, int value) {
            decorator.addBoxRule(kind, DecorKind::Box, property, QString::number(value), 0, DecorProperty::Flat);
        };
        rule(DecorProperty::Round, 1);
        rule(DecorProperty::LineColour, kLightGrey);
        rule(DecorProperty::FillColour, kWhite);
        rule(DecorProperty::LineWidth, 1);
    }
    // With an image the buttons get only that image rule; the three panel rules below are added
    // only when no image is given.
    if (!buttonImage.isEmpty()) {
        decorator.addBoxRule(DecorKind::Button, DecorKind::Image, DecorProperty::Image, buttonImage);
        return;
    }
    decorator.addBoxRule(DecorKind::Button, DecorKind::Panel, DecorProperty::FillColour, QStringLiteral("-1"));
    decorator.addBoxRule(DecorKind::Button, DecorKind::Panel, DecorProperty::BevelOuter, QStringLiteral("-1"));
    decorator.addBoxRule(DecorKind::Button, DecorKind::Panel, DecorProperty::BevelInner, QStringLiteral("1"));
}

void translateWindow(platform::WindowManager &window, const MassUpdateClass &update)
{
    QWidget *w = window.window();
    w->setWindowTitle(update.translate(w->windowTitle()));
    // Only labels, buttons and tab pages receive text here; the other control kinds keep what they
    // have.
    for (const platform::ControlDecl &c : window.decl().controls) {
        const QString english = QString::fromLatin1(c.text);
        const QString text = update.translate(english);
        if (english.isEmpty() || text == english)
            continue;
        QWidget *control = window.control(c.number);
        if (auto *label = qobject_cast<QLabel *>(control))
            label->setText(text);
        else if (auto *button = qobject_cast<QAbstractButton *>(control))
            button->setText(text);
        else if (c.kind == platform::ControlKind::Tab) {
            // A QTabWidget parents each page to its internal stacked widget, so the page's
            // grandparent is the tab widget whose tab text is set.
            if (auto *sheet = qobject_cast<QTabWidget *>(control->parentWidget()->parentWidget()))
                sheet->setTabText(sheet->indexOf(control), text);
        }
    }
}

QTreeWidget *makeToolList(const char *use, const QString &name, const QStringList &headers, QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(use));
    list->setAccessibleName(name);
    // Without root decoration the rows have no expand column, so the lists read as flat tables.
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setHeaderLabels(headers);
    return list;
}

QIcon namedIcon(const QString &name, const QIcon &fallback)
{
    QString path = name;
    // A run of leading '~' is cut down to one: "~~~pic" becomes "~pic", and that text goes to
    // linkedResourcePath.
    while (path.startsWith(u"~~"))
        path.remove(0, 1);
    if (path.isEmpty())
        return fallback;
    const QIcon icon(platform::linkedResourcePath(path));
    // A null icon gives the fallback, just as an empty name does.
    return icon.isNull() ? fallback : icon;
}

QIcon validIcon(const MassUpdateClass &update)
{
    // With no true icon set, the style's standard apply icon stands in.
    return namedIcon(update.trueIcon(), QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton));
}

QIcon invalidIcon(const MassUpdateClass &update)
{
    return namedIcon(update.falseIcon(), QApplication::style()->standardIcon(QStyle::SP_DialogCancelButton));
}

QIcon ellipsisIcon()
{
    QPixmap dots(16, 16);
    dots.fill(Qt::transparent);
    QPainter painter(&dots);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QApplication::palette().color(QPalette::WindowText));
    // Three dots five pixels apart, centred at x 3, 8 and 13 on row 11 of the transparent 16x16
    // pixmap. They are drawn in the palette's WindowText colour, so they follow the colour scheme.
    for (const int x : {3, 8, 13})
        painter.drawEllipse(QPointF(x, 11), 1.4, 1.4);
    return QIcon(dots);
}

} // namespace gig::system
