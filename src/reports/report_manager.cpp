/*
 * Runs the report manager window: a tree of report files grouped under a root and folders by
 * ReportTreeManager, from which the user runs, inserts, changes and deletes reports and stores or
 * resets a report's printer. Qt signals of the tree, its header, the window and the popup menu are
 * not handled on the spot; each is posted as an event of the window's thread and handled in
 * takeFieldEvent or takeAccepted. Running or designing a report starts the report type's procedure
 * on a new logical thread, after its values have been copied into that thread's report settings. A
 * design marks a pending refresh, which the window carries out the next time it gains focus.
 * Column widths, sort and the selected row are read from the "Gigdates" section at open and
 * written back at close only where they changed.
 */
#include "reports/report_manager.h"

#include "common/window_style_class.h"
#include "reports/report_types.h"
#include "reports/sample_reports.h"
#include "reports/table_report.h"

#include "platform/core/picture.h"
#include "platform/errors/error_manager.h"
#include "platform/report/rb_settings.h"
#include "platform/report/report_tree_manager.h"
#include "platform/settings/settings_manager.h"
#include "platform/threads/handover.h"
#include "platform/threads/logical_thread.h"
#include "platform/threads/thread_manager.h"
#include "platform/ui/column_width.h"
#include "platform/ui/control_event.h"
#include "platform/ui/dialog_units.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/response_code.h"
#include "platform/ui/window_event.h"
#include "platform/ui/window_events.h"
#include "platform/ui/window_manager.h"

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

namespace gig::system {

namespace {

using platform::ControlKind;
using platform::Level;
using platform::ReportTreeRow;

const QString kProcedure = QStringLiteral("ReportManager");
const QString kFindPath = QStringLiteral("REPORTS");
const QString kSection = QStringLiteral("Gigdates");

// Stack sizes handed to ThreadManager::start: one for running a report, a larger one for
// designing.
constexpr std::size_t kRunStack = 25000;
constexpr std::size_t kDesignStack = 50000;

namespace Control {
// Numbers of the window's controls. Sheet to Close, except Tree, match the declaration below; the
// tree is built in code and uses Tree only as the control number of its posted events.
enum : int {
    Sheet = 1, Tab, Tree, Select, Expand, Contract, Insert, Change, Delete, Close,
    // Popup items without a button of their own.
    StorePrinter, DropPrinter,
};
}

// Events of the tree and the window beside those of the declared controls.
namespace Event {
// These share takeFieldEvent's switch with platform::ControlEvent codes, so no value may equal one
// of those.
enum : int {
    Activated = 300, // Enter, or a double click on the selected row
    Expanded,        // the payload is the row
    Collapsed,
    HeaderClicked, // the payload is the column
    GainFocus,
};
}

const platform::WindowDecl &windowDecl()
{
    // Built once, so every window of this kind shares the same declaration.
    static const platform::WindowDecl decl{
        "Report manager",
        {
            {.number = Control::Sheet, .use = "?CURRENTTAB", .kind = ControlKind::Sheet},
            {.number = Control::Tab, .use = "?TAB1", .kind = ControlKind::Tab, .text = "General"},
            {.number = Control::Select, .use = "?RTREPORTSELECTBUTTON", .kind = ControlKind::Button, .text = "&Print"},
            {.number = Control::Expand, .use = "?EXPAND", .kind = ControlKind::Button, .text = "E&xpand all"},
            {.number = Control::Contract, .use = "?CONTRACT", .kind = ControlKind::Button, .text = "C&ontract all"},
            {.number = Control::Insert, .use = "?RTREPORTINSERTBUTTON", .kind = ControlKind::Button, .text = "&Insert"},
            {.number = Control::Change, .use = "?RTREPORTCHANGEBUTTON", .kind = ControlKind::Button, .text = "&Change"},
            {.number = Control::Delete, .use = "?RTREPORTDELETEBUTTON", .kind = ControlKind::Button, .text = "&Delete"},
            {.number = Control::Close, .use = "?CLOSE", .kind = ControlKind::Button, .text = "Close"},
        },
    };
    return decl;
}

// The tree's columns: header, width in dialog units and its INI key, picture, alignment of
// data and header.
struct TreeColumn {
    const char *header;
    // Used only when the settings hold no width under key.
    int width;
    const char *key;
    // Formats the date and time columns and gives each column's minimum width.
    const char *picture;
    Qt::Alignment data;
    Qt::Alignment heading;
};

const std::array<TreeColumn, 5> kColumns{{
    {"Report", 160, "ReportManagerReportColumnWidth", "@s64", Qt::AlignLeft, Qt::AlignLeft},
    {"File", 60, "ReportManagerFileColumnWidth", "@s120", Qt::AlignLeft, Qt::AlignHCenter},
    {"Date", 38, "ReportManagerDateColumnWidth", "@D17b", Qt::AlignHCenter, Qt::AlignHCenter},
    {"Time", 26, "ReportManagerTimeColumnWidth", "@T1b", Qt::AlignHCenter, Qt::AlignHCenter},
    {"Printer", 36, "ReportManagerSizeColumnWidth", "@S128", Qt::AlignLeft, Qt::AlignHCenter},
}};

const QString kSortOrderKey = QStringLiteral("ReportManagerSortOrder");
const QString kSortDirectionKey = QStringLiteral("ReportManagerSortDirection");
const QString kSelectedKey = QStringLiteral("ReportManagerSelectedReport");

// Indexed by a row's icon value minus one in fillView, so the order must follow ReportTreeRow's
// icon values.
const char *const kIcons[] = {"~RMROOT.ICO", "~RMFOLDER.ICO", "~RMREPORT.ICO"};

// What a report procedure reads from the shared settings, copied into its thread when it starts
// so that two quick starts cannot hand each other's values over.
struct HandOver {
    QString fileName;
    QString searchPath;
    int editAction = 0;
    bool useSavedDevMode = false;
    // 0 means "not set": only a design fills it, and only a nonzero value is passed on.
    int managerThread = 0;
};

void startProcedure(const ReportType &type, const HandOver &handOver, std::size_t stack)
{
    platform::ThreadManager::instance().start(
        [handOver, procedure = type.procedure] {
            platform::RbSettings &rb = platform::rbSettings();
            rb.reportFileName = handOver.fileName;
            rb.reportSearchPath = handOver.searchPath;
            rb.reportEditAction = handOver.editAction;
            rb.useSavedDevMode = handOver.useSavedDevMode;
            // A run leaves reportManagerThread as it stands; only a design sets it.
            if (handOver.managerThread)
                rb.reportManagerThread = handOver.managerThread;
            procedure();
        },
        type.typeName(), stack);
}

// Turns the tree's Qt input into events of the window's thread.
class TreeInput : public QObject {
public:
    TreeInput(QObject *tree, std::function<void(int, const QVariant &)> post) : m_tree(tree), m_post(std::move(post)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Installed on the tree and on the outer window: only Enter or Return on the tree is
            // taken, and other keys go on to Qt.
            if (watched != m_tree || (key != Qt::Key_Return && key != Qt::Key_Enter))
                return false;
            m_post(Event::Activated, {});
            // Consumed, so the tree does not also act on the key.
            return true;
        }
        case QEvent::WindowActivate:
            m_post(Event::GainFocus, {});
            // Not consumed: posting focus is a side effect, and activation still goes on to the
            // window.
            return false;
        default:
            return false;
        }
    }

private:
    QObject *m_tree;
    std::function<void(int, const QVariant &)> m_post;
};

class ReportManagerWindow : public platform::WindowManager {
public:
    ReportManagerWindow() : WindowManager(kProcedure, windowDecl()) {}

    Level init() override
    {
        nameProcedure();
        // Both come before the base init, which may end the start with another level returned
        // here.
        takeRequest();
        if (const Level level = WindowManager::init(); level != Level::Ok)
            return level;
        // The tree widget is built before openWindow so that it is part of the General tab when
        // the window is shown; the event filters come after, since they need the outer window.
        clearHandOver();
        setCloseControl(Control::Close, platform::RequestCancelled);
        setCancelControl(Control::Close);
        platform::rbSettings().libLanguage = QStringLiteral("English");

        std::vector<platform::ReportTreeManager::TypeFolder> folders;
        for (const ReportType &type : reportTypes())
            folders.push_back({type.typeName(), QString::fromLatin1(type.folderText)});
        m_tree.setReportTypes(std::move(folders));
        m_tree.setRootLevelName(QStringLiteral("Reports"));
        m_sortOrder = settings().getInt(kSection, kSortOrderKey, 0);
        m_sortDirection = settings().getInt(kSection, kSortDirectionKey, 0);
        m_tree.setSort(m_sortOrder, m_sortDirection);
        m_tree.setFindPath(kFindPath);

        buildTree();
        openWindow();
        alertEndSession();
        applyStyle();
        initResizer();
        restorePosition();
        // Kept to be restored at kill: design hand-overs read the shared flag, and a run gets the
        // value saved here.
        m_savedDevMode = platform::rbSettings().useSavedDevMode;
        m_input = std::make_unique<TreeInput>(m_view, [this](int code, const QVariant &payload) { post(code, Control::Tree, payload); });
        m_view->installEventFilter(m_input.get());
        outerWindow()->installEventFilter(m_input.get());
        // As an MDI child the window may be activated without a WindowActivate reaching the
        // filter, so activation also posts GainFocus.
        if (auto *child = qobject_cast<QMdiSubWindow *>(outerWindow()))
            QObject::connect(child, &QMdiSubWindow::aboutToActivate, m_input.get(),
                             [this] { post(Event::GainFocus, Control::Tree); });
        setColumns();

        // Samples are ensured before the first refresh, so they are in the list on the first open.
        ensureSampleReports(kFindPath);
        m_tree.refreshTree();
        m_tree.contractAll();
        // Stored 1-based, so 0 (no selection was saved) and the default 1 both fit. A row past the
        // end after files were removed selects nothing.
        m_selectedAtOpen = settings().getInt(kSection, kSelectedKey, 1);
        const int row = m_selectedAtOpen - 1;
        if (row >= 0 && row < rowCount()) {
            if (rows()[std::size_t(row)].isReport()) {
                for (int above = row - 1; above >= 0; --above) {
                    // Level's sign is the expanded state: fillView expands a folder whose level is
                    // positive. Setting the nearest ±1 row above to 1 opens the group the
                    // remembered report is in, after contractAll closed them all.
                    if (qAbs(rows()[std::size_t(above)].level) == 1) {
                        rows()[std::size_t(above)].level = 1;
                        break;
                    }
                }
            }
            fillView(row);
            updateButtons();
        } else {
            fillView(-1);
        }
        return Level::Ok;
    }

    Level takeWindowEvent(const platform::ThreadEvent &event) override
    {
        const Level level = WindowManager::takeWindowEvent(event);
        // Focus goes to the tree once the base has opened the window, so keys reach it at once.
        if (event.code == platform::ControlEvent::OpenWindow)
            m_view->setFocus();
        return level;
    }

    Level kill() override
    {
        // A window whose open failed has no tree to read, and its start values must not be written
        // back.
        if (isWindowOpened()) {
            platform::rbSettings().useSavedDevMode = m_savedDevMode;
            for (std::size_t i = 0; i < kColumns.size(); ++i) {
                // Widths are compared in pixels with the widths at open and stored in dialog
                // units, so an unchanged column never rewrites its setting.
                if (m_view->header()->sectionSize(int(i)) != m_widthsAtOpen[i])
                    settings().putInt(kSection, QString::fromLatin1(kColumns[i].key),
                                      platform::pixelsToDialogUnitsX(m_view, m_view->header()->sectionSize(int(i))));
            }
            // Saved 1-based: with nothing selected, -1 + 1 stores 0, which init treats as no
            // selection.
            if (selectedRow() + 1 != m_selectedAtOpen)
                settings().putInt(kSection, kSelectedKey, selectedRow() + 1);
            if (m_tree.sortOrder() != m_sortOrder || m_tree.sortDirection() != m_sortDirection) {
                settings().putInt(kSection, kSortOrderKey, m_tree.sortOrder());
                settings().putInt(kSection, kSortDirectionKey, m_tree.sortDirection());
            }
        }
        return WindowManager::kill();
    }

    Level takeAccepted(int control) override
    {
        // The base runs first; each branch then acts on the tree and redraws the view.
        const Level level = WindowManager::takeAccepted(control);
        switch (control) {
        case Control::Select: open(); break;
        case Control::Expand: m_tree.expandAll(); fillView(selectedRow()); break;
        case Control::Contract: m_tree.contractAll(); fillView(selectedRow()); break;
        case Control::Insert: insert(); break;
        case Control::Change: change(); break;
        case Control::Delete: remove(); break;
        case Control::StorePrinter:
        case Control::DropPrinter:
            // The view is redrawn only when updateDevMode reports that it changed the row.
            if (ReportTreeRow *row = selected(); row && m_tree.updateDevMode(*row, control == Control::StorePrinter, window()))
                fillView(selectedRow());
            break;
        default: break;
        }
        return level;
    }

    Level takeFieldEvent(const platform::ThreadEvent &event) override
    {
        switch (event.code) {
        case Event::Activated: open(); return Level::Ok;
        case Event::Expanded:
        case Event::Collapsed: {
            const int row = event.payload.toInt();
            // Only folder rows record their state, so a later fillView, which rebuilds every item,
            // expands or collapses them as the user left them.
            if (row >= 0 && row < rowCount() && rows()[std::size_t(row)].icon == ReportTreeRow::Folder)
                rows()[std::size_t(row)].level = event.code == Event::Expanded ? 1 : -1;
            return Level::Ok;
        }
        case Event::HeaderClicked: {
            // Sorting reorders rows, so the selection follows the file name rather than the index;
            // a row without a file keeps its index.
            const QString file = selected() ? selected()->fileName : QString();
            m_tree.setSortOrder(event.payload.toInt());
            fillView(file.isEmpty() ? selectedRow() : rowOfFile(file));
            return Level::Ok;
        }
        case Event::GainFocus: refreshAfterDesign(); return Level::Ok;
        case platform::ControlEvent::NewSelection: updateButtons(); return Level::Ok;
        // The payload already holds global coordinates, mapped where the request was posted.
        case platform::ControlEvent::ContextMenu: popupMenu(event.payload.toPoint()); return Level::Ok;
        default: return WindowManager::takeFieldEvent(event);
        }
    }

protected:
    void applyStyle() override { appStyle().applyToWindow(procedureName(), window()); }

private:
    static platform::SettingsManager &settings() { return platform::appSettings(); }
    std::vector<ReportTreeRow> &rows() { return m_tree.rows(); }
    int rowCount() const { return int(m_tree.rows().size()); }

    void buildTree()
    {
        // Made without a parent; adding it to the grid below gives it one.
        m_view = new QTreeWidget;
        m_view->setObjectName(QStringLiteral("?TREECONTROL"));
        // The tree lists what the window manages: the window's title names it.
        m_view->setAccessibleName(QString::fromLatin1(windowDecl().title));
        m_view->setColumnCount(int(kColumns.size()));
        m_view->setContextMenuPolicy(Qt::CustomContextMenu);
        m_view->header()->setSectionsClickable(true);
        m_view->header()->setSectionResizeMode(QHeaderView::Interactive);
        m_view->header()->setStretchLastSection(false);
        auto *page = control<QWidget>(Control::Tab);
        auto *grid = static_cast<QGridLayout *>(page->layout());
        // The tree spans every column of row 0 of the tab's grid and takes all the extra height;
        // the last row, holding the buttons, does not stretch.
        grid->addWidget(m_view, 0, 0, 1, -1);
        grid->setRowStretch(0, 1);
        grid->setRowStretch(grid->rowCount() - 1, 0);

        QObject::connect(m_view, &QTreeWidget::currentItemChanged, m_view,
                         [this] { post(platform::ControlEvent::NewSelection, Control::Tree); });
        // A double click on a row that is not yet current only selects it; a second double click
        // opens it.
        QObject::connect(m_view, &QTreeWidget::itemDoubleClicked, m_view, [this](QTreeWidgetItem *item) {
            if (item == m_view->currentItem())
                post(Event::Activated, Control::Tree);
        });
        QObject::connect(m_view, &QTreeWidget::itemExpanded, m_view,
                         [this](QTreeWidgetItem *item) { post(Event::Expanded, Control::Tree, rowOf(item)); });
        QObject::connect(m_view, &QTreeWidget::itemCollapsed, m_view,
                         [this](QTreeWidgetItem *item) { post(Event::Collapsed, Control::Tree, rowOf(item)); });
        QObject::connect(m_view, &QTreeWidget::customContextMenuRequested, m_view, [this](const QPoint &at) {
            post(platform::ControlEvent::ContextMenu, Control::Tree, m_view->viewport()->mapToGlobal(at));
        });
        QObject::connect(m_view->header(), &QHeaderView::sectionClicked, m_view,
                         [this](int column) { post(Event::HeaderClicked, Control::Tree, column); });
    }

    void setColumns()
    {
        QStringList headers;
        for (const TreeColumn &column : kColumns)
            headers << QString::fromLatin1(column.header);
        m_view->setHeaderLabels(headers);
        for (std::size_t i = 0; i < kColumns.size(); ++i) {
            const TreeColumn &column = kColumns[i];
            m_view->headerItem()->setTextAlignment(int(i), column.heading | Qt::AlignVCenter);
            // The stored width in dialog units is turned into pixels and never falls below the
            // column's floor.
            const int units = settings().getInt(kSection, QString::fromLatin1(column.key), column.width);
            m_view->header()->resizeSection(int(i), std::max(platform::dialogUnitsToPixelsX(m_view, units),
                                                             columnFloor(int(i))));
            // The widths kill compares against to decide what to store.
            m_widthsAtOpen[i] = m_view->header()->sectionSize(int(i));
        }
        // A width the user drags is kept, down to what the column needs.
        QObject::connect(m_view->header(), &QHeaderView::sectionResized, m_view, [this](int column, int, int size) {
            // Resizing back from inside the handler fires sectionResized again, this time with
            // size equal to floor, which stops there.
            const int floor = columnFloor(column);
            if (size < floor)
                m_view->header()->resizeSection(column, floor);
        });
        for (std::size_t i = 0; i < std::size(kIcons); ++i)
            m_icons[i] = platform::ds_GetHIcon(QString::fromLatin1(kIcons[i]));
    }

    // A column shows its header whole, and a date or time whole. Report and file names are as
    // long as the user made them, far longer than their columns: the user widens those.
    int columnFloor(int column) const
    {
        const platform::Picture picture = columnPicture(column);
        // String columns get an empty Picture, so their floor comes from the header and not from
        // the picture's declared length; date and time columns pass their picture, so a formatted
        // value fits.
        const bool named = picture.kind() == platform::Picture::Kind::String;
        return platform::listColumnFloor(*m_view, *m_view->header(), column, named ? platform::Picture() : picture, 0);
    }

    static platform::Picture columnPicture(int column)
    {
        return platform::Picture(QString::fromLatin1(kColumns[std::size_t(column)].picture));
    }

    // Every item holds its row's index into rows() under Qt::UserRole. -1 means no item.
    static int rowOf(const QTreeWidgetItem *item) { return item ? item->data(0, Qt::UserRole).toInt() : -1; }

    // Shows the rows as the tree holds them and selects `selectRow` (-1: none).
    void fillView(int selectRow)
    {
        // Blocked so that clearing, adding, expanding and selecting items posts no NewSelection,
        // Expanded or Collapsed events. Those events would write the rows' levels back while the
        // view is rebuilt.
        const QSignalBlocker blocker(m_view);
        m_view->clear();
        QTreeWidgetItem *folder = nullptr;
        QTreeWidgetItem *root = nullptr;
        QTreeWidgetItem *toSelect = nullptr;
        for (int i = 0; i < rowCount(); ++i) {
            const ReportTreeRow &row = rows()[std::size_t(i)];
            auto *item = new QTreeWidgetItem;
            item->setData(0, Qt::UserRole, i);
            item->setIcon(0, m_icons[std::size_t(row.icon - 1)]);
            const QString texts[] = {row.display, row.fileName, columnPicture(2).format(row.fileDate),
                                     columnPicture(3).format(row.fileTime), row.deviceName};
            for (std::size_t c = 0; c < kColumns.size(); ++c) {
                item->setText(int(c), texts[c]);
                item->setTextAlignment(int(c), kColumns[c].data | Qt::AlignVCenter);
            }
            if (!row.readable)
                item->setToolTip(0, row.errorText);
            // Rows are flat and in tree order, so each item's parent comes from the rows before
            // it. A root row is top-level; a folder, or any row before the first folder, goes
            // under the root (top level if there is none); any other row goes under the last
            // folder.
            if (row.icon == ReportTreeRow::Root) {
                m_view->addTopLevelItem(item);
                root = item;
            } else if (row.icon == ReportTreeRow::Folder || !folder) {
                (root ? root : m_view->invisibleRootItem())->addChild(item);
                folder = item;
            } else {
                folder->addChild(item);
            }
            if (i == selectRow)
                toSelect = item;
        }
        if (root)
            root->setExpanded(true);
        // Expansion is applied only after every item has its parent and children in place.
        for (int i = 0; i < rowCount(); ++i) {
            if (rows()[std::size_t(i)].icon == ReportTreeRow::Folder)
                itemOfRow(i)->setExpanded(rows()[std::size_t(i)].level > 0);
        }
        if (toSelect) {
            m_view->setCurrentItem(toSelect);
            m_view->scrollToItem(toSelect);
        }
        // Called directly because the blocked signals posted no NewSelection.
        updateButtons();
    }

    QTreeWidgetItem *itemOfRow(int row) const
    {
        // A linear walk over every item, matched on the stored row index.
        for (QTreeWidgetItemIterator it(m_view); *it; ++it) {
            if (rowOf(*it) == row)
                return *it;
        }
        return nullptr;
    }

    int selectedRow() const { return rowOf(m_view->currentItem()); }
    ReportTreeRow *selected()
    {
        const int row = selectedRow();
        // A stale index after a refresh gives null instead of a row out of range.
        return row >= 0 && row < rowCount() ? &rows()[std::size_t(row)] : nullptr;
    }
    int rowOfFile(const QString &file) const
    {
        for (int i = 0; i < rowCount(); ++i) {
            // The first row with that file name wins.
            if (m_tree.rows()[std::size_t(i)].fileName == file)
                return i;
        }
        return -1;
    }
    // A report's file may be deleted unless it is read-only, even when it is no report this
    // program can read; only a readable report of a known type may be changed or run.
    static bool deletable(const ReportTreeRow *row) { return row && row->isReport() && !row->readOnly; }
    static bool changeable(const ReportTreeRow *row)
    {
        return deletable(row) && row->readable && findReportType(row->reportType);
    }

    void updateButtons()
    {
        control(Control::Change)->setEnabled(changeable(selected()));
        control(Control::Delete)->setEnabled(deletable(selected()));
    }

    // Why a row of the other files cannot be run.
    static void tellUnrunnable(const ReportTreeRow &row)
    {
        reportMessage(row.fileName + QStringLiteral("\n\n")
                          + (row.readable ? QStringLiteral("The file holds a report of type \"%1\", which no report of "
                                                           "this program prints.")
                                                .arg(row.reportType)
                                          : QStringLiteral("The file cannot be read as a report: %1.").arg(row.errorText)),
                      QStringLiteral("Report"));
    }

    void open()
    {
        ReportTreeRow *row = selected();
        if (!row)
            return;
        if (row->icon == ReportTreeRow::Folder) {
            // The sign is the expanded state, so negating it toggles the folder: 1 becomes -1 and
            // the folder closes.
            row->level = -row->level;
            if (QTreeWidgetItem *item = m_view->currentItem()) {
                const QSignalBlocker blocker(m_view);
                // Blocked so the Expanded or Collapsed handler does not run as well.
                item->setExpanded(row->level > 0);
            }
            return;
        }
        // Activating the root does nothing.
        if (row->icon != ReportTreeRow::Report)
            return;
        const ReportType *type = findReportType(row->reportType);
        if (!row->readable || !type)
            return tellUnrunnable(*row);
        HandOver handOver;
        // A report without a stored printer never asks for the saved device mode.
        handOver.useSavedDevMode = row->deviceName.isEmpty() ? false : m_savedDevMode;
        handOver.fileName = row->fileName;
        handOver.searchPath = m_tree.findPath();
        startProcedure(*type, handOver, kRunStack);
    }

    void design(const QString &fileName, const ReportType &type)
    {
        HandOver handOver;
        // The design procedure is told which thread runs the manager.
        handOver.managerThread = platform::ThreadManager::instance().current()->number();
        handOver.fileName = fileName;
        handOver.searchPath = m_tree.findPath();
        // editAction 1 opens the designer; an empty fileName, as insert passes, starts a new
        // report.
        handOver.editAction = 1;
        handOver.useSavedDevMode = platform::rbSettings().useSavedDevMode;
        startProcedure(type, handOver, kDesignStack);
    }

    void notePendingRefresh()
    {
        m_pendingRefresh = true;
        // Compared by refreshAfterDesign: a different count after the design means the designer
        // saved a new file.
        m_notedCount = rowCount();
        m_notedRow = selectedRow();
    }

    void insert()
    {
        const ReportTreeRow *row = selected();
        notePendingRefresh();
        // A new report takes the type of the selected row; with nothing selected, or a row of an
        // unknown type, nothing is designed and no refresh is kept pending.
        const ReportType *type = row ? findReportType(row->reportType) : nullptr;
        if (!type) {
            m_pendingRefresh = false;
            return;
        }
        design(QString(), *type);
    }

    void change()
    {
        const ReportTreeRow *row = selected();
        notePendingRefresh();
        if (!changeable(row))
            return;
        const ReportType *type = findReportType(row->reportType);
        if (!type) {
            m_pendingRefresh = false;
            return;
        }
        design(row->fileName, *type);
    }

    void remove()
    {
        const ReportTreeRow *row = selected();
        if (!deletable(row))
            return;
        // A file this program cannot run is named only by its file, since its display text may not
        // be a report's name.
        const QString question = changeable(row)
            ? QStringLiteral("Delete the report \"%1\" (file %2)?").arg(row->display, row->fileName)
            : QStringLiteral("Delete the file %1?").arg(row->fileName);
        if (!platform::appErrors().confirm(QStringLiteral("Confirm Delete"), question))
            return;
        // Taken before removal so the view can select the same position after the refresh.
        const int at = selectedRow();
        if (!m_tree.removeEntry(*row))
            reportMessage(QStringLiteral("%1 could not be deleted.").arg(m_tree.filePath(*row)), QStringLiteral("Report"));
        m_tree.refreshTree();
        // Clamped to the shorter list: deleting row 9 of 10 selects row 8, and an empty list gives
        // -1, so nothing is selected.
        fillView(std::min(at, rowCount() - 1));
    }

    // Once a design has been asked for, the window's next focus shows what the designer saved:
    // the newest file when a file was added, else the row selected before.
    void refreshAfterDesign()
    {
        if (!m_pendingRefresh)
            return;
        // Cleared first, so only the first focus after a design refreshes.
        m_pendingRefresh = false;
        m_tree.refreshTree();
        int choose = m_notedRow;
        if (rowCount() != m_notedCount) {
            std::pair<qint64, qint64> newest{0, 0};
            for (int i = 0; i < rowCount(); ++i) {
                const ReportTreeRow &row = rows()[std::size_t(i)];
                // Pairs compare by date, then by time: (5, 100) beats (5, 90). Rows with date 0
                // are skipped, so if no row has a date the noted row stays selected.
                if (row.fileDate != 0 && std::pair(row.fileDate, row.fileTime) > newest) {
                    newest = {row.fileDate, row.fileTime};
                    choose = i;
                }
            }
            // When the chosen row is a report, the nearest folder above it is opened so the new
            // file can be seen.
            for (int above = choose - 1; above >= 0 && rows()[std::size_t(choose)].isReport(); --above) {
                if (rows()[std::size_t(above)].icon == ReportTreeRow::Folder) {
                    rows()[std::size_t(above)].level = 1;
                    break;
                }
            }
        }
        fillView(std::min(choose, rowCount() - 1));
    }

    void popupMenu(const QPoint &at)
    {
        const ReportTreeRow *row = selected();
        const bool hasFile = row && !row->fileName.isEmpty();
        const bool canChange = changeable(row);
        // Made once and cleared on each popup; clearing also drops the actions' connections from
        // the last popup.
        if (!m_menu)
            m_menu = std::make_unique<QMenu>(m_view);
        m_menu->clear();
        m_menu->setObjectName(QStringLiteral("?TREEPOPUP"));
        const auto add = [this](const char *text, int control, bool enabled) {
            QAction *action = m_menu->addAction(QString::fromLatin1(text));
            action->setEnabled(enabled);
            QObject::connect(action, &QAction::triggered, m_menu.get(),
                             [this, control] { post(platform::WindowEvent::Accepted, control); });
        };
        add("&Print", Control::Select, hasFile);
        m_menu->addSeparator();
        add("&Insert", Control::Insert, true);
        add("&Change", Control::Change, hasFile && canChange);
        add("&Delete", Control::Delete, hasFile && deletable(row));
        m_menu->addSeparator();
        add("&Expand all", Control::Expand, true);
        add("C&ontract all", Control::Contract, true);
        m_menu->addSeparator();
        add("Prin&ter", Control::StorePrinter, hasFile);
        // Reset needs a stored printer to remove.
        add("&Reset", Control::DropPrinter, row && !row->deviceName.isEmpty());
        platform::popUpMenu(*m_menu, QStringLiteral("Reports"), at);
    }

    platform::ReportTreeManager m_tree;
    QTreeWidget *m_view = nullptr;
    std::unique_ptr<TreeInput> m_input;
    std::unique_ptr<QMenu> m_menu;
    // Filled in setColumns, in kIcons order.
    std::array<QIcon, 3> m_icons;
    std::array<int, kColumns.size()> m_widthsAtOpen{};
    int m_selectedAtOpen = 1;
    int m_sortOrder = 0;
    int m_sortDirection = 0;
    bool m_savedDevMode = false;
    bool m_pendingRefresh = false;
    int m_notedCount = 0;
    // The selected row at the moment a design was asked for; -1 if none.
    int m_notedRow = -1;
};

} // namespace

void ReportManager()
{
    ReportManagerWindow window;
    // The window's run result becomes the last response code, cut to a byte.
    platform::lastResponse() = std::uint8_t(window.run());
}

} // namespace gig::system
