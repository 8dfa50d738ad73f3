/*
 * Opens a window for building the expression and condition of one row of a mass update. Three
 * lists offer fields, operators and functions, and activating an item inserts its text into
 * whichever entry last took focus. Each entry has an icon beside it, checked again on every edit
 * by evaluating the text through MassUpdateClass. Ok or Cancel writes the row back and closes: Ok
 * keeps the edited expression, and Cancel restores the one remembered at opening.
 * runExpressionBuilder checks the row index, then runs the window, whose init builds and lays out
 * the controls before opening.
 */
#include "browsetools/mass_update_builder.h"

#include "browsetools/control_box_decorator.h"
#include "browsetools/mass_update_class.h"
#include "browsetools/mass_update_look.h"
#include "common/styled_window.h"
#include "platform/core/text.h"
#include "platform/ui/input_limit.h"
#include "platform/ui/response_code.h"
#include "platform/ui/window_event.h"
#include "platform/ui/window_manager.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace gig::system {

namespace {

using platform::ControlKind;
using platform::Level;

namespace Control {
// Numbers of the window's controls, counting from 1. builderDecl gives each one its use, kind and
// text, and the rest of the file reaches controls only by these numbers.
enum : int {
    FieldsPrompt = 1, OperatorsPrompt, FunctionsPrompt, TipRegion, Prompt2, Expression, Evaluate, Prompt1,
    Condition, EvaluateCond, Ok, Cancel, IncSize,
};
}

const platform::WindowDecl &builderDecl()
{
    // The declaration is built once, on the first call, and shared by every window.
    static const platform::WindowDecl decl{
        "Assign expression to",
        {
            {.number = Control::FieldsPrompt, .use = "?FIELDS:PROMPT", .kind = ControlKind::Prompt, .text = "Fields"},
            {.number = Control::OperatorsPrompt, .use = "?OPERATORS:PROMPT", .kind = ControlKind::Prompt,
             .text = "Operators"},
            {.number = Control::FunctionsPrompt, .use = "?FUNCTIONS:PROMPT", .kind = ControlKind::Prompt,
             .text = "Functions and variables"},
            {.number = Control::TipRegion, .use = "?TIPREGION", .kind = ControlKind::String},
            {.number = Control::Prompt2, .use = "?PROMPT2", .kind = ControlKind::Prompt, .text = "Assign expression:"},
            {.number = Control::Expression, .use = "?EXPRESSION", .kind = ControlKind::Entry, .picture = "@s255"},
            {.number = Control::Evaluate, .use = "?EVALUATE", .kind = ControlKind::String},
            {.number = Control::Prompt1, .use = "?PROMPT1", .kind = ControlKind::Prompt, .text = "Condition:"},
            {.number = Control::Condition, .use = "?CONDITION", .kind = ControlKind::Entry, .picture = "@s255"},
            {.number = Control::EvaluateCond, .use = "?EVALUATECOND", .kind = ControlKind::String},
            {.number = Control::Ok, .use = "?OK", .kind = ControlKind::Button, .text = "Ok"},
            {.number = Control::Cancel, .use = "?CANCEL", .kind = ControlKind::Button, .text = "Cancel"},
            {.number = Control::IncSize, .use = "?INCSIZE", .kind = ControlKind::Button, .text = "Larger text",
             .tip = "Makes every text of the window larger"},
        },
    };
    return decl;
}

// Side of the validity icons, in pixels; their labels are fixed to this square.
constexpr int kIconSize = 16;
// Points added to the window's font by each press of Larger text.
constexpr int kFontStep = 2;
constexpr int kListHeight = 240;
constexpr int kListWidth = 160;

// What a list item inserts and what its tip says.
enum ItemRole { InsertRole = Qt::UserRole + 1, TipRole };

// The builder window for one row. It keeps a reference to the update, the row index and the row's
// expression as it was at opening.
class ExpressionBuilderWindow : public StyledWindow<platform::WindowManager> {
public:
    ExpressionBuilderWindow(MassUpdateClass &update, int row)
        : StyledWindow(QStringLiteral("ExpressionBuilder"), builderDecl()),
          m_update(update),
          m_row(row),
          m_remembered(update.rows()[std::size_t(row)].expression)
    {
    }

    Level init() override
    {
        nameProcedure();
        QWidget *w = window();
        w->setObjectName(QStringLiteral("P8$BUILDWINDOW"));
        const auto tr = [this](const char *english) { return m_update.translate(QString::fromLatin1(english)); };
        // Each list is named after its prompt.
        const auto promptText = [&](int prompt) { return tr(controlDecl(prompt)->text); };
        // Each list gets its object name, its prompt's translated text as its name, and its column
        // headings.
        m_fields = makeToolList("?FIELDS", promptText(Control::FieldsPrompt), {tr("Header")}, w);
        // The operators list has two columns, symbol and description.
        m_operators = makeToolList("?OPERATORS", promptText(Control::OperatorsPrompt), {QString(), tr("Operation")}, w);
        // The operators' column shows no heading; a screen reader hears one.
        m_operators->headerItem()->setData(0, Qt::AccessibleTextRole, tr("Operator"));
        m_functions =
            makeToolList("?FUNCTIONS", promptText(Control::FunctionsPrompt), {tr("Functions and vars")}, w);
        fillLists();
        layOut();

        const MassUpdateRow &row = m_update.rows()[std::size_t(m_row)];
        // Both entries are limited to MaxText, the same bound insert passes to fitToWidth.
        platform::limitInput(entry(Control::Expression), MassUpdateClass::MaxText);
        platform::limitInput(entry(Control::Condition), MassUpdateClass::MaxText);
        entry(Control::Expression)->setText(row.expression);
        entry(Control::Condition)->setText(row.condition);
        // The expression entry takes insertions until the user focuses one of the entries.
        m_target = entry(Control::Expression);
        // Every edit checks both entries again and updates their icons.
        for (const int c : {Control::Expression, Control::Condition})
            QObject::connect(entry(c), &QLineEdit::textChanged, &m_handlers, [this] { refreshIcons(); });
        auto *relay = new EventRelay([this](QObject *watched, QEvent *event) { return takeFocus(watched, event); },
                                     &m_handlers);
        entry(Control::Expression)->installEventFilter(relay);
        entry(Control::Condition)->installEventFilter(relay);
        control<QLabel>(Control::TipRegion)->setWordWrap(true);

        translateWindow(*this, m_update);
        // The header and the trimmed label are added to the translated title: a title "T", header
        // "H" and label " L " give "T H/L".
        w->setWindowTitle(QStringLiteral("%1 %2/%3").arg(w->windowTitle(), row.header, row.label.trimmed()));
        w->setWindowIcon(namedIcon(QStringLiteral("~") + m_update.icon()));
        setFirstField(Control::Expression);
        // Closing by Cancel ends the window with RequestCancelled.
        setCloseControl(Control::Cancel, platform::RequestCancelled);
        setCancelControl(Control::Cancel);
        openWindow();
        applyStyle();
        restorePosition();
        m_update.windowOpened(2);
        initResizer();
        // The soft look decorates only entries and lists, and it runs after the window is opened,
        // styled and placed.
        if (m_update.softLook()) {
            m_decorator = std::make_unique<ControlBoxDecorator>();
            addSoftLookRules(*m_decorator, {DecorKind::Entry, DecorKind::List}, m_update.buttonImage());
            m_decorator->decorateWindow(w);
        }
        refreshIcons();
        return Level::Ok;
    }

    Level kill() override
    {
        // The decorator goes first, so release removes its boxes, prompts and filters while the
        // window's controls still exist.
        m_decorator.reset();
        return WindowManager::kill();
    }

    Level takeAccepted(int control) override
    {
        MassUpdateRow &row = m_update.rows()[std::size_t(m_row)];
        if (control == Control::Ok || control == Control::Cancel) {
            // Ok takes the entry's text, and Cancel puts back the expression remembered at
            // construction.
            row.expression = control == Control::Ok ? entry(Control::Expression)->text() : m_remembered;
            row.condition = entry(Control::Condition)->text();
            closeWindow();
            // Ok and Cancel return here without the base class's handling.
            return Level::Notify;
        }
        if (control == Control::IncSize) {
            QFont font = window()->font();
            // The ratio of new to old size scales the lists: 10 points become 12, a ratio of 1.2,
            // so a minimum height of 240 becomes 288.
            const qreal grown = (font.pointSizeF() + kFontStep) / font.pointSizeF();
            font.setPointSizeF(font.pointSizeF() + kFontStep);
            window()->setFont(font);
            // The lists and the window grow with their texts, so that the rows stay in sight.
            for (QTreeWidget *list : {m_fields, m_operators, m_functions})
                list->setMinimumSize((QSizeF(list->minimumSize()) * grown).toSize());
            // The layout is activated first so that minimumSizeHint reflects the grown lists.
            // expandedTo only lets the window grow, never shrink.
            window()->layout()->activate();
            outerWindow()->resize(outerWindow()->size().expandedTo(outerWindow()->minimumSizeHint()));
        }
        return WindowManager::takeAccepted(control);
    }

    Level takeCloseWindow() override
    {
        // Closing from the frame posts a Cancel, so it takes the same path as the Cancel button
        // and restores the expression.
        post(platform::WindowEvent::Accepted, Control::Cancel);
        return Level::Notify;
    }

private:
    QLineEdit *entry(int number) const { return control<QLineEdit>(number); }

    void fillLists()
    {
        // Each row gives a field item. Its text is the header, and it inserts the trimmed label. A
        // STRING row, compared case-insensitively, is wrapped: label "NAME " inserts "CLIP( NAME
        // )".
        for (const MassUpdateRow &row : m_update.rows()) {
            const QString label = row.label.trimmed();
            auto *item = new QTreeWidgetItem(m_fields, {row.header});
            const bool text = row.dataType.compare(u"STRING", Qt::CaseInsensitive) == 0;
            item->setData(0, InsertRole, text ? QStringLiteral("CLIP( %1 )").arg(label) : label);
            item->setData(0, TipRole, label);
        }
        for (const MassUpdateItem &op : m_update.operators()) {
            auto *item = new QTreeWidgetItem(m_operators, {op.func, op.description});
            item->setData(0, InsertRole, op.func);
            item->setData(0, TipRole, op.description);
        }
        // The functions are copied and sorted by name, with QString's case-sensitive ordering. The
        // update's own list keeps its order.
        std::vector<MassUpdateItem> functions = m_update.functions();
        std::sort(functions.begin(), functions.end(),
                  [](const MassUpdateItem &a, const MassUpdateItem &b) { return a.func < b.func; });
        for (const MassUpdateItem &function : functions) {
            auto *item = new QTreeWidgetItem(m_functions, {function.func});
            item->setData(0, InsertRole, function.func);
            item->setData(0, TipRole, function.description);
            item->setToolTip(0, function.description);
        }
        m_operators->resizeColumnToContents(0);
        for (QTreeWidget *list : {m_fields, m_operators, m_functions}) {
            // Moving to another item shows that item's tip in the tip region; a null item, as when
            // the list empties, leaves the tip as it was.
            QObject::connect(list, &QTreeWidget::currentItemChanged, &m_handlers, [this](QTreeWidgetItem *item) {
                if (item)
                    control<QLabel>(Control::TipRegion)->setText(item->data(0, TipRole).toString());
            });
            // Enter inserts the current item; a double click the item under the mouse.
            QObject::connect(list, &QTreeWidget::itemActivated, &m_handlers,
                             [this](QTreeWidgetItem *item) { insert(item->data(0, InsertRole).toString()); });
            // The filter handles double clicks itself and consumes them, even on empty space, so
            // the view's own double-click handling never runs and cannot insert the item a second
            // time.
            list->viewport()->installEventFilter(new EventRelay(
                [this, list](QObject *, QEvent *event) {
                    if (event->type() != QEvent::MouseButtonDblClick)
                        return false;
                    const auto *click = static_cast<QMouseEvent *>(event);
                    if (QTreeWidgetItem *item = list->itemAt(click->position().toPoint())) {
                        list->setCurrentItem(item);
                        insert(item->data(0, InsertRole).toString());
                    }
                    return true;
                },
                &m_handlers));
        }
    }

    void layOut()
    {
        QWidget *w = window();
        // A widget accepts no second layout, so any layout already present is deleted before a new
        // one is installed.
        delete w->layout();
        auto *layout = new QVBoxLayout(w);
        auto *lists = new QHBoxLayout;
        const std::pair<int, QTreeWidget *> columns[] = {
            {Control::FieldsPrompt, m_fields}, {Control::OperatorsPrompt, m_operators},
            {Control::FunctionsPrompt, m_functions}};
        for (const auto &[prompt, list] : columns) {
            auto *column = new QVBoxLayout;
            control<QLabel>(prompt)->setBuddy(list);
            column->addWidget(control(prompt));
            column->addWidget(list, 1);
            // Fields and functions stretch twice as much as operators.
            lists->addLayout(column, list == m_operators ? 1 : 2);
        }
        layout->addLayout(lists, 1);
        layout->addWidget(control(Control::TipRegion));
        auto *entries = new QGridLayout;
        entries->setColumnStretch(1, 1);
        const int rows[2][3] = {{Control::Prompt2, Control::Expression, Control::Evaluate},
                                {Control::Prompt1, Control::Condition, Control::EvaluateCond}};
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 3; ++c)
                entries->addWidget(control(rows[r][c]), r, c);
            // Each prompt's mnemonic moves focus to its entry, and each icon label gets a fixed 16
            // by 16 size.
            control<QLabel>(rows[r][0])->setBuddy(control(rows[r][1]));
            control(rows[r][2])->setFixedSize(kIconSize, kIconSize);
        }
        layout->addLayout(entries);
        auto *buttons = new QHBoxLayout;
        buttons->addWidget(control(Control::IncSize));
        buttons->addStretch(1);
        buttons->addWidget(control(Control::Ok));
        buttons->addWidget(control(Control::Cancel));
        layout->addLayout(buttons);
        control<QPushButton>(Control::Ok)->setDefault(true);
        // The window opens at its layout's size: lists tall enough for the thirteen functions.
        for (QTreeWidget *list : {m_fields, m_operators, m_functions})
            list->setMinimumHeight(kListHeight);
        // Fields start 160 wide, operators and functions 240.
        m_fields->setMinimumWidth(kListWidth);
        m_functions->setMinimumWidth(kListWidth + kListWidth / 2);
        m_operators->setMinimumWidth(kListWidth + kListWidth / 2);
    }

    // The entry that takes the focus takes what the lists insert, with the caret at its end.
    bool takeFocus(QObject *watched, QEvent *event)
    {
        if (event->type() == QEvent::FocusIn) {
            // The relay is installed only on the two entries, so the watched object is always one
            // of them.
            auto *target = static_cast<QLineEdit *>(watched);
            m_target = target;
            // The queued call runs after QLineEdit finishes its own focus-in handling, which can
            // select the whole text; run at once, the deselect would be undone. Returning false
            // lets the entry still see the event.
            QMetaObject::invokeMethod(
                target, [target] { target->deselect(); target->end(false); }, Qt::QueuedConnection);
        }
        return false;
    }

    void insert(const QString &piece)
    {
        QLineEdit *target = m_target;
        QString text = target->text();
        // A selection is replaced; otherwise the piece goes in at the caret. The piece is padded
        // with spaces: text "A" with the caret at 1 and piece "+" becomes "A + ".
        const int start = target->hasSelectedText() ? target->selectionStart() : target->cursorPosition();
        const int length = target->hasSelectedText() ? int(target->selectedText().size()) : 0;
        text.replace(start, length, QStringLiteral(" %1 ").arg(piece));
        // The result goes through fitToWidth with MaxText. Then the caret moves to the end and
        // focus returns, which runs takeFocus again.
        target->setText(platform::fitToWidth(text, MassUpdateClass::MaxText));
        target->end(false);
        target->setFocus();
    }

    void refreshIcons()
    {
        const std::pair<int, int> pairs[] = {{Control::Expression, Control::Evaluate},
                                             {Control::Condition, Control::EvaluateCond}};
        for (const auto &[source, icon] : pairs) {
            const QString text = entry(source)->text();
            auto *label = control<QLabel>(icon);
            // Empty or blank text shows no icon and is not evaluated.
            if (text.trimmed().isEmpty()) {
                label->clear();
                continue;
            }
            QString error;
            bool valid = false;
            if (source == Control::Condition) {
                // A condition is one only when it gives 0 or 1, as the grid checks it.
                error = m_update.conditionError(text);
                valid = error.isEmpty();
            } else {
                const platform::EvalResult result = m_update.evaluate(text);
                error = result.errorText;
                // An expression counts as valid when evaluation succeeds, or when it gives a
                // non-empty value even though it reports an error.
                valid = result.ok() || !result.value.toString().isEmpty();
            }
            label->setPixmap((valid ? validIcon(m_update) : invalidIcon(m_update)).pixmap(kIconSize, kIconSize));
            // The tooltip shows the error text, which is empty when the entry is valid.
            label->setToolTip(error);
            label->setProperty("valid", valid);
        }
    }

    // The handlers of the window's controls go with this object, not with the window: the base
    // class destroys the window after this object, and its controls still send events then.
    QObject m_handlers;
    // The update must outlive the window; rows, operators, functions, translations and evaluation
    // all come from it.
    MassUpdateClass &m_update;
    const int m_row;
    const QString m_remembered;
    QTreeWidget *m_fields = nullptr;
    QTreeWidget *m_operators = nullptr;
    QTreeWidget *m_functions = nullptr;
    // After init this always points to one of the two entries; insert writes to it.
    QLineEdit *m_target = nullptr;
    std::unique_ptr<ControlBoxDecorator> m_decorator;
};

} // namespace

void runExpressionBuilder(MassUpdateClass &update, int row)
{
    // A negative or too-large row opens nothing.
    if (row < 0 || std::size_t(row) >= update.rows().size())
        return;
    // The window lives on the stack only while run executes.
    ExpressionBuilderWindow window(update, row);
    window.run();
}

} // namespace gig::system
