/*
 * Applies one shared look to windows: a tiled background image, coloured entry and list controls,
 * and transparent labels, checks, radios and groups. setupStyle() fills in the values on the first
 * applyToWindow() call, and appStyle() holds the single instance that StyledWindow uses. A main
 * window whose central widget is an MDI area gets the frame image on that area; any other window
 * gets the other image on its own palette.
 */
#include "common/window_style_class.h"

#include "platform/ui/colour_ref.h"
#include "platform/ui/control_type.h"
#include "platform/ui/linked_resource.h"

#include <QComboBox>
#include <QMainWindow>
#include <QMdiArea>
#include <QPixmap>
#include <QWidget>

namespace gig::system {

namespace {

// Each name is registered as an icon whose resource is "~b_" plus the name plus ".ICO".
constexpr const char *kDesignerIcons[] = {
    "AlignBoth", "AlignBottom", "AlignCenter", "AlignLeft", "AlignMiddle", "AlignRight",
    "AlignSpread", "AlignTop", "BorderBottom", "BorderColor", "BorderLeft", "BorderRight",
    "BorderTop", "Cancel", "Change", "Copy", "Cut", "Delete", "Field", "FillColor", "Font",
    "Insert", "Mask", "MoveDown", "MoveUp", "NewFile", "Ok", "OpenFile", "Paste", "Print",
    "Relation", "Relation1M", "RelationM1", "Root", "SaveFile", "Search", "Select",
};

QMdiArea *frameArea(QWidget *window)
{
    auto *frame = qobject_cast<QMainWindow *>(window);
    return frame ? qobject_cast<QMdiArea *>(frame->centralWidget()) : nullptr;
}

// A brush made from a pixmap tiles the image across the area it fills.
QBrush tiled(const QString &image)
{
    return QBrush(QPixmap(platform::linkedResourcePath(image)));
}

void setBackground(QWidget *control, QPalette::ColorRole role, qint32 colourRef)
{
    QPalette palette = control->palette();
    palette.setColor(role, platform::colourFromRef(colourRef));
    control->setPalette(palette);
}

// Auto-fill is turned off and the Window colour made transparent, so the background behind the
// control shows through.
void makeTransparent(QWidget *control)
{
    control->setAutoFillBackground(false);
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, Qt::transparent);
    control->setPalette(palette);
}

} // namespace

void WindowStyleClass::setupStyle()
{
    m_entryControlsColor = 0x0FFFFF0;
    m_listControlsColor = 0x0FFF0F0;
    m_appFrameBackImage = QStringLiteral("~RBmainback.gif");
    m_otherWinBackImage = QStringLiteral("~RBwinback.gif");
    for (const char *name : kDesignerIcons)
        addIcon(QString::fromLatin1(name), QStringLiteral("~b_%1.ICO").arg(QLatin1String(name)));
    m_initialized = true;
}

void WindowStyleClass::applyToWindow(const QString &, QWidget *window)
{
    // Only the first call fills in the style, since setupStyle() sets m_initialized.
    if (!m_initialized)
        setupStyle();

    if (QMdiArea *area = frameArea(window)) {
        area->setBackground(tiled(m_appFrameBackImage));
    } else {
        QPalette palette = window->palette();
        palette.setBrush(QPalette::Window, tiled(m_otherWinBackImage));
        window->setPalette(palette);
        window->setAutoFillBackground(true);
    }

    platform::forEachControl(window, [this](QWidget *control, platform::ControlType type) {
        using platform::ControlType;
        switch (type) {
        case ControlType::Entry:
        case ControlType::Spin:
        case ControlType::Text:
        case ControlType::DropCombo:
            setBackground(control, QPalette::Base, m_entryControlsColor);
            break;
        case ControlType::DropList:
            // A closed drop list draws its face with the button colour.
            setBackground(control, QPalette::Base, m_entryControlsColor);
            setBackground(control, QPalette::Button, m_entryControlsColor);
            break;
        case ControlType::List:
            setBackground(control, QPalette::Base, m_listControlsColor);
            break;
        case ControlType::String:
        case ControlType::Prompt:
        case ControlType::Check:
        case ControlType::Radio:
        case ControlType::Group:
            makeTransparent(control);
            break;
        // Buttons, sheets and other controls keep their own colours.
        case ControlType::Button:
        case ControlType::Sheet:
        case ControlType::Other:
            break;
        }
    });
}

bool WindowStyleClass::queryName(const QString &)
{
    return false;
}

void WindowStyleClass::takeName(const QString &)
{
}

// One instance, made on first use, shared by every caller.
WindowStyleClass &appStyle()
{
    static WindowStyleClass style;
    return style;
}

} // namespace gig::system
