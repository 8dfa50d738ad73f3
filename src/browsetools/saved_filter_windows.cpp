/*
 * Builds the two dialogs that save and load browse filters. The save window only collects a name
 * and a default flag; the load window lists the owner's saved filters from SavedFilterFiles and
 * turns each user action into a dialog result code. A Load, Delete or ToggleDefault request closes
 * the load window with that code, and the caller then passes it to carryOut(), which does the file
 * work, refreshes the list and says whether to show the window again. The last name typed and both
 * load options live in one function-local static, so they carry over from one window to the next
 * for the whole run.
 */
#include "browsetools/saved_filter_windows.h"

#include "browsetools/saved_filter_files.h"
#include "platform/errors/error_manager.h"
#include "platform/ui/input_limit.h"
#include "platform/ui/prompt.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace gig::system {

namespace {

// Longest filter name the save window's name box accepts.
constexpr int kMaxName = 255;
// Text colour of the default filter's row in the load list.
const QColor kDefaultColour(128, 0, 0);

// What the windows keep while the program runs: the last name typed, and the load options.
struct Remembered {
    QString name;
    bool clearAll = false;
    bool addWithOr = false;
};
// Every window reads and writes the same values; the static is built on the first call and lives
// until the program ends.
Remembered &remembered()
{
    static Remembered values;
    return values;
}

QPushButton *button(const char *use, const char *text, QWidget *parent)
{
    auto *push = new QPushButton(QString::fromLatin1(text), parent);
    push->setObjectName(QString::fromLatin1(use));
    return push;
}

QCheckBox *checkBox(const char *use, const char *text, QWidget *parent)
{
    auto *box = new QCheckBox(QString::fromLatin1(text), parent);
    box->setObjectName(QString::fromLatin1(use));
    return box;
}

} // namespace

// The name box starts with the name typed last time, all selected, so typing replaces it and Enter
// keeps it.
SaveFilterWindow::SaveFilterWindow(QWidget *parent)
    : QDialog(parent),
      m_name(new QLineEdit(remembered().name, this)),
      m_default(checkBox("?LOC:DEFAULT", "Load this filter at Browse open", this))
{
    setObjectName(QStringLiteral("P45$SFWINDOW"));
    setWindowTitle(QStringLiteral("Save Filter"));
    auto *prompt = new QLabel(QStringLiteral("Filter Name:"), this);
    prompt->setObjectName(QStringLiteral("?PROMPT1"));
    platform::labelControl(prompt, m_name);
    m_name->setObjectName(QStringLiteral("?LOC:NAME"));
    platform::limitInput(m_name, kMaxName);
    QPushButton *saveButton = button("?BSAVE", "&Save", this);
    QPushButton *cancel = button("?BCANCEL", "&Cancel", this);
    // Enter in the name box presses Save, so it still goes through save() and its empty-name
    // check.
    saveButton->setDefault(true);

    auto *layout = new QGridLayout(this);
    layout->addWidget(prompt, 0, 0);
    layout->addWidget(m_name, 0, 1);
    layout->addWidget(m_default, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 2, 0, 1, 2);
    connect(saveButton, &QPushButton::clicked, this, &SaveFilterWindow::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_name->selectAll();
    m_name->setFocus();
}

// Trimmed, so a name of only spaces counts as empty.
QString SaveFilterWindow::name() const
{
    return m_name->text().trimmed();
}

bool SaveFilterWindow::asDefault() const
{
    return m_default->isChecked();
}

// A blank name keeps the window open with the focus on the name. Otherwise the untrimmed text is
// remembered for the next save window and the dialog closes accepted; the saving itself is left to
// the caller.
void SaveFilterWindow::save()
{
    if (name().isEmpty()) {
        m_name->setFocus();
        return;
    }
    remembered().name = m_name->text();
    accept();
}

// The list is filled at once with the first filter selected. Both checkboxes start from the
// remembered options, and Clear All is disabled when no filters are active.
LoadFilterWindow::LoadFilterWindow(SavedFilterFiles &files, const QString &owner, int instance,
                                   bool filtersActive, QWidget *parent)
    : QDialog(parent),
      m_files(files),
      m_owner(owner),
      m_instance(instance),
      m_list(new QTreeWidget(this)),
      m_clearAll(checkBox("?LOC:CLEARALL", "Cancel all prevoius filters before load", this)),
      m_addWithOr(checkBox("?LOC:ADDWITHOR", "Apply with current filter with OR", this)),
      m_load(button("?BLOAD", "&Load", this)),
      m_delete(button("?BDELETE", "&Delete", this))
{
    setObjectName(QStringLiteral("P43$LFWINDOW"));
    // The window is titled after its list, which screen readers name so.
    const QString listName = QStringLiteral("Filter List");
    setWindowTitle(listName + QStringLiteral(" (Press F2 for set filter as default)"));
    m_list->setObjectName(QStringLiteral("?LIST"));
    m_list->setAccessibleName(listName);
    m_list->setColumnCount(1);
    m_list->setHeaderLabels({QStringLiteral("Filter Name")});
    m_list->setRootIsDecorated(false);
    // Double clicks arrive on the viewport and keys on the tree itself, so eventFilter() needs
    // both and tells them apart by `watched`.
    m_list->viewport()->installEventFilter(this);
    m_list->installEventFilter(this);
    m_clearAll->setChecked(remembered().clearAll);
    m_clearAll->setEnabled(filtersActive);
    m_addWithOr->setChecked(remembered().addWithOr);
    QPushButton *cancel = button("?BCANCEL", "&Cancel", this);
    m_load->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(m_clearAll);
    layout->addWidget(m_addWithOr);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_load);
    buttons->addWidget(cancel);
    buttons->addStretch();
    buttons->addWidget(m_delete);
    layout->addLayout(buttons);
    // Load and Delete only close the window with their request; the files are not touched until
    // carryOut().
    connect(m_load, &QPushButton::clicked, this, [this] { ask(Load); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_delete, &QPushButton::clicked, this, [this] { ask(Delete); });
    // Each toggle is stored at once, so the options are remembered even when the window is
    // cancelled.
    connect(m_clearAll, &QCheckBox::toggled, this, [](bool on) { remembered().clearAll = on; });
    connect(m_addWithOr, &QCheckBox::toggled, this, [](bool on) { remembered().addWithOr = on; });
    refresh(QString());
    m_list->setFocus();
}

// A disabled box counts as unchecked even if its remembered check is on, since with no filters
// active there is nothing to cancel.
bool LoadFilterWindow::clearAll() const
{
    return m_clearAll->isEnabled() && m_clearAll->isChecked();
}

bool LoadFilterWindow::withOr() const
{
    return m_addWithOr->isChecked();
}

// Rebuilds the list from the files each time, so it shows whatever carryOut() just changed. Each
// row keeps its filter id under Qt::UserRole for chosenId().
void LoadFilterWindow::refresh(const QString &select)
{
    m_list->clear();
    const QIcon mark = style()->standardIcon(QStyle::SP_DialogApplyButton);
    QTreeWidgetItem *selected = nullptr;
    for (const SavedFilter &filter : m_files.list(m_owner, m_instance)) {
        auto *item = new QTreeWidgetItem(m_list, {filter.name});
        item->setData(0, Qt::UserRole, filter.id);
        if (filter.isDefault) {
            QFont bold = item->font(0);
            bold.setBold(true);
            item->setFont(0, bold);
            item->setForeground(0, kDefaultColour);
            item->setIcon(0, mark);
        }
        if (filter.id == select)
            selected = item;
    }
    // When `select` matched no row (an empty id, or a deleted filter) the first row becomes
    // current; with no rows nothing does, and Load and Delete are disabled.
    if (!selected && m_list->topLevelItemCount() > 0)
        selected = m_list->topLevelItem(0);
    m_list->setCurrentItem(selected);
    m_load->setEnabled(selected != nullptr);
    m_delete->setEnabled(selected != nullptr);
}

// Empty when no row is current, which ask() treats as nothing to do.
QString LoadFilterWindow::chosenId() const
{
    const QTreeWidgetItem *item = m_list->currentItem();
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

// The id is kept in m_chosen because carryOut() runs after the window has closed. The request
// becomes the result code, and Load equals QDialog::Accepted, so a plain exec() result reads a
// load as accepted.
void LoadFilterWindow::ask(Request request)
{
    m_chosen = chosenId();
    if (!m_chosen.isEmpty())
        done(request);
}

// The answer tells the caller whether to open the window again. A successful load ends the loop, a
// failed read refreshes and reopens, and toggling or deleting always reopens. Any other code, such
// as Rejected from Cancel, ends it.
bool LoadFilterWindow::carryOut(int request)
{
    switch (request) {
    case Load:
        // When read() fails, the refresh rebuilds the list from the files with the first row
        // selected.
        m_loaded = m_files.read(m_chosen, m_filterName, m_filterText);
        if (!m_loaded)
            refresh(QString());
        return !m_loaded;
    case ToggleDefault:
        m_files.toggleDefault(m_owner, m_instance, m_chosen);
        // Reselects the same filter, so repeated F2 presses act on it.
        refresh(m_chosen);
        return true;
    case Delete:
        // Declining still refreshes, with the same filter selected, so the reopened window keeps
        // the choice.
        if (platform::appErrors().confirm(windowTitle(), QStringLiteral("Delete this filter?"))) {
            m_files.remove(m_chosen);
            refresh(QString());
        } else {
            refresh(m_chosen);
        }
        m_list->setFocus();
        return true;
    default:
        return false;
    }
}

// F2 on the list and double clicks on rows are consumed here. A double click on empty space is
// swallowed too, so it neither loads nor reaches the tree. Alt with a double click toggles the
// default instead of loading; every other event goes to QDialog.
bool LoadFilterWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F2) {
        ask(ToggleDefault);
        return true;
    }
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto *click = static_cast<QMouseEvent *>(event);
        // The clicked row is made current first, so ask() acts on it rather than on the earlier
        // selection.
        if (QTreeWidgetItem *item = m_list->itemAt(click->position().toPoint()))
            m_list->setCurrentItem(item);
        else
            return true;
        ask(click->modifiers() & Qt::AltModifier ? ToggleDefault : Load);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace gig::system
