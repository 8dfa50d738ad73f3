#include "platform/ui/form_window.h"

#include "platform/core/date.h"
#include "platform/core/picture.h"
#include "platform/data/relation_manager.h"
#include "platform/errors/error_manager.h"
#include "platform/threads/thread_manager.h"
#include "platform/ui/calendar_dialog.h"
#include "platform/ui/input_limit.h"
#include "platform/ui/key_codes.h"
#include "platform/ui/request_code.h"
#include "platform/ui/response_code.h"
#include "platform/ui/window_event.h"

#include <QCheckBox>
#include <QStringList>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

#include <QByteArray>

#include <algorithm>
#include <set>

namespace gig::platform {

namespace {

const QString kYes = QStringLiteral("Yes");
const QString kNo = QStringLiteral("No");

bool showsField(const ControlDecl &c)
{
    if (!*c.field)
        return false;
    switch (c.kind) {
    case ControlKind::Entry:
    case ControlKind::Check:
    case ControlKind::Spin:
    case ControlKind::Text:
    case ControlKind::DropList: return true;
    default: return false;
    }
}

// A Latin-1 copy of a field's text for the declarations, kept for the program's life: there are
// only a few hundred distinct pictures and descriptions.
const char *kept(const QString &text)
{
    static std::set<QByteArray> texts;
    return texts.insert(text.toLatin1()).first->constData();
}

// The form's declaration with what its fields already say filled in where a control says
// nothing of its own: an entry's or spin box's picture and, with `tips`, each field control's
// tip (and so its status-bar text) from the field's description.
WindowDecl completedFromFields(WindowDecl decl, const TableDef &table, bool tips)
{
    for (ControlDecl &c : decl.controls) {
        if (!showsField(c))
            continue;
        const FieldDef &field = table.field(QString::fromLatin1(c.field)).def();
        if (!*c.picture && (c.kind == ControlKind::Entry || c.kind == ControlKind::Spin))
            c.picture = kept(field.picture);
        if (!*c.tip && tips)
            c.tip = kept(field.description);
    }
    return decl;
}

} // namespace

FormWindow::FormWindow(const QString &procedureName, const WindowDecl &decl, const FormSetup &setup,
                       RelationManager &primary, std::vector<RelationManager *> tables,
                       std::optional<Record> &history)
    : WindowManager(procedureName, completedFromFields(decl, primary.file().table(), setup.tipsFromFields)),
      m_setup(setup),
      m_primary(primary),
      m_tables(std::move(tables)),
      m_history(history)
{
    // Every field the form names is found now, when the form is made, not when it is first used.
    const TableDef &table = m_primary.file().table();
    for (const ControlDecl &c : decl.controls) {
        if (showsField(c))
            m_fields.emplace(c.number, table.field(QString::fromLatin1(c.field)));
    }
    for (const CalendarSetup &calendar : m_setup.calendars)
        m_calendarFields.push_back(table.field(QString::fromLatin1(calendar.field)));
    if (m_setup.history.empty()) {
        for (const auto &[number, field] : m_fields)
            m_setup.history.push_back({number, field.index() + 1});
    }
}

FormWindow::~FormWindow()
{
    // A thread ended under the form (the program stopping while the form waits, say on a
    // message box) unwinds past kill(): the record that priming added must not stay behind as
    // a blank row. Nothing may leave a destructor, and a wait here would be cancelled too.
    if (!m_primed)
        return;
    try {
        m_primary.file().cancelAutoInc();
    } catch (...) {
    }
}

void FormWindow::addDropList(const DropListSetup &setup, RelationManager &lookup)
{
    (void)DropListFields(setup, lookup.file().table(), m_primary.file().table()); // names checked now
    m_dropSetups.emplace_back(setup, &lookup);
}

Record &FormWindow::record()
{
    return m_primary.file().buffer();
}

Level FormWindow::init()
{
    nameProcedure();
    takeRequest();
    if (const Level level = WindowManager::init(); level != Level::Ok)
        return level;
    setFirstField(m_setup.firstField);
    clearHandOver();
    setCloseControl(m_setup.cancel, RequestCancelled);
    setCancelControl(m_setup.cancel);
    if (const Level level = openTables(m_tables); level != Level::Ok)
        return level;
    if (const Level level = prime(); level != Level::Ok)
        return level;
    // The drop lists widen their boxes: made before the window opens at its controls' size.
    for (const auto &[dropSetup, lookup] : m_dropSetups) {
        const ControlDecl *decl = controlDecl(dropSetup.control);
        auto *control = this->control<QComboBox>(dropSetup.control);
        if (!decl || !control)
            continue;
        m_dropLists.push_back(std::make_unique<FileDropList>(control, *lookup, record(), dropSetup,
                                                             QString::fromLatin1(decl->format)));
    }
    openWindow();
    alertEndSession();
    applyStyle();
    nameCalendarButtons();
    if (request() == ViewRecord)
        setViewOnly();
    limitInputToFields();
    initResizer();
    restorePosition();
    for (const auto &dropList : m_dropLists)
        dropList->load();
    display();
    setAlerts();
    return Level::Ok;
}

Level FormWindow::kill()
{
    if (m_primed) {
        // The record priming added is not kept when the insert is abandoned.
        m_primary.file().cancelAutoInc();
        m_primed = false;
    }
    if (request() == ViewRecord)
        setResponse(RequestCancelled);
    return WindowManager::kill();
}

void FormWindow::ask()
{
    switch (request()) {
    case ViewRecord: m_actionMessage = QStringLiteral("View Record"); break;
    case InsertRecord: m_actionMessage = QStringLiteral("Record Will Be Added"); break;
    case ChangeRecord: m_actionMessage = QStringLiteral("Record Will Be Changed"); break;
    default: break;
    }
    window()->setWindowTitle(modeTitle());
    WindowManager::ask();
}

void FormWindow::reset(bool force)
{
    WindowManager::reset(force);
    display();
}

void FormWindow::setAlerts()
{
    WindowManager::setAlerts();
    if (!m_setup.history.empty())
        alertKey(KeyCode::CtrlH);
}

Level FormWindow::takeAccepted(int control)
{
    if (control == m_setup.ok && control != 0) {
        if (request() == ViewRecord) {
            update();
            post(WindowEvent::CloseWindow);
        } else {
            complete();
        }
        return Level::Notify;
    }
    if (control == m_setup.cancel && control != 0) {
        cancel();
        return Level::Notify;
    }
    for (std::size_t i = 0; i < m_setup.calendars.size(); ++i) {
        if (m_setup.calendars[i].button == control && !m_acceptAll) {
            pickDate(m_setup.calendars[i], m_calendarFields[i]);
            return Level::Notify;
        }
    }
    for (const auto &dropList : m_dropLists) {
        // The chosen row is copied when the user chooses it, not again by the accept-all pass.
        if (dropList->control() == control && !m_acceptAll && dropList->takeAccepted())
            display();
    }
    return WindowManager::takeAccepted(control);
}

Level FormWindow::takeFieldEvent(const ThreadEvent &event)
{
    if (event.code != WindowEvent::Accepted || !isField(event.control))
        return WindowManager::takeFieldEvent(event);
    if (acceptValue(event.control) && WindowManager::takeFieldEvent(event) == Level::Ok)
        return Level::Ok;
    // The refused control has the focus back. A button clicked straight from it (its press took
    // the focus away) was queued behind it or not, as the mouse was released before or after a
    // message came up: OK and the others are never taken, so the form waits for the correction.
    dropQueuedClicks();
    return Level::Notify;
}

Level FormWindow::takeAlertKey(int keyCode, int control)
{
    if (keyCode != KeyCode::CtrlH)
        return WindowManager::takeAlertKey(keyCode, control);
    for (const HistoryField &history : m_setup.history) {
        if (history.control == control && m_history) {
            record().set(history.field - 1, m_history->value(history.field - 1));
            display(control);
        }
    }
    return Level::Notify;
}

Level FormWindow::takeWindowEvent(const ThreadEvent &event)
{
    if (event.code != WindowEvent::EndSession)
        return WindowManager::takeWindowEvent(event);
    // The program is ending: nothing is asked and nothing half made is kept.
    setResponse(RequestCancelled);
    closeWindow();
    return Level::Notify;
}

Level FormWindow::takeCloseWindow()
{
    cancel();
    return Level::Notify;
}

void FormWindow::display(int control)
{
    if (control == 0) {
        for (const int number : controlNumbers())
            display(number);
        for (const auto &dropList : m_dropLists)
            dropList->display();
        return;
    }
    if (!isField(control))
        return;
    for (const auto &dropList : m_dropLists) {
        if (dropList->control() == control)
            return dropList->display();
    }
    const ControlDecl *c = controlDecl(control);
    const Value &value = record().value(m_fields.at(control));
    QString state;
    switch (c->kind) {
    case ControlKind::Entry: state = Picture(QString::fromLatin1(c->picture)).format(value); break;
    case ControlKind::Check: state = value.toString() == kYes ? kYes : kNo; break;
    case ControlKind::Spin: state = QString::number(value.toInteger()); break;
    default: state = value.toString(); break;
    }
    // A control is set only when its field changed since it was last shown, so that what the
    // user is typing elsewhere is never overwritten.
    const auto shown = m_shown.find(control);
    if (shown != m_shown.end() && shown->second == state)
        return;
    m_shown[control] = state;
    setControlState(control);
}

bool FormWindow::update(int control)
{
    if (control == 0) {
        bool held = true;
        for (const int number : controlNumbers())
            held = update(number) && held;
        return held;
    }
    const ControlDecl *c = controlDecl(control);
    if (!isField(control) || c->kind == ControlKind::DropList)
        return true;
    const QString state = controlState(control);
    const auto shown = m_shown.find(control);
    if (shown != m_shown.end() && shown->second == state)
        return true;
    if (isUnreadableDate(control))
        return false;
    Value value;
    switch (c->kind) {
    case ControlKind::Entry: value = Picture(QString::fromLatin1(c->picture)).deformat(state); break;
    case ControlKind::Spin: value = state.toLongLong(); break;
    default: value = state; break;
    }
    if (!record().set(m_fields.at(control), value))
        return false;
    m_shown.erase(control); // shown again as the field now holds it
    return true;
}

bool FormWindow::acceptValue(int control)
{
    if (update(control))
        return true;
    const FieldDef &field = m_fields.at(control).def();
    if (isUnreadableDate(control)) {
        const Picture picture(QString::fromLatin1(controlDecl(control)->picture));
        appErrors().raise(Message::InvalidDate, {.field = field.description, .message = picture.format(today())});
    } else {
        appErrors().raise(Message::ValueOutOfRange, {.field = field.description, .message = valueRange(field)});
    }
    // The entry shows again what the field holds, so that what is on screen is what OK stores.
    m_shown.erase(control);
    display(control);
    select(control);
    return false;
}

bool FormWindow::isUnreadableDate(int control) const
{
    const ControlDecl *c = controlDecl(control);
    if (c->kind != ControlKind::Entry)
        return false;
    return Picture(QString::fromLatin1(c->picture)).isUnreadableDate(controlState(control));
}

Level FormWindow::prime()
{
    FileManager &file = m_primary.file();
    switch (request()) {
    case InsertRecord:
        if (file.primeRecord() != Level::Ok) {
            setResponse(RequestCancelled);
            return Level::Notify;
        }
        m_primed = true;
        break;
    case DeleteRecord:
        setResponse(RequestCancelled);
        if (appErrors().raise(Message::ConfirmDelete) != Level::Ok)
            return Level::Notify;
        if (m_primary.deleteRecord(FileManager::OnConflict::Answer) == Level::Ok) {
            setResponse(RequestCompleted);
        } else if (file.lastConflict() == FileManager::Conflict::Deleted) {
            appErrors().raise(Message::RecordDeleted,
                              {.file = file.table().label, .message = QStringLiteral("There was nothing left to delete.")});
            setResponse(RequestCompleted); // gone all the same: the browse drops its row
        } else if (file.lastConflict() == FileManager::Conflict::Changed) {
            appErrors().raise(Message::RecordChanged,
                              {.file = file.table().label,
                               .message = QStringLiteral("It was not deleted: look at it again before deleting it.")});
        }
        return Level::Notify;
    default:
        break;
    }
    m_saved = file.buffer();
    return Level::Ok;
}

void FormWindow::nameCalendarButtons()
{
    // The buttons show only "...": each is heard as the date it picks.
    for (const CalendarSetup &calendar : m_setup.calendars) {
        QWidget *button = control(calendar.button);
        const QWidget *entry = control(calendar.entry);
        if (button && entry)
            button->setAccessibleName(QStringLiteral("%1 for %2").arg(CalendarDialog::title(), entry->accessibleName()));
    }
}

void FormWindow::setViewOnly()
{
    for (const ControlDecl &c : decl().controls) {
        QWidget *widget = control(c.number);
        if (c.kind == ControlKind::Entry)
            static_cast<QLineEdit *>(widget)->setReadOnly(true);
        else if (c.kind == ControlKind::DropList)
            widget->setEnabled(false);
    }
    for (const CalendarSetup &calendar : m_setup.calendars) {
        if (QWidget *button = control(calendar.button))
            button->setEnabled(false);
    }
}

void FormWindow::limitInputToFields()
{
    for (const auto &[number, field] : m_fields) {
        if (field.def().isText())
            limitInput(control(number), field.def().maxChars());
    }
}

void FormWindow::complete()
{
    if (!acceptAll())
        return;
    FileManager &file = m_primary.file();
    int failed = -1;
    if (file.validateRecord(true, &failed) != Level::Ok) {
        select(controlOfField(failed));
        return;
    }
    if (std::vector<int> blank = unlistedBy(); !blank.empty()) {
        // Name only what the user can fill in here; a key field the form does not show (a
        // link to another table) is no help in the message.
        std::vector<int> onForm;
        for (const int field : blank) {
            if (std::any_of(m_fields.begin(), m_fields.end(),
                            [field](const auto &entry) { return entry.second.index() == field; }))
                onForm.push_back(field);
        }
        if (!onForm.empty())
            blank = onForm;
        QStringList names;
        for (const int field : blank)
            names << file.table().fields[std::size_t(field)].description;
        appErrors().raise(Message::NotListed, {.field = names.join(QStringLiteral(" or "))});
        select(controlOfField(blank.front()));
        return;
    }
    Level written = Level::Ok;
    if (request() == InsertRecord)
        written = m_primary.insert();
    else if (!m_saved || !(file.buffer() == *m_saved))
        written = m_primary.update(FileManager::OnConflict::Answer);
    if (written != Level::Ok) {
        // The table services have told the user of any other failure; the input stays for
        // another try.
        if (file.lastConflict() != FileManager::Conflict::None)
            takeConflict();
        return;
    }
    m_primed = false;
    m_history = file.buffer();
    setResponse(RequestCompleted);
    closeWindow();
}

void FormWindow::takeConflict()
{
    FileManager &file = m_primary.file();
    const Record mine = record();
    if (file.lastConflict() == FileManager::Conflict::Deleted || file.fetchPosition(file.position()) != Level::Ok) {
        appErrors().raise(Message::RecordDeleted,
                          {.file = file.table().label,
                           .message = QStringLiteral("Your changes could not be written; they stay on the form "
                                                     "until you close it.")});
        return;
    }
    // The record as stored now, with what the user changed on the form put back over it; a
    // field changed both here and there is named with the value it has there.
    const Record stored = record();
    QStringList both;
    for (int field = 0; field < mine.fieldCount(); ++field) {
        if (mine.sameField(field, *m_saved))
            continue;
        if (!stored.sameField(field, *m_saved) && !stored.sameField(field, mine)) {
            const FieldDef &def = file.table().fields[std::size_t(field)];
            both << QStringLiteral("%1 (\"%2\" there)")
                        .arg(def.description.isEmpty() ? def.name : def.description,
                             Picture(def.picture).format(stored.value(field)).trimmed());
        }
        record().set(field, mine.value(field));
    }
    computeFields();
    m_saved = stored;
    display();
    QString consequence = QStringLiteral("Nothing was written. The form now shows the record as it is stored, with "
                                         "your own changes put back in: OK writes them, Cancel leaves the record "
                                         "as it is stored.");
    if (!both.isEmpty())
        consequence += QStringLiteral(" Changed there as well: %1.").arg(both.join(QStringLiteral(", ")));
    appErrors().raise(Message::RecordChanged, {.file = file.table().label, .message = consequence});
    select(firstField());
}

void FormWindow::cancel()
{
    if (request() != ViewRecord) {
        update();
        const bool changed = m_saved && !(record() == *m_saved);
        if (changed && appErrors().raise(Message::ConfirmCancel) != Level::Ok) {
            select(firstField());
            return;
        }
    }
    setResponse(RequestCancelled);
    closeWindow();
}

std::vector<int> FormWindow::unlistedBy() const
{
    // Every order of a table lists only the records with something in its key, so a record
    // whose keys are all blank would be shown by no list.
    const TableDef &table = m_primary.file().table();
    const Record &buffer = m_primary.file().buffer();
    std::vector<int> firstFields;
    for (int key = 0; key < int(table.keys.size()); ++key) {
        if (key == table.primaryKeyIndex())
            continue;
        for (const QString &component : table.keys[std::size_t(key)].components) {
            const int field = table.fieldIndex(component);
            if (field >= 0 && !buffer.isBlankOrZero(field))
                return {};
        }
        const int first = table.fieldIndex(table.keys[std::size_t(key)].components.value(0));
        if (first >= 0 && std::find(firstFields.begin(), firstFields.end(), first) == firstFields.end())
            firstFields.push_back(first);
    }
    return firstFields;
}

bool FormWindow::acceptAll()
{
    m_acceptAll = true;
    for (const int number : controlNumbers()) {
        if (!isField(number) || !control(number)->isEnabled())
            continue;
        if (!acceptValue(number) || takeAccepted(number) != Level::Ok || !m_acceptAll) {
            m_acceptAll = false;
            select(number);
            return false;
        }
    }
    m_acceptAll = false;
    display();
    return true;
}

void FormWindow::pickDate(const CalendarSetup &calendar, FieldId field)
{
    update();
    CalendarDialog dialog(record().value(field).toInteger(), window());
    if (ThreadManager::instance().waitModal(&dialog) == QDialog::Accepted) {
        record().set(field, dialog.date());
        display(calendar.entry);
    }
    reset(true);
}

bool FormWindow::isField(int control) const
{
    return m_fields.contains(control);
}

QString FormWindow::controlState(int control) const
{
    QWidget *widget = this->control(control);
    switch (controlDecl(control)->kind) {
    case ControlKind::Entry: return static_cast<QLineEdit *>(widget)->text();
    case ControlKind::Check: return static_cast<QCheckBox *>(widget)->isChecked() ? kYes : kNo;
    case ControlKind::Spin: return QString::number(static_cast<QSpinBox *>(widget)->value());
    case ControlKind::Text: return static_cast<QPlainTextEdit *>(widget)->toPlainText();
    default: return {};
    }
}

void FormWindow::setControlState(int control)
{
    QWidget *widget = this->control(control);
    const QString &state = m_shown[control];
    switch (controlDecl(control)->kind) {
    case ControlKind::Entry: static_cast<QLineEdit *>(widget)->setText(state); break;
    case ControlKind::Check: {
        // Showing the field's value is not the user accepting the box.
        const QSignalBlocker quiet(widget);
        static_cast<QCheckBox *>(widget)->setChecked(state == kYes);
        break;
    }
    case ControlKind::Spin: static_cast<QSpinBox *>(widget)->setValue(state.toInt()); break;
    case ControlKind::Text: static_cast<QPlainTextEdit *>(widget)->setPlainText(state); break;
    default: break;
    }
}

int FormWindow::controlOfField(int field) const
{
    if (field < 0)
        return firstField();
    for (const auto &[number, shown] : m_fields) {
        if (shown.index() == field)
            return number;
    }
    return firstField();
}

} // namespace gig::platform
