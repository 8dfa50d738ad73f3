/*
 * Places painted boxes behind a window's controls, following rules added with addBoxRule.
 * decorateWindow first collects the window's controls that have a decoration kind. For each one,
 * exampleFor builds or reuses a hidden example box from every rule that holds. decorate then
 * copies that example into the control's parent, stacks the copy under the control, makes the
 * control and its children transparent, and records a Decorated row. The decorator filters each
 * decorated control's move, resize, show and hide events and calls position to keep the box, and
 * any added prompt, lined up. release, also run by the destructor, deletes the copies, prompts and
 * examples.
 */
#include "browsetools/control_box_decorator.h"

#include "platform/ui/colour_ref.h"
#include "platform/ui/control_type.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <qdrawutil.h>

#include <algorithm>

namespace gig::system {

namespace {

// Radius of the corners drawn when a box's Round property is set, in the painter's units.
constexpr int kCornerRadius = 4;

// List kinds get a box of the control's exact width, while other non-button kinds get one a pixel
// wider on each side.
bool isListKind(int kind)
{
    return kind == DecorKind::List || kind == DecorKind::Combo || kind == DecorKind::DropList
        || kind == DecorKind::DropCombo;
}

// Drop-down kinds take their box height from the example rather than from the control, and
// decorate skips them unless drop lists are enabled.
bool dropsDown(int kind)
{
    return kind == DecorKind::DropList || kind == DecorKind::DropCombo;
}

// The display property a rule may test.
int controlProperty(const QWidget *control, int property)
{
    // Only Flat can be tested; any other property reads as 0, so a rule testing it with an isValue
    // of 0 always holds.
    if (property != DecorProperty::Flat)
        return 0;
    // Entries and combos count as flat when they draw no frame, push buttons when isFlat is set,
    // and other frames when their shape is NoFrame; anything else reads 0.
    if (auto *entry = qobject_cast<const QLineEdit *>(control))
        return entry->hasFrame() ? 0 : 1;
    if (auto *combo = qobject_cast<const QComboBox *>(control))
        return combo->hasFrame() ? 0 : 1;
    if (auto *button = qobject_cast<const QPushButton *>(control))
        return button->isFlat() ? 1 : 0;
    if (auto *frame = qobject_cast<const QFrame *>(control))
        return frame->frameShape() == QFrame::NoFrame ? 1 : 0;
    return 0;
}

void makeTransparent(QWidget *widget)
{
    // Turning off auto-fill and clearing the three background roles lets the box behind show
    // through, while the text colours are kept.
    widget->setAutoFillBackground(false);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::AlternateBase, Qt::transparent);
    palette.setColor(QPalette::Window, Qt::transparent);
    widget->setPalette(palette);
}

// Lists keep the system's colours for their selected rows; buttons lose their bevel.
void makeDecoratedTransparent(QWidget *control, int kind)
{
    makeTransparent(control);
    // Item views paint their rows in a viewport that has its own background, so the viewport is
    // cleared as well as the view.
    if (auto *view = qobject_cast<QAbstractItemView *>(control)) {
        view->viewport()->setAutoFillBackground(false);
        makeTransparent(view->viewport());
    }
    if (auto *button = qobject_cast<QPushButton *>(control); button && kind == DecorKind::Button)
        button->setFlat(true);
}

} // namespace

int decorKind(const QWidget *control)
{
    using platform::ControlType;
    switch (platform::controlType(control)) {
    case ControlType::Entry: return DecorKind::Entry;
    case ControlType::Button: return DecorKind::Button;
    case ControlType::Prompt: return DecorKind::Prompt;
    // A group whose direct children include a radio button becomes an option group, so rules can
    // treat option groups apart from plain groups.
    case ControlType::Group:
        return control->findChild<QRadioButton *>(QString(), Qt::FindDirectChildrenOnly) ? DecorKind::OptionGroup
                                                                                          : DecorKind::Group;
    case ControlType::List: return DecorKind::List;
    case ControlType::DropList: return DecorKind::DropList;
    case ControlType::DropCombo: return DecorKind::DropCombo;
    case ControlType::Text: return DecorKind::Text;
    // A 0 here makes decorateWindow leave the control alone.
    default: return 0;
    }
}

DecorBox::DecorBox(int kind, QWidget *parent) : QWidget(parent), m_kind(kind)
{
    // The box never takes clicks or focus, so the control over it, and any neighbour it overlaps,
    // still gets them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void DecorBox::setBoxProperty(int property, const QString &value)
{
    switch (property) {
    // Values arrive as text; numeric ones go through toInt, which yields 0 for text that is not a
    // number, so "x" for Round turns rounding off.
    case DecorProperty::Round: m_round = value.toInt() != 0; break;
    case DecorProperty::LineColour: m_line = value.toInt(); break;
    case DecorProperty::FillColour: m_fill = value.toInt(); break;
    case DecorProperty::LineWidth: m_lineWidth = value.toInt(); break;
    case DecorProperty::Image: m_image = value; break;
    case DecorProperty::BevelOuter: m_bevelOuter = value.toInt(); break;
    case DecorProperty::BevelInner: m_bevelInner = value.toInt(); break;
    default: break;
    }
    // The box repaints even for an unknown property, which changes nothing.
    update();
}

QString DecorBox::boxProperty(int property) const
{
    switch (property) {
    // Numbers go back out as decimal text; decorate reads LineWidth this way, and an unknown
    // property gives an empty string.
    case DecorProperty::Round: return QString::number(m_round ? 1 : 0);
    case DecorProperty::LineColour: return QString::number(m_line);
    case DecorProperty::FillColour: return QString::number(m_fill);
    case DecorProperty::LineWidth: return QString::number(m_lineWidth);
    case DecorProperty::Image: return m_image;
    case DecorProperty::BevelOuter: return QString::number(m_bevelOuter);
    case DecorProperty::BevelInner: return QString::number(m_bevelInner);
    default: return QString();
    }
}

DecorBox *DecorBox::copyInto(QWidget *parent) const
{
    auto *copy = new DecorBox(m_kind, parent);
    copy->m_round = m_round;
    copy->m_line = m_line;
    copy->m_fill = m_fill;
    copy->m_lineWidth = m_lineWidth;
    copy->m_image = m_image;
    copy->m_bevelOuter = m_bevelOuter;
    copy->m_bevelInner = m_bevelInner;
    // Only the size is copied; position later sets the copy's real geometry.
    copy->resize(size());
    return copy;
}

void DecorBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor fill = platform::colourFromRef(m_fill);
    // An image box stretches its picture over the whole box. The picture is loaded on every paint,
    // and a name that loads nothing leaves the box unpainted.
    if (m_kind == DecorKind::Image) {
        const QPixmap image(m_image);
        if (!image.isNull())
            painter.drawPixmap(rect(), image);
        return;
    }
    if (m_kind == DecorKind::Panel) {
        if (fill.isValid())
            painter.fillRect(rect(), fill);
        // A negative bevel draws sunken and a positive one raised. The inner bevel is inset one
        // pixel inside the outer.
        if (m_bevelOuter != 0)
            qDrawShadePanel(&painter, rect(), palette(), m_bevelOuter < 0, 1);
        if (m_bevelInner != 0)
            qDrawShadePanel(&painter, rect().adjusted(1, 1, -1, -1), palette(), m_bevelInner < 0, 1);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor line = platform::colourFromRef(m_line);
    if (m_lineWidth > 0)
        painter.setPen(QPen(line.isValid() ? line : palette().color(QPalette::Mid), m_lineWidth));
    else
        painter.setPen(Qt::NoPen);
    painter.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
    // The rectangle is inset by half the pen width because the stroke is centred on the path; for
    // a width of 3 it moves in 1.5 on every side, so the line stays inside the widget.
    const qreal half = m_lineWidth / 2.0;
    const QRectF area = QRectF(rect()).adjusted(half, half, -half, -half);
    if (m_round)
        painter.drawRoundedRect(area, kCornerRadius, kCornerRadius);
    else
        painter.drawRect(area);
}

ControlBoxDecorator::ControlBoxDecorator() = default;

ControlBoxDecorator::~ControlBoxDecorator()
{
    // The boxes, prompts and examples go when the decorator goes.
    release();
}

void ControlBoxDecorator::addBoxRule(int controlKind, int boxKind, int property, const QString &value,
                                     int isValue, int ifProperty)
{
    // The parameters come as isValue then ifProperty, but Rule stores ifProperty first, so the
    // brace list follows the struct's order. The box stays null until exampleFor builds one.
    m_rules.push_back({controlKind, boxKind, property, value, ifProperty, isValue, nullptr});
    // Conditional rules are tried before the unconditional ones of their kind.
    std::stable_sort(m_rules.begin(), m_rules.end(), [](const Rule &a, const Rule &b) {
        // Rules are grouped by control kind. stable_sort keeps the order in which rules were added
        // within equal keys, so the first rule that holds for a control decides its box type.
        if (a.entryType != b.entryType)
            return a.entryType < b.entryType;
        // true > false puts rules with a condition ahead of those without.
        return (a.ifProperty != DecorProperty::None) > (b.ifProperty != DecorProperty::None);
    });
}

void ControlBoxDecorator::decorateWindow(QWidget *window)
{
    m_window = window;
    // Taken first: the boxes and prompts made below are widgets of the same parents.
    std::vector<std::pair<QWidget *, int>> controls;
    platform::forEachControl(window, [&](QWidget *control, platform::ControlType) {
        if (const int kind = decorKind(control))
            controls.emplace_back(control, kind);
    });
    for (const auto &[control, kind] : controls) {
        // A control decorated by an earlier call is skipped, so calling again adds boxes only to
        // new controls and never stacks two.
        if (rowOf(control))
            continue;
        if (DecorBox *example = exampleFor(control, kind))
            decorate(control, kind, example);
    }
}

DecorBox *ControlBoxDecorator::exampleFor(QWidget *control, int kind)
{
    const auto holds = [&](const Rule &rule) {
        // A rule holds when it has no condition or when the control's tested property equals its
        // isValue.
        return rule.ifProperty == DecorProperty::None || controlProperty(control, rule.ifProperty) == rule.isValue;
    };
    for (Rule &rule : m_rules) {
        if (rule.entryType != kind || !holds(rule))
            continue;
        // Once built, the example is stored in every rule that shaped it, so later controls of the
        // same kind and condition reuse it.
        if (rule.box)
            return rule.box;
        // The example is parented to the window, hidden, and sized to the first control that
        // needed it. position later uses its height for drop-down kinds.
        auto *example = new DecorBox(rule.boxType, m_window);
        example->hide();
        example->resize(control->size());
        ++m_created;
        // Every holding rule of this control kind and box type is applied in sorted order, so a
        // later value for the same property replaces an earlier one.
        for (Rule &other : m_rules) {
            if (other.entryType == kind && other.boxType == rule.boxType && holds(other)) {
                example->setBoxProperty(other.property, other.value);
                other.box = example;
            }
        }
        return example;
    }
    return nullptr;
}

void ControlBoxDecorator::decorate(QWidget *control, int kind, DecorBox *example)
{
    // Drop-down controls are left untouched unless drop-list support is on.
    if (dropsDown(kind) && !m_supportDropLists)
        return;
    // Only buttons that have text lose their icon, so icon-only buttons keep their picture.
    if (auto *button = qobject_cast<QPushButton *>(control); m_removeIcon && button && !button->text().isEmpty())
        button->setIcon(QIcon());

    Decorated row;
    row.entry = control;
    row.example = example;
    QWidget *parent = control->parentWidget();
    // A radio button inside a group box gets its box in the group box's parent, which places the
    // box behind the whole group instead of inside it.
    if (qobject_cast<QRadioButton *>(control) && qobject_cast<QGroupBox *>(parent) && parent->parentWidget())
        parent = parent->parentWidget();
    row.box = example->copyInto(parent);
    auto *group = qobject_cast<QGroupBox *>(control);
    // A captioned group with a Box example gets a new label for its caption. The label is bold
    // when the line width is at least 1, and its size-hint height is kept for position.
    if (group && !group->title().isEmpty() && example->kind() == DecorKind::Box) {
        auto *prompt = new QLabel(group->title(), parent);
        QFont font = prompt->font();
        font.setWeight(example->boxProperty(DecorProperty::LineWidth).toInt() >= 1 ? QFont::Bold : QFont::Normal);
        prompt->setFont(font);
        makeTransparent(prompt);
        row.newPrompt = prompt;
        row.promptHeight = prompt->sizeHint().height();
    }
    makeDecoratedTransparent(control, kind);
    // In its own parent the box sits just under the control. In a grandparent it is lowered
    // beneath all its siblings, which keeps it behind the group box too.
    if (row.box->parentWidget() == control->parentWidget())
        row.box->stackUnder(control);
    else
        row.box->lower();
    control->installEventFilter(this);
    m_decorated.push_back(row);
    // The row is positioned from the vector's last element, the copy just pushed.
    position(m_decorated.back());
    // Inner widgets are cleared so the box shows through the whole control. Widgets with their own
    // row, and boxes, keep their look.
    for (QWidget *inside : control->findChildren<QWidget *>()) {
        if (!rowOf(inside) && !qobject_cast<DecorBox *>(inside))
            makeTransparent(inside);
    }
}

void ControlBoxDecorator::position(const Decorated &row) const
{
    // Either pointer is null once its widget has been deleted.
    if (!row.entry || !row.box)
        return;
    QWidget *control = row.entry;
    // The control's rectangle is mapped into the box's parent, because that parent may be the
    // control's grandparent.
    const QRect at(control->mapTo(row.box->parentWidget(), QPoint(0, 0)), control->size());
    const int kind = decorKind(control);
    QRect place;
    if (isListKind(kind))
        place = QRect(at.left(), at.top(), at.width(), dropsDown(kind) ? row.example->height() : at.height());
    else if (kind == DecorKind::Button)
        place = at;
    else
        place = QRect(at.left() - 1, at.top(), at.width() + 2, at.height());
    if (row.box->geometry() != place)
        row.box->setGeometry(place);
    // isHidden follows the control's own hidden flag, so the box matches it even before the window
    // is shown.
    row.box->setVisible(!control->isHidden());
    if (row.newPrompt) {
        // The prompt sits 2 pixels above the control: with a top of 50 and a prompt height of 16,
        // the label is placed at y 32.
        const QRect above(at.left(), at.top() - 2 - row.promptHeight, at.width(), row.promptHeight);
        if (row.newPrompt->geometry() != above)
            row.newPrompt->setGeometry(above);
        row.newPrompt->setVisible(!control->isHidden());
    }
}

void ControlBoxDecorator::refresh()
{
    for (const Decorated &row : m_decorated)
        position(row);
}

void ControlBoxDecorator::release()
{
    for (Decorated &row : m_decorated) {
        // The control may already be gone, leaving the pointer null.
        if (row.entry)
            row.entry->removeEventFilter(this);
        delete row.box.data();
        delete row.newPrompt.data();
    }
    m_decorated.clear();
    // The examples are deleted and the rules forget them, so a later decorateWindow builds fresh
    // ones.
    for (Rule &rule : m_rules) {
        delete rule.box.data();
        rule.box = nullptr;
    }
    m_window = nullptr;
}

const ControlBoxDecorator::Decorated *ControlBoxDecorator::rowOf(const QWidget *control) const
{
    // A linear search. The pointer it returns stays valid only until m_decorated grows.
    for (const Decorated &row : m_decorated) {
        if (row.entry == control)
            return &row;
    }
    return nullptr;
}

DecorBox *ControlBoxDecorator::boxOf(const QWidget *control) const
{
    const Decorated *row = rowOf(control);
    return row ? row->box.data() : nullptr;
}

DecorBox *ControlBoxDecorator::exampleOf(const QWidget *control) const
{
    const Decorated *row = rowOf(control);
    return row ? row->example.data() : nullptr;
}

QLabel *ControlBoxDecorator::promptOf(const QWidget *control) const
{
    const Decorated *row = rowOf(control);
    return row ? row->newPrompt.data() : nullptr;
}

bool ControlBoxDecorator::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        // These four events change where or whether the control shows, so its row is positioned
        // again. The event is never consumed.
        if (const Decorated *row = rowOf(static_cast<QWidget *>(watched)))
            position(*row);
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace gig::system
