/*
 * Runs the mass update's grid window. One tab lists the update object's rows with a line edit
 * lying over the current row's Expression cell, and a second tab saves, loads and deletes stored
 * expression sets. Text moves from the field into a row through putBack, which also validates the
 * row and redraws it; a selection change, Up or Down, Delete in the grid, Apply and Save all store
 * a pending edit first. Keys the lists and the field take for themselves, and selection changes,
 * are posted as events, so they come back through the WindowManager handlers below. Apply
 * confirms, runs the update under a progress window and closes, and openUpdateWindow then
 * refreshes the browse's sort after a run that returned 0.
 */
#include "browsetools/control_box_decorator.h"
#include "browsetools/mass_update_builder.h"
#include "browsetools/mass_update_class.h"
#include "browsetools/mass_update_look.h"
#include "browsetools/mass_update_progress.h"
#include "common/styled_window.h"
#include "platform/core/picture.h"
#include "platform/core/shown_text.h"
#include "platform/errors/error_manager.h"
#include "platform/threads/thread_manager.h"
#include "platform/ui/browse_manager.h"
#include "platform/ui/control_event.h"
#include "platform/ui/input_limit.h"
#include "platform/ui/key_codes.h"
#include "platform/ui/response_code.h"
#include "platform/ui/window_event.h"
#include "platform/ui/window_manager.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

namespace gig::system {

namespace {

using platform::ControlKind;
using platform::Level;
namespace KeyCode = platform::KeyCode;

// The grid and the list of stored sets are lists of the window's own; they have numbers for
// their events like the declared controls.
namespace Control {
// List, ListSaved and EditButton are not declared; EditButton, numbered 15, only carries the
// Accepted event posted by the edit field's drop button.
enum : int {
    EditField = 1, Sheet, Tab1, List, Reset, Apply, TabSave, ListSaved, Prompt1, NewName, Load, Save, Delete,
    Exit, EditButton,
};
}

const platform::WindowDecl &gridDecl()
{
    // Controls with a parent sit on that tab. The two entries also get input limits from
    // MassUpdateClass in layOut and setUpEditField.
    static const platform::WindowDecl decl{
        "Mass update",
        {
            {.number = Control::EditField, .use = "?EDITFIELD", .kind = ControlKind::Entry, .picture = "@s255",
             .tip = "The expression assigned to the field; Up and Down check it and move to the next field"},
            {.number = Control::Sheet, .use = "?SHEET1", .kind = ControlKind::Sheet},
            {.number = Control::Tab1, .use = "?TAB1", .kind = ControlKind::Tab, .text = "Mass update"},
            {.number = Control::Reset, .use = "?RESET", .kind = ControlKind::Button, .text = "Reset",
             .parent = Control::Tab1},
            {.number = Control::Apply, .use = "?APPLY", .kind = ControlKind::Button, .text = "Apply",
             .parent = Control::Tab1},
            {.number = Control::TabSave, .use = "?TABSAVE", .kind = ControlKind::Tab, .text = "Stored expressions"},
            {.number = Control::Prompt1, .use = "?PROMPT1", .kind = ControlKind::Prompt, .text = "Save as:",
             .parent = Control::TabSave},
            {.number = Control::NewName, .use = "?NEWNAME", .kind = ControlKind::Entry, .picture = "@s40",
             .parent = Control::TabSave},
            {.number = Control::Load, .use = "?LOAD", .kind = ControlKind::Button, .text = "Load",
             .parent = Control::TabSave},
            {.number = Control::Save, .use = "?SAVE", .kind = ControlKind::Button, .text = "Save",
             .parent = Control::TabSave},
            {.number = Control::Delete, .use = "?DELETE", .kind = ControlKind::Button, .text = "Delete",
             .parent = Control::TabSave},
            {.number = Control::Exit, .use = "?EXIT", .kind = ControlKind::Button, .text = "Exit"},
        },
    };
    return decl;
}

// The column order must match the header labels built in init and the texts array in showRow,
// which fills columns 0 through PictureColumn.
enum GridColumn { FieldColumn, OperatorColumn, ExpressionColumn, IconColumn, BeforeColumn, AfterColumn,
                  ConditionColumn, LabelColumn, PictureColumn };

constexpr int kGridWidth = 760;
constexpr int kGridHeight = 300;

class MassUpdateWindow : public StyledWindow<platform::WindowManager> {
public:
    explicit MassUpdateWindow(MassUpdateClass &update)
        : StyledWindow(QStringLiteral("MassUpdateWindow"), gridDecl()), m_update(update)
    {
    }

    // 0 when the run changed records; 5 when nothing was run or changed.
    int result() const { return m_result; }

    // Fields are loaded before any row is shown. The lists are made before layOut places them and
    // before setUpEditField puts the field beside the grid. Translation runs once all controls
    // exist, and the decorator comes after the window is open and styled.
    Level init() override
    {
        nameProcedure();
        m_update.loadFields();
        QWidget *w = window();
        w->setObjectName(QStringLiteral("P1$MUWINDOW"));
        const auto tr = [this](const char *english) { return m_update.translate(QString::fromLatin1(english)); };
        // Each list is named after the tab that holds it.
        const auto tabText = [&](int tab) { return tr(controlDecl(tab)->text); };
        m_grid = makeToolList("?LIST", tabText(Control::Tab1),
                              {tr("Field"), tr("="), tr("Expression"), QString(), tr("Before"), tr("After"),
                               tr("Condition"), tr("Label"), tr("Picture")},
                              w);
        // The icon column shows no heading; a screen reader hears what its icons tell.
        m_grid->headerItem()->setData(IconColumn, Qt::AccessibleTextRole, tr("Valid"));
        m_saved = makeToolList("?LISTSAVED", tabText(Control::TabSave), {tr("Stored expressions"), tr("Date")}, w);
        layOut();
        setUpEditField();
        connectLists();
        translateWindow(*this, m_update);
        w->setWindowIcon(namedIcon(m_update.icon()));
        setCloseControl(Control::Exit, platform::RequestCancelled);
        setCancelControl(Control::Exit);
        openWindow();
        applyStyle();
        restorePosition();
        initResizer();
        if (m_update.softLook()) {
            // The edit field is the grid's cell editor: it keeps its own background over the cell.
            const QPalette editPalette = edit()->palette();
            m_decorator = std::make_unique<ControlBoxDecorator>();
            addSoftLookRules(*m_decorator, {DecorKind::List, DecorKind::Entry}, m_update.buttonImage());
            m_decorator->decorateWindow(w);
            // Base and Window come from the application palette for the edit, and
            // autoFillBackground paints them, so the cell beneath never shows through the field.
            QPalette opaque = editPalette;
            for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Window})
                opaque.setColor(role, QApplication::palette(edit()).color(role));
            edit()->setPalette(opaque);
            edit()->setAutoFillBackground(true);
        }
        m_update.windowOpened(1);
        fillGrid();
        fillSaved(QString());
        if (m_grid->topLevelItemCount() > 0)
            m_grid->setCurrentItem(m_grid->topLevelItem(0));
        // The posted event reaches takeFieldEvent, which places the edit field over the selected
        // row.
        post(platform::ControlEvent::NewSelection, Control::List);
        return Level::Ok;
    }

    Level kill() override
    {
        // The field is hidden and the decorator freed before the base class tears the window down.
        edit()->hide();
        m_decorator.reset();
        return WindowManager::kill();
    }

    Level takeAccepted(int control) override
    {
        switch (control) {
        case Control::EditField: putBack(); break;
        case Control::EditButton: openBuilder(); break;
        case Control::Reset:
            m_update.resetRows();
            fillGrid();
            showEditField();
            break;
        // apply() has already closed the window, so the base handler is not called.
        case Control::Apply: apply(); return Level::Notify;
        case Control::Load: loadSet(); break;
        case Control::Save: saveSet(); break;
        case Control::Delete: deleteSet(); break;
        // Exit is the close control, with RequestCancelled as set in init; the field is hidden
        // before the base handler closes the window.
        case Control::Exit: edit()->hide(); break;
        default: break;
        }
        return WindowManager::takeAccepted(control);
    }

    Level takeFieldEvent(const platform::ThreadEvent &event) override
    {
        if (event.code == platform::ControlEvent::NewSelection && event.control == Control::List) {
            // m_editRow still names the row being left, so its edited text is stored before the
            // field moves to the new row.
            putBackIfEdited();
            showEditField();
        } else if (event.code == platform::ControlEvent::NewSelection && event.control == Control::ListSaved) {
            // Picking a stored set copies its name into Save as, so Save then overwrites that set.
            if (const QTreeWidgetItem *item = m_saved->currentItem())
                entry(Control::NewName)->setText(item->text(0));
        }
        return WindowManager::takeFieldEvent(event);
    }

    Level takeAlertKey(int keyCode, int control) override
    {
        // Up and Down store and validate the field's text even when it is unchanged, then move one
        // row; at either end the row stays and the field is shown again. Example: with 5 rows,
        // Down on row 4 gives 5, which is not below 5, so row 4 stays.
        if (control == Control::EditField && (keyCode == KeyCode::Up || keyCode == KeyCode::Down)) {
            putBack();
            const int to = currentRow() + (keyCode == KeyCode::Up ? -1 : 1);
            if (to >= 0 && to < m_grid->topLevelItemCount())
                m_grid->setCurrentItem(m_grid->topLevelItem(to));
            showEditField();
            return Level::Notify;
        }
        if (control == Control::List && keyCode == KeyCode::Delete) {
            removeRow();
            return Level::Notify;
        }
        if (control == Control::List && keyCode == KeyCode::Ctrl + 'Z') {
            restoreRow();
            return Level::Notify;
        }
        if (control == Control::ListSaved && keyCode == KeyCode::Delete) {
            deleteSet();
            return Level::Notify;
        }
        return WindowManager::takeAlertKey(keyCode, control);
    }

    Level takeCloseWindow() override
    {
        edit()->hide();
        return WindowManager::takeCloseWindow();
    }

private:
    QLineEdit *entry(int number) const { return control<QLineEdit>(number); }
    QLineEdit *edit() const { return entry(Control::EditField); }
    // -1 when no item is current.
    int currentRow() const { return m_grid->indexOfTopLevelItem(m_grid->currentItem()); }

    void layOut()
    {
        QWidget *tab = control(Control::Tab1);
        // A widget holds only one layout, so the old one is deleted before the new QVBoxLayout is
        // installed on the tab.
        delete tab->layout();
        auto *first = new QVBoxLayout(tab);
        first->addWidget(m_grid, 1);
        auto *gridButtons = new QHBoxLayout;
        gridButtons->addStretch(1);
        gridButtons->addWidget(control(Control::Reset));
        gridButtons->addWidget(control(Control::Apply));
        first->addLayout(gridButtons);
        m_grid->setParent(tab);

        QWidget *saveTab = control(Control::TabSave);
        delete saveTab->layout();
        auto *second = new QVBoxLayout(saveTab);
        second->addWidget(m_saved, 1);
        auto *name = new QHBoxLayout;
        name->addWidget(control(Control::Prompt1));
        name->addWidget(control(Control::NewName), 1);
        second->addLayout(name);
        auto *setButtons = new QHBoxLayout;
        setButtons->addStretch(1);
        for (const int c : {Control::Load, Control::Save, Control::Delete})
            setButtons->addWidget(control(c));
        second->addLayout(setButtons);
        m_saved->setParent(saveTab);
        // The same bound that checkSetName holds a set's name to.
        platform::limitInput(entry(Control::NewName), MassUpdateClass::MaxSetName);
        // The window opens at its layout's size: room for the grid's columns and a dozen rows.
        m_grid->setMinimumSize(kGridWidth, kGridHeight);
    }

    // The edit field lies over the Expression cell of the current row, with a drop button that
    // opens the expression builder. It is the grid's neighbour, not a child of its viewport: a
    // screen reader finds no control among a grid's cells.
    void setUpEditField()
    {
        QLineEdit *field = edit();
        field->setParent(m_grid->parentWidget());
        field->setAccessibleName(m_update.translate(QStringLiteral("Expression")));
        // MaxText is also the longest expression readSet accepts from a stored set.
        platform::limitInput(field, MassUpdateClass::MaxText);
        field->hide();
        QAction *drop = field->addAction(ellipsisIcon(), QLineEdit::TrailingPosition);
        drop->setObjectName(QStringLiteral("?EDITFIELD:DROP"));
        drop->setToolTip(m_update.translate(QStringLiteral("Assign expression to")));
        // The drop button posts an Accepted event for EditButton, which takeAccepted turns into
        // openBuilder.
        QObject::connect(drop, &QAction::triggered, window(), [this] {
            post(platform::WindowEvent::Accepted, Control::EditButton);
        });
        const auto place = [this] { placeEditField(); };
        // Resizing a column or scrolling either way moves the Expression cell, so the field is
        // placed again.
        QObject::connect(m_grid->header(), &QHeaderView::sectionResized, window(), place);
        QObject::connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, window(), place);
        QObject::connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, window(), place);
    }

    void connectLists()
    {
        QObject::connect(m_grid, &QTreeWidget::currentItemChanged, window(),
                         [this] { post(platform::ControlEvent::NewSelection, Control::List); });
        QObject::connect(m_saved, &QTreeWidget::currentItemChanged, window(),
                         [this] { post(platform::ControlEvent::NewSelection, Control::ListSaved); });
        // The keys each list takes for itself, so that the entries keep their own Up, Down and
        // Delete.
        auto *relay = new EventRelay(
            [this](QObject *watched, QEvent *event) {
                // A viewport resize moves the cell too; returning false lets the grid still handle
                // the resize.
                if (event->type() == QEvent::Resize && watched == m_grid->viewport()) {
                    placeEditField();
                    return false;
                }
                if (event->type() != QEvent::KeyPress)
                    return false;
                const int code = platform::keyCode(*static_cast<QKeyEvent *>(event));
                int control = 0;
                // Only these widget and key pairs are consumed; every other key goes on to its
                // widget.
                if (watched == edit() && (code == KeyCode::Up || code == KeyCode::Down))
                    control = Control::EditField;
                else if (watched == m_grid && (code == KeyCode::Delete || code == KeyCode::Ctrl + 'Z'))
                    control = Control::List;
                else if (watched == m_saved && code == KeyCode::Delete)
                    control = Control::ListSaved;
                if (control == 0)
                    return false;
                // Posted as an alert key with the key code and a control number, so it reaches
                // takeAlertKey.
                post(platform::WindowEvent::AlertKey, code, control);
                return true;
            },
            window());
        // The relay is a child of the window, so it lives as long as the widgets it watches.
        for (QObject *watched : {static_cast<QObject *>(edit()), static_cast<QObject *>(m_grid),
                                 static_cast<QObject *>(m_grid->viewport()), static_cast<QObject *>(m_saved)})
            watched->installEventFilter(relay);
    }

    void showRow(int index)
    {
        QTreeWidgetItem *item = m_grid->topLevelItem(index);
        const MassUpdateRow &row = m_update.rows()[std::size_t(index)];
        // A row is one line: a value's line breaks would leave only its first line showing.
        const QString texts[] = {row.header, row.op, row.expression, QString(), platform::onOneLine(row.before),
                                 platform::onOneLine(row.after), row.condition, row.label, row.picture};
        for (int column = 0; column <= PictureColumn; ++column)
            item->setText(column, texts[column]);
        // An icon of 1 shows the valid icon, 2 the invalid icon, and any other value none; the
        // number itself is kept under UserRole.
        item->setIcon(IconColumn, row.icon == 1 ? validIcon(m_update)
                                  : row.icon == 2 ? invalidIcon(m_update)
                                                  : QIcon());
        item->setData(IconColumn, Qt::UserRole, row.icon);
        item->setToolTip(IconColumn, row.errorText);
        // The Expression tooltip shows the row's error when there is one, and otherwise the whole
        // expression, which the column may cut off.
        item->setToolTip(ExpressionColumn, row.errorText.isEmpty() ? row.expression : row.errorText);
        item->setToolTip(ConditionColumn, row.condition);
        // Rows as high as the edit field that lies over them.
        item->setSizeHint(IconColumn, QSize(edit()->sizeHint().height(), edit()->sizeHint().height()));
    }

    // Shows the rows as they are now; the edit field then holds nothing to put back.
    void fillGrid()
    {
        // The index is kept rather than the item, since clear() deletes every item; max with 0
        // picks the first row when none was current.
        const int current = std::max(currentRow(), 0);
        // With no edit row, the new-selection events posted by clear() and setCurrentItem find
        // nothing to put back. After Load this keeps the field's old text from overwriting the
        // loaded expression.
        m_editRow = -1;
        m_grid->clear();
        for (std::size_t i = 0; i < m_update.rows().size(); ++i) {
            new QTreeWidgetItem(m_grid);
            showRow(int(i));
        }
        for (const int column : {FieldColumn, OperatorColumn, IconColumn, LabelColumn, PictureColumn})
            m_grid->resizeColumnToContents(column);
        // The Expression column is at least 200 pixels wide: a width of 150 becomes 200, and a
        // width of 320 stays.
        m_grid->setColumnWidth(ExpressionColumn, std::max(m_grid->columnWidth(ExpressionColumn), 200));
        // Row 3 current before Reset is current again after it; if fewer rows are left, no row is
        // selected here.
        if (current < m_grid->topLevelItemCount())
            m_grid->setCurrentItem(m_grid->topLevelItem(current));
    }

    // The edit field over the current row; it takes the focus unless the grid is to keep it.
    void showEditField(bool takeFocus = true)
    {
        const int row = currentRow();
        // Set before placing, since placeEditField reads m_editRow.
        m_editRow = row;
        if (row < 0) {
            edit()->hide();
            return;
        }
        edit()->setText(m_update.rows()[std::size_t(row)].expression);
        // The text is marked as not yet typed in; end(false) then puts the cursor after it with
        // nothing selected.
        edit()->setModified(false);
        placeEditField();
        edit()->show();
        edit()->raise();
        if (takeFocus)
            edit()->setFocus();
        edit()->end(false);
    }

    void placeEditField()
    {
        QTreeWidgetItem *item = m_editRow >= 0 ? m_grid->topLevelItem(m_editRow) : nullptr;
        if (!item)
            return;
        // visualItemRect and sectionViewportPosition both give viewport coordinates, so the cell
        // is built there and mapped into the field's parent at the end.
        const QRect cell = m_grid->visualItemRect(item);
        const int left = m_grid->header()->sectionViewportPosition(ExpressionColumn);
        const int width = m_grid->header()->sectionSize(ExpressionColumn);
        // Only the part of the cell in sight, as inside the grid: none of it when the row is
        // scrolled away (the field keeps the focus).
        QWidget *viewport = m_grid->viewport();
        // Example: a cell 20 pixels high with a field hint of 24 gives a field 24 high, cut to
        // whatever part lies inside the viewport.
        const QRect inSight = QRect(left, cell.top(), width, std::max(cell.height(), edit()->sizeHint().height()))
                                  .intersected(viewport->rect());
        edit()->setGeometry(QRect(viewport->mapTo(edit()->parentWidget(), inSight.topLeft()), inSight.size()));
    }

    void putBack()
    {
        // The rows can have shrunk since the field was placed, so the index is checked against
        // their count.
        if (m_editRow < 0 || std::size_t(m_editRow) >= m_update.rows().size())
            return;
        // validateRow sets the row's icon and error text, and showRow redraws them.
        m_update.rows()[std::size_t(m_editRow)].expression = edit()->text();
        m_update.validateRow(m_editRow);
        showRow(m_editRow);
    }

    void putBackIfEdited()
    {
        if (m_editRow >= 0 && std::size_t(m_editRow) < m_update.rows().size()
            && m_update.rows()[std::size_t(m_editRow)].expression != edit()->text())
            putBack();
    }

    void openBuilder()
    {
        const int row = m_editRow;
        if (row < 0)
            return;
        // The typed text goes into the row before the builder runs, so the builder starts from it;
        // afterwards the row is validated and the field shows the builder's result.
        m_update.rows()[std::size_t(row)].expression = edit()->text();
        runExpressionBuilder(m_update, row);
        m_update.validateRow(row);
        showRow(row);
        showEditField();
    }

    // Delete takes the row out of the grid, so that its field is left alone; Ctrl+Z puts the
    // row last taken out back where it was. The focus stays in the grid after a Delete (the
    // next row is selected without the new-selection event), so that Ctrl+Z reaches it.
    void removeRow()
    {
        const int row = currentRow();
        if (row < 0)
            return;
        // Pending text is stored first, so the copy kept for Ctrl+Z holds what was typed.
        putBackIfEdited();
        std::vector<MassUpdateRow> &rows = m_update.rows();
        // A single slot: a second Delete replaces the row kept by the first.
        m_removed = {row, rows[std::size_t(row)]};
        rows.erase(rows.begin() + row);
        // The rows after the deleted one shift down, so the old index no longer names the field's
        // row.
        m_editRow = -1;
        {
            // The blocker stops currentItemChanged, so no new-selection event moves the focus to
            // the field.
            const QSignalBlocker quiet(m_grid);
            delete m_grid->takeTopLevelItem(row);
            if (m_grid->topLevelItemCount() > 0)
                m_grid->setCurrentItem(m_grid->topLevelItem(std::min(row, m_grid->topLevelItemCount() - 1)));
        }
        showEditField(false);
    }

    void restoreRow()
    {
        if (!m_removed)
            return;
        std::vector<MassUpdateRow> &rows = m_update.rows();
        // Clamped to the row count: a row taken out at 7 when only 5 rows are left goes back at 5,
        // the end.
        const int at = std::min(m_removed->first, int(rows.size()));
        rows.insert(rows.begin() + at, m_removed->second);
        m_removed.reset();
        m_grid->insertTopLevelItem(at, new QTreeWidgetItem);
        showRow(at);
        // Inserting shifted the rows at and after `at`, so the old index no longer names the
        // field's row.
        m_editRow = -1;
        m_grid->setCurrentItem(m_grid->topLevelItem(at));
        showEditField();
    }

    void apply()
    {
        // The last typed text becomes part of the run.
        putBackIfEdited();
        QMessageBox box(QMessageBox::Question, m_update.translate(QStringLiteral("Confirm mass update")),
                        m_update.translate(QStringLiteral("Are you sure")), QMessageBox::Yes | QMessageBox::Cancel,
                        window());
        box.setObjectName(QStringLiteral("?CONFIRM"));
        // Cancel is the default and escape button; any answer but Yes returns to the grid with the
        // field shown again.
        box.setDefaultButton(QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        if (platform::ThreadManager::instance().waitModal(&box) != QMessageBox::Yes) {
            showEditField();
            return;
        }
        // The progress object lives only for the run; its destructor kills its window if one is
        // still open.
        MassUpdateProgressWindow progress(m_update);
        m_result = m_update.runUpdate(&progress);
        // Only a result of 0 completes the request; any other result cancels it.
        setResponse(m_result == 0 ? platform::RequestCompleted : platform::RequestCancelled);
        edit()->hide();
        closeWindow();
    }

    QString chosenSet() const
    {
        const QTreeWidgetItem *item = m_saved->currentItem();
        return item ? item->text(0) : QString();
    }

    void fillSaved(const QString &select)
    {
        // With signals blocked, clearing and reselecting post no ListSaved selection, so Save as
        // keeps what was typed.
        QSignalBlocker quiet(m_saved);
        m_saved->clear();
        const platform::Picture date(u"@d17");
        QTreeWidgetItem *chosen = nullptr;
        for (const MassUpdateSet &set : m_update.storedSets()) {
            // A date of 0 shows as an empty cell.
            auto *item = new QTreeWidgetItem(m_saved, {set.name, set.date == 0 ? QString() : date.format(set.date)});
            // Matched without regard to case, as the sets' names are, so a name typed in another
            // case selects the stored set.
            if (set.name.compare(select, Qt::CaseInsensitive) == 0)
                chosen = item;
        }
        m_saved->resizeColumnToContents(0);
        if (chosen)
            m_saved->setCurrentItem(chosen);
    }

    void loadSet()
    {
        const QString name = chosenSet();
        // The set chosen in the list is loaded, not the name typed in Save as; an unknown name
        // leaves the grid as it was.
        if (name.isEmpty() || !m_update.loadSet(name))
            return;
        fillGrid();
        // The posted selection shows the loaded expression of the current row in the field.
        post(platform::ControlEvent::NewSelection, Control::List);
    }

    void saveSet()
    {
        const QString name = entry(Control::NewName)->text().trimmed();
        // With no name, the focus moves to Save as and nothing is written.
        if (name.isEmpty()) {
            select(Control::NewName);
            return;
        }
        // Pending text is stored first, so the saved set holds what was typed.
        putBackIfEdited();
        QString errorText;
        if (!m_update.saveSet(name, &errorText)) {
            platform::appErrors().inform(m_update.translate(QStringLiteral("Save")), errorText);
            select(Control::NewName);
            return;
        }
        // The list is read again and the saved set selected.
        fillSaved(name);
    }

    void deleteSet()
    {
        const QString name = chosenSet();
        if (name.isEmpty())
            return;
        m_update.deleteSet(name);
        fillSaved(QString());
        // Save as is cleared along with the deleted set's selection.
        entry(Control::NewName)->clear();
    }

    MassUpdateClass &m_update;
    QTreeWidget *m_grid = nullptr;
    QTreeWidget *m_saved = nullptr;
    std::unique_ptr<ControlBoxDecorator> m_decorator;
    // The grid row the edit field belongs to, or -1 when the field belongs to none.
    int m_editRow = -1;
    // The last row taken out by Delete and its index, kept for Ctrl+Z.
    std::optional<std::pair<int, MassUpdateRow>> m_removed;
    // Stays 5 unless Apply runs the update.
    int m_result = 5;
};

} // namespace

int MassUpdateClass::openUpdateWindow()
{
    MassUpdateWindow window(*this);
    // run() returns only once the window has closed.
    window.run();
    const int result = window.result();
    // The browse is sorted again only after a run that returned 0, and only when there is a list
    // control and a browse.
    if (result == 0 && listControl() != 0 && browse())
        browse()->resetSort(true);
    return result;
}

} // namespace gig::system
