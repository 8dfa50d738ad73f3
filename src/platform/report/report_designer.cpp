/*
 * Runs the report designer, a modal editor working on a copy of a ReportStructure: a canvas of
 * bands and controls, a field list to place fields from, a header for the name, filter, order and
 * page, and a property sheet for the chosen band or control. Every edit changes m_report and then
 * calls commit(), which adds a step to the undo history and schedules a deferred rebuild of the
 * canvas and sheet, since the widget that raised the change may be among those rebuilt. Save, Save
 * As and Close are posted as thread events and handled from edit()'s loop, so their questions run
 * as windows of the designer's logical thread. edit() hands the last saved report back only when a
 * save happened.
 */
#include "platform/report/report_designer.h"

#include "platform/core/text.h"
#include "platform/expr/bound_names.h"
#include "platform/expr/expression.h"
#include "platform/report/page_painter.h"
#include "platform/report/report_file.h"
#include "platform/threads/modal_scope.h"
#include "platform/threads/thread_manager.h"
#include "platform/ui/drop_list_box.h"
#include "platform/ui/input_limit.h"
#include "platform/ui/prompt.h"
#include "platform/ui/save_file_dialog.h"
#include "platform/ui/win_alert.h"
#include "platform/ui/window_event.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace gig::platform {

namespace {

// The canvas shows a tenth of a pixel per report unit: 100 pixels to the inch.
constexpr double Scale = 0.1;
// Pixels of the title strip drawn above each band's area; it adds to each band's place on the
// canvas but to no band's height.
constexpr double StripHeight = 18;
// Positions and sizes set with the mouse snap to this many report units.
constexpr int Snap = 10;
constexpr double Grip = 6; // pixels of a corner or edge that size rather than move

// Commands posted by the File menu and handled by handle() when edit()'s loop takes them;
// SaveAsCommand and CloseCommand take the next two numbers after SaveCommand.
enum Command { SaveCommand = 9101, SaveAsCommand, CloseCommand };

// The field list's entries: a heading is level 1, a container (the table, the functions) 2, and
// what can be placed, a field or a function, level 5.
constexpr int FieldLevel = 5;
// Each field list entry keeps its expression under Qt::UserRole, its picture under Qt::UserRole +
// 1 and its level under this role.
constexpr int FieldLevelRole = Qt::UserRole + 2;

// The report's texts that are checked as they are typed, each with its entry in the header and
// what it is called in a message.
struct CheckedPart {
    const char *label;
    const char *name;
    const char *part;
    // A pointer to the member, so the same table drives the header's entries and the fault
    // questions asked before a save.
    QString ReportStructure::*member;
    // Answers an empty string when the text is acceptable, else the fault to show.
    QString (ReportDesigner::*check)(const QString &) const;
};
// Read by rebuildHeader() for its entries and by confirmFaults() before a save, in this order.
const CheckedPart CheckedParts[] = {
    {"&Filter", "?FILTER", "filter", &ReportStructure::filter, &ReportDesigner::checkFilter},
    {"&Order", "?ORDER", "order", &ReportStructure::order, &ReportDesigner::checkOrder},
};

// Pixels to report units, rounded to the nearest Snap: 37.46 pixels is 374.6 units, 37.46 snaps,
// lround gives 37, so 370 units.
int snapped(double pixels)
{
    return int(std::lround(pixels / Scale / Snap)) * Snap;
}

// The text the canvas shows in a control; lines and boxes are drawn rather than captioned, so they
// get an empty string.
QString controlCaption(const ReportControl &control)
{
    switch (control.kind) {
    case ReportControlKind::Text: return control.text;
    case ReportControlKind::Field: return QLatin1Char('[') + control.text + QLatin1Char(']');
    case ReportControlKind::PageNumber: return QStringLiteral("[Page]");
    case ReportControlKind::PageCount: return QStringLiteral("[Pages]");
    case ReportControlKind::Image: return QStringLiteral("[Image %1]").arg(control.text);
    case ReportControlKind::Total:
        return control.total == ReportTotal::Count ? QStringLiteral("[Count]")
                                                   : QStringLiteral("[Sum %1]").arg(control.text);
    case ReportControlKind::Line:
    case ReportControlKind::Box: break;
    }
    return {};
}

// A band's area: a click chooses the band, a drag of its lower edge sizes it.
class BandItem : public QGraphicsRectItem {
public:
    // A band's title strip chooses the band but does not size it.
    BandItem(ReportDesigner *designer, int index, const QRectF &rect, bool sizable)
        : QGraphicsRectItem(rect)
        , m_designer(designer)
        , m_index(index)
        , m_sizable(sizable)
    {
        // Only a band's area tracks hovering, so title strips keep the plain cursor.
        setAcceptHoverEvents(sizable);
    }

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override
    {
        setCursor(nearEdge(event->pos()) ? Qt::SizeVerCursor : Qt::ArrowCursor);
    }
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override
    {
        // Whether a drag sizes is settled at the press: a press away from the lower edge only
        // chooses the band.
        m_sizing = nearEdge(event->pos());
        m_designer->selectBand(m_index);
    }
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override
    {
        // The area follows the mouse unsnapped and never goes below zero height; snapping waits
        // for the release.
        if (m_sizing)
            setRect(QRectF(rect().topLeft(), QSizeF(rect().width(), qMax(0.0, event->pos().y() - rect().top()))));
    }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *) override
    {
        if (!m_sizing)
            return;
        m_sizing = false;
        // Worked case: a drag to 23.4 pixels is 234 units, which snaps to 230.
        const int height = snapped(rect().height());
        ReportDesigner *designer = m_designer;
        const int index = m_index;
        // The values are copied out of the item and the change runs after this handler returns, so
        // it does not go through this item.
        QTimer::singleShot(0, designer, [designer, index, height] { designer->setBandHeight(index, height); });
    }

private:
    bool nearEdge(const QPointF &pos) const
    {
        // Within Grip pixels above or below the lower edge; never on a title strip.
        return m_sizable && std::abs(pos.y() - rect().bottom()) <= Grip;
    }

    ReportDesigner *m_designer;
    int m_index;
    bool m_sizable;
    bool m_sizing = false;
};

// A control: dragged to move, its lower right corner dragged to size.
class ControlItem : public QGraphicsRectItem {
public:
    // At least 4 pixels each way, so a horizontal line of height 0 still has an area to grab.
    ControlItem(ReportDesigner *designer, int band, int index, const ReportControl &control,
                const QPointF &bandOrigin)
        : QGraphicsRectItem(0, 0, qMax(4.0, control.rect.width() * Scale),
                            qMax(4.0, control.rect.height() * Scale))
        , m_designer(designer)
        , m_band(band)
        , m_index(index)
        , m_control(control)
        , m_origin(bandOrigin)
    {
        // Placed at the band area's origin plus the control's offset in the band, scaled to
        // pixels.
        setPos(bandOrigin + QPointF(control.rect.x() * Scale, control.rect.y() * Scale));
        setFlags(ItemIsMovable | ItemIsSelectable);
        setAcceptHoverEvents(true);
        // Above the band areas, so a press on a control reaches the control and not the band under
        // it.
        setZValue(1);
    }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->save();
        const QRectF area = rect();
        if (m_control.kind == ReportControlKind::Line) {
            painter->setPen(QPen(Qt::black, qMax(1.0, m_control.lineWidth * Scale)));
            // Drawn from the top left to (width, height): a height of 0 gives a horizontal line,
            // both nonzero a diagonal.
            painter->drawLine(QPointF(0, 0), QPointF(m_control.rect.width() * Scale, m_control.rect.height() * Scale));
        } else if (m_control.kind == ReportControlKind::Box) {
            painter->setPen(m_control.lineWidth > 0 ? QPen(Qt::black, 1) : QPen(Qt::NoPen));
            if (m_control.fillColour != -1) {
                // The stored colour keeps red in the low byte, then green, then blue: 0x0000FF
                // fills red and 0xFF0000 blue. -1 means no fill.
                const qint32 ref = m_control.fillColour;
                painter->setBrush(QColor(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF));
            }
            painter->drawRect(area);
        } else {
            painter->setPen(QPen(QColor(160, 160, 200), 0, Qt::DotLine));
            painter->drawRect(area);
            // Text is laid out in report units so the report's point sizes come out at canvas
            // scale; the box is divided back by Scale to match.
            painter->scale(Scale, Scale);
            painter->setFont(reportQFont(m_control.font));
            painter->setPen(Qt::black);
            const Qt::Alignment align = m_control.align == ReportAlign::Right    ? Qt::AlignRight
                                        : m_control.align == ReportAlign::Center ? Qt::AlignHCenter
                                                                                 : Qt::AlignLeft;
            painter->drawText(QRectF(0, 0, area.width() / Scale, area.height() / Scale),
                              int(align | Qt::AlignVCenter) | Qt::TextSingleLine, controlCaption(m_control));
        }
        painter->restore();
        if (isSelected()) {
            painter->setPen(QPen(Qt::blue, 0, Qt::DashLine));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(area);
            // The filled square matches the corner area nearCorner() tests, so the mark shows
            // where a press sizes.
            painter->fillRect(QRectF(area.bottomRight() - QPointF(Grip, Grip), QSizeF(Grip, Grip)), Qt::blue);
        }
    }

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override
    {
        setCursor(nearCorner(event->pos()) ? Qt::SizeFDiagCursor : Qt::SizeAllCursor);
    }
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override
    {
        // A press in the corner sizes the item; anywhere else the base class moves it, as the item
        // is movable.
        m_sizing = nearCorner(event->pos());
        m_designer->selectControl(m_band, m_index);
        QGraphicsRectItem::mousePressEvent(event);
    }
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override
    {
        if (m_sizing)
            setRect(QRectF(0, 0, qMax(4.0, event->pos().x()), qMax(4.0, event->pos().y())));
        else
            QGraphicsRectItem::mouseMoveEvent(event);
    }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override
    {
        QGraphicsRectItem::mouseReleaseEvent(event);
        // The item's offset from its band area's origin, which is what a control's rect holds.
        const QPointF at = pos() - m_origin;
        // Worked case: an offset of (12.3, 4.8) pixels snaps to x 120 and y 50 units; the size is
        // kept unless the corner was dragged.
        QRect moved(snapped(at.x()), snapped(at.y()), m_control.rect.width(), m_control.rect.height());
        if (m_sizing) {
            moved.setWidth(snapped(rect().width()));
            // A horizontal line keeps a height of 0, although its item is drawn at least 4 pixels
            // high.
            moved.setHeight(m_control.kind == ReportControlKind::Line && m_control.rect.height() == 0
                                ? 0
                                : snapped(rect().height()));
        }
        m_sizing = false;
        // A plain click moves nothing: no commit and no rebuild, so the choice made at the press
        // stands.
        if (moved == m_control.rect)
            return;
        ReportDesigner *designer = m_designer;
        const int band = m_band;
        const int index = m_index;
        // The canvas is rebuilt by the move, this item with it: not while its handler runs.
        QTimer::singleShot(0, designer, [designer, band, index, moved] { designer->moveControl(band, index, moved); });
    }

private:
    bool nearCorner(const QPointF &pos) const
    {
        // Only the lower right Grip pixels of the item, measured in its own coordinates.
        return pos.x() >= rect().right() - Grip && pos.y() >= rect().bottom() - Grip;
    }

    ReportDesigner *m_designer;
    int m_band;
    int m_index;
    ReportControl m_control;
    QPointF m_origin;
    bool m_sizing = false;
};

struct PaperSize {
    const char *name;
    int width;
    int height;
};

// Paper sizes in thousandths of an inch, the unit the header's page row names: Letter is 8.5 by 11
// inches.
constexpr PaperSize Papers[] = {
    {"Letter", 8500, 11000},
    {"Legal", 8500, 14000},
    {"A4", 8268, 11693},
    {"A5", 5827, 8268},
};

} // namespace

// The saved copy and the first history step both start as the report given, so undo can go back to
// it and the report opens unchanged.
ReportDesigner::ReportDesigner(const ReportStructure &report, const QString &fileName,
                               const QString &folder, const QString &fieldDictionary,
                               const NameResolver *names, QWidget *parent)
    : QDialog(parent)
    , m_report(report)
    , m_saved(report)
    , m_fileName(fileName)
    , m_folder(folder)
    , m_names(names)
    , m_history{report}
{
    setObjectName(QStringLiteral("ReportDesigner"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    // A title longer than a saved report may have is shown cut, and the cut one is what a save
    // writes: the report opens changed.
    if (m_report.name.size() > ReportFile::MaxNameLength) {
        // The history restarts from the cut report, so undo cannot bring back the longer title.
        m_report.name = fitToWidth(std::move(m_report.name), ReportFile::MaxNameLength);
        m_history = {m_report};
    }
    auto *layout = new QVBoxLayout(this);

    auto *menus = new QMenuBar(this);
    layout->setMenuBar(menus);
    QMenu *fileMenu = menus->addMenu(QStringLiteral("&File"));
    // Adds a menu entry with its object name and shortcut and connects it to the given slot.
    const auto action = [this](QMenu *menu, const QString &text, const char *name,
                               const QKeySequence &keys, auto slot) {
        QAction *a = menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(keys);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    // Save, Save As and Close only post a command: they ask questions, and those run from edit()'s
    // loop through handle().
    action(fileMenu, QStringLiteral("&Save"), "?SAVE", QKeySequence::Save, [this] { post(SaveCommand); });
    action(fileMenu, QStringLiteral("Save &As..."), "?SAVEAS", QKeySequence::SaveAs, [this] { post(SaveAsCommand); });
    fileMenu->addSeparator();
    action(fileMenu, QStringLiteral("&Close"), "?CLOSE", QKeySequence::Close, [this] { post(CloseCommand); });
    QMenu *editMenu = menus->addMenu(QStringLiteral("&Edit"));
    // Undo and redo need no question and run at once.
    action(editMenu, QStringLiteral("&Undo"), "?UNDO", QKeySequence::Undo, [this] { undo(); });
    action(editMenu, QStringLiteral("&Redo"), "?REDO", QKeySequence::Redo, [this] { redo(); });
    editMenu->addSeparator();
    action(editMenu, QStringLiteral("&Delete control"), "?DELETE", QKeySequence::Delete, [this] { deleteControl(); });
    action(editMenu, QStringLiteral("Add &group"), "?ADDGROUP", QKeySequence(), [this] { addGroup(); });
    action(editMenu, QStringLiteral("Remove g&roup"), "?DELETEGROUP", QKeySequence(), [this] { deleteGroup(); });

    auto *tools = new QToolBar(this);
    layout->addWidget(tools);
    // The tool bar's own button, which shows the tools a narrow window has no room for.
    if (auto *more = tools->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(QStringLiteral("More tools"));
    const struct {
        const char *text;
        const char *name;
        ReportControlKind kind;
    } kinds[] = {
        {"Text", "?ADDTEXT", ReportControlKind::Text},
        {"Field", "?ADDFIELD", ReportControlKind::Field},
        {"Page number", "?ADDPAGENUMBER", ReportControlKind::PageNumber},
        {"Page count", "?ADDPAGECOUNT", ReportControlKind::PageCount},
        {"Total", "?ADDTOTAL", ReportControlKind::Total},
        {"Line", "?ADDLINE", ReportControlKind::Line},
        {"Box", "?ADDBOX", ReportControlKind::Box},
        {"Image", "?ADDIMAGE", ReportControlKind::Image},
    };
    for (const auto &k : kinds) {
        QAction *a = tools->addAction(QLatin1String(k.text));
        a->setObjectName(QLatin1String(k.name));
        const ReportControlKind kind = k.kind;
        // Each tool adds a control of its kind to the band now chosen.
        connect(a, &QAction::triggered, this, [this, kind] { addControl(kind); });
    }

    m_header = new QWidget(this);
    layout->addWidget(m_header);

    auto *split = new QSplitter(this);
    layout->addWidget(split, 1);
    m_fields = new QTreeWidget(split);
    m_fields->setObjectName(QStringLiteral("?FIELDS"));
    m_fields->setAccessibleName(QStringLiteral("Fields"));
    m_fields->setHeaderLabels({QStringLiteral("Field"), QStringLiteral("Name")});
    m_fields->setToolTip(QStringLiteral("Double click a field to place it in the band chosen"));
    connect(m_fields, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        // Headings and the table's own row name no value: only the entries under them place a field.
        const QString expression = item->data(0, Qt::UserRole).toString();
        if (item->data(0, FieldLevelRole).toInt() >= FieldLevel && !expression.trimmed().isEmpty())
            addControl(ReportControlKind::Field, expression, item->data(0, Qt::UserRole + 1).toString());
    });
    // Filled from the dictionary before the canvas exists; placing a field later uses the band
    // chosen at that time.
    fillFieldList(fieldDictionary);
    m_scene = new QGraphicsScene(this);
    m_view = new QGraphicsView(m_scene, split);
    m_view->setObjectName(QStringLiteral("?CANVAS"));
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_view->setBackgroundBrush(QColor(200, 200, 200));
    auto *sheetScroll = new QScrollArea(split);
    sheetScroll->setWidgetResizable(true);
    m_sheet = new QWidget;
    m_sheet->setObjectName(QStringLiteral("?PROPERTIES"));
    m_sheetLayout = new QFormLayout(m_sheet);
    sheetScroll->setWidget(m_sheet);
    // Starting widths in pixels of the field list, the canvas and the sheet.
    split->setSizes({220, 700, 300});

    const std::vector<ReportBand *> bands = m_report.bands();
    // The detail band is chosen first; its index is found by its address among bands(), the order
    // every band index follows.
    m_band = int(std::find(bands.begin(), bands.end(), &m_report.detail) - bands.begin());
    resize(1200, 800);
    // The header, the canvas and the sheet are built at once here; later changes rebuild them
    // through scheduleRefresh().
    rebuildHeader();
    rebuild();
    rebuildSheet();
    updateTitle();
}

ReportDesigner::~ReportDesigner() = default;

bool ReportDesigner::edit(ReportStructure *report, QString *fileName, const QString &folder,
                          const QString &fieldDictionary, const NameResolver *names)
{
    ReportDesigner designer(*report, *fileName, folder, fieldDictionary, names);
    ThreadManager &threads = ThreadManager::instance();
    // Only a designer run through edit() has a thread: without it post() drops commands,
    // closeEvent() closes at once, and no question or warning is shown.
    designer.m_thread = threads.current();
    threads.registerWindow(&designer);
    ModalScope modal(&designer);
    designer.setWindowState(designer.windowState() | Qt::WindowMaximized);
    designer.show();
    WinAlert::alertEndSession(&designer);
    while (!designer.m_finished) {
        // Only events sent to this designer end the wait; each is handled before waiting again,
        // until a close or the session's end sets m_finished.
        const ThreadEvent event = threads.waitEvent([&](const ThreadEvent &e) {
            return e.sender == &designer;
        });
        designer.handle(event.code);
    }
    WinAlert::withdraw(&designer);
    // Only a save changes the caller's report and file name, and what it gets is the last saved
    // report, not later unsaved edits.
    if (designer.m_savedOnce) {
        *report = designer.m_saved;
        *fileName = designer.m_fileName;
    }
    return designer.m_savedOnce;
}

void ReportDesigner::post(int command)
{
    // Without a thread the command is dropped.
    if (m_thread)
        m_thread->post(ThreadEvent{command, 0, {}, this});
}

void ReportDesigner::handle(int command)
{
    // A save or a close takes first what stands in the entry still being typed in.
    if (command == SaveCommand || command == SaveAsCommand || command == CloseCommand)
        takeTyping();
    switch (command) {
    case SaveCommand: save(); break;
    case SaveAsCommand: saveAs(); break;
    case CloseCommand: requestClose(); break;
    case WindowEvent::EndSession:
        // The program is told to stop: no one may be there to answer, so nothing is asked and
        // nothing is written; the report stays as last saved.
        m_finished = true;
        // Hidden at once, so nothing more is shown before edit()'s loop ends.
        hide();
        break;
    default: break;
    }
}

void ReportDesigner::takeTyping()
{
    // An entry's text goes into the report as the entry is left: it is left, and given the focus back.
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !isAncestorOf(focus))
        return;
    focus->clearFocus();
    focus->setFocus(Qt::OtherFocusReason);
}

void ReportDesigner::requestClose()
{
    // A Yes whose save fails, is refused at the fault question or is cancelled in Save As keeps
    // the designer open, as Cancel does.
    if (isModified()) {
        QMessageBox ask(QMessageBox::Question, QStringLiteral("Report Designer"),
                        QStringLiteral("Save the changes to \"%1\"?").arg(m_report.name),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
        const int answer = ThreadManager::instance().waitModal(&ask);
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Yes && !save()))
            return;
    }
    m_finished = true;
    hide();
}

void ReportDesigner::reject()
{
    // Escape and other rejects go the Close route, so unsaved changes are asked about instead of
    // the dialog just closing.
    post(CloseCommand);
}

void ReportDesigner::closeEvent(QCloseEvent *event)
{
    // The window closes once finished or when not run through edit(); otherwise the close is
    // refused and turned into a posted Close.
    if (m_finished || !m_thread) {
        event->accept();
        return;
    }
    event->ignore();
    post(CloseCommand);
}

void ReportDesigner::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return; // Enter confirms an entry of the sheet, never closes the designer
    QDialog::keyPressEvent(event);
}

ReportBand *ReportDesigner::band(int index)
{
    // An index outside bands() gives null, which every caller checks before use.
    const std::vector<ReportBand *> bands = m_report.bands();
    return index >= 0 && index < int(bands.size()) ? bands[index] : nullptr;
}

ReportControl *ReportDesigner::control()
{
    ReportBand *current = band(m_band);
    // An m_control of -1 means the band itself is chosen, not one of its controls.
    return current && m_control >= 0 && m_control < int(current->controls.size())
        ? &current->controls[m_control]
        : nullptr;
}

void ReportDesigner::fillFieldList(const QString &fieldDictionary)
{
    // The dictionary is flat: '|' separated, five parts per entry, of which the text, level,
    // expression and picture are read (parts 0, 1, 3 and 4). An incomplete group at the end is
    // ignored.
    QStringList parts = fieldDictionary.split(QLatin1Char('|'));
    QTreeWidgetItem *container = nullptr;
    for (qsizetype i = 0; i + 5 <= parts.size(); i += 5) {
        const QString text = parts[i];
        const int level = parts[i + 1].toInt();
        const QString expression = parts[i + 3];
        // The Name column shows the expression trimmed, while the role keeps it as written for
        // placing.
        auto *item = new QTreeWidgetItem(QStringList{text, expression.trimmed()});
        item->setData(0, Qt::UserRole, expression);
        item->setData(0, Qt::UserRole + 1, parts[i + 4]);
        item->setData(0, FieldLevelRole, level);
        // Entries of level 5 or more go under the latest level 2 entry; before any such entry they
        // are placed at the top, like headings.
        if (level >= FieldLevel && container) {
            container->addChild(item);
        } else {
            m_fields->addTopLevelItem(item);
            if (level == 2)
                container = item;
        }
    }
    m_fields->expandAll();
    m_fields->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

void ReportDesigner::updateTitle()
{
    setWindowTitle(QStringLiteral("Report Designer - %1%2")
                       .arg(m_report.name.isEmpty() ? QStringLiteral("(no name)") : m_report.name,
                            isModified() ? QStringLiteral(" *") : QString()));
}

void ReportDesigner::commit()
{
    // Steps after the current one are dropped first, so the redo steps are gone even when the
    // report turns out unchanged.
    m_history.resize(m_step + 1);
    // An edit that changed nothing, such as leaving an entry untouched, adds no step.
    if (m_history.back() == m_report)
        return;
    m_history.push_back(m_report);
    ++m_step;
    updateTitle();
    // A change made from the sheet refreshes only the canvas, so the sheet widget being used
    // survives.
    scheduleRefresh(!m_sheetEditing);
}

void ReportDesigner::scheduleRefresh(bool sheet)
{
    // The canvas and the sheet are rebuilt after the event that changed the report: their
    // items may be the very ones whose handler is running.
    m_refreshSheet = m_refreshSheet || sheet;
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        m_refreshPending = false;
        rebuild();
        if (m_refreshSheet)
            rebuildSheet();
        m_refreshSheet = false;
    });
}

void ReportDesigner::rebuild()
{
    // Clearing deletes every item, including any whose handler is running, which is why rebuilds
    // wait for the next event.
    m_scene->clear();
    // Band areas are as wide as the page's body, in pixels at Scale.
    const int width = m_report.page.bodyRect().width();
    double y = 0;
    const std::vector<ReportBand *> bands = m_report.bands();
    for (int i = 0; i < int(bands.size()); ++i) {
        const ReportBand &current = *bands[i];
        auto *strip = new BandItem(this, i, QRectF(0, y, width * Scale, StripHeight), false);
        strip->setPen(QPen(Qt::NoPen));
        strip->setBrush(i == m_band ? QColor(120, 150, 210) : QColor(170, 170, 170));
        m_scene->addItem(strip);
        auto *label = m_scene->addSimpleText(bandTitle(m_report, bands[i])
                                             + (current.visible ? QString() : QStringLiteral(" (hidden)")));
        label->setPos(4, y + 2);
        label->setParentItem(strip);
        y += StripHeight;
        // A band of height 250 units gives an area 25 pixels high; a band of height 0 has an empty
        // area that only its strip chooses.
        auto *area = new BandItem(this, i, QRectF(0, y, width * Scale, current.height * Scale), true);
        area->setBrush(Qt::white);
        area->setPen(QPen(QColor(120, 120, 120), 0));
        m_scene->addItem(area);
        for (int c = 0; c < int(current.controls.size()); ++c) {
            auto *item = new ControlItem(this, i, c, current.controls[c], QPointF(0, y));
            m_scene->addItem(item);
            if (i == m_band && c == m_control)
                item->setSelected(true);
        }
        // Four pixels of gray between one band and the next band's strip.
        y += current.height * Scale + 4;
    }
    m_scene->setSceneRect(QRectF(0, 0, width * Scale + 20, y + 40));
}

void ReportDesigner::selectBand(int index)
{
    // Pressing the band already chosen, with no control chosen, rebuilds nothing.
    if (index == m_band && m_control < 0)
        return;
    m_band = index;
    m_control = -1;
    scheduleRefresh(true);
}

void ReportDesigner::selectControl(int bandIndex, int control)
{
    m_band = bandIndex;
    m_control = control;
    // Only the sheet: the canvas keeps the item being pressed, which may be dragged next.
    QTimer::singleShot(0, this, [this] { rebuildSheet(); });
}

void ReportDesigner::addControl(ReportControlKind kind, const QString &text, const QString &picture)
{
    ReportBand *target = band(m_band);
    if (!target)
        return;
    ReportControl added;
    added.kind = kind;
    added.text = text;
    added.picture = picture;
    switch (kind) {
    case ReportControlKind::Text:
        if (added.text.isEmpty())
            added.text = QStringLiteral("Text");
        break;
    case ReportControlKind::Field:
        if (added.text.isEmpty())
            added.text = QStringLiteral("''");
        break;
    case ReportControlKind::Total:
        added.align = ReportAlign::Right;
        break;
    default:
        break;
    }
    // Next to the band's last control, or under it when the band is full.
    int x = 0;
    int y = 0;
    for (const ReportControl &other : target->controls) {
        if (other.rect.y() > y) {
            y = other.rect.y();
            x = 0;
        }
        if (other.rect.y() == y)
            x = qMax(x, other.rect.x() + other.rect.width() + 100);
    }
    const int width = kind == ReportControlKind::Line ? 2000
        : kind == ReportControlKind::PageNumber || kind == ReportControlKind::PageCount ? 500
                                                                                    : 1500;
    if (x + width > m_report.page.bodyRect().width()) {
        x = 0;
        y += 250;
    }
    const int height = kind == ReportControlKind::Line ? 0 : 200;
    added.rect = QRect(x, y, width, height);
    // The band grows to hold the new control plus 50 units: y 250 with height 200 needs 450, so
    // the height becomes 500.
    if (target->height < y + height)
        target->height = y + height + 50;
    target->controls.push_back(added);
    // The control just added becomes the chosen one.
    m_control = int(target->controls.size()) - 1;
    commit();
}

void ReportDesigner::moveControl(int bandIndex, int index, const QRect &rect)
{
    ReportBand *target = band(bandIndex);
    if (!target || index < 0 || index >= int(target->controls.size()))
        return;
    // The rect from the canvas is already snapped; the moved control becomes the chosen one.
    target->controls[index].rect = rect;
    m_band = bandIndex;
    m_control = index;
    commit();
}

void ReportDesigner::setBandHeight(int bandIndex, int height)
{
    ReportBand *target = band(bandIndex);
    if (!target)
        return;
    // Held between 0 and 100000, the range of the sheet's height box.
    target->height = qBound(0, height, 100000);
    m_band = bandIndex;
    commit();
}

void ReportDesigner::deleteControl()
{
    ReportBand *target = band(m_band);
    // control() checks both the band and the control index, so target is valid past this point.
    if (!control())
        return;
    target->controls.erase(target->controls.begin() + m_control);
    m_control = -1;
    commit();
}

void ReportDesigner::addGroup()
{
    ReportGroup group;
    // Named by the count after adding: with two groups the new one is "Group 3", and after a
    // removal a name can repeat.
    group.name = QStringLiteral("Group %1").arg(m_report.groups.size() + 1);
    group.header.height = 250;
    group.footer.height = 250;
    m_report.groups.push_back(group);
    m_band = int(m_report.groups.size()); // the new header
    m_control = -1;
    commit();
}

void ReportDesigner::deleteGroup()
{
    const ReportBand *current = band(m_band);
    for (auto it = m_report.groups.begin(); it != m_report.groups.end(); ++it) {
        // Acts only when a group's header or footer is chosen; with any other band nothing
        // changes.
        if (current == &it->header || current == &it->footer) {
            m_report.groups.erase(it);
            // The choice goes back to the first band, as the removed band's index may no longer
            // exist.
            m_band = 0;
            m_control = -1;
            commit();
            return;
        }
    }
}

void ReportDesigner::undo()
{
    if (canUndo())
        showStep(m_step - 1);
}

void ReportDesigner::redo()
{
    if (canRedo())
        showStep(m_step + 1);
}

void ReportDesigner::showStep(int step)
{
    m_step = step;
    // The whole report is replaced by the stored copy, so the control choice is cleared rather
    // than pointing into the old one.
    m_report = m_history[step];
    m_control = -1;
    // An undone group can leave fewer bands, so the band choice is held at the last one.
    m_band = qMin(m_band, int(m_report.bands().size()) - 1);
    updateTitle();
    // The header is rebuilt at once, since its entries show the name, filter, order and page of
    // the step shown.
    rebuildHeader();
    scheduleRefresh(true);
}

QString ReportDesigner::checkExpression(const QString &text) const
{
    // An empty expression is a fault here; the filter and the order check for an empty text first
    // and let it pass.
    if (text.trimmed().isEmpty())
        return QStringLiteral("An expression is needed.");
    // Compiled against the designer's names when it has them, else with Expression's own names.
    const Expression compiled = m_names ? Expression::compile(text, *m_names)
                                        : Expression::compile(text);
    return compiled.isValid() ? QString() : compiled.errorText();
}

QString ReportDesigner::checkFilter(const QString &filter) const
{
    if (filter.trimmed().isEmpty())
        return {};
    // A leading '=' is not part of the expression: "=A > 1" is checked as "A > 1".
    return checkExpression(filter.startsWith(QLatin1Char('=')) ? filter.mid(1) : filter);
}

QString ReportDesigner::checkOrder(const QString &order) const
{
    if (order.trimmed().isEmpty())
        return {};
    // Without the designer's own names, the names bound for the current run are used.
    const NameResolver &names = m_names ? *m_names : BoundNames::current();
    // Each comma separated term is an optional sign then either UPPER(name) or a bare name without
    // brackets or spaces; group 1 catches the name in UPPER, group 2 a bare one. " -UPPER( Name )
    // " passes with Name; "Name Date" fails.
    static const QRegularExpression term(
        QStringLiteral("^\\s*[+-]?\\s*(?:UPPER\\s*\\(\\s*([^()\\s]+)\\s*\\)|([^()\\s,]+))\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    // The first bad term or unknown name ends the check with its message; "a,,b" fails at its
    // empty middle term.
    for (const QString &part : order.split(QLatin1Char(','))) {
        const QRegularExpressionMatch match = term.match(part);
        if (!match.hasMatch())
            return QStringLiteral("\"%1\" is not an order term (+name, -name, +UPPER(name)).")
                .arg(part.trimmed());
        const QString name = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
        if (!names.findField(name))
            return QStringLiteral("Unknown field \"%1\".").arg(name);
    }
    return {};
}

std::function<void()> ReportDesigner::applied(std::function<void()> change)
{
    // The sheet already shows the new value: only the canvas follows.
    return [this, change] {
        change();
        m_sheetEditing = true;
        commit();
        m_sheetEditing = false;
    };
}

QLineEdit *ReportDesigner::checkedEdit(const QString &text, const char *name, QLabel *status,
                                       QString (ReportDesigner::*check)(const QString &) const)
{
    auto *edit = new QLineEdit(text);
    edit->setObjectName(QLatin1String(name));
    status->setObjectName(QLatin1String(name) + QStringLiteral(":STATUS"));
    status->setWordWrap(true);
    // The status follows every keystroke, while the report takes the text only when editing
    // finishes.
    const auto show = [this, status, check](const QString &value) {
        const QString fault = (this->*check)(value);
        status->setText(fault.isEmpty() ? QStringLiteral("OK") : fault);
        status->setStyleSheet(fault.isEmpty() ? QStringLiteral("color: darkgreen")
                                              : QStringLiteral("color: darkred"));
    };
    // The status is set for the starting text, before anything is typed.
    show(text);
    connect(edit, &QLineEdit::textChanged, this, show);
    return edit;
}

void ReportDesigner::rebuildHeader()
{
    // The layout is deleted at once but the widgets later, since one of them may be the sender of
    // the signal now being handled.
    delete m_header->layout();
    for (QWidget *old : m_header->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        old->deleteLater();
    auto *form = new QFormLayout(m_header);

    auto *name = new QLineEdit(m_report.name, m_header);
    name->setObjectName(QStringLiteral("?REPORTNAME"));
    // Limited to the same length the constructor cuts an overlong title to.
    limitInput(name, ReportFile::MaxNameLength);
    connect(name, &QLineEdit::editingFinished, this, applied([this, name] { m_report.name = name->text(); }));
    form->addRow(QStringLiteral("&Name"), name);

    // The filter and the order: an entry and what its check says beside it.
    for (const CheckedPart &row : CheckedParts) {
        auto *status = new QLabel(m_header);
        QLineEdit *edit = checkedEdit(m_report.*row.member, row.name, status, row.check);
        // checkedEdit() makes the entry without a parent; the header takes it here.
        edit->setParent(m_header);
        const auto member = row.member;
        connect(edit, &QLineEdit::editingFinished, this,
                applied([this, edit, member] { m_report.*member = edit->text(); }));
        auto *line = new QHBoxLayout;
        line->addWidget(edit, 2);
        line->addWidget(status, 1);
        form->addRow(newPrompt(QLatin1String(row.label), edit), line);
    }

    auto *pageRow = new QHBoxLayout;
    auto *paper = new DropListBox(m_header);
    paper->setObjectName(QStringLiteral("?PAPER"));
    for (const PaperSize &size : Papers)
        paper->addItem(QLatin1String(size.name));
    // The paper is chosen before its handler is connected, so loading the report commits nothing.
    paper->setCurrentText(m_report.page.paperName);
    connect(paper, &QComboBox::currentIndexChanged, this, applied([this, paper] {
        // qMax keeps an index of -1 from reading before the table.
        const PaperSize &size = Papers[qMax(0, paper->currentIndex())];
        m_report.page.paperName = QLatin1String(size.name);
        m_report.page.paperWidth = size.width;
        m_report.page.paperHeight = size.height;
    }));
    pageRow->addWidget(newPrompt(QStringLiteral("Paper"), paper));
    pageRow->addWidget(paper);
    auto *landscape = new QCheckBox(QStringLiteral("&Landscape"), m_header);
    landscape->setObjectName(QStringLiteral("?LANDSCAPE"));
    landscape->setChecked(m_report.page.landscape);
    connect(landscape, &QCheckBox::toggled, this, applied([this, landscape] { m_report.page.landscape = landscape->isChecked(); }));
    pageRow->addWidget(landscape);
    const struct {
        const char *label;
        int ReportPageSetup::*member;
    } margins[] = {{"Left", &ReportPageSetup::marginLeft},
                   {"Top", &ReportPageSetup::marginTop},
                   {"Right", &ReportPageSetup::marginRight},
                   {"Bottom", &ReportPageSetup::marginBottom}};
    for (const auto &margin : margins) {
        auto *box = new QSpinBox(m_header);
        box->setRange(0, 3000);
        box->setSingleStep(50);
        // As with the paper, the value is set before connecting, so building the row changes
        // nothing.
        box->setValue(m_report.page.*margin.member);
        const auto member = margin.member;
        connect(box, &QSpinBox::valueChanged, this, applied([this, box, member] { m_report.page.*member = box->value(); }));
        pageRow->addWidget(newPrompt(QLatin1String(margin.label), box));
        pageRow->addWidget(box);
    }
    pageRow->addStretch();
    form->addRow(QStringLiteral("Page (1/1000 in)"), pageRow);
}

void ReportDesigner::rebuildSheet()
{
    // Each removed row deletes its widgets, so the sheet starts empty.
    while (m_sheetLayout->rowCount() > 0)
        m_sheetLayout->removeRow(0);
    // Steps of 10 match the mouse's Snap; each box commits through applied() on every change.
    const auto spin = [&](const char *name, int value, int low, int high, auto set) {
        auto *box = new QSpinBox;
        box->setObjectName(QLatin1String(name));
        box->setRange(low, high);
        box->setSingleStep(10);
        box->setValue(value);
        connect(box, &QSpinBox::valueChanged, this, applied([box, set] { set(box->value()); }));
        return box;
    };

    ReportBand *currentBand = band(m_band);
    if (!currentBand)
        return;
    ReportControl *current = control();
    if (!current) {
        // With no control chosen the sheet shows the band: its height, visibility and, for a
        // group's header or footer, the group.
        m_sheetLayout->addRow(new QLabel(QStringLiteral("<b>%1</b>").arg(bandTitle(m_report, band(m_band)).toHtmlEscaped())));
        m_sheetLayout->addRow(QStringLiteral("&Height"), spin("?BANDHEIGHT", currentBand->height, 0, 100000,
                                                             [this](int v) { band(m_band)->height = v; }));
        auto *visible = new QCheckBox(QStringLiteral("&Visible"));
        visible->setObjectName(QStringLiteral("?BANDVISIBLE"));
        visible->setChecked(currentBand->visible);
        connect(visible, &QCheckBox::toggled, this, applied([this, visible] { band(m_band)->visible = visible->isChecked(); }));
        m_sheetLayout->addRow(visible);
        for (ReportGroup &group : m_report.groups) {
            if (currentBand != &group.header && currentBand != &group.footer)
                continue;
            // The group is reached by its index, not its address, since the groups vector can be
            // replaced before the lambda runs.
            const int index = int(&group - m_report.groups.data());
            auto *name = new QLineEdit(group.name);
            name->setObjectName(QStringLiteral("?GROUPNAME"));
            connect(name, &QLineEdit::editingFinished, this, applied([this, index, name] { m_report.groups[index].name = name->text(); }));
            m_sheetLayout->addRow(QStringLiteral("Group &name"), name);
            auto *status = new QLabel;
            QLineEdit *breakEdit = checkedEdit(group.breakExpression, "?BREAK", status, &ReportDesigner::checkExpression);
            connect(breakEdit, &QLineEdit::editingFinished, this,
                    applied([this, index, breakEdit] { m_report.groups[index].breakExpression = breakEdit->text(); }));
            m_sheetLayout->addRow(QStringLiteral("&Break on"), breakEdit);
            m_sheetLayout->addRow(status);
        }
        return;
    }

    m_sheetLayout->addRow(new QLabel(QStringLiteral("<b>%1 in %2</b>")
                                         .arg(controlKindName(current->kind), bandTitle(m_report, band(m_band)).toHtmlEscaped())));
    const auto edit = [&](const char *name, const QString &value, auto set) {
        auto *line = new QLineEdit(value);
        line->setObjectName(QLatin1String(name));
        connect(line, &QLineEdit::editingFinished, this, applied([line, set] { set(line->text()); }));
        return line;
    };
    m_sheetLayout->addRow(QStringLiteral("&Name"), edit("?CONTROLNAME", current->name, [this](const QString &v) { control()->name = v; }));
    // Fields and sum totals hold an expression and get the live check; other controls keep plain
    // text.
    const bool expression = current->kind == ReportControlKind::Field
        || (current->kind == ReportControlKind::Total && current->total == ReportTotal::Sum);
    // Page numbers, page counts, lines, boxes and count totals have no text to edit, so they get
    // no text row.
    if (current->kind != ReportControlKind::PageNumber && current->kind != ReportControlKind::PageCount
        && current->kind != ReportControlKind::Line && current->kind != ReportControlKind::Box
        && !(current->kind == ReportControlKind::Total && current->total == ReportTotal::Count)) {
        const QString label = expression ? QStringLiteral("E&xpression")
                              : current->kind == ReportControlKind::Image ? QStringLiteral("Image &file")
                                                                          : QStringLiteral("&Text");
        if (expression) {
            auto *status = new QLabel;
            QLineEdit *line = checkedEdit(current->text, "?TEXT", status, &ReportDesigner::checkExpression);
            connect(line, &QLineEdit::editingFinished, this, applied([this, line] { control()->text = line->text(); }));
            m_sheetLayout->addRow(label, line);
            m_sheetLayout->addRow(status);
        } else {
            m_sheetLayout->addRow(label, edit("?TEXT", current->text, [this](const QString &v) { control()->text = v; }));
        }
    }
    if (current->kind == ReportControlKind::Total) {
        auto *total = new DropListBox;
        total->setObjectName(QStringLiteral("?TOTAL"));
        total->addItems({QStringLiteral("Count of records"), QStringLiteral("Sum of an expression")});
        total->setCurrentIndex(current->total == ReportTotal::Sum ? 1 : 0);
        connect(total, &QComboBox::currentIndexChanged, this, applied([this, total] {
            control()->total = total->currentIndex() == 1 ? ReportTotal::Sum : ReportTotal::Count;
            // The total's kind decides which rows apply, so the sheet is rebuilt after this
            // handler; applied() alone rebuilds only the canvas.
            QTimer::singleShot(0, this, [this] { rebuildSheet(); });
        }));
        m_sheetLayout->addRow(QStringLiteral("T&otal"), total);
    }
    const bool showsText = current->kind != ReportControlKind::Line && current->kind != ReportControlKind::Box
        && current->kind != ReportControlKind::Image;
    // Every captioned control but plain text has a picture: fields, page numbers, page counts and
    // totals.
    if (showsText && current->kind != ReportControlKind::Text)
        m_sheetLayout->addRow(QStringLiteral("&Picture"), edit("?PICTURE", current->picture, [this](const QString &v) { control()->picture = v; }));
    m_sheetLayout->addRow(QStringLiteral("&X"), spin("?X", current->rect.x(), -100000, 100000, [this](int v) { control()->rect.moveLeft(v); }));
    m_sheetLayout->addRow(QStringLiteral("&Y"), spin("?Y", current->rect.y(), -100000, 100000, [this](int v) { control()->rect.moveTop(v); }));
    m_sheetLayout->addRow(QStringLiteral("&Width"), spin("?WIDTH", current->rect.width(), 0, 100000, [this](int v) { control()->rect.setWidth(v); }));
    m_sheetLayout->addRow(QStringLiteral("&Height"), spin("?HEIGHT", current->rect.height(), 0, 100000, [this](int v) { control()->rect.setHeight(v); }));
    if (showsText) {
        auto *align = new DropListBox;
        align->setObjectName(QStringLiteral("?ALIGN"));
        align->addItems({QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")});
        // The list's index and ReportAlign are converted both ways by int, so the list's order
        // follows the enum's.
        align->setCurrentIndex(int(current->align));
        connect(align, &QComboBox::currentIndexChanged, this, applied([this, align] { control()->align = ReportAlign(align->currentIndex()); }));
        m_sheetLayout->addRow(QStringLiteral("&Alignment"), align);
        auto *family = new QFontComboBox;
        family->setObjectName(QStringLiteral("?FONT"));
        family->setCurrentFont(QFont(current->font.family));
        connect(family, &QFontComboBox::currentFontChanged, this, applied([this, family] { control()->font.family = family->currentFont().family(); }));
        m_sheetLayout->addRow(QStringLiteral("&Font"), family);
        auto *size = new QDoubleSpinBox;
        size->setObjectName(QStringLiteral("?FONTSIZE"));
        size->setRange(1, 400);
        size->setValue(current->font.pointSize);
        connect(size, &QDoubleSpinBox::valueChanged, this, applied([this, size] { control()->font.pointSize = size->value(); }));
        m_sheetLayout->addRow(QStringLiteral("&Size"), size);
        auto *style = new QHBoxLayout;
        const struct {
            const char *text;
            const char *name;
            bool ReportFont::*member;
        } flags[] = {{"&Bold", "?BOLD", &ReportFont::bold},
                     {"&Italic", "?ITALIC", &ReportFont::italic},
                     {"&Underline", "?UNDERLINE", &ReportFont::underline}};
        for (const auto &flag : flags) {
            auto *box = new QCheckBox(QLatin1String(flag.text));
            box->setObjectName(QLatin1String(flag.name));
            box->setChecked(current->font.*flag.member);
            const auto member = flag.member;
            connect(box, &QCheckBox::toggled, this, applied([this, box, member] { control()->font.*member = box->isChecked(); }));
            style->addWidget(box);
        }
        m_sheetLayout->addRow(QStringLiteral("Style"), style);
    }
    const auto colour = [&](const char *name, qint32 value, auto set) {
        // Shown as six hex digits: green is 0x00FF00, shown as 00ff00; -1 shows an empty entry and
        // the placeholder.
        const QString shown = value == -1 ? QString() : QStringLiteral("%1").arg(value, 6, 16, QLatin1Char('0'));
        auto *line = new QLineEdit(shown);
        line->setObjectName(QLatin1String(name));
        line->setPlaceholderText(QStringLiteral("none (BBGGRR in hex)"));
        line->setInputMask(QString());
        connect(line, &QLineEdit::editingFinished, this, applied([line, set] {
            bool ok = false;
            // Anything that is not hex from 0 to 0xFFFFFF, blank included, stores -1, no fill:
            // "zz" gives -1, "ff" gives 255.
            const int parsed = line->text().trimmed().toInt(&ok, 16);
            set(ok && parsed >= 0 && parsed <= 0xFFFFFF ? parsed : -1);
        }));
        return line;
    };
    // Every control but lines and images has a fill.
    if (current->kind != ReportControlKind::Line && current->kind != ReportControlKind::Image)
        m_sheetLayout->addRow(QStringLiteral("F&ill"), colour("?FILL", current->fillColour, [this](qint32 v) { control()->fillColour = v; }));
    if (current->kind == ReportControlKind::Line || current->kind == ReportControlKind::Box)
        m_sheetLayout->addRow(QStringLiteral("&Line width"), spin("?LINEWIDTH", current->lineWidth, 0, 1000, [this](int v) { control()->lineWidth = v; }));
    auto *visible = new QCheckBox(QStringLiteral("&Visible"));
    visible->setObjectName(QStringLiteral("?VISIBLE"));
    visible->setChecked(current->visible);
    connect(visible, &QCheckBox::toggled, this, applied([this, visible] { control()->visible = visible->isChecked(); }));
    m_sheetLayout->addRow(visible);
}

bool ReportDesigner::save()
{
    // A report never saved to a file gets Save As instead.
    if (m_fileName.trimmed().isEmpty())
        return saveAs();
    // The fault questions come first; a No stops the save and writes nothing.
    return confirmFaults() && saveTo(m_fileName);
}

bool ReportDesigner::saveAs()
{
    if (!confirmFaults())
        return false;
    // The chooser opens in the report folder, with the report's title offered as the file name.
    QFileDialog dialog(this, QStringLiteral("Save Report As"), m_folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("Reports (*%1)").arg(ReportFile::Extension));
    dialog.setDefaultSuffix(ReportFile::Extension.mid(1));
    if (!m_report.name.isEmpty())
        dialog.selectFile(m_report.name + ReportFile::Extension);
    QString chosen;
    for (;;) {
        chosen = askSaveFileName(dialog);
        // An empty answer means the chooser was cancelled.
        if (chosen.isEmpty())
            return false;
        // The report manager lists the report folder alone: a report saved elsewhere is lost to it.
        if (m_folder.isEmpty()
            || QFileInfo(QFileInfo(chosen).absolutePath()).canonicalFilePath() == QFileInfo(m_folder).canonicalFilePath())
            break;
        warn(QStringLiteral("Reports are kept in the folder %1, where the report manager lists them. "
                            "Choose a name in that folder.")
                 .arg(QDir::toNativeSeparators(QDir(m_folder).absolutePath())));
        // The chooser is sent back to the report folder and asked again.
        dialog.setDirectory(m_folder);
    }
    // A copy under a new name takes that name as its title, unless the title was just given: two
    // reports would otherwise read alike in the report manager.
    if (m_report.name == m_saved.name
        && (m_fileName.isEmpty() || QFileInfo(chosen).absoluteFilePath() != QFileInfo(m_fileName).absoluteFilePath())) {
        // Worked case: a report titled as when last saved and saved to a new file named "Copy of
        // Sales" takes "Copy of Sales" as its title, cut to the longest title allowed.
        m_report.name = fitToWidth(QFileInfo(chosen).completeBaseName(), ReportFile::MaxNameLength);
        // Committed so the new title is shown and can be undone; the header is rebuilt since its
        // name entry still shows the old one.
        commit();
        rebuildHeader();
    }
    return saveTo(chosen);
}

bool ReportDesigner::saveTo(const QString &fileName)
{
    QString error;
    if (!ReportFile::save(fileName, m_report, &error)) {
        warn(error);
        return false;
    }
    m_fileName = fileName;
    // The saved copy becomes what the report is compared with for changes and what edit() hands
    // back.
    m_saved = m_report;
    m_savedOnce = true;
    updateTitle();
    return true;
}

bool ReportDesigner::confirmFaults()
{
    // Each faulty part asks its own question, with No as the default; a part without fault asks
    // nothing.
    for (const CheckedPart &row : CheckedParts) {
        const QString &text = m_report.*row.member;
        const QString fault = (this->*row.check)(text);
        if (fault.isEmpty())
            continue;
        QMessageBox ask(QMessageBox::Warning, QStringLiteral("Report Designer"),
                        reportPartFault(QLatin1String(row.part), text, fault)
                            + QStringLiteral("\n\nThe report cannot run until this is mended. Save it anyway?"),
                        QMessageBox::Yes | QMessageBox::No, this);
        ask.setDefaultButton(QMessageBox::No);
        // Without a thread no question can be shown, so a fault stops the save.
        if (!m_thread || ThreadManager::instance().waitModal(&ask) != QMessageBox::Yes)
            return false;
    }
    return true;
}

void ReportDesigner::warn(const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Report Designer"), text, QMessageBox::Ok, this);
    // Without a thread the warning is not shown.
    if (m_thread)
        ThreadManager::instance().waitModal(&box);
}

} // namespace gig::platform
