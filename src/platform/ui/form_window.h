#pragma once

#include "platform/data/record.h"
#include "platform/ui/file_drop_list.h"
#include "platform/ui/window_manager.h"

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace gig::platform {

class RelationManager;

// A control whose field Ctrl+H puts back from the record last completed (field numbers from 1).
struct HistoryField {
    int control = 0;
    int field = 0;
};

// A "..." button that picks the date of a field, and the entry that shows the field.
struct CalendarSetup {
    int button = 0;
    const char *field = "";
    int entry = 0;
};

// What a form declares beside its window.
struct FormSetup {
    int firstField = 0;
    int ok = 0;
    int cancel = 0;
    // Empty: every control that shows a field recalls it.
    std::vector<HistoryField> history;
    std::vector<CalendarSetup> calendars;
    // Whether a field control without a tip of its own takes its field's description as its tip;
    // either way one without a picture of its own takes its field's picture.
    bool tipsFromFields = true;
};

// A form procedure's window over the primary table's record buffer, in the mode of its request:
//   insert  the record is primed with the insert defaults; OK inserts it.
//   change  the record the browse left in the buffer; OK writes it when it changed.
//   delete  asks, deletes through the primary relation manager, never opens the window.
//   view    entries read-only, drop lists and calendar buttons off; nothing is written and the
//           answer is always cancelled.
// OK first accepts every control again in control order (the accept-all pass: each control's
// acceptance handling runs once more, and one that answers Notify stops the pass there), then
// validates and writes. Cancel, or closing the window, asks before losing changes.
//
// Controls show their fields through their pictures; a control's field takes what the user
// put in the control when the control is accepted (and for every control at OK and at Cancel).
class FormWindow : public WindowManager {
public:
    // `history` is the thread's copy of the record last completed through this form.
    FormWindow(const QString &procedureName, const WindowDecl &decl, const FormSetup &setup,
               RelationManager &primary, std::vector<RelationManager *> tables,
               std::optional<Record> &history);
    ~FormWindow() override;

    // Before run(): a drop list of the form over a lookup table that `tables` opens.
    void addDropList(const DropListSetup &setup, RelationManager &lookup);

    Record &record();
    bool acceptingAll() const { return m_acceptAll; }
    const QString &actionMessage() const { return m_actionMessage; }

    Level init() override;
    Level kill() override;
    void ask() override;
    void reset(bool force = false) override;
    void setAlerts() override;
    Level takeAccepted(int control) override;
    Level takeFieldEvent(const ThreadEvent &event) override;
    Level takeAlertKey(int keyCode, int control) override;
    Level takeWindowEvent(const ThreadEvent &event) override;
    Level takeCloseWindow() override;

    // Shows a field's control again (0: every control).
    void display(int control = 0);
    // Puts what the user changed in a control into its field (0: every control). A value the
    // field cannot hold leaves the field as it was and the control as the user typed it, and
    // answers false.
    bool update(int control = 0);

protected:
    // The window's title while the form runs: the action message of its mode. A form that adds
    // to it (the record's name, say) replaces this.
    virtual QString modeTitle() { return m_actionMessage; }
    // Works the fields that the form computes from others out again from the record, as OK's
    // accept-all pass would: run when the record as stored elsewhere is merged with the user's
    // changes. A form without computed fields has nothing to do.
    virtual void computeFields() {}

private:
    Level prime();
    void nameCalendarButtons();
    void setViewOnly();
    // Entries and text boxes take no more characters than their text field holds, so that
    // nothing typed is cut off silently when the record is written.
    void limitInputToFields();
    void complete();
    // After OK found the record changed or deleted elsewhere: the user is told, and a changed
    // record is shown as stored with the user's own changes put back in, for OK to write.
    void takeConflict();
    void cancel();
    bool acceptAll();
    // The first field of each order's key when the record has nothing in any of them: no list
    // would show it. Empty when some order lists it.
    std::vector<int> unlistedBy() const;
    // A date entry holding text that is no date.
    bool isUnreadableDate(int control) const;
    // update() for a control being accepted: a value its field cannot hold is refused with the
    // range message, and the control keeps the focus.
    bool acceptValue(int control);
    void pickDate(const CalendarSetup &calendar, FieldId field);
    bool isField(int control) const;
    QString controlState(int control) const;
    void setControlState(int control);
    int controlOfField(int field) const;

    FormSetup m_setup;
    RelationManager &m_primary;
    std::map<int, FieldId> m_fields;      // the field each field control shows, by control
    std::vector<FieldId> m_calendarFields; // the field of each calendar button
    std::vector<RelationManager *> m_tables;
    std::optional<Record> &m_history;
    std::optional<Record> m_saved; // the record as primed
    std::vector<std::pair<DropListSetup, RelationManager *>> m_dropSetups;
    std::vector<std::unique_ptr<FileDropList>> m_dropLists;
    std::map<int, QString> m_shown; // what each field's control showed when last displayed
    QString m_actionMessage;
    bool m_primed = false; // an auto-numbered record was added and is not written yet
    bool m_acceptAll = false;
};

} // namespace gig::platform
